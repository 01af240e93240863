// The tray: where a selected cube lands, triples and their crush, the full tray, and the taps that
// select cubes.
#include "PlayFixture.h"

#include "platform/physics/Physics.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/ui/Image.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "platform/audio/AudioSource.h"
#include "screens/PopupContinue.h"
#include "screens/SoundController.h"
#include "services/PlayContext.h"
#include "../PlayProbe.h"

namespace mw {
namespace {

using TrayTest = test::PlayLoopTest;

TEST_F(TrayTest, EqualCubeLandsLeftOfItsTwin) {
    play.Board(3, 1, 1, {1, 2, 1});
    Select(0);
    Select(1);
    play.Seconds(0.5f);
    Select(2);
    EXPECT_EQ(play.TrayValues(), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(game().flow().tray().ListSelect()[0], play.Cell(2));
    EXPECT_EQ(play.level().blocks, (std::vector<int>{-1, -1, -1}));
    play.Seconds(0.5f);
    play.ExpectTrayAtSlots();
    EXPECT_EQ(play.Cell(2)->transform()->localScale(), glm::vec3(1)) << "scale 1 under its slot";
    EXPECT_EQ(play.store->GetString("CachedLevelSelect"), "2|1|0;0|1|1;1|2|2");
}

TEST_F(TrayTest, TripleIsCrushedAndTheRestClosesUp) {
    play.Board(4, 1, 1, {1, 1, 2, 1});
    PlayProbe::SetStars(game(), 10);
    Select(0);
    Select(1);
    Select(2);
    play.Seconds(0.5f);
    Select(3);
    EXPECT_EQ(play.TrayValues(), std::vector<int>{2}) << "the partners leave the list at once";
    EXPECT_EQ(game().flow().combo(), 1);
    EXPECT_EQ(game().wallet().stars(), 11);
    EXPECT_EQ(play.store->GetInt("TotalStar", 0), 11);
    EXPECT_EQ(game().parts().starCount->text, "11");
    play.Seconds(0.2f);
    EXPECT_GT(game().flow().tray().ListSelect()[0]->transform()->position().x, game().flow().tray().PositionSelect[0]->position().x)
        << "B stands one slot right while the triple is crushed";
    play.Seconds(1.0f);
    for (int cell : {0, 1, 3}) EXPECT_FALSE(play.Cell(cell)->gameObject()->activeSelf()) << cell;
    play.ExpectTrayAtSlots();
    EXPECT_EQ(game().explosionPoolSize(), 3);
    const glm::vec3 counter = game().parts().starTarget->position();
    for (SceneObject* star : game().parts().crushStars) {
        EXPECT_NEAR(star->transform()->position().x, counter.x, 1e-3f);
        EXPECT_NEAR(star->transform()->position().y, counter.y, 1e-3f);
    }
}

// The crush's sound is the combo's clip, played through the sound player the cube was handed.
TEST_F(TrayTest, ACrushSoundsTheClipOfItsCombo) {
    SoundController* sound = play.scene.System<PlayContext>().sound.get();
    ASSERT_NE(sound, nullptr);
    ASSERT_GE(sound->ListClickTang.size(), 3u);
    const AudioClip* comboClip = sound->ListClickTang[2];
    ASSERT_NE(comboClip, sound->ListClickTang[0]);
    play.Board(3, 1, 1, {1, 1, 1});
    PlayProbe::SetCombo(game(), 2);
    Select(0);
    Select(1);
    Select(2);
    ASSERT_EQ(game().flow().combo(), 3);
    bool heard = false;
    for (int frame = 0; frame < 60 && !heard; ++frame) {
        play.Frames(1);
        for (const Transform* child : sound->transform()->children()) {
            const AudioSource* source = child->gameObject()->GetComponent<AudioSource>();
            heard = heard || (source != nullptr && source->clip == comboClip);
        }
    }
    EXPECT_TRUE(heard) << "the third match's crush plays the third crush clip";
}

TEST_F(TrayTest, SeventhCubeWithoutTripleOpensTheContinueAndWritesNoSnapshot) {
    play.Board(8, 1, 1, {1, 1, 2, 2, 3, 3, 4, 1});
    for (int cell = 0; cell < 6; ++cell) Select(cell);
    const std::string six = play.store->GetString("CachedLevelSelect");
    Select(6);
    EXPECT_EQ(game().flow().tray().ListSelect().size(), 7u);
    EXPECT_EQ(play.store->GetString("CachedLevelSelect"), six);
    play.Frames(2);
    ASSERT_NE(game().screens().popups().continueOffer, nullptr);
    EXPECT_TRUE(game().screens().popups().continueOffer->gameObject()->activeSelf());
    EXPECT_FALSE(game().flow().Select(play.Cell(7))) << "no eighth cube, even where taps stay open";
    EXPECT_EQ(game().flow().tray().ListSelect().size(), 7u);
}

TEST_F(TrayTest, SeventhCubeThatCompletesATripleLeavesFour) {
    play.Board(7, 1, 1, {1, 1, 2, 2, 3, 3, 1});
    for (int cell = 0; cell < 7; ++cell) Select(cell);
    EXPECT_EQ(game().flow().tray().ListSelect().size(), 4u);
    EXPECT_EQ(play.store->GetInt("CachedLevel", 0), 2);
    const std::string tray = play.store->GetString("CachedLevelSelect");
    EXPECT_EQ(std::count(tray.begin(), tray.end(), ';'), 3);
}

TEST_F(TrayTest, ComboWindowShrinksAndStarsGrowWithTheCombo) {
    std::vector<int> cells;
    for (int v = 1; v <= 8; ++v) cells.insert(cells.end(), {v, v, v});
    play.Board(24, 1, 1, cells);
    PlayProbe::SetComboWindow(game(), 15);
    PlayProbe::SetStars(game(), 0);
    for (int cell = 0; cell < 24; ++cell) Select(cell);
    EXPECT_EQ(game().flow().combo(), 8);
    EXPECT_NEAR(game().flow().comboWindow(), 12.6f, 1e-4f);
    EXPECT_EQ(game().wallet().stars(), 36) << "1 + 2 + ... + 8";
    EXPECT_EQ(game().parts().comboLabel->text, "X8");
    PlayProbe::SetComboWindow(game(), 8.1f);
    play.Board(3, 1, 1, {1, 1, 1});
    for (int cell = 0; cell < 3; ++cell) Select(cell);
    EXPECT_FLOAT_EQ(game().flow().comboWindow(), 8.0f) << "never below 8";
}

TEST_F(TrayTest, TapSelectsTheCubeUnderThePointerAndDragsDoNot) {
    play.Board(3, 1, 1, {1, 2, 3});
    const glm::vec2 p = play.TapPoint(play.Cell(1));
    play.Press(p, p + glm::vec2(50, 0));
    EXPECT_TRUE(game().flow().tray().ListSelect().empty()) << "50 pixels is a drag";
    RaycastHit under;
    ASSERT_TRUE(Physics::Raycast(play.scene, Camera::main(play.scene)->ScreenPointToRay(p + glm::vec2(49, 0)), under,
                                 2000.0f, game().stack().stack().layers));
    play.Press(p, p + glm::vec2(49, 0));
    ASSERT_EQ(game().flow().tray().ListSelect().size(), 1u);
    EXPECT_EQ(game().flow().tray().ListSelect()[0]->gameObject(), under.gameObject) << "the cube under the release point";

    // The tray cube itself and empty space take nothing.
    play.Seconds(0.5f);
    const glm::vec3 s = Camera::main(play.scene)->WorldToScreenPoint(game().flow().tray().ListSelect()[0]->transform()->position());
    play.Press({s.x, s.y}, {s.x, s.y});
    play.Press({2, 2}, {2, 2});
    EXPECT_EQ(game().flow().tray().ListSelect().size(), 1u);
}

// A still or nearly still press is a tap while it lasts no longer than maxClickTime (0.5 s) of
// real time, in every turning style.
TEST_F(TrayTest, APressIsATapUpToHalfASecondHeld) {
    struct Case {
        float held;
        float moved;
        bool tap;
    };
    for (const int style : {0, 1, 2}) {
        for (const Case c : {Case{0.1f, 0, true}, Case{0.3f, 0, true}, Case{0.3f, 20, true}, Case{0.45f, 0, true},
                             Case{0.45f, 20, true}, Case{0.55f, 0, false}, Case{0.55f, 20, false}}) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", held " << c.held << " s, moved " << c.moved);
            StackInput::Tuning tuning = game().stack().tuning();
            tuning.style = static_cast<RotateStyle>(style);
            game().stack().Tune(tuning);
            play.Board(3, 1, 1, {1, 2, 3});
            const glm::vec2 p = play.TapPoint(play.Cell(1));
            play.scene.input().PointerDown(p);
            play.Frames(1);
            play.scene.input().PointerMove(p + glm::vec2(c.moved, 0));
            play.Seconds(c.held - 2.0f / 60);
            play.scene.input().PointerUp(p + glm::vec2(c.moved, 0));
            play.Frames(1);
            EXPECT_EQ(game().flow().tray().ListSelect().size(), c.tap ? 1u : 0u);
        }
    }
}

// A press is timed from the frame it lands in, not from the frame before: on a slow device (frames
// of 0.3 s) a finger lifted in the next frame was down 0.3 s and taps; lifted in its own frame, it
// taps too; held over two frames (0.6 s) it does not.
TEST_F(TrayTest, APressIsTimedFromItsOwnFrameWhenFramesAreLong) {
    struct Case {
        int framesHeld;
        bool tap;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(testing::Message() << "lifted " << c.framesHeld << " frames of 0.3 s after the press");
        play.Board(3, 1, 1, {1, 2, 3});
        const glm::vec2 p = play.TapPoint(play.Cell(1));
        play.scene.input().PointerDown(p);
        for (int i = 0; i < c.framesHeld; ++i) play.Frames(1, 0.3f);
        play.scene.input().PointerUp(p);
        play.Frames(1, 0.3f);
        EXPECT_EQ(game().flow().tray().ListSelect().size(), c.tap ? 1u : 0u);
    }
}

TEST_F(TrayTest, DragTurnsTheStackAndTapsWaitForPlay) {
    play.Board(3, 1, 1, {1, 2, 3});
    const glm::vec2 p = play.TapPoint(play.Cell(0));
    play.scene.input().PointerDown(p);
    play.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        play.scene.input().PointerMove(p + glm::vec2(10.0f * static_cast<float>(i), 0));
        play.Frames(1);
    }
    play.scene.input().PointerUp(p + glm::vec2(100, 0));
    play.Frames(1);
    EXPECT_GT(glm::length(game().stack().stack().body->angularVelocity), 0.0f);
    EXPECT_FLOAT_EQ(game().stack().stack().body->angularDrag, 4.0f);

