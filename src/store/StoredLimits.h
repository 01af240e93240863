// What the game can use of the numbers it keeps in the store. The store holds whatever was written
// (by an older build, by hand, by a broken disk), so counts are clamped to these ranges when read,
// and sums that could pass them are worked out in a wider type and clamped back: no stored value
// can make a later addition overflow.
#pragma once

#include <algorithm>
#include <cstdint>

namespace mw {

// Far beyond any level in the content; its coin reward, next level and combo sums all stay in range.
inline constexpr int kMaxLevelNumber = 1'000'000;
// Stars, coins, boosters and the combo count.
inline constexpr int kMaxCount = 1'000'000'000;

inline int ClampStored(std::int64_t v, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(v, low, high));
}

// A count after adding `add` (which may be negative), clamped to 0 ... kMaxCount.
inline int AddToCount(int count, std::int64_t add) {
    return ClampStored(static_cast<std::int64_t>(count) + add, 0, kMaxCount);
}

}  // namespace mw
