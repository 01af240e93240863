// The player's comfort choices from the settings popup, off unless the player turns them on: the
// game as it is meant to be played stays the default. The popup reads them from the store when it
// wakes and writes them at every press; play, the board and the decorations read them every frame,
// so a change shows at once.
#pragma once

namespace mw {

struct PlayChoices {
    // Timed levels run no clock and show "No limit"; the clock keeps what it had used, so turning
    // the choice off again resumes it where it stood.
    static inline bool relaxed = false;
    // Every picture gets a dark outline and a mark of its own in a corner of the face.
    static inline bool pictureMarks = false;
    // Spins, pulses and light streaks stand still, the stack stops when the finger leaves it, and
    // the screen-wide effects fade instead of fly.
    static inline bool lessMotion = false;
};

}  // namespace mw
