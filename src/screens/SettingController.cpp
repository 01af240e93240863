#include "screens/SettingController.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Haptics.h"

namespace mw {

namespace {
void ShowIf(SceneObject* face, int value) {
    if (face != nullptr) face->SetActive(value != 0);
}
}  // namespace

void SettingController::Awake() {
    Instance = this;
    const PrefStore* prefs = scene().prefs();
    Sound = prefs ? prefs->GetInt("Sound", 1) : 1;
    Music = prefs ? prefs->GetInt("Music", 1) : 1;
    Vibration = prefs ? prefs->GetInt("Vibration", 1) : 1;
    ShowIf(ObjectSoundOn, Sound);
    ShowIf(ObjectMusicOn, Music);
    ShowIf(ObjectVibrationOn, Vibration);
    gameObject()->SetActive(false);
}

void SettingController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SettingController::Haptic() { Vibrate(10); }
void SettingController::HapticMedium() { Vibrate(20); }

void SettingController::Vibrate(int milliseconds) {
    if (Vibration == 0) return;
    scene().System<HapticsSystem>().Vibrate(milliseconds);
}

}  // namespace mw
