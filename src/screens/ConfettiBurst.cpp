// ConfettiBurst: the pieces' flight, or their fade in place with less motion.
#include "screens/ConfettiBurst.h"

#include "board/PlayChoices.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace mw {

namespace {
constexpr float kDegrees = 3.14159265f / 180.0f;
}  // namespace

void ConfettiBurst::Play() {
    Random& random = scene().random();
    still_ = PlayChoices::lessMotion;
    flights_.assign(pieces.size(), Flight{});
    for (size_t i = 0; i < pieces.size(); ++i) {
        Flight& f = flights_[i];
        if (still_) {
            f.at = origin + glm::vec2(random.Range(-restArea.x, restArea.x), random.Range(-restArea.y, restArea.y));
        } else {
            const float heading = random.Range(-spreadDegrees, spreadDegrees) * kDegrees;
            const float speed = random.Range(speedMin, speedMax);
            f.at = origin;
            f.velocity = {std::sin(heading) * speed, std::cos(heading) * speed};
            f.spin = random.Range(-spinMax, spinMax);
        }
        f.angle = random.Range(0.0f, 360.0f);
        if (pieces[i] != nullptr) pieces[i]->gameObject()->SetActive(true);
    }
    age_ = 0.0f;
    for (size_t i = 0; i < pieces.size(); ++i) Place(i, still_ ? 0.0f : 1.0f);
}

void ConfettiBurst::Stop() {
    age_ = -1.0f;
    for (Image* piece : pieces)
        if (piece != nullptr) piece->gameObject()->SetActive(false);
}

void ConfettiBurst::Update() {
    if (age_ < 0.0f) return;
    const float dt = time().deltaTime;
    age_ += dt;
    if (age_ >= lifetime) {
        Stop();
        return;
    }
    // Fading out at the end; still pieces also fade in at the start.
    float fade = std::clamp((lifetime - age_) / fadeSeconds, 0.0f, 1.0f);
    if (still_) fade = std::min(fade, std::clamp(age_ / fadeSeconds, 0.0f, 1.0f));
    for (size_t i = 0; i < flights_.size(); ++i) {
        Flight& f = flights_[i];
        if (!still_) {
            f.velocity.y -= gravity * dt;
            f.velocity *= 1.0f / (1.0f + dt);  // the air slows them a little
            f.at += f.velocity * dt;
            f.angle += f.spin * dt;
        }
        Place(i, fade);
    }
}

void ConfettiBurst::Place(size_t i, float fade) {
    Image* piece = pieces[i];
    if (piece == nullptr) return;
    const Flight& f = flights_[i];
    if (RectTransform* rt = piece->rectTransform()) rt->SetAnchoredPosition(f.at);
    piece->transform()->SetLocalEulerAngles({0.0f, 0.0f, f.angle});
    if (piece->color.a != fade) piece->color.a = fade;
}

}  // namespace mw
