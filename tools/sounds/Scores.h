// The scores: the two music pieces (one for the home screen, one for play) and the instrument
// effects, composed in code as notes, chords, instruments and tempo.
#pragma once

#include "Midi.h"

#include <string>
#include <vector>

namespace snd {

struct Piece {
    Score score;
    double beats;      // the length of one pass; the piece loops after it
    double tailBeats;  // rendered beyond the end: the ringing that wraps into the first bar
};

// Calm, in F major at 84 beats a minute: 32 bars in four sections (pads and celesta, a marimba
// tune, a turn to D minor with harp and strings, the tune again with everything), 91.4 s.
Piece HomePiece();
// Lively, in G major at 105 beats a minute: 40 bars (a marimba ostinato, the tune on vibraphone,
// a flute answer, a breakdown in E minor, everything together, the ostinato again), 91.4 s.
Piece PlayPiece();

// One effect in the effects score: its file name (without extension) and where it lies.
struct Cue {
    std::string name;
    double startSec;
    double lengthSec;
};
// All instrument effects in one score, each at its own start, and where each one lies.
Score EffectsScore(std::vector<Cue>& cues);

}  // namespace snd
