// The screens around play drawn in the real scene: the home screen, the level selection's three
// pages, a page scrolled half way and a locked level, the settings popup half way through its
// fade-out. The pictures go to <build>/render-pictures/ for a person.
#include "PlaySceneDraw.h"

#include "../../scene/session_moves.h"

#include "board/LevelController.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "progress/Data.h"
#include "progress/HomeUI.h"
#include "progress/LevelItem.h"
#include "progress/PopupLevel.h"
#include "screens/SettingController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <map>
#include <string>
#include <vector>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

class ScreensRenderTest : public PlaySceneDrawTest {
protected:
    using PlaySceneDrawTest::ScreenBox;
    static PixelBox ScreenBox(PlaySession& s, const SceneObject& o) { return ScreenBox(s, *o.GetComponent<RectTransform>()); }
    static bool Inside(const PixelBox& box, const ImageRgba& img) {
        return box.min.x >= 0 && box.min.y >= 0 && box.max.x <= static_cast<float>(img.width) &&
               box.max.y <= static_cast<float>(img.height);
    }
    // Pixels of `box` in which two frames differ, and pixels outside it in which they differ (a
    // pixel's width around the box counts as in it: its edges fall between pixels).
    static std::pair<int, int> Differing(const ImageRgba& a, const ImageRgba& b, PixelBox box) {
        box.min -= glm::vec2(1.0f);
        box.max += glm::vec2(1.0f);
        int in = 0, out = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                if (Distance(At(a, px, py), At(b, px, py)) < 0.03f) continue;
                ++(box.Contains({px, py}) ? in : out);
            }
        return {in, out};
    }
    // Pixels of a label's rectangle within a small distance of `ink`.
    static int InkPixels(PlaySession& s, const ImageRgba& img, Text& label, glm::vec3 ink) {
        const PixelBox r = ScreenBox(s, *label.gameObject());
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
                n += Distance(At(img, static_cast<float>(x), static_cast<float>(y)), ink) < 0.12f ? 1 : 0;
        return n;
    }
};

// A returning player's launch: the home screen's title and buttons over the held board, every one
// of them whole on the screen and drawn.
TEST_F(ScreensRenderTest, TheHomeScreenShowsItsTitleAndButtonsOverTheBoard) {
    SceneDataFolder data;
    PlaySession s(data.path(), mw::test::StartOn(12));
    for (int i = 0; i < 120 && !PlaySession::HomePlayShown(s.Dump()); ++i) ASSERT_EQ(s.Do("frames 1"), "");
    ASSERT_TRUE(PlaySession::HomePlayShown(s.Dump()));
    ASSERT_EQ(s.Do("frames 20"), "");  // the play button has grown
    HomeUI& home = *GameController::Instance->screens().popups().home;
    const ImageRgba img = Draw(s, "home_screen.png");
    const ImageRgba without = DrawWithout(s, {home.gameObject()});
    EXPECT_EQ(home.levelLabel->text, "Level 12");
    std::vector<SceneObject*> items = home.objs;
    items.push_back(home.btnContinue);
    for (SceneObject* item : items) {
        SCOPED_TRACE(item->name());
        const PixelBox box = ScreenBox(s, *item);
        EXPECT_TRUE(Inside(box, img)) << "off the screen";
        EXPECT_GT(Differing(img, without, box).first, 200) << "not drawn";
    }
}

// The home screen over a level with a combo running: the play screen's bars, clock, combo panel and
// boosters are not drawn behind it (drawn with or without them, the frame is the same).
TEST_F(ScreensRenderTest, TheHomeScreenHidesThePlayScreensBarsAndACombo) {
    SceneDataFolder data;
    PlaySession s(data.path(), mw::test::StartOn(12));
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Do("button OnButtonHint"), "");
    ASSERT_EQ(s.Do("frames 40"), "");
    ASSERT_GT(s.Counters()["Combo"].get<int>(), 0) << "a combo runs";
    ASSERT_EQ(s.Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    ASSERT_EQ(s.Do("button OnButtonHome"), "");
    for (int i = 0; i < 120 && !PlaySession::HomePlayShown(s.Dump()); ++i) ASSERT_EQ(s.Do("frames 1"), "");
    ASSERT_EQ(s.Do("frames 20"), "");
    ASSERT_GT(s.Counters()["Combo"].get<int>(), 0) << "the combo still runs under the home screen";
    const ImageRgba img = Draw(s, "home_screen_combo.png");
    SceneObject* bars = s.scene.Find("PlayCanvas")->Find("SafeArea");
    ASSERT_NE(bars, nullptr);
    const auto [in, out] = Differing(img, DrawWithout(s, {bars}), PixelBox{});
    EXPECT_EQ(in + out, 0) << "the play screen shows behind the home screen";
}

