// The synthesiser's building blocks. Only the four basic operations, floor and ldexp touch the
// samples, all of them exact or correctly rounded in IEEE arithmetic, so the output is the same on
// every machine and every run.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace snd {

namespace {
constexpr double kLn2 = 0.69314718055994530942;
constexpr int kTableSize = 4096;

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Raised-cosine ramp from 0 to 1 as u goes from 0 to 1.
double Smooth(double u) {
    // The table is read from a quarter to three quarters of the cycle, where sine runs from 1 to
    // -1, so the result is (1 - cos(pi u)) / 2. u = 0 reads phase 0.25 and gives 0, u = 0.5 gives
    // 0.5, u = 1 gives 1. Clamping holds the ramp at 1 once an attack is over.
    u = Clamp(u, 0.0, 1.0);
    return 0.5 - 0.5 * SineTable().Read(0.25 + 0.5 * u);
}

// Rounds to the nearest sample at the buffer's own rate: 0.0005 s at 44100 Hz is 22.05, so 22.
// Short times can round to 0, which is why callers that divide by an attack length raise it to at
// least 1.
long ToSample(const Buffer& b, double seconds) { return static_cast<long>(std::floor(seconds * b.rate() + 0.5)); }
}  // namespace

double Sin(double x) {
    // Reduce to [-pi, pi], then to [-pi/2, pi/2] by sin(pi - x) = sin(x), then a Taylor series.
    const double k = std::floor(x / (2 * kPi) + 0.5);
    double r = x - k * 2 * kPi;
    // Folding keeps the series argument within a quarter turn, where it converges fast: 3pi/4
    // becomes pi/4, which has the same sine.
    if (r > kPi / 2) r = kPi - r;
    if (r < -kPi / 2) r = -kPi - r;
    const double r2 = r * r;
    double term = r;
    double sum = r;
    for (int n = 1; n <= 10; ++n) {
        // Each term comes from the one before, so no power or factorial is computed: n = 1 turns r
        // into -r^3/6. Ten rounds reach r^21, and at pi/2 the next term is already below double
        // precision.
        term *= -r2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double Exp(double x) {
    // e^x = 2^n * e^r with |r| <= ln2 / 2.
    const double n = std::floor(x / kLn2 + 0.5);
    const double r = x - n * kLn2;
    double term = 1;
    double sum = 1;
    for (int k = 1; k <= 20; ++k) {
        term *= r / k;
        sum += term;
    }
    // Scaling by a power of two only changes the exponent, so the series' precision carries over
    // to large and small results. Exp(1) takes n = 1 and r of about 0.307.
    return std::ldexp(sum, static_cast<int>(n));
}

double NoteHz(double midi) { return 440.0 * Exp((midi - 69.0) / 12.0 * kLn2); }

double Noise::Next() {
    // Unsigned arithmetic wraps modulo 2^64, which is the generator's modulus. The low bits of
    // such a generator repeat with short periods, hence the use of the top ones.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 24 bits, as a fraction in [-1, 1).
    const auto top = static_cast<double>(state_ >> 40);
    return top / 8388608.0 - 1.0;
}

Wavetable::Wavetable(const std::vector<double>& amps) : table_(kTableSize + 1, 0.0) {
    double peak = 0;
    for (int i = 0; i < kTableSize; ++i) {
        double v = 0;
        for (size_t k = 0; k < amps.size(); ++k)
            v += amps[k] * Sin(2 * kPi * static_cast<double>(k + 1) * i / kTableSize);
        table_[static_cast<size_t>(i)] = v;
        peak = std::max(peak, std::fabs(v));
    }
    // Scales the waveform to a peak of 1, so that a voice's gain means the same whatever the
    // harmonics. An all-zero table is left as it is, avoiding a division by zero.
    if (peak > 0)
        for (double& v : table_) v /= peak;
    // The extra entry repeats the first, so Read can interpolate from entry 4095 to its neighbour
    // without a wrap test. It must be copied after the scaling.
    table_[kTableSize] = table_[0];
}

double Wavetable::Read(double phase) const {
    // Dropping the whole part lets callers pass phases beyond one cycle, as Bass does with twice
    // its phase.
    phase -= std::floor(phase);
    const double pos = phase * kTableSize;
    const auto i = static_cast<size_t>(pos);
    const double frac = pos - static_cast<double>(i);
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
}

const Wavetable& SineTable() {
    static const Wavetable table({1.0});
    return table;
}

const Wavetable& SoftSawTable() {
    static const Wavetable table = [] {
        std::vector<double> amps;
        for (int k = 1; k <= 20; ++k) {
            // The roll-off halves the fifth harmonic, giving 0.5 / 5 = 0.1. With 20 harmonics and
            // no band check in Pad, a note stays free of aliasing only while 20 times its
            // frequency is below half the sample rate, about 551 Hz at 22050.
            const double roll = 1.0 / (1.0 + (k / 5.0) * (k / 5.0));
            amps.push_back(roll / k);
        }
        return Wavetable(amps);
    }();
    return table;
}

// Changes the coefficient but not the filter's state, so Pad can move the cutoff in mid-note
// without a jump in the output.
void OnePole::SetCutoff(double cutoffHz, int rate) { a_ = 1.0 - Exp(-2 * kPi * cutoffHz / rate); }

Buffer::Buffer(int rate, double seconds, bool circular)
    : Buffer(rate, static_cast<long>(std::floor(seconds * rate + 0.5)), circular) {}

// The second argument's type picks the constructor: a double is seconds, a long is samples. A
// plain int would be ambiguous.
Buffer::Buffer(int rate, long samples, bool circular)
    : rate_(rate), circular_(circular), s_(static_cast<size_t>(samples), 0.0) {}

void Buffer::Add(long index, double value) {
    const long n = size();
    if (circular_) {
        index %= n;
        // The remainder keeps the sign of a negative index, so -1 needs n added to land on the
        // last sample.
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        // Plain buffers drop what falls outside. The last chord note in Victory starts at 0.56 s
        // and lasts 1.8 s, so its tail is cut at 2.3 s.
        return;
    }
    s_[static_cast<size_t>(index)] += value;
}

// Wraps for plain buffers too, and needs at least one sample. The music's echo relies on this to
// read before index 0.
double Buffer::At(long index) const {
    const long n = size();
    index %= n;
    if (index < 0) index += n;
    return s_[static_cast<size_t>(index)];
}

void Buffer::Mix(const Buffer& other, double gain) {
    const size_t n = std::min(s_.size(), other.s_.size());
    for (size_t i = 0; i < n; ++i) s_[i] += gain * other.s_[i];
}

void Buffer::Normalize(double peak) {
    double max = 0;
    for (const double v : s_) max = std::max(max, std::fabs(v));
    if (max <= 0) return;
    const double g = peak / max;
    for (double& v : s_) v *= g;
}

void Buffer::FadeEnds(double seconds) {
    // Capped at half the buffer so the two ramps don't overlap. If n is 0 the loop is skipped, and
    // with it the division.
    const long n = std::min(size() / 2, static_cast<long>(seconds * rate_));
    for (long i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / n;
        s_[static_cast<size_t>(i)] *= g;
        s_[static_cast<size_t>(size() - 1 - i)] *= g;
    }
}

void Strike(Buffer& out, double startSec, double hz, double gain, const std::vector<Partial>& partials,
            double attackSec, double lengthSec) {
    const long start = ToSample(out, startSec);
    const long length = ToSample(out, lengthSec);
    const long attack = std::max(1L, ToSample(out, attackSec));
    // 10 ms in samples, 441 at 44100 Hz, or the whole tone if that is shorter.
    const long fade = std::min(length, static_cast<long>(out.rate() / 100));
    const Wavetable& sine = SineTable();
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        if (f >= 0.45 * out.rate()) continue;  // nothing above the band: no aliasing
        const double step = f / out.rate();
        // Per-sample factor that multiplies up to e^-decay over one second, sparing an Exp call
        // for each sample.
        const double mult = Exp(-p.decay / out.rate());
        double phase = 0;
        double env = p.amp * gain;
        for (long i = 0; i < length; ++i) {
            // The ramps shape a copy, leaving env to follow the pure decay.
            double a = env;
            if (i < attack) a *= static_cast<double>(i) / attack;
            if (i >= length - fade) a *= static_cast<double>(length - i) / fade;
            out.Add(start + i, a * sine.Read(phase));
            phase += step;
            if (phase >= 1) phase -= 1;
            env *= mult;
        }
    }
}

void Pad(Buffer& out, double startSec, double holdSec, double hz, double gain, double attackSec, double releaseSec,
         double cutoffStart, double cutoffEnd) {
    const long start = ToSample(out, startSec);
    const long hold = ToSample(out, holdSec);
    const long release = ToSample(out, releaseSec);
    const long attack = std::max(1L, ToSample(out, attackSec));
    const Wavetable& saw = SoftSawTable();
    // Seven cents below, in tune and seven cents above, an octave being 1200 cents. The differing
    // start phases keep the three saws from beginning in step.
    const double detune[3] = {Exp(-7.0 / 1200 * kLn2), 1.0, Exp(7.0 / 1200 * kLn2)};
    double phase[3] = {0.0, 0.31, 0.67};
    OnePole lp1(cutoffStart, out.rate());
    OnePole lp2(cutoffStart, out.rate());
    for (long i = 0; i < hold + release; ++i) {
        // The cutoff moves every 32 samples, since each update costs an Exp call per filter.
        if (i % 32 == 0) {
            const double u = Clamp(static_cast<double>(i) / attack, 0.0, 1.0);
            const double cutoff = cutoffStart + (cutoffEnd - cutoffStart) * u;
            lp1.SetCutoff(cutoff, out.rate());
            lp2.SetCutoff(cutoff, out.rate());
        }
        double v = 0;
        for (int o = 0; o < 3; ++o) {
            v += saw.Read(phase[o]);
            phase[o] += hz * detune[o] / out.rate();
            if (phase[o] >= 1) phase[o] -= 1;
        }
        double env = Smooth(static_cast<double>(i) / attack);
        // The release follows the hold, so the note lasts hold plus release. In the music this
        // tail overlaps the next bar's chord.
        if (i >= hold) env *= 1.0 - Smooth(static_cast<double>(i - hold) / release);
        out.Add(start + i, gain * env * lp2.Process(lp1.Process(v / 3)));
    }
}

void Bass(Buffer& out, double startSec, double holdSec, double hz, double gain) {
    const long start = ToSample(out, startSec);
    const long hold = ToSample(out, holdSec);
    const long release = ToSample(out, 0.25);
    const long attack = ToSample(out, 0.015);
    const Wavetable& sine = SineTable();
    // Decays by e per second, so a 0.85 s hold ends near 0.43 of full level.
    const double mult = Exp(-1.0 / out.rate());
    double phase = 0;
    double env = 1;
    for (long i = 0; i < hold + release; ++i) {
        double a = env;
        if (i < attack) a *= Smooth(static_cast<double>(i) / attack);
        if (i >= hold) a *= 1.0 - Smooth(static_cast<double>(i - hold) / release);
        out.Add(start + i, gain * a * (sine.Read(phase) + 0.15 * sine.Read(2 * phase)));
        phase += hz / out.rate();
        if (phase >= 1) phase -= 1;
        env *= mult;
    }
}

void NoiseBurst(Buffer& out, Noise& noise, double startSec, double lengthSec, double lowHz, double highHz,
                double gain, double decay) {
    const long start = ToSample(out, startSec);
    const long length = ToSample(out, lengthSec);
    const long attack = std::max(1L, ToSample(out, 0.001));
    // A burst shorter than 5 ms fades over its full length: the 4 ms ones at 44100 Hz have 176
    // samples, against 221 for the fade.
    const long fade = std::min(length, ToSample(out, 0.005));
    OnePole low(lowHz, out.rate());
    OnePole high1(highHz, out.rate());
    OnePole high2(highHz, out.rate());
    const double mult = Exp(-decay / out.rate());
    double env = gain;
    for (long i = 0; i < length; ++i) {
        const double x = noise.Next();
        // Subtracting the low-passed signal leaves what lies above lowHz; two low-pass stages then
        // trim what lies above highHz.
        const double band = high2.Process(high1.Process(x - low.Process(x)));
        double a = env;
        if (i < attack) a *= static_cast<double>(i) / attack;
        if (i >= length - fade) a *= static_cast<double>(length - i) / fade;
        out.Add(start + i, a * band);
        env *= mult;
    }
}

void Sweep(Buffer& out, double startSec, double lengthSec, double hzFrom, double hzTo, double fallRate, double gain,
           double decay) {
    const long start = ToSample(out, startSec);
    const long length = ToSample(out, lengthSec);
    const long attack = std::max(1L, ToSample(out, 0.001));
    const long fade = std::min(length, ToSample(out, 0.005));
    const Wavetable& sine = SineTable();
    const double fall = Exp(-fallRate / out.rate());
    const double mult = Exp(-decay / out.rate());
    double bend = 1;
    double env = gain;
    double phase = 0;
    for (long i = 0; i < length; ++i) {
        double a = env;
        if (i < attack) a *= static_cast<double>(i) / attack;
        if (i >= length - fade) a *= static_cast<double>(length - i) / fade;
        out.Add(start + i, a * sine.Read(phase));
        // Pitch is added up as phase, so the wave stays continuous while it bends. bend shrinks
        // from 1 towards 0: the 880 to 520 Hz tap, at rate 45, is near 526 Hz after 0.09 s.
        phase += (hzTo + (hzFrom - hzTo) * bend) / out.rate();
        if (phase >= 1) phase -= 1;
        bend *= fall;
        env *= mult;
    }
}

std::string WavBytes(const Buffer& buffer) {
    std::string out;
    // Bytes are written lowest first, as WAV requires, whatever the byte order of the host.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    const auto rate = static_cast<std::uint32_t>(buffer.rate());
    const auto dataBytes = static_cast<std::uint32_t>(buffer.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(rate);
    u32(rate * 2);  // bytes per second
    u16(2);         // bytes per frame
    u16(16);        // bits per sample
    out += "data";
    u32(dataBytes);
    for (const double v : buffer.samples()) {
        // Clamping comes first so that loud samples saturate rather than wrap in 16 bits. The
        // scale of 32767 maps 1 and -1 to 32767 and -32767.
        const auto s = static_cast<std::int32_t>(std::floor(Clamp(v, -1.0, 1.0) * 32767.0 + 0.5));
        u16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(s))));
    }
    return out;
}

}  // namespace snd
