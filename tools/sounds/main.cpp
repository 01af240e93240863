// make-sounds: writes every sound of the game under <out>/Sounds/ and removes the WAV and Ogg
// files there that it no longer makes. The button click and the countdown tick are synthesised
// here; the cube tap, the crush ladder, the star, the victory fanfare and the two music pieces are
// scores (Scores.h) played by FluidSynth with a General MIDI SoundFont and, where that is smaller,
// encoded as Ogg Vorbis.
//
//   make-sounds --out DIR [--soundfont FILE]
//
// Exit status 2 for bad arguments, 1 when something cannot be rendered or written.
#include "Recipes.h"
#include "Render.h"
#include "Scores.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
// Encoder qualities: the music at a size a browser download bears, the effects a little higher.
constexpr int kMusicQuality = 1;
constexpr int kEffectQuality = 3;

struct Out {
    fs::path folder;
    std::set<std::string> written;
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) throw std::runtime_error("cannot write " + (folder / name).string());
        written.insert(name);
    }
};

// A work folder of its own, removed with everything in it at the end.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "make-sounds-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a work folder");
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

double Peak(const std::vector<double>& a, const std::vector<double>& b) {
    double p = 1e-9;
    for (size_t i = 0; i < a.size(); ++i) p = std::max(p, std::max(std::abs(a[i]), b.empty() ? 0.0 : std::abs(b[i])));
    return p;
}

void Scale(std::vector<double>& s, double gain) {
    for (double& v : s) v *= gain;
}

// A short sound as Ogg Vorbis when that is smaller than its WAV file, otherwise as the WAV file.
void WriteSmaller(Out& out, const snd::Renderer& r, const std::string& name, const std::string& wav, int serial) {
    const std::string ogg = snd::OggVorbis(r, wav, name, kEffectQuality, serial);
    if (ogg.size() < wav.size())
        out.Write(name + ".ogg", ogg);
    else
        out.Write(name + ".wav", wav);
}

// One effect: its stretch of the rendered effects score, mixed to mono, faded out over its last
// 40 ms, its peak at -4.4 dBFS; written as Ogg when that is smaller than the WAV.
void WriteEffect(Out& out, const snd::Renderer& r, const snd::Stereo& all, const snd::Cue& cue, int serial) {
    const long from = std::lround(cue.startSec * snd::kRate), n = std::lround(cue.lengthSec * snd::kRate);
    const long fade = snd::kRate * 40 / 1000;
    std::vector<double> mono(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(from + i);
        const double v = at < all.left.size() ? 0.5 * (all.left[at] + all.right[at]) : 0.0;
        mono[static_cast<size_t>(i)] = v * (i >= n - fade ? static_cast<double>(n - 1 - i) / fade : 1.0);
    }
    Scale(mono, 0.6 / Peak(mono, {}));
    WriteSmaller(out, r, cue.name, snd::PcmWav(mono, {}), serial);
}

// A music piece: one pass, with the ringing past its end laid back over its start (exactly what
// is heard when the player loops it), at an even loudness.
std::string MusicOgg(const snd::Renderer& r, const snd::Piece& piece, const std::string& name, int serial) {
    snd::Stereo s = snd::Render(r, piece.score.Bytes(), name);
    const long length = std::lround(piece.score.SecondsOf(piece.beats) * snd::kRate);
    if (s.frames() < length) throw std::runtime_error("the render of " + name + " is short");
    for (long i = length; i < s.frames(); ++i) {
        s.left[static_cast<size_t>((i - length) % length)] += s.left[static_cast<size_t>(i)];
        s.right[static_cast<size_t>((i - length) % length)] += s.right[static_cast<size_t>(i)];
    }
    s.left.resize(static_cast<size_t>(length)), s.right.resize(static_cast<size_t>(length));
    double power = 0;
    for (long i = 0; i < length; ++i) power += s.left[static_cast<size_t>(i)] * s.left[static_cast<size_t>(i)] + s.right[static_cast<size_t>(i)] * s.right[static_cast<size_t>(i)];
    const double rms = std::sqrt(power / (2.0 * static_cast<double>(length)));
    const double gain = std::min(0.09 / std::max(rms, 1e-9), 0.8 / Peak(s.left, s.right));
    Scale(s.left, gain), Scale(s.right, gain);
    return snd::OggVorbis(r, snd::PcmWav(s.left, s.right), name, kMusicQuality, serial);
}

int Run(const fs::path& outDir, const fs::path& soundfont) {
    Out out{outDir / "Sounds", {}};
    fs::create_directories(out.folder);
    WorkFolder work;
    const snd::Renderer r{soundfont, work.path()};
    int serial = 0x4d572000;
    for (const snd::Sound& s : snd::AllSounds()) WriteSmaller(out, r, fs::path(s.file).stem().string(), snd::WavBytes(s.buffer), serial++);

    // The three renders run side by side.
    auto home = std::async(std::launch::async, [&r] { return MusicOgg(r, snd::HomePiece(), "music_home", 0x4d570001); });
    auto play = std::async(std::launch::async, [&r] { return MusicOgg(r, snd::PlayPiece(), "music_play", 0x4d570002); });
    std::vector<snd::Cue> cues;
    const snd::Score effects = snd::EffectsScore(cues);
    const snd::Stereo all = snd::Render(r, effects.Bytes(), "effects");
    for (size_t i = 0; i < cues.size(); ++i) WriteEffect(out, r, all, cues[i], 0x4d571000 + static_cast<int>(i));
    out.Write("music_home.ogg", home.get());
    out.Write("music_play.ogg", play.get());

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(out.folder, ec)) {
        const fs::path& p = entry.path();
        if ((p.extension() == ".wav" || p.extension() == ".ogg") && !out.written.count(p.filename().string()))
            fs::remove(p, ec);
    }
    std::cout << "make-sounds: " << out.written.size() << " sounds written to " << out.folder.string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out, soundfont = kSoundFont;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--soundfont" && i + 1 < argc) {
            soundfont = argv[++i];
        } else {
            std::cerr << "usage: make-sounds --out DIR [--soundfont FILE]\n";
            return 2;
        }
    }
    if (out.empty()) {
        std::cerr << "usage: make-sounds --out DIR [--soundfont FILE]\n";
        return 2;
    }
    try {
        return Run(out, soundfont);
    } catch (const std::exception& e) {
        std::cerr << "make-sounds: " << e.what() << "\n";
        return 1;
    }
}
