// A small user-interface tree for the tests: a scene with a canvas and helpers that make elements.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace mw::testing {

// Builds a scene with one canvas and gives tests short ways to add elements, press on them and
// compare points. SetUp makes the canvas first, and the element helpers build on one another: a
// button is an image, which is an element placed by a Layout. An untouched Layout is a 100 x 100
// box centred in its parent. Input takes effect when a frame runs, so a test acts, runs a frame
// and then looks.
struct Layout {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

class UiTest : public ::testing::Test {
protected:
    // An overlay canvas on a 1080 x 1920 screen at scale 1: world points are screen pixels.
    void SetUp() override {
        // The same size as the scaler's 1080 x 1920 reference, which gives scale 1. Fixtures that
        // need another scale change it after this SetUp.
        scene.screen().SetSize(1080, 1920);
        canvasObject = scene.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
        canvasObject->AddComponent<CanvasScaler>();
        scene.FlushNewBehaviours();
    }

    RectTransform* Element(const std::string& name, Transform* parent, const Layout& l) {
        SceneObject* o = scene.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        // Size and position are relative to the anchors: with both anchors at one point, the size
        // delta is the element's size.
        rt->SetAnchors(l.anchorMin, l.anchorMax);
        rt->SetPivot(l.pivot);
        rt->SetSizeDelta(l.size);
        rt->SetAnchoredPosition(l.position);
        return rt;
    }
    RectTransform* Element(const std::string& name, const Layout& l) { return Element(name, canvasObject->transform(), l); }

    Image* ImageAt(const std::string& name, Transform* parent, const Layout& l) {
        return Element(name, parent, l)->gameObject()->AddComponent<Image>();
    }

    // A button with an image, counting its clicks under the handler name.
    Button* ButtonAt(const std::string& name, Transform* parent, const Layout& l, int* clicks,
                     const std::string& handler = "OnButtonTest") {
        Image* image = ImageAt(name, parent, l);
        auto* b = image->gameObject()->AddComponent<Button>();
        b->targetGraphic = image;
        // The handler keeps the pointer, so the counter must outlive the button's last click.
        b->AddListener(handler, [clicks] { ++*clicks; });
        // Lets the new button take part at once, without a frame in between.
        scene.FlushNewBehaviours();
        return b;
    }

    void Tap(glm::vec2 p) {
        // Down and up arrive before the same frame, so this is the shortest possible tap.
        scene.input().PointerDown(p);
        scene.input().PointerUp(p);
        scene.Frame(1.0f / 60.0f);
    }

    EventSystem& events() { return scene.System<EventSystem>(); }

    // The pointers below refer to objects made by this scene and are of no use after it.
    Scene scene;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

inline void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Also compares depth. To ignore it, a test converts the point to glm::vec2 first, which picks the
// overload above.
inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace mw::testing
