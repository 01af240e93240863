#include "platform/audio/AudioSystem.h"

#include "platform/assets/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace mw {

namespace {
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

AudioSystem::AudioSystem(Scene& scene) : scene_(scene) { playing_.reserve(32); }

AudioSystem::~AudioSystem() {
    // A source that outlives the system then sees no voice and does not call back into it.
    for (AudioSource* s : playing_) s->voice_ = 0;
}

void AudioSystem::UseMixer(std::unique_ptr<Mixer> mixer) {
    for (AudioSource* s : playing_) {
        if (mixer_) mixer_->Stop(s->voice_);
        s->voice_ = 0;
    }
    playing_.clear();
    // Chunks must be freed while the mixer that made them still exists, so the clips go before
    // mixer_ is replaced. Clip pointers handed out earlier are invalid after this.
    clips_.clear();
    mixer_ = std::move(mixer);
}

Mixer& AudioSystem::mixer() {
    if (!mixer_) {
        Log::Info("audio: no audio device in this run; the game runs silent");
        mixer_ = std::make_unique<SilentMixer>();
    }
    return *mixer_;
}

AudioClip* AudioSystem::LoadClip(std::string_view name) {
    const std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
    // An Ogg Vorbis file when there is one, otherwise a WAV file.
    const Assets assets(scene_.contentDir());
    AssetData data = assets.LoadBytes(key + ".ogg");
    if (!data) data = assets.LoadBytes(key + ".wav");
    if (!data) {
        Log::Warning("audio: cannot load the clip " + key + " (" + AssetStatusName(data.status) + ")");
        clips_[key] = nullptr;
        return nullptr;
    }
    return LoadClipFromBytes(key, data.bytes);
}

AudioClip* AudioSystem::LoadClipFromBytes(const std::string& name, const std::string& wavBytes) {
    if (auto it = clips_.find(name); it != clips_.end() && it->second) return it->second.get();
    WavInfo info;
    std::string error;
    std::unique_ptr<MixerChunk> chunk;
    if (!ParseClip(wavBytes, info, error)) {
        Log::Warning("audio: the clip " + name + " is not a playable WAV or Ogg Vorbis file (" + error + ")");
    } else if (!(chunk = mixer().Load(wavBytes))) {
        Log::Warning("audio: the mixer cannot load the clip " + name);
    }
    if (!chunk) {
        clips_[name] = nullptr;
        return nullptr;
    }
    auto& slot = clips_[name];
    slot = std::make_unique<AudioClip>(name, info, std::move(chunk));
    return slot.get();
}

void AudioSystem::Start(AudioSource* source) {
    Mixer& m = mixer();
    // A source that already has a voice is in the list, so only its old voice is stopped; adding
    // it again would make a duplicate.
    if (source->voice_ != 0) {
        m.Stop(source->voice_);
    } else {
        playing_.push_back(source);
    }
    const float volume = Clamp01(source->volume);
    source->voice_ = m.Play(*source->clip->chunk(), volume, source->loop);
    source->playingLoop_ = source->loop;
    source->playingClip_ = source->clip;
    source->startedAt_ = now();
    // Stored unclamped because LateStep compares it with the raw volume; a clamped copy of 1.5
    // would differ every frame.
    source->appliedVolume_ = source->volume;
    if (source->voice_ == 0) Forget(source);
}

void AudioSystem::Stop(AudioSource* source) {
    if (source->voice_ != 0 && mixer_) mixer_->Stop(source->voice_);
    Forget(source);
}

void AudioSystem::Forget(AudioSource* source) {
    source->voice_ = 0;
    playing_.erase(std::remove(playing_.begin(), playing_.end(), source), playing_.end());
}

bool AudioSystem::StillPlaying(const AudioSource* source) const {
    if (source->voice_ == 0 || !mixer_ || !mixer_->IsPlaying(source->voice_)) return false;
    if (source->playingLoop_) return true;
    // The clock ends a sound that does not loop, even if the mixer still reports it: a clip of 0.5
    // s started at 10.0 is over at 10.5.
    return now() - source->startedAt_ < source->playingClip_->lengthSeconds();
}

void AudioSystem::LateStep() {
    // Comes first because a mixer may take over its device here, before its voices are queried.
    if (mixer_) mixer_->Update();
    for (size_t i = 0; i < playing_.size();) {
        AudioSource* s = playing_[i];
        if (!StillPlaying(s) || !s->gameObject()->activeInHierarchy()) {
            mixer_->Stop(s->voice_);
            s->voice_ = 0;
            // The last entry fills the gap, so i stays put to examine it next.
            playing_[i] = playing_.back();
            playing_.pop_back();
            continue;
        }
        if (s->volume != s->appliedVolume_) {
            mixer_->SetVolume(s->voice_, Clamp01(s->volume));
            s->appliedVolume_ = s->volume;
        }
        ++i;
    }
}

void AudioSystem::ObjectDestroyed(SceneObject* object) {
    for (size_t i = 0; i < playing_.size();) {
        AudioSource* s = playing_[i];
        // The scan runs to the end, since one object may carry several sources.
        if (s->gameObject() != object) {
            ++i;
            continue;
        }
        if (mixer_) mixer_->Stop(s->voice_);
        s->voice_ = 0;
        playing_[i] = playing_.back();
        playing_.pop_back();
    }
}

}  // namespace mw
