// A press that cannot do anything says why, and the continue offer says why the level was lost:
// continuing with too few stars, the privacy link when no browser takes it, a full tray against a
// clock that ran out.
#include "../scene/PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "screens/PopupContinue.h"
#include "screens/SettingController.h"
#include "../PlayProbe.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

// Reports every link as not opened, which is the answer that makes the settings popup show the
// address.
struct NoBrowser final : LinkOpener {
    bool Open(const std::string&) override { return false; }
};

// Runs each test in the real play scene at level 2 with 120 stars, too few for the 500 a continue
// costs. The data folder is declared before the session so that it is destroyed after it.
struct PressMessages : ::testing::Test {
    test::SceneDataFolder data;
    std::unique_ptr<test::PlaySession> s;
    void SetUp() override {
        s = std::make_unique<test::PlaySession>(data.path(), [](PrefStore& store) {
            store.SetInt("CurrentLevel", 2);
            store.SetInt("Tutorial", 1);
            store.SetInt("TotalStar", 120);
        });
        ASSERT_TRUE(s->WaitForPlay());
    }
    // The first text of that name anywhere in the popup.
    std::string TextOf(const std::string& popup, const std::string& name) const {
        // The popup has to exist in the scene, since the result of Find is used unchecked. Objects
        // of the right name without a Text are passed over, and "(none)" keeps a missing text
        // apart from an empty one, which some checks expect.
        const Transform* root = s->scene.Find(popup)->transform();
        for (const auto& object : s->scene.objects())
            if (object->name() == name && object->transform()->IsChildOf(root))
                if (const Text* text = object->GetComponent<Text>()) return text->text;
        return "(none)";
    }
};

TEST_F(PressMessages, TheContinueOfferSaysWhyAndTooFewStarsSaySo) {
    GameController& game = *GameController::Instance;
    struct Case {
        const char* name;
        bool timed, timeUp;
        const char* title;
        const char* gives;
    };
    for (const Case c : {Case{"a full tray, no clock", false, false, "Tray Full!", "Continue: the tray is cleared"},
                         Case{"a full tray, time left", true, false, "Tray Full!",
                              "Continue: the tray is cleared and the clock gets a minute more"},
                         Case{"the clock ran out", true, true, "Time's Up!",
                              "Continue: the tray is cleared and the clock gets a minute more"}}) {
        SCOPED_TRACE(c.name);
        game.parts().clock->text = c.timed ? "00:10" : "";
        PlayProbe::SetClockAllowed(game, c.timed ? 60 : 0);
        PlayProbe::SetClockUsed(game, c.timeUp ? 60.0f : 10.0f);
        game.flow().ShowContinue();
        EXPECT_EQ(TextOf("PopupContinue", "Title"), c.title);
        EXPECT_EQ(TextOf("PopupContinue", "Message"), c.gives);
        ASSERT_EQ(s->Do("frames 20"), "");
        ASSERT_EQ(s->Do("button OnButtonContinue"), "");
        ASSERT_EQ(s->Do("frames 2"), "");
        EXPECT_EQ(TextOf("PopupContinue", "Notice"), "Not enough stars: 120 of 500");
        EXPECT_TRUE(s->PopupShown("PopupContinue")) << "the offer stays";
        EXPECT_EQ(game.wallet().stars(), 120);
        ASSERT_EQ(s->Do("wait 4"), "");
        EXPECT_EQ(TextOf("PopupContinue", "Notice"), "") << "the message goes after a few seconds";
        game.screens().popups().continueOffer->gameObject()->SetActive(false);
    }
}

TEST_F(PressMessages, APrivacyLinkNoBrowserOpensShowsItsAddress) {
    ASSERT_EQ(s->Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s->Do("frames 20"), "");
    const std::string link = s->scene.Find("PopupSetting")->GetComponent<SettingController>()->privacyLink;
    ASSERT_FALSE(link.empty());
    s->scene.System<LinkSystem>().Use(std::make_unique<HeadlessLinkOpener>());
    ASSERT_EQ(s->Do("button OnButtonPrivacy"), "");
    ASSERT_EQ(s->Do("frames 1"), "");
    EXPECT_EQ(TextOf("PopupSetting", "LinkNotice"), "") << "opened: nothing to say";
    s->scene.System<LinkSystem>().Use(std::make_unique<NoBrowser>());
    // The handler's old name, which scripts written before the rename use, presses the same button.
    ASSERT_EQ(s->Do("button OnButtonChinhSach"), "");
    ASSERT_EQ(s->Do("frames 1"), "");
    EXPECT_EQ(TextOf("PopupSetting", "LinkNotice"), "No browser opened it: " + link);
}

TEST_F(PressMessages, TheVictoryPopupShowsTheStarsTheLevelEarned) {
    GameController& game = *GameController::Instance;
    PlayProbe::SetStars(game, game.wallet().stars() + 30);  // three crushes' worth, as the counter takes them
    game.RecordWin();      // and the win's 150
    game.ShowVictory();
    ASSERT_EQ(s->Do("wait 2"), "");
    ASSERT_TRUE(s->PopupShown("PopupVictory"));
    EXPECT_EQ(TextOf("PopupVictory", "StarsEarned"), "+180 stars");
}

}  // namespace
}  // namespace mw
