// Fitting panels into the screen's safe area, watching the screen for turns and resizes on both
// kinds of platform, the shared records across scenes, and the canvas switch for wide screens.

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "screens/CanvasController.h"
#include "screens/SafeAreaFitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace mw {
namespace {

// Drives fitters through changes of a simulated screen and checks which anchors, events and shared
// records follow. The list of live fitters, the last seen screen and the two change events are
// static, so they outlast a scene, and the fixture has to tidy up between tests. A typical test
// sets the screen, makes fitters, runs a frame to fit them, then changes the screen and runs one
// more. Anchors are compared as fractions of the screen. A separate test covers CanvasController,
// which changes the match value of its canvas scalers.
void ExpectAnchors(const RectTransform* rt, glm::vec2 min, glm::vec2 max, const std::string& what = "") {
    EXPECT_NEAR(rt->anchorMin().x, min.x, 1e-5f) << what;
    EXPECT_NEAR(rt->anchorMin().y, min.y, 1e-5f) << what;
    EXPECT_NEAR(rt->anchorMax().x, max.x, 1e-5f) << what;
    EXPECT_NEAR(rt->anchorMax().y, max.y, 1e-5f) << what;
}

// A phone of 1080 x 2340 in portrait with a 100-pixel notch at the top.
constexpr glm::vec4 kNotchedPortrait{0, 0, 1080, 2240};
// The same phone turned: the notch is now on the left.
constexpr glm::vec4 kNotchedLandscape{100, 0, 2240, 1080};

class SafeAreaFitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is static and its first entry watches the screen, so a fitter left from an
        // earlier test would take that role here.
        ASSERT_TRUE(SafeAreaFitter::helpers.empty()) << "a fitter outlived its scene";
        savedPlatform_ = SafeAreaFitter::isPhoneOrTablet;
        orientationListener_ = SafeAreaFitter::onOrientationChange.AddListener([this] { ++orientationEvents; });
        resolutionListener_ = SafeAreaFitter::onResolutionChange.AddListener([this] { ++resolutionEvents; });
        scene = std::make_unique<Scene>();
        // Set before any fitter exists, because the first one records the screen it finds.
        SetScreen(1080, 2340, kNotchedPortrait);
    }
    void TearDown() override {
        scene.reset();
        // The events outlive the fixture and the listeners hold its this pointer; left in place,
        // they would write to counters that are gone.
        SafeAreaFitter::onOrientationChange.RemoveListener(orientationListener_);
        SafeAreaFitter::onResolutionChange.RemoveListener(resolutionListener_);
        SafeAreaFitter::isPhoneOrTablet = savedPlatform_;
    }

    // safeArea holds x, y, width and height in pixels, with y counted from the bottom: a notch at
    // the top shortens the height and leaves y at 0.
    void SetScreen(int width, int height, glm::vec4 safeArea) {
        scene->screen().SetSize(width, height);
        scene->screen().safeArea = safeArea;
    }

    // A canvas with a fitter; with `panel`, a child panel that the fitter fits.
    SafeAreaFitter* MakeFitter(const std::string& name, bool panel = true) {
        SceneObject* o = scene->CreateObject(name);
        auto* canvas = o->AddComponent<Canvas>();
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
        o->AddComponent<CanvasScaler>();
        auto* fitter = o->AddComponent<SafeAreaFitter>();
        if (panel) {
            SceneObject* p = scene->CreateObject(name + "/Panel", o->transform());
            fitter->SafeAreaTransform = p->AddComponent<RectTransform>();
            fitter->SafeAreaTransform->Stretch();
        }
        return fitter;
    }

    void Frame() { scene->Frame(1.0f / 60.0f); }

    std::unique_ptr<Scene> scene;
    int orientationEvents = 0;
    int resolutionEvents = 0;

private:
    bool savedPlatform_ = false;
    int orientationListener_ = 0;
    int resolutionListener_ = 0;
};

