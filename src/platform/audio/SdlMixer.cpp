// The SDL2_mixer mixer: one channel per playing source, chunks decoded from the WAV or Ogg Vorbis
// bytes that the assets layer read (the library's loader on a memory stream, converted to the
// device's format). A long Ogg Vorbis clip (the music) is not decoded whole: it streams through the
// library's one music stream, from bytes the chunk keeps, so only one long clip plays at a time (a
// second one started takes the stream over, and the first reports that it stopped). The device is
// shared by the whole process; make one of these at a time.
//
// On the desktop the library is opened when the device is (on the audio worker, AsyncOpenMixer.h),
// not at process start: with its decoders it brings some twenty shared libraries that the start
// would otherwise load and relocate before the first frame, and a machine without it runs silent.
#include "platform/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/services/SdlSubsystems.h"
#ifndef __EMSCRIPTEN__
#include "platform/services/SharedLibrary.h"
#endif

namespace mw {

namespace {

constexpr int kFirstChannels = 16;

// The library's calls that the mixer makes.
struct MixCalls {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_LoadMUS_RW) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
};
MixCalls mix;

// Binds the calls once, on whichever thread asks first; false with the reason when the library
// or one of its calls is missing.
bool BindMixer(std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)error;
    mix = {&Mix_OpenAudio,    &Mix_CloseAudio, &Mix_AllocateChannels, &Mix_LoadWAV_RW,   &Mix_FreeChunk,
           &Mix_PlayChannelTimed, &Mix_HaltChannel, &Mix_Volume,  &Mix_Playing,       &Mix_Pause,
           &Mix_Resume,       &Mix_LoadMUS_RW, &Mix_FreeMusic,        &Mix_PlayMusic,    &Mix_HaltMusic,
           &Mix_VolumeMusic,  &Mix_PlayingMusic, &Mix_PauseMusic,     &Mix_ResumeMusic};
    return true;
#else
    static std::once_flag once;
    static bool bound = false;
    static std::string why;
    std::call_once(once, [] {
        void* lib = OpenSharedLibrary({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, why);
        MixCalls m;
        bound = lib != nullptr && BindSharedSymbol(lib, m.openAudio, "Mix_OpenAudio", why) &&
                BindSharedSymbol(lib, m.closeAudio, "Mix_CloseAudio", why) &&
                BindSharedSymbol(lib, m.allocateChannels, "Mix_AllocateChannels", why) &&
                BindSharedSymbol(lib, m.loadWav, "Mix_LoadWAV_RW", why) &&
                BindSharedSymbol(lib, m.freeChunk, "Mix_FreeChunk", why) &&
                BindSharedSymbol(lib, m.playChannel, "Mix_PlayChannelTimed", why) &&
                BindSharedSymbol(lib, m.haltChannel, "Mix_HaltChannel", why) &&
                BindSharedSymbol(lib, m.volume, "Mix_Volume", why) &&
                BindSharedSymbol(lib, m.playing, "Mix_Playing", why) &&
                BindSharedSymbol(lib, m.pause, "Mix_Pause", why) &&
                BindSharedSymbol(lib, m.resume, "Mix_Resume", why) &&
                BindSharedSymbol(lib, m.loadMusic, "Mix_LoadMUS_RW", why) &&
                BindSharedSymbol(lib, m.freeMusic, "Mix_FreeMusic", why) &&
                BindSharedSymbol(lib, m.playMusic, "Mix_PlayMusic", why) &&
                BindSharedSymbol(lib, m.haltMusic, "Mix_HaltMusic", why) &&
                BindSharedSymbol(lib, m.volumeMusic, "Mix_VolumeMusic", why) &&
                BindSharedSymbol(lib, m.playingMusic, "Mix_PlayingMusic", why) &&
                BindSharedSymbol(lib, m.pauseMusic, "Mix_PauseMusic", why) &&
                BindSharedSymbol(lib, m.resumeMusic, "Mix_ResumeMusic", why);
        if (bound) mix = m;
    });
    if (!bound) error = "the sound library SDL2_mixer is not available (" + why + ")";
    return bound;
#endif
}

class SdlChunk final : public MixerChunk {
public:
    explicit SdlChunk(Mix_Chunk* chunk) : chunk_(chunk) {}
    ~SdlChunk() override { mix.freeChunk(chunk_); }
    SdlChunk(const SdlChunk&) = delete;
    SdlChunk& operator=(const SdlChunk&) = delete;
    Mix_Chunk* get() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
};

// A streamed clip: the file's bytes and the library's decoder reading them as it plays.
class SdlStream final : public MixerChunk {
public:
    explicit SdlStream(std::string bytes) : bytes_(std::move(bytes)) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        if (rw != nullptr) music_ = mix.loadMusic(rw, 1);
    }
    ~SdlStream() override {
        if (music_ != nullptr) mix.freeMusic(music_);
    }
    SdlStream(const SdlStream&) = delete;
    SdlStream& operator=(const SdlStream&) = delete;
    Mix_Music* get() const { return music_; }

private:
    std::string bytes_;  // read by the decoder while it plays; declared first, freed last
    Mix_Music* music_ = nullptr;
};

