// PlayClock: the level's clock, the seconds allowed and the seconds used. What it shows and when a
// spent clock ends the attempt is the gameplay controller's; the continue gives seconds back.
#pragma once

namespace mw {

class PlayClock {
public:
    // A level's clock starts: `seconds` allowed (0 for none), nothing used.
    void Start(int seconds) {
        allowed_ = seconds;
        used_ = 0;
    }
    // The clock as a snapshot kept it.
    void Restore(int allowed, float used) {
        allowed_ = allowed;
        used_ = used;
    }
    void Run(float seconds) { used_ += seconds; }
    void GiveBack(float seconds) { used_ -= seconds; }

    int allowed() const { return allowed_; }
    float used() const { return used_; }
    bool spent() const { return used_ >= static_cast<float>(allowed_); }

private:
    int allowed_ = 0;
    float used_ = 0;
};

}  // namespace mw