TEST_F(SafeAreaFitterTest, PanelAnchorsAreTheSafeAreaOverTheCanvasPixels) {
    SafeAreaFitter* fitter = MakeFitter("Canvas");
    RectTransform* panel = fitter->SafeAreaTransform;
    panel->SetOffsetMin({4, 6});
    // This registers the fitter without starting it, so the stretched anchors are still there to
    // see.
    scene->FlushNewBehaviours();
    ExpectAnchors(panel, {0, 0}, {1, 1});  // fitting waits for the scene start
    Frame();
    ExpectAnchors(panel, {0, 0}, {1, 2240.0f / 2340.0f});
    EXPECT_EQ(panel->offsetMin(), glm::vec2(4, 6));  // offsets are left as they are
}

TEST_F(SafeAreaFitterTest, FirstFitterRecordsTheScreenAndEveryLiveFitterIsListed) {
    SafeAreaFitter* first = MakeFitter("First");
    SafeAreaFitter* bare = MakeFitter("Bare", false);
    scene->FlushNewBehaviours();
    // Registration needs no panel: bare is listed too, in order of creation.
    EXPECT_EQ(SafeAreaFitter::helpers, (std::vector<SafeAreaFitter*>{first, bare}));
    EXPECT_TRUE(SafeAreaFitter::screenChangeVarsInitialized);
    EXPECT_EQ(SafeAreaFitter::lastResolution, glm::vec2(1080, 2340));
    EXPECT_EQ(SafeAreaFitter::lastSafeArea, kNotchedPortrait);
    EXPECT_EQ(SafeAreaFitter::lastOrientation, ScreenOrientation::Portrait);
    EXPECT_EQ(first->canvas, first->gameObject()->GetComponent<Canvas>());
    EXPECT_EQ(first->rectTransform, first->gameObject()->GetComponent<RectTransform>());

    // A later fitter does not record the screen again.
    SetScreen(720, 1280, {0, 0, 720, 1280});
    MakeFitter("Late");
    scene->FlushNewBehaviours();
    EXPECT_EQ(SafeAreaFitter::lastResolution, glm::vec2(1080, 2340));

    // Destroyed fitters leave the list; the next one becomes the watcher.
    scene->Destroy(first->gameObject());
    Frame();
    ASSERT_EQ(SafeAreaFitter::helpers.size(), 2u);
    EXPECT_EQ(SafeAreaFitter::helpers.front(), bare);
    // The frame above also met the pending change to 720 x 1280 and may have raised an event for
    // it, so counting starts afresh.
    resolutionEvents = 0;
    SetScreen(800, 1280, {0, 0, 800, 1280});
    Frame();
    EXPECT_EQ(resolutionEvents, 1);
}

TEST_F(SafeAreaFitterTest, TurningAPhoneRefitsEveryFitter) {
    SafeAreaFitter::isPhoneOrTablet = true;
    SafeAreaFitter* first = MakeFitter("First");
    SafeAreaFitter* second = MakeFitter("Second");
    Frame();
    // Width and height swap, and the safe area now reaches from 100 to 100 + 2240 = 2340 in x, so
    // the anchors run from 100/2340, about 0.043, to 1.
    SetScreen(2340, 1080, kNotchedLandscape);
    Frame();
    EXPECT_EQ(orientationEvents, 1);
    EXPECT_EQ(resolutionEvents, 0);
    EXPECT_TRUE(SafeAreaFitter::isLandscape());
    for (const SafeAreaFitter* f : {first, second})
        ExpectAnchors(f->SafeAreaTransform, {100.0f / 2340.0f, 0}, {1, 1}, f->gameObject()->name());

    Frame();  // nothing moved since
    EXPECT_EQ(orientationEvents, 1);
}

