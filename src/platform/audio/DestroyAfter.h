// Destroys its object once a number of seconds of unscaled time have passed since it was made:
// the end of a short sound object, which should go when its sound ends even while the game's time
// is frozen (a sound plays on in real time).
#pragma once

#include "platform/core/Behaviour.h"

namespace mw {

class DestroyAfter : public Behaviour {
public:
    explicit DestroyAfter(double seconds) : seconds_(seconds) {}

    void Awake() override;
    void Update() override;

    double seconds() const { return seconds_; }

private:
    double seconds_;
    double since_ = 0;
};

}  // namespace mw
