// The short form of an amount on coin labels: 15.5K, 2M, 2.1B.
#pragma once

#include <string>
#include <string_view>

namespace mw {

class StringFormat {
public:
    // "K" from 10,000 (so 9999 keeps its four digits), "M" from 1,000,000, "B" from 1,000,000,000.
    // A whole quotient has no fraction; any other has exactly one decimal digit, after
    // `decimalMark` (the language's: "1,5K" in French). The quotient is a 32-bit float, so
    // 999,999,999 becomes "1000M".
    static std::string MoneyFormat(int money, std::string_view decimalMark = ".");
};

}  // namespace mw
