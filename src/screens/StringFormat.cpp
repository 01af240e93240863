// Coin amounts in their short form.
#include "screens/StringFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace mw {

std::string StringFormat::MoneyFormat(int money, std::string_view decimalMark) {
    // The divisions happen in float on purpose: the labels have always shown the float's rounding.
    const float amount = static_cast<float>(money);
    float v = amount;
    const char* suffix = "";
    if (money >= 1'000'000'000) {
        v = amount / 1'000'000'000.0f;
        suffix = "B";
    } else if (money >= 1'000'000) {
        v = amount / 1'000'000.0f;
        suffix = "M";
    } else if (money >= 10'000) {
        v = amount / 1000.0f;
        suffix = "K";
    }

    char buffer[48];
    std::to_chars_result r{};
    if (v == std::trunc(v))
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(v));
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1);
    std::string text(buffer, r.ptr);
    if (const size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, decimalMark);
    return text + suffix;
}

}  // namespace mw
