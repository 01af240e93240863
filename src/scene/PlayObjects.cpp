// The play objects of the play scene and their wiring.
#include "scene/PlayObjects.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/Block.h"
#include "play/FadingObject.h"
#include "play/GameController.h"
#include "scene/Settings.h"

#include <memory>
#include <string>

namespace mw {

namespace {

// The tray sits in front of the stack, the stars in front of the tray.
constexpr float kTrayZ = -200.0f;
constexpr float kStarZ = -300.0f;
constexpr float kStarParkedY = 10000.0f;

std::vector<MaterialPtr> CubeMaterials() {
    auto picture = std::make_shared<Material>("CubePicture");
    auto body = std::make_shared<Material>("CubeBody");
    body->SetColor({0.96f, 0.93f, 0.86f, 1.0f});
    auto edges = std::make_shared<Material>("CubeEdges");
    edges->SetColor({0.82f, 0.76f, 0.66f, 1.0f});
    return {picture, body, edges};
}

}  // namespace

SceneObject* MakeBlockObject(Scene& scene, Transform* parent) {
    SceneObject* cube = scene.CreateObject("Block", parent);
    cube->layer = kBlockLayer;
    auto* mesh = cube->AddComponent<MeshRenderer>();
    mesh->SetMesh(Mesh::SharedCube());
    mesh->SetSharedMaterials(CubeMaterials());
    cube->AddComponent<BoxCollider>()->size = glm::vec3(1.0f);
    auto* fading = cube->AddComponent<FadingObject>();
    auto* block = cube->AddComponent<Block>();
    block->Mesh = mesh;
    block->fading = fading;
    cube->transform()->SetLocalScale(glm::vec3(kCubeScale));
    scene.FlushNewBehaviours();
    return cube;
}

SceneObject* MakeExplosion(Scene& scene, Transform* parent) {
    SceneObject* fx = scene.CreateObject("Explosion", parent);
    auto* particles = fx->AddComponent<ParticleSystem>();
    particles->playOnEnable = false;
    particles->deactivateWhenDone = true;
    particles->startColor = {1.0f, 0.9f, 0.5f, 1.0f};
    particles->endColor = {1.0f, 0.6f, 0.2f, 0.0f};
    scene.FlushNewBehaviours();
    fx->SetActive(false);
    return fx;
}

PlayObjects AddPlayObjects(Scene& scene, GameController& game, LevelController& level) {
    PlayObjects out;

    out.cubeRotate = scene.CreateObject("cubeRotate");
    out.stackBody = out.cubeRotate->AddComponent<RigidBody>();
    out.stackBody->angularDrag = 1.0f;
    SceneObject* parent = scene.CreateObject("blockParent", out.cubeRotate->transform());
    out.blockParent = parent->transform();
    out.blockParent->SetLocalEulerAngles({-10, 10, 0});
    game.cubeRotate = out.cubeRotate;
    game.stackBody = out.stackBody;
    game.camz = Camera::main(scene);
    game.blockLayer = 1 << kBlockLayer;

    out.baseBlock = MakeBlockObject(scene, nullptr);
    out.baseBlock->SetName("baseBlock");
    out.baseBlock->SetActive(false);
    level.pool.baseBlock = out.baseBlock;
    level.blockParent = out.blockParent;
    level.pool.makeBlock = [&scene](Transform* p) { return MakeBlockObject(scene, p); };

    SceneObject* tray = scene.CreateObject("Tray");
    tray->transform()->SetLocalPosition({0.0f, kTrayY, kTrayZ});
    for (int i = 0; i < 7; ++i) {
        SceneObject* slot = scene.CreateObject("Slot" + std::to_string(i), tray->transform());
        slot->transform()->SetLocalPosition({(static_cast<float>(i) - 3.0f) * kTraySlotSpacing, 0.0f, 0.0f});
        slot->transform()->SetLocalScale(glm::vec3(kTraySlotScale));
        out.slots.push_back(slot->transform());
    }
    game.tray.PositionSelect = out.slots;

    SceneObject* counter = scene.CreateObject("PositionStar");
    counter->transform()->SetLocalPosition({30.0f, 70.0f, kStarZ});
    out.positionStar = counter->transform();
    game.PositionStar = out.positionStar;
    for (int i = 0; i < 3; ++i) {
        SceneObject* star = scene.CreateObject("Star" + std::to_string(i));
        auto* sprite = star->AddComponent<SpriteRenderer>();
        sprite->sprite = "ui/star";
        sprite->color = {1.0f, 0.85f, 0.2f, 1.0f};
        sprite->size = {6.0f, 6.0f};
        // Parked out of sight: a crush places each star on its cube before it flies.
        star->transform()->SetLocalPosition({0.0f, kStarParkedY, kStarZ});
        out.stars.push_back(star);
    }
    game.ListStar = out.stars;

    SceneObject* effects = scene.CreateObject("Effects");
    effects->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    out.effectExplore = MakeExplosion(scene, nullptr);
    out.effectExplore->SetName("EffectExplore");
    game.EffectExplore = out.effectExplore;
    game.ParentEffectExplore = effects->transform();
    game.makeEffectExplore = [&scene](Transform* p) { return MakeExplosion(scene, p); };

    // Booster counts with their advertisement badges, the clock pill's replacement, the tutorial.
    game.TextHint = scene.CreateObject("TextHint", game.transform())->AddComponent<Text>();
    game.TextUndo = scene.CreateObject("TextUndo", game.transform())->AddComponent<Text>();
    game.WatchHint = scene.CreateObject("WatchHint", game.transform());
    game.WatchUndo = scene.CreateObject("WatchUndo", game.transform());
    game.WatchHint->SetActive(false);
    game.WatchUndo->SetActive(false);
    game.ImageTime = scene.CreateObject("ImageTime", game.transform());
    game.ImageTime->SetActive(false);
    SceneObject* tutorial = scene.CreateObject("Tutorial", game.transform());
    level.TextTutorial = scene.CreateObject("TextTutorial", tutorial->transform())->AddComponent<Text>();
    level.TextTutorial->gameObject()->SetActive(false);
    level.HandTutorial = scene.CreateObject("HandTutorial", tutorial->transform());
    level.HandTutorial->SetActive(false);
    level.tutRotate = scene.CreateObject("tutRotate", tutorial->transform());
    level.tutRotate->SetActive(false);

    out.textStar = scene.CreateObject("TextStar", game.transform())->AddComponent<Text>();
    game.TextStar = out.textStar;
    ApplyPlaySettings(ReadPlaySettings(scene.contentDir()), game, level);
    // The combo panel is shown and hidden as a whole: the label, its flash and its timer bar.
    SceneObject* comboPanel = scene.CreateObject("ComboPanel", game.transform());
    out.textCombo = scene.CreateObject("TextCombo", comboPanel->transform())->AddComponent<Text>();
    game.TextCombo = out.textCombo;
    game.FxCombo = scene.CreateObject("FxCombo", comboPanel->transform())->AddComponent<Image>();
    game.ImageFillCombo = scene.CreateObject("ImageFillCombo", comboPanel->transform())->AddComponent<Image>();
    comboPanel->SetActive(false);
    return out;
}

}  // namespace mw
