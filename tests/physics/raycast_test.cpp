// Ray casts against box colliders: distances and normals on turned and scaled boxes, the order of
// hits, and which colliders a cast may see (layers, reach, behind the origin, inactive, destroyed).
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mw::Physics::Raycast;
using mw::Physics::RaycastAll;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct RaycastTest : ::testing::Test {
    mw::Scene scene;

    // Position, scale and angles are local, so under a parent they combine with the parent's
    // transform. With the default scale the box is one unit wide, and its near face lies half a
    // unit before its centre: a box at z 10 is hit at 9.5.
    mw::SceneObject* Box(const std::string& name, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
                         glm::vec3 euler = glm::vec3(0.0f), mw::Transform* parent = nullptr, int layer = 0) {
        mw::SceneObject* o = scene.CreateObject(name, parent);
        o->transform()->SetLocalPosition(position);
        o->transform()->SetLocalScale(scale);
        o->transform()->SetLocalEulerAngles(euler);
        o->layer = layer;
        o->AddComponent<mw::BoxCollider>();
        scene.FlushNewBehaviours();
        return o;
    }
    // Keeps the order of the hits, so comparing the names checks the sorting as well as the
    // selection.
    std::vector<std::string> Names(const std::vector<mw::RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.gameObject->name());
        return names;
    }
    const mw::Ray alongZ{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
};

