// The recipes: short effects at 44.1 kHz and the background music loop at 22.05 kHz.
#include "Recipes.h"

#include <string>
#include <vector>

namespace snd {

namespace {

constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;

// A bell or mallet: a fundamental with a few partials; `bright` (0..1) lifts the upper ones.
std::vector<Partial> Bell(double bright) {
    return {{1.0, 1.0, 6.0}, {2.0, 0.45 * bright, 9.0}, {3.0, 0.25 * bright, 13.0}, {4.2, 0.14 * bright, 18.0},
            {5.4, 0.06 * bright, 26.0}};
}

Buffer Click() {
    Buffer b(kEffectRate, 0.035, false);
    Strike(b, 0, 1500, 1.0, {{1.0, 1.0, 90.0}, {2.01, 0.3, 160.0}}, 0.0005, 0.035);
    Noise noise(11);
    NoiseBurst(b, noise, 0, 0.004, 2000, 7000, 0.25, 600);
    b.Normalize(0.5);
    b.FadeEnds(0.0005);
    return b;
}

// The tap on a cube: a short woody pop that falls in pitch.
Buffer CubeTap() {
    Buffer b(kEffectRate, 0.09, false);
    Sweep(b, 0, 0.09, 880, 520, 45, 1.0, 38);
    Sweep(b, 0, 0.03, 2300, 1900, 60, 0.25, 120);
    b.Normalize(0.55);
    b.FadeEnds(0.0005);
    return b;
}

// Combo step `step` (1-based): a bell on a rising major pentatonic, brighter and with more sparkle
// as the combo climbs, over a short grain of noise that also brightens.
Buffer Crush(int step) {
    static const int notes[kCrushSteps] = {72, 74, 76, 79, 81, 84, 86, 88};
    const double t = static_cast<double>(step - 1) / (kCrushSteps - 1);
    const double hz = NoteHz(notes[step - 1]);
    Buffer b(kEffectRate, 0.45, false);
    Strike(b, 0, hz, 1.0, Bell(0.35 + 0.65 * t), 0.002, 0.45);
    // The fifth above, a moment later: a sparkle that grows with the combo.
    Strike(b, 0.03, hz * 1.5, 0.12 + 0.3 * t, Bell(0.5), 0.002, 0.40);
    if (step >= 5) Strike(b, 0.06, hz * 2.0, 0.25 * t, Bell(0.3), 0.002, 0.35);
    Noise noise(100 + static_cast<std::uint64_t>(step));
    NoiseBurst(b, noise, 0, 0.07, 300, 1400 + 700 * step, 0.35, 45);
    b.Normalize(0.6);
    b.FadeEnds(0.0005);
    return b;
}

// Victory: a rising arpeggio, then the whole chord rung together over a soft pad.
Buffer Victory() {
    Buffer b(kEffectRate, 2.3, false);
    const int arp[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Strike(b, 0.12 * i, NoteHz(arp[i]), 0.8, Bell(0.7), 0.002, 0.8);
    const int chord[5] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        Strike(b, 0.5 + 0.015 * i, NoteHz(chord[i]), 0.55, {{1.0, 1.0, 2.2}, {2.0, 0.3, 4.0}, {3.0, 0.1, 7.0}},
               0.003, 1.8);
    for (const int n : {60, 64, 67}) Pad(b, 0.45, 1.1, NoteHz(n), 0.5, 0.2, 0.7, 800, 2200);
    b.Normalize(0.6);
    b.FadeEnds(0.001);
    return b;
}

// A star collected: two quick high notes and a faint octave shimmer.
Buffer Star() {
    Buffer b(kEffectRate, 0.5, false);
    const std::vector<Partial> glass = {{1.0, 1.0, 9.0}, {2.76, 0.25, 16.0}, {5.4, 0.08, 30.0}};
    Strike(b, 0.0, NoteHz(88), 0.8, glass, 0.002, 0.45);
    Strike(b, 0.07, NoteHz(95), 1.0, glass, 0.002, 0.43);
    Strike(b, 0.14, NoteHz(100), 0.3, glass, 0.002, 0.36);
    b.Normalize(0.5);
    b.FadeEnds(0.0005);
    return b;
}

// The countdown tick: one tick and then silence, half a second in all, so that the looping clip
// ticks twice a second.
Buffer Tick() {
    Buffer b(kEffectRate, 0.5, false);
    Strike(b, 0, 2000, 1.0, {{1.0, 1.0, 150.0}, {0.5, 0.6, 80.0}, {3.1, 0.15, 300.0}}, 0.0005, 0.06);
    Noise noise(7);
    NoiseBurst(b, noise, 0, 0.004, 1500, 6000, 0.3, 500);
    b.Normalize(0.5);
    b.FadeEnds(0.0005);
    return b;
}

struct Chord {
    int bass;
    std::vector<int> pad;
};

// The background music: 16 bars at 120 beats a minute (32 s), two passes of an eight-bar
// progression in C major. Pass two changes the third and last chords (Dm for F, G7 for G), moves
// the bass to root and fifth, brightens the pad, adds off-beat sparkles and has its own melody.
// The buffer is circular: the tails of the last bar ring into the first, so the loop is seamless.
Buffer Music() {
    const Chord C{36, {55, 60, 64}}, Am{33, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {55, 59, 62}},
        Em{40, {55, 59, 64}}, Dm{38, {57, 62, 65}}, G7{43, {55, 59, 62, 65}};
    const std::vector<Chord> chords = {C, Am, F, G, C, Em, F, G, C, Am, Dm, G, C, Em, F, G7};
    // Eighth notes per bar, -1 a rest.
    const int melody[16][8] = {
        {76, -1, 79, -1, 84, -1, 79, -1}, {76, -1, 72, -1, 69, -1, 72, -1}, {77, -1, 76, -1, 72, -1, 69, -1},
        {74, -1, -1, 71, 74, -1, 79, -1}, {76, -1, 79, -1, 81, -1, 79, 76}, {79, -1, 76, -1, 71, -1, 76, -1},
        {72, -1, 74, -1, 76, -1, 77, -1}, {79, -1, -1, -1, 74, -1, 71, -1}, {84, -1, 79, -1, 76, -1, 79, 81},
        {84, -1, 81, -1, 76, -1, 72, -1}, {77, -1, 81, -1, 84, -1, 81, -1}, {83, -1, 79, -1, 74, -1, 79, -1},
        {76, 79, 84, -1, 79, -1, 76, -1}, {79, -1, 83, -1, 79, -1, 76, -1}, {77, -1, 76, -1, 74, -1, 72, -1},
        {71, -1, 74, -1, 79, -1, -1, -1},
    };
    const double bar = 2.0;
    const double eighth = 0.25;
    const long length = 16L * 2 * kMusicRate;

    Buffer pads(kMusicRate, length, true);
    Buffer bass(kMusicRate, length, true);
    Buffer plucks(kMusicRate, length, true);
    const std::vector<Partial> pluck = {{1.0, 1.0, 2.2}, {2.0, 0.35, 4.5}, {3.0, 0.12, 8.0}, {4.0, 0.05, 12.0}};
    const std::vector<Partial> sparkle = {{1.0, 1.0, 5.0}, {2.0, 0.2, 10.0}};

    for (int i = 0; i < 16; ++i) {
        const double t0 = i * bar;
        const bool second = i >= 8;
        const Chord& ch = chords[static_cast<size_t>(i)];
        for (const int n : ch.pad)
            Pad(pads, t0, bar, NoteHz(n), 0.10, 0.35, 0.9, second ? 600 : 500, second ? 1500 : 1300);
        Bass(bass, t0, 0.85, NoteHz(ch.bass), 0.22);
        const int other = second ? (ch.bass + 7 > 45 ? ch.bass - 5 : ch.bass + 7) : ch.bass;
        Bass(bass, t0 + bar / 2, 0.85, NoteHz(other), 0.18);
        for (int s = 0; s < 8; ++s) {
            if (melody[i][s] < 0) continue;
            const double accent = s % 2 == 0 ? 1.0 : 0.8;
            Strike(plucks, t0 + s * eighth, NoteHz(melody[i][s]), 0.20 * accent, pluck, 0.004, 1.4);
        }
        if (second)
            for (int s = 0; s < 4; ++s) {
                const int n = ch.pad[static_cast<size_t>(s) % ch.pad.size()] + 12;
                Strike(plucks, t0 + (2 * s + 1) * eighth, NoteHz(n), 0.06, sparkle, 0.003, 0.6);
            }
    }

    // An echo of the plucks three eighths later, six repeats, softened by a low-pass. Both are
    // computed around the circle, so the echoes of the last bar fall into the first.
    Buffer echo(kMusicRate, length, true);
    const long delay = static_cast<long>(3 * eighth * kMusicRate + 0.5);
    double tapGain = 0.3;
    for (int k = 1; k <= 6; ++k) {
        for (long n = 0; n < length; ++n) echo.Add(n, tapGain * plucks.At(n - k * delay));
        tapGain *= 0.45;
    }
    OnePole soften(2500, kMusicRate);
    for (long n = 0; n < length; ++n) soften.Process(echo.At(n));  // settle the filter on the loop
    for (long n = 0; n < length; ++n) echo.samples()[static_cast<size_t>(n)] = soften.Process(echo.At(n));

    Buffer music(kMusicRate, length, true);
    music.Mix(pads, 1.0);
    music.Mix(bass, 1.0);
    music.Mix(plucks, 1.0);
    music.Mix(echo, 1.0);
    music.Normalize(0.3);
    return music;
}

}  // namespace

std::vector<Sound> AllSounds() {
    std::vector<Sound> sounds;
    sounds.push_back({"Sounds/click.wav", Click()});
    sounds.push_back({"Sounds/cube_tap.wav", CubeTap()});
    for (int step = 1; step <= kCrushSteps; ++step)
        sounds.push_back({"Sounds/crush_" + std::to_string(step) + ".wav", Crush(step)});
    sounds.push_back({"Sounds/victory.wav", Victory()});
    sounds.push_back({"Sounds/star.wav", Star()});
    sounds.push_back({"Sounds/tick.wav", Tick()});
    sounds.push_back({"Sounds/music_loop.wav", Music()});
    return sounds;
}

}  // namespace snd
