// An int array kept under one preference key: the Base64 text of a marker byte 1 (32-bit integers)
// followed by each value as four bytes, least significant first, whatever the host's byte order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class PrefStore;

struct PrefIntArray {
    // Writes the whole array under `key`; false when the store refused, and then the previous value
    // stays.
    static bool SetIntArray(PrefStore& store, const std::string& key, std::span<const std::int32_t> values);

    // The stored array; empty when the key is absent (nothing logged) or its text is not an int
    // array (an error line is logged).
    static std::vector<std::int32_t> GetIntArray(const PrefStore& store, const std::string& key);
    // As above, but an absent key reads as `defaultSize` copies of `defaultValue`.
    static std::vector<std::int32_t> GetIntArray(const PrefStore& store, const std::string& key,
                                                 std::int32_t defaultValue, int defaultSize);

    // The stored text of `values`.
    static std::string Encode(std::span<const std::int32_t> values);

    enum class DecodeError { None, Corrupt, NotInt32 };
    struct Decoded {
        DecodeError error = DecodeError::None;
        std::vector<std::int32_t> values;  // empty unless error is None
    };
    // Decodes a stored text without logging: Corrupt for text that is not Base64 or whose length
    // is not a marker plus whole values, NotInt32 for a marker other than 1.
    static Decoded Decode(std::string_view text);
};

}  // namespace mw
