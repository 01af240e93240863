// The settings popup: the three player switches (sound effects, music, vibration), read from the
// store when the popup is created, and the two haptic pulses. The switches are ints, 1 on and 0
// off, used directly as the volumes of the sounds they govern.
#pragma once

#include "platform/core/Behaviour.h"

namespace mw {

class SceneObject;

class SettingController : public Behaviour {
public:
    static inline int Sound = 1;
    static inline int Music = 1;
    static inline int Vibration = 1;
    // The one popup; the last one created wins.
    static inline SettingController* Instance = nullptr;

    // The "on" faces of the three switches, shown while their switch is nonzero.
    SceneObject* ObjectSoundOn = nullptr;
    SceneObject* ObjectMusicOn = nullptr;
    SceneObject* ObjectVibrationOn = nullptr;

    // Sets Instance, reads "Sound", "Music" and "Vibration" (1 when absent), shows the faces and
    // hides the popup.
    void Awake() override;
    void OnDestroy() override;

    // One pulse of 10 ms, or of 20 ms for the medium one, while vibration is on.
    void Haptic();
    void HapticMedium();

private:
    void Vibrate(int milliseconds);
};

}  // namespace mw
