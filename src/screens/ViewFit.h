// Fits the play view to the screen. The view is laid out for a 9:16 phone: 160 world units tall and
// 90 wide. A taller screen shows the same width and more height, a wider one the same height and
// more width, so the world keeps its size beside the interface (which grows the same way). From
// there the view only zooms out, as far as it takes for three things to hold at once:
//  - the stack, turned any way, stays inside the screen's width and clear of the bars at the top and
//    the boosters at the bottom (its reach from its centre makes a circle that must fit);
//  - the stack stays above the tray;
//  - the tray shows whole, its panel inside the screen's width.
// The tray keeps its place above the bottom edge of the screen's safe area in interface units, so it
// stays clear of the banner and a home bar, and under the boosters, whatever the zoom.
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace mw {

class Camera;
class CanvasScaler;
class LevelController;
class RectTransform;
class Transform;

// A screen rectangle in pixels, origin at the bottom left.
struct PixelRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

struct ViewFitInput {
    glm::vec2 screen{540.0f, 960.0f};  // pixels
    float canvasScale = 0.5f;          // pixels per unit of the play screen's canvas
    float stackReach = 0.0f;           // world units from the stack's centre to its farthest point
    float trayWidth = 85.0f;           // world units: the tray's panel
    float trayHeight = 15.0f;
    float trayAboveBottom = 252.0f;    // canvas units from the safe area's bottom edge to the tray's centre
    float bottomInset = 0.0f;          // pixels from the screen's bottom edge to the safe area's
    std::vector<PixelRect> keepClear;  // the bars and buttons the stack must not reach
};

struct ViewFitResult {
    float orthographicSize = 80.0f;  // half the view's height, world units
    float trayY = -59.0f;            // world height of the tray's centre (the camera looks at y = 0)
};

inline constexpr float kViewHalfHeight = 80.0f;
inline constexpr float kViewHalfWidth = 45.0f;
// World units kept free around the stack and beside the tray.
inline constexpr float kViewMargin = 1.0f;

ViewFitResult FitView(const ViewFitInput& in);
// True when the stack, the tray and the bars all fit in the view of half height `size`.
bool ViewFits(const ViewFitInput& in, float size);
// The pixel rectangle of an element on a root canvas of `canvasSize` units shown at `canvasScale`
// pixels per unit: placed on it directly or inside panels placed on it (the safe area's), none of
// them turned or scaled.
PixelRect CanvasRectInPixels(const RectTransform& rt, glm::vec2 canvasSize, float canvasScale);

// Keeps the main camera and the tray fitted: refits when the screen changes size or safe area or a
// board is built, never otherwise (a frame at rest only compares a few numbers).
class ViewFitter : public Behaviour {
public:
    Camera* camera = nullptr;
    CanvasScaler* scaler = nullptr;  // the play screen's canvas
    Handle<LevelController> level;
    Transform* tray = nullptr;
    std::vector<RectTransform*> keepClear;  // elements directly on the play screen's canvas
    float cubeReach = 7.5f;                 // world units from a cube's centre to its farthest point
    float trayWidth = 85.0f;
    float trayHeight = 15.0f;
    float trayAboveBottom = 252.0f;

    void Update() override;
    // Fits now, whatever has changed.
    void Refit();
    const ViewFitResult& fitted() const { return fitted_; }
    float stackReach() const { return reach_; }

private:
    glm::ivec2 screen_{-1, -1};
    glm::vec4 safeArea_{-1.0f};
    int builds_ = -1;
    float reach_ = 0.0f;
    ViewFitResult fitted_;
};

}  // namespace mw
