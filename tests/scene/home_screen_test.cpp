// The screens around play on the real scene, driven as a script drives them: a new player goes
// straight into the tutorial, a returning one starts on the home screen over a held board; the
// home screen's items grow one after another; the level selection's pages, its locked and playable
// buttons, and a level started from it.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "progress/Data.h"
#include "progress/HomeUI.h"
#include "progress/LevelItem.h"
#include "progress/PopupLevel.h"
#include "session_moves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mw {
namespace {

using test::PlaySession;
using test::StartOn;

nlohmann::json Screens(const PlaySession& s) { return s.Dump()["screens"]; }

TEST(HomeScreen, ANewPlayerGoesStraightIntoTheTutorial) {
    test::SceneDataFolder data;
    PlaySession s(data.path());
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_FALSE(Screens(s)["home"]["shown"].get<bool>());
    EXPECT_TRUE(s.WaitForPlay());
    EXPECT_EQ(s.Dump()["level"]["number"], 1);
    EXPECT_TRUE(s.Dump()["tutorial"]["playTut"].get<bool>());
}

// A returning player's launch: the home screen over the board of the current level, whose items
// grow 0.1 s apart, the play button (n + 1) x 0.1 s after the show. Nothing runs under it: no
// clock, no taps, until the play button is pressed.
TEST(HomeScreen, AReturningPlayerStartsOnTheHomeScreenOverAHeldBoard) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), StartOn(6));  // a timed level
    ASSERT_EQ(s.Do("frames 1"), "");
    HomeUI* home = GameController::Instance->screens().popups().home;
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->gameObject()->activeSelf());
    const size_t n = home->objs.size();
    ASSERT_GE(n, 2u);
    const float shownAt = s.Dump()["time"].get<float>() - 1.0f / 60;
    // Sampled half-way through each 0.1 s step: items up to i grow, the next ones wait.
    for (size_t i = 0; i < n; ++i) {
        while (s.Dump()["time"].get<float>() < shownAt + 0.1f * static_cast<float>(i) + 0.05f) ASSERT_EQ(s.Do("frames 1"), "");
        SCOPED_TRACE(::testing::Message() << "step " << i);
        EXPECT_GT(home->objs[i]->transform()->localScale().x, 0.0f);
        if (i + 1 < n) {
            EXPECT_EQ(home->objs[i + 1]->transform()->localScale().x, 0.0f);
        }
        EXPECT_FALSE(home->btnContinue->activeSelf());
    }
    while (s.Dump()["time"].get<float>() < shownAt + 0.1f * static_cast<float>(n + 1) - 0.02f) ASSERT_EQ(s.Do("frames 1"), "");
    EXPECT_FALSE(home->btnContinue->activeSelf());
    ASSERT_EQ(s.Do("frames 3"), "");
    EXPECT_TRUE(home->btnContinue->activeSelf()) << "the play button comes last";
    EXPECT_EQ(home->levelLabel->text, "Level 6");

    ASSERT_EQ(s.Do("wait 5"), "");
    const nlohmann::json d = s.Dump();
    EXPECT_FALSE(d["level"]["started"].get<bool>());
    EXPECT_TRUE(d["level"]["gate"].get<bool>()) << "the board has settled under the screen";
    EXPECT_EQ(d["level"]["holds"], nlohmann::json::array({"home"}));
    EXPECT_FLOAT_EQ(d["counters"]["TimePush"].get<float>(), 0.0f) << "no clock under the home screen";
    ASSERT_EQ(s.Do("tap 270 470"), "");
    ASSERT_EQ(s.Do("frames 10"), "");
    EXPECT_TRUE(s.Tray().empty()) << "no cube is taken under the home screen";

    ASSERT_EQ(s.Do("button OnButtonContinue"), "");
    EXPECT_TRUE(s.Started());
    ASSERT_EQ(s.Do("wait 1"), "");
    EXPECT_FALSE(s.PopupShown("HomeUI")) << "gone once its items have shrunk";
    EXPECT_GT(s.Counters()["TimePush"].get<float>(), 0.5f) << "the clock runs";
}

struct LevelSelection : ::testing::Test {
    test::SceneDataFolder data;
    std::unique_ptr<PlaySession> s;

