#include "Render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace snd {

namespace fs = std::filesystem;

namespace {

// Runs `args` (args[0] looked up on PATH) with its output thrown away; true when it exits with 0.
bool Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::uint32_t U32(const std::string& b, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

void Le(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

Stereo ReadWav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error("not a WAV file");
    int format = 0, channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = U32(b, at + 4), body = at + 8;
        if (body + size > b.size()) throw std::runtime_error("a truncated WAV chunk");
        if (id == "fmt " && size >= 16) {
            format = static_cast<unsigned char>(b[body]) | static_cast<unsigned char>(b[body + 1]) << 8;
            channels = static_cast<unsigned char>(b[body + 2]);
            bits = static_cast<unsigned char>(b[body + 14]);
            if (format == 0xFFFE && size >= 26) format = static_cast<unsigned char>(b[body + 24]);
        } else if (id == "data") {
            if (channels < 1 || channels > 2 || !((format == 1 && bits == 16) || (format == 3 && bits == 32)))
                throw std::runtime_error("an unexpected WAV sample format");
            const size_t frame = static_cast<size_t>(channels) * (bits / 8), frames = size / frame;
            Stereo s;
            s.left.resize(frames), s.right.resize(frames);
            for (size_t f = 0; f < frames; ++f)
                for (int c = 0; c < channels; ++c) {
                    const size_t p = body + f * frame + static_cast<size_t>(c) * (bits / 8);
                    double v;
                    if (format == 3) {
                        const std::uint32_t raw = U32(b, p);
                        float x;
                        std::memcpy(&x, &raw, sizeof x);
                        v = x;
                    } else {
                        v = static_cast<std::int16_t>(static_cast<unsigned char>(b[p]) | static_cast<unsigned char>(b[p + 1]) << 8) / 32768.0;
                    }
                    (c == 0 ? s.left : s.right)[f] = v;
                    if (channels == 1) s.right[f] = v;
                }
            return s;
        }
        at = body + size + (size & 1);
    }
    throw std::runtime_error("a WAV file without samples");
}

Stereo Render(const Renderer& r, const std::string& midi, const std::string& name) {
    const fs::path mid = r.work / (name + ".mid"), wav = r.work / (name + ".wav");
    WriteFile(mid, midi);
    // One thread, no dither, float output: the same samples on every run.
    if (!Run({"fluidsynth", "-n", "-i", "-q", "-o", "synth.cpu-cores=1", "-o", "synth.reverb.active=1", "-o",
              "synth.chorus.active=1", "-g", "0.5", "-r", std::to_string(kRate), "-O", "float", "-T", "wav", "-F",
              wav.string(), r.soundfont.string(), mid.string()}))
        throw std::runtime_error("fluidsynth could not render " + name + " (is it installed, with " +
                                 r.soundfont.string() + "?)");
    return ReadWav(ReadFile(wav));
}

std::string PcmWav(const std::vector<double>& left, const std::vector<double>& right) {
    const bool stereo = !right.empty();
    const int channels = stereo ? 2 : 1;
    const std::uint32_t data = static_cast<std::uint32_t>(left.size()) * 2u * static_cast<std::uint32_t>(channels);
    std::string out = "RIFF";
    Le(out, 36 + data, 4);
    out += "WAVEfmt ";
    Le(out, 16, 4), Le(out, 1, 2), Le(out, static_cast<std::uint32_t>(channels), 2), Le(out, kRate, 4);
    Le(out, static_cast<std::uint32_t>(kRate * 2 * channels), 4), Le(out, static_cast<std::uint32_t>(2 * channels), 2), Le(out, 16, 2);
    out += "data";
    Le(out, data, 4);
    const auto sample = [&out](double v) {
        const long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        Le(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(s)) & 0xFFFFu, 2);
    };
    for (size_t i = 0; i < left.size(); ++i) {
        sample(left[i]);
        if (stereo) sample(right[i]);
    }
    return out;
}

std::string OggVorbis(const Renderer& r, const std::string& pcmWav, const std::string& name, int quality, int serial) {
    const fs::path in = r.work / (name + "-pcm.wav"), out = r.work / (name + ".ogg");
    WriteFile(in, pcmWav);
    if (!Run({"oggenc", "-Q", "-q", std::to_string(quality), "-s", std::to_string(serial), "-o", out.string(), in.string()}))
        throw std::runtime_error("oggenc could not encode " + name + " (is vorbis-tools installed?)");
    return ReadFile(out);
}

}  // namespace snd
