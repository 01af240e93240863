// The puzzle collection on the real scene, driven as a script drives it: the collection screen
// opened from the home screen (covers over the fragments not collected, the counts, the reward
// skins, its scroll view), the new-fragment popup (the picture of the fragment, growing in, the new
// cover lifting away, the continue button), and which wins bring a fragment: the first win of a
// level that carries one, while some puzzle is open.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "progress/Data.h"
#include "progress/PopupPuzzle.h"
#include "progress/PopupPuzzleFragment.h"
#include "progress/PuzzlePicture.h"
#include "session_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace mw {
namespace {

using test::PlaySession;
using test::StartOn;

// The stored text of a puzzle holding every fragment but those named (picture * 10 + fragment).
std::string AllBut(const std::vector<int>& missing) {
    std::string text;
    for (int q = 0; q < 6; ++q)
        for (int f = 0; f < 9; ++f) {
            if (std::find(missing.begin(), missing.end(), q * 10 + f) != missing.end()) continue;
            text += (text.empty() ? "" : "|") + std::to_string(q * 10 + f);
        }
    return text;
}

nlohmann::json Puzzles(const PlaySession& s) { return s.Dump()["puzzles"]; }

int CollectedCount(const nlohmann::json& puzzles) {
    return static_cast<int>(puzzles["collected"][0].size() + puzzles["collected"][1].size());
}

std::vector<std::int32_t> StoredSkins(const PlaySession& s) { return PrefIntArray::GetIntArray(*s.store, "UnlockedSkins"); }

// Home screen -> collection -> back: each picture covers exactly the fragments not collected, the
// counts and the owned skins are those stored, the list is 0.75 of the canvas tall, and play is held
// by the collection while it is up.
TEST(PuzzleCollection, OpenedFromHomeItCoversWhatIsNotCollected) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), [](PrefStore& store) {
        StartOn(6)(store);
        store.SetString("PuzzleData0", "0|4");
        store.SetString("PuzzleData1", AllBut({}));
        PrefIntArray::SetIntArray(store, "UnlockedSkins", std::vector<std::int32_t>{0, 13});
    });
    ASSERT_EQ(s.Do("wait 1"), "");
    ASSERT_TRUE(PlaySession::HomePlayShown(s.Dump()));
    EXPECT_NE(s.scene.Find("HomeCanvas"), nullptr);
    ASSERT_EQ(s.Do("button OnButtonPuzzle"), "");
    ASSERT_EQ(s.Do("wait 0.5"), "");
    const nlohmann::json d = s.Dump();
    EXPECT_TRUE(s.PopupShown("PopupPuzzle"));
    EXPECT_FALSE(d["screens"]["home"]["showing"].get<bool>());
    EXPECT_EQ(d["level"]["holds"], nlohmann::json::array({"puzzles"}));
    const nlohmann::json c = d["puzzles"]["collection"];
    PopupPuzzle* popup = GameController::Instance->screens().popups().puzzles;
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(c["viewHeight"].get<float>(), popup->canvas->rect().height * 0.75f);
    EXPECT_EQ(c["progress"], nlohmann::json::array({"2 / 54", "54 / 54"}));
    EXPECT_EQ(c["skinOwned"], nlohmann::json::array({false, true}));
    ASSERT_EQ(c["pictures"].size(), 12u);
    for (const auto& picture : c["pictures"]) {
        SCOPED_TRACE(picture.dump());
        const int expected = picture["puzzle"] == 1 ? 0 : picture["picture"] == 0 ? 7 : 9;
        EXPECT_EQ(picture["covers"], expected);
    }
    // The two collected fragments of the first picture are the ones uncovered.
    const PuzzlePicture* first = popup->pictures[0];
    for (int i = 0; i < 9; ++i) EXPECT_EQ(first->puzzleFragments[static_cast<size_t>(i)]->activeSelf(), i != 0 && i != 4) << i;

    // Back, by its button or by Escape (a phone's back button), returns to the home screen.
    for (const char* back : {"button OnButtonBack", "key escape"}) {
        SCOPED_TRACE(back);
        if (!s.PopupShown("PopupPuzzle")) {
            ASSERT_EQ(s.Do("wait 1"), "");
            ASSERT_EQ(s.Do("button OnButtonPuzzle"), "");
            ASSERT_EQ(s.Do("wait 0.5"), "");
        }
        ASSERT_EQ(s.Do(back), "");
        ASSERT_EQ(s.Do("wait 0.5"), "");
        EXPECT_FALSE(s.PopupShown("PopupPuzzle"));
        EXPECT_TRUE(PlaySession::HomeShown(s.Dump()));
        EXPECT_EQ(s.Dump()["level"]["holds"], nlohmann::json::array({"home"}));
    }
}

