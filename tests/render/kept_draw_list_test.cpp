// The draw list keeps what it built: frames in which nothing changed leave it alone, small changes
// patch it, and whatever it ends up with is exactly the list a fresh build would make.
#include "RenderFixture.h"

#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>

namespace mw::testing {
namespace {

const std::vector<std::string> kIcons{"banana", "anchor", "balloon", "avocado"};

// Batches and instances equal, field by field.
void ExpectSameList(const DrawList& kept, const DrawList& fresh) {
    ASSERT_EQ(kept.batches().size(), fresh.batches().size());
    for (size_t i = 0; i < kept.batches().size(); ++i) {
        const DrawBatch& a = kept.batches()[i];
        const DrawBatch& b = fresh.batches()[i];
        SCOPED_TRACE(::testing::Message() << "batch " << i);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.mesh, b.mesh);
        EXPECT_EQ(a.submesh, b.submesh);
        EXPECT_EQ(a.material, b.material);
        EXPECT_EQ(a.transparent, b.transparent);
        EXPECT_EQ(a.first, b.first);
        EXPECT_EQ(a.count, b.count);
    }
    ASSERT_EQ(kept.instances().size(), fresh.instances().size());
    for (size_t i = 0; i < kept.instances().size(); ++i) {
        const DrawInstance& a = kept.instances()[i];
        const DrawInstance& b = fresh.instances()[i];
        SCOPED_TRACE(::testing::Message() << "instance " << i);
        EXPECT_EQ(a.model, b.model);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(a.colors[s], b.colors[s]);
        EXPECT_EQ(a.params, b.params);
        EXPECT_EQ(a.texture, b.texture);
    }
    EXPECT_EQ(kept.stats().drawCalls, fresh.stats().drawCalls);
    EXPECT_EQ(kept.stats().instances, fresh.stats().instances);
    EXPECT_EQ(kept.view, fresh.view);
}

TEST(KeptDrawListTest, AFrameAtRestRebuildsNothing) {
    RenderScene rs;
    rs.FillBoard(10, 10, 10, kIcons);
    NullRenderer renderer;
    renderer.Render(rs.scene, *rs.camera);
    const DrawList& list = renderer.drawList();
    const unsigned long revision = list.revision();
    ASSERT_EQ(list.counters().rebuilds, 1u);
    for (int i = 0; i < 30; ++i) {
        rs.scene.Frame(1.0f / 60);
        renderer.Render(rs.scene, *rs.camera);
    }
    EXPECT_EQ(list.counters().rebuilds, 1u);
    EXPECT_EQ(list.counters().patches, 0u);
    EXPECT_EQ(list.counters().unchanged, 30u);
    EXPECT_EQ(list.revision(), revision);
    EXPECT_EQ(renderer.stats().instances, 488);  // the outer cubes
}

// Each change in turn, on one kept list: what Build does with it, and the list it ends with
// against a fresh build of the same scene.
TEST(KeptDrawListTest, EveryChangeEndsInTheListAFreshBuildMakes) {
    RenderScene rs;
    rs.FillBoard(4, 3, 3, kIcons);
    SceneObject* starObject = rs.scene.CreateObject("Star");
    starObject->transform()->SetPosition({0, 60, -10});
    auto* star = starObject->AddComponent<SpriteRenderer>();
    star->sprite = "ui/star";
    rs.scene.FlushNewBehaviours();
    star->SetEnabled(false);  // no quad at first: the camera may move without a rebuild
    MeshRenderer* loner = rs.AddCube({0, 50, 0}, RenderScene::Picture("bird"));
    rs.scene.FlushNewBehaviours();

    enum Expect { kPatch, kRebuild, kNothing };
    struct Step {
        const char* what;
        std::function<void()> change;
        Expect expect;
    };
    const Step steps[] = {
        {"nothing", [] {}, kNothing},
        {"the board turns a little", [&] { rs.board->transform()->SetLocalEulerAngles({-8, 12, 0}); }, kPatch},
        {"the board turns half round", [&] { rs.board->transform()->SetLocalEulerAngles({170, 200, 30}); }, kPatch},
        {"one cube leaves its place in the box", [&] { rs.cubes[5]->transform()->SetLocalPosition({3, 70, -40}); },
         kRebuild},
        {"it flies on", [&] { rs.cubes[5]->transform()->SetLocalPosition({3, 75, -41}); }, kPatch},
        {"the camera moves", [&] { rs.camera->transform()->SetPosition({20, -10, -200}); }, kPatch},
        {"a shared colour changes", [&] { rs.body->SetColor({0.2f, 0.4f, 0.6f, 1}); }, kPatch},
        {"an own colour changes", [&] { rs.cubes[7]->materials()[2]->SetColor({1, 0, 0, 1}); }, kRebuild},
        {"that colour again", [&] { rs.cubes[7]->materials()[2]->SetColor({0, 1, 0, 1}); }, kPatch},
        {"a cube is hidden", [&] { rs.cubes[3]->gameObject()->SetActive(false); }, kRebuild},
        {"a renderer is switched off", [&] { rs.cubes[4]->SetEnabled(false); }, kRebuild},
        {"a cube fades", [&] { RenderScene::MakeFading(rs.cubes[9], 0.5f); }, kRebuild},
        {"the fading cube fades on", [&] { rs.cubes[9]->materials()[0]->SetAlpha(0.3f); }, kPatch},
        {"the fading cube moves", [&] { rs.cubes[9]->transform()->SetLocalPosition({0, -70, 0}); }, kRebuild},
        {"a picture is replaced",
         [&] {
             auto mats = loner->sharedMaterials();
             mats[0] = RenderScene::Picture("basket");
             loner->SetSharedMaterials(mats);
         },
         kRebuild},
        {"a material's texture is renamed",
         [&] {
             Material* m = loner->sharedMaterial();
             m->mainTexture = "CubeItem/MaterialCube/alarm_clock";
             m->MarkChanged();
         },
         kRebuild},
        {"a star shows", [&] { star->SetEnabled(true); }, kRebuild},
        {"the star turns colour", [&] { star->color = {1, 0.5f, 0, 1}; }, kRebuild},
        {"the camera moves with a quad in view", [&] { rs.camera->transform()->SetPosition({0, 0, -210}); }, kRebuild},
        {"a cube is added", [&] { rs.AddCube({0, -50, 0}, RenderScene::Picture("banana")); rs.scene.FlushNewBehaviours(); },
         kRebuild},
        {"a cube is destroyed",
         [&] {
             rs.scene.Destroy(rs.cubes[0]->gameObject());
             rs.scene.Frame(1.0f / 60);
         },
         kRebuild},
        {"nothing again", [] {}, kNothing},
    };
    NullRenderer kept;
    kept.Render(rs.scene, *rs.camera);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const DrawList::Counters before = kept.drawList().counters();
        step.change();
        kept.Render(rs.scene, *rs.camera);
        const DrawList::Counters& after = kept.drawList().counters();
        EXPECT_EQ(after.rebuilds - before.rebuilds, step.expect == kRebuild ? 1u : 0u);
        EXPECT_EQ(after.patches - before.patches, step.expect == kPatch ? 1u : 0u);
        NullRenderer fresh;
        fresh.Render(rs.scene, *rs.camera);
        ExpectSameList(kept.drawList(), fresh.drawList());
    }
}

}  // namespace
}  // namespace mw::testing

