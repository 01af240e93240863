// The level-complete card: its three forms and their random draws, the show sequence with the
// continue button last, the hide sequence's end state, the once-per-install rating step, and the
// confirmation panel of endless mode.
#include "PopupFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "screens/PopupConfirm.h"
#include "screens/StringFormat.h"

#include <gtest/gtest.h>

#include <cctype>

namespace mw {
namespace {

using test::PopupScene;

// The cast to unsigned char is needed because std::toupper has undefined behaviour for negative
// values, which a plain char may hold.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The label sits on a child of the title line, and passing true includes inactive objects in the
// search, so the text can be read while the line is still switched off.
const std::string& TitleOf(const PopupComplete& card) {
    return card.textList[1]->GetComponentInChildren<Text>(true)->text;
}

// Reads x alone, so it stands for the whole scale only as long as items are scaled evenly on all
// axes.
float ScaleOf(const SceneObject* o) { return o->transform()->localScale().x; }

enum class Form { Level, ChallengeWon, ChallengeLost };

struct FormCase {
    Form form;
    const char* title;
};
const FormCase kForms[] = {
    {Form::Level, "Level Complete"},
    {Form::ChallengeWon, "Challenge Complete"},
    {Form::ChallengeLost, "Challenge Failed"},
};

// Turns a form into the two flags of ShowFx: whether this is a challenge, and whether it was won.
// Level gives false and true, ChallengeWon true and true, ChallengeLost true and false.
void Show(PopupComplete* card, Form form, int coins) {
    card->ShowFx(coins, form != Form::Level, form != Form::ChallengeLost);
}

TEST(PopupComplete, EachFormFillsTheCardWithItsDrawsInTheirOrder) {
    for (const FormCase& c : kForms) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            PopupScene s;
            PopupComplete* card = s.MakeCard();
            s.scene.random().Seed(seed);
            // A second generator with the same seed repeats the card's draws, so the expected
            // texts come from the same numbers. This works only while the test draws with the same
            // ranges in the same order as the card.
            Random expect;
            expect.Seed(seed);
            std::string icon;
            std::string congrat;
            // A plain level draws the icon first and the phrase second, while a won challenge
            // draws them the other way round. Swapping the two calls in the card would change the
            // results for the same seed.
            if (c.form == Form::Level) {
                icon = card->iconList[static_cast<size_t>(expect.Range(3))];
                congrat = Upper(card->congratStrs[static_cast<size_t>(expect.Range(7))]);
            } else if (c.form == Form::ChallengeWon) {
                congrat = Upper(card->congratStrs[static_cast<size_t>(expect.Range(7))]);
                icon = card->iconList[static_cast<size_t>(expect.Range(3))];
            } else {
                // A lost challenge makes a single draw, from the fail icons. The expected phrase
                // stays empty, so the card must clear its text.
                icon = card->iconFailList[static_cast<size_t>(expect.Range(2))];
            }
            // Leftover text makes the lost form prove that it clears the line, which would
            // otherwise be empty from the start.
            card->congratTxt->text = "left from before";
            Show(card, c.form, 15500);

            const std::string what = std::string(c.title) + ", seed " + std::to_string(seed);
            EXPECT_TRUE(card->gameObject()->activeSelf()) << what;
            EXPECT_EQ(TitleOf(*card), c.title) << what;
            EXPECT_EQ(card->emoIcon->sprite, icon) << what;
            EXPECT_EQ(card->congratTxt->text, congrat) << what;
            EXPECT_EQ(card->coinText->text, "+15.5K") << what;
            EXPECT_EQ(card->challenging(), c.form != Form::Level) << what;
            EXPECT_EQ(card->challengeR(), c.form != Form::ChallengeLost) << what;
            EXPECT_EQ(card->congratFX->activeSelf(), c.form != Form::ChallengeLost) << what;
            // Only a lost challenge brings out the retry button, from nothing.
            EXPECT_EQ(card->btnRetry->activeSelf(), c.form == Form::ChallengeLost) << what;
            // No frame has run since the show, so even an active retry button is still at scale 0
            // and has yet to grow.
            EXPECT_EQ(ScaleOf(card->btnRetry), 0.0f) << what;
        }
    }
}

