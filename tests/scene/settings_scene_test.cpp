// The settings popup in the real play scene, driven through the driver as a script drives it: the
// gear in the top bar opens it over the board, its switches are stored, the privacy link opens
// through the link service, back and home only close it, restart closes it and then plays the
// level anew, and during the victory sequence the gear waits (the top bar is held) and the empty
// board is won once.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "screens/SettingController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <map>

namespace mw {
namespace {

using test::PlaySession;

struct SettingsScene : ::testing::Test {
    ~SettingsScene() override {
        s.reset();
        SettingController::Sound = SettingController::Music = SettingController::Vibration = 1;
    }
    // Level 2, past the tutorial, so that any reachable cube may be taken.
    void Open() {
        s = std::make_unique<PlaySession>(data.path(), [](PrefStore& store) {
            store.SetInt("CurrentLevel", 2);
            store.SetInt("Tutorial", 1);
        });
        ASSERT_TRUE(s->HasPlayLoop()) << "the dump has no tray";
        ASSERT_TRUE(s->WaitForPlay()) << "the board never started play";
    }
    int Events(const std::string& name) const { return static_cast<int>(std::count(s->events.begin(), s->events.end(), name)); }
    int Stored(const std::string& key) const {
        const nlohmann::json prefs = s->Dump()["prefs"];
        return prefs.contains(key) ? prefs[key]["value"].get<int>() : -1;
    }
    // Opens the popup with the gear and lets it fade in.
    void ShowSettings() {
        ASSERT_EQ(s->Do("button ShowPopupSetting"), "");
        ASSERT_EQ(s->Do("frames 20"), "");
        ASSERT_TRUE(s->PopupShown("PopupSetting"));
    }

    test::SceneDataFolder data;
    std::unique_ptr<PlaySession> s;
};

// Screen rectangle of an element: min x, min y, max x, max y.
glm::vec4 ScreenRect(const Camera& camera, SceneObject* object) {
    glm::vec4 r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const glm::vec3& corner : object->GetComponent<RectTransform>()->GetWorldCorners()) {
        const glm::vec3 p = camera.WorldToScreenPoint(corner);
        r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
    }
    return r;
}

bool Overlap(glm::vec4 a, glm::vec4 b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

TEST_F(SettingsScene, GearInTheTopBarOpensTheHiddenPopupOverTheBoard) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* popup = s->scene.Find("PopupSetting")->GetComponent<SettingController>();
    ASSERT_NE(popup, nullptr);
    auto* game = s->scene.Find("GameController")->GetComponent<GameController>();
    EXPECT_EQ(game->screens().popups().settings, popup);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    ASSERT_TRUE(popup->CanvasGroup && popup->blocker && popup->ObjectSoundOn && popup->ObjectMusicOn && popup->ObjectVibrationOn);
    EXPECT_EQ(popup->gameObject()->transform()->children().back()->gameObject(), popup->blocker)
        << "the blocker lies over the buttons";
    const Canvas* canvas = popup->gameObject()->transform()->parent()->gameObject()->GetComponent<Canvas>();
    const Canvas* popups = s->scene.Find("PopupCanvas")->GetComponent<Canvas>();
    ASSERT_TRUE(canvas && popups);
    EXPECT_GE(canvas->sortingOrder, popups->sortingOrder) << "settings stay over the result popups";
    for (const char* handler : {"OnButtonSound", "OnButtonMusic", "OnButtonVibration", "OnButtonRelaxed",
                                "OnButtonPictureAssist", "OnButtonLessMotion", "OnButtonBack", "OnButtonHome",
                                "OnButtonRestart", "OnButtonPrivacy"}) {
        std::vector<Button*> buttons;
        popup->gameObject()->GetComponentsInChildren(buttons, true);
        const auto found = std::count_if(buttons.begin(), buttons.end(), [&](Button* b) { return b->onClick.HasListener(handler); });
        EXPECT_EQ(found, 1) << handler;
    }
    EXPECT_NE(s->Do("button OnButtonSound"), "") << "a hidden popup's switch cannot be pressed";

    // The gear is reachable and clear of the bar's other parts.
    EventSystem& events = s->scene.System<EventSystem>();
    Button* gear = events.FindButton("ShowPopupSetting");
    ASSERT_NE(gear, nullptr);
    glm::vec2 point{0.0f};
    EXPECT_TRUE(events.IsReachable(gear, point));
    const Camera* camera = Camera::main(s->scene);
    const glm::vec4 gearRect = ScreenRect(*camera, gear->gameObject());
    for (SceneObject* other : {events.FindButton("OnButtonRestart")->gameObject(), game->parts().levelLabel->gameObject(),
                               game->parts().starCount->gameObject(), s->scene.Find("StarIcon")}) {
        EXPECT_FALSE(Overlap(gearRect, ScreenRect(*camera, other))) << other->name();
    }

    ShowSettings();
    EXPECT_FALSE(s->Started()) << "the open popup pauses play";
    const glm::vec2 boardCentre{270.0f, 480.0f};
    EventSystem::Hit hit = events.Raycast(boardCentre);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.canvas, canvas) << "presses over the board land on the popup";
}

