// The sound player: the game's clips, the two long-lived loops (the music and the countdown tick)
// and the short effects. The music is one of two pieces: the home piece while the home screen is
// up, the play piece otherwise; the loop changes its clip (starting the other piece from its
// beginning) once the screen has stayed changed for a moment, so a screen passing through does not
// cut the music twice. The effects are each played on a temporary child object that destroys itself when its
// clip has played (after the clip's length in unscaled time, see DestroyAfter). Every effect's
// volume is SettingController::Sound, so with sound off no effect object is made at all.
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace mw {

class AudioClip;
class AudioSource;
class Scene;
class Transform;

class SoundController : public Behaviour, public PlayContextUser {
public:
    // The first sound player created wins.
    static inline SoundController* Instance = nullptr;

    AudioClip* background = nullptr;      // the home screen's piece
    AudioClip* backgroundPlay = nullptr;  // the piece under play; the home piece when missing
    AudioClip* Win = nullptr;
    AudioClip* Click = nullptr;
    AudioClip* ClickBlock = nullptr;
    AudioClip* EatStar = nullptr;  // set on the scene; nothing plays it
    std::vector<AudioClip*> ListClickTang;  // crush sounds, index 0 for the first crush of a combo
    AudioClip* TicTic = nullptr;

    AudioSource* Music = nullptr;  // the music loop, set by PlayMusic
    AudioSource* Alert = nullptr;    // the tick loop, set by PlaySoundTicTic

    void Awake() override;
    void Start() override;
    // Follows the screen with the music piece.
    void Update() override;
    void OnDestroy() override;
    // In the background the music and every other sound hold where they are, as on a phone.
    void OnApplicationPause(bool paused) override;

    // One clip once, on a child object named `name` at world position `postion`; nothing is made
    // when `volume` is exactly 0 or there is no clip.
    void PlayOneShotClipAt(AudioClip* audioClip, const glm::vec3& postion, float volume, const std::string& name);
    // The same as a loop that stays; its source becomes Music. `Block` has no effect.
    void PlayLoopShotClipAt(AudioClip* audioClip, const glm::vec3& postion, float volume, const std::string& name,
                            bool Block = false);

    // Starts the music loop with the piece of the screen that is up.
    void PlayMusic();
    // The piece for the screen that is up now.
    AudioClip* MusicForScreen() const;
    // How long a new screen must stay before the music changes to its piece (unscaled seconds).
    static constexpr double kMusicSwitchDelay = 0.4;
    void PlaySoundTicTic();

    void PlaySoundClick();
    void PlaySoundClickBlock();
    void PlaySoundWin();
    // ListClickTang[index], clamped to the last clip; a negative index plays the first.
    void PlaySoundClickTang(int index);
    void PlaySoundEatStar() {}

private:
    AudioClip* pendingPiece_ = nullptr;
    double pendingSince_ = 0;
};

// The resource names of the game's clips under content/.
struct SoundClipNames {
    static constexpr const char* background = "Sounds/music_home";
    static constexpr const char* backgroundPlay = "Sounds/music_play";
    static constexpr const char* Win = "Sounds/victory";
    static constexpr const char* Click = "Sounds/click";
    static constexpr const char* ClickBlock = "Sounds/cube_tap";
    static constexpr const char* EatStar = "Sounds/star";
    static constexpr const char* TicTic = "Sounds/tick";
    // The crush clips are "Sounds/crush_1" ... "Sounds/crush_<kCrushClips>".
    static constexpr int kCrushClips = 8;
};

// For the scene builder: the sound player's object ("SoundController", under `parent` or at the
// root) with its clips loaded from the content folder. A clip that cannot be loaded stays null
// (logged once by the audio layer) and plays nothing.
SoundController* CreateSoundPlayer(Scene& scene, Transform* parent = nullptr);

}  // namespace mw
