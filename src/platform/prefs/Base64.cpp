// Base64 encoding and strict decoding.
#include "platform/prefs/Base64.h"

#include <array>

namespace mw::Base64 {
namespace {

// Converts bytes to Base64 text and back, three bytes to four characters of six bits each. Encode
// indexes this alphabet and Decode uses a reverse table built from it at compile time, so the two
// directions cannot drift apart. Both pack a group into the low 24 bits of an integer, first byte
// highest.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

// The table covers all 256 byte values, so Decode can look up any character without a range check.
// The second loop stops at 64 to leave out the literal's terminating zero.
constexpr std::array<std::int8_t, 256> MakeReverse() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr std::array<std::int8_t, 256> kReverse = MakeReverse();

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The single byte fills the first character and the top two bits of the second; the
        // remaining four bits are zero, as Decode demands. 0x4D becomes "TQ==".
        const std::uint32_t n = std::uint32_t{bytes[i]} << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // The length is a multiple of 4 here, so a text that is not empty has at least four characters
    // and size() - 2 stays in range.
    if (!text.empty() && text.back() == '=') padding = (text[text.size() - 2] == '=') ? 2 : 1;

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t g = 0; g < text.size(); g += 4) {
        const bool last = g + 4 == text.size();
        const std::size_t pad = last ? padding : 0;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint32_t v = 0;
            if (k < 4 - pad) {
                // A plain char may be signed; without the cast, a byte above 127 could become a
                // wild index.
                const std::int8_t d = kReverse[static_cast<unsigned char>(text[g + k])];
                if (d == kInvalid) return std::nullopt;  // also catches '=' before the final padding
                v = static_cast<std::uint32_t>(d);
            }
            n = (n << 6) | v;
        }
        // Bits that the padding covers must be zero, or two texts would decode to the same bytes.
        if (pad == 1 && (n & 0xFF) != 0) return std::nullopt;
        // "TQ==" passes, but "TR==" leaves 0x1000 in the low 16 bits and is refused.
        if (pad == 2 && (n & 0xFFFF) != 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

}  // namespace mw::Base64
