/*
 * Passes a component's play and stop requests to the scene's AudioSystem, using a nonzero voice_
 * as the sign that the system still lists this source.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace mw {

AudioSource::~AudioSource() {
    if (voice_ == 0) return;
    // The system holds raw pointers, so this one must leave its list before the memory goes.
    if (AudioSystem* system = scene().FindSystem<AudioSystem>()) system->Forget(this);
}

void AudioSource::Play() {
    if (clip == nullptr || clip->chunk() == nullptr || !gameObject()->activeInHierarchy()) {
        Stop();
        return;
    }
    scene().System<AudioSystem>().Start(this);
}

void AudioSource::Stop() {
    if (voice_ == 0) return;
    if (AudioSystem* system = scene().FindSystem<AudioSystem>()) system->Stop(this);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (voice_ == 0) return false;
    const AudioSystem* system = scene().FindSystem<AudioSystem>();
    return system != nullptr && system->StillPlaying(this);
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    const double elapsed = scene().time().unscaledTime - startedAt_;
    // Uses the clip taken at Start, since `clip` may have been changed meanwhile. Five seconds
    // into a looping two-second clip, the result is 1.
    const double length = playingClip_->lengthSeconds();
    if (length <= 0) return 0.0f;
    return static_cast<float>(playingLoop_ ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

void AudioSource::OnEnable() {
    if (playOnAwake && !isPlaying()) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace mw
