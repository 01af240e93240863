/*
 * Turns the screen's safe area into panel anchors and reports screen changes to listeners. Awake
 * registers each fitter in a shared list and Start fits its panel. From then on the front fitter's
 * Update compares the screen with the shared records and raises the events or refits the panels.
 * OnDestroy takes a fitter off the list, which hands the watching to the next one.
 */
#include "screens/SafeAreaFitter.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace mw {

int ScreenEvent::AddListener(std::function<void()> listener) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void ScreenEvent::RemoveListener(int id) {
    // An id that is not in the list removes nothing, so removing twice is harmless.
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void ScreenEvent::Invoke() const {
    // A copy, so that a listener may add or remove listeners while it is called.
    const auto listeners = listeners_;
    // A listener removed by an earlier one during this call is still called, because the copy
    // holds it.
    for (const auto& [id, listener] : listeners)
        if (listener) listener();
}

void SafeAreaFitter::Awake() {
    // A second entry for the same fitter would get its panel fitted twice on each change.
    if (std::find(helpers.begin(), helpers.end(), this) == helpers.end()) helpers.push_back(this);
    canvas = gameObject()->GetComponent<Canvas>();
    rectTransform = canvas ? canvas->rectTransform() : gameObject()->GetComponent<RectTransform>();
    // Only the first fitter records the screen. A later one overwriting the records could hide a
    // change that the watcher has not compared yet.
    if (!screenChangeVarsInitialized) {
        const Screen& screen = scene().screen();
        lastOrientation = OrientationOf(screen);
        lastResolution = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
        lastSafeArea = screen.safeArea;
        screenChangeVarsInitialized = true;
    }
}

void SafeAreaFitter::Start() { ApplySafeArea(); }

void SafeAreaFitter::OnDestroy() {
    // The static functions read through this list, so a destroyed fitter must not stay in it.
    std::erase(helpers, this);
    if (helpers.empty()) ResetScreenRecords();
}

void SafeAreaFitter::ResetScreenRecords() {
    screenChangeVarsInitialized = false;
    lastOrientation = ScreenOrientation::Portrait;
    lastResolution = {0.0f, 0.0f};
    lastSafeArea = {0.0f, 0.0f, 0.0f, 0.0f};
    isLandscape_ = false;
}

void SafeAreaFitter::ApplySafeArea() {
    if (SafeAreaTransform == nullptr) return;
    const Screen& screen = scene().screen();
    const Rect pixels = canvas ? canvas->pixelRect()
                               : Rect{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) {
        // A minimised window has no pixels; anchors divided by zero would throw the panel away.
        Log::Warning("SafeAreaFitter: the canvas has no pixels; the panel keeps its anchors");
        return;
    }
    const glm::vec4 area = screen.safeArea;
    const glm::vec2 size{pixels.width, pixels.height};
    // The area is x, y, width, height in pixels, and anchors are fractions of the canvas. On a
    // 1000 by 2000 canvas, an area of 0, 100, 1000, 1800 gives anchors from (0, 0.05) to (1,
    // 0.95).
    SafeAreaTransform->SetAnchors(glm::vec2(area.x, area.y) / size,
                                  glm::vec2(area.x + area.z, area.y + area.w) / size);
}

void SafeAreaFitter::Update() {
    // One watcher for all fitters, so a change is announced once and not once per fitter.
    if (helpers.empty() || helpers.front() != this) return;
    const Screen& screen = scene().screen();
    if (!isPhoneOrTablet) {
        if (static_cast<float>(screen.width) != lastResolution.x ||
            static_cast<float>(screen.height) != lastResolution.y)
            ResolutionChanged();
        return;
    }
    // Both can change in one frame; listeners to the turn then run before the panels are refitted.
    if (OrientationOf(screen) != lastOrientation) OrientationChanged();
    if (screen.safeArea != lastSafeArea) SafeAreaChanged();
}

void SafeAreaFitter::OrientationChanged() {
    const Screen& screen = scene().screen();
    // The records are updated before the event, so listeners read the new values and the next
    // frame does not announce the same turn again.
    lastOrientation = OrientationOf(screen);
    lastResolution = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    isLandscape_ = IsLandscape(lastOrientation);
    onOrientationChange.Invoke();
}

void SafeAreaFitter::SafeAreaChanged() {
    const glm::vec4 area = scene().screen().safeArea;
    if (area == lastSafeArea) return;
    lastSafeArea = area;
    // By index: a fitter made by a listener is appended and fitted too.
    for (size_t i = 0; i < helpers.size(); ++i) helpers[i]->ApplySafeArea();
}

void SafeAreaFitter::ResolutionChanged() {
    const Screen& screen = scene().screen();
    const glm::vec2 resolution{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    if (resolution == lastResolution) return;
    lastResolution = resolution;
    isLandscape_ = screen.height < screen.width;
    onResolutionChange.Invoke();
}

glm::vec2 SafeAreaFitter::GetCanvasSize() {
    if (helpers.empty()) {
        Log::Warning("SafeAreaFitter: no fitter is registered; the canvas size is zero");
        return {0.0f, 0.0f};
    }
    const RectTransform* rt = helpers.front()->rectTransform;
    if (rt == nullptr) {
        Log::Warning("SafeAreaFitter: the first fitter has no rectangle; the canvas size is zero");
        return {0.0f, 0.0f};
    }
    return rt->sizeDelta();
}

glm::vec2 SafeAreaFitter::GetSafeAreaSize() {
    // The first fitter may have no panel, so the search goes on to later ones before falling back
    // to the canvas size.
    for (const SafeAreaFitter* fitter : helpers)
        if (fitter->SafeAreaTransform != nullptr) return fitter->SafeAreaTransform->sizeDelta();
    return GetCanvasSize();
}

}  // namespace mw
