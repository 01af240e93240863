#include "Scores.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>

namespace snd {

namespace {

constexpr int kBeatsPerBar = 4;
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};

// A diatonic degree of the key (0 = the tonic, 7 = an octave up, negative below) as a MIDI key.
int Pitch(int tonic, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return tonic + 12 * octave + kMajor[static_cast<size_t>(degree - 7 * octave)];
}

// A fixed-seed source of small variations (velocities): the same on every run.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : s_(seed) {}
    int Spread(int range) {
        s_ = s_ * 1664525u + 1013904223u;
        return static_cast<int>((s_ >> 16) % static_cast<std::uint32_t>(2 * range + 1)) - range;
    }

private:
    std::uint32_t s_;
};

// One note of a melodic figure: beat within the bar, length, and steps (diatonic) from the bar's
// anchor, a tone of its chord.
struct FigureNote {
    double beat, length;
    int step;
};
using Figure = std::vector<FigureNote>;

// The four bars of a phrase: a question, its answer, the question varied, a close.
struct Tune {
    std::array<Figure, 4> bars;
    std::array<int, 4> lift;  // where each bar's anchor sits, in steps above the tune's centre
};

// What plays in a stretch of bars.
struct Section {
    int bars;
    std::vector<int> chords;  // a chord's root degree per bar (triads of the key)
    bool pad, arp, bass, tune, drums, hats;
    int arpVelocity = 60;
};

struct Voices {
    int tonic;
    const Tune* tune;
    int tuneCentre;  // diatonic degree the tune's anchors gather round
};

// The chord tone (root, third or fifth of the chord on `root`) nearest to `target`, as a degree.
int NearestChordTone(int root, int target) {
    int best = root, distance = 1 << 20;
    for (int octave = -3; octave <= 3; ++octave)
        for (int third = 0; third < 3; ++third) {
            const int d = root + 2 * third + 7 * octave;
            if (std::abs(d - target) < distance) best = d, distance = std::abs(d - target);
        }
    return best;
}

void Pad(Score& s, int channel, int tonic, int root, double at, int velocity) {
    for (int k = 0; k < 3; ++k) s.Note(channel, at, kBeatsPerBar, Pitch(tonic, root + 2 * k), velocity);
}

void Arpeggio(Score& s, int channel, int tonic, int root, double at, int velocity, Lcg& lcg) {
    static const int pattern[8] = {0, 2, 4, 7, 9, 7, 4, 2};
    for (int e = 0; e < 8; ++e)
        s.Note(channel, at + 0.5 * e, 0.9, Pitch(tonic, root + pattern[e] + 7), velocity + lcg.Spread(5) - (e % 2) * 8);
}

void BassLine(Score& s, int channel, int tonic, int root, int next, double at, int velocity) {
    const int low = root > 4 ? root - 14 : root - 7;
    s.Note(channel, at, 1.8, Pitch(tonic, low), velocity);
    s.Note(channel, at + 2, 1.4, Pitch(tonic, low + 4), velocity - 10);
    // A step toward the next bar's root on the last beat.
    const int nextLow = next > 4 ? next - 14 : next - 7;
    s.Note(channel, at + 3.5, 0.5, Pitch(tonic, nextLow + (nextLow > low ? -1 : 1)), velocity - 16);
}

void TuneBar(Score& s, const std::vector<int>& channels, const Voices& v, int root, int barInPhrase, double at,
             int velocity, Lcg& lcg) {
    const int anchor = NearestChordTone(root, v.tuneCentre + v.tune->lift[static_cast<size_t>(barInPhrase)]);
    for (const FigureNote& n : v.tune->bars[static_cast<size_t>(barInPhrase)]) {
        const int key = Pitch(v.tonic, anchor + n.step);
        const int accent = (n.beat == 0 || n.beat == 2) ? 8 : 0;
        for (size_t c = 0; c < channels.size(); ++c)
            s.Note(channels[c], at + n.beat, n.length * 0.95, key, velocity + accent + lcg.Spread(6) - static_cast<int>(c) * 14);
    }
}

void DrumBar(Score& s, bool hats, double at, int velocity, Lcg& lcg) {
    s.Note(gm::kDrums, at, 0.25, gm::kKick, velocity + lcg.Spread(4));
    s.Note(gm::kDrums, at + 2, 0.25, gm::kKick, velocity - 8 + lcg.Spread(4));
    s.Note(gm::kDrums, at + 1, 0.25, gm::kSideStick, velocity - 14 + lcg.Spread(4));
    s.Note(gm::kDrums, at + 3, 0.25, gm::kSideStick, velocity - 14 + lcg.Spread(4));
    if (!hats) return;
    for (int e = 0; e < 8; ++e) s.Note(gm::kDrums, at + 0.5 * e, 0.2, gm::kShaker, velocity - 20 - (e % 2) * 10 + lcg.Spread(5));
}