TEST(PopupComplete, ShowAnimBringsTheItemsInAndTheContinueButtonOnlyAtTheEnd) {
    for (const FormCase& c : kForms) {
        PopupScene s;
        PopupComplete* card = s.MakeCard();
        const bool lost = c.form == Form::ChallengeLost;
        Show(card, c.form, 107);
        // The first step runs at once: the icon is on its way, nothing else yet.
        EXPECT_TRUE(card->emoIcon->gameObject()->activeSelf()) << c.title;
        EXPECT_FALSE(card->textList[0]->activeSelf()) << c.title;
        EXPECT_FALSE(card->emoAnimation->enabled()) << c.title;

        // Together with the six frames below this brackets the end of the sequence: 27 frames are
        // 0.45 s with the button still off, and 33 frames are 0.55 s with it on.
        s.Frames(27);  // 0.45 s
        EXPECT_FALSE(card->continueBtn->activeSelf()) << c.title << ": shown before the sequence ended";
        EXPECT_TRUE(card->textList[1]->activeSelf()) << c.title;
        s.Frames(6);  // 0.55 s
        EXPECT_TRUE(card->continueBtn->activeSelf()) << c.title;

        // By now 63 frames have run, a little over a second, so the scales below are resting
        // values and not points on the way.
        s.Frames(30);
        EXPECT_EQ(ScaleOf(card->emoIcon->gameObject()), 0.4f) << c.title;
        EXPECT_EQ(ScaleOf(card->textList[0]), 1.0f) << c.title;
        EXPECT_EQ(ScaleOf(card->textList[1]), lost ? 1.2f : 1.0f) << c.title;
        EXPECT_EQ(card->emoAnimation->enabled(), !lost) << c.title;
        EXPECT_EQ(card->coinText->gameObject()->activeSelf(), !lost) << c.title << ": the coin line";
        if (!lost) {
            EXPECT_EQ(ScaleOf(card->coinText->gameObject()), 1.0f) << c.title;
        }
        // The retry button reaches its scale in all three forms, but is active only after a lost
        // challenge. Its scale alone therefore does not tell whether the player sees it.
        EXPECT_EQ(ScaleOf(card->btnRetry), 0.9f) << c.title;
        EXPECT_EQ(card->btnRetry->activeSelf(), lost) << c.title;
    }
}

TEST(PopupComplete, HideAnimEndsWithEverythingOffAndTheIconBackAtRest) {
    for (const FormCase& c : kForms) {
        PopupScene s;
        PopupComplete* card = s.MakeCard();
        Show(card, c.form, 50);
        // 40 frames are about 0.67 s, past the point where the continue button appears, so this
        // hide starts from a finished show.
        s.Frames(40);
        // Wherever the icon's animation left it.
        card->emoIcon->transform()->SetLocalPosition({12.0f, 300.0f, 0.0f});
        card->HideFx();
        // Checked before any frame runs: HideFx itself must switch the button off and not leave it
        // to a later step of the hide.
        EXPECT_FALSE(card->continueBtn->activeSelf()) << c.title << ": no second press";
        EXPECT_FALSE(card->emoAnimation->enabled()) << c.title;
        // After 12 frames, 0.2 s, the card must still be active, and after 42 frames, 0.7 s, it
        // must be off.
        s.Frames(12);
        EXPECT_TRUE(card->gameObject()->activeSelf()) << c.title << ": still scaling out";
        s.Frames(30);
        EXPECT_FALSE(card->gameObject()->activeSelf()) << c.title;
        EXPECT_FALSE(card->emoIcon->gameObject()->activeSelf()) << c.title;
        for (const SceneObject* line : card->textList) EXPECT_FALSE(line->activeSelf()) << c.title;
        EXPECT_FALSE(card->coinText->gameObject()->activeSelf()) << c.title;
        EXPECT_FALSE(card->btnRetry->activeSelf()) << c.title;
        EXPECT_EQ(card->emoIcon->transform()->localPosition(), PopupComplete::kEmoRest) << c.title;
        EXPECT_EQ(ScaleOf(card->emoIcon->gameObject()), 0.0f) << c.title;
        EXPECT_EQ(ScaleOf(card->textList[1]), 0.0f) << c.title;
        EXPECT_EQ(ScaleOf(card->btnRetry), 0.0f) << c.title;

        // A card shown again starts from the same place, and hiding it mid-show keeps the
        // continue button from turning up afterwards.
        Show(card, c.form, 50);
        // Ten frames are about 0.17 s, well before the continue button is due. The 60 frames after
        // the hide run past that moment, so a show step left pending would switch the button on
        // and fail the test.
        s.Frames(10);
        card->HideFx();
        s.Frames(60);
        EXPECT_FALSE(card->gameObject()->activeSelf()) << c.title;
        EXPECT_FALSE(card->continueBtn->activeSelf()) << c.title;
    }
}

