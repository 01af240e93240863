// The CPU particle burst.
#include "platform/render/ParticleSystem.h"

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace mw {

// Runs a burst on the CPU: Play drops the old particles and emits new ones, Update picks scaled or
// unscaled frame time, and Simulate ages, moves and removes particles in place. The flag playing_
// gates the stepping and falls when the last particle dies or Stop is called. ColorOf and SizeOf
// derive the look from age over lifetime when asked, so a step stores only age and motion.
void ParticleSystem::Awake() {
    RenderComponent::Awake();
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    const Time& t = time();
    Simulate(scaledTime ? t.deltaTime : t.unscaledDeltaTime);
}

void ParticleSystem::Play() {
    particles_.clear();
    playing_ = true;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    particles_.clear();
    playing_ = false;
}

void ParticleSystem::Emit(int count) {
    Random& rng = random();
    const glm::vec3 origin = transform()->position();
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        // A direction uniform on the sphere.
        const float z = rng.Range(-1.0f, 1.0f);
        const float a = rng.Range(0.0f, glm::two_pi<float>());
        // The radius of the sphere's circle at height z: z = 0.6 gives r = 0.8. The max keeps
        // rounding from putting a negative number under the root.
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        const glm::vec3 dir{r * std::cos(a), r * std::sin(a), z};
        Particle p;
        p.position = origin;
        p.velocity = dir * rng.Range(startSpeedMin, startSpeedMax);
        // ColorOf and SizeOf divide by the lifetime, so it must stay above zero.
        p.lifetime = std::max(rng.Range(startLifetimeMin, startLifetimeMax), 1e-3f);
        p.size = rng.Range(startSizeMin, startSizeMax);
        p.spin = rng.Range(-3.0f, 3.0f);
        particles_.push_back(p);
    }
    if (count > 0) playing_ = true;
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // With drag 2 and dt 0.1 a particle keeps 0.8 of its velocity; from dt 0.5 on the factor stays
    // 0 instead of reversing the motion.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    size_t live = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
        // live never passes the particle being read, so survivors slide forward over dead ones in
        // their old order.
        particles_[live++] = p;
    }
    particles_.resize(live);
    if (particles_.empty()) {
        playing_ = false;
        if (deactivateWhenDone) gameObject()->SetActive(false);
    }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return glm::mix(startColor, endColor, glm::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * glm::mix(1.0f, endSizeFactor, glm::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

}  // namespace mw