TEST_F(SafeAreaFitterTest, OnlyTheFirstFitterWatchesTheScreen) {
    SafeAreaFitter::isPhoneOrTablet = true;
    SafeAreaFitter* first = MakeFitter("First");
    SafeAreaFitter* second = MakeFitter("Second");
    Frame();
    // With the watcher switched off, the second fitter does not take over.
    first->gameObject()->SetActive(false);
    SetScreen(2340, 1080, kNotchedLandscape);
    // The inactive first fitter keeps its place in the list, so nobody compares the screen with
    // the records during this frame.
    Frame();
    EXPECT_EQ(orientationEvents, 0);
    ExpectAnchors(second->SafeAreaTransform, {0, 0}, {1, 2240.0f / 2340.0f});

    first->gameObject()->SetActive(true);
    // The records still hold the portrait screen, so the turn missed while the watcher was off is
    // noticed now and reaches both fitters.
    Frame();
    EXPECT_EQ(orientationEvents, 1);
    ExpectAnchors(second->SafeAreaTransform, {100.0f / 2340.0f, 0}, {1, 1});
}

// What one frame after a screen change does on each kind of platform.
struct ScreenChange {
    const char* what;
    bool phone;
    int width;
    int height;
    glm::vec4 safeArea;
    int orientationEvents;
    int resolutionEvents;
    // True when the anchors must follow the new safe area; otherwise they must equal those of the
    // first fit.
    bool refitted;
    bool landscape;
};

TEST_F(SafeAreaFitterTest, ScreenChangesOnPhonesAndDesktops) {
    // Desktops report a new size and leave the panel as it is. Phones refit when the safe area
    // moves, with an orientation event when the screen also turns, and ignore a new size alone.
    const ScreenChange cases[] = {
        {"desktop window turned wide", false, 2340, 1080, kNotchedLandscape, 0, 1, false, true},
        {"desktop window resized, still tall", false, 1200, 2400, {0, 0, 1200, 2400}, 0, 1, false, false},
        {"desktop safe area moved alone", false, 1080, 2340, {0, 50, 1080, 2190}, 0, 0, false, false},
        {"phone turned", true, 2340, 1080, kNotchedLandscape, 1, 0, true, true},
        {"phone safe area moved alone", true, 1080, 2340, {0, 50, 1080, 2190}, 0, 0, true, false},
        {"phone resized, safe area kept", true, 1080, 2400, kNotchedPortrait, 0, 0, false, false},
    };
    for (const ScreenChange& c : cases) {
        // Destroying the old scene empties the shared list, so the fitter made below is the first
        // again and records the starting screen anew.
        scene.reset();
        scene = std::make_unique<Scene>();
        SafeAreaFitter::isPhoneOrTablet = c.phone;
        SetScreen(1080, 2340, kNotchedPortrait);
        SafeAreaFitter* fitter = MakeFitter("Canvas");
        Frame();
        const glm::vec2 fittedMin = fitter->SafeAreaTransform->anchorMin();
        const glm::vec2 fittedMax = fitter->SafeAreaTransform->anchorMax();
        orientationEvents = resolutionEvents = 0;

        SetScreen(c.width, c.height, c.safeArea);
        Frame();
        EXPECT_EQ(orientationEvents, c.orientationEvents) << c.what;
        EXPECT_EQ(resolutionEvents, c.resolutionEvents) << c.what;
        EXPECT_EQ(SafeAreaFitter::isLandscape(), c.landscape) << c.what;
        const glm::vec2 w{static_cast<float>(c.width), static_cast<float>(c.height)};
        // For the safe area {0, 50, 1080, 2190} on 1080 x 2340 the anchors run in y from 50/2340
        // to 2240/2340.
        if (c.refitted)
            ExpectAnchors(fitter->SafeAreaTransform, glm::vec2(c.safeArea.x, c.safeArea.y) / w,
                          glm::vec2(c.safeArea.x + c.safeArea.z, c.safeArea.y + c.safeArea.w) / w, c.what);
        else
            ExpectAnchors(fitter->SafeAreaTransform, fittedMin, fittedMax, c.what);
    }
}

