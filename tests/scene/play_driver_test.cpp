// The driver's play commands: taps and drags in script pixels (origin top left), button presses by
// handler or name with their failures, and the popups and tutorial dump keys.
#include "PlaySceneFixture.h"
#include "app/PlayDriver.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/physics/Physics.h"
#include "platform/ui/EventSystem.h"
#include "screens/PopupContinue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace mw {
namespace {

// Writes down every pointer event a behaviour sees, with the frame and the input's position.
class PointerLog : public Behaviour {
public:
    // One entry for each frame in which the left button is down, held or released.
    struct Event {
        std::string what;
        long frame;
        glm::vec2 at;
    };
    std::vector<Event> events;

    // Down is tested before up and held, so a frame adds at most one entry and the press frame is
    // not logged again as held. The number of entries is therefore the number of frames the button
    // was active, which the tests count on. A frame with no button activity adds nothing, so an
    // empty log means that no press came through.
    void Update() override {
        const glm::vec2 p = input().mousePosition();
        const long f = time().frameCount;
        if (input().GetMouseButtonDown(0)) events.push_back({"down", f, p});
        else if (input().GetMouseButtonUp(0)) events.push_back({"up", f, p});
        else if (input().GetMouseButton(0)) events.push_back({"held", f, p});
    }
};

// A driver over an otherwise empty scene, with no level and no interface. The member order
// matters: the loop keeps hold of the scene and the backend and the driver is built from the loop,
// so each must be declared after what it uses.
struct BareDriven {
    Scene scene;
    HeadlessBackend backend;
    FrameLoop loop{scene, backend};
    std::unique_ptr<Driver> driver = BuildDriver(loop);
    // Borrowed from the scene, which made the component; it is not deleted here.
    PointerLog* log = nullptr;
    BareDriven() {
        // The screen is read before any command runs, since script points are checked against its
        // size and flipped by its height.
        backend.ReadScreen(scene.screen());
        log = scene.CreateObject("log")->AddComponent<PointerLog>();
        scene.FlushNewBehaviours();
    }
};

// Script y counts from the top and input y from the bottom, so on a screen 960 high the script's
// 200 arrives as 960 - 200 = 760. Exactly two entries on neighbouring frames also prove that no
// held frame lies between press and release.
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

// The 0.1 seconds make six frames of 1/60 second. The press is entry 0 at the start point, entries
// 1 to 6 are the movement, and the release is entry 7 at the end point. Entry 3 is half way, 3/6
// of 540 and of 960, so (270, 480). The movement has to reach the end before the button goes up.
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

// The limits are inclusive: 541 and 961 are refused here, while the drag test above uses 960 and
// 540 as valid coordinates. "nan" needs a case of its own because C number parsing accepts it and
// it fails every range comparison.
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
    // All cases share one driver, so this covers the whole table. The drag to y 999 has a valid
    // start, yet even its press must not be sent: the complete line is checked before the first
    // event.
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
    EXPECT_TRUE(popup->blocker->activeSelf());
    EXPECT_NE(s.Do("button OnButtonCancel").find("is covered"), std::string::npos)
        << "the blocker takes the press during the fade-out";
    ASSERT_EQ(s.Do("frames 20"), "");
    EXPECT_EQ(s.Dump()["popups"], nlohmann::json::array());
    EXPECT_NE(std::find(s.events.begin(), s.events.end(), "Fail_Level_1"), s.events.end());
}

// The faded panel is made first, so a lookup that stopped at the first button with this handler
// would choose the wrong one. The buttons stand 300 above and 300 below the centre and are 100
// high, so neither covers the other and only the panel's alpha tells them apart.
TEST(PlayDriver, ButtonSharedByTwoPanelsPressesTheVisibleOne) {
    BareDriven d;
    SceneObject* canvas = d.scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    int clicks[2] = {0, 0};
    SceneObject* panels[2] = {};
    for (int i = 0; i < 2; ++i) {
        panels[i] = d.scene.CreateObject(i == 0 ? "Faded" : "Shown", canvas->transform());
        panels[i]->AddComponent<RectTransform>()->Stretch();
        panels[i]->AddComponent<CanvasGroup>()->alpha = i == 0 ? 0.0f : 1.0f;
        auto* rt = d.scene.CreateObject("Button", panels[i]->transform())->AddComponent<RectTransform>();
        rt->SetSizeDelta({200, 100});
        rt->SetAnchoredPosition({0.0f, i == 0 ? 300.0f : -300.0f});
        rt->gameObject()->AddComponent<Image>();
        // The listener captures this pointer by value, so each button keeps its own counter after
        // the loop variable is gone.
        int* counter = &clicks[i];
        rt->gameObject()->AddComponent<Button>()->AddListener("OnButtonRestart", [counter] { ++*counter; });
    }
    d.scene.FlushNewBehaviours();
    ASSERT_EQ(d.driver->Execute("button OnButtonRestart"), "");
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 1);
    // With the shown panel off, the faded one is the only candidate left; the command must report
    // it as hidden and not fall back to pressing it.
    panels[1]->SetActive(false);
    EXPECT_EQ(d.driver->Execute("button OnButtonRestart"), "button: 'OnButtonRestart' is hidden");
    EXPECT_EQ(clicks[0], 0) << "a faded-out button is not pressed";
}

