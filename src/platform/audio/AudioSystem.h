// The scene's audio: the mixer, the clips loaded by resource name, and the sources that are
// playing. Reached through scene.System<AudioSystem>(). Sounds follow unscaled time: a clip plays
// for its length in real seconds whatever the time scale, as it does on the device.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mw {

class AudioSource;

class AudioSystem final : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene);
    ~AudioSystem() override;

    // Chooses the mixer; call before any clip is loaded (clips belong to their mixer, so they are
    // dropped when the mixer changes). Without a call, the first use makes a silent mixer and logs
    // once that the game runs silent.
    void UseMixer(std::unique_ptr<Mixer> mixer);
    Mixer& mixer();

    // The clip named `name` ("Sounds/click" is the file Sounds/click.wav of the content folder),
    // loaded once and kept for the scene's life. Null when the file is missing or broken; that is
    // logged the first time and the name is not tried again.
    AudioClip* LoadClip(std::string_view name);
    // A clip from the bytes of a WAV file; null (and logged) when they are not one the mixer can play.
    AudioClip* LoadClipFromBytes(const std::string& name, const std::string& wavBytes);

    // Sources playing now (as of the last end of frame, plus those started since).
    int playingCount() const { return static_cast<int>(playing_.size()); }

    void LateStep() override;
    void ObjectDestroyed(SceneObject* object) override;

private:
    friend class AudioSource;
    void Start(AudioSource* source);
    void Stop(AudioSource* source);
    void Forget(AudioSource* source);
    bool StillPlaying(const AudioSource* source) const;
    double now() const { return scene_.time().unscaledTime; }

    Scene& scene_;
    std::unique_ptr<Mixer> mixer_;
    // Declared after the mixer: clips (and their chunks) go first.
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::vector<AudioSource*> playing_;
};

}  // namespace mw
