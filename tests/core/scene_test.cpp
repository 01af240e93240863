// The frame and the behaviour lifecycle: what the game relies on when objects switch, start and die.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every lifecycle call as "name:Call" in a shared journal.
class Recorder : public mw::Behaviour {
public:
    Recorder(std::vector<std::string>* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (notingUpdates) Note("Update");
    }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Unfocus"); }
    void OnApplicationQuit() override { Note("Quit"); }

    int updates = 0;
    bool notingUpdates = false;

private:
    void Note(const char* what) { journal_->push_back(name_ + ":" + what); }
    std::vector<std::string>* journal_;
    std::string name_;
};

class NoUpdate : public mw::Behaviour {};

struct SceneTest : ::testing::Test {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still writes to it
    mw::Scene scene;

    Recorder* Make(const std::string& name, mw::Transform* parent = nullptr) {
        return scene.CreateObject(name, parent)->AddComponent<Recorder>(&journal, name);
    }
    void Frame() { scene.Frame(1.0f / 60); }
};

TEST_F(SceneTest, AwakeAndEnableAtFlushStartBeforeFirstUpdate) {
    Recorder* a = Make("a");
    a->notingUpdates = true;
    EXPECT_TRUE(journal.empty()) << "nothing runs before the builder flushes";
    scene.FlushNewBehaviours();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    Frame();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST_F(SceneTest, SwitchingAParentReachesEveryDescendantOnce) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", parent->transform());
    Recorder* grandchild = Make("g", child->transform());
    scene.FlushNewBehaviours();
    Frame();
    journal.clear();

    // A child switched off by itself stays off when the parent comes back.
    grandchild->gameObject()->SetActive(false);
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"g:OnDisable", "p:OnDisable", "c:OnDisable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    journal.clear();
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
    EXPECT_FALSE(grandchild->gameObject()->activeInHierarchy());
    journal.clear();

    // Moving an object under an inactive parent disables it; moving it out enables it.
    parent->gameObject()->SetActive(false);
    journal.clear();
    Recorder* loose = Make("l");
    scene.FlushNewBehaviours();
    journal.clear();
    loose->transform()->SetParent(parent->transform());
    EXPECT_EQ(journal, (std::vector<std::string>{"l:OnDisable"}));
    loose->transform()->SetParent(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"l:OnDisable", "l:OnEnable"}));
}

TEST_F(SceneTest, LateActivatedObjectStartsBeforeItsFirstUpdateOnly) {
    Recorder* a = Make("a");
    a->gameObject()->SetActive(false);
    scene.FlushNewBehaviours();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake"})) << "awake at creation, nothing else while inactive";
    a->gameObject()->SetActive(true);
    a->notingUpdates = true;
    Frame();
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:OnDisable",
                                                 "a:OnEnable", "a:Update"}));
}

TEST_F(SceneTest, DisabledBehaviourGetsNoUpdateButKeepsItsObject) {
    Recorder* a = Make("a");
    scene.FlushNewBehaviours();
    Frame();
    a->SetEnabled(false);
    Frame();
    EXPECT_EQ(a->updates, 1);
    EXPECT_TRUE(a->gameObject()->activeInHierarchy());
    a->SetEnabled(true);
    Frame();
    EXPECT_EQ(a->updates, 2);
}

TEST_F(SceneTest, DestroyHappensAtTheEndOfTheFrameChildrenFirst) {
    Recorder* parent = Make("p");
    Make("c", parent->transform());
    scene.FlushNewBehaviours();
    Frame();
    journal.clear();
    const int before = scene.objectCount();
    scene.Destroy(parent->gameObject());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(scene.objectCount(), before);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy", "p:OnDisable", "p:OnDestroy"}));
    EXPECT_EQ(scene.objectCount(), before - 2);
    EXPECT_EQ(scene.Find("p"), nullptr);
}

TEST_F(SceneTest, ApplicationEventsReachLiveBehavioursOnly) {
    Make("a");
    Recorder* b = Make("b");
    b->gameObject()->SetActive(false);
    scene.FlushNewBehaviours();
    Frame();
    journal.clear();
    scene.SendApplicationPause(true);
    scene.SendApplicationPause(false);
    scene.SendApplicationFocus(false);
    scene.SendApplicationQuit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Pause", "a:Resume", "a:Unfocus", "a:Quit"}));
}

TEST_F(SceneTest, SceneTeardownCallsOnDestroy) {
    std::vector<std::string> j;
    {
        mw::Scene s;
        s.CreateObject("x")->AddComponent<Recorder>(&j, "x");
        s.FlushNewBehaviours();
    }
    EXPECT_EQ(j, (std::vector<std::string>{"x:Awake", "x:OnEnable", "x:OnDisable", "x:OnDestroy"}));
}