struct Band {
    int pad, arp, bass, tune, tune2;
};

double Arrange(Score& s, const std::vector<Section>& sections, const Band& band, const Voices& v, std::uint32_t seed) {
    Lcg lcg(seed);
    double at = 0;
    for (const Section& sec : sections) {
        for (int b = 0; b < sec.bars; ++b) {
            const int root = sec.chords[static_cast<size_t>(b) % sec.chords.size()];
            const int next = sec.chords[static_cast<size_t>(b + 1) % sec.chords.size()];
            if (sec.pad) Pad(s, band.pad, v.tonic, root, at, 46);
            if (sec.arp) Arpeggio(s, band.arp, v.tonic, root, at, sec.arpVelocity, lcg);
            if (sec.bass) BassLine(s, band.bass, v.tonic, root, next, at, 78);
            if (sec.tune) {
                std::vector<int> channels{band.tune};
                if (sec.drums) channels.push_back(band.tune2);
                TuneBar(s, channels, v, root, b % 4, at, 84, lcg);
            }
            if (sec.drums || sec.hats) DrumBar(s, sec.hats, at, sec.drums ? 62 : 44, lcg);
            at += kBeatsPerBar;
        }
    }
    return at;
}

void Setup(Score& s, int channel, int program, int volume, int reverb, int pan) {
    s.Program(channel, program);
    s.Control(channel, 7, volume);
    s.Control(channel, 91, reverb);
    s.Control(channel, 10, pan);
}

}  // namespace

Piece HomePiece() {
    static const Tune tune{{{
                               {{0, 1.5, 0}, {1.5, 0.5, 1}, {2, 1, 2}, {3, 1, 1}},
                               {{0, 2, 0}, {2, 1, -1}, {3, 1, -2}},
                               {{0, 0.5, 2}, {0.5, 0.5, 1}, {1, 1, 0}, {2, 1.5, 2}, {3.5, 0.5, 3}},
                               {{0, 3, 0}, {3, 1, 1}},
                           }},
                           {0, -1, 2, 0}};
    Score s(84);
    const Band band{0, 1, 2, 3, 4};
    Setup(s, band.pad, gm::kWarmPad, 70, 70, 64);
    Setup(s, band.arp, gm::kCelesta, 78, 60, 40);
    Setup(s, band.bass, gm::kFretlessBass, 96, 30, 64);
    Setup(s, band.tune, gm::kMarimba, 104, 50, 80);
    Setup(s, band.tune2, gm::kFlute, 72, 60, 56);
    Setup(s, gm::kDrums, 0, 70, 30, 64);
    const std::vector<int> a{0, 5, 3, 4, 0, 2, 3, 4}, b{3, 4, 2, 5, 1, 4, 0, 0}, c{5, 3, 0, 4, 5, 3, 1, 4};
    const std::vector<Section> sections{
        {4, a, true, true, false, false, false, false, 50},
        {4, {0, 2, 3, 4}, true, true, true, true, false, false, 54},
        {8, b, false, true, true, true, false, true, 58},
        {8, c, true, true, true, true, false, false, 50},
        {8, a, true, true, true, true, true, true, 60},
    };
    const double beats = Arrange(s, sections, band, {53, &tune, 9}, 7u);
    s.EndAt(beats + 16);
    return {s, beats, 16};
}

Piece PlayPiece() {
    static const Tune tune{{{
                               {{0, 0.5, 0}, {0.5, 0.5, 1}, {1, 0.5, 2}, {1.5, 1, 4}, {2.5, 0.5, 2}, {3, 1, 0}},
                               {{0, 1, 2}, {1, 0.5, 1}, {1.5, 0.5, 0}, {2, 1.5, -1}, {3.5, 0.5, 0}},
                               {{0, 0.5, 4}, {0.5, 0.5, 3}, {1, 1, 2}, {2, 0.5, 0}, {2.5, 0.5, 1}, {3, 1, 2}},
                               {{0, 1.5, 0}, {1.5, 0.5, -1}, {2, 2, 0}},
                           }},
                           {0, 1, 2, -1}};
    Score s(105);
    const Band band{0, 1, 2, 3, 4};
    Setup(s, band.pad, gm::kStrings, 64, 60, 64);
    Setup(s, band.arp, gm::kMarimba, 84, 40, 44);
    Setup(s, band.bass, gm::kPizzicato, 100, 30, 64);
    Setup(s, band.tune, gm::kVibraphone, 100, 50, 84);
    Setup(s, band.tune2, gm::kFlute, 70, 50, 50);
    Setup(s, gm::kDrums, 0, 78, 25, 64);
    const std::vector<int> a{0, 5, 3, 4}, b{3, 4, 2, 5, 1, 4, 0, 0}, c{5, 3, 0, 4, 5, 3, 1, 4}, out{3, 4, 3, 4};
    const std::vector<Section> sections{
        {4, a, false, true, false, false, false, true, 64},
        {8, a, false, true, true, true, false, true, 60},
        {8, b, true, true, true, true, true, true, 56},
        {8, c, true, false, true, true, false, false, 50},
        {8, a, true, true, true, true, true, true, 62},
        {4, out, false, true, true, false, true, true, 64},
    };
    const double beats = Arrange(s, sections, band, {55, &tune, 9}, 11u);
    Setup(s, 5, gm::kHarp, 90, 60, 70);
    // The breakdown has a harp line in place of the marimba.
    for (int bar = 20; bar < 28; ++bar) {
        const int root = c[static_cast<size_t>(bar - 20)];
        for (int e = 0; e < 4; ++e) s.Note(5, bar * 4.0 + e, 1.8, Pitch(55, root + 2 * (e % 3) + 7), 58);
    }
    s.EndAt(beats + 16);
    return {s, beats, 16};
}

