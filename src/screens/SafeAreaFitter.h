// SafeAreaFitter keeps a panel inside the screen's safe area (the part a notch or a rounded corner
// does not cover) and watches the screen for turns and resizes. Its records of the screen are static
// and shared by every fitter; only the first live fitter watches, and every fitter is re-fitted when
// the safe area moves.
#pragma once

#include "platform/core/Behaviour.h"
#include "screens/ScreenOrientation.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <utility>
#include <vector>

namespace mw {

class Canvas;
class RectTransform;

// A parameterless event for listeners outside the game. A listener keeps the id it was given and
// removes itself with it before it goes away.
class ScreenEvent {
public:
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Calls every listener present when the call began, in the order they were added.
    void Invoke() const;

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

class SafeAreaFitter : public Behaviour {
public:
    static inline ScreenEvent onOrientationChange;
    static inline ScreenEvent onResolutionChange;
    static bool isLandscape() { return isLandscape_; }

    // Every live fitter, in order of creation. When the last one is destroyed the screen records
    // below go back to their initial values, so the next scene's first fitter records its own screen.
    static inline std::vector<SafeAreaFitter*> helpers;
    static inline bool screenChangeVarsInitialized = false;
    static inline ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
    static inline glm::vec2 lastResolution{0.0f, 0.0f};
    static inline glm::vec4 lastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};

    // Whether the game runs on a phone or a tablet (turns and safe areas are watched) or on a desktop
    // (window resizes are watched). Set by the build; tests switch it.
    static inline bool isPhoneOrTablet = RunsOnPhoneOrTablet();

    Canvas* canvas = nullptr;
    RectTransform* rectTransform = nullptr;
    RectTransform* SafeAreaTransform = nullptr;  // the panel to fit; may be unset

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ApplySafeArea();

    // The size delta of the first fitter's own rectangle; of the first fitted panel. Zero, with a
    // logged warning, when no fitter is registered.
    static glm::vec2 GetCanvasSize();
    static glm::vec2 GetSafeAreaSize();

private:
    void OrientationChanged();
    void SafeAreaChanged();
    void ResolutionChanged();
    static void ResetScreenRecords();

    static inline bool isLandscape_ = false;
};

}  // namespace mw