    play.level().holds.HoldPlay(PlayHold::Settings);
    play.Seconds(2);
    const glm::vec2 r = play.TapPoint(play.Cell(2));
    play.Press(r, r);
    EXPECT_TRUE(game().flow().tray().ListSelect().empty()) << "no selection while play is stopped";
}

}  // namespace
}  // namespace mw

namespace mw {
namespace {

TEST_F(TrayTest, ComboShowsFromTheSecondMatchAndEndsWhenTheWindowRunsOut) {
    play.Board(7, 1, 1, {1, 1, 1, 2, 2, 2, 3});  // one cube stays, so play runs on
    play.Frames(1);
    EXPECT_FLOAT_EQ(game().flow().comboWindow(), 15.0f) << "between combos the window rests at 15";
    SceneObject* panel = game().parts().comboLabel->transform()->parent()->gameObject();
    for (int cell : {0, 1, 2}) Select(cell);
    EXPECT_FALSE(panel->activeSelf()) << "one match is no combo yet";
    for (int cell : {3, 4, 5}) Select(cell);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(game().parts().comboLabel->text, "X2");
    EXPECT_NEAR(game().flow().comboWindow(), 14.4f, 1e-4f);
    play.Seconds(0.1f);
    EXPECT_GT(game().parts().comboLabel->transform()->localScale().x, 1.0f) << "the label pops";
    play.Seconds(14.4f);
    EXPECT_EQ(game().flow().combo(), 0);
    play.Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(game().flow().comboWindow(), 15.0f);
    EXPECT_FLOAT_EQ(game().parts().comboTimer->fillAmount, 0.0f);
}

TEST(StoredProgress, CoinsSkinsColoursAndClaimsAreReadBackAtStart) {
    test::SceneDataFolder data;
    {
        auto store = PrefStore::Open(data.path());
        store->SetInt("Coin", 321);
        store->SetInt("SelectedSkin", 4);
        const std::vector<std::int32_t> skins{0, 4}, colours{0, 0, 0, 0, 2}, claimed{1};
        PrefIntArray::SetIntArray(*store, "UnlockedSkins", skins);
        PrefIntArray::SetIntArray(*store, "CustomColorIds", colours);
        PrefIntArray::SetIntArray(*store, "ChallengeClaimed", claimed);
    }
    test::PlayScene play(data.path());
    play.Frames(1);
    EXPECT_EQ(play.game().wallet().coins(), 321);
    EXPECT_EQ(play.game().skins().selected(), 4);
    EXPECT_EQ(play.game().skins().owned(), (std::vector<int>{0, 4}));
    EXPECT_EQ(play.game().skins().colours(), (std::vector<int>{0, 0, 0, 0, 2}));
    EXPECT_EQ(play.game().claimedChallenges(), std::vector<int>{1});
}

}  // namespace
}  // namespace mw
