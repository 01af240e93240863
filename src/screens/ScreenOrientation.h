// The screen's orientation as the layout code sees it, and which kind of device the game runs on.
#pragma once

#include "platform/core/Screen.h"

namespace mw {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The screen says only its size, so a screen wider than tall is taken as landscape-left and any other
// as portrait; the upside-down and landscape-right turns cannot be told apart from those.
inline ScreenOrientation OrientationOf(const Screen& screen) {
    return screen.width > screen.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

inline bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

// The desktop build is not a phone or tablet; the phone port is.
constexpr bool RunsOnPhoneOrTablet() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

}  // namespace mw
