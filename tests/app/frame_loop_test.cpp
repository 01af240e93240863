// The frame loop while nobody can see the game: no frame runs and nothing is drawn, the loop waits
// for events instead of spinning, and a quit still ends the run.
#include "app/FrameLoop.h"

#include "platform/core/Backend.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

// Steps a FrameLoop against a backend whose dormancy and quit are plain flags, and counts the
// presents and waits it is asked for. Tests flip a flag between steps and compare those counts
// with the scene's frame count, which shows whether a step ran a frame or only waited. Time stands
// still and waiting returns at once, so a hundred steps take no real time.
class DormantBackend final : public Backend {
public:
    bool dormant = false;
    bool quitAtNextPoll = false;
    int presents = 0;
    int waits = 0;

    const char* name() const override { return "test"; }
    void PollEvents(Scene& scene) override {
        // The flag is not cleared, so every later poll asks again.
        if (quitAtNextPoll) scene.RequestQuit();
    }
    void ReadScreen(Screen&) override {}
    void Present(Scene&) override { ++presents; }
    double Now() override { return 0; }
    void WaitUntil(double) override {}
    bool Screenshot(const std::string&) override { return false; }
    bool Dormant() const override { return dormant; }
    void WaitForEvent(double) override { ++waits; }
};

TEST(FrameLoop, ADormantBackendRunsNoFrameAndWaitsForEvents) {
    Scene scene;
    DormantBackend backend;
    FrameLoop loop(scene, backend);
    ASSERT_TRUE(loop.Step(1.0f / 60));
    EXPECT_EQ(scene.time().frameCount, 1);
    EXPECT_EQ(backend.presents, 1);

    backend.dormant = true;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(loop.Step(1.0f / 60));
    EXPECT_EQ(scene.time().frameCount, 1) << "no frame while dormant";
    EXPECT_EQ(backend.presents, 1) << "nothing drawn while dormant";
    // One wait for each of the 100 dormant steps: the loop neither spins nor waits twice.
    EXPECT_EQ(backend.waits, 100);
    EXPECT_EQ(loop.dormantSteps(), 100);

    backend.dormant = false;
    ASSERT_TRUE(loop.Step(1.0f / 60));
    // Waking resumes at frame 2; the dormant steps are not made up for.
    EXPECT_EQ(scene.time().frameCount, 2);

    backend.dormant = true;
    backend.quitAtNextPoll = true;
    // Events must be polled even while dormant, or this quit would never be noticed.
    EXPECT_FALSE(loop.Step(1.0f / 60)) << "a quit while dormant ends the run";
    EXPECT_TRUE(loop.finished());
}

TEST(FrameLoop, WhatWaitsForTheFirstFrameRunsAsTheNextStepBeginsAndNeverInARunOfOneFrame) {
    Scene scene;
    DormantBackend backend;
    backend.dormant = true;
    FrameLoop loop(scene, backend);
    int calls = 0;
    // The -1 cannot be a count of presents, so it shows a callback that never ran.
    int presentsSeen = -1;
    loop.SetAfterFirstFrame([&] {
        ++calls;
        presentsSeen = backend.presents;
    });
    // Dormant steps present nothing, so they must not count as the first frame.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.Step(1.0f / 60));
    EXPECT_EQ(calls, 0) << "nothing presented yet";
    backend.dormant = false;
    ASSERT_TRUE(loop.Step(1.0f / 60));
    EXPECT_EQ(calls, 0) << "presented, but the run may end here";
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.Step(1.0f / 60));
    // Three more steps, but one call: the callback is used up by the first of them.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(presentsSeen, 1) << "after the first present, before the second";

    // A run of one frame ends without it.
    Scene once;
    DormantBackend shown;
    FrameLoop single(once, shown);
    int started = 0;
    single.SetAfterFirstFrame([&] { ++started; });
    ASSERT_TRUE(single.Step(1.0f / 60));
    single.Finish();
    // After Finish a step returns false without presenting or starting the callback.
    EXPECT_FALSE(single.Step(1.0f / 60));
    EXPECT_EQ(shown.presents, 1);
    EXPECT_EQ(started, 0);
}

}  // namespace
}  // namespace mw
