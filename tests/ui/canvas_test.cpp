// The canvas and its scaler: scale factors against the 1080 x 1920 reference, a camera canvas
// covering the view of an orthographic camera, and screen points to rectangle points and back.

#include "UiFixture.h"

#include "platform/render/Camera.h"
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

namespace mw::testing {
namespace {

struct ScaleCase {
    int width;
    int height;
    float match;
    float factor;
};

TEST(CanvasScalerTest, MatchesWidthOrHeightWithALogarithmicBlend) {
    const ScaleCase cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {1080, 1920, 1.0f, 1.0f},
        {540, 960, 0.0f, 0.5f},
        {540, 960, 1.0f, 0.5f},
        {1536, 2048, 0.0f, 1536.0f / 1080.0f},
        {1536, 2048, 1.0f, 2048.0f / 1920.0f},
        {1536, 2048, 0.5f, std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f)},
        {2160, 960, 0.5f, 1.0f},  // twice as wide, half as tall
        {0, 960, 0.0f, 1.0f},     // a minimised window
    };
    CanvasScaler scaler;
    for (const ScaleCase& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor({c.width, c.height}), c.factor, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    EXPECT_NEAR(scaler.ScaleFactorFor({1536, 2048}), 2048.0f / 1920.0f, 1e-5f);
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
    EXPECT_NEAR(scaler.ScaleFactorFor({1536, 2048}), 1536.0f / 1080.0f, 1e-5f);
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2.0f;
    EXPECT_EQ(scaler.ScaleFactorFor({1536, 2048}), 2.0f);
}

TEST_F(UiTest, CanvasSizeIsTheScreenInCanvasUnits) {
    scene.screen().SetSize(1536, 2048);
    canvasObject->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
    ExpectNear(canvas->size(), {1536.0f * 1920.0f / 2048.0f, 1920.0f});
    canvasObject->GetComponent<CanvasScaler>()->matchWidthOrHeight = 0.0f;
    ExpectNear(canvas->size(), {1080.0f, 2048.0f * 1080.0f / 1536.0f});
}

// The game's view: an orthographic camera of size 80 on a 540 x 960 screen, the canvas 100 in
// front of it, so 1080 x 1920 canvas units cover 90 x 160 world units.
class CameraCanvasTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene.screen().SetSize(540, 960);
        SceneObject* camObject = scene.CreateObject("Main Camera");
        camObject->transform()->SetPosition({10, 20, -50});
        camera = camObject->AddComponent<Camera>();
        camera->orthographicSize = 80;
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        scene.FlushNewBehaviours();
    }
    Camera* camera = nullptr;
};

TEST_F(CameraCanvasTest, CanvasCoversTheCameraView) {
    RectTransform* corner = Element("StarCounter", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {108, 192}});
    const auto corners = corner->GetWorldCorners();
    // The view's upper-right corner at the canvas plane, and a tenth of the view's width and height.
    ExpectNear(corners[2], {10 + 45, 20 + 80, 50});
    ExpectNear(corners[0], {10 + 45 - 9, 20 + 80 - 16, 50});
    ExpectNear(glm::vec2(camera->WorldToScreenPoint(corners[2])), {540, 960});
    ExpectNear(glm::vec2(canvas->WorldToScreenPoint(corner->WorldCenter())), {540 - 27, 960 - 48});
}

TEST_F(CameraCanvasTest, ScreenPointsRoundTripThroughRectangles) {
    RectTransform* panel = Element("Panel", {{0.25f, 0.5f}, {0.25f, 0.5f}, {0, 1}, {40, -60}, {300, 200}});
    RectTransform* tilted = Element("Tilted", panel->transform(), {});
    tilted->transform()->SetLocalEulerAngles({0, 0, 30});
    tilted->transform()->SetLocalScale({2, 0.5f, 1});
    const glm::vec2 points[] = {{0, 0}, {270, 480}, {100.5f, 700.25f}, {539, 959}, {-20, 1000}};
    for (RectTransform* rt : {panel, tilted}) {
        for (const glm::vec2 p : points) {
            glm::vec2 local;
            ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, p, local));
            const glm::vec3 world = rt->transform()->TransformPoint(glm::vec3(local, 0));
            ExpectNear(glm::vec2(camera->WorldToScreenPoint(world)), p, 1e-2f);
        }
    }
    // The panel's pivot is its upper-left corner: a point just inside it is local (+, -).
    const glm::vec2 pivotOnScreen = canvas->WorldToScreenPoint(panel->transform()->position());
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, pivotOnScreen + glm::vec2(5, -5), local));
    ExpectNear(local, {10, -10}, 1e-2f);  // 0.5 pixels per canvas unit
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(panel, pivotOnScreen + glm::vec2(5, -5)));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(panel, pivotOnScreen + glm::vec2(-5, -5)));
}

TEST_F(CameraCanvasTest, PressesReachButtonsThroughTheCamera) {
    int clicks = 0;
    // 200 x 100 canvas units in the upper-left corner: 100 x 50 pixels on this screen.
    Button* undo = ButtonAt("ButtonUndo", canvasObject->transform(), {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100}}, &clicks,
                            "OnButtonUndo");
    EXPECT_EQ(events().Raycast({99, 911}).button, undo);
    EXPECT_EQ(events().Raycast({101, 911}).button, nullptr);
    EXPECT_EQ(events().Raycast({50, 909}).button, nullptr);

    EXPECT_EQ(events().FindButton("OnButtonUndo"), undo);
    const EventSystem::PressResult r = events().Press(undo);
    EXPECT_EQ(r.outcome, EventSystem::PressOutcome::Tapped);
    ExpectNear(r.point, {50, 935}, 1e-2f);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CameraCanvasTest, TheRootCanvasReportsItsSizeAsItsSizeDelta) {
    ExpectNear(canvas->rectTransform()->sizeDelta(), {1080, 1920});
    scene.screen().SetSize(1536, 2048);
    ExpectNear(canvas->rectTransform()->sizeDelta(), {1080, 2048.0f * 1080.0f / 1536.0f});
}

TEST_F(CameraCanvasTest, AnElementScaledToNothingHasNoPoint) {
    RectTransform* popup = Element("Popup", {});
    popup->transform()->SetLocalScale({0, 0, 0});
    glm::vec2 local{7, 7};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(popup, {270, 480}, local));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(popup, {270, 480}));
}

}  // namespace
}  // namespace mw::testing
