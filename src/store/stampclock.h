// Today's date and the time of day as the family file stamps them (year, month*100+day,
// hours*100+minutes), with a replaceable clock so that tests fix the stamps.
#pragma once

#include <functional>

namespace kv {

struct DayStamp {
    int Year = 0;
    int MonthDay = 0;
    int HHMM = 0;
};

DayStamp stampNow();
// nullptr returns to the system clock; a shared-state reset does the same.
void setStampClock(std::function<DayStamp()> clock);

} // namespace kv
