// The screens on a phone with a notch at the top and a home bar at the bottom: what must be seen and
// pressed stands inside the safe area, the backdrops still cover the whole screen, the turned stack
// stays clear of the moved bars, and a safe area that moves during play (the phone turned) is
// followed by the panels, the tray and the view.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "play/GameController.h"
#include "screens/SafeAreaFitter.h"
#include "screens/ViewFit.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <map>
#include <string>
#include <vector>

namespace mw {
namespace {

// Pixels kept free: 120 at the top, 60 at the bottom.
constexpr glm::vec4 kNotch{0, 120, 0, 60};

struct Box {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
};

// An element's rectangle in screen pixels from the bottom left, as the main camera shows it.
Box OnScreen(Scene& scene, SceneObject* object) {
    Box box;
    if (object == nullptr) return box;
    auto* rt = object->GetComponent<RectTransform>();
    if (rt == nullptr) return box;
    rt->LayoutChain();
    for (const glm::vec3& corner : rt->GetWorldCorners()) {
        const glm::vec3 p = Camera::main(scene)->WorldToScreenPoint(corner);
        box.min = glm::min(box.min, glm::vec2(p.x, p.y));
        box.max = glm::max(box.max, glm::vec2(p.x, p.y));
    }
    return box;
}

// The first object of `name` below `root` (the screens share names such as "Dim" and "Panel").
SceneObject* Below(Scene& scene, const std::string& root, const std::string& name) {
    SceneObject* r = scene.Find(root);
    if (r == nullptr) return nullptr;
    for (const auto& object : scene.objects())
        if (object->name() == name && object->transform() != r->transform() && object->transform()->IsChildOf(r->transform()))
            return object.get();
    return nullptr;
}

void ExpectInside(const Box& box, const glm::vec4& area, const std::string& what) {
    EXPECT_GE(box.min.x, area.x - 0.5f) << what;
    EXPECT_GE(box.min.y, area.y - 0.5f) << what;
    EXPECT_LE(box.max.x, area.x + area.z + 0.5f) << what;
    EXPECT_LE(box.max.y, area.y + area.w + 0.5f) << what;
}

void ExpectWholeScreen(const Box& box, const Screen& screen, const std::string& what) {
    EXPECT_NEAR(box.min.x, 0.0f, 0.5f) << what;
    EXPECT_NEAR(box.min.y, 0.0f, 0.5f) << what;
    EXPECT_NEAR(box.max.x, static_cast<float>(screen.width), 0.5f) << what;
    EXPECT_NEAR(box.max.y, static_cast<float>(screen.height), 0.5f) << what;
}

float TrayScreenY(Scene& scene) {
    const auto* game = scene.Find("GameController")->GetComponent<GameController>();
    return Camera::main(scene)->WorldToScreenPoint(game->flow().tray().PositionSelect.front()->position()).y;
}

// The widest board of the catalogue's early levels, which makes the view zoom out to keep clear.
void WideBoard(PrefStore& p) {
    p.SetInt("CurrentLevel", 506);
    p.SetInt("Tutorial", 1);
}

// A player past the tutorial, who starts on the home screen.
void ReturningPlayer(PrefStore& p) {
    p.SetInt("CurrentLevel", 12);
    p.SetInt("Tutorial", 1);
}

const char* const kBars[] = {"TopBar", "ClockPill"};
const char* const kBoosters[] = {"ButtonUndo", "ButtonHint"};

// The play screen as a session on `window` with `inset` shows it.
struct PlayLayout {
    glm::vec4 safeArea{0.0f};
    std::map<std::string, Box> parts;  // the bars, the boosters and the tray's panel
    float trayY = 0.0f;
    float stackRadius = 0.0f;  // pixels: the turned stack's circle around the screen's centre
};
PlayLayout PlayScreenOn(std::pair<int, int> window, glm::vec4 inset) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path(), WideBoard, window, inset);
    PlayLayout out;
    EXPECT_TRUE(s.WaitForPlay());
    out.safeArea = s.scene.screen().safeArea;
    for (const char* name : {"TopBar", "ClockPill", "ButtonUndo", "ButtonHint", "TrayPanel"})
        out.parts[name] = OnScreen(s.scene, s.scene.Find(name));
    out.trayY = TrayScreenY(s.scene);
    const auto* fit = s.scene.Find("PlayCanvas")->GetComponent<ViewFitter>();
    const float ppu = static_cast<float>(window.second) / (2.0f * Camera::main(s.scene)->orthographicSize);
    out.stackRadius = fit != nullptr ? (fit->stackReach() + kViewMargin) * ppu : 0.0f;
    return out;
}