// The boxes are centred at z 20, and the distance is 20 less half the extent that faces the ray.
// For scale (4, 2, 6) that is 3 unturned, 2 after a quarter turn about y and 1 after one about x,
// giving 17, 18 and 19. From the side the ray runs from x 50 to the face at 2, which is 48; from
// below it runs from y -30 to -1, which is 29.
TEST_F(RaycastTest, DistanceAndNormalOnTurnedAndScaledBoxes) {
    struct Case {
        const char* what;
        glm::vec3 scale, euler;
        mw::Ray ray;
        float distance;
        glm::vec3 normal;
    };
    // After an eighth turn the cube of side 2 points an edge at the ray, 1.41421356 before its
    // centre. The faces beside it slope at 45 degrees, so a ray half a unit aside travels half a
    // unit farther, about 19.086 in all. This vector is the normal of the right face; the left one
    // mirrors it in x.
    const glm::vec3 d45 = glm::normalize(glm::vec3(1.0f, 0.0f, -1.0f));
    const Case cases[] = {
        {"plain", {4, 2, 6}, {0, 0, 0}, {{0, 0, 0}, {0, 0, 1}}, 17.0f, {0, 0, -1}},
        {"quarter turn about y", {4, 2, 6}, {0, 90, 0}, {{0, 0, 0}, {0, 0, 1}}, 18.0f, {0, 0, -1}},
        {"quarter turn about x", {4, 2, 6}, {90, 0, 0}, {{0, 0, 0}, {0, 0, 1}}, 19.0f, {0, 0, -1}},
        {"from the side", {4, 2, 6}, {0, 0, 0}, {{50, 0.5f, 20}, {-1, 0, 0}}, 48.0f, {1, 0, 0}},
        {"from below, off centre", {4, 2, 6}, {0, 0, 0}, {{1.5f, -30, 22}, {0, 1, 0}}, 29.0f, {0, -1, 0}},
        {"eighth turn, right face", {2, 2, 2}, {0, 45, 0}, {{0.5f, 0, 0}, {0, 0, 1}}, 20.0f - 1.41421356f + 0.5f, d45},
        {"eighth turn, left face", {2, 2, 2}, {0, 45, 0}, {{-0.5f, 0, 0}, {0, 0, 1}}, 20.0f - 1.41421356f + 0.5f,
         {-d45.x, 0, d45.z}},
        {"negative scale", {-4, 2, -6}, {0, 0, 0}, {{0, 0, 0}, {0, 0, 1}}, 17.0f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A negative scale must act as its absolute size: the same 17 as the plain box, with a
        // normal that still faces the ray.
        mw::SceneObject* box = Box(c.what, {0, 0, 20}, c.scale, c.euler);
        mw::RaycastHit hit;
        ASSERT_TRUE(Raycast(scene, c.ray, hit));
        EXPECT_EQ(hit.gameObject, box);
        EXPECT_EQ(hit.transform, box->transform());
        EXPECT_EQ(hit.collider, box->GetComponent<mw::BoxCollider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.normal, c.normal);
        // The point must agree with the distance, so both are checked against the same expected
        // number.
        ExpectNear(hit.point, c.ray.GetPoint(c.distance));
        // The cases share one position, so a box left behind could be hit in place of the next
        // one.
        scene.Destroy(box);
        scene.Frame(0.0f);
    }
}

TEST_F(RaycastTest, ColliderCentreAndSizeAndParentScale) {
    // Parent scale 2 doubles both the offset of the child and its box.
    mw::SceneObject* parent = scene.CreateObject("parent");
    parent->transform()->SetLocalScale(glm::vec3(2.0f));
    mw::SceneObject* box = Box("child", {0, 0, 10}, glm::vec3(1.0f), glm::vec3(0.0f), parent->transform());
    auto* collider = box->GetComponent<mw::BoxCollider>();
    mw::RaycastHit hit;
    ASSERT_TRUE(Raycast(scene, alongZ, hit));
    // The child's centre is at 10 * 2 = 20 and its half depth is 0.5 * 2 = 1.
    EXPECT_NEAR(hit.distance, 19.0f, 1e-4f);

    // Changes after a cast must not be hidden by the cached world box.
    collider->center = {0, 0, -1};
    collider->size = {1, 1, 3};
    ASSERT_TRUE(Raycast(scene, alongZ, hit));
    // The parent's scale doubles the collider's own values too: the centre moves back by 1 * 2 =
    // 2, and half the depth is 1.5 * 2 = 3, which gives 15.
    EXPECT_NEAR(hit.distance, 20.0f - 2.0f - 3.0f, 1e-4f);
    // Here just the parent changes, and neither the child nor its collider is touched. The cached
    // box must notice that as well; the expected distance is 15 + 100.
    parent->transform()->SetLocalPosition({0, 0, 100});
    ASSERT_TRUE(Raycast(scene, alongZ, hit));
    EXPECT_NEAR(hit.distance, 115.0f, 1e-4f);
    // The box centre goes from 18 in front of the parent to 18 beside it, at (18, 0, 100). A ray
    // up the z axis misses it, while one from the parent along x meets it.
    parent->transform()->SetLocalEulerAngles({0, 90, 0});  // the child swings out to +x
    EXPECT_FALSE(Raycast(scene, alongZ, hit));
    EXPECT_TRUE(Raycast(scene, mw::Ray({0, 0, 100}, {1, 0, 0}), hit));
}

TEST_F(RaycastTest, HitsComeNearestFirst) {
    // The boxes are made out of order, so the order of creation cannot pass for a sorted result.
    // The one aside spans x 4.5 to 5.5 and is missed.
    Box("far", {0, 0, 30});
    Box("near", {0, 0, 10});
    Box("middle", {0, 0, 20});
    Box("aside", {5, 0, 15});
    EXPECT_EQ(Names(RaycastAll(scene, alongZ)), (std::vector<std::string>{"near", "middle", "far"}));
    mw::RaycastHit hit;
    ASSERT_TRUE(Raycast(scene, alongZ, hit));
    EXPECT_EQ(hit.gameObject->name(), "near");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
}

TEST_F(RaycastTest, LayerMaskChoosesWhatCanBeHit) {
    Box("near", {0, 0, 10}, glm::vec3(1.0f), glm::vec3(0.0f), nullptr, 3);
    Box("far", {0, 0, 20}, glm::vec3(1.0f), glm::vec3(0.0f), nullptr, 8);
    struct Case {
        int mask;
        std::vector<std::string> hits;
    };
    for (const Case& c : {Case{mw::Physics::AllLayers, {"near", "far"}}, Case{1 << 3, {"near"}},
                          Case{1 << 8, {"far"}}, Case{(1 << 3) | (1 << 8), {"near", "far"}}, Case{1 << 0, {}},
                          Case{0, {}}}) {
        SCOPED_TRACE(c.mask);
        // Bit n of the mask stands for layer n. Both boxes lie on the ray, so what is missing from
        // the result was removed by the mask alone.
        EXPECT_EQ(Names(RaycastAll(scene, alongZ, 1000.0f, c.mask)), c.hits);
        mw::RaycastHit hit;
        // The single cast must agree with the full list: it hits exactly when the list has
        // entries, and reports the first of them.
        EXPECT_EQ(Raycast(scene, alongZ, hit, 1000.0f, c.mask), !c.hits.empty());
        if (!c.hits.empty()) {
            EXPECT_EQ(hit.gameObject->name(), c.hits.front());
        }
    }
    // Layer 31 uses the sign bit of the int mask, so a mask test that asks for a positive result
    // would lose it.
    mw::SceneObject* top = Box("top layer", {0, 0, 5}, glm::vec3(1.0f), glm::vec3(0.0f), nullptr, 31);
    EXPECT_EQ(Names(RaycastAll(scene, alongZ, 1000.0f, 1 << 31)), (std::vector<std::string>{"top layer"}));
    top->layer = 40;  // no bit of the mask stands for it
    // Clearing bits 3 and 8 takes the other two boxes out, so a hit could come just from the box
    // on layer 40.
    EXPECT_FALSE(Raycast(scene, alongZ, 1000.0f, mw::Physics::AllLayers & ~(1 << 3) & ~(1 << 8)));
}

// The near faces are at 9.5 and 19.5. A reach of exactly 9.5 still counts as a hit, 19.4 falls
// short of the second box, and a reach of zero or less finds nothing.
TEST_F(RaycastTest, MaxDistanceCutsOffFartherBoxes) {
    Box("near", {0, 0, 10});
    Box("far", {0, 0, 20});
    struct Case {
        float maxDistance;
        std::vector<std::string> hits;
    };
    for (const Case& c : {Case{9.4f, {}}, Case{9.5f, {"near"}}, Case{19.4f, {"near"}}, Case{19.6f, {"near", "far"}},
                          Case{0.0f, {}}, Case{-5.0f, {}}}) {
        SCOPED_TRACE(c.maxDistance);
        EXPECT_EQ(Names(RaycastAll(scene, alongZ, c.maxDistance)), c.hits);
    }
}

TEST_F(RaycastTest, BoxesBehindOrAroundTheOriginAreNotHit) {
    Box("behind", {0, 0, -10});
    // This box spans -2 to 2 on each axis and so holds the origin. A ray that starts inside a box
    // does not report it, not even where it leaves.
    Box("around", {0, 0, 0}, glm::vec3(4.0f));
    EXPECT_TRUE(RaycastAll(scene, alongZ).empty());
    // Turned round, the ray meets the box behind, and still not the one it starts in.
    EXPECT_EQ(Names(RaycastAll(scene, mw::Ray({0, 0, 0}, {0, 0, -1}))), (std::vector<std::string>{"behind"}));
    // A ray without a direction hits nothing, even from inside a box.
    EXPECT_FALSE(Raycast(scene, mw::Ray({0, 0, 0}, {0, 0, 0})));
}

TEST_F(RaycastTest, DistancesAreWorldUnitsWhateverTheDirectionsLength) {
    Box("box", {0, 0, 10});
    mw::Ray ray;
    // With a direction of length 4 the raw ray parameter at the face would be 9.5 / 4 = 2.375.
    // Both the reported distance and the reach passed in must count world units instead.
    ray.direction = {0, 0, 4};  // set by hand, not through the normalising constructor
    mw::RaycastHit hit;
    ASSERT_TRUE(Raycast(scene, ray, hit, 9.6f));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
    ExpectNear(hit.point, {0, 0, 9.5f});
    EXPECT_FALSE(Raycast(scene, ray, 9.4f));
}

TEST_F(RaycastTest, InactiveAndDisabledCollidersAreNotHit) {
    mw::SceneObject* parent = scene.CreateObject("parent");
    mw::SceneObject* child = Box("child", {0, 0, 10}, glm::vec3(1.0f), glm::vec3(0.0f), parent->transform());
    mw::SceneObject* other = Box("other", {0, 0, 20});
    // Switching the parent off hides the child's collider, though the child itself is not changed,
    // and switching it on brings the collider back without a flush.
    parent->SetActive(false);
    EXPECT_EQ(Names(RaycastAll(scene, alongZ)), (std::vector<std::string>{"other"}));
    parent->SetActive(true);
    EXPECT_EQ(Names(RaycastAll(scene, alongZ)), (std::vector<std::string>{"child", "other"}));
    // One box is taken out through its component and the other through its object; either is
    // enough.
    child->GetComponent<mw::BoxCollider>()->SetEnabled(false);
    other->SetActive(false);
    EXPECT_FALSE(Raycast(scene, alongZ));
    // A pooled object that was inactive from the start is still found once switched on.
    mw::SceneObject* pooled = scene.CreateObject("pooled");
    // The object is switched off before the collider is added, so the flush runs while it is
    // inactive. Turning it on later must be enough to make the collider count.
    pooled->SetActive(false);
    pooled->transform()->SetPosition({0, 0, 5});
    pooled->AddComponent<mw::BoxCollider>();
    scene.FlushNewBehaviours();
    EXPECT_FALSE(Raycast(scene, alongZ));
    pooled->SetActive(true);
    EXPECT_EQ(Names(RaycastAll(scene, alongZ)), (std::vector<std::string>{"pooled"}));
}

TEST_F(RaycastTest, DestroyedCollidersAreGone) {
    mw::SceneObject* parent = scene.CreateObject("parent");
    Box("child", {0, 0, 10}, glm::vec3(1.0f), glm::vec3(0.0f), parent->transform());
    mw::SceneObject* lone = Box("lone", {0, 0, 20});
    Box("kept", {0, 0, 30});
    // Destroying the parent takes the child's collider along. The removal is checked after a frame
    // has run.
    scene.Destroy(parent);
    scene.Destroy(lone);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(Names(RaycastAll(scene, alongZ)), (std::vector<std::string>{"kept"}));
    // The list is checked as well as the cast, since a cast that merely skipped dead colliders
    // would let the list grow.
    EXPECT_EQ(scene.System<mw::PhysicsWorld>().colliders().size(), 1u);
}

TEST_F(RaycastTest, NothingToHitInAnEmptyScene) {
    mw::RaycastHit hit;
    // A value no cast here would give, so a write to the hit on a miss would show.
    hit.distance = 42.0f;
    EXPECT_FALSE(Raycast(scene, alongZ, hit));
    EXPECT_EQ(hit.distance, 42.0f) << "a miss leaves the hit alone";
    // FindSystem returns a pointer and can say that there is no world; System returns a reference
    // and could not.
    EXPECT_EQ(scene.FindSystem<mw::PhysicsWorld>(), nullptr) << "a cast makes no world";
}

}  // namespace
