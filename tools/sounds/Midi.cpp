#include "Midi.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace snd {

namespace {

void Vlq(std::string& out, unsigned long value) {
    unsigned char bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<unsigned char>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && n < 5);
    for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<char>(bytes[i] | (i > 0 ? 0x80 : 0)));
}

void Be32(std::string& out, unsigned long v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

unsigned char Byte7(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 127)); }

}  // namespace

long Score::Tick(double beat) const { return std::lround(std::max(beat, 0.0) * kTicksPerBeat); }

void Score::Program(int channel, int program, double beat) {
    events_.push_back({Tick(beat), 0, static_cast<unsigned char>(0xC0 | (channel & 15)), Byte7(program), 0});
}

void Score::Control(int channel, int controller, int value, double beat) {
    events_.push_back(
        {Tick(beat), 0, static_cast<unsigned char>(0xB0 | (channel & 15)), Byte7(controller), Byte7(value)});
}

void Score::Note(int channel, double beat, double beats, int key, int velocity) {
    if (key < 0 || key > 127) throw std::invalid_argument("a note outside the MIDI keys");
    const long on = Tick(beat), off = std::max(Tick(beat + beats), on + 1);
    events_.push_back({on, 2, static_cast<unsigned char>(0x90 | (channel & 15)), Byte7(key), Byte7(std::max(velocity, 1))});
    events_.push_back({off, 1, static_cast<unsigned char>(0x80 | (channel & 15)), Byte7(key), 0});
    end_ = std::max(end_, beat + beats);
}

std::string Score::Bytes() const {
    std::vector<Event> events = events_;
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::string track;
    // The tempo, in microseconds a beat.
    const unsigned long tempo = static_cast<unsigned long>(std::lround(60'000'000.0 / bpm_));
    track += std::string("\x00\xFF\x51\x03", 4);
    track.push_back(static_cast<char>((tempo >> 16) & 0xFF));
    track.push_back(static_cast<char>((tempo >> 8) & 0xFF));
    track.push_back(static_cast<char>(tempo & 0xFF));
    long now = 0;
    for (const Event& e : events) {
        Vlq(track, static_cast<unsigned long>(e.tick - now));
        now = e.tick;
        track.push_back(static_cast<char>(e.status));
        track.push_back(static_cast<char>(e.a));
        if ((e.status & 0xF0) != 0xC0) track.push_back(static_cast<char>(e.b));
    }
    Vlq(track, static_cast<unsigned long>(std::max(Tick(end_) - now, 0L)));
    track += std::string("\xFF\x2F\x00", 3);

    std::string file = "MThd";
    Be32(file, 6);
    file += std::string("\x00\x00\x00\x01", 4);  // format 0, one track
    file.push_back(static_cast<char>(kTicksPerBeat >> 8));
    file.push_back(static_cast<char>(kTicksPerBeat & 0xFF));
    file += "MTrk";
    Be32(file, track.size());
    return file + track;
}

}  // namespace snd
