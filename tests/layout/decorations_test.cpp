// The decorative motions: a spin in scaled time, a pulse in unscaled time, a light streak along a line,
// the drag hint's pointer running round its path.

#include "board/PlayChoices.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderComponents.h"
#include "screens/AttentionWobble.h"
#include "screens/RotateObject.h"
#include "screens/RotateTut.h"
#include "screens/RunningLight.h"
#include "screens/ScaleInOut.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mw {
namespace {

struct SpinCase {
    glm::vec3 speed;
    glm::vec3 start;
    int frames;
    float timeScale;
    glm::vec3 expected;  // Euler angles after the frames
};

TEST(RotateObjectTest, TurnsByTheSpeedTimesTheScaledFrameTime) {
    const SpinCase cases[] = {
        {{0, 90, 0}, {0, 0, 0}, 30, 1.0f, {0, 45, 0}},
        {{0, 0, -45}, {0, 0, 0}, 60, 1.0f, {0, 0, 315}},
        {{10, 20, 30}, {0, 0, 0}, 60, 1.0f, {10, 20, 30}},
        {{0, 120, 0}, {0, 300, 0}, 60, 1.0f, {0, 60, 0}},  // past a full turn
        {{0, 90, 0}, {0, 0, 0}, 60, 0.5f, {0, 45, 0}},
        {{0, 90, 0}, {5, 10, 15}, 60, 0.0f, {5, 10, 15}},  // frozen
    };
    for (const SpinCase& c : cases) {
        Scene scene;
        scene.time().timeScale = c.timeScale;
        SceneObject* o = scene.CreateObject("Spinner");
        o->transform()->SetLocalEulerAngles(c.start);
        o->AddComponent<RotateObject>()->rotateSpeed = c.speed;
        for (int i = 0; i < c.frames; ++i) scene.Frame(1.0f / 60.0f);
        // Compared as rotations: the same turn may be written with other angles.
        const float agreement = std::abs(glm::dot(o->transform()->localRotation(), EulerToQuat(c.expected)));
        EXPECT_NEAR(agreement, 1.0f, 1e-5f) << "speed " << c.speed.x << "," << c.speed.y << "," << c.speed.z
                                            << " time scale " << c.timeScale;
    }
}

class ScaleInOutTest : public ::testing::TestWithParam<float> {
protected:
    ScaleInOut* Make(glm::vec3 start) {
        scene.time().timeScale = GetParam();
        SceneObject* o = scene.CreateObject("Pulse");
        o->transform()->SetLocalScale(start);
        pulse = o->AddComponent<ScaleInOut>();
        pulse->minScale = glm::vec3(0.5f);
        pulse->maxScale = glm::vec3(1.5f);
        pulse->speed = 1.0f;
        return pulse;
    }
    glm::vec3 Step() {
        scene.Frame(0.1f);
        return pulse->transform()->localScale();
    }

    Scene scene;
    ScaleInOut* pulse = nullptr;
};

// The pulse must run the same whether the game runs or is frozen.
INSTANTIATE_TEST_SUITE_P(TimeScales, ScaleInOutTest, ::testing::Values(1.0f, 0.0f));

TEST_P(ScaleInOutTest, GoesTowardMinFirstAndFlipsAtEachEndWithoutOvershoot) {
    Make(glm::vec3(1.0f));
    const float toMin = glm::length(glm::vec3(0.5f));  // the straight-line distance, 0.866
    glm::vec3 previous(1.0f);
    int frame = 0;
    while (!pulse->up) {
        ASSERT_LT(++frame, 20) << "never reached minScale";
        const glm::vec3 s = Step();
        EXPECT_GE(s.x, 0.5f);
        EXPECT_NEAR(glm::length(previous - s), std::min(0.1f, glm::length(previous - glm::vec3(0.5f))), 1e-5f);
        previous = s;
    }
    EXPECT_EQ(frame, static_cast<int>(std::ceil(toMin / 0.1f)));
    EXPECT_EQ(previous, glm::vec3(0.5f));

    // Up to maxScale, landing on it exactly, then down again.
    frame = 0;
    while (pulse->up) {
        ASSERT_LT(++frame, 30) << "never reached maxScale";
        const glm::vec3 s = Step();
        EXPECT_LE(s.x, 1.5f);
        EXPECT_GE(s.x, previous.x);
        previous = s;
    }
    EXPECT_EQ(previous, glm::vec3(1.5f));
    EXPECT_LT(Step().x, 1.5f);
}

TEST_P(ScaleInOutTest, StartingAtMinFlipsAtOnce) {
    Make(glm::vec3(0.5f));
    EXPECT_EQ(Step(), glm::vec3(0.5f));
    EXPECT_TRUE(pulse->up);
    EXPECT_GT(Step().x, 0.5f);
}

class RunningLightTest : public ::testing::Test {
protected:
    // Frames of 1/8 s at 80 units a second: exactly 10 units a frame.
    void Make(int endX, int midX) {
        SceneObject* o = scene.CreateObject("Light");
        line = o->AddComponent<LineRenderer>();
        light = o->AddComponent<RunningLight>();
        light->endX = endX;
        light->midX = midX;
        light->moveSpeed = 80.0f;
    }
    glm::vec2 Step() {
        scene.Frame(0.125f);
        return {line->GetPosition(0).x, line->GetPosition(1).x};
    }

