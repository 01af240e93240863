// Stored int arrays come back from the player's device: any text must decode or be refused,
// and whatever decodes must encode back to the same text.
#include "platform/prefs/Base64.h"
#include "platform/prefs/PrefIntArray.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = mw::Base64::Decode(text)) {
        if (mw::Base64::Encode(*bytes) != text) std::abort();
    }
    const auto decoded = mw::PrefIntArray::Decode(text);
    if (decoded.error == mw::PrefIntArray::DecodeError::None && mw::PrefIntArray::Encode(decoded.values) != text)
        std::abort();
    return 0;
}
