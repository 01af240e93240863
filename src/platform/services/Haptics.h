// Haptic feedback: vibrate for a number of milliseconds. The desktop and phone implementation is
// SDL's haptic device (a phone's vibrator, a game pad's rumble); where none exists, vibrations are
// skipped and that is logged once. The scene's haptics are reached through
// scene.System<HapticsSystem>(), which makes the SDL one at first use unless another was set.
#pragma once

#include "platform/core/Scene.h"

#include <memory>

struct _SDL_Haptic;

namespace mw {

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

class SdlHaptics final : public Haptics {
public:
    SdlHaptics() = default;
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // The device is looked for at the first vibration.
    void Vibrate(int milliseconds) override;
    bool hasDevice() const { return device_ != nullptr; }

private:
    void Open();
    bool tried_ = false;
    bool subsystem_ = false;
    _SDL_Haptic* device_ = nullptr;
};

class HapticsSystem final : public SceneSystem {
public:
    explicit HapticsSystem(Scene&) {}
    void Use(std::unique_ptr<Haptics> haptics) { haptics_ = std::move(haptics); }
    Haptics& haptics();
    void Vibrate(int milliseconds) { haptics().Vibrate(milliseconds); }

private:
    std::unique_ptr<Haptics> haptics_;
};

}  // namespace mw
