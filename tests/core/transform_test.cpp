// Transforms: Euler angles, world poses through parents, re-parenting that keeps the world pose.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

namespace {

// Checks the rotation helpers and the transform tree against numbers worked out by hand. The
// Transform tests build small scenes, change local or world values and read the other side back.
// ExpectNear compares vectors one component at a time, with a tolerance for rounding. Rotations
// are compared by the absolute dot product of their quaternions, since q and -q are the same turn
// but give dot products of opposite sign.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << glm::to_string(a) << " vs " << glm::to_string(b);
    EXPECT_NEAR(a.y, b.y, eps) << glm::to_string(a) << " vs " << glm::to_string(b);
    EXPECT_NEAR(a.z, b.z, eps) << glm::to_string(a) << " vs " << glm::to_string(b);
}

TEST(Euler, RoundTripsAndAxisConventions) {
    const glm::vec3 angles[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {80, 170, 350}, {300, 10, 200}};
    for (const auto& a : angles) {
        const glm::quat q = mw::EulerToQuat(a);
        // The check is made on quaternions and not on angles, because one rotation can be written
        // with several sets of Euler angles and the way back may pick another set.
        const glm::quat back = mw::EulerToQuat(mw::QuatToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << glm::to_string(a);
    }
    // y turns forward (+z) towards right (+x); x turns forward towards down; z turns right towards up.
    ExpectNear(mw::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(mw::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectNear(mw::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Order: z first, then x, then y.
    const glm::quat zxy = mw::EulerToQuat({0, 90, 0}) * mw::EulerToQuat({90, 0, 0}) * mw::EulerToQuat({0, 0, 90});
    EXPECT_NEAR(std::abs(glm::dot(zxy, mw::EulerToQuat({90, 90, 90}))), 1.0f, 1e-5f);
    // Straight down keeps a usable answer.
    const glm::vec3 e = mw::QuatToEuler(mw::EulerToQuat({90, 30, 0}));
    // With x at 90 the y and z turns share one axis, so the split between them is not unique and
    // only the resulting rotation can be checked.
    EXPECT_NEAR(std::abs(glm::dot(mw::EulerToQuat(e), mw::EulerToQuat({90, 30, 0}))), 1.0f, 1e-4f);
}

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
};

TEST(Transform, WorldPoseThroughParents) {
    mw::Scene scene;
    mw::Transform* root = scene.CreateObject("root")->transform();
    mw::Transform* child = scene.CreateObject("child", root)->transform();
    root->SetLocalPosition({10, 0, 0});
    root->SetLocalEulerAngles({0, 90, 0});
    root->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 5});
    ExpectNear(child->position(), {20, 0, 0});  // 5 forward, doubled, turned to +x
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(root->InverseTransformPoint(child->position()), {0, 0, 5});

    // A change above is seen below without touching the child.
    root->SetLocalPosition({0, 0, 0});
    ExpectNear(child->position(), {10, 0, 0});
    // The world position has to pass back through a parent turned by 90 and scaled by 2, which
    // makes the local position (-1.5, 1, 0.5).
    child->SetPosition({1, 2, 3});
    ExpectNear(child->position(), {1, 2, 3});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    const Pose parents[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{5, -3, 2}, {0, 90, 0}, {1, 1, 1}},
        {{1, 2, 3}, {30, 60, 10}, {2, 2, 2}},
        {{-7, 0, 4}, {0, 0, 45}, {0.5f, 0.5f, 0.5f}},
    };
    for (const auto& p : parents) {
        mw::Scene scene;
        mw::Transform* parent = scene.CreateObject("p")->transform();
        parent->SetLocalPosition(p.position);
        parent->SetLocalEulerAngles(p.euler);
        parent->SetLocalScale(p.scale);
        mw::Transform* t = scene.CreateObject("t")->transform();
        t->SetLocalPosition({3, 4, 5});
        t->SetLocalEulerAngles({10, 20, 30});
        const glm::vec3 wp = t->position();
        const glm::quat wr = t->rotation();

        t->SetParent(parent, true);
        ExpectNear(t->position(), wp);
        EXPECT_NEAR(std::abs(glm::dot(t->rotation(), wr)), 1.0f, 1e-5f);
        // The local scale has to cancel the parent's: under a scale of 2 it becomes 0.5. The
        // parents are scaled evenly on all axes, so no shear arises under a turned child.
        ExpectNear(t->lossyScale(), {1, 1, 1});

        // Without a parent, local and world values are the same, so the local position can be held
        // against wp.
        t->SetParent(nullptr, true);
        ExpectNear(t->localPosition(), wp);

        t->SetParent(parent, false);
        ExpectNear(t->localPosition(), wp);  // without keeping the world pose the local values stay
    }
}

TEST(Transform, NoCyclesAndSiblingOrder) {
    mw::Scene scene;
    mw::Transform* a = scene.CreateObject("a")->transform();
    mw::Transform* b = scene.CreateObject("b", a)->transform();
    mw::Transform* c = scene.CreateObject("c", a)->transform();
    // b already hangs under a, so accepting this would close a loop that no walk up the parents
    // could leave.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr) << "a parent cannot go under its own child";
    EXPECT_EQ(c->GetSiblingIndex(), 1);
    c->SetSiblingIndex(0);
    EXPECT_EQ(a->GetChild(0), c);
    EXPECT_EQ(a->gameObject()->Find("b"), b->gameObject());
    scene.CreateObject("d", b);
    // Find takes a path of names relative to the object, one level per slash, and gives null when
    // a step has no match.
    EXPECT_NE(a->gameObject()->Find("b/d"), nullptr);
    EXPECT_EQ(a->gameObject()->Find("b/x"), nullptr);
}

TEST(Transform, RotateAroundAFixedPoint) {
    mw::Scene scene;
    mw::Transform* t = scene.CreateObject("t")->transform();
    t->SetPosition({10, 0, 0});
    // A quarter turn about y takes +x to -z and +z to +x, so the position moves round the point
    // and the object's own facing turns with it.
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(t->position(), {0, 0, -10});
    ExpectNear(t->forward(), {1, 0, 0});
}

}  // namespace
