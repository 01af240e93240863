// A scene with a main camera as the play screen has it (orthographic, size 80, looking +z) and a
// helper that fills a board of item cubes on the 10-unit grid, for the draw-list and picture tests.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponents.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace mw::testing {

struct RenderScene {
    Scene scene;
    Camera* camera = nullptr;
    SceneObject* board = nullptr;
    MaterialPtr body = std::make_shared<Material>("Body");
    MaterialPtr edge = std::make_shared<Material>("Edge");
    std::vector<MeshRenderer*> cubes;

    explicit RenderScene(int width = 540, int height = 960) {
        scene.screen().SetSize(width, height);
        SceneObject* cam = scene.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -200});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 80;
        camera->backgroundColor = {0.80f, 0.88f, 0.97f, 1};
        board = scene.CreateObject("blockParent");
        body->SetColor({0.98f, 0.80f, 0.35f, 1});
        edge->SetColor({0.90f, 0.62f, 0.20f, 1});
    }

    // One cube at `position` (local to the board), scale 10 as the game's cubes, showing `picture`
    // (a resource name, or null material for none).
    MeshRenderer* AddCube(const glm::vec3& position, MaterialPtr picture) {
        SceneObject* o = scene.CreateObject("Block", board->transform());
        o->transform()->SetLocalPosition(position);
        o->transform()->SetLocalScale(glm::vec3(10));
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::SharedCube());
        r->SetSharedMaterials({std::move(picture), body, edge});
        cubes.push_back(r);
        return r;
    }

    static MaterialPtr Picture(const std::string& icon) {
        auto m = std::make_shared<Material>("CubeItem/MaterialCube/" + icon);
        m->mainTexture = "CubeItem/MaterialCube/" + icon;
        m->SetColor({1, 1, 1, 1});
        return m;
    }

    // Cells of an x by y by z box at the game's grid positions, pictures cycling through `icons`.
    void FillBoard(int xs, int ys, int zs, const std::vector<std::string>& icons) {
        std::vector<MaterialPtr> pictures;
        for (const auto& i : icons) pictures.push_back(Picture(i));
        int n = 0;
        for (int z = 0; z < zs; ++z)
            for (int y = 0; y < ys; ++y)
                for (int x = 0; x < xs; ++x)
                    AddCube(CellPosition(xs, ys, zs, x, y, z), pictures[static_cast<size_t>(n++) % pictures.size()]);
        scene.FlushNewBehaviours();
    }

    static glm::vec3 CellPosition(int xs, int ys, int zs, int x, int y, int z) {
        return {5.0f - 5.0f * xs + 10.0f * x, 5.0f - 5.0f * ys + 10.0f * y, 5.0f - 5.0f * zs + 10.0f * z};
    }

    // Switches every material of a cube to blending as the fade-out does.
    static void MakeFading(MeshRenderer* r, float alpha) {
        const auto& mats = r->materials();
        for (size_t i = 0; i < mats.size(); ++i) {
            if (!mats[i]) continue;
            Material& m = *mats[i];
            m.SetInt("_SrcBlend", 5);
            m.SetInt("_DstBlend", 10);
            m.SetInt("_ZWrite", 0);
            m.EnableKeyword("_ALPHABLEND_ON");
            m.renderQueue = 3000 * static_cast<int>(i + 1);
            m.SetAlpha(alpha);
        }
    }
};

}  // namespace mw::testing
