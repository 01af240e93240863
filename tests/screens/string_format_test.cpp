// The short form of coin amounts.
#include "screens/StringFormat.h"

#include <gtest/gtest.h>

#include <utility>

namespace mw {
namespace {

// Runs amounts through MoneyFormat and checks where the suffix changes. The unit is picked before
// rounding, so 999999 gives 1000.0K, not 1M, and negative amounts stay in full.
TEST(StringFormat, MoneyFormatTable) {
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},           {9999, "9999"},        {10000, "10K"},         {12345, "12.3K"},
        {15500, "15.5K"},   {999999, "1000.0K"},   {1000000, "1M"},        {1240000, "1.2M"},
        {9999999, "10.0M"}, {999999999, "1000M"},  {2147483647, "2.1B"},   {-50000, "-50000"},
        {1000000000, "1B"}, {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& [money, text] : cases) EXPECT_EQ(StringFormat::MoneyFormat(money), text) << money;
}

// The rule stays; only the decimal mark is the language's.
TEST(StringFormat, TheDecimalMarkIsTheLanguages) {
    EXPECT_EQ(StringFormat::MoneyFormat(114600, ","), "114,6K");
    EXPECT_EQ(StringFormat::MoneyFormat(15500, ","), "15,5K");
    EXPECT_EQ(StringFormat::MoneyFormat(1240000, ","), "1,2M");
    EXPECT_EQ(StringFormat::MoneyFormat(10000, ","), "10K");
    EXPECT_EQ(StringFormat::MoneyFormat(9999, ","), "9999");
    EXPECT_EQ(StringFormat::MoneyFormat(114600, "."), "114.6K");
}

}  // namespace
}  // namespace mw