TEST(PlayDriver, TapCubeTakesThatCubeOrSaysWhyNot) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path(), [](PrefStore& store) {
        store.SetInt("CurrentLevel", 2);
        store.SetInt("Tutorial", 1);
    });
    ASSERT_TRUE(s.HasPlayLoop()) << "the dump has no tray";
    ASSERT_TRUE(s.WaitForPlay());
    const std::vector<int> grid = s.Grid();
    int empty = -1;
    // Stops at the first cell whose value is below 1, which is how the grid marks a place with no
    // cube to take.
    for (int cell = 0; cell < static_cast<int>(grid.size()) && empty < 0; ++cell)
        if (grid[cell] < 1) empty = cell;
    ASSERT_GE(empty, 0);
    EXPECT_EQ(s.Do("tap-cube " + std::to_string(empty)), "tap-cube: cell " + std::to_string(empty) + " holds no cube on the board");
    EXPECT_EQ(s.Do("tap-cube 100000"), "tap-cube: cell 100000 holds no cube on the board");
    EXPECT_NE(s.Do("tap-cube x").find("not a whole number"), std::string::npos);

    // Every cube the command accepts is the one that lands in the tray.
    int taken = 0;
    // The loop walks the grid as it was before any tap. That is enough because it moves forward
    // only and visits each cell once. A cube hidden behind others is an accepted refusal and is
    // passed over; any other reason fails the test.
    for (int cell = 0; cell < static_cast<int>(grid.size()) && taken < 2; ++cell) {
        if (grid[cell] < 1) continue;
        const std::string error = s.Do("tap-cube " + std::to_string(cell));
        if (!error.empty()) {
            EXPECT_NE(error.find("cannot be tapped: it is not visible from the camera"), std::string::npos) << error;
            continue;
        }
        ++taken;
        ASSERT_EQ(s.Do("frames 30"), "");
        const nlohmann::json tray = s.Tray();
        bool inTray = false;
        // Tray entries carry the number of the cell the cube came from, so the id tells exactly
        // which cube was taken, not just which picture.
        for (const auto& c : tray) inTray = inTray || c["id"] == cell;
        EXPECT_TRUE(inTray) << "cell " << cell << " tray " << tray.dump();
        EXPECT_EQ(s.Grid()[cell], -1);
        EXPECT_NE(s.Do("tap-cube " + std::to_string(cell)), "") << "a taken cube is off the board";
    }
    // Without this count, a board on which every tap was refused would pass with none of the tray
    // checks run.
    EXPECT_EQ(taken, 2);
}