TEST_F(SettingsScene, SwitchesThroughTheDriverAreStoredAndBackResumesPlay) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ShowSettings();
    for (const char* handler : {"OnButtonSound", "OnButtonMusic", "OnButtonVibration"})
        ASSERT_EQ(s->Do(std::string("button ") + handler), "") << handler;
    ASSERT_EQ(s->Do("frames 2"), "");
    EXPECT_EQ(Stored("Sound"), 0);
    EXPECT_EQ(Stored("Music"), 0);
    EXPECT_EQ(Stored("Vibration"), 0);
    auto* popup = s->scene.Find("PopupSetting")->GetComponent<SettingController>();
    EXPECT_FALSE(popup->ObjectSoundOn->activeSelf());
    ASSERT_EQ(s->Do("button OnButtonSound"), "");
    ASSERT_EQ(s->Do("frames 1"), "");
    EXPECT_EQ(Stored("Sound"), 1);

    // The link service exists before the first press (the press is handled while the scene walks
    // its systems); a recording opener stands in for the browser.
    ASSERT_NE(s->scene.FindSystem<LinkSystem>(), nullptr);
    auto links = std::make_unique<HeadlessLinkOpener>();
    HeadlessLinkOpener* opened = links.get();
    s->scene.System<LinkSystem>().Use(std::move(links));
    ASSERT_EQ(s->Do("button OnButtonPrivacy"), "");
    ASSERT_EQ(s->Do("frames 1"), "");
    EXPECT_EQ(opened->openCount(), 1);
    EXPECT_EQ(opened->lastLink(), popup->privacyLink);
    EXPECT_TRUE(s->PopupShown("PopupSetting")) << "the link leaves the popup open";

    ASSERT_EQ(s->Do("button OnButtonBack"), "");
    ASSERT_EQ(s->Do("frames 25"), "");
    EXPECT_FALSE(s->PopupShown("PopupSetting"));
    EXPECT_TRUE(s->Started());
}

// Home closes the popup and shows the home screen over the paused board, which keeps its tray;
// restart closes it and plays the level anew.
// The desktop's link handler run as a program: one that ends with an error (a browser that refuses
// to start) or cannot start at all shows the address on the panel; one that opens it shows nothing.
TEST_F(SettingsScene, APrivacyLinkNoBrowserOpenedShowsTheAddress) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ShowSettings();
    const SettingController* popup = GameController::Instance->screens().popups().settings;
    const Text* notice = s->scene.Find("LinkNotice")->GetComponent<Text>();
    struct Case {
        const char* program;
        bool shown;
    };
    for (const Case c : {Case{"true", false}, Case{"false", true}, Case{"/nonexistent/link-handler", true}}) {
        SCOPED_TRACE(c.program);
        s->scene.System<LinkSystem>().Use(std::make_unique<CommandLinkOpener>(c.program));
        ASSERT_EQ(s->Do("button OnButtonPrivacy"), "");
        // The command's end is seen within a few frames of real time.
        for (int i = 0; i < 200 && notice->text.empty(); ++i) {
            ASSERT_EQ(s->Do("frames 1"), "");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(notice->text, c.shown ? "No browser opened it: " + popup->privacyLink : "");
        ASSERT_EQ(s->Do("wait 9"), "") << "the notice goes";
        ASSERT_EQ(notice->text, "");
    }
}

