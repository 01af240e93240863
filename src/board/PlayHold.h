// PlayHold: the reasons play can be held paused (LevelController::HoldPlay).
#pragma once

#include <cstdint>

namespace mw {

// Why play is held paused. Whatever covers play holds its own reason while it is up and releases
// only that one, so a screen closing under another never restarts play beneath it.
enum class PlayHold : std::uint8_t {
    ContinuePopup,
    VictoryPopup,
    CompleteCard,
    Settings,
    Advert,
    Home,
    LevelSelect,
    Puzzles,  // the puzzle collection and the new-fragment popup
    Screen,  // any other full screen over play
    SkinShop,
};

}  // namespace mw
