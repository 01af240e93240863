// The synthesiser's building blocks: deterministic maths (our own sine and exponential, so that the
// samples do not depend on the C library), wavetables, a one-pole filter, a seeded noise source,
// sample buffers (plain or circular, for a seamless loop), the voices the recipes strike, and the
// WAV writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snd {

constexpr double kPi = 3.14159265358979323846;

double Sin(double x);
double Exp(double x);
// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractional notes detune.
double NoteHz(double midi);

// A fixed-seed linear congruential source: the same noise on every run.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    double Next();  // uniform in [-1, 1)

private:
    std::uint64_t state_;
};

// One cycle of a waveform, read by phase in [0, 1) with linear interpolation.
class Wavetable {
public:
    // Sum of harmonics k = 1..amps.size() with amplitude amps[k-1].
    explicit Wavetable(const std::vector<double>& amps);
    double Read(double phase) const;

private:
    std::vector<double> table_;
};

const Wavetable& SineTable();
// A band-limited sawtooth with its upper harmonics rolled off: the soft pad timbre.
const Wavetable& SoftSawTable();

// One-pole low-pass filter.
class OnePole {
public:
    OnePole(double cutoffHz, int rate) { SetCutoff(cutoffHz, rate); }
    void SetCutoff(double cutoffHz, int rate);
    double Process(double x) {
        z_ += a_ * (x - z_);
        return z_;
    }

private:
    double a_ = 1;
    double z_ = 0;
};

// Mono samples in [-1, 1]. A circular buffer wraps writes past its end to its start, so that the
// tails of the last notes of a loop ring on into its first bar.
class Buffer {
public:
    Buffer(int rate, double seconds, bool circular);
    Buffer(int rate, long samples, bool circular);
    int rate() const { return rate_; }
    long size() const { return static_cast<long>(s_.size()); }
    bool circular() const { return circular_; }
    void Add(long index, double value);
    double At(long index) const;
    std::vector<double>& samples() { return s_; }
    const std::vector<double>& samples() const { return s_; }
    void Mix(const Buffer& other, double gain);
    // Scales so that the largest magnitude is `peak`.
    void Normalize(double peak);
    // A short fade-in and fade-out at the ends (effects only: a loop has no ends).
    void FadeEnds(double seconds);

private:
    int rate_;
    bool circular_;
    std::vector<double> s_;
};

// A partial of a struck tone: frequency ratio to the fundamental, amplitude, decay rate in 1/s.
struct Partial {
    double ratio;
    double amp;
    double decay;
};

// A struck or plucked tone: decaying sine partials after a short linear attack, faded out over its
// last 10 ms so that it never ends on a click.
void Strike(Buffer& out, double startSec, double hz, double gain, const std::vector<Partial>& partials,
            double attackSec, double lengthSec);

// A held pad note: three slightly detuned soft saws through two low-pass stages whose cutoff
// glides from `cutoffStart` to `cutoffEnd` over the attack; raised-cosine attack and release.
void Pad(Buffer& out, double startSec, double holdSec, double hz, double gain, double attackSec, double releaseSec,
         double cutoffStart, double cutoffEnd);

// A soft sine bass note with a little second harmonic, decaying while held.
void Bass(Buffer& out, double startSec, double holdSec, double hz, double gain);

// A burst of filtered noise: the grain of a crush or the edge of a click.
void NoiseBurst(Buffer& out, Noise& noise, double startSec, double lengthSec, double lowHz, double highHz,
                double gain, double decay);

// A sine whose pitch falls exponentially from `hzFrom` to `hzTo`, decaying in amplitude.
void Sweep(Buffer& out, double startSec, double lengthSec, double hzFrom, double hzTo, double fallRate, double gain,
           double decay);

// 16-bit PCM mono WAV: the RIFF header, a "fmt " chunk and a "data" chunk, nothing else.
std::string WavBytes(const Buffer& buffer);

}  // namespace snd