    // Level 12 in progress; `unlocked` is the stored unlocked list (the first set-up when empty).
    void Open(const std::vector<std::int32_t>& unlocked = {}) {
        s = std::make_unique<PlaySession>(data.path(), [unlocked](PrefStore& store) {
            StartOn(12)(store);
            if (unlocked.empty()) return;
            store.SetInt("FirstTimeLevel", 1);
            PrefIntArray::SetIntArray(store, "UnlockedLevels", unlocked);
        });
        ASSERT_EQ(s->Do("frames 60"), "");
        ASSERT_EQ(s->Do("button OnButtonLevels"), "");
        ASSERT_EQ(s->Do("frames 40"), "");  // the slide, and the home screen's items shrinking
        ASSERT_TRUE(s->PopupShown("PopupLevel"));
        ASSERT_FALSE(s->PopupShown("HomeUI"));
    }
    PopupLevel& Popup() { return *GameController::Instance->screens().popups().levels; }
};

TEST_F(LevelSelection, ThreePagesOfLevelButtonsAllPlayableAfterTheFirstSetUp) {
    Open();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Popup().items().size(), 141u);
    const nlohmann::json levels = Screens(*s)["levels"];
    EXPECT_EQ(levels["page"], 0);
    EXPECT_EQ(levels["locked"], nlohmann::json::array());
    EXPECT_FALSE(s->Started()) << "the selection holds play";
    struct Page {
        int tab;
        size_t first, count;
    };
    for (const Page p : {Page{1, 30, 40}, Page{2, 70, 71}, Page{0, 0, 30}}) {
        SCOPED_TRACE(::testing::Message() << "page " << p.tab);
        ASSERT_EQ(s->Do("button OnButtonSelect " + std::to_string(p.tab)), "");
        EXPECT_EQ(Screens(*s)["levels"]["page"], p.tab);
        EXPECT_EQ(Screens(*s)["levels"]["locked"], nlohmann::json::array());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Popup().scrollView[static_cast<size_t>(i)]->gameObject()->activeSelf(), i == p.tab);
            EXPECT_EQ(Popup().selected[static_cast<size_t>(i)]->activeSelf(), i == p.tab);
            EXPECT_EQ(Popup().btnSelect[static_cast<size_t>(i)]->activeSelf(), i != p.tab);
        }
        EXPECT_EQ(Popup().content[static_cast<size_t>(p.tab)]->childCount(), static_cast<int>(p.count));
        const LevelItem* first = Popup().items()[p.first];
        EXPECT_EQ(first->Id, static_cast<int>(p.first));
        EXPECT_EQ(first->levelTxt->text, "LEVEL " + std::to_string(p.first + 1));
    }
}

// A stored list without position 12 shows "LEVEL 13" locked in the locked colour, and its press
// does nothing; on page 2, "LEVEL 100" (scrolled to, as a player would) builds level 100 and leaves
// the stored current level as it was.
TEST_F(LevelSelection, ALockedLevelCannotBeStartedAndAPlayableOneIsBuilt) {
    std::vector<std::int32_t> unlocked;
    for (int i = 0; i <= 140; ++i)
        if (i != 12) unlocked.push_back(i);
    Open(unlocked);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Screens(*s)["levels"]["locked"], nlohmann::json::array({13}));
    const LevelItem* locked = Popup().items()[12];
    EXPECT_EQ(locked->btnTxt->text, "LOCKED");
    EXPECT_EQ(locked->btnTxt->color, Data::Instance->textStatusColors[0]);
    EXPECT_EQ(Popup().items()[11]->btnTxt->text, "PLAY");
    EXPECT_EQ(Popup().items()[11]->btnTxt->color, Data::Instance->textStatusColors[1]);
    // A locked level takes the press and refuses it: it shakes, and nothing is built.
    ASSERT_EQ(s->Do("button LEVEL 13"), "");
    ASSERT_EQ(s->Do("frames 2"), "");
    EXPECT_TRUE(Screens(*s)["levels"]["shaking"].get<bool>());
    ASSERT_EQ(s->Do("frames 20"), "");
    EXPECT_FALSE(Screens(*s)["levels"]["shaking"].get<bool>()) << "the shake is short";
    EXPECT_TRUE(s->PopupShown("PopupLevel"));
    EXPECT_EQ(s->Dump()["level"]["number"], 12);

    ASSERT_EQ(s->Do("button OnButtonSelect 2"), "");
    ASSERT_EQ(s->Do("button LEVEL 100"), "");
    ASSERT_TRUE(s->WaitForPlay());
    ASSERT_EQ(s->Do("frames 20"), "");
    const nlohmann::json d = s->Dump();
    EXPECT_EQ(d["level"]["number"], 100);
    EXPECT_EQ(d["level"]["label"], "Level 100");
    EXPECT_FALSE(s->PopupShown("PopupLevel"));
    EXPECT_EQ(test::StoredInt(d, "CurrentLevel", -1), 12);
}

