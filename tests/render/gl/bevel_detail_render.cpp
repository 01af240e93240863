// The item cube's bevels get fewer rows where they are only a few pixels on the screen: a board seen
// from far draws fewer triangles a cube, the same board seen close draws every row.
#include "GlFixture.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponents.h"

namespace mw::testing {
namespace {

class BevelDetailTest : public GlTest {};

TEST_F(BevelDetailTest, SmallCubesDrawFewerBevelRows) {
    Scene scene;
    scene.screen().SetSize(540, 960);
    scene.SetContentDir(ContentDir());
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -1000});
    Camera* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 3000;
    auto body = std::make_shared<Material>("Body");
    for (int i = 0; i < 8; ++i) {
        SceneObject* o = scene.CreateObject("Block");
        o->transform()->SetLocalPosition({-35.0f + 10.0f * static_cast<float>(i), 0, 0});
        o->transform()->SetLocalScale(glm::vec3(10));
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::SharedCube());
        r->SetSharedMaterials({body, body, body});
    }
    scene.FlushNewBehaviours();
    int full = 0;
    for (const auto& indices : Mesh::SharedCube()->submeshes) full += static_cast<int>(indices.size() / 3);
    struct Case {
        float orthographicSize;  // half the view's height in world units
        bool fewer;
    };
    // 960 pixels high: at 80 a cube is 60 pixels wide (bevels of 5.4 pixels), at 400 12 (1.1).
    for (const Case c : {Case{80, false}, Case{400, true}, Case{60, false}}) {
        SCOPED_TRACE(c.orthographicSize);
        camera->orthographicSize = c.orthographicSize;
        gl().Render(scene, *camera);
        ASSERT_EQ(gl().stats().instances, 8);
        const int perCube = gl().stats().triangles / 8;
        if (c.fewer) EXPECT_LT(perCube, full * 2 / 3);
        else EXPECT_EQ(perCube, full);
    }
}

}  // namespace
}  // namespace mw::testing
