// The system clock and the local date text of the services.
#include "platform/services/WallClock.h"

#include <algorithm>
#include <ctime>

namespace mw {

WallClock SystemWallClock() {
    return [] { return std::chrono::system_clock::now(); };
}

std::string LocalDateTimeText(WallTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r fills the caller's own buffer, so threads formatting dates at once do not share
    // the static one of localtime.
    if (::localtime_r(&t, &local) == nullptr) return "?";
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) return "?";
    return text;
}

long long ToUnixMillis(WallTime time) {
    // The cast truncates toward zero: 1.9996 s after the epoch gives 1999, so a round trip through
    // FromUnixMillis loses the part below a millisecond.
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

WallTime FromUnixMillis(long long millis) {
    // Held to the clock's range: converting a number beyond it would overflow.
    millis = std::clamp(millis, kEarliestUnixMillis, kLatestUnixMillis);
    return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::milliseconds(millis)));
}

}  // namespace mw
