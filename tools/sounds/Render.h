// Rendering scores with the FluidSynth synthesiser and a General MIDI SoundFont, and encoding with
// the Ogg Vorbis encoder: both are run as programs (from PATH, with an argument list and no shell),
// their files kept in a work folder that the caller owns.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace snd {

constexpr int kRate = 44100;

// Stereo samples in [-1, 1], one vector per channel.
struct Stereo {
    std::vector<double> left, right;
    long frames() const { return static_cast<long>(left.size()); }
};

struct Renderer {
    std::filesystem::path soundfont;
    std::filesystem::path work;  // an existing folder for the intermediate files
};

// Plays the MIDI file `midi` through the synthesiser at 44.1 kHz; throws std::runtime_error when
// the synthesiser cannot be run or its output cannot be read. `name` names the work files.
Stereo Render(const Renderer& r, const std::string& midi, const std::string& name);

// 16-bit PCM WAV of one (mono: `right` empty) or two channels.
std::string PcmWav(const std::vector<double>& left, const std::vector<double>& right);

// Ogg Vorbis of the same samples at encoder quality `quality` (-1 .. 10), with the fixed stream
// serial `serial`, so the bytes are the same on every run.
std::string OggVorbis(const Renderer& r, const std::string& pcmWav, const std::string& name, int quality, int serial);

// Reads a WAV file of 16-bit PCM or 32-bit float samples; throws on anything else.
Stereo ReadWav(const std::string& bytes);

}  // namespace snd
