// A small Standard MIDI File writer: the scores of the music and the instrument effects are built
// note by note in code and written out as one-track files (format 0) for the synthesiser to play.
#pragma once

#include <string>
#include <vector>

namespace snd {

// General MIDI programs (0-based) and drum keys the scores use.
namespace gm {
inline constexpr int kElectricPiano = 4, kCelesta = 8, kGlockenspiel = 9, kVibraphone = 11, kMarimba = 12;
inline constexpr int kNylonGuitar = 24, kAcousticBass = 32, kFretlessBass = 35, kStrings = 48;
inline constexpr int kSlowStrings = 49, kPizzicato = 45, kHarp = 46, kTrumpet = 56, kFrenchHorn = 60;
inline constexpr int kFlute = 73, kPanFlute = 75, kWarmPad = 89;
inline constexpr int kDrums = 9;  // the percussion channel
inline constexpr int kKick = 36, kSideStick = 37, kClosedHat = 42, kPedalHat = 44, kCrash = 49;
inline constexpr int kTambourine = 54, kShaker = 70, kTriangleMute = 80, kTriangle = 81;
}  // namespace gm

class Score {
public:
    static constexpr int kTicksPerBeat = 480;

    explicit Score(double beatsPerMinute) : bpm_(beatsPerMinute) {}
    double bpm() const { return bpm_; }
    double SecondsOf(double beats) const { return beats * 60.0 / bpm_; }

    // Channel settings at `beat`: the instrument, and the controllers (7 volume, 10 pan, 91 reverb,
    // 93 chorus, 11 expression).
    void Program(int channel, int program, double beat = 0);
    void Control(int channel, int controller, int value, double beat = 0);
    // A note from `beat` for `beats`, key 0-127, velocity 1-127.
    void Note(int channel, double beat, double beats, int key, int velocity);
    // The file ends here (the synthesiser stops rendering at the end of the track).
    void EndAt(double beat) { end_ = beat; }

    std::string Bytes() const;

private:
    struct Event {
        long tick;
        int order;  // at one tick: controls first, then note-offs, then note-ons
        unsigned char status, a, b;
    };
    long Tick(double beat) const;

    double bpm_;
    double end_ = 0;
    std::vector<Event> events_;
};

}  // namespace snd
