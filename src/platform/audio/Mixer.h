// The mixer behind every audio source: SDL2_mixer on a machine with an audio device, or a silent
// mixer (a server, CI, headless runs) under which sources still "play" for their clip's length,
// so that the game behaves the same with and without sound.
#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace mw {

class Mixer {
public:
    virtual ~Mixer() = default;

    // For the log: "sdl-mixer", "silent".
    virtual const char* name() const = 0;
    virtual bool silent() const = 0;

    // The mixer's form of a clip from the bytes of its WAV file; null when it cannot use them.
    virtual std::unique_ptr<MixerChunk> Load(const std::string& wavBytes) = 0;
    // Starts a chunk; returns a voice id, or 0 when nothing plays. Volume 0..1.
    virtual int Play(const MixerChunk& chunk, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // False once the voice has been stopped or the device has finished it. The end of a clip that
    // does not loop is the audio layer's to see (it keeps the clock), so the silent mixer only
    // reports stops.
    virtual bool IsPlaying(int voice) const = 0;
    // Holds every voice where it is (the game went to the background), or lets them go on.
    virtual void PauseAll(bool paused) = 0;
    virtual bool allPaused() const = 0;
    // Called once a frame by the audio system, on the main thread.
    virtual void Update() {}
};

class SilentMixer final : public Mixer {
public:
    const char* name() const override { return "silent"; }
    bool silent() const override { return true; }
    std::unique_ptr<MixerChunk> Load(const std::string& wavBytes) override;
    int Play(const MixerChunk& chunk, float volume, bool loop) override;
    void Stop(int voice) override { voices_.erase(voice); }
    void SetVolume(int, float) override {}
    bool IsPlaying(int voice) const override { return voices_.count(voice) != 0; }
    void PauseAll(bool paused) override { paused_ = paused; }
    bool allPaused() const override { return paused_; }

private:
    std::unordered_set<int> voices_;
    bool paused_ = false;
    int next_ = 1;
};

// The SDL2_mixer mixer on the default audio device; null, with SDL's reason in `error`, when no
// device opens. Set SDL_AUDIODRIVER to choose a driver ("dummy" mixes into nothing).
std::unique_ptr<Mixer> OpenSdlMixer(std::string& error);

// The mixer for a run: silent when `headless`, otherwise SDL2_mixer, its device opened on a worker
// thread so that the start does not wait for it (AsyncOpenMixer.h), falling back to silent when no
// audio device opens. Choosing the silent mixer writes one log line saying so. With `openLater`
// the device waits for the AsyncOpenMixer's StartOpening.
std::unique_ptr<Mixer> OpenMixer(bool headless, bool openLater = false);

}  // namespace mw
