// Base64 text of bytes: the basic alphabet with '=' padding and no line breaks, and a strict decoder
// that refuses anything an encoder of that alphabet could not have produced.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mw::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);

// nullopt for text of the wrong length, a character outside the alphabet, misplaced padding or
// padding bits that are not zero. The empty text is the empty byte string.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace mw::Base64
