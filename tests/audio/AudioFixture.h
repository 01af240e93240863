// Helpers of the audio tests: a mixer and a haptics device that record what they are asked, WAV
// bytes made in the test, and the content folder of the source tree.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/services/Haptics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mw::test {

inline const std::string kContentDir = std::string(MARLOWIN_SOURCE_DIR) + "/content";

// Every pulse asked for, in milliseconds.
class RecordingHaptics final : public Haptics {
public:
    std::vector<int> pulses;
    void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
};

// Silent like the silent mixer, but every call is written down.
class RecordingMixer final : public Mixer {
public:
    struct Call {
        std::string what;  // "play", "stop", "volume"
        int voice;
        float volume;
    };
    std::vector<Call> calls;

    const char* name() const override { return "recording"; }
    bool silent() const override { return true; }
    std::unique_ptr<MixerChunk> Load(const std::string& bytes) override { return inner_.Load(bytes); }
    int Play(const MixerChunk& chunk, float volume, bool loop) override {
        const int voice = inner_.Play(chunk, volume, loop);
        calls.push_back({"play", voice, volume});
        return voice;
    }
    void Stop(int voice) override {
        calls.push_back({"stop", voice, 0});
        inner_.Stop(voice);
    }
    void SetVolume(int voice, float volume) override { calls.push_back({"volume", voice, volume}); }
    bool IsPlaying(int voice) const override { return inner_.IsPlaying(voice); }
    void PauseAll(bool paused) override {
        calls.push_back({paused ? "pause all" : "resume all", 0, 0});
        inner_.PauseAll(paused);
    }
    bool allPaused() const override { return inner_.allPaused(); }

    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what ? 1 : 0;
        return n;
    }

private:
    SilentMixer inner_;
};

// A PCM WAV file of `frames` frames of silence.
inline std::string MakeWav(int frequency, int channels, int bits, long frames) {
    std::string out;
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    const auto frameBytes = static_cast<std::uint32_t>(channels * bits / 8);
    const auto data = static_cast<std::uint32_t>(frames) * frameBytes;
    out += "RIFF";
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(frequency));
    u32(static_cast<std::uint32_t>(frequency) * frameBytes);
    u16(frameBytes);
    u16(static_cast<std::uint32_t>(bits));
    out += "data";
    u32(data);
    out.append(data, bits == 8 ? '\x80' : '\0');
    return out;
}

}  // namespace mw::test