    Scene scene;
    LineRenderer* line = nullptr;
    RunningLight* light = nullptr;
};

TEST_F(RunningLightTest, HeadRunsTailFollowsAndBothRestart) {
    Make(100, 50);
    // One cycle is 15 frames: the head runs for 10, the tail starts once the head has passed 50,
    // the head waits at 100 until the tail gets there, then both start again from the origin.
    for (int frame = 1; frame <= 45; ++frame) {
        const int f = (frame - 1) % 15 + 1;
        const float head = f <= 10 ? 10.0f * f : 100.0f;
        const float tail = f <= 5 ? 0.0f : 10.0f * (f - 5);
        const glm::vec2 points = Step();
        EXPECT_EQ(points.x, head) << "frame " << frame;
        EXPECT_EQ(points.y, tail) << "frame " << frame;
    }
    EXPECT_EQ(light->lineRender, line);
}

// Less motion: the streak stands where it was when the player chose it, and runs on from there
// once the choice is off again.
TEST_F(RunningLightTest, StandsStillWithLessMotionAndRunsOnWithout) {
    Make(100, 50);
    Step();
    const glm::vec2 at = Step();
    PlayChoices::lessMotion = true;
    for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(Step(), at) << "frame " << frame;
    PlayChoices::lessMotion = false;
    EXPECT_EQ(Step(), glm::vec2(at.x + 10.0f, at.y));
}

TEST_F(RunningLightTest, TailNeverStartsWhenMidIsBeyondTheEnd) {
    Make(100, 150);
    for (int frame = 1; frame <= 60; ++frame) {
        const glm::vec2 points = Step();
        EXPECT_EQ(points.x, std::min(10.0f * frame, 100.0f)) << "frame " << frame;
        EXPECT_EQ(points.y, 0.0f) << "frame " << frame;
    }
    EXPECT_FALSE(light->startTail1);
    EXPECT_FALSE(light->startTail2);
}

// The pointer starts on the first point, walks the path at its speed without carrying a step past
// a corner, and wraps to the first point after the last.
// After the player has done nothing for a while the decorations stand still (a still screen is
// drawn no more; the rocking button waits out its shake); the next input sets them going again.
TEST(DecorationsTest, RestAfterAWhileWithoutInputAndGoOnWithTheNextInput) {
    Scene scene;
    Transform* spin = scene.CreateObject("Spinner")->transform();
    spin->gameObject()->AddComponent<RotateObject>()->rotateSpeed = {0, 0, 30};
    Transform* rock = scene.CreateObject("Button")->transform();
    rock->gameObject()->AddComponent<AttentionWobble>();
    const auto frames = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) scene.Frame(1.0f / 60.0f);
    };
    frames(Scene::kDecorationsRestSeconds + 1.0);
    const glm::quat spun = spin->localRotation();
    frames(5.0);
    EXPECT_EQ(spin->localRotation(), spun);
    EXPECT_EQ(rock->localEulerAngles(), glm::vec3(0)) << "standing straight between shakes";
    std::vector<float> angles;
    scene.input().PointerMove({3, 4});
    for (int i = 0; i < 150; ++i) {
        scene.Frame(1.0f / 60.0f);
        angles.push_back(rock->localEulerAngles().z);
    }
    EXPECT_NE(spin->localRotation(), spun);
    EXPECT_TRUE(std::any_of(angles.begin(), angles.end(), [](float a) { return a != 0.0f; })) << "it rocks again";
}

TEST(RotateTutTest, RunsRoundThePathAtItsSpeed) {
    Scene scene;
    SceneObject* hint = scene.CreateObject("tutRotate");
    std::vector<Transform*> points;
    for (glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(60, 0, 0), glm::vec3(60, 30, 0)}) {
        SceneObject* p = scene.CreateObject("Point", hint->transform());
        p->transform()->SetLocalPosition(at);
        points.push_back(p->transform());
    }
    SceneObject* pointer = scene.CreateObject("Pointer", hint->transform());
    pointer->transform()->SetLocalPosition({-50, -50, 0});
    auto* tut = hint->AddComponent<RotateTut>();
    tut->points = points;
    tut->pointerObj = pointer->transform();
    tut->speed = 60.0f;  // one unit a frame
    scene.Frame(1.0f / 60.0f);
    // Start put it on point 0, and the first step reached it: heading for point 1 now.
    EXPECT_EQ(tut->currentPoint(), 1);
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_NEAR(pointer->transform()->localPosition().x, 30.0f, 1e-3f);
    EXPECT_NEAR(pointer->transform()->localPosition().y, 0.0f, 1e-3f);
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(tut->currentPoint(), 2);
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(tut->currentPoint(), 0);  // wrapped after the last point
    EXPECT_NEAR(pointer->transform()->localPosition().y, 30.0f, 1e-3f);
    // Back along the diagonal to the origin: 67.08 units, 68 frames with the arrival.
    for (int i = 0; i < 68; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(tut->currentPoint(), 1);
    EXPECT_NEAR(glm::length(pointer->transform()->localPosition()), 0.0f, 1e-3f);
    // Inactive, it stays where it is.
    hint->SetActive(false);
    const glm::vec3 before = pointer->transform()->localPosition();
    for (int i = 0; i < 20; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(pointer->transform()->localPosition(), before);
}

}  // namespace
}  // namespace mw
