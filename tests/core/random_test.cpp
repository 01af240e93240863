// The shared random source: Random(n) and its edges, repeatability, and an even spread.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <array>

TEST(Random, RangeEdgesAndRepeatability) {
    mw::Random r(42);
    EXPECT_EQ(r.Range(0), 0);
    EXPECT_EQ(r.Range(-5), 0);
    EXPECT_EQ(r.Range(1), 0);
    // Equal bounds leave no value below the upper one, so the lower bound itself is returned.
    EXPECT_EQ(r.Range(7, 7), 7);
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Range(3, 9);
        EXPECT_GE(v, 3);
        // The upper bound is exclusive for integers but may be reached for floats.
        EXPECT_LT(v, 9);
        const float f = r.Range(-1.5f, 2.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 2.5f);
    }
    mw::Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(1000);
        EXPECT_EQ(x, b.Range(1000));
        differs |= x != c.Range(1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, EveryValueEquallyLikely) {
    mw::Random r(1);
    std::array<int, 6> counts{};
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[static_cast<size_t>(r.Range(6))];
    // Each value is expected 10000 times; the deviation is sqrt(60000 * 1/6 * 5/6), about 91. The
    // fixed seed makes the outcome repeatable.
    for (int c : counts) EXPECT_NEAR(c, n / 6, 400);  // about 4 standard deviations
}