// Cell 2 is the cube the first tutorial step asks for. Taking it moves StepTut from 0 to 1 while
// playTut stays true, as further steps follow.
TEST(PlayDriver, TutorialKeyFollowsTheSteps) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Do("wait 1"), "");
    EXPECT_EQ(s.Dump()["tutorial"], nlohmann::json({{"playTut", true}, {"StepTut", 0}}));
    ASSERT_EQ(s.Do("tap-cube 2"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    EXPECT_EQ(s.Dump()["tutorial"], nlohmann::json({{"playTut", true}, {"StepTut", 1}}));
}

// A camera looking along +z at a few unit cubes: A in front, B behind it and half hidden, C wholly
// hidden behind A, E off the screen, and a cube of another layer in front of B.
struct CubeView {
    Scene scene;
    Camera* camera = nullptr;
    CubeView() {
        SceneObject* eye = scene.CreateObject("Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetLocalPosition({0, 0, -100});
        camera = eye->AddComponent<Camera>();
        // Half the height of the view in world units: 960 pixels show 10 units, so a unit cube is
        // 96 pixels wide and anything beyond y = 5 is off the screen.
        camera->orthographicSize = 5;
        scene.FlushNewBehaviours();
    }
    SceneObject* Cube(const std::string& name, glm::vec3 at, int layer = 3) {
        SceneObject* o = scene.CreateObject(name);
        o->transform()->SetLocalPosition(at);
        o->layer = layer;
        o->AddComponent<BoxCollider>();
        scene.FlushNewBehaviours();
        return o;
    }
    // The cube a tap at the screen point would take, among the layer-3 cubes.
    SceneObject* Taken(glm::vec2 point) {
        // The mask 1 << 3 lets the ray meet layer 3 only, and the nearest hit wins.
        RaycastHit hit;
        return Physics::Raycast(scene, camera->ScreenPointToRay(point), hit, 2000, 1 << 3) ? hit.gameObject : nullptr;
    }
};

TEST(PlayDriver, TapPointOfACubeIsOneWhereItIsHitFirst) {
    CubeView v;
    SceneObject* a = v.Cube("A", {0, 0, 0});
    // B spans x -0.2 to 0.8 and A covers up to 0.5, so B's own centre at 0.3 is hidden. Only the
    // strip from 0.5 to 0.8 can be tapped, which forces a search beyond the centre.
    SceneObject* b = v.Cube("B", {0.3f, 0, 2});
    SceneObject* c = v.Cube("C", {0, 0, 4});
    SceneObject* e = v.Cube("E", {0, 40, 0});
    // Spans x 0.1 to 1.1 and so stands before all of B's free strip; B stays tappable only if
    // other layers are ignored.
    v.Cube("other layer", {0.6f, 0, -2}, 4);

    std::string why;
    for (SceneObject* cube : {a, b}) {
        const auto point = TapPointOf(v.scene, *v.camera, cube, why);
        ASSERT_TRUE(point) << cube->name() << ": " << why;
        EXPECT_EQ(v.Taken(*point), cube) << cube->name();
    }
    EXPECT_EQ(*TapPointOf(v.scene, *v.camera, a, why), glm::vec2(270, 480)) << "the projected centre first";

    EXPECT_FALSE(TapPointOf(v.scene, *v.camera, c, why));
    EXPECT_EQ(why, "it is not visible from the camera");
    EXPECT_FALSE(TapPointOf(v.scene, *v.camera, e, why));
    EXPECT_EQ(why, "it is not visible from the camera");

    // An interface element over the whole screen takes every press.
    SceneObject* canvas = v.scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    auto* cover = v.scene.CreateObject("Cover", canvas->transform())->AddComponent<RectTransform>();
    cover->Stretch();
    cover->gameObject()->AddComponent<Image>();
    v.scene.FlushNewBehaviours();
    // A was tappable a moment ago, so the cover alone causes this refusal, and its reason differs
    // from that of a cube hidden by cubes.
    EXPECT_FALSE(TapPointOf(v.scene, *v.camera, a, why));
    EXPECT_EQ(why, "it is covered by the interface");
}

}  // namespace
}  // namespace mw

namespace mw {
namespace {

// `level N` as a script's first line builds level N, not the level the store would start on (a
// stored level in progress included); the stored current level stays as it was.
TEST(PlayDriver, LevelAsTheFirstLineBuildsThatLevel) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path(), [](PrefStore& store) {
        store.SetInt("Tutorial", 1);
        store.SetInt("CurrentLevel", 3);
        store.SetInt("CachedLevel", 3);
        store.SetString("CachedLevelData", "2|2|1|1|1|1|-1");
        store.SetString("CachedLevelSelect", "");
    });
    // The script goes in whole through Run, so that `level` really is its first line.
    ASSERT_EQ(s.Run("level 7\nframes 5\n"), "");
    const nlohmann::json level = s.Dump()["level"];
    EXPECT_EQ(level["number"], 7);
    EXPECT_EQ(level["label"], "Level 7");
    EXPECT_GT(level["grid"].size(), 4u) << "the catalogue's level 7, not the stored board";
    // Read from the store itself: building level 7 for a script must not move the player's saved
    // progress.
    EXPECT_EQ(s.store->GetInt("CurrentLevel", 0), 3);
}

}  // namespace
}  // namespace mw
