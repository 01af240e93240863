// A burst of confetti and stars over a screen: its pieces (images the scene made) are thrown up from
// a point, fall and spin, and fade at the end. With less motion they do not fly: they fade in where
// they would have come to rest, stand still, and fade out the same.
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec2.hpp>

#include <vector>

namespace mw {

class Image;

class ConfettiBurst : public Behaviour {
public:
    // The pieces, children of one rectangle; each is switched off between bursts.
    std::vector<Image*> pieces;
    // Where they start, in the units of their parent, and how they fly (units per second).
    glm::vec2 origin{0.0f};
    float speedMin = 900.0f;
    float speedMax = 1700.0f;
    float spreadDegrees = 65.0f;  // either side of straight up
    float gravity = 2000.0f;
    float spinMax = 540.0f;  // degrees per second
    // Where still pieces stand around the origin (less motion), half width and height.
    glm::vec2 restArea{460.0f, 420.0f};
    float lifetime = 1.8f;
    float fadeSeconds = 0.4f;

    // Starts a burst (a running one starts again).
    void Play();
    void Stop();
    bool playing() const { return age_ >= 0.0f; }
    // This burst stands still (less motion was on when it started).
    bool still() const { return still_; }

    void Update() override;
    void OnDisable() override { Stop(); }

private:
    struct Flight {
        glm::vec2 at{0.0f};
        glm::vec2 velocity{0.0f};
        float angle = 0.0f;
        float spin = 0.0f;
    };
    void Place(size_t i, float fade);
    std::vector<Flight> flights_;
    float age_ = -1.0f;
    bool still_ = false;
};

}  // namespace mw