// Ogg Vorbis clips longer than this stream; shorter ones are decoded whole.
constexpr double kStreamSeconds = 20.0;

bool Streams(const std::string& bytes) {
    WavInfo info;
    std::string error;
    return ParseOgg(bytes, info, error) && info.frequency > 0 &&
           static_cast<double>(info.frames) / info.frequency > kStreamSeconds;
}

int MixVolume(float volume) {
    const float v = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

class SdlMixer final : public Mixer {
public:
    SdlMixer() : owner_(static_cast<size_t>(mix.allocateChannels(kFirstChannels)), 0) {}
    ~SdlMixer() override {
        mix.haltMusic();
        mix.haltChannel(-1);
        mix.closeAudio();
        // When nothing else uses SDL, release its global state too (the audio thread's storage).
        StopSdlSubsystems(SDL_INIT_AUDIO, true);
    }
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    const char* name() const override { return "sdl-mixer"; }
    bool silent() const override { return false; }

    std::unique_ptr<MixerChunk> Load(const std::string& wavBytes) override {
        if (Streams(wavBytes)) {
            auto stream = std::make_unique<SdlStream>(wavBytes);
            if (stream->get() == nullptr) return nullptr;
            return stream;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(wavBytes.data(), static_cast<int>(wavBytes.size()));
        if (rw == nullptr) return nullptr;
        Mix_Chunk* chunk = mix.loadWav(rw, 1);
        if (chunk == nullptr) return nullptr;
        return std::make_unique<SdlChunk>(chunk);
    }

    int Play(const MixerChunk& chunk, float volume, bool loop) override {
        if (const auto* stream = dynamic_cast<const SdlStream*>(&chunk)) return PlayStream(*stream, volume, loop);
        Mix_Chunk* c = static_cast<const SdlChunk&>(chunk).get();
        int channel = FreeChannel();
        if (channel < 0) {
            owner_.resize(static_cast<size_t>(mix.allocateChannels(static_cast<int>(owner_.size()) * 2)), 0);
            channel = FreeChannel();
            if (channel < 0) return 0;
        }
        // The volume is set before the chunk starts, so that a quiet sound never begins loud.
        mix.volume(channel, MixVolume(volume));
        if (mix.playChannel(channel, c, loop ? -1 : 0, -1) < 0) return 0;
        const int voice = NextVoice();
        owner_[static_cast<size_t>(channel)] = voice;
        return voice;
    }

    void Stop(int voice) override {
        if (voice != 0 && voice == streamVoice_) {
            mix.haltMusic();
            streamVoice_ = 0;
            return;
        }
        const int channel = ChannelOf(voice);
        if (channel < 0) return;
        mix.haltChannel(channel);
        owner_[static_cast<size_t>(channel)] = 0;
    }

    void SetVolume(int voice, float volume) override {
        if (voice != 0 && voice == streamVoice_) {
            mix.volumeMusic(MixVolume(volume));
            return;
        }
        const int channel = ChannelOf(voice);
        if (channel >= 0) mix.volume(channel, MixVolume(volume));
    }

    bool IsPlaying(int voice) const override {
        if (voice != 0 && voice == streamVoice_) return mix.playingMusic() != 0;
        const int channel = ChannelOf(voice);
        return channel >= 0 && mix.playing(channel) != 0;
    }

    void PauseAll(bool paused) override {
        paused_ = paused;
        if (paused) {
            mix.pause(-1);
            mix.pauseMusic();
        } else {
            mix.resume(-1);
            mix.resumeMusic();
        }
    }
    bool allPaused() const override { return paused_; }

private:
    int NextVoice() {
        const int voice = next_++;
        if (next_ <= 0) next_ = 1;
        return voice;
    }

    int PlayStream(const SdlStream& stream, float volume, bool loop) {
        mix.volumeMusic(MixVolume(volume));
        if (mix.playMusic(stream.get(), loop ? -1 : 1) < 0) return 0;
        streamVoice_ = NextVoice();
        return streamVoice_;
    }

    // A channel that neither plays nor belongs to a voice that is still wanted.
    int FreeChannel() {
        for (size_t i = 0; i < owner_.size(); ++i) {
            const int ch = static_cast<int>(i);
            if (mix.playing(ch) == 0) {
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
    int streamVoice_ = 0;     // the voice of the music stream, 0 for none
    int next_ = 1;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<Mixer> OpenSdlMixer(std::string& error) {
    if (!BindMixer(error)) return nullptr;
    if (StartSdlSubsystems(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (mix.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = SDL_GetError();
        StopSdlSubsystems(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlMixer>();
}

}  // namespace mw