TEST(PopupComplete, ContinueRunsTheRatingStepOnceFromLevelFiveThenTheNextLevel) {
    struct Case {
        int level;
        bool reviewedBefore;
        int rated;         // after the card of `level`
        bool stored;       // "Review" after it
        int ratedInAll;    // after the card of the level that follows
    };
    // Each row covers two cards in a row. Starting at level 4, the first card does not ask and the
    // second, now for level 5, does, giving 0 and then 1. Starting at level 5, the first card asks
    // and the second must not.
    const Case cases[] = {
        {5, false, 1, true, 1},
        {4, false, 0, false, 1},
        {1, false, 0, false, 0},
        {12, true, 0, true, 0},
    };
    for (const Case& c : cases) {
        PopupScene s;
        PopupComplete* card = s.MakeCard();
        if (c.reviewedBefore) s.prefs->SetInt("Review", 1);
        s.level->currentLevel = c.level;
        // Lives through both cards of a case, so the second count is the total and not just what
        // the second card added.
        LogCapture log;
        Show(card, Form::Level, 10);
        s.Frames(40);
        card->OnButtonContinue();
        const std::string what = "level " + std::to_string(c.level);
        EXPECT_EQ(log.Count("Rate: no store"), c.rated) << what;
        EXPECT_EQ(s.prefs->HasKey("Review"), c.stored) << what;
        if (c.stored) {
            EXPECT_EQ(s.prefs->GetInt("Review"), 1) << what;
        }
        EXPECT_EQ(s.level->currentLevel, c.level + 1) << what << ": on to the next level";
        EXPECT_EQ(s.prefs->GetInt("CurrentLevel"), c.level + 1) << what;

        // Lets the first hide finish before the same card is shown again. The level is not set a
        // second time: the continue above has already moved it on by one.
        s.Frames(60);
        Show(card, Form::Level, 10);
        s.Frames(40);
        card->OnButtonContinue();
        EXPECT_EQ(log.Count("Rate: no store"), c.ratedInAll) << what << " and the next";
    }
}

TEST(PopupComplete, ContinueOnTheLastLevelStartsTheLevelsAgain) {
    PopupScene s;
    PopupComplete* card = s.MakeCard();
    // The last level is one below maxLevel, so the continue must wrap to 1 instead of reaching
    // maxLevel. With a maxLevel of 50, level 49 is followed by level 1.
    s.level->currentLevel = s.level->maxLevel - 1;
    Show(card, Form::Level, 10);
    s.Frames(40);
    card->OnButtonContinue();
    s.Frames(60);
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_EQ(s.level->currentLevel, 1);
    EXPECT_EQ(s.prefs->GetInt("CurrentLevel", 0), 1);
}

TEST(PopupComplete, PlayStaysStoppedUnderTheCardUntilItsContinue) {
    PopupScene s;
    PopupComplete* card = s.MakeCard();
    s.level->currentLevel = 3;
    Show(card, Form::Level, 10);
    s.Frames(40);
    // The next level settles and an interstitial closes over the card: it still holds play.
    s.level->holds.SetStartGate(true);
    s.level->holds.HoldPlay(PlayHold::Advert);
    s.level->holds.ReleasePlay(PlayHold::Advert);
    s.Frames(1);
    EXPECT_FALSE(s.level->started);
    card->HideFx();
    s.Frames(60);
    EXPECT_TRUE(s.level->started) << "a hiding card must not hold the next level back";
}

TEST(PopupVictory, NextRunsTheSceneStepInsteadOfTheNextLevelAndReplayStaysAReplay) {
    PopupScene s;
    s.level->currentLevel = 7;
    int nextSteps = 0;
    // With this callback set, the popup's next button calls it in place of loading the next level
    // itself.
    s.popupVictory->onNext = [&nextSteps] { ++nextSteps; };

    s.popupVictory->Show();
    s.Frames(19);
    s.popupVictory->OnButtonRestart();
    // The same 19 frames are enough for the next button's step to run below, so a replay that
    // wrongly called it would be noticed here.
    s.Frames(19);
    EXPECT_EQ(nextSteps, 0);
    EXPECT_EQ(s.level->currentLevel, 7);

    s.popupVictory->Show();
    s.Frames(19);
    s.popupVictory->OnButtonNext();
    s.Frames(5);
    EXPECT_EQ(nextSteps, 0) << "the step waits for the end of the fade";
    // 5 and 14 frames make 19 in all: the step must not have run after the first five and must
    // have run exactly once by the end.
    s.Frames(14);
    EXPECT_EQ(nextSteps, 1);
    EXPECT_FALSE(s.popupVictory->gameObject()->activeSelf());
    EXPECT_EQ(s.level->currentLevel, 7) << "the step decides when the next level comes";
    EXPECT_FALSE(s.prefs->HasKey("CurrentLevel")) << "neither the replay nor the next writes it here";
}

TEST(PopupConfirm, EndlessRestartShowsTheConfirmationAndYesHidesIt) {
    for (const bool endless : {true, false}) {
        PopupScene s;
        SceneObject* object = s.scene.CreateObject("PopupConfirm");
        auto* confirm = object->AddComponent<PopupConfirm>();
        object->SetActive(false);
        s.scene.FlushNewBehaviours();
        s.game->screens().popups().confirm = confirm;
        s.game->SetEndlessMode(endless);
        s.level->currentLevel = 6;
        s.level->blocks = {2, 2, 2};

        s.game->OnButtonRestart();
        EXPECT_EQ(object->activeSelf(), endless) << endless;
        // Endless mode does not restart; otherwise the board is cleared for the replay.
        EXPECT_EQ(s.level->blocks.empty(), !endless) << endless;
        if (endless) {
            confirm->OnButtonYes();
            EXPECT_FALSE(object->activeSelf());
            EXPECT_EQ(s.level->blocks.size(), 3u);
        }
    }
}

}  // namespace
}  // namespace mw
