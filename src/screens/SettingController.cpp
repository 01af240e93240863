// The settings popup: switches, fades, buttons and haptics.
#include "screens/SettingController.h"

#include "board/LevelController.h"
#include "board/PlayChoices.h"
#include "screens/PlayRequests.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SoleInstance.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Haptics.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/SoundController.h"
#include "store/StoreKeys.h"
#include "text/Texts.h"

#include <algorithm>
#include <vector>

namespace mw {

namespace {

void ShowIf(SceneObject* face, int value) {
    if (face != nullptr) face->SetActive(value != 0);
}

// A stored value the game never writes (say 5) counts as "not on": the press turns it on.
int Flipped(int value) { return value == 1 ? 0 : 1; }

void SetVolume(AudioSource* source, int value) {
    if (source != nullptr) source->volume = static_cast<float>(value);
}

}  // namespace

void SettingController::Awake() {
    if (!ClaimSoleInstance(Instance, *this, "settings popup")) return;
    // Made now, not at the first press: a press is handled while the scene walks its systems, and a
    // system made then would be added to the list being walked.
    scene().System<LinkSystem>();
    const PrefStore* prefs = scene().prefs();
    Sound = prefs ? keys::Sound.Get(*prefs) : keys::Sound.fallback;
    Music = prefs ? keys::Music.Get(*prefs) : keys::Music.fallback;
    Vibration = prefs ? keys::Vibration.Get(*prefs) : keys::Vibration.fallback;
    ShowIf(ObjectSoundOn, Sound);
    ShowIf(ObjectMusicOn, Music);
    ShowIf(ObjectVibrationOn, Vibration);
    PlayChoices::relaxed = prefs && keys::Relaxed.Get(*prefs) == 1;
    PlayChoices::pictureMarks = prefs && keys::PictureAssist.Get(*prefs) == 1;
    PlayChoices::lessMotion = prefs && keys::LessMotion.Get(*prefs) == 1;
    ShowIf(ObjectRelaxedOn, PlayChoices::relaxed);
    ShowIf(ObjectPictureAssistOn, PlayChoices::pictureMarks);
    ShowIf(ObjectLessMotionOn, PlayChoices::lessMotion);
    // A board built before the popup woke is marked now.
    if (LevelController* level = peers().level.get()) level->marks.ApplyPictureMarks();
    ShowLanguage();
    gameObject()->SetActive(false);
}

void SettingController::OnDestroy() {
    ReleaseSoleInstance(Instance, *this);
}

void SettingController::ChangeAlpha(float value) {
    if (CanvasGroup != nullptr) CanvasGroup->alpha = value;
}

void SettingController::CarryOut(SettingsOutcome outcome) {
    // The popup's hold went when it switched off; play runs again only if nothing else holds it and
    // the level's start gate is open (not during a level load or after a victory).
    const std::function<void()> returnTo = std::move(returnTo_);
    returnTo_ = nullptr;
    if (outcome == SettingsOutcome::Restart) {
        if (PlayRequests* game = peers().play.get()) game->RestartLevel();
    } else if (outcome == SettingsOutcome::Home) {
        if (showHome) showHome();
    } else if (returnTo) {
        returnTo();
    }
}

void SettingController::OnButtonSound() {
    Click();
    Sound = Flipped(Sound);
    ShowIf(ObjectSoundOn, Sound);
    if (SoundController* sound = peers().sound.get()) SetVolume(sound->Alert, Sound);
    Store(keys::Sound, Sound);
}

void SettingController::OnButtonMusic() {
    Click();
    Music = Flipped(Music);
    ShowIf(ObjectMusicOn, Music);
    // The running loop itself: switched back on, it is heard at once, where it has got to.
    if (SoundController* sound = peers().sound.get()) SetVolume(sound->Music, Music);
    Store(keys::Music, Music);
}

void SettingController::OnButtonVibration() {
    Click();
    Vibration = Flipped(Vibration);
    ShowIf(ObjectVibrationOn, Vibration);
    Store(keys::Vibration, Vibration);
}

void SettingController::FlipChoice(bool& choice, SceneObject* face, const keys::IntKey& key) {
    Click();
    choice = !choice;
    ShowIf(face, choice);
    Store(key, choice ? 1 : 0);
}

void SettingController::OnButtonRelaxed() { FlipChoice(PlayChoices::relaxed, ObjectRelaxedOn, keys::Relaxed); }

void SettingController::OnButtonPictureAssist() {
    FlipChoice(PlayChoices::pictureMarks, ObjectPictureAssistOn, keys::PictureAssist);
    if (LevelController* level = peers().level.get()) level->marks.ApplyPictureMarks();
}

void SettingController::OnButtonLessMotion() { FlipChoice(PlayChoices::lessMotion, ObjectLessMotionOn, keys::LessMotion); }

void SettingController::OnButtonBack() {
    Click();
    HideSetting(SettingsOutcome::Back);
}

void SettingController::OnButtonHome() {
    Click();
    HideSetting(SettingsOutcome::Home);
}

void SettingController::OnButtonRestart() {
    Click();
    HideSetting(SettingsOutcome::Restart);
}

void SettingController::OnButtonLanguage() {
    Click();
    Texts& texts = Texts::Of(scene());
    // "" (the system's) first, then each language; a choice the list lacks starts it over.
    std::vector<std::string> cycle{""};
    for (const std::string& code : texts.languages()) cycle.push_back(code);
    const auto at = std::find(cycle.begin(), cycle.end(), texts.choice());
    const size_t next = at == cycle.end() ? 0 : (static_cast<size_t>(at - cycle.begin()) + 1) % cycle.size();
    ChooseLanguage(cycle[next]);
}

void SettingController::ChooseLanguage(const std::string& choice) {
    // Stored first, on its own: a game killed right after the press keeps the choice.
    if (PrefStore* prefs = scene().prefs()) keys::Language.Set(*prefs, choice);
    Texts::Of(scene()).Choose(choice);
    ShowLanguage();
}

void SettingController::ShowLanguage() {
    Texts& texts = Texts::Of(scene());
    const std::string name = texts.NameOf(texts.language());
    if (texts.choice().empty()) texts.Bind(languageLabel, "settings.language_system", {{"language", name}});
    else texts.SetPlain(languageLabel, name);
}

void SettingController::OnButtonPrivacy() { scene().System<LinkSystem>().OpenLink(privacyLink); }

void SettingController::Haptic() { Vibrate(10); }
void SettingController::HapticMedium() { Vibrate(20); }

void SettingController::Vibrate(int milliseconds) {
    if (Vibration == 0) return;
    scene().System<HapticsSystem>().Vibrate(milliseconds);
}

void SettingController::Click() const {
    if (SoundController* sound = peers().sound.get()) sound->PlaySoundClick();
}

void SettingController::Store(const keys::IntKey& key, int value) {
    // Written now, on its own: a game killed right after the press keeps the new value.
    if (PrefStore* prefs = scene().prefs()) key.Set(*prefs, value);
}

}  // namespace mw
