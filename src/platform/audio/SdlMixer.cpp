// The SDL2_mixer mixer: one channel per playing source, chunks decoded from the WAV bytes that the
// assets layer read (Mix_LoadWAV_RW on a memory stream, converted to the device's format). The
// device is shared by the whole process; make one of these at a time.
#include "platform/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace mw {

namespace {

constexpr int kFirstChannels = 16;

class SdlChunk final : public MixerChunk {
public:
    explicit SdlChunk(Mix_Chunk* chunk) : chunk_(chunk) {}
    ~SdlChunk() override { Mix_FreeChunk(chunk_); }
    SdlChunk(const SdlChunk&) = delete;
    SdlChunk& operator=(const SdlChunk&) = delete;
    Mix_Chunk* get() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
};

int MixVolume(float volume) {
    const float v = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

class SdlMixer final : public Mixer {
public:
    SdlMixer() : owner_(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0) {}
    ~SdlMixer() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // When nothing else uses SDL, release its global state too (the audio thread's storage).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    const char* name() const override { return "sdl-mixer"; }
    bool silent() const override { return false; }

    std::unique_ptr<MixerChunk> Load(const std::string& wavBytes) override {
        SDL_RWops* rw = SDL_RWFromConstMem(wavBytes.data(), static_cast<int>(wavBytes.size()));
        if (rw == nullptr) return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (chunk == nullptr) return nullptr;
        return std::make_unique<SdlChunk>(chunk);
    }

    int Play(const MixerChunk& chunk, float volume, bool loop) override {
        Mix_Chunk* c = static_cast<const SdlChunk&>(chunk).get();
        int channel = FreeChannel();
        if (channel < 0) {
            owner_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(owner_.size()) * 2)), 0);
            channel = FreeChannel();
            if (channel < 0) return 0;
        }
        // The volume is set before the chunk starts, so that a quiet sound never begins loud.
        Mix_Volume(channel, MixVolume(volume));
        if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) return 0;
        const int voice = next_++;
        if (next_ <= 0) next_ = 1;
        owner_[static_cast<size_t>(channel)] = voice;
        return voice;
    }

    void Stop(int voice) override {
        const int channel = ChannelOf(voice);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        owner_[static_cast<size_t>(channel)] = 0;
    }

    void SetVolume(int voice, float volume) override {
        const int channel = ChannelOf(voice);
        if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
    }

    bool IsPlaying(int voice) const override {
        const int channel = ChannelOf(voice);
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

    void PauseAll(bool paused) override {
        paused_ = paused;
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }
    bool allPaused() const override { return paused_; }

private:
    // A channel that neither plays nor belongs to a voice that is still wanted.
    int FreeChannel() {
        for (size_t i = 0; i < owner_.size(); ++i) {
            const int ch = static_cast<int>(i);
            if (Mix_Playing(ch) == 0) {
                owner_[i] = 0;
                return ch;
            }
        }
        return -1;
    }

    int ChannelOf(int voice) const {
        if (voice == 0) return -1;
        for (size_t i = 0; i < owner_.size(); ++i)
            if (owner_[i] == voice) return static_cast<int>(i);
        return -1;
    }

    std::vector<int> owner_;  // the voice each channel plays, 0 for none
    int next_ = 1;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<Mixer> OpenSdlMixer(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlMixer>();
}

}  // namespace mw
