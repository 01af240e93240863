// The WAV header reader. Every length read from the file is checked against the bytes that are
// really there before it is used.
#include "platform/audio/AudioClip.h"

#include <cstdint>

namespace mw {

namespace {

// Puts the lowest byte first, so the bytes 10 00 00 00 (hex) give 16. The cast through unsigned
// char keeps a byte of 80 hex or more from spreading its sign into the higher bits. Nothing is
// checked here: the caller must know that four bytes exist from `at`.
std::uint32_t U32(std::string_view b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(std::string_view b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

// Walks the chunks from offset 12 and succeeds at the first data chunk, skipping unknown ones by
// their size. `info` is filled along the way, so after a failure it may hold part of a format.
bool ParseWav(std::string_view bytes, WavInfo& info, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        // Kept in 64 bits so that body + size in the data check cannot wrap where size_t has 32.
        const std::uint64_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size()) {
                error = "short fmt chunk";
                return false;
            }
            const int format = U16(bytes, body);
            info.channels = U16(bytes, body + 2);
            info.frequency = static_cast<int>(U32(bytes, body + 4));
            info.bitsPerSample = U16(bytes, body + 14);
            if (format != 1) {
                error = "not uncompressed PCM";
                return false;
            }
            if (info.channels < 1 || info.channels > 2 || (info.bitsPerSample != 8 && info.bitsPerSample != 16) ||
                info.frequency < 1000 || info.frequency > 192000) {
                error = "unsupported PCM format";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "data before fmt";
                return false;
            }
            if (body + size > bytes.size()) {
                error = "truncated data chunk";
                return false;
            }
            // An accepted format makes this 1, 2 or 4, never zero. For 16-bit stereo it is 4, so
            // 176400 bytes give 44100 frames; a last incomplete frame is dropped by the division.
            const std::uint64_t frameBytes = static_cast<std::uint64_t>(info.channels) * (info.bitsPerSample / 8);
            info.frames = static_cast<long>(size / frameBytes);
            return true;
        }
        // Chunks are padded to an even length.
        at = body + static_cast<size_t>(size) + (size & 1);
        if (at < body) break;  // overflow of a huge size
    }
    error = haveFormat ? "no data chunk" : "no fmt chunk";
    return false;
}

}  // namespace mw