// A fragment id names its picture: 253 is puzzle 2's sixth picture, element 2 * 6 + 5 = 17 of the
// pictures, whatever the collection holds.
TEST(PuzzleCollection, FragmentPopupShowsThePictureItsIdNames) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), StartOn(6));
    ASSERT_EQ(s.Do("frames 2"), "");
    GameController* game = GameController::Instance;
    for (int i = 12; i < 18; ++i) game->screens().popups().puzzlePictures.push_back("Puzzle/Extra" + std::to_string(i));
    game->screens().popups().fragment->Show(253);
    ASSERT_EQ(s.Do("frames 1"), "");
    nlohmann::json f = Puzzles(s)["fragment"];
    EXPECT_EQ(f["id"], 253);
    EXPECT_EQ(f["sprite"], "Puzzle/Extra17");
    EXPECT_EQ(f["picture"]["puzzle"], 2);
    EXPECT_EQ(f["picture"]["picture"], 5);
    EXPECT_LT(f["scale"].get<float>(), 1.0f) << "the picture grows in";
    EXPECT_FALSE(f["continue"].get<bool>());
    ASSERT_EQ(s.Do("wait 0.25"), "");
    f = Puzzles(s)["fragment"];
    EXPECT_FLOAT_EQ(f["scale"].get<float>(), 1.0f);
    EXPECT_TRUE(f["continue"].get<bool>()) << "the continue button once the picture is grown";
}

// Level 4 on a first install past the tutorial: the win collects one fragment, stored with the
// completed level; next shows it (its cover lifting off), continue pays nothing more and shows the
// card with the first completion's coins, then level 5. Replaying level 4 brings no fragment.
TEST(PuzzleCollection, TheFirstWinOfALevelThatCarriesAFragmentShowsItBeforeTheCard) {
    constexpr int kCoins = 4 * 4 + 98;
    test::SceneDataFolder data;
    int won = -1;
    {
        PlaySession s(data.path(), test::WithHints(StartOn(4)));
        ASSERT_TRUE(s.WaitForPlay());
        ASSERT_EQ(test::FinishWithHints(s, 2), "");
        nlohmann::json d = s.Dump();
        // Stored with the win, before anything is shown.
        EXPECT_EQ(CollectedCount(d["puzzles"]), 1);
        won = d["puzzles"]["won"].get<int>();
        ASSERT_GE(won, 0);
        const int p = won / 100;
        const std::string item = std::to_string(won % 100);
        EXPECT_EQ(test::StoredText(d, "PuzzleData" + std::to_string(p)), item);
        EXPECT_EQ(test::StoredText(d, "PuzzleData" + std::to_string(1 - p)), "");
        EXPECT_EQ(test::StoredInt(d, "Coin", -1), kCoins);
        ASSERT_EQ(s.Do("wait 2.5"), "");
        ASSERT_TRUE(s.PopupShown("PopupVictory"));
        ASSERT_EQ(s.Do("button OnButtonNext"), "");
        bool sawLift = false, sawCard = false;
        for (int i = 0; i < 60 && !s.PopupShown("PopupPuzzleFragment"); ++i) ASSERT_EQ(s.Do("frames 2"), "");
        ASSERT_TRUE(s.PopupShown("PopupPuzzleFragment"));
        EXPECT_FALSE(s.PopupShown("PopupComplete")) << "the fragment comes before the card";
        d = Puzzles(s);
        EXPECT_EQ(d["fragment"]["id"], won);
        EXPECT_EQ(d["fragment"]["sprite"], "Puzzle/Picture" + std::to_string(p * 6 + (won % 100) / 10));
        EXPECT_FALSE(d["fragment"]["skinUnlocked"].get<bool>());
        // The new cover lies over its fragment and lifts away; the others stay.
        for (int i = 0; i < 120 && !s.Dump()["puzzles"]["fragment"]["continue"].get<bool>(); ++i) ASSERT_EQ(s.Do("frames 1"), "");
        for (int i = 0; i < 120; ++i) {
            const nlohmann::json f = Puzzles(s)["fragment"];
            if (f["lifting"].get<bool>() && f["lift"].get<float>() > 0.2f && f["lift"].get<float>() < 0.8f) {
                sawLift = true;
                EXPECT_EQ(f["picture"]["covers"], 9) << "mid-lift the new cover is still there";
            }
            if (!f["lifting"].get<bool>() && sawLift) break;
            ASSERT_EQ(s.Do("frames 2"), "");
        }
        EXPECT_TRUE(sawLift);
        EXPECT_EQ(Puzzles(s)["fragment"]["picture"]["covers"], 8) << "the lifted cover is gone";
        EXPECT_EQ(s.Counters()["coin"], kCoins) << "nothing more is paid by the popup";
        ASSERT_EQ(s.Do("button ButtonFragmentContinue"), "");
        for (int i = 0; i < 60 && !sawCard; ++i) {
            sawCard = s.PopupShown("PopupComplete");
            ASSERT_EQ(s.Do("frames 2"), "");
        }
        EXPECT_TRUE(sawCard);
        EXPECT_FALSE(s.PopupShown("PopupPuzzleFragment"));
        EXPECT_EQ(s.Counters()["coin"], kCoins) << "paid once";
        ASSERT_EQ(test::NextLevelAfterWin(s), "");
        EXPECT_EQ(s.Dump()["level"]["number"], 5);
    }
    // Replayed: the level is completed already, so no second fragment.
    PlaySession s(data.path(), [](PrefStore& store) { store.SetInt("CurrentLevel", 4); store.SetInt("CountHint", 900); });
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(test::FinishWithHints(s, 2), "");
    EXPECT_EQ(Puzzles(s)["won"], -1);
    EXPECT_EQ(CollectedCount(Puzzles(s)), 1);
    EXPECT_EQ(s.Counters()["coin"], kCoins + 2 * 4 + 9);
    ASSERT_EQ(s.Do("wait 2.5"), "");
    ASSERT_EQ(s.Do("button OnButtonNext"), "");
    ASSERT_EQ(s.Do("wait 0.6"), "");
    EXPECT_FALSE(s.PopupShown("PopupPuzzleFragment"));
    EXPECT_TRUE(s.PopupShown("PopupComplete"));
}

