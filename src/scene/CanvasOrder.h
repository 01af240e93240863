// The order in which the screens' canvases are drawn, bottom to top, in one table: a canvas with a
// higher order is drawn over every canvas with a lower one (a screen opened from another must stand
// above it). Screens that never show together may share an order.
#pragma once

namespace mw::canvas_order {

inline constexpr int kPlayScreen = 0;       // the bars, the boosters, the tray's panel
inline constexpr int kChallengeMarks = 1;   // a challenge stage's wrong-move and life marks
inline constexpr int kMenus = 9;            // home, the level selection, the challenges, the puzzles
inline constexpr int kResultPopups = 10;    // continue, victory, the card, the new-fragment popup
inline constexpr int kSettings = 11;        // opened over the home screen and over play
inline constexpr int kAdBlocker = 500;      // catches taps while a full-screen ad is asked for
inline constexpr int kSaveNotice = 900;     // "Progress cannot be saved right now"
inline constexpr int kAdOverlay = 1000;     // the local ad network's ads and banner

static_assert(kPlayScreen < kChallengeMarks && kChallengeMarks < kMenus && kMenus < kResultPopups &&
                  kResultPopups < kSettings && kSettings < kAdBlocker && kAdBlocker < kSaveNotice &&
                  kSaveNotice < kAdOverlay,
              "the table runs bottom to top");

}  // namespace mw::canvas_order
