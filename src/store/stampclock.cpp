// The stamp clock: local time, unless a test put its own clock in place.
#include "store/stampclock.h"

#include "base/state.h"

#include <ctime>

namespace kv {

namespace {
std::function<DayStamp()> g_clock;
const bool registered = (registerStateReset([] { g_clock = nullptr; }), true);
} // namespace

DayStamp stampNow() {
    if (g_clock) return g_clock();
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DayStamp{tm.tm_year + 1900, (tm.tm_mon + 1) * 100 + tm.tm_mday,
                    tm.tm_hour * 100 + tm.tm_min};
}

void setStampClock(std::function<DayStamp()> clock) {
    g_clock = std::move(clock);
}

} // namespace kv