TEST(SafeAreaScreens, ThePlayScreensBarsMoveBelowTheNotchAndTheBoostersAndTrayAboveTheHomeBar) {
    for (const auto& window : {std::pair{540, 960}, std::pair{540, 1170}}) {
        SCOPED_TRACE(::testing::Message() << window.first << "x" << window.second);
        const PlayLayout plain = PlayScreenOn(window, {0, 0, 0, 0});
        const PlayLayout notched = PlayScreenOn(window, kNotch);
        const glm::vec4 safe = notched.safeArea;
        ASSERT_EQ(safe, glm::vec4(0, 60, 540, static_cast<float>(window.second) - 180));

        // The same layout, moved by the inset at its edge: in interface units it is unchanged.
        for (const char* name : kBars) {
            const Box& was = plain.parts.at(name);
            const Box& is = notched.parts.at(name);
            ExpectInside(is, safe, name);
            EXPECT_NEAR(is.max.y, was.max.y - 120.0f, 0.5f) << name;
            EXPECT_NEAR(is.max.x - is.min.x, was.max.x - was.min.x, 0.5f) << name;
        }
        for (const char* name : kBoosters) {
            ExpectInside(notched.parts.at(name), safe, name);
            EXPECT_NEAR(notched.parts.at(name).min.y, plain.parts.at(name).min.y + 60.0f, 0.5f) << name;
        }
        // The tray (a world object) and its panel, which follows it, rise with the boosters.
        EXPECT_NEAR(notched.trayY, plain.trayY + 60.0f, 0.5f);
        ExpectInside(notched.parts.at("TrayPanel"), safe, "TrayPanel");
        // (Its centre: a view zoomed out for the stack shows the tray smaller.)
        const auto middle = [](const Box& b) { return 0.5f * (b.min.y + b.max.y); };
        EXPECT_NEAR(middle(notched.parts.at("TrayPanel")), middle(plain.parts.at("TrayPanel")) + 60.0f, 0.5f);

        // The turned stack's circle stays clear of the bars and the boosters where they now stand.
        const glm::vec2 centre = glm::vec2(window.first, window.second) * 0.5f;
        for (const auto& [name, b] : notched.parts) {
            if (name == "TrayPanel") continue;
            const glm::vec2 d = glm::max(glm::max(b.min - centre, centre - b.max), glm::vec2(0.0f));
            EXPECT_GE(glm::length(d), notched.stackRadius - 0.5f) << name << " is reached by the stack";
        }
    }
}

