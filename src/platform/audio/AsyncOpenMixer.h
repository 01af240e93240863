// A mixer whose device opens on a worker thread. Opening a sound device can take a tenth of a second
// or more (a sound server to reach, drivers probed one by one when there is no device at all), and
// the first frame must not wait for it: the game starts at once and its sound comes in when the
// device is ready.
//
// Until then clips are kept as their bytes and converted for the device by the worker as soon as it
// has opened; a looping sound started meanwhile (the music) begins when the device is ready; a short
// sound started meanwhile is heard by nobody, as under the silent mixer, but reports playing until
// it is stopped (the audio system ends it after its clip's length). When no device opens, the mixer
// turns silent with the one log line that says so. The mixer is called from one thread at a time
// (the game's); the worker is the only other thread that touches the device before it is handed
// over.
#pragma once

#include "platform/audio/Mixer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Thread;

namespace mw {

class AsyncOpenMixer final : public Mixer {
public:
    // Opens the device (on the worker): a mixer, or null with the reason in `error`.
    using Opener = std::function<std::unique_ptr<Mixer>(std::string& error)>;

    // The device starts opening at once, or at StartOpening (clips and sounds asked for before
    // then wait as they do while it opens).
    explicit AsyncOpenMixer(Opener open, bool startNow = true);
    // Waits for the worker: a device half opened is closed, not abandoned.
    ~AsyncOpenMixer() override;
    AsyncOpenMixer(const AsyncOpenMixer&) = delete;
    AsyncOpenMixer& operator=(const AsyncOpenMixer&) = delete;

    // "opening" until the device is taken over, then the device mixer's name.
    const char* name() const override;
    // False while opening; true once no device opened.
    bool silent() const override;
    std::unique_ptr<MixerChunk> Load(const std::string& wavBytes) override;
    int Play(const MixerChunk& chunk, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void PauseAll(bool paused) override;
    bool allPaused() const override { return paused_; }
    // Takes the device over once the worker is done (called every frame).
    void Update() override;

    // Starts opening the device, once; nothing when it has started.
    void StartOpening();
    // True once the device (or the silent mixer that replaced it) is in use.
    bool opened() const { return inner_ != nullptr; }
    // Blocks until the worker is done and takes the device over.
    void WaitUntilOpened();

    // What the mixer keeps of a clip: its bytes until the device has converted them.
    struct Slot {
        std::string bytes;
        std::unique_ptr<MixerChunk> chunk;
        bool converted = false;
    };

private:
    // A voice asked for before the device was taken over (ids from kEarlyVoice up, apart from the
    // device's own). `inner` is the device's voice once a looping sound has been started there.
    struct EarlyVoice {
        int id = 0;
        std::shared_ptr<Slot> slot;
        float volume = 1;
        bool loop = false;
        int inner = 0;
    };
    static constexpr int kEarlyVoice = 1 << 30;

    void Work();
    void Join();
    void TakeOver();
    EarlyVoice* FindEarly(int voice);
    const EarlyVoice* FindEarly(int voice) const;

    Opener open_;
    bool started_ = false;
    // An SDL thread, not a std::thread: SDL keeps per-thread state (its error text) that it frees
    // only for the threads it made.
    SDL_Thread* worker_ = nullptr;
    std::atomic<bool> workerDone_{false};
    std::mutex mutex_;
    // Shared with the worker, under mutex_.
    std::vector<std::weak_ptr<Slot>> toConvert_;
    std::unique_ptr<Mixer> result_;
    std::string error_;

    // The main thread's alone.
    std::unique_ptr<Mixer> inner_;
    std::vector<std::weak_ptr<Slot>> earlySlots_;
    std::vector<EarlyVoice> earlyVoices_;
    int nextEarly_ = kEarlyVoice;
    bool paused_ = false;
};

}  // namespace mw
