// A burst of particles simulated on the CPU (the crush explosions): emit N at once, each with a
// lifetime, a speed in a random direction, gravity and a colour and size over its life. It steps
// itself with the scene's frame time and can switch its object off when the last particle dies, so
// a pooled effect returns to its pool by itself.
#pragma once

#include "platform/render/RenderComponents.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace mw {

class ParticleSystem : public RenderComponent {
public:
    ParticleSystem() : RenderComponent(Kind::Particles) {}
    struct Particle {
        glm::vec3 position;  // world space
        glm::vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float spin = 0;
    };

    // Settings of the burst.
    int burstCount = 24;
    float startLifetimeMin = 0.4f;
    float startLifetimeMax = 0.8f;
    float startSpeedMin = 20.0f;
    float startSpeedMax = 60.0f;
    float startSizeMin = 2.0f;
    float startSizeMax = 4.0f;
    float endSizeFactor = 0.2f;  // size at the end of life, times the start size
    glm::vec3 gravity{0, -120.0f, 0};
    float drag = 2.0f;  // velocity lost per second, as a fraction
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 0};
    std::string sprite{"ui/soft"};
    int maxParticles = 256;
    bool playOnEnable = true;
    bool deactivateWhenDone = false;
    // Scaled time (false: unscaled, the effect goes on while the game is frozen).
    bool scaledTime = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Starts a burst at the object's position (the old particles go).
    void Play();
    void Stop();  // removes every particle
    // Adds `count` particles at the object's position (as many as fit).
    void Emit(int count);
    // Advances the particles by `dt` seconds (the scene calls it through Update).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle now, for the renderer.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
};

}  // namespace mw
