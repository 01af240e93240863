// Int arrays in the preference store: their byte layout, its Base64 text and the logged read errors.
#include "platform/prefs/PrefIntArray.h"

#include "platform/core/Log.h"
#include "platform/prefs/Base64.h"
#include "platform/prefs/PrefStore.h"

#include <algorithm>

namespace mw {
namespace {
// Keeps an int array as one string preference: this marker byte, then four bytes per value, lowest
// first, all as Base64 text. SetIntArray stores what Encode builds; GetIntArray reads it back
// through Decode and logs text that does not fit the layout.
constexpr std::uint8_t kInt32Marker = 1;
}

std::string PrefIntArray::Encode(std::span<const std::int32_t> values) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(1 + 4 * values.size());
    bytes.push_back(kInt32Marker);
    for (const std::int32_t v : values) {
        const auto u = static_cast<std::uint32_t>(v);
        // Shifting fixes the byte order whatever the machine's own: 300 is written as 2C 01 00 00.
        // An empty array still has its marker, so its text is "AQ==" and not empty.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(u >> shift));
    }
    return Base64::Encode(bytes);
}

PrefIntArray::Decoded PrefIntArray::Decode(std::string_view text) {
    const auto bytes = Base64::Decode(text);
    // The length must be 1 + 4n, so 6 bytes are corrupt. This is checked before the marker, so a
    // foreign marker in data of a wrong length also counts as corrupt.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0) return {DecodeError::Corrupt, {}};
    if ((*bytes)[0] != kInt32Marker) return {DecodeError::NotInt32, {}};
    Decoded out;
    out.values.reserve((bytes->size() - 1) / 4);
    for (std::size_t i = 1; i < bytes->size(); i += 4) {
        std::uint32_t u = 0;
        // Runs from the last byte to the first to undo the low-byte-first order.
        for (int k = 3; k >= 0; --k) u = (u << 8) | (*bytes)[i + static_cast<std::size_t>(k)];
        out.values.push_back(static_cast<std::int32_t>(u));
    }
    return out;
}

bool PrefIntArray::SetIntArray(PrefStore& store, const std::string& key, std::span<const std::int32_t> values) {
    return store.SetString(key, Encode(values));
}

std::vector<std::int32_t> PrefIntArray::GetIntArray(const PrefStore& store, const std::string& key) {
    if (!store.HasKey(key)) return {};
    // A key of another kind reads as the empty text, which is reported as corrupt like any other
    // text that is not an array.
    auto decoded = Decode(store.GetString(key));
    // Both errors end in an empty array, so apart from the log a caller cannot tell them from a
    // missing key.
    switch (decoded.error) {
        case DecodeError::None: return std::move(decoded.values);
        case DecodeError::Corrupt: Log::Error("Corrupt preference file for " + key); break;
        case DecodeError::NotInt32: Log::Error(key + " is not a " + "Int32" + " array"); break;
    }
    return {};
}

std::vector<std::int32_t> PrefIntArray::GetIntArray(const PrefStore& store, const std::string& key,
                                                    std::int32_t defaultValue, int defaultSize) {
    // The default stands in for a missing key alone; a corrupt value still gives an empty array. A
    // negative size is raised to 0, since the cast would make it enormous.
    if (!store.HasKey(key)) return std::vector<std::int32_t>(static_cast<std::size_t>(std::max(defaultSize, 0)), defaultValue);
    return GetIntArray(store, key);
}

}  // namespace mw