namespace mw::testing {
namespace {

// Cubes that others of their size surround on all 26 sides are left out: the full 10 x 10 x 10
// box draws its 488 outer cubes. What uncovers them, and what does not, on one kept list.
TEST(EnclosedCubesTest, OnlyTheCubesThatCanBeSeenAreDrawn) {
    RenderScene rs;
    rs.FillBoard(10, 10, 10, kIcons);
    auto cube = [&](int x, int y, int z) { return rs.cubes[static_cast<size_t>(x + 10 * (y + 10 * z))]; };
    NullRenderer renderer;
    auto drawn = [&] {
        renderer.Render(rs.scene, *rs.camera);
        EXPECT_LE(renderer.stats().instances + renderer.stats().enclosed, 1000);
        return renderer.stats().instances;
    };
    EXPECT_EQ(drawn(), 488);
    EXPECT_EQ(renderer.stats().enclosed, 512);
    EXPECT_EQ(renderer.stats().meshDrawCalls, 1);

    // The stack turns as a whole: nothing is uncovered, the list is only patched.
    const unsigned long rebuilds = renderer.drawList().counters().rebuilds;
    rs.board->transform()->SetLocalEulerAngles({-15, 30, 5});
    EXPECT_EQ(drawn(), 488);
    EXPECT_EQ(renderer.drawList().counters().rebuilds, rebuilds);

    struct Step {
        const char* what;
        std::function<void()> change;
        int drawn;
    };
    MeshRenderer* face = cube(0, 5, 5);
    const Step steps[] = {
        // A face cube leaves: the nine inner cubes behind and beside it show (and it is gone).
        {"a face cube is hidden", [&] { face->gameObject()->SetActive(false); }, 488 - 1 + 9},
        {"it comes back", [&] { face->gameObject()->SetActive(true); }, 488},
        {"it flies off", [&] { face->transform()->SetLocalPosition({-80, 3, 7}); }, 488 + 9},
        {"it lands in its cell again",
         [&] { face->transform()->SetLocalPosition(RenderScene::CellPosition(10, 10, 10, 0, 5, 5)); }, 488},
        {"it turns a quarter", [&] { face->transform()->SetLocalEulerAngles({0, 90, 0}); }, 488},
        {"it turns a little", [&] { face->transform()->SetLocalEulerAngles({0, 20, 0}); }, 488 + 9},
        {"it turns back", [&] { face->transform()->SetLocalEulerAngles({0, 0, 0}); }, 488},
        // A blended neighbour lets the cubes behind it show.
        {"a face cube fades", [&] { RenderScene::MakeFading(face, 0.5f); }, 488 + 9},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(drawn(), step.drawn);
        NullRenderer fresh;
        fresh.Render(rs.scene, *rs.camera);
        EXPECT_EQ(fresh.stats().instances, step.drawn);
    }
}

// Six neighbours are not enough: between them the cracks of the missing edge cells reach the cube.
TEST(EnclosedCubesTest, ACubeWithOnlyItsSixFaceNeighboursIsDrawn) {
    RenderScene rs;
    const MaterialPtr picture = RenderScene::Picture("banana");
    rs.AddCube({0, 0, 0}, picture);
    for (const glm::vec3 d : {glm::vec3(10, 0, 0), glm::vec3(-10, 0, 0), glm::vec3(0, 10, 0), glm::vec3(0, -10, 0),
                              glm::vec3(0, 0, 10), glm::vec3(0, 0, -10)})
        rs.AddCube(d, picture);
    rs.scene.FlushNewBehaviours();
    NullRenderer renderer;
    renderer.Render(rs.scene, *rs.camera);
    EXPECT_EQ(renderer.stats().instances, 7);
    EXPECT_EQ(renderer.stats().enclosed, 0);
}

}  // namespace
}  // namespace mw::testing
