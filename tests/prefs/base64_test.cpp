// Base64: the standard vectors both ways, and every way the strict decoder must refuse text.
#include "platform/prefs/Base64.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesAndDecodesStandardVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\x01\x00\xff\xfe\xfb\xef", 6), "AQD//vvv"},  // the last two letters of the alphabet
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(mw::Base64::Encode(Bytes(plain)), text) << plain;
        const auto decoded = mw::Base64::Decode(text);
        ASSERT_TRUE(decoded.has_value()) << text;
        EXPECT_EQ(*decoded, Bytes(plain)) << text;
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryAlignment) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    for (std::size_t n = 0; n <= bytes.size(); n += 85) {  // 0, 85, 170, 255: remainders 0, 1, 2, 0
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        const auto text = mw::Base64::Encode(part);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(mw::Base64::Decode(text), part) << n;
    }
}

TEST(Base64, StrictDecodeRefusesInvalidText) {
    const char* invalid[] = {
        "A",          // length not a multiple of four
        "AQ=",        //
        "AQ",         // padding left out
        "AQ==AQ==",   // padding in the middle
        "A===",       // three padding characters
        "=AAA",       //
        "AB=C",       // padding before a letter
        "AR==",       // padding bits not zero ("AQ==" is the one text of 01)
        "Zm9=",       //
        "Zm9v\nYg=",  // line break
        "Zm 9",       // space
        "Zm9-",       // URL-safe alphabet
        "Zm9_",       //
        "Zm\xc3\xa9", // a non-ASCII byte
    };
    for (const char* text : invalid) EXPECT_FALSE(mw::Base64::Decode(text).has_value()) << text;
}

}  // namespace
