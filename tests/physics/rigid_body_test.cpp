// Rigid bodies in the fixed steps: drag, torque through the inertia tensor, the speed limit, and
// the rotation written to the transform.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace {

// Must equal the scene's fixed step, because Steps counts on one frame of this length running
// exactly one step.
constexpr float kStep = 0.02f;

struct RigidBodyTest : ::testing::Test {
    mw::Scene scene;

    mw::RigidBody* MakeBody(mw::Transform* parent = nullptr) {
        mw::SceneObject* o = scene.CreateObject("body", parent);
        auto* b = o->AddComponent<mw::RigidBody>();
        scene.FlushNewBehaviours();
        return b;
    }
    // One frame of exactly one fixed step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kStep);
    }
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The bodies of earlier cases stay in the scene and go on stepping; each case measures just its
// own new body.
TEST_F(RigidBodyTest, AngularDragDecaysBySameFactorEveryStep) {
    struct Case {
        float drag;
        int steps;
    };
    for (Case c : {Case{0.0f, 10}, Case{1.0f, 10}, Case{4.0f, 1}, Case{4.0f, 25}, Case{50.0f, 3}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag << ", steps " << c.steps);
        mw::RigidBody* b = MakeBody();
        b->angularDrag = c.drag;
        b->angularVelocity = {0.0f, 3.0f, -1.0f};
        Steps(c.steps);
        // Each step divides the spin by 1 + step * drag. Drag 4 gives 1 / 1.08, about 0.926 a
        // step, and drag 50 halves the spin, leaving an eighth after three steps. Unlike a factor
        // of 1 - step * drag, which would be zero at 50, this one stays positive for large drags.
        const float factor = std::pow(1.0f / (1.0f + kStep * c.drag), static_cast<float>(c.steps));
        ExpectNear(b->angularVelocity, glm::vec3(0.0f, 3.0f, -1.0f) * factor);
    }
}

TEST_F(RigidBodyTest, FrozenWhileTimeScaleIsZero) {
    mw::RigidBody* b = MakeBody();
    b->angularDrag = 4.0f;
    b->angularVelocity = {0.0f, 2.0f, 0.0f};
    b->AddTorque({5.0f, 0.0f, 0.0f});
    const glm::quat before = b->transform()->rotation();
    // The frames still come, but with the time scale at zero they bring no fixed step. Neither
    // drag nor the existing spin may act, so the rotation must stay exactly equal.
    scene.time().timeScale = 0.0f;
    Steps(20);
    ExpectNear(b->angularVelocity, {0.0f, 2.0f, 0.0f});
    EXPECT_EQ(b->transform()->rotation(), before);
    // The torque waited for the clock; it lands on the first step after.
    scene.time().timeScale = 1.0f;
    Steps(1);
    // The torque goes in before the drag: 5 * 0.02 = 0.1, then divided by 1.08, about 0.0926. The
    // twenty frozen frames must not have multiplied it.
    EXPECT_NEAR(b->angularVelocity.x, 5.0f * kStep / (1.0f + kStep * 4.0f), 1e-5f);
}

