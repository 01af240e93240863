#include "screens/ViewFit.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

float DistanceToRect(glm::vec2 p, const PixelRect& r) {
    const glm::vec2 d = glm::max(glm::max(r.min - p, p - r.max), glm::vec2(0.0f));
    return glm::length(d);
}

}  // namespace

bool ViewFits(const ViewFitInput& in, float size) {
    if (size <= 0.0f || in.screen.x <= 0.0f || in.screen.y <= 0.0f) return false;
    const float ppu = in.screen.y / (2.0f * size);  // pixels per world unit
    const glm::vec2 centre = in.screen * 0.5f;
    // The tray's panel inside the width, with the margin the tray panel keeps at each side.
    if (in.trayWidth * ppu > in.screen.x - 2.0f * kViewMargin * ppu) return false;
    if (in.stackReach <= 0.0f) return true;
    const float radius = (in.stackReach + kViewMargin) * ppu;
    if (radius > centre.x || radius > centre.y) return false;
    // Above the tray's panel.
    const float trayTop = in.trayAboveBottom * in.canvasScale + in.bottomInset + 0.5f * in.trayHeight * ppu;
    if (centre.y - trayTop < radius) return false;
    for (const PixelRect& r : in.keepClear)
        if (DistanceToRect(centre, r) < radius) return false;
    return true;
}

ViewFitResult FitView(const ViewFitInput& in) {
    ViewFitResult out;
    if (in.screen.x <= 0.0f || in.screen.y <= 0.0f) return out;
    const float aspect = in.screen.x / in.screen.y;
    float size = std::max(kViewHalfHeight, kViewHalfWidth / aspect);
    if (!ViewFits(in, size)) {
        // Every check only gets easier as the view grows: find a size that fits, then the
        // smallest one to a hundredth of a unit.
        float lo = size, hi = size * 2.0f;
        for (int i = 0; i < 20 && !ViewFits(in, hi); ++i) {
            lo = hi;
            hi *= 2.0f;
        }
        while (hi - lo > 0.01f) {
            const float mid = 0.5f * (lo + hi);
            (ViewFits(in, mid) ? hi : lo) = mid;
        }
        size = hi;
    }
    out.orthographicSize = size;
    const float ppu = in.screen.y / (2.0f * size);
    out.trayY = (in.trayAboveBottom * in.canvasScale + in.bottomInset - 0.5f * in.screen.y) / ppu;
    return out;
}

PixelRect CanvasRectInPixels(const RectTransform& rt, glm::vec2 canvasSize, float canvasScale) {
    // The panels between the element and the canvas, outermost first.
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = &rt; r != nullptr && r->parts().canvas == nullptr; r = r->parentRect())
        chain.insert(chain.begin(), r);
    // Canvas units from its bottom left corner: in each parent, the anchors' span, grown by the
    // size, around the pivot.
    glm::vec2 min{0.0f};
    glm::vec2 size = canvasSize;
    for (const RectTransform* r : chain) {
        const glm::vec2 lo = min + r->anchorMin() * size;
        const glm::vec2 hi = min + r->anchorMax() * size;
        size = hi - lo + r->sizeDelta();
        const glm::vec2 pivot = lo + (hi - lo) * r->pivot() + r->anchoredPosition();
        min = pivot - r->pivot() * size;
    }
    return {min * canvasScale, (min + size) * canvasScale};
}

void ViewFitter::Update() {
    const Screen& s = scene().screen();
    const int builds = level != nullptr ? level->boardsBuilt() : 0;
    if (s.width == screen_.x && s.height == screen_.y && s.safeArea == safeArea_ && builds == builds_) return;
    screen_ = {s.width, s.height};
    safeArea_ = s.safeArea;
    builds_ = builds;
    Refit();
}

void ViewFitter::Refit() {
    if (camera == nullptr) return;
    const Screen& s = scene().screen();
    ViewFitInput in;
    in.screen = {static_cast<float>(s.width), static_cast<float>(s.height)};
    in.canvasScale = scaler != nullptr ? scaler->ScaleFactorFor(in.screen) : 0.5f;
    in.trayWidth = trayWidth;
    in.trayHeight = trayHeight;
    in.trayAboveBottom = trayAboveBottom;
    in.bottomInset = std::max(s.safeArea.y, 0.0f);
    // The reach of the board as built: its farthest cube's centre, plus a cube's own reach.
    reach_ = 0.0f;
    if (level != nullptr && level->xSize > 0 && level->ySize > 0) {
        float farthest = -1.0f;
        for (size_t i = 0; i < level->blocks.size(); ++i)
            if (level->blocks[i] >= 1)
                farthest = std::max(farthest, glm::length(level->GridPosition(static_cast<int>(i))));
        if (farthest >= 0.0f) reach_ = farthest + cubeReach;
    }
    in.stackReach = reach_;
    const glm::vec2 canvasSize = in.screen / in.canvasScale;
    in.keepClear.reserve(keepClear.size());
    for (const RectTransform* rt : keepClear)
        if (rt != nullptr && rt->gameObject()->activeSelf())
            in.keepClear.push_back(CanvasRectInPixels(*rt, canvasSize, in.canvasScale));
    fitted_ = FitView(in);
    camera->orthographicSize = fitted_.orthographicSize;
    if (tray != nullptr) {
        glm::vec3 p = tray->localPosition();
        p.y = fitted_.trayY;
        tray->SetLocalPosition(p);
    }
}

}  // namespace mw