TEST_F(SafeAreaFitterTest, EachSceneStartsFromItsOwnScreen) {
    MakeFitter("Canvas");
    Frame();
    scene.reset();
    EXPECT_TRUE(SafeAreaFitter::helpers.empty());
    // With the last fitter gone the records no longer count as set. Were the flag still true, the
    // next scene's first frame would compare its screen with the old 1080 x 2340.
    EXPECT_FALSE(SafeAreaFitter::screenChangeVarsInitialized);

    // A second scene on another screen: its first fitter records that screen, so its first frame
    // sees no change.
    scene = std::make_unique<Scene>();
    SetScreen(2340, 1080, {0, 0, 2340, 1080});
    SafeAreaFitter* fitter = MakeFitter("Canvas");
    Frame();
    EXPECT_EQ(SafeAreaFitter::helpers, std::vector<SafeAreaFitter*>{fitter});
    EXPECT_EQ(SafeAreaFitter::lastResolution, glm::vec2(2340, 1080));
    EXPECT_EQ(resolutionEvents, 0);
}

TEST_F(SafeAreaFitterTest, ZeroSizedScreenLeavesThePanelAlone) {
    SafeAreaFitter* fitter = MakeFitter("Canvas");
    Frame();
    // Desktops do not refit, so the flag is needed to make the fitter attempt a fit. Dividing by a
    // screen of zero size would give useless anchors, so the last fit has to stay.
    SafeAreaFitter::isPhoneOrTablet = true;
    SetScreen(0, 0, {0, 0, 0, 0});
    LogCapture log;
    Frame();
    ExpectAnchors(fitter->SafeAreaTransform, {0, 0}, {1, 2240.0f / 2340.0f});
    EXPECT_TRUE(log.Contains("no pixels"));
}

TEST_F(SafeAreaFitterTest, CanvasAndSafeAreaSizes) {
    {
        LogCapture log;
        EXPECT_EQ(SafeAreaFitter::GetCanvasSize(), glm::vec2(0, 0));
        EXPECT_EQ(SafeAreaFitter::GetSafeAreaSize(), glm::vec2(0, 0));
        EXPECT_EQ(log.Count("no fitter is registered"), 2);
    }
    SetScreen(1080, 1920, {0, 0, 1080, 1920});
    MakeFitter("Bare", false);
    scene->FlushNewBehaviours();
    EXPECT_EQ(SafeAreaFitter::GetCanvasSize(), glm::vec2(1080, 1920));
    EXPECT_EQ(SafeAreaFitter::GetSafeAreaSize(), glm::vec2(1080, 1920));  // no panel anywhere

    SafeAreaFitter* fitted = MakeFitter("Fitted");
    fitted->SafeAreaTransform->SetSizeDelta({-20, -30});
    scene->FlushNewBehaviours();
    // The result is the panel's sizeDelta and not its size in pixels, so it is negative for a
    // stretched panel with insets. The bare fitter comes first in the list but has no panel, so
    // the search goes on to the next.
    EXPECT_EQ(SafeAreaFitter::GetSafeAreaSize(), glm::vec2(-20, -30));
}

struct CanvasMatchCase {
    int width;
    int height;
    float match;
};

TEST(CanvasControllerTest, ScreensWiderThanAPhoneMatchTheHeight) {
    const CanvasMatchCase cases[] = {
        {1080, 1920, 0.3f},  // 0.5625: the scene's match stays
        {600, 1000, 0.3f},   // exactly 0.6 stays
        {1536, 2048, 1.0f},  // 0.75: scale by height
        {2340, 1080, 1.0f},
    };
    for (const CanvasMatchCase& c : cases) {
        Scene scene;
        scene.screen().SetSize(c.width, c.height);
        auto* a = scene.CreateObject("A")->AddComponent<CanvasScaler>();
        auto* b = scene.CreateObject("B")->AddComponent<CanvasScaler>();
        // 0.3 differs from the 1 that the controller writes, so an untouched scaler can be told
        // apart.
        a->matchWidthOrHeight = b->matchWidthOrHeight = 0.3f;
        auto* controller = scene.CreateObject("CanvasController")->AddComponent<CanvasController>();
        // The empty entry sits between the two scalers, so b is reached only if the controller
        // skips it and carries on.
        controller->canvasList = {a, nullptr, b};
        scene.Frame(1.0f / 60.0f);
        EXPECT_EQ(a->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
        EXPECT_EQ(b->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace mw
