// A sound clip: its resource name, its format and length as read from its file (a WAV header, or
// the pages of an Ogg Vorbis stream), and the mixer's own form of it (a mixer chunk).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace mw {

// What a mixer makes of a clip's file (decoded and converted samples); released with the clip.
class MixerChunk {
public:
    virtual ~MixerChunk() = default;
};

// The format of a clip's file.
struct WavInfo {
    int frequency = 0;      // frames per second
    int channels = 0;       // 1 or 2
    int bitsPerSample = 0;  // 8 or 16 (16 for Ogg Vorbis, as it is decoded)
    long frames = 0;
    bool ogg = false;       // an Ogg Vorbis stream rather than PCM
};

// Reads the header of a RIFF/WAVE file of uncompressed PCM (8 or 16 bits, mono or stereo). False,
// with the reason in `error`, for anything else: a short or truncated file, a missing "fmt " or
// "data" chunk, a compressed format, a data chunk longer than the file.
bool ParseWav(std::string_view bytes, WavInfo& info, std::string& error);

// Reads the format of an Ogg Vorbis stream: channels and rate from its identification header, the
// length from the granule position of its last page. False, with the reason, for a file that is
// not one, a page that runs past the end of the file, or a stream of more than two channels.
bool ParseOgg(std::string_view bytes, WavInfo& info, std::string& error);

// ParseOgg for bytes that begin like an Ogg page, ParseWav for anything else.
bool ParseClip(std::string_view bytes, WavInfo& info, std::string& error);

class AudioClip {
public:
    AudioClip(std::string name, const WavInfo& info, std::unique_ptr<MixerChunk> chunk)
        : name_(std::move(name)), info_(info), chunk_(std::move(chunk)) {}

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return info_.frequency > 0 ? static_cast<float>(lengthSeconds()) : 0.0f; }
    double lengthSeconds() const {
        return info_.frequency > 0 ? static_cast<double>(info_.frames) / info_.frequency : 0.0;
    }
    int frequency() const { return info_.frequency; }
    int channels() const { return info_.channels; }
    long samples() const { return info_.frames; }
    const MixerChunk* chunk() const { return chunk_.get(); }

private:
    std::string name_;
    WavInfo info_;
    std::unique_ptr<MixerChunk> chunk_;
};

}  // namespace mw
