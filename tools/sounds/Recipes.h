// The synthesised sounds: what each file under Sounds/ that is not a score contains and how it is
// made.
#pragma once

#include "Synth.h"

#include <string>
#include <vector>

namespace snd {

struct Sound {
    std::string file;  // relative to the output folder, e.g. "Sounds/click.wav"
    Buffer buffer;
};

// Every synthesised sound, in a fixed order.
std::vector<Sound> AllSounds();

}  // namespace snd
