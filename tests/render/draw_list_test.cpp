// The draw list as a headless run builds it: what the cubes cost in calls, the order of opaque and
// blended batches, which renderers are left out, and the rounded cube mesh itself.
#include "RenderFixture.h"

#include "platform/render/MaterialLibrary.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <map>
#include <tuple>

namespace mw::testing {
namespace {

const std::vector<std::string> kIcons{"banana", "anchor", "balloon", "avocado"};

// A cubic-ish board of at least n cubes, trimmed to exactly n.
void FillCubes(RenderScene& rs, int n) {
    int side = 1;
    while (side * side * side < n) ++side;
    rs.FillBoard(side, side, side, kIcons);
    for (size_t i = static_cast<size_t>(n); i < rs.cubes.size(); ++i) rs.cubes[i]->gameObject()->SetActive(false);
}

TEST(DrawListTest, CubeCallsDoNotGrowWithTheBoard) {
    struct Case {
        int cubes;
        int fading;
    };
    const Case cases[] = {{27, 0}, {1000, 0}, {27, 5}, {1000, 300}};
    for (const Case& c : cases) {
        RenderScene rs;
        FillCubes(rs, c.cubes);
        for (int i = 0; i < c.fading; ++i) RenderScene::MakeFading(rs.cubes[static_cast<size_t>(i) * 2], 0.5f);
        NullRenderer renderer;
        renderer.Render(rs.scene, *rs.camera);
        const RenderStats& s = renderer.stats();
        SCOPED_TRACE(::testing::Message() << c.cubes << " cubes, " << c.fading << " fading");
        // One call for the opaque cubes (every slot), one for all the fading ones.
        EXPECT_EQ(s.meshDrawCalls, c.fading ? 2 : 1);
        // The cubes inside the box are not drawn.
        EXPECT_EQ(s.instances + s.enclosed, c.cubes);
        EXPECT_EQ(s.triangles, s.instances * Mesh::SharedCube()->TriangleCount());
    }
}

TEST(DrawListTest, OpaqueFirstThenBlendedBackToFront) {
    RenderScene rs;
    // Opaque cubes near and far, fading cubes at three depths, a star between two of them.
    MeshRenderer* nearOpaque = rs.AddCube({0, 0, -30}, RenderScene::Picture("banana"));
    MeshRenderer* farOpaque = rs.AddCube({20, 0, 30}, RenderScene::Picture("banana"));
    MeshRenderer* f1 = rs.AddCube({0, 20, -20}, RenderScene::Picture("anchor"));
    MeshRenderer* f2 = rs.AddCube({0, 20, 40}, RenderScene::Picture("anchor"));
    MeshRenderer* f3 = rs.AddCube({0, 20, 10}, RenderScene::Picture("anchor"));
    for (MeshRenderer* f : {f1, f2, f3}) RenderScene::MakeFading(f, 0.6f);
    SceneObject* starObject = rs.scene.CreateObject("Star");
    starObject->transform()->SetPosition({0, 40, 0});
    auto* star = starObject->AddComponent<SpriteRenderer>();
    star->sprite = "ui/star";
    rs.scene.FlushNewBehaviours();

    NullRenderer renderer;
    renderer.Render(rs.scene, *rs.camera);
    const DrawList& list = renderer.drawList();
    const auto& batches = list.batches();

    bool seenBlended = false;
    for (const DrawBatch& b : batches) {
        if (b.transparent) seenBlended = true;
        EXPECT_FALSE(seenBlended && !b.transparent) << "an opaque batch after a blended one";
    }
    // The opaque cubes: nearest first.
    const DrawBatch& pictures = batches.front();
    ASSERT_EQ(pictures.count, 2u);
    EXPECT_EQ(list.instances()[pictures.first].model, nearOpaque->transform()->localToWorldMatrix());
    EXPECT_EQ(list.instances()[pictures.first + 1].model, farOpaque->transform()->localToWorldMatrix());

    // Blended: the star's queue is 3000 like the fading cubes' first material, so all four go by
    // distance, back to front: f2 (z 40), f3 (10), the star (0), f1 (-20).
    std::vector<glm::vec3> blended;
    for (const DrawBatch& b : batches)
        if (b.transparent)
            for (std::uint32_t i = 0; i < b.count; ++i) blended.push_back(glm::vec3(list.instances()[b.first + i].model[3]));
    ASSERT_EQ(blended.size(), 4u);
    EXPECT_EQ(blended[0].z, 40);
    EXPECT_EQ(blended[1].z, 10);
    EXPECT_EQ(blended[2], glm::vec3(0, 40, 0));
    EXPECT_EQ(blended[3].z, -20);
    // The star splits the fading cubes into two calls; the two behind it share one.
    EXPECT_EQ(renderer.stats().meshDrawCalls, 1 + 2);
}

TEST(DrawListTest, LeavesOutWhatIsHidden) {
    RenderScene rs;
    rs.FillBoard(2, 1, 1, kIcons);
    SceneObject* extra = rs.scene.CreateObject("Other");
    extra->layer = 5;
    auto* r = extra->AddComponent<MeshRenderer>();
    r->SetMesh(Mesh::SharedCube());
    r->SetSharedMaterials({RenderScene::Picture("banana"), rs.body, rs.edge});
    rs.scene.FlushNewBehaviours();

    auto instancesNow = [&] {
        NullRenderer renderer;
        renderer.Render(rs.scene, *rs.camera);
        return renderer.stats().instances;
    };
    EXPECT_EQ(instancesNow(), 3);
    rs.camera->cullingMask = ~(1 << 5);
    EXPECT_EQ(instancesNow(), 2);
    rs.cubes[0]->SetEnabled(false);
    EXPECT_EQ(instancesNow(), 1);
    rs.board->SetActive(false);  // the parent of both cubes
    EXPECT_EQ(instancesNow(), 0);
    rs.board->SetActive(true);
    rs.scene.Destroy(rs.cubes[1]->gameObject());
    rs.scene.Frame(1.0f / 60);
    EXPECT_EQ(instancesNow(), 0);  // cube 0 still disabled, cube 1 gone
}

TEST(DrawListTest, AMissingPictureShowsThePlainBody) {
    RenderScene rs;
    MeshRenderer* cube = rs.AddCube({0, 0, 0}, nullptr);
    rs.scene.FlushNewBehaviours();
    NullRenderer renderer;
    renderer.Render(rs.scene, *rs.camera);
    const DrawList& list = renderer.drawList();
    ASSERT_EQ(renderer.stats().meshDrawCalls, 1);
    EXPECT_EQ(renderer.stats().triangles, Mesh::SharedCube()->TriangleCount());  // the picture faces too
    const DrawInstance& inst = list.instances()[list.batches()[0].first];
    EXPECT_EQ(inst.texture, nullptr);
    EXPECT_EQ(inst.colors[0], rs.body->color());
    EXPECT_EQ(cube->sharedMaterials()[0], nullptr);
}

TEST(RenderComponentTest, OwnMaterialsAreCopiedOnceAndLeaveSharedOnesAlone) {
    RenderScene rs;
    MaterialPtr picture = RenderScene::Picture("banana");
    MeshRenderer* a = rs.AddCube({0, 0, 0}, picture);
    MeshRenderer* b = rs.AddCube({10, 0, 0}, picture);
    rs.scene.FlushNewBehaviours();

    Material* own = a->material();
    own->SetAlpha(0.3f);
    EXPECT_NE(own, picture.get());
    EXPECT_EQ(a->material(), own);  // a second call keeps the same copy
    EXPECT_EQ(picture->color().a, 1.0f);
    EXPECT_EQ(b->sharedMaterial(), picture.get());
    EXPECT_EQ(rs.body->color().a, 1.0f);

    // Giving the renderer a new first material replaces the copy; the other slots keep theirs.
    Material* ownBody = a->materials()[1].get();
    MaterialPtr other = RenderScene::Picture("anchor");
    std::vector<MaterialPtr> list = a->sharedMaterials();
    list[0] = other;
    a->SetSharedMaterials(list);
    EXPECT_EQ(a->sharedMaterial(), other.get());
    EXPECT_NE(a->material(), other.get());
    EXPECT_EQ(a->materials()[1].get(), ownBody);
}

TEST(MaterialTest, BlendingFollowsQueueAndKeyword) {
    Material m;
    EXPECT_FALSE(m.IsTransparent());
    EXPECT_TRUE(m.zWrite());
    EXPECT_TRUE(m.HasProperty("_Color"));
    m.EnableKeyword("_ALPHABLEND_ON");
    EXPECT_TRUE(m.IsTransparent());
    EXPECT_FALSE(m.zWrite());
    m.DisableKeyword("_ALPHABLEND_ON");
    m.renderQueue = 3000;
    EXPECT_TRUE(m.IsTransparent());
    m.SetInt("_SrcBlend", 1);
    EXPECT_EQ(m.srcBlend(), BlendFactor::One);
    EXPECT_EQ(m.dstBlend(), BlendFactor::OneMinusSrcAlpha);
    m.hasColor = false;
    EXPECT_FALSE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_SrcBlend"));
    EXPECT_FALSE(m.HasProperty("_DstBlend"));
}

// The rounded cube is closed (every edge between exactly two triangles, once the seams' equal
// positions are welded), wound the same way everywhere, within its box, and its picture faces cover
// the texture once per face.
TEST(MeshTest, RoundedCubeIsClosedAndConsistentlyWound) {
    const auto mesh = Mesh::RoundedCube(0.94f, 0.09f, 0.05f, 4);
    ASSERT_EQ(mesh->subMeshCount(), 3);
    for (int s = 0; s < 3; ++s) EXPECT_GT(mesh->TriangleCount(s), 0) << "slot " << s;

    auto weld = [&](std::uint32_t i) {
        const glm::vec3 p = mesh->vertices[i].position * 1e4f;
        return std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
    };
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> directed;
    for (const auto& idx : mesh->submeshes) {
        for (size_t t = 0; t < idx.size(); t += 3) {
            const Vertex& a = mesh->vertices[idx[t]];
            const Vertex& b = mesh->vertices[idx[t + 1]];
            const Vertex& c = mesh->vertices[idx[t + 2]];
            const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(n) < 1e-9f) continue;  // the corner's collapsed quads
            // The world is left-handed: a triangle that faces outward has cross(b-a, c-a) inward.
            EXPECT_LT(glm::dot(n, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
            for (int e = 0; e < 3; ++e) {
                const auto from = weld(idx[t + static_cast<size_t>(e)]);
                const auto to = weld(idx[t + static_cast<size_t>((e + 1) % 3)]);
                if (from != to) ++directed[{from, to}];
            }
        }
    }
    // Closed and consistently wound: every directed edge once, and its reverse once.
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1);
        const auto back = directed.find({edge.second, edge.first});
        ASSERT_NE(back, directed.end()) << "an open edge";
    }
    for (const Vertex& v : mesh->vertices) {
        EXPECT_LE(glm::length(glm::max(glm::abs(v.position) - glm::vec3(0.47f), glm::vec3(0))), 1e-5f);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
    }
    for (std::uint32_t i : mesh->submeshes[Mesh::kPictureSlot]) {
        const glm::vec2 uv = mesh->vertices[i].uv;
        EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
    }
}

TEST(ParticleSystemTest, BurstLivesItsLifetimeAndSwitchesItsObjectOff) {
    RenderScene rs;
    SceneObject* fx = rs.scene.CreateObject("EffectExplore");
    fx->transform()->SetPosition({10, 20, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->burstCount = 30;
    ps->startLifetimeMin = 0.5f;
    ps->startLifetimeMax = 0.5f;
    ps->deactivateWhenDone = true;
    rs.scene.FlushNewBehaviours();  // enabling plays the burst
    ASSERT_EQ(ps->particleCount(), 30);

    NullRenderer renderer;
    renderer.Render(rs.scene, *rs.camera);
    EXPECT_EQ(renderer.stats().drawCalls, 1);
    EXPECT_EQ(renderer.stats().instances, 30);

    for (int i = 0; i < 20; ++i) rs.scene.Frame(1.0f / 60);  // a third of a second
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_NE(ps->particles()[0].position, glm::vec3(10, 20, 0));
    EXPECT_LT(ps->ColorOf(ps->particles()[0]).a, 1.0f);
    for (int i = 0; i < 20; ++i) rs.scene.Frame(1.0f / 60);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(fx->activeSelf());

    // Back from the pool: switched on again, it bursts again.
    fx->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->maxParticles = 40;
    ps->Emit(25);
    EXPECT_EQ(ps->particleCount(), 40);
}

TEST(LineRendererTest, EachSegmentIsOneQuadAcrossItsLength) {
    RenderScene rs;
    SceneObject* o = rs.scene.CreateObject("Light");
    o->transform()->SetPosition({100, 0, 0});
    auto* line = o->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 2;
    line->SetPosition(1, {30, 0, 0});
    line->SetPosition(7, {1, 1, 1});  // out of range: ignored
    rs.scene.FlushNewBehaviours();
    NullRenderer renderer;
    renderer.Render(rs.scene, *rs.camera);
    ASSERT_EQ(renderer.stats().instances, 1);
    const glm::mat4& m = renderer.drawList().instances()[0].model;
    EXPECT_EQ(glm::vec3(m[3]), glm::vec3(115, 0, 0));
    EXPECT_FLOAT_EQ(glm::length(glm::vec3(m[0])), 30);
    EXPECT_FLOAT_EQ(glm::length(glm::vec3(m[1])), 2);

    line->SetPosition(1, {0, 0, 0});  // a line of no length draws nothing
    renderer.Render(rs.scene, *rs.camera);
    EXPECT_EQ(renderer.stats().instances, 0);
}

}  // namespace
}  // namespace mw::testing

namespace mw::testing {
namespace {

TEST(MaterialLibraryTest, PicturesByResourceNameAndNothingForMissingOnes) {
    Scene scene;
    scene.SetContentDir(std::string(MARLOWIN_SOURCE_DIR) + "/content");
    MaterialLibrary& lib = scene.System<MaterialLibrary>();
    const MaterialPtr banana = lib.Load("CubeItem/MaterialCube/banana");
    ASSERT_TRUE(banana);
    EXPECT_EQ(banana->mainTexture, "CubeItem/MaterialCube/banana");
    EXPECT_EQ(banana->shader, shaders::kCube);
    EXPECT_EQ(lib.Load("CubeItem/MaterialCube/banana"), banana);  // shared
    for (const char* name : {"CubeItem/MaterialCube/no_such_icon", "CubeItem/MaterialCube/../../CMakeLists",
                             "CubeItem/MaterialCube/", "Skins/Blue"})
        EXPECT_EQ(lib.Load(name), nullptr) << name;
    auto skin = std::make_shared<Material>("Skins/Blue");
    lib.Register("Skins/Blue", skin);
    EXPECT_EQ(lib.Load("Skins/Blue"), skin);
}

}  // namespace
}  // namespace mw::testing