Score EffectsScore(std::vector<Cue>& cues) {
    Score s(120);  // a beat is half a second; every effect starts on a whole second
    enum { kMarimba, kCelesta, kHarp, kGlock, kStrings, kPizz, kHorn };
    const int programs[] = {gm::kMarimba, gm::kCelesta, gm::kHarp, gm::kGlockenspiel, gm::kStrings, gm::kPizzicato, gm::kFrenchHorn};
    for (int c = 0; c < 7; ++c) Setup(s, c, programs[c], 110, 24, 64);
    Setup(s, gm::kDrums, 0, 110, 10, 64);
    double at = 0;  // in beats
    const auto cue = [&](const std::string& name, double seconds) {
        cues.push_back({name, s.SecondsOf(at), seconds});
        const double start = at;
        at += 2.0 * std::ceil(seconds + 2.0);
        return start;
    };
    // The tap: a high marimba knock on a soft kick.
    double t = cue("cube_tap", 0.30);
    s.Note(kMarimba, t, 0.25, 84, 96);
    s.Note(gm::kDrums, t, 0.25, gm::kKick, 58);
    // The crush ladder: celesta and marimba up the major pentatonic, a harp fifth above, brighter
    // with each step (a glockenspiel octave from step five).
    static const int notes[8] = {72, 74, 76, 79, 81, 84, 86, 88};
    for (int k = 0; k < 8; ++k) {
        t = cue("crush_" + std::to_string(k + 1), 0.65);
        s.Note(kCelesta, t, 0.6, notes[k], 100);
        s.Note(kMarimba, t, 0.4, notes[k] - 12, 70 + 4 * k);
        s.Note(kHarp, t + 0.08, 0.8, notes[k] + 7, 44 + 7 * k);
        if (k >= 4) s.Note(kGlock, t + 0.14, 0.6, notes[k] + 12, 40 + 10 * (k - 4));
    }
    // The star: two quick glassy notes and a faint sparkle.
    t = cue("star", 0.70);
    s.Note(kCelesta, t, 0.3, 88, 96);
    s.Note(kCelesta, t + 0.18, 0.6, 95, 90);
    s.Note(kGlock, t + 0.34, 0.6, 100, 50);
    // The fanfare: a marimba and harp run up the C major chord, then the chord rung together on
    // celesta, horns and strings over a pizzicato root and two soft kicks.
    t = cue("victory", 2.9);
    const int run[6] = {60, 64, 67, 72, 76, 79};
    for (int i = 0; i < 6; ++i) {
        s.Note(kMarimba, t + 0.28 * i, 0.5, run[i], 84 + 3 * i);
        s.Note(kHarp, t + 0.28 * i, 1.0, run[i] + 12, 60);
    }
    const double chord = t + 1.75;
    for (const int n : {72, 76, 79, 84}) s.Note(kCelesta, chord, 2.5, n, 92);
    for (const int n : {60, 64, 67, 72}) s.Note(kHorn, chord, 2.4, n, 74);
    for (const int n : {55, 60, 64}) s.Note(kStrings, chord, 3.0, n, 70);
    s.Note(kPizz, chord, 1.0, 48, 100);
    s.Note(gm::kDrums, t, 0.25, gm::kKick, 60);
    s.Note(gm::kDrums, chord, 0.25, gm::kKick, 76);
    s.Note(gm::kDrums, chord, 0.25, gm::kTriangle, 50);
    s.EndAt(at + 2);
    return s;
}

}  // namespace snd