// Each screen opened from the home screen, on both phone shapes: its title, panel and buttons inside
// the safe area (shrunk where the 9:16 phone's safe area is shorter than the popup), a list inside
// its panel (a taller screen's taller list too), its dim over the whole screen.
TEST(SafeAreaScreens, TheHomeScreenAndItsScreensKeepTheirButtonsInsideAndTheirDimOverTheWholeScreen) {
    struct Case {
        const char* open;   // the home screen's button
        const char* root;   // the screen's root
        std::vector<std::string> parts;
        const char* close;  // a driver line back to the home screen
        const char* list;   // the list that must stay inside the screen's panel, if any
    };
    const Case cases[] = {
        {nullptr, "HomeUI", {"Ribbon", "ButtonPuzzle", "ButtonChallenge", "ButtonSkin", "ButtonLevels", "ButtonSetting",
                             "ButtonPlay", "Sheet"}, nullptr, nullptr},
        {"OnButtonLevels", "PopupLevel", {"Panel", "ButtonBack", "TitleBand"}, "button OnButtonBack", "ScrollView0"},
        {"OnButtonChallenge", "PopupChallenge", {"Panel", "ButtonBack", "TitleBand"}, "button OnButtonBack", "ScrollView"},
        {"OnButtonPuzzle", "PopupPuzzle", {"Panel", "ButtonBack", "TitleBand"}, "button OnButtonBack", "ScrollView"},
        {"OnButtonSkin", "PopupCubeSkin", {"Panel", "ButtonClose", "TitleBand", "Purse"}, "button HideFx", "SkinList"},
        {"OnButtonSetting", "PopupSetting", {"PanelShadow", "Panel", "ButtonBack", "TitleBand"}, "key escape", nullptr},
    };
    for (const auto& window : {std::pair{540, 960}, std::pair{540, 1170}}) {
        SCOPED_TRACE(::testing::Message() << window.first << "x" << window.second);
        test::SceneDataFolder data;
        test::PlaySession s(data.path(), ReturningPlayer, window, kNotch);
        // A returning player starts on the home screen; its play button shows last.
        for (int i = 0; i < 300 && !test::PlaySession::HomePlayShown(s.Dump()); ++i) ASSERT_EQ(s.Do("frames 1"), "");
        ASSERT_TRUE(test::PlaySession::HomePlayShown(s.Dump()));
        const Screen& screen = s.scene.screen();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.root);
            if (c.open != nullptr) {
                ASSERT_EQ(s.Do(std::string("button ") + c.open), "");
                ASSERT_EQ(s.Do("wait 1"), "");
            }
            ExpectWholeScreen(OnScreen(s.scene, Below(s.scene, c.root, "Dim")), screen, "the dim");
            for (const std::string& name : c.parts) {
                SceneObject* part = Below(s.scene, c.root, name);
                ASSERT_NE(part, nullptr) << name;
                ExpectInside(OnScreen(s.scene, part), screen.safeArea, name);
            }
            if (c.list != nullptr) {
                const Box panel = OnScreen(s.scene, Below(s.scene, c.root, "Panel"));
                ExpectInside(OnScreen(s.scene, Below(s.scene, c.root, c.list)),
                             {panel.min.x, panel.min.y, panel.max.x - panel.min.x, panel.max.y - panel.min.y}, c.list);
            }
            if (c.close != nullptr) {
                ASSERT_EQ(s.Do(c.close), "");
                ASSERT_EQ(s.Do("wait 1"), "");
            }
        }
    }
}

// On a phone the screen is watched: the safe area moves when it is turned.
TEST(SafeAreaScreens, ASafeAreaThatMovesDuringPlayMovesThePanelsTheTrayAndTheView) {
    const bool platform = SafeAreaFitter::isPhoneOrTablet;
    SafeAreaFitter::isPhoneOrTablet = true;
    {
        test::SceneDataFolder data;
        test::PlaySession s(data.path(), WideBoard, {540, 960});
        ASSERT_TRUE(s.WaitForPlay());
        const Box bar = OnScreen(s.scene, s.scene.Find("TopBar"));
        ASSERT_LT(bar.max.y, 960.0f) << "the bar is on the screen to begin with";
        const Box undo = OnScreen(s.scene, s.scene.Find("ButtonUndo"));
        const float tray = TrayScreenY(s.scene);
        const float size = Camera::main(s.scene)->orthographicSize;

        s.backend.SetSafeAreaInset(kNotch);
        ASSERT_EQ(s.Do("frames 2"), "");
        EXPECT_NEAR(OnScreen(s.scene, s.scene.Find("TopBar")).max.y, bar.max.y - 120.0f, 0.5f);
        EXPECT_NEAR(OnScreen(s.scene, s.scene.Find("ButtonUndo")).min.y, undo.min.y + 60.0f, 0.5f);
        EXPECT_NEAR(TrayScreenY(s.scene), tray + 60.0f, 0.5f);
        EXPECT_GT(Camera::main(s.scene)->orthographicSize, size) << "the wide stack needs more room between the bars";

        s.backend.SetSafeAreaInset({0, 0, 0, 0});
        ASSERT_EQ(s.Do("frames 2"), "");
        EXPECT_NEAR(OnScreen(s.scene, s.scene.Find("TopBar")).max.y, bar.max.y, 0.5f);
        EXPECT_NEAR(TrayScreenY(s.scene), tray, 0.5f);
        EXPECT_FLOAT_EQ(Camera::main(s.scene)->orthographicSize, size);
    }
    SafeAreaFitter::isPhoneOrTablet = platform;
}

}  // namespace
}  // namespace mw