struct LevelPages : ScreensRenderTest, ::testing::WithParamInterface<std::pair<int, int>> {
    SceneDataFolder data;
    std::unique_ptr<PlaySession> s;

    // Level 12 in progress, every level unlocked but the 5th.
    void Open(std::pair<int, int> window = {540, 960}) {
        std::vector<std::int32_t> unlocked;
        for (int i = 0; i <= 140; ++i)
            if (i != 4) unlocked.push_back(i);
        s = std::make_unique<PlaySession>(data.path(), [unlocked](PrefStore& store) {
            mw::test::StartOn(12)(store);
            store.SetInt("FirstTimeLevel", 1);
            PrefIntArray::SetIntArray(store, "UnlockedLevels", unlocked);
            PrefIntArray::SetIntArray(store, "CompleteLevel", std::vector<std::int32_t>{1, 2, 3});
        }, window);
        ASSERT_EQ(s->Do("frames 60"), "");
        ASSERT_EQ(s->Do("button OnButtonLevels"), "");
        ASSERT_EQ(s->Do("frames 40"), "");
        ASSERT_TRUE(s->PopupShown("PopupLevel"));
    }
    PopupLevel& Popup() { return *GameController::Instance->screens().popups().levels; }

    // The page's buttons are drawn inside its view and nowhere else; `cut`: some of them are cut
    // by the view's top and bottom edges.
    void ExpectClippedToItsView(int page, const ImageRgba& img, bool cut) {
        RectTransform& view = *Popup().scrollView[static_cast<size_t>(page)];
        const PixelBox box = ScreenBox(*s, view);
        EXPECT_TRUE(Inside(box, img));
        const auto [in, out] = Differing(img, DrawWithout(*s, {Popup().content[static_cast<size_t>(page)]->gameObject()}), box);
        EXPECT_GT(in, 5000) << "the page's buttons are not drawn";
        EXPECT_EQ(out, 0) << "drawn outside the page's view";
        int top = 0, bottom = 0;
        for (const LevelItem* item : Popup().items()) {
            if (!item->gameObject()->activeInHierarchy()) continue;
            const PixelBox b = ScreenBox(*s, *item->gameObject());
            top += b.min.y < box.max.y && b.max.y > box.max.y ? 1 : 0;
            bottom += b.min.y < box.min.y && b.max.y > box.min.y ? 1 : 0;
        }
        if (cut) {
            EXPECT_GT(top, 0) << "no row cut at the top edge";
            EXPECT_GT(bottom, 0) << "no row cut at the bottom edge";
        }
    }
};

TEST_P(LevelPages, EachPageShowsItsLevelsInsideItsViewAndALockedLevelSaysSo) {
    const std::pair<int, int> window = GetParam();
    Open(window);
    if (HasFatalFailure()) return;
    const std::string tall = window.second * 9 > window.first * 16 + 9 ? "_tall" : "";
    for (const int page : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "page " << page);
        if (page > 0) {
            ASSERT_EQ(s->Do("button OnButtonSelect " + std::to_string(page)), "");
            ASSERT_EQ(s->Do("frames 2"), "");
        }
        const ImageRgba img = Draw(*s, "levels_page" + std::to_string(page + 1) + tall + ".png");
        ExpectClippedToItsView(page, img, false);
        // The page's first button shows its level's caption in the button's ink.
        LevelItem& first = *Popup().items()[static_cast<size_t>(PopupLevel::kPages[static_cast<size_t>(page)][0])];
        EXPECT_EQ(first.levelTxt->text, "LEVEL " + std::to_string(first.Id + 1));
        EXPECT_GT(InkPixels(*s, img, *first.levelTxt, glm::vec3(first.levelTxt->color)), 40);
        if (page == 0) {
            // Level 5 locked: "LOCKED" in the locked colour, its neighbour "PLAY" in the playable one.
            LevelItem& locked = *Popup().items()[4];
            LevelItem& open = *Popup().items()[3];
            ASSERT_EQ(locked.btnTxt->text, "LOCKED");
            ASSERT_EQ(open.btnTxt->text, "PLAY");
            const glm::vec3 lockedInk(Data::Instance->textStatusColors[0]), playInk(Data::Instance->textStatusColors[1]);
            EXPECT_GT(InkPixels(*s, img, *locked.btnTxt, lockedInk), 40);
            EXPECT_GT(InkPixels(*s, img, *open.btnTxt, playInk), 40);
            // The locked pill is grey, the playable one green: just under their top edges, over the text.
            auto pillEnd = [&](LevelItem& item) {
                const PixelBox pill = ScreenBox(*s, *item.btnPlays.front()->gameObject());
                return At(img, 0.5f * (pill.min.x + pill.max.x), pill.max.y - 6.0f);
            };
            const glm::vec3 grey = pillEnd(locked), green = pillEnd(open);
            EXPECT_LT(std::abs(grey.g - grey.r), 0.06f) << "the locked pill is not grey";
            EXPECT_GT(green.g - green.r, 0.2f) << "the playable pill is not green";
            EXPECT_GT(Distance(grey, lockedInk), 0.2f) << "LOCKED cannot be read on its pill";
            // The marks: level 1's tick is drawn, and level 12, the current one, has the gold tile.
            LevelItem& done = *Popup().items()[0];
            ASSERT_TRUE(done.tick->activeSelf());
            EXPECT_GT(Differing(img, DrawWithout(*s, {done.tick}), ScreenBox(*s, *done.tick)).first, 200) << "no tick";
            LevelItem& current = *Popup().items()[11];
            const PixelBox tile = ScreenBox(*s, *current.gameObject());
            const glm::vec3 gold = At(img, tile.min.x + 12.0f, 0.5f * (tile.min.y + tile.max.y));
            EXPECT_LT(Distance(gold, glm::vec3(current.tileColors[1])), 0.1f) << "the current level is not highlighted";
        }
    }
    // Scrolled half way down the last page: rows cut at both edges of the view, nothing outside it.
    ScrollView* scroll = Popup().scrollView[2]->gameObject()->GetComponent<ScrollView>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetNormalizedPosition({0.0f, 0.5f});
    ASSERT_EQ(s->Do("frames 2"), "");
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 0.01f);
    ExpectClippedToItsView(2, Draw(*s, "levels_page3_half" + tall + ".png"), true);
}

