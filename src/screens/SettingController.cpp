// The settings popup: switches, fades, buttons and haptics.
#include "screens/SettingController.h"

#include "board/LevelController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Haptics.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/CanvasGroup.h"
#include "play/GameController.h"
#include "screens/SoundController.h"

namespace mw {

namespace {

void ShowIf(SceneObject* face, int value) {
    if (face != nullptr) face->SetActive(value != 0);
}

// A stored value the game never writes (say 5) counts as "not on": the press turns it on.
int Flipped(int value) { return value == 1 ? 0 : 1; }

LevelController* CurrentLevel() {
    return GameController::Instance != nullptr ? GameController::Instance->levelController : nullptr;
}

void SetVolume(AudioSource* source, int value) {
    if (source != nullptr) source->volume = static_cast<float>(value);
}

}  // namespace

void SettingController::Awake() {
    Instance = this;
    // Made now, not at the first press: a press is handled while the scene walks its systems, and a
    // system made then would be added to the list being walked.
    scene().System<LinkSystem>();
    const PrefStore* prefs = scene().prefs();
    Sound = prefs ? prefs->GetInt("Sound", 1) : 1;
    Music = prefs ? prefs->GetInt("Music", 1) : 1;
    Vibration = prefs ? prefs->GetInt("Vibration", 1) : 1;
    ShowIf(ObjectSoundOn, Sound);
    ShowIf(ObjectMusicOn, Music);
    ShowIf(ObjectVibrationOn, Vibration);
    gameObject()->SetActive(false);
}

void SettingController::OnDisable() {
    if (LevelController* level = CurrentLevel()) level->ReleasePlay(PlayHold::Settings);
}

void SettingController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SettingController::ShowSetting() {
    // Held while the popup is up: a level that settles or an ad that closes under it stays paused.
    if (LevelController* level = CurrentLevel()) level->HoldPlay(PlayHold::Settings);
    gameObject()->SetActive(true);
    // A show that interrupts a fade-out takes over from it: its blocker goes and its outcome is dropped.
    if (Che != nullptr) Che->SetActive(false);
    Fade(0.0f, 1.0f, nullptr);
}

void SettingController::HideSetting(int typeHide) {
    TypeHide = typeHide;
    if (Che != nullptr) Che->SetActive(true);
    Fade(1.0f, 0.0f, &SettingController::DoneHide);
}

void SettingController::ChangeAlpha(float value) {
    if (CanvasGroup != nullptr) CanvasGroup->alpha = value;
}

void SettingController::DoneHide() {
    // Switching off releases the popup's hold (OnDisable); play runs again only if nothing else
    // holds it and the level's start gate is open (not during a level load or after a victory).
    if (Che != nullptr) Che->SetActive(false);
    gameObject()->SetActive(false);
    if (TypeHide == 2) {
        if (GameController::Instance != nullptr) GameController::Instance->RestartLevel();
    } else if (TypeHide == 1) {
        if (showHome) showHome();
    }
}

void SettingController::OnButtonSound() {
    Click();
    Sound = Flipped(Sound);
    ShowIf(ObjectSoundOn, Sound);
    if (SoundController::Instance != nullptr) SetVolume(SoundController::Instance->Alert, Sound);
    Store("Sound", Sound);
}

void SettingController::OnButtonMusic() {
    Click();
    Music = Flipped(Music);
    ShowIf(ObjectMusicOn, Music);
    // The running loop itself: switched back on, it is heard at once, where it has got to.
    if (SoundController::Instance != nullptr) SetVolume(SoundController::Instance->NhacNen, Music);
    Store("Music", Music);
}

void SettingController::OnButtonVibration() {
    Click();
    Vibration = Flipped(Vibration);
    ShowIf(ObjectVibrationOn, Vibration);
    Store("Vibration", Vibration);
}

void SettingController::OnButtonBack() {
    Click();
    HideSetting(0);
}

void SettingController::OnButtonHome() {
    Click();
    HideSetting(1);
}

void SettingController::OnButtonRestart() {
    Click();
    HideSetting(2);
}

void SettingController::OnButtonChinhSach() { scene().System<LinkSystem>().OpenLink(privacyLink); }

void SettingController::Haptic() { Vibrate(10); }
void SettingController::HapticMedium() { Vibrate(20); }

void SettingController::Vibrate(int milliseconds) {
    if (Vibration == 0) return;
    scene().System<HapticsSystem>().Vibrate(milliseconds);
}

void SettingController::Fade(float from, float to, void (SettingController::*done)()) {
    fade_.Start(*this, from, to, [this](float value) { ChangeAlpha(value); },
                done != nullptr ? std::function<void()>([this, done] { (this->*done)(); }) : std::function<void()>());
}

void SettingController::Click() {
    if (SoundController::Instance != nullptr) SoundController::Instance->PlaySoundClick();
}

void SettingController::Store(const char* key, int value) {
    // Written now, on its own: a game killed right after the press keeps the new value.
    if (PrefStore* prefs = scene().prefs()) prefs->SetInt(key, value);
}

}  // namespace mw
