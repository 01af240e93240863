// The driver's play commands: taps and drags in script pixels (origin top left), button presses by
// handler or name with their failures, and the popups and tutorial dump keys.
#include "PlaySceneFixture.h"
#include "app/PlayDriver.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "screens/PopupContinue.h"

#include <gtest/gtest.h>

#include <utility>

namespace mw {
namespace {

// Writes down every pointer event a behaviour sees, with the frame and the input's position.
class PointerLog : public Behaviour {
public:
    struct Event {
        std::string what;
        long frame;
        glm::vec2 at;
    };
    std::vector<Event> events;

    void Update() override {
        const glm::vec2 p = input().mousePosition();
        const long f = time().frameCount;
        if (input().GetMouseButtonDown(0)) events.push_back({"down", f, p});
        else if (input().GetMouseButtonUp(0)) events.push_back({"up", f, p});
        else if (input().GetMouseButton(0)) events.push_back({"held", f, p});
    }
};

struct BareDriven {
    Scene scene;
    HeadlessBackend backend;
    FrameLoop loop{scene, backend};
    std::unique_ptr<Driver> driver = BuildDriver(loop);
    PointerLog* log = nullptr;
    BareDriven() {
        backend.ReadScreen(scene.screen());
        log = scene.CreateObject("log")->AddComponent<PointerLog>();
        scene.FlushNewBehaviours();
    }
};

TEST(PlayDriver, TapPressesAndReleasesAtTheScriptPointFlippedToTheInputOrigin) {
    BareDriven d;
    ASSERT_EQ(d.driver->Execute("tap 100 200"), "");
    ASSERT_EQ(d.log->events.size(), 2u);
    EXPECT_EQ(d.log->events[0].what, "down");
    EXPECT_EQ(d.log->events[1].what, "up");
    EXPECT_EQ(d.log->events[1].frame, d.log->events[0].frame + 1);
    for (const auto& e : d.log->events) EXPECT_EQ(e.at, glm::vec2(100, 760));
    EXPECT_EQ(InputToScript(d.scene, ScriptToInput(d.scene, {3, 7})), glm::vec2(3, 7));
}

TEST(PlayDriver, DragMovesInEveryFrameOfItsTime) {
    BareDriven d;
    ASSERT_EQ(d.driver->Execute("drag 0 960 540 0 0.1"), "");
    const auto& e = d.log->events;
    ASSERT_EQ(e.size(), 8u) << "down, six frames of movement, up";
    EXPECT_EQ(e.front().what, "down");
    EXPECT_EQ(e.front().at, glm::vec2(0, 0));
    EXPECT_EQ(e[3].at, glm::vec2(270, 480));
    EXPECT_EQ(e[6].at, glm::vec2(540, 960));
    EXPECT_EQ(e.back().what, "up");
    EXPECT_EQ(e.back().at, glm::vec2(540, 960));
    for (size_t i = 1; i < e.size(); ++i) EXPECT_EQ(e[i].frame, e[i - 1].frame + 1);
}

TEST(PlayDriver, RefusedPointerCommandsSayWhyAndSendNothing) {
    BareDriven d;
    const std::pair<const char*, const char*> cases[] = {
        {"tap -1 5", "x -1 is off the screen"},
        {"tap 541 5", "x 541 is off the screen"},
        {"tap 5 961", "y 961 is off the screen"},
        {"tap five 5", "'five' is not a number of pixels"},
        {"tap 5 nan", "'nan' is not a number of pixels"},
        {"drag 0 0 10 10 -1", "'-1' is not a number of seconds"},
        {"drag 0 0 10 999 1", "y 999 is off the screen"},
        {"drag 0 0 10 10 1e9", "more than 600 seconds"},
    };
    for (const auto& [line, reason] : cases) {
        const std::string error = d.driver->Execute(line);
        EXPECT_NE(error.find(reason), std::string::npos) << line << " -> " << error;
    }
    EXPECT_TRUE(d.log->events.empty());
}

TEST(PlayDriver, ButtonPressesTheVisibleOneAndExplainsWhenItCannot) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_EQ(s.Dump()["popups"], nlohmann::json::array());

    EXPECT_NE(s.Do("button OnButtonNoSuch").find("no button is named or handled by 'OnButtonNoSuch'"),
              std::string::npos);
    EXPECT_NE(s.Do("button OnButtonCancel").find("'OnButtonCancel' is hidden"), std::string::npos);

    auto* popup = s.scene.Find("PopupContinue")->GetComponent<PopupContinue>();
    popup->Show();
    ASSERT_EQ(s.Do("frames 20"), "");
    EXPECT_EQ(s.Dump()["popups"], nlohmann::json::array({"PopupContinue"}));
    ASSERT_EQ(s.Do("button ButtonCancel"), "") << "by object name";
    EXPECT_TRUE(popup->Che->activeSelf());
    EXPECT_NE(s.Do("button OnButtonCancel").find("is covered"), std::string::npos)
        << "the blocker takes the press during the fade-out";
    ASSERT_EQ(s.Do("frames 20"), "");
    EXPECT_EQ(s.Dump()["popups"], nlohmann::json::array());
    EXPECT_EQ(s.events.back(), "Fail_Level_1");
}

}  // namespace
}  // namespace mw
