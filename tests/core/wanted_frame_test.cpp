// When a resting window must wake: the scene's soonest wanted frame from the tweens, the sequences,
// the delayed calls, the behaviours' own wishes and a held pointer; and the decorations' rest after
// the player has done nothing for a while.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/sequence/Sequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kNever = std::numeric_limits<double>::infinity();

class Waiter : public mw::Behaviour {
public:
    double wish = -1;  // asked in every Update when >= 0
    mw::Sequence WaitFor(float seconds) { co_await mw::Wait(seconds); }
    mw::Sequence WaitUnscaledFor(float seconds) { co_await mw::WaitUnscaled(seconds); }
    mw::Sequence WaitForGate() {
        co_await mw::WaitWhile([this] { return wish < 100; });
    }
    mw::Sequence EveryFrame() {
        while (true) co_await mw::NextFrame();
    }
    void Update() override {
        if (wish >= 0) scene().WantFrameWithin(wish);
    }
};

struct World {
    mw::Scene scene;
    mw::SceneObject* object = scene.CreateObject("o");
    Waiter* waiter = object->AddComponent<Waiter>();
    World() {
        scene.FlushNewBehaviours();
        scene.Frame(kFrame);
    }
};

struct WantedFrame : ::testing::Test, World {};

TEST_F(WantedFrame, NothingWaitingWantsNoFrame) { EXPECT_EQ(scene.SecondsUntilWantedFrame(), kNever); }

TEST_F(WantedFrame, EachSourceSaysWhenItNextMoves) {
    struct Case {
        const char* what;
        void (*start)(World&);
        double expected;  // after one more frame
    };
    const Case cases[] = {
        {"a tween running", [](World& t) { t.scene.tweens().Value(t.object, 0, 1, 2.0f); }, 0},
        {"a tween's delay", [](World& t) { t.scene.tweens().Value(t.object, 0, 1, 2.0f).SetDelay(0.5f); },
         0.5 - kFrame},
        {"a scaled wait", [](World& t) { t.waiter->StartCoroutine(t.waiter->WaitFor(2.0f)); }, 2.0 - kFrame},
        {"an unscaled wait", [](World& t) { t.waiter->StartCoroutine(t.waiter->WaitUnscaledFor(1.0f)); },
         1.0 - kFrame},
        {"a wait for the next frame", [](World& t) { t.waiter->StartCoroutine(t.waiter->EveryFrame()); }, 0},
        {"a wait while a condition holds", [](World& t) { t.waiter->StartCoroutine(t.waiter->WaitForGate()); },
         mw::Scene::kPollSeconds},
        {"a delayed call", [](World& t) { t.waiter->Invoke("Later", 3.0f, [] {}); }, 3.0 - kFrame},
        {"a behaviour's wish", [](World& t) { t.waiter->wish = 0.75; }, 0.75},
        {"a pointer held down", [](World& t) { t.scene.input().PointerDown({10, 10}); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World t;
        c.start(t);
        t.scene.Frame(kFrame);
        EXPECT_NEAR(t.scene.SecondsUntilWantedFrame(), c.expected, 1e-4);
    }
}

TEST_F(WantedFrame, TheSoonestWinsAndAWishLastsOneFrame) {
    waiter->StartCoroutine(waiter->WaitFor(2.0f));
    scene.tweens().Value(object, 0, 1, 1.0f).SetDelay(1.0f);
    waiter->wish = 0.25;
    scene.Frame(kFrame);
    EXPECT_NEAR(scene.SecondsUntilWantedFrame(), 0.25, 1e-6);
    waiter->wish = -1;
    scene.Frame(kFrame);
    EXPECT_NEAR(scene.SecondsUntilWantedFrame(), 1.0 - 2 * kFrame, 1e-4) << "the tween's delay, sooner than the wait";
}

TEST_F(WantedFrame, ATimeScaleOfZeroStopsScaledWaitsButNotUnscaledOnes) {
    waiter->StartCoroutine(waiter->WaitFor(1.0f));
    scene.tweens().Value(object, 0, 1, 1.0f).SetDelay(1.0f);
    scene.time().timeScale = 0;
    scene.Frame(kFrame);
    EXPECT_EQ(scene.SecondsUntilWantedFrame(), kNever);
    scene.tweens().Value(object, 0, 1, 1.0f).SetDelay(0.5f).SetIgnoreTimeScale();
    waiter->StartCoroutine(waiter->WaitUnscaledFor(0.7f));
    scene.Frame(kFrame);
    EXPECT_NEAR(scene.SecondsUntilWantedFrame(), 0.5 - kFrame, 1e-4);
}

TEST_F(WantedFrame, DecorationsRestAfterAWhileWithoutInputAndWakeWithIt) {
    const int restFrames = static_cast<int>(std::ceil(mw::Scene::kDecorationsRestSeconds / kFrame));
    for (int i = 0; i < restFrames - 2; ++i) scene.Frame(kFrame);
    EXPECT_FALSE(scene.DecorationsResting());
    for (int i = 0; i < 4; ++i) scene.Frame(kFrame);
    EXPECT_TRUE(scene.DecorationsResting());
    scene.input().PointerMove({5, 5});
    scene.Frame(kFrame);
    EXPECT_FALSE(scene.DecorationsResting());
}

}  // namespace
