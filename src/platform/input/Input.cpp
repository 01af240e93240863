/*
 * Turns incoming events into per-frame state: held pointer and keys persist across frames, while
 * presses, releases and scrolling last until EndFrame. The held state is also the filter, since a
 * key press counts only when not yet held and a release only when held.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace mw {

float Input::GetAxis(std::string_view name) const {
    // Moving from x = 100 to 130 at sensitivity 0.1 reads 3.
    if (name == "Mouse X") return (position_.x - frameStart_.x) * sensitivity;
    if (name == "Mouse Y") return (position_.y - frameStart_.y) * sensitivity;
    return 0;
}

bool Input::Has(const std::vector<std::string>& list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

bool Input::GetKeyDown(std::string_view key) const { return Has(keysDown_, key); }
bool Input::GetKey(std::string_view key) const { return Has(keysHeld_, key); }
bool Input::GetKeyUp(std::string_view key) const { return Has(keysUp_, key); }

void Input::PointerDown(glm::vec2 position) {
    // A press jumps the pointer: the jump is not movement.
    position_ = position;
    frameStart_ = position;
    held_ = true;
    pressedThisFrame_ = true;
}

void Input::PointerMove(glm::vec2 position) { position_ = position; }

void Input::PointerUp(glm::vec2 position) {
    position_ = position;
    // A release without a press reports nothing; a tap within one frame sets both the pressed and
    // released flags.
    if (held_) releasedThisFrame_ = true;
    held_ = false;
}

void Input::KeyDown(std::string_view key) {
    if (Has(keysHeld_, key)) return;  // key repeat
    keysHeld_.emplace_back(key);
    keysDown_.emplace_back(key);
}

void Input::KeyUp(std::string_view key) {
    auto it = std::find(keysHeld_.begin(), keysHeld_.end(), key);
    if (it == keysHeld_.end()) return;
    keysHeld_.erase(it);
    keysUp_.emplace_back(key);
}

void Input::ReleaseAll() {
    if (held_) releasedThisFrame_ = true;
    held_ = false;
    // Held keys are reported as released, and their real KeyUp arriving later is ignored.
    for (auto& k : keysHeld_) keysUp_.push_back(k);
    keysHeld_.clear();
}

void Input::EndFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    scroll_ = {0, 0};
    // The next frame's movement is measured from here.
    frameStart_ = position_;
    if (!keysDown_.empty()) keysDown_.clear();
    if (!keysUp_.empty()) keysUp_.clear();
}

}  // namespace mw
