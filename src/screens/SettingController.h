// The settings popup: the six player switches (sound effects, music, vibration, and the comfort
// choices relaxed, picture assist and less motion), read from the store when the popup is created
// and stored at every toggle, the popup's fades, its back, home, restart and privacy-policy
// buttons, and the two haptic pulses. The first three are ints, 1 on and 0 off, used directly as
// the volumes of the sounds they govern; the comfort choices live in PlayChoices.
#pragma once

#include "screens/FadePopup.h"

#include <functional>
#include <string>

namespace mw {

namespace keys {
struct IntKey;
}

class CanvasGroup;
class Text;

// What follows the settings popup's fade-out.
enum class SettingsOutcome {
    Back = 0,     // play goes on
    Home = 1,     // the home screen, when the game has one
    Restart = 2,  // the level starts again
};

class SettingController : public FadePopup<SettingsOutcome> {
public:
    SettingController() : FadePopup(PlayHold::Settings) {}

    static inline int Sound = 1;
    static inline int Music = 1;
    static inline int Vibration = 1;
    // The one popup; the last one created wins.
    static inline SettingController* Instance = nullptr;

    // The "on" faces of the six switches, shown while their switch is on.
    SceneObject* ObjectSoundOn = nullptr;
    SceneObject* ObjectMusicOn = nullptr;
    SceneObject* ObjectVibrationOn = nullptr;
    SceneObject* ObjectRelaxedOn = nullptr;
    SceneObject* ObjectPictureAssistOn = nullptr;
    SceneObject* ObjectLessMotionOn = nullptr;
    // The popup's group, whose alpha the fades drive.
    ::mw::CanvasGroup* CanvasGroup = nullptr;
    // `blocker` takes every press while the popup fades out; `TypeHide` is what follows it.

    // The privacy-policy document (a setting); only a plain https address is ever opened.
    std::string privacyLink;
    // The language button's caption: the language shown, in its own name.
    Text* languageLabel = nullptr;
    // Shows the home screen after the home button has closed the popup; empty while the game has
    // no home screen, and then the home button only closes the popup.
    std::function<void()> showHome;

    // Sets Instance, reads "Sound", "Music" and "Vibration" (1 when absent) and the comfort choices
    // (off when absent), shows the faces and hides the popup.
    void Awake() override;
    void OnDestroy() override;

    // Pauses play and fades the popup in.
    void ShowSetting() {
        returnTo_ = nullptr;
        Show();
    }
    // The same, for a screen that opened the settings in its place: `returnTo` runs once the popup
    // has closed to go on (its back, its close, the back key), so that the player lands where they
    // came from. Restart and home go where they always go.
    void ShowSetting(std::function<void()> returnTo) {
        Show();
        returnTo_ = std::move(returnTo);
    }
    // Fades it out behind the blocker; the end of the fade carries out `typeHide`.
    void HideSetting(SettingsOutcome typeHide) { Hide(typeHide); }
    void ChangeAlpha(float value) override;

    // Each toggle plays the click first, then flips its switch (1 becomes 0, anything else 1),
    // shows or hides its face, applies the volume and stores the value at once.
    void OnButtonSound();
    void OnButtonMusic();
    void OnButtonVibration();
    // The comfort choices flip the same way (stored 1 on, 0 off). Relaxed stops or resumes the
    // clock of the level in play where it stands; picture assist marks or unmarks the cubes of the
    // board and the tray at once.
    void OnButtonRelaxed();
    void OnButtonPictureAssist();
    void OnButtonLessMotion();
    void OnButtonBack();
    void OnButtonHome();
    void OnButtonRestart();
    // Opens the privacy policy in the browser (no click sound).
    void OnButtonPrivacy();
    // The language button: the next language of the list (the system's first, then every table in
    // the game's order), stored and shown at once on every screen.
    void OnButtonLanguage();
    // Stores `choice` ("fr", or "" for the system's language) and shows it at once.
    void ChooseLanguage(const std::string& choice);

    // One pulse of 10 ms, or of 20 ms for the medium one, while vibration is on.
    void Haptic();
    void HapticMedium();

private:
    void CarryOut(SettingsOutcome outcome) override;
    void Vibrate(int milliseconds);
    void Click() const;
    void Store(const keys::IntKey& key, int value);
    void FlipChoice(bool& choice, SceneObject* face, const keys::IntKey& key);
    void ShowLanguage();

    // Whether play ran when the popup opened: closing resumes only a level that was being played.
    std::function<void()> returnTo_;
};

}  // namespace mw
