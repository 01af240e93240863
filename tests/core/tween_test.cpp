// Tweens: exact end values, easing shapes, delays, callbacks, time scale 0, and the target's death.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs tweens in a scene stepped by fixed frames of 1/60 s, so that a duration converts directly
// to a frame count: 0.3 s is 18 frames. TweenTest gives each of its tests a fresh scene and one
// target object; tweens advance when Frames steps the scene. Their effect is read from callbacks
// or from the target's transform. The Easing tests call the curves directly, without a scene.
struct TweenTest : ::testing::Test {
    mw::Scene scene;
    mw::SceneObject* obj = scene.CreateObject("t");
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60);
    }
};

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop casts each number from 0 up to EaseOutElastic, so a curve placed after that one in
    // the enum would go untested.
    for (int e = 0; e <= static_cast<int>(mw::Ease::EaseOutElastic); ++e) {
        const auto ease = static_cast<mw::Ease>(e);
        EXPECT_EQ(mw::Evaluate(ease, 0), 0) << mw::EaseName(ease);
        EXPECT_EQ(mw::Evaluate(ease, 1), 1) << mw::EaseName(ease);
        EXPECT_EQ(mw::EaseFromName(mw::EaseName(ease)), ease);
    }
    EXPECT_FALSE(mw::EaseFromName("easeSideways").has_value());
}

TEST(Easing, Shapes) {
    struct Case {
        mw::Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {mw::Ease::Linear, 0.25f, 0.25f},
        {mw::Ease::EaseOutExpo, 0.1f, 1 - std::pow(2.0f, -1.0f)},  // half way after a tenth
        {mw::Ease::EaseOutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)},
        {mw::Ease::EaseInQuad, 0.5f, 0.25f},
        {mw::Ease::EaseOutQuad, 0.5f, 0.75f},
        {mw::Ease::EaseInOutSine, 0.5f, 0.5f},
    };
    // EaseOutExpo follows 1 - 2^(-10t): 0.5 at t = 0.1 and 0.96875 at t = 0.5.
    for (const auto& c : cases) EXPECT_NEAR(mw::Evaluate(c.ease, c.t), c.expected, 1e-6f) << mw::EaseName(c.ease);
    // Back overshoots past the end before settling.
    EXPECT_GT(mw::Evaluate(mw::Ease::EaseOutBack, 0.7f), 1.0f);
}

TEST_F(TweenTest, ValueTweenIsLinearByDefaultAndLandsExactlyOnItsEnd) {
    std::vector<float> seen;
    bool done = false;
    scene.tweens().Value(obj, 0.0f, 1.0f, 0.3f).OnUpdate([&](float v) { seen.push_back(v); }).OnComplete([&] {
        done = true;
    });
    Frames(9);
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_NEAR(seen[0], 1.0f / 18, 1e-5f);
    EXPECT_FALSE(done);
    // Nineteen frames in all, one more than the tween needs: the end value must come once, at the
    // 18th, and not again.
    Frames(10);
    EXPECT_TRUE(done);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(seen.size(), 18u) << "no update after the end";
}

TEST_F(TweenTest, MoveAndScaleUseEaseOutExpoAndFinishExactly) {
    obj->transform()->SetLocalPosition({1, 2, 3});
    scene.tweens().Move(obj, {-800, 0, 0}, 0.2f);
    scene.tweens().Scale(obj, {1.1f, 1.1f, 1.1f}, 0.2f);
    Frames(1);
    // One frame is 1/12 of the duration, where the curve is already at about 0.44, which puts x
    // near -350.
    const float k = mw::Evaluate(mw::Ease::EaseOutExpo, (1.0f / 60) / 0.2f);
    EXPECT_NEAR(obj->transform()->position().x, 1 + (-801) * k, 1e-3f);
    Frames(20);
    EXPECT_EQ(obj->transform()->position(), glm::vec3(-800, 0, 0));
    EXPECT_EQ(obj->transform()->localScale(), glm::vec3(1.1f, 1.1f, 1.1f));
    EXPECT_FALSE(scene.tweens().IsTweening(obj));
}

TEST_F(TweenTest, DelayAndTimeScaleZero) {
    float value = -1;
    scene.tweens().Value(obj, 0.0f, 10.0f, 0.1f).SetDelay(0.1f).OnUpdate([&](float v) { value = v; });
    Frames(5);
    EXPECT_EQ(value, -1) << "still in its delay";
    scene.time().timeScale = 0;
    Frames(100);
    EXPECT_EQ(value, -1) << "frozen";
    scene.time().timeScale = 1;
    // With the five earlier frames this makes nine in scaled time, past the six of the delay, so
    // the value has begun to rise.
    Frames(4);
    EXPECT_GT(value, 0);
    Frames(10);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, RotateEndsOnTheEulerTargetAndRotateAroundAddsUp) {
    scene.tweens().Rotate(obj, {0, 90, 0}, 0.1f);
    Frames(10);
    EXPECT_NEAR(obj->transform()->localEulerAngles().y, 90, 1e-3f);
    mw::SceneObject* spinner = scene.CreateObject("s");
    scene.tweens().RotateAround(spinner, {0, 0, 1}, 360, 0.5f).SetEase(mw::Ease::Linear);
    Frames(15);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 180, 1e-2f);
    Frames(30);
    // A full turn may read back as 0 or as just under 360. Adding 1 before the remainder brings
    // both close to 1.
    EXPECT_NEAR(std::fmod(spinner->transform()->localEulerAngles().z + 1, 360.0f), 1, 1e-2f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutCallbacks) {
    bool completed = false;
    scene.tweens().Value(obj, 0.0f, 1.0f, 0.2f).OnComplete([&] { completed = true; });
    scene.Destroy(obj);
    Frames(30);
    EXPECT_FALSE(completed);
    EXPECT_EQ(scene.tweens().Count(), 0);
}

TEST_F(TweenTest, CallbacksMayStartAndCancelTweens) {
    int chain = 0;
    mw::TweenId second = 0;
    scene.tweens().Value(obj, 0.0f, 1.0f, 0.05f).OnComplete([&] {
        ++chain;
        second = scene.tweens().Value(obj, 1.0f, 0.0f, 0.05f).OnComplete([&] { ++chain; }).id();
    });
    Frames(4);
    EXPECT_EQ(chain, 1);
    // The first tween ends on its third frame and its callback starts the second, which is still
    // running here. Ten more frames would complete it and raise chain to 2 if the cancel had no
    // effect.
    scene.tweens().Cancel(second);
    Frames(10);
    EXPECT_EQ(chain, 1);
}

}  // namespace
