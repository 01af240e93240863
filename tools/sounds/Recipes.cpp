// The synthesised interface sounds (the button click and the countdown tick), at 44.1 kHz. The
// music and the instrument effects are scores (Scores.h), rendered by the synthesiser.
#include "Recipes.h"

#include <string>
#include <vector>

namespace snd {

namespace {

constexpr int kEffectRate = 44100;
// The button click: a soft high tick with a breath of noise.
Buffer Click() {
    Buffer b(kEffectRate, 0.035, false);
    Strike(b, 0, 1500, 1.0, {{1.0, 1.0, 90.0}, {2.01, 0.3, 160.0}}, 0.0005, 0.035);
    Noise noise(11);
    NoiseBurst(b, noise, 0, 0.004, 2000, 7000, 0.25, 600);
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

}  // namespace

std::vector<Sound> AllSounds() {
    std::vector<Sound> sounds;
    sounds.push_back({"Sounds/click.wav", Click()});
    sounds.push_back({"Sounds/tick.wav", Tick()});
    return sounds;
}

}  // namespace snd
