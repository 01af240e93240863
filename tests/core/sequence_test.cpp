// Timed sequences and delayed calls: waits in scaled time, stopping with the object, and a sequence
// that switches its own object off from inside its step (which must not touch a freed frame).
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/sequence/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each coroutine here appends to log, mostly with the scene's frame count at the moment it
// resumes, so a test can check both the order of steps and the exact frame a wait ended on.
class Steps : public mw::Behaviour {
public:
    std::vector<std::string> log;
    bool gate = true;

    mw::Sequence WaitThenNote(float seconds) {
        log.push_back("begin");
        co_await mw::Wait(seconds);
        log.push_back("after " + std::to_string(time().frameCount));
    }
    mw::Sequence WhileGate() {
        co_await mw::WaitWhile([this] { return gate; });
        log.push_back("gate " + std::to_string(time().frameCount));
    }
    mw::Sequence TwoFrames() {
        co_await mw::NextFrame();
        log.push_back("f" + std::to_string(time().frameCount));
        co_await mw::NextFrame();
        log.push_back("f" + std::to_string(time().frameCount));
    }
    // Holds a string across the switch-off so a sanitizer sees any use of the freed frame.
    mw::Sequence SwitchSelfOff() {
        std::string held = "still here";
        co_await mw::NextFrame();
        // Stops this sequence while its own step is running: the code up to the next co_await
        // still executes, so held must stay readable, and the wait after it is never resumed.
        gameObject()->SetActive(false);
        log.push_back(held);
        co_await mw::Wait(0.1f);
        log.push_back("never");
    }
    mw::Sequence Unscaled(float seconds) {
        co_await mw::WaitUnscaled(seconds);
        log.push_back("unscaled " + std::to_string(time().frameCount));
    }
};

struct SequenceTest : ::testing::Test {
    mw::Scene scene;
    Steps* steps = nullptr;
    void SetUp() override {
        steps = scene.CreateObject("s")->AddComponent<Steps>();
        scene.FlushNewBehaviours();
        scene.Frame(1.0f / 60);  // frame 1
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60);
    }
};

TEST_F(SequenceTest, FirstStepRunsAtOnceAndWaitEndsOnTheFrameItsTimeIsUp) {
    steps->StartCoroutine(steps->WaitThenNote(0.5f));
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin"}));
    Frames(29);
    EXPECT_EQ(steps->log.size(), 1u);
    Frames(1);  // 30 frames of 1/60 s after the start: frame 31
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin", "after 31"}));
}

TEST_F(SequenceTest, WaitWhileIsFirstCheckedNextFrameAndNextFrameWaitsOneFrame) {
    steps->gate = false;
    steps->StartCoroutine(steps->WhileGate());
    EXPECT_TRUE(steps->log.empty()) << "even a false condition waits for the next frame";
    Frames(1);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"gate 2"}));

    steps->log.clear();
    steps->StartCoroutine(steps->TwoFrames());
    Frames(2);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"f3", "f4"}));
}

TEST_F(SequenceTest, TimeScaleZeroFreezesScaledWaitsButNotUnscaledOnes) {
    steps->StartCoroutine(steps->WaitThenNote(0.1f));
    steps->StartCoroutine(steps->Unscaled(0.1f));
    // Set after both waits began at frame 1. The 0.1 s unscaled wait takes 6 frames and ends on
    // frame 7; the scaled one gains nothing until frame 61, then needs its full 6 frames, hence
    // 67.
    scene.time().timeScale = 0;
    Frames(60);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin", "unscaled 7"}));
    scene.time().timeScale = 1;
    Frames(6);
    EXPECT_EQ(steps->log.back(), "after 67");
}

TEST_F(SequenceTest, SwitchingTheObjectOffStopsItsSequencesEvenFromInsideOne) {
    steps->StartCoroutine(steps->SwitchSelfOff());
    // Needs 3 frames, so it is still waiting when the other sequence switches the object off one
    // frame later; the count of 0 shows both were dropped.
    steps->StartCoroutine(steps->WaitThenNote(0.05f));
    Frames(1);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin", "still here"}));
    EXPECT_EQ(scene.sequences().Count(), 0);
    steps->gameObject()->SetActive(true);
    // Half a second outlasts both pending waits, 0.05 s and 0.1 s, so a surviving sequence would
    // have logged by now.
    Frames(30);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin", "still here"})) << "stopped sequences never resume";
}

TEST_F(SequenceTest, DestroyingTheObjectStopsSequencesAndDelayedCalls) {
    int calls = 0;
    steps->StartCoroutine(steps->WaitThenNote(0.05f));
    steps->Invoke("Later", 0.05f, [&calls] { ++calls; });
    // The object goes at the end of the next frame, before the 3 frames that the sequence and the
    // delayed call each need.
    scene.Destroy(steps->gameObject());
    Frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scene.sequences().Count(), 0);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectDoesNothing) {
    steps->gameObject()->SetActive(false);
    // The coroutine object is created before StartCoroutine can refuse it, so the empty log also
    // shows that calling WaitThenNote runs none of its body. The returned 0 means nothing was
    // started.
    EXPECT_EQ(steps->StartCoroutine(steps->WaitThenNote(0.1f)), 0u);
    EXPECT_TRUE(steps->log.empty());
}

TEST_F(SequenceTest, DelayedCallsByNameFireCancelAndRepeat) {
    std::vector<std::string> fired;
    steps->Invoke("A", 0.1f, [&] { fired.push_back("A"); });
    steps->Invoke("B", 0.1f, [&] { fired.push_back("B"); });
    // First delay, then period: R is due after 3 and 6 frames. A falls due on the sixth as well
    // and is expected ahead of R, having been scheduled earlier.
    steps->InvokeRepeating("R", 0.05f, 0.05f, [&] { fired.push_back("R"); });
    EXPECT_TRUE(steps->IsInvoking("A"));
    steps->CancelInvoke("B");
    EXPECT_FALSE(steps->IsInvoking("B"));
    Frames(6);  // 0.1 s
    EXPECT_EQ(fired, (std::vector<std::string>{"R", "A", "R"}));
    EXPECT_FALSE(steps->IsInvoking("A"));
    steps->CancelInvoke();
    Frames(12);
    EXPECT_EQ(fired.size(), 3u);
}

}  // namespace

namespace {

// Each scene counts its own frames: a long-lived scene before must not hold back a new one's waits.
TEST(SequenceAcrossScenes, ANewSceneWaitsByItsOwnFrames) {
    {
        mw::Scene old;
        auto* s = old.CreateObject("s")->AddComponent<Steps>();
        old.FlushNewBehaviours();
        // The 300 frames below cover about 5 s, so this wait is still pending when the scene is
        // destroyed at the closing brace.
        s->StartCoroutine(s->WaitThenNote(100.0f));
        for (int i = 0; i < 300; ++i) old.Frame(1.0f / 60);
    }
    mw::Scene scene;
    auto* steps = scene.CreateObject("s")->AddComponent<Steps>();
    scene.FlushNewBehaviours();
    scene.Frame(1.0f / 60);
    int calls = 0;
    steps->Invoke("Soon", 0.05f, [&calls] { ++calls; });
    steps->StartCoroutine(steps->WaitThenNote(0.05f));
    steps->StartCoroutine(steps->TwoFrames());
    // Ends at frame 5. The 0.05 s wait begun at frame 1 takes 3 frames and ends on frame 4, after
    // the single-frame waits of frames 2 and 3.
    for (int i = 0; i < 4; ++i) scene.Frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin", "f2", "f3", "after 4"}));
}

}  // namespace
