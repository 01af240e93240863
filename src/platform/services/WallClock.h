// The calendar clock of the outside services: reminders fire at a date, a configuration fetch has a
// time and a throttle end. The game itself never reads it (its time is the scene's Time); tests set
// their own.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace mw {

using WallTime = std::chrono::system_clock::time_point;
using WallClock = std::function<WallTime()>;

// The system's clock.
WallClock SystemWallClock();

// "2026-12-24 18:05:09" in the machine's local time zone.
std::string LocalDateTimeText(WallTime time);

// Milliseconds since 1970 and back, the form the services keep times in. The clock holds times
// from kEarliestUnixMillis to kLatestUnixMillis (about 1677 to 2262); a number beyond them gives
// the nearest of the two.
long long ToUnixMillis(WallTime time);
WallTime FromUnixMillis(long long millis);
inline constexpr long long kLatestUnixMillis =
    std::chrono::duration_cast<std::chrono::milliseconds>(WallTime::duration::max()).count();
inline constexpr long long kEarliestUnixMillis =
    std::chrono::duration_cast<std::chrono::milliseconds>(WallTime::duration::min()).count();

}  // namespace mw