// A 9:16 phone and a tall 19.5:9 one.
INSTANTIATE_TEST_SUITE_P(Screens, LevelPages, ::testing::Values(std::pair{540, 960}, std::pair{540, 1170}),
                         [](const auto& info) { return info.param.second > 960 ? std::string("Tall") : std::string("Phone"); });

// Half way through its fade-out the settings popup is one picture at half strength over the board
// it covered: its panel, rows and switches hide each other and what is under them as when it was
// up, and the board, the tray's cubes and the top bar show through it evenly.
TEST_F(ScreensRenderTest, TheSettingsPopupFadesOutWholeOverEverythingItCovered) {
    SceneDataFolder data;
    PlaySession s(data.path(), [](PrefStore& p) {
        p.SetInt("CurrentLevel", 215);
        p.SetInt("Tutorial", 1);
    });
    ASSERT_TRUE(s.WaitForPlay());
    // A triple crushed and two cubes waiting in the tray, under the popup.
    std::map<int, int> count;
    for (const int v : s.Grid())
        if (v >= 1) ++count[v];
    int kinds = 0;
    for (const auto& [value, n] : count) {
        if (n < 3) continue;
        for (int i = 0; i < (kinds == 0 ? 3 : 2); ++i) ASSERT_GE(s.TakeCube(value), 0);
        if (++kinds == 2) break;
    }
    ASSERT_EQ(s.Do("frames 30"), "");
    const ImageRgba before = Draw(s, "settings_before.png");
    ASSERT_EQ(s.Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    const ImageRgba shown = Draw(s, "settings_shown.png");
    ASSERT_EQ(s.Do("button OnButtonBack"), "");
    ASSERT_EQ(s.Do("frames 9"), "");
    const float alpha = SettingController::Instance->CanvasGroup->alpha;
    ASSERT_GT(alpha, 0.3f);
    ASSERT_LT(alpha, 0.7f);
    const ImageRgba mid = Draw(s, "settings_mid_fade.png");

    int off = 0, covered = 0;
    for (int y = 0; y < mid.height; y += 2) {
        for (int x = 0; x < mid.width; x += 2) {
            const float px = static_cast<float>(x), py = static_cast<float>(y);
            const glm::vec3 under = At(before, px, py), over = At(shown, px, py);
            if (Distance(under, over) > 0.1f) ++covered;
            if (Distance(At(mid, px, py), alpha * over + (1.0f - alpha) * under) > 0.05f) ++off;
        }
    }
    EXPECT_GT(covered, mid.width * mid.height / 8) << "the popup hardly covered anything";
    EXPECT_LT(off, mid.width * mid.height / 4 / 200) << "pixels not half way between the popup and what it covered";

    // Gone at the end of its fade: the frame is play's again.
    ASSERT_EQ(s.Do("frames 20"), "");
    EXPECT_FALSE(s.PopupShown("PopupSetting"));
}

}  // namespace
}  // namespace mw::testing