TEST_F(RigidBodyTest, TorqueModesThroughInertia) {
    // Inertia 4 about y: a force-like torque of 2 about y gives 2 / 4 * dt in one step.
    struct Case {
        mw::ForceMode mode;
        float expectedY;
    };
    // Force and Acceleration are scaled by the step length, Impulse and VelocityChange are not.
    // Force and Impulse are divided by the inertia, the other two ignore it. A total torque of 2
    // thus gives 0.01, 0.04, 0.5 and 2.
    for (Case c : {Case{mw::ForceMode::Force, 2.0f / 4.0f * kStep}, Case{mw::ForceMode::Acceleration, 2.0f * kStep},
                   Case{mw::ForceMode::Impulse, 2.0f / 4.0f}, Case{mw::ForceMode::VelocityChange, 2.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        mw::RigidBody* b = MakeBody();
        // Without drag the spin stays the same after the first step, so the second check can tell
        // whether the torque was applied again.
        b->angularDrag = 0.0f;
        b->inertiaTensor = {1.0f, 4.0f, 1.0f};
        b->AddTorque({0.0f, 1.5f, 0.0f}, c.mode);
        b->AddTorque({0.0f, 0.5f, 0.0f}, c.mode);  // torques add up until the step
        EXPECT_EQ(b->angularVelocity, glm::vec3(0.0f)) << "applied only in the next fixed step";
        Steps(1);
        ExpectNear(b->angularVelocity, {0.0f, c.expectedY, 0.0f}, 1e-6f);
        Steps(1);
        ExpectNear(b->angularVelocity, {0.0f, c.expectedY, 0.0f}, 1e-6f);  // and only once
    }
}

TEST_F(RigidBodyTest, InertiaFollowsTheBodysOwnAxes) {
    // Turned 90 degrees about z, the body's heavy local y axis lies along world x.
    mw::RigidBody* b = MakeBody();
    b->angularDrag = 0.0f;
    b->inertiaTensor = {1.0f, 10.0f, 1.0f};
    b->transform()->SetEulerAngles({0.0f, 0.0f, 90.0f});
    b->AddTorque({1.0f, 1.0f, 0.0f}, mw::ForceMode::Impulse);
    Steps(1);
    // The torque about world x meets the inertia of 10 and gives 0.1; the one about world y now
    // meets a light axis of 1 and gives 1. Using the tensor in world axes would swap the two
    // results.
    ExpectNear(b->angularVelocity, {0.1f, 1.0f, 0.0f}, 1e-5f);
}

TEST_F(RigidBodyTest, MaxAngularVelocityClampsTheSpin) {
    mw::RigidBody* b = MakeBody();
    b->angularDrag = 0.0f;
    // The torque asks for a spin of length 100, from 60 and 80. The limit shortens the whole
    // vector to 7 and keeps its direction; cutting each axis by itself would turn it.
    b->AddTorque({0.0f, 60.0f, 80.0f}, mw::ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(glm::length(b->angularVelocity), 7.0f, 1e-4f) << "the default limit";
    ExpectNear(glm::normalize(b->angularVelocity), {0.0f, 0.6f, 0.8f});
    // A lowered limit also slows a spin that is already there, at the next step and without new
    // torque.
    b->maxAngularVelocity = 2.0f;
    Steps(1);
    EXPECT_NEAR(glm::length(b->angularVelocity), 2.0f, 1e-4f);
}

TEST_F(RigidBodyTest, SpinTurnsTheObjectAboutItsOwnPosition) {
    mw::RigidBody* b = MakeBody();
    b->angularDrag = 0.0f;
    b->transform()->SetPosition({3.0f, 4.0f, 5.0f});
    mw::SceneObject* cube = scene.CreateObject("cube", b->transform());
    cube->transform()->SetLocalPosition({0.0f, 0.0f, 10.0f});
    b->angularVelocity = {0.0f, glm::half_pi<float>(), 0.0f};  // a quarter turn per second
    // Fifty steps of 0.02 make one second, so the body turns by 90 degrees. The cube's offset of
    // 10 swings from z to x, which puts it at 3 + 10 = 13, while the body stays in place.
    Steps(50);
    ExpectNear(b->transform()->forward(), {1.0f, 0.0f, 0.0f});
    ExpectNear(b->transform()->position(), {3.0f, 4.0f, 5.0f});
    ExpectNear(cube->transform()->position(), {13.0f, 4.0f, 5.0f}, 1e-3f);
    // A turn about x after it: world axes, applied on top of the current rotation.
    b->angularVelocity = {glm::half_pi<float>(), 0.0f, 0.0f};
    Steps(50);
    // Forward already lies on the world x axis, so a turn about that axis leaves it there and
    // takes up from y to z. A turn about the body's own x, which now points along -z, would have
    // moved forward away.
    ExpectNear(b->transform()->forward(), {1.0f, 0.0f, 0.0f}, 1e-3f);
    ExpectNear(b->transform()->up(), {0.0f, 0.0f, 1.0f}, 1e-3f);
}

TEST_F(RigidBodyTest, TorqueSpinsUpThenDragBringsItToRest) {
    mw::RigidBody* b = MakeBody();
    b->angularDrag = 4.0f;
    for (int i = 0; i < 10; ++i) {
        // Each pass adds -20 * 0.02 = -0.4 to the spin before drag, which comes to about -2.7
        // after ten steps.
        b->AddTorque({0.0f, -1000.0f * kStep, 0.0f});
        Steps(1);
    }
    EXPECT_LT(b->angularVelocity.y, -1.0f);
    const unsigned turning = b->transform()->version();
    Steps(500);
    // Drag alone makes the spin ever smaller without reaching zero in these 500 steps, so an exact
    // zero shows that the cut-off for slow spins acted.
    EXPECT_EQ(b->angularVelocity, glm::vec3(0.0f)) << "a spin below the sleep speed stops";
    EXPECT_GT(b->transform()->version(), turning);
    const unsigned resting = b->transform()->version();
    Steps(10);
    // The version rises when the transform is changed. Were the same rotation written again in
    // each step, whatever follows the version would see changes without any movement.
    EXPECT_EQ(b->transform()->version(), resting) << "a body at rest leaves its transform alone";
}

TEST_F(RigidBodyTest, BodiesThatDoNotStep) {
    mw::RigidBody* kinematic = MakeBody();
    kinematic->isKinematic = true;
    kinematic->angularVelocity = {0.0f, 1.0f, 0.0f};
    // The kinematic body has both a spin and a waiting torque, so the checks below can tell which
    // of the two survives.
    kinematic->AddTorque({0.0f, 1.0f, 0.0f}, mw::ForceMode::VelocityChange);

    mw::RigidBody* inactive = MakeBody();
    inactive->gameObject()->SetActive(false);
    inactive->AddTorque({0.0f, 1.0f, 0.0f}, mw::ForceMode::VelocityChange);

    Steps(5);
    EXPECT_EQ(kinematic->transform()->rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(inactive->transform()->rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(inactive->angularVelocity, glm::vec3(0.0f));

    kinematic->isKinematic = false;
    inactive->gameObject()->SetActive(true);
    Steps(1);
    // The kinematic body kept its spin of 1 and lost the torque, since with both it would be near
    // 2. One step of the default drag of 0.05 then leaves 1 / 1.001.
    EXPECT_NEAR(kinematic->angularVelocity.y, 1.0f / (1.0f + kStep * 0.05f), 1e-5f)
        << "a kinematic body dropped what was added";
    // The inactive body had no spin at all, so this value comes from the torque that waited
    // through the five steps.
    EXPECT_NEAR(inactive->angularVelocity.y, 1.0f / (1.0f + kStep * 0.05f), 1e-5f)
        << "an inactive body kept what was added";
}

TEST_F(RigidBodyTest, LinearVelocityMovesAndDrags) {
    mw::RigidBody* b = MakeBody();
    b->mass = 2.0f;
    b->drag = 1.0f;
    b->AddForce({4.0f, 0.0f, 0.0f}, mw::ForceMode::Impulse);
    Steps(1);
    // The impulse of 4 on a mass of 2 gives a speed of 2, and drag divides it by 1.02, about
    // 1.961. The position then moves by the speed after drag, about 0.0392, so drag must come
    // before the move.
    const float v = 2.0f / (1.0f + kStep);
    EXPECT_NEAR(b->velocity.x, v, 1e-5f);
    EXPECT_NEAR(b->transform()->position().x, v * kStep, 1e-6f);
}

TEST_F(RigidBodyTest, DestroyedBodyLeavesTheWorld) {
    mw::RigidBody* b = MakeBody();
    MakeBody();
    auto& world = scene.System<mw::PhysicsWorld>();
    ASSERT_EQ(world.bodies().size(), 2u);
    scene.Destroy(b->gameObject());
    Steps(2);
    ASSERT_EQ(world.bodies().size(), 1u);
    // The count alone would also fit if the wrong body had been removed.
    EXPECT_NE(world.bodies()[0], b);
}

}  // namespace