// The marks of the page shown: a tick on each completed level, the current level highlighted.
TEST(LevelMarks, CompletedLevelsCarryATickAndTheCurrentOneIsHighlighted) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), [](PrefStore& store) {
        StartOn(4)(store);
        PrefIntArray::SetIntArray(store, "CompleteLevel", std::vector<std::int32_t>{1, 2, 3});
    });
    ASSERT_EQ(s.Do("frames 60"), "");
    ASSERT_EQ(s.Do("button OnButtonLevels"), "");
    ASSERT_EQ(s.Do("frames 40"), "");
    const nlohmann::json levels = Screens(s)["levels"];
    EXPECT_EQ(levels["completed"], nlohmann::json::array({1, 2, 3}));
    EXPECT_EQ(levels["current"], 4);
    const PopupLevel& popup = *GameController::Instance->screens().popups().levels;
    for (int id : {0, 2, 3}) {
        SCOPED_TRACE(id);
        const LevelItem& item = *popup.items()[static_cast<size_t>(id)];
        EXPECT_EQ(item.tick->activeSelf(), id < 3);
        EXPECT_EQ(item.tile->color, item.tileColors[id == 3 ? 1 : 0]);
    }
    // Another page holds neither.
    ASSERT_EQ(s.Do("button OnButtonSelect 1"), "");
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_EQ(Screens(s)["levels"]["completed"], nlohmann::json::array());
    EXPECT_EQ(Screens(s)["levels"]["current"], nullptr);
}

// Escape, a phone's back button: from the level selection back to the home screen, and from
// there into play.
TEST_F(LevelSelection, EscapeGoesBackScreenByScreen) {
    Open();
    if (HasFatalFailure()) return;
    ASSERT_EQ(s->Do("key escape"), "");
    ASSERT_EQ(s->Do("frames 30"), "");
    EXPECT_FALSE(s->PopupShown("PopupLevel"));
    EXPECT_TRUE(s->PopupShown("HomeUI"));
    ASSERT_EQ(s->Do("frames 40"), "");
    ASSERT_EQ(s->Do("key escape"), "");
    ASSERT_EQ(s->Do("frames 40"), "");
    EXPECT_FALSE(s->PopupShown("HomeUI"));
    EXPECT_TRUE(s->Started());
}

TEST_F(LevelSelection, BackSlidesOutToTheHomeScreen) {
    Open();
    if (HasFatalFailure()) return;
    ASSERT_EQ(s->Do("button OnButtonBack"), "");
    ASSERT_EQ(s->Do("frames 30"), "");
    EXPECT_FALSE(s->PopupShown("PopupLevel"));
    EXPECT_TRUE(s->PopupShown("HomeUI"));
    EXPECT_EQ(s->Dump()["level"]["holds"], nlohmann::json::array({"home"}));
}

// The level to open next changes only by going on from a win: a level chosen from the selection
// and restarted leaves it alone, and a replay from the victory popup puts back what the win wrote.
TEST_F(LevelSelection, OnlyGoingOnChangesTheLevelToOpen) {
    Open();
    if (HasFatalFailure()) return;
    ASSERT_EQ(s->Do("button LEVEL 2"), "");
    ASSERT_TRUE(s->WaitForPlay());
    ASSERT_EQ(s->Do("frames 30"), "");
    ASSERT_EQ(s->Do("button OnButtonRestart"), "");
    ASSERT_TRUE(s->WaitForPlay());
    EXPECT_EQ(s->Dump()["level"]["number"], 2);
    EXPECT_EQ(test::StoredInt(s->Dump(), "CurrentLevel", -1), 12) << "a restart";

    ASSERT_EQ(test::WinByTaps(*s), "");
    ASSERT_EQ(s->Do("frames 60"), "");
    ASSERT_TRUE(s->PopupShown("PopupVictory"));
    EXPECT_EQ(test::StoredInt(s->Dump(), "CurrentLevel", -1), 3) << "the win is stored when the board is cleared";
    ASSERT_EQ(s->Do("button OnButtonRestart"), "");
    ASSERT_TRUE(s->WaitForPlay());
    EXPECT_EQ(s->Dump()["level"]["number"], 2);
    EXPECT_EQ(test::StoredInt(s->Dump(), "CurrentLevel", -1), 12) << "the replay undoes the win's";
}

TEST(LevelSelectionViews, PageViewsAreTallerOnNarrowScreens) {
    struct Case {
        float width, height, share;
    };
    for (const Case c : {Case{1080, 1920, 0.7f}, Case{1080, 2340, 0.74f}, Case{0.56f, 1.0f, 0.74f}, Case{3, 4, 0.7f}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        EXPECT_FLOAT_EQ(PopupLevel::ViewHeight(c.width / c.height, 1920.0f), 1920.0f * c.share);
    }
}

}  // namespace
}  // namespace mw
