// A source of sound on a scene object: a clip, a volume applied while it plays, looping, and the
// roll-off settings of a positioned sound (kept for the scene's description; the game is flat, so
// the mixer plays every source at its own volume). Switching the object off or destroying it stops
// the sound.
#pragma once

#include "platform/core/Behaviour.h"

namespace mw {

class AudioClip;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Behaviour {
public:
    AudioClip* clip = nullptr;
    // 0..1; a change reaches a playing sound at the end of the frame.
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    ~AudioSource() override;

    // Starts the clip from its beginning (again, if it was playing). Without a clip, or with a clip
    // the mixer could not load, nothing plays.
    void Play();
    void Stop();
    // True from Play until Stop, or until the clip's length has passed when it does not loop.
    bool isPlaying() const;
    // Seconds into the clip (wrapping when it loops); 0 when not playing. This hides
    // Behaviour::time(): inside a source, the scene's clock is scene().time().
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    int voice_ = 0;
    bool playingLoop_ = false;  // `loop` as it was at Play
    const AudioClip* playingClip_ = nullptr;
    double startedAt_ = 0;      // unscaled scene time
    float appliedVolume_ = 0;
};

}  // namespace mw
