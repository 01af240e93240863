// The popups in the play scene: hidden at first, on a canvas above the play screen, their buttons
// wired to the handlers by name, and a shown popup keeping presses off the board.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "screens/PopupConfirm.h"
#include "screens/PopupContinue.h"
#include "screens/PopupVictory.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

TEST(PopupScene, PopupsStartHiddenWithTheirPartsAndButtonsByHandler) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    ASSERT_EQ(s.Do("frames 2"), "");

    auto* cont = s.scene.Find("PopupContinue")->GetComponent<PopupContinue>();
    auto* victory = s.scene.Find("PopupVictory")->GetComponent<PopupVictory>();
    auto* confirm = s.scene.Find("PopupConfirm")->GetComponent<PopupConfirm>();
    ASSERT_TRUE(cont && victory && confirm);
    for (const Behaviour* p : {static_cast<const Behaviour*>(cont), static_cast<const Behaviour*>(victory),
                               static_cast<const Behaviour*>(confirm)})
        EXPECT_FALSE(p->gameObject()->activeSelf()) << p->gameObject()->name();
    ASSERT_TRUE(cont->Group && cont->blocker && victory->Group && victory->blocker);
    ASSERT_TRUE(victory->Win1 && victory->Win2 && victory->TextTime);
    EXPECT_FALSE(cont->blocker->activeSelf());
    EXPECT_EQ(cont->gameObject()->transform()->children().back()->gameObject(), cont->blocker)
        << "the blocker lies over the buttons";

    const Canvas* canvas = cont->gameObject()->transform()->parent()->gameObject()->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder, 0);

    const std::pair<const char*, SceneObject*> handlers[] = {
        {"OnButtonContinue", cont->gameObject()}, {"OnButtonWatch", cont->gameObject()},
        {"OnButtonCancel", cont->gameObject()},   {"OnButtonNext", victory->gameObject()},
        {"OnButtonRestart", victory->gameObject()}, {"OnButtonYes", confirm->gameObject()},
    };
    for (const auto& [handler, root] : handlers) {
        std::vector<Button*> buttons;
        root->GetComponentsInChildren(buttons, true);
        int found = 0;
        for (Button* b : buttons) found += b->onClick.HasListener(handler) ? 1 : 0;
        EXPECT_EQ(found, 1) << handler;
    }
}

TEST(PopupScene, ShownPopupTakesPressesOverTheBoardAndItsButtonsWork) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    ASSERT_EQ(s.Do("frames 2"), "");
    EventSystem& events = s.scene.System<EventSystem>();
    // The middle of a 540 by 960 screen: 540 / 2 and 960 / 2.
    const glm::vec2 boardCentre{270.0f, 480.0f};
    // This miss is the baseline: it lets the hit after Show() be put down to the popup.
    EXPECT_FALSE(events.Raycast(boardCentre)) << "nothing of the popups covers the board while hidden";

    auto* victory = s.scene.Find("PopupVictory")->GetComponent<PopupVictory>();
    victory->Show();
    ASSERT_EQ(s.Do("frames 20"), "");
    EXPECT_TRUE(events.Raycast(boardCentre));
    // Compares the whole list, so a second popup left open would fail too.
    EXPECT_EQ(s.Dump()["popups"], nlohmann::json::array({"PopupVictory"}));
    ASSERT_EQ(s.Do("button OnButtonRestart"), "");
    // The outcome is read straight after the press, while the inactive state is checked only after
    // 20 more frames.
    EXPECT_EQ(victory->typeHide(), VictoryOutcome::Replay);
    ASSERT_EQ(s.Do("frames 20"), "");
    EXPECT_FALSE(victory->gameObject()->activeSelf());

    auto* confirm = s.scene.Find("PopupConfirm")->GetComponent<PopupConfirm>();
    confirm->Show();
    // Unlike the victory popup, this one must be inactive once the button command returns, with no
    // frames command in between.
    ASSERT_EQ(s.Do("button OnButtonYes"), "");
    EXPECT_FALSE(confirm->gameObject()->activeSelf());
}

}  // namespace
}  // namespace mw
