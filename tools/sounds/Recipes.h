// The recipes of the game's sounds: what each file under Sounds/ contains and how it is made.
#pragma once

#include "Synth.h"

#include <string>
#include <vector>

namespace snd {

struct Sound {
    std::string file;  // relative to the output folder, e.g. "Sounds/click.wav"
    Buffer buffer;
};

// Every sound, in a fixed order.
std::vector<Sound> AllSounds();

// The crush sounds, one per combo step, rising.
constexpr int kCrushSteps = 8;

}  // namespace snd