TEST_F(SettingsScene, RestartClosesThenPlaysTheLevelAnewWhileHomeShowsTheHomeScreen) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const int cubes = s->CubesOnBoard();
    // Any reachable cube will do.
    for (int v : s->Grid())
        if (v >= 1 && s->Tray().empty()) s->TakeCube(v);
    ASSERT_EQ(s->Tray().size(), 1u);
    const int starts = Events("Start_level_2");

    ShowSettings();
    ASSERT_EQ(s->Do("button OnButtonHome"), "");
    ASSERT_EQ(s->Do("frames 25"), "");
    EXPECT_FALSE(s->PopupShown("PopupSetting"));
    EXPECT_TRUE(s->PopupShown("HomeUI"));
    EXPECT_FALSE(s->Started()) << "the home screen holds the board";
    EXPECT_EQ(s->Tray().size(), 1u);
    EXPECT_EQ(Events("Start_level_2"), starts);
    ASSERT_GE(s->LeaveHome(), 0);
    EXPECT_TRUE(s->Started());

    ShowSettings();
    ASSERT_EQ(s->Do("button OnButtonRestart"), "");
    ASSERT_EQ(s->Do("frames 5"), "");
    EXPECT_EQ(Events("Start_level_2"), starts) << "the level restarts once the popup has closed";
    EXPECT_EQ(s->Tray().size(), 1u);
    ASSERT_EQ(s->Do("frames 20"), "");
    EXPECT_FALSE(s->PopupShown("PopupSetting"));
    EXPECT_EQ(Events("Start_level_2"), starts + 1);
    EXPECT_TRUE(s->Tray().empty());
    ASSERT_TRUE(s->WaitForPlay());
    EXPECT_EQ(s->CubesOnBoard(), cubes) << "the board is built anew";
}

// The last cube starts the victory sequence: the gear is held until the next board, and the empty
// board is never handed back to play, where it would be won a second time.
TEST_F(SettingsScene, DuringTheVictorySequenceTheSettingsWaitAndTheBoardIsWonOnce) {
    ASSERT_NO_FATAL_FAILURE(Open());
    for (int step = 0; step < 200 && s->CubesOnBoard() > 0; ++step) {
        std::map<int, int> inTray;
        for (const auto& c : s->Tray()) ++inTray[c["value"].get<int>()];
        std::vector<int> order;
        for (const auto& [v, n] : inTray) order.push_back(v);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return inTray[a] > inTray[b]; });
        for (int v : s->Grid())
            if (v >= 1 && std::find(order.begin(), order.end(), v) == order.end()) order.push_back(v);
        bool took = false;
        for (int v : order)
            if (!took && s->TakeCube(v, 1) >= 0) took = true;
        if (!took) {
            ASSERT_EQ(s->Do("drag 200 400 340 420 0.3"), "");
        }
        ASSERT_FALSE(s->PopupShown("PopupContinue")) << "the tray filled up";
    }
    ASSERT_EQ(s->CubesOnBoard(), 0);
    ASSERT_EQ(s->Do("frames 2"), "");
    ASSERT_EQ(Events("Complete_Level_2"), 1);
    ASSERT_FALSE(s->PopupShown("PopupVictory")) << "the victory sequence is still running";
    const int stars = s->Counters()["TotalStar"].get<int>();

    // The top bar is held from the last crush: the settings do not open under the coming popup.
    EXPECT_NE(s->Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s->Do("wait 3"), "");
    EXPECT_FALSE(s->PopupShown("PopupSetting"));
    EXPECT_TRUE(s->PopupShown("PopupVictory"));
    EXPECT_EQ(Events("Complete_Level_2"), 1);
    EXPECT_EQ(s->Counters()["TotalStar"].get<int>(), stars) << "the victory's stars are paid once";
    EXPECT_FALSE(s->Started());
}

// Opened while the first board is still flying in, the popup holds the level that settles under
// it: no clock runs while it is open, and play starts when it closes.
TEST_F(SettingsScene, ABoardThatSettlesUnderThePopupStartsWhenItCloses) {
    s = std::make_unique<PlaySession>(data.path(), [](PrefStore& store) {
        store.SetInt("CurrentLevel", 6);  // a timed level
        store.SetInt("Tutorial", 1);
    });
    // Straight from the home screen's play button, while the cubes still fly.
    ASSERT_GE(s->LeaveHome(), 0);
    ASSERT_EQ(s->Do("frames 1"), "");
    ASSERT_FALSE(s->Started()) << "the board is still flying in";
    ASSERT_NO_FATAL_FAILURE(ShowSettings());
    const float clock = s->Counters()["TimePush"].get<float>();
    ASSERT_EQ(s->Do("wait 4"), "");
    EXPECT_FALSE(s->Started()) << "the board settled under the popup and started";
    EXPECT_EQ(s->Counters()["TimePush"].get<float>(), clock);
    ASSERT_EQ(s->Do("button OnButtonBack"), "");
    ASSERT_EQ(s->Do("wait 0.5"), "");
    EXPECT_FALSE(s->PopupShown("PopupSetting"));
    EXPECT_TRUE(s->Started());
    ASSERT_EQ(s->Do("wait 1"), "");
    EXPECT_GT(s->Counters()["TimePush"].get<float>(), clock) << "the clock runs again";
}

}  // namespace
}  // namespace mw