// Wins that bring no fragment go from the victory popup to the card: a level before the carriers,
// one after them, and a carrier when every puzzle is filled.
TEST(PuzzleCollection, OtherWinsGoStraightToTheCard) {
    struct Case {
        int level;
        bool everyPuzzleFilled;
    };
    for (const Case c : {Case{3, false}, Case{120, false}, Case{50, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        test::SceneDataFolder data;
        PlaySession s(data.path(), test::WithHints([c](PrefStore& store) {
                          StartOn(c.level, 2000)(store);
                          if (!c.everyPuzzleFilled) return;
                          store.SetString("PuzzleData0", AllBut({}));
                          store.SetString("PuzzleData1", AllBut({}));
                      }));
        ASSERT_TRUE(s.WaitForPlay());
        const int before = CollectedCount(Puzzles(s));
        ASSERT_EQ(test::FinishThroughInterruptions(s, 2), "");
        EXPECT_EQ(Puzzles(s)["won"], -1);
        EXPECT_EQ(CollectedCount(Puzzles(s)), before);
        ASSERT_EQ(s.Do("wait 2.5"), "");
        ASSERT_EQ(s.Do("button OnButtonNext"), "");
        ASSERT_EQ(s.Do("wait 0.6"), "");
        EXPECT_FALSE(s.PopupShown("PopupPuzzleFragment"));
        EXPECT_TRUE(s.PopupShown("PopupComplete"));
    }
}

// The 54th fragment of puzzle 1 (the only one left in the collection) unlocks skin 13: stored with
// the fragment, said by the fragment popup, owned in the collection.
TEST(PuzzleCollection, TheLastFragmentOfAPuzzleUnlocksItsSkin) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), test::WithHints([](PrefStore& store) {
        StartOn(4)(store);
        store.SetString("PuzzleData0", AllBut({}));
        store.SetString("PuzzleData1", AllBut({58}));
    }));
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(test::FinishWithHints(s, 2), "");
    EXPECT_EQ(Puzzles(s)["won"], 158);
    EXPECT_EQ(Puzzles(s)["filled"], nlohmann::json::array({true, true}));
    const std::vector<std::int32_t> skins = StoredSkins(s);
    EXPECT_EQ(std::count(skins.begin(), skins.end(), 13), 1) << "stored \"UnlockedSkins\" has it";
    EXPECT_EQ(std::count(skins.begin(), skins.end(), 12), 0);
    ASSERT_EQ(s.Do("wait 2.5"), "");
    ASSERT_EQ(s.Do("button OnButtonNext"), "");
    ASSERT_EQ(s.Do("wait 0.6"), "");
    ASSERT_TRUE(s.PopupShown("PopupPuzzleFragment"));
    EXPECT_TRUE(Puzzles(s)["fragment"]["skinUnlocked"].get<bool>());
    EXPECT_EQ(GameController::Instance->screens().popups().fragment->title->text, "Puzzle complete!");
    // The skin is the player's from now on.
    EXPECT_TRUE(GameController::Instance->skins().Has(13));
    GameController::Instance->screens().popups().puzzles->Show();
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_EQ(Puzzles(s)["collection"]["skinOwned"], nlohmann::json::array({false, true}));
}

}  // namespace
}  // namespace mw
