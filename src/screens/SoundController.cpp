#include "screens/SoundController.h"

#include "board/LevelController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/DestroyAfter.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SoleInstance.h"
#include "screens/SettingController.h"

#include <algorithm>

namespace mw {

void SoundController::Awake() {
    ClaimSoleInstance(Instance, *this, "sound controller");
}

void SoundController::Start() {
    PlayMusic();
    PlaySoundTicTic();
}

AudioClip* SoundController::MusicForScreen() const {
    const LevelController* level = peers().level.get();
    const bool home = level == nullptr || level->holds.PlayHeld(PlayHold::Home);
    return home || backgroundPlay == nullptr ? background : backgroundPlay;
}

void SoundController::Update() {
    if (Music == nullptr || Instance != this) return;
    AudioClip* wanted = MusicForScreen();
    const double now = scene().time().unscaledTime;
    if (wanted == Music->clip || wanted == nullptr) {
        pendingPiece_ = nullptr;
        return;
    }
    if (wanted != pendingPiece_) {
        pendingPiece_ = wanted;
        pendingSince_ = now;
        return;
    }
    // Not while the game is in the background: the mixer holds every sound there.
    if (now - pendingSince_ < kMusicSwitchDelay || scene().System<AudioSystem>().mixer().allPaused()) return;
    Music->clip = wanted;
    Music->Play();
    pendingPiece_ = nullptr;
}

void SoundController::OnApplicationPause(bool paused) {
    if (Instance != this) return;
    scene().System<AudioSystem>().mixer().PauseAll(paused);
}

void SoundController::OnDestroy() {
    ReleaseSoleInstance(Instance, *this);
}

void SoundController::PlayOneShotClipAt(AudioClip* audioClip, const glm::vec3& postion, float volume,
                                        const std::string& name) {
    // The exact comparison works for the volume settings because they are ints: 0 converts to
    // exactly 0.0f.
    if (volume == 0.0f || audioClip == nullptr) return;
    SceneObject* object = scene().CreateObject(name, transform());
    object->transform()->SetPosition(postion);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = audioClip;
    source->volume = volume;
    source->loop = false;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->Play();
    object->AddComponent<DestroyAfter>(audioClip->lengthSeconds());
}

void SoundController::PlayLoopShotClipAt(AudioClip* audioClip, const glm::vec3& postion, float volume,
                                         const std::string& name, bool /*Block*/) {
    if (audioClip == nullptr) return;
    SceneObject* object = scene().CreateObject(name, transform());
    object->transform()->SetPosition(postion);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = audioClip;
    source->volume = volume;
    source->loop = true;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->Play();
    Music = source;
}

void SoundController::PlayMusic() {
    AudioClip* piece = MusicForScreen();
    PlayLoopShotClipAt(piece != nullptr ? piece : backgroundPlay, glm::vec3(0.0f),
                       static_cast<float>(SettingController::Music), "background");
}

void SoundController::PlaySoundTicTic() {
    // Not made through PlayLoopShotClipAt, which would put this source into NhacNen in place of
    // the music's.
    SceneObject* object = scene().CreateObject(gameObject()->name(), transform());
    auto* source = object->AddComponent<AudioSource>();
    source->clip = TicTic;
    source->volume = static_cast<float>(SettingController::Sound);
    source->loop = true;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->Play();
    Alert = source;
}

void SoundController::PlaySoundClick() {
    PlayOneShotClipAt(Click, glm::vec3(0.0f), static_cast<float>(SettingController::Sound), "Click");
}

void SoundController::PlaySoundClickBlock() {
    PlayOneShotClipAt(ClickBlock, glm::vec3(0.0f), static_cast<float>(SettingController::Sound), "Click");
}

void SoundController::PlaySoundWin() {
    PlayOneShotClipAt(Win, glm::vec3(0.0f), static_cast<float>(SettingController::Sound), "Jubilo");
}

void SoundController::PlaySoundClickTang(int index) {
    if (ListClickTang.empty()) return;
    // With 8 clips `last` is 7: index 11 plays entry 7 and -2 plays entry 0. An empty list has to
    // return first, since std::clamp must not get a high bound of -1 below its low one.
    const int last = static_cast<int>(ListClickTang.size()) - 1;
    const int i = std::clamp(index, 0, last);
    PlayOneShotClipAt(ListClickTang[static_cast<size_t>(i)], glm::vec3(0.0f),
                      static_cast<float>(SettingController::Sound), "Click");
}

SoundController* CreateSoundPlayer(Scene& scene, Transform* parent) {
    SceneObject* object = scene.CreateObject("SoundController", parent);
    auto* player = object->AddComponent<SoundController>();
    AudioSystem& audio = scene.System<AudioSystem>();
    player->background = audio.LoadClip(SoundClipNames::background);
    player->backgroundPlay = audio.LoadClip(SoundClipNames::backgroundPlay);
    player->Win = audio.LoadClip(SoundClipNames::Win);
    player->Click = audio.LoadClip(SoundClipNames::Click);
    player->ClickBlock = audio.LoadClip(SoundClipNames::ClickBlock);
    player->EatStar = audio.LoadClip(SoundClipNames::EatStar);
    player->TicTic = audio.LoadClip(SoundClipNames::TicTic);
    for (int i = 1; i <= SoundClipNames::kCrushClips; ++i)
        player->ListClickTang.push_back(audio.LoadClip("Sounds/crush_" + std::to_string(i)));
    return player;
}

}  // namespace mw
