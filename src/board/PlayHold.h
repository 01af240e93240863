// PlayHold: the reasons play can be held paused, and PlayHolds, the one owner of the pause.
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

// The pause owner of a level (LevelController::holds). Play runs while the level's own start gate
// is open and nothing holds it; the level's `started` flag says so and is written here only. A hold
// taken twice is one hold; a release of a reason not held does nothing.
class PlayHolds {
public:
    explicit PlayHolds(bool& running) : running_(running) {}
    PlayHolds(const PlayHolds&) = delete;
    PlayHolds& operator=(const PlayHolds&) = delete;

    void HoldPlay(PlayHold why) {
        holds_ |= Bit(why);
        Refresh();
    }
    void ReleasePlay(PlayHold why) {
        holds_ &= ~Bit(why);
        Refresh();
    }
    bool PlayHeld(PlayHold why) const { return (holds_ & Bit(why)) != 0; }
    bool PlayHeld() const { return holds_ != 0; }
    // The level's own gate: open once every cube has settled, closed while a board is being built
    // and once the level is won.
    void SetStartGate(bool open) {
        startGate_ = open;
        Refresh();
    }
    bool StartGateOpen() const { return startGate_; }

private:
    static constexpr std::uint32_t Bit(PlayHold why) { return 1u << static_cast<unsigned>(why); }
    void Refresh() { running_ = startGate_ && holds_ == 0; }

    bool& running_;
    bool startGate_ = false;
    std::uint32_t holds_ = 0;
};

}  // namespace mw
