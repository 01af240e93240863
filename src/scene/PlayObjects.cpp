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
#include "services/PlayContext.h"

#include <memory>
#include <string>

namespace mw {

namespace {

// The tray sits in front of the stack, the stars in front of the tray.
constexpr float kTrayZ = -200.0f;
constexpr float kStarZ = -300.0f;
// The stars are never switched off here, so distance alone hides them: at this height they stand
// far above the stack and the tray, which lie within about a hundred units of the origin.
constexpr float kStarParkedY = 10000.0f;

// The stack is turned a little, so that a new board shows three sides of its cubes; let go, it
// slows down at this drag.
constexpr glm::vec3 kStackTilt{-10.0f, 10.0f, 0.0f};
constexpr float kStackAngularDrag = 1.0f;

constexpr int kTraySlots = 7;
// The star counter's place in the world, where the stars of a crush fly to, and the three stars
// a crush sends.
constexpr glm::vec3 kStarCounterAt{30.0f, 70.0f, kStarZ};
constexpr int kFlyingStars = 3;
constexpr glm::vec4 kStarColor{1.0f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec2 kStarSize{6.0f, 6.0f};

// Each call makes three new materials, so recolouring or repicturing one cube leaves the others as
// they are, although all cubes share one mesh. The order of the returned list matters, as the
// renderer takes it as picture, body, edges.
std::vector<MaterialPtr> CubeMaterials() {
    auto picture = std::make_shared<Material>("CubePicture");
    auto body = std::make_shared<Material>("CubeBody");
    body->SetColor({0.96f, 0.93f, 0.86f, 1.0f});
    auto edges = std::make_shared<Material>("CubeEdges");
    edges->SetColor({0.82f, 0.76f, 0.66f, 1.0f});
    return {picture, body, edges};
}

}  // namespace

SceneObject* MakeBlockObject(Scene& scene, Transform* parent, const CubePeers& peers) {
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
    block->UsePeers(peers);
    cube->transform()->SetLocalScale(glm::vec3(kCubeScale));
    scene.FlushNewBehaviours();
    return cube;
}

SceneObject* MakeExplosion(Scene& scene, Transform* parent) {
    SceneObject* fx = scene.CreateObject("Explosion", parent);
    auto* particles = fx->AddComponent<ParticleSystem>();
    // Activating the object does not start the burst; whoever shows it must also start the
    // particles.
    particles->playOnEnable = false;
    particles->deactivateWhenDone = true;
    particles->startColor = {1.0f, 0.9f, 0.5f, 1.0f};
    particles->endColor = {1.0f, 0.6f, 0.2f, 0.0f};
    scene.FlushNewBehaviours();
    // Unlike a cube from MakeBlockObject, the burst is returned inactive, and it falls back to
    // that state once its particles end.
    fx->SetActive(false);
    return fx;
}

namespace {

// The stack's turning body and the parent the level builds its cubes under.
void AddStack(Scene& scene, GameController& game, PlayObjects& out) {
    out.cubeRotate = scene.CreateObject("cubeRotate");
    out.stackBody = out.cubeRotate->AddComponent<RigidBody>();
    out.stackBody->angularDrag = kStackAngularDrag;
    SceneObject* parent = scene.CreateObject("blockParent", out.cubeRotate->transform());
    out.blockParent = parent->transform();
    out.blockParent->SetLocalEulerAngles(kStackTilt);
    game.stack().UseStack({out.cubeRotate, out.stackBody, Camera::main(scene), 1 << kBlockLayer});
}

// The switched-off cube the level copies, and how it makes more. Each cube is handed the gameplay
// controller, the level and the sound the scene's context holds as it is made (the context, a scene
// system, outlasts the pool).
void AddBaseBlock(Scene& scene, GameController& game, LevelController& level, PlayObjects& out) {
    const PlayContext& context = scene.System<PlayContext>();
    const Handle<CubeHost> host = &game;
    const Handle<LevelController> board = &level;
    out.baseBlock = MakeBlockObject(scene, nullptr, {host, board, context.sound});
    out.baseBlock->SetName("baseBlock");
    out.baseBlock->SetActive(false);
    level.pool.baseBlock = out.baseBlock;
    level.blockParent = out.blockParent;
    level.pool.makeBlock = [&scene, &context, host, board](Transform* p) {
        return MakeBlockObject(scene, p, {host, board, context.sound});
    };
}

// The tray's seven slots in a row, centred on the tray.
void AddTraySlots(Scene& scene, GameController& game, PlayObjects& out) {
    SceneObject* tray = scene.CreateObject("Tray");
    tray->transform()->SetLocalPosition({0.0f, kTrayY, kTrayZ});
    for (int i = 0; i < kTraySlots; ++i) {
        SceneObject* slot = scene.CreateObject("Slot" + std::to_string(i), tray->transform());
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(kTraySlots - 1)) * kTraySlotSpacing;
        slot->transform()->SetLocalPosition({x, 0.0f, 0.0f});
        slot->transform()->SetLocalScale(glm::vec3(kTraySlotScale));
        out.slots.push_back(slot->transform());
    }
    game.flow().UseSlots(out.slots);
}

void AddFlyingStars(Scene& scene, GameController& game, PlayObjects& out) {
    SceneObject* counter = scene.CreateObject("PositionStar");
    counter->transform()->SetLocalPosition(kStarCounterAt);
    out.positionStar = counter->transform();
    game.parts().starTarget = out.positionStar;
    for (int i = 0; i < kFlyingStars; ++i) {
        SceneObject* star = scene.CreateObject("Star" + std::to_string(i));
        auto* sprite = star->AddComponent<SpriteRenderer>();
        sprite->sprite = "ui/star";
        sprite->color = kStarColor;
        sprite->size = kStarSize;
        // Parked out of sight: a crush places each star on its cube before it flies.
        star->transform()->SetLocalPosition({0.0f, kStarParkedY, kStarZ});
        out.stars.push_back(star);
    }
    game.parts().crushStars = out.stars;
}

void AddExplosions(Scene& scene, GameController& game, PlayObjects& out) {
    SceneObject* effects = scene.CreateObject("Effects");
    effects->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    out.effectExplore = MakeExplosion(scene, nullptr);
    out.effectExplore->SetName("EffectExplore");
    game.parts().explosion = out.effectExplore;
    game.parts().explosionParent = effects->transform();
    game.parts().makeExplosion = [&scene](Transform* p) { return MakeExplosion(scene, p); };
}

// Booster counts with their advertisement badges, the clock pill's replacement, the tutorial.
void AddCountersAndTutorial(Scene& scene, GameController& game, LevelController& level) {
    game.parts().hintCount = scene.CreateObject("TextHint", game.transform())->AddComponent<Text>();
    game.parts().undoCount = scene.CreateObject("TextUndo", game.transform())->AddComponent<Text>();
    game.parts().hintAdBadge = scene.CreateObject("WatchHint", game.transform());
    game.parts().undoAdBadge = scene.CreateObject("WatchUndo", game.transform());
    game.parts().hintAdBadge->SetActive(false);
    game.parts().undoAdBadge->SetActive(false);
    game.parts().noLimitPill = scene.CreateObject("ImageTime", game.transform());
    game.parts().noLimitPill->SetActive(false);
    SceneObject* tutorial = scene.CreateObject("Tutorial", game.transform());
    level.tutorial.TextTutorial = scene.CreateObject("TextTutorial", tutorial->transform())->AddComponent<Text>();
    level.tutorial.TextTutorial->gameObject()->SetActive(false);
    level.tutorial.HandTutorial = scene.CreateObject("HandTutorial", tutorial->transform());
    level.tutorial.HandTutorial->SetActive(false);
    level.tutorial.tutRotate = scene.CreateObject("tutRotate", tutorial->transform());
    level.tutorial.tutRotate->SetActive(false);
}

// The combo panel is shown and hidden as a whole: the label, its flash and its timer bar.
void AddComboPanel(Scene& scene, GameController& game, PlayObjects& out) {
    SceneObject* comboPanel = scene.CreateObject("ComboPanel", game.transform());
    out.textCombo = scene.CreateObject("TextCombo", comboPanel->transform())->AddComponent<Text>();
    game.parts().comboLabel = out.textCombo;
    game.parts().comboFlash = scene.CreateObject("FxCombo", comboPanel->transform())->AddComponent<Image>();
    game.parts().comboTimer = scene.CreateObject("ImageFillCombo", comboPanel->transform())->AddComponent<Image>();
    comboPanel->SetActive(false);
}

}  // namespace

PlayObjects AddPlayObjects(Scene& scene, GameController& game, LevelController& level) {
    PlayObjects out;
    AddStack(scene, game, out);
    AddBaseBlock(scene, game, level, out);
    AddTraySlots(scene, game, out);
    AddFlyingStars(scene, game, out);
    AddExplosions(scene, game, out);
    AddCountersAndTutorial(scene, game, level);
    out.textStar = scene.CreateObject("TextStar", game.transform())->AddComponent<Text>();
    game.parts().starCount = out.textStar;
    ApplyPlaySettings(ReadPlaySettings(scene.contentDir()), game, level);
    AddComboPanel(scene, game, out);
    return out;
}

}  // namespace mw