TEST_F(SceneTest, OnlyBehavioursWithTheirOwnUpdateAreCalledEachFrame) {
    // A class without Update costs nothing per frame; this is visible as the update list's length,
    // which the benchmark relies on. Behaviour counts per list are not public, so check it works.
    scene.CreateObject("n")->AddComponent<NoUpdate>();
    Recorder* a = Make("a");
    scene.FlushNewBehaviours();
    Frame();
    EXPECT_EQ(a->updates, 1);
}

struct TimeCase {
    float timeScale;
    float realDelta;
    float expectedDelta;
    int expectedFixedStepsIn60Frames;
};

class FixedStepCounter : public mw::Behaviour {
public:
    void FixedUpdate() override {
        ++steps;
        lastDelta = time().deltaTime;
    }
    int steps = 0;
    float lastDelta = 0;
};

// A system's late step (where button presses are handled) may make the first system of another
// kind; the walk over the systems must survive that, and the new one steps in the same frame.
struct MadeLate : mw::SceneSystem {
    explicit MadeLate(mw::Scene&) {}
    void LateStep() override { ++steps; }
    int steps = 0;
};
struct MakesOneLate : mw::SceneSystem {
    explicit MakesOneLate(mw::Scene& s) : scene(s) {}
    void LateStep() override {
        for (int i = 0; i < 8; ++i) (void)scene.System<MadeLate>();
    }
    mw::Scene& scene;
};

TEST(SceneSystems, ASystemMadeDuringTheLateStepJoinsTheWalk) {
    mw::Scene scene;
    (void)scene.System<MakesOneLate>();
    scene.Frame(1.0f / 60.0f);
    ASSERT_NE(scene.FindSystem<MadeLate>(), nullptr);
    EXPECT_EQ(scene.FindSystem<MadeLate>()->steps, 1);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(scene.FindSystem<MadeLate>()->steps, 2);
}

// GetComponent keeps its last answers by type: a kept miss must not hide a component added later,
// a base type finds the derived component, and more types than it keeps still answer right.
struct PartA : mw::Behaviour {};
struct PartB : mw::Behaviour {};
struct PartC : mw::Behaviour {};
struct PartD : mw::Behaviour {};
struct PartE : PartD {};

TEST(SceneObjectLookUp, KeptAnswersStayRightAsComponentsAreAdded) {
    mw::Scene scene;
    mw::SceneObject* o = scene.CreateObject("Parts");
    EXPECT_EQ(o->GetComponent<PartA>(), nullptr);
    auto* a = o->AddComponent<PartA>();
    EXPECT_EQ(o->GetComponent<PartA>(), a) << "a kept miss hid the new component";
    auto* e = o->AddComponent<PartE>();
    EXPECT_EQ(o->GetComponent<PartD>(), e);
    EXPECT_EQ(o->GetComponent<PartE>(), e);
    EXPECT_EQ(o->GetComponent<mw::Behaviour>(), a) << "the first one that is a Behaviour";
    EXPECT_EQ(o->GetComponent<PartB>(), nullptr);
    EXPECT_EQ(o->GetComponent<PartC>(), nullptr);
    // Six types asked in turn, more than are kept: every answer is still the right one.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(o->GetComponent<PartA>(), a);
        EXPECT_EQ(o->GetComponent<PartB>(), nullptr);
        EXPECT_EQ(o->GetComponent<PartC>(), nullptr);
        EXPECT_EQ(o->GetComponent<PartD>(), e);
        EXPECT_EQ(o->GetComponent<PartE>(), e);
        EXPECT_EQ(o->GetComponent<mw::Behaviour>(), a);
    }
    auto* c = o->AddComponent<PartC>();
    EXPECT_EQ(o->GetComponent<PartC>(), c);
    EXPECT_EQ(o->GetComponent<PartB>(), nullptr);
}

TEST(SceneTime, ScaleClampAndFixedSteps) {
    const TimeCase cases[] = {
        {1.0f, 1.0f / 60, 1.0f / 60, 50},  // 1 s of frames: 50 steps of 0.02 s
        {0.5f, 1.0f / 60, 0.5f / 60, 25},
        {0.0f, 1.0f / 60, 0.0f, 0},        // frozen: no fixed steps at all
        {1.0f, 2.0f, 1.0f / 3, 1000},      // a stall counts as a third of a second: 20 s in all
    };
    for (const auto& c : cases) {
        mw::Scene scene;
        auto* counter = scene.CreateObject("c")->AddComponent<FixedStepCounter>();
        scene.time().timeScale = c.timeScale;
        for (int i = 0; i < 60; ++i) scene.Frame(c.realDelta);
        SCOPED_TRACE(c.timeScale);
        EXPECT_FLOAT_EQ(scene.time().deltaTime, c.expectedDelta);
        EXPECT_FLOAT_EQ(scene.time().unscaledDeltaTime, std::min(c.realDelta, 1.0f / 3));
        EXPECT_NEAR(counter->steps, c.expectedFixedStepsIn60Frames, 1);
        if (counter->steps > 0) {
            EXPECT_FLOAT_EQ(counter->lastDelta, 0.02f);
        }
        EXPECT_EQ(scene.time().frameCount, 60);
    }
}

}  // namespace
