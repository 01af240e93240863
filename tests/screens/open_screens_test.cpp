// The open screens and the Escape key: the topmost screen closes first, a screen that fades out
// stays on top until it is switched off, one without a close handler keeps the key, and with no
// screen open the key does what the scene says. Then in the real play scene: Escape opens the
// settings over running play and closes them again, and does nothing over the continue offer.
#include "../scene/PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "play/GameController.h"
#include "screens/OpenScreens.h"
#include "screens/PopupContinue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mw {
namespace {

struct Screens : ::testing::Test {
    Scene scene;
    std::vector<std::string> closed;

    OpenScreen* Make(const std::string& name, bool closable = true) {
        SceneObject* o = scene.CreateObject(name);
        auto* entry = o->AddComponent<OpenScreen>();
        entry->name = name;
        if (closable) entry->close = [this, name] { closed.push_back(name); };
        scene.FlushNewBehaviours();
        return entry;
    }
    // Pressed for one frame, released in the next.
    void Escape() {
        for (const bool down : {true, false}) {
            if (down) scene.input().KeyDown("escape");
            else scene.input().KeyUp("escape");
            scene.Frame(1.0f / 60);
        }
    }
};

TEST_F(Screens, EscapeClosesTheTopmostFirstAndWaitsForItToGo) {
    OpenScreen* home = Make("home");
    OpenScreen* levels = Make("levels");
    OpenScreens& list = scene.System<OpenScreens>();
    EXPECT_EQ(list.Top(), levels);
    Escape();
    EXPECT_EQ(closed, std::vector<std::string>{"levels"});
    // Still fading out: a second press neither closes it again nor reaches the screen below.
    Escape();
    EXPECT_EQ(closed.size(), 1u);
    levels->gameObject()->SetActive(false);
    EXPECT_EQ(list.Top(), home);
    Escape();
    EXPECT_EQ(closed, (std::vector<std::string>{"levels", "home"}));
    // Shown again, a screen goes back on top and can be closed again.
    levels->gameObject()->SetActive(true);
    EXPECT_EQ(list.Top(), levels);
    Escape();
    EXPECT_EQ(closed.back(), "levels");
    // Destroyed: gone from the list.
    scene.Destroy(levels->gameObject());
    scene.Frame(1.0f / 60);
    EXPECT_EQ(list.Top(), home);
}

TEST_F(Screens, AnOfferWithoutACloseKeepsTheKeyAndNoneOpenFallsBack) {
    int fallbacks = 0;
    scene.System<OpenScreens>().whenNoneOpen = [&] { ++fallbacks; };
    Escape();
    EXPECT_EQ(fallbacks, 1);
    OpenScreen* offer = Make("continue", false);
    Escape();
    EXPECT_EQ(fallbacks, 1) << "nothing opens over the offer";
    EXPECT_EQ(scene.System<OpenScreens>().Top(), offer);
    offer->gameObject()->SetActive(false);
    Escape();
    EXPECT_EQ(fallbacks, 2);
}

struct EscapeInPlay : ::testing::Test {
    test::SceneDataFolder data;
    std::unique_ptr<test::PlaySession> s;
    void Open() {
        s = std::make_unique<test::PlaySession>(data.path(), [](PrefStore& store) {
            store.SetInt("CurrentLevel", 2);
            store.SetInt("Tutorial", 1);
        });
        ASSERT_TRUE(s->WaitForPlay());
    }
};

TEST_F(EscapeInPlay, OpensTheSettingsOverPlayClosesThemAndLeavesTheContinueOfferAlone) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(s->Do("key escape"), "");
    ASSERT_EQ(s->Do("frames 20"), "");
    EXPECT_TRUE(s->PopupShown("PopupSetting"));
    EXPECT_FALSE(s->Started());
    ASSERT_EQ(s->Do("key escape"), "");
    ASSERT_EQ(s->Do("frames 30"), "");
    EXPECT_FALSE(s->PopupShown("PopupSetting"));
    EXPECT_TRUE(s->Started()) << "closed by Escape, the settings give play back";

    GameController::Instance->flow().ShowContinue();
    ASSERT_EQ(s->Do("frames 20"), "");
    ASSERT_TRUE(s->PopupShown("PopupContinue"));
    ASSERT_EQ(s->Do("key escape"), "");
    ASSERT_EQ(s->Do("frames 20"), "");
    EXPECT_TRUE(s->PopupShown("PopupContinue")) << "the offer must be answered";
    EXPECT_FALSE(s->PopupShown("PopupSetting")) << "nothing opens over it";
}

}  // namespace
}  // namespace mw
