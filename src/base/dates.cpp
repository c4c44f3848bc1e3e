// The date engine's state and operations. Day numbers are whole numbers held in doubles, as
// the classic engine held them; everything else is int. Out-of-range parts are carried into
// the following months and years rather than refused.
#include "base/dates.h"

#include "base/nametext.h"

#include "base/langtables.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/text.h"

#include <cmath>

namespace kv {

namespace {

const std::array<std::string, 7> kMasks = {"MM-DD-YYYY",  "DD.MM.YYYY",  "YYYY.MM.DD", "YYYY DDD",
                                           "MMM DD,YYYY", "DD MMM YYYY", "DDDDDDD"};
const std::array<int, 13> kMonthLengths = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const std::array<std::string, 8> kWeekdays = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr int kGregorianMin = 3;
constexpr double kGregorianMax = 3652061;
constexpr int kJulianMin = 1;
constexpr double kJulianMax = 3652134;

} // namespace

DateRec WorkDate;
int CalendarKind = 0;
int CurDateFormat = 0;
std::array<std::string, 7> DateMaskTable = kMasks;
std::string DateMask = kMasks[0];
std::string DateText;
std::array<std::string, 13> MonthAbbrevs;
int MonthNamePos = 0;
std::array<std::string, 8> WeekdayNames = kWeekdays;
std::array<int, 13> MonthLengths = kMonthLengths;
int MinDayNumber = kGregorianMin;
double MaxDayNumber = kGregorianMax;
int DaysPerWeek = 7;

namespace {

bool julian() {
    return CalendarKind > 0;
}

// A number part of a date text: blanks ignored, rounded to the nearest whole number.
int partValue(const std::string& text, long pos, long len) {
    double v = val(mid(text, pos, len));
    if (v > 1e9) v = 1e9;
    if (v < -1e9) v = -1e9;
    return static_cast<int>(roundHalfEven(v));
}

// Writes n right-aligned in zeros over the w characters of DateText from pos.
void putPart(long pos, long w, int n) {
    long long v = n < 0 ? static_cast<long long>(n) + 65535 : n;
    std::string s = numText(v);
    if (static_cast<long>(s.size()) < w) s = std::string(w - s.size(), '0') + s;
    DateText.replace(pos - 1, w, s.substr(0, w));
}

void putAbbrev(long pos, int month) {
    std::string a = month >= 0 && month <= 12 ? MonthAbbrevs[month] : "";
    DateText.replace(pos - 1, 3, padTo(a, 3));
}

void resetDates() {
    WorkDate = DateRec{};
    CalendarKind = 0;
    CurDateFormat = 0;
    DateMaskTable = kMasks;
    DateMask = kMasks[0];
    DateText.clear();
    MonthAbbrevs.fill("   ");
    MonthNamePos = 0;
    WeekdayNames = kWeekdays;
    MonthLengths = kMonthLengths;
    MinDayNumber = kGregorianMin;
    MaxDayNumber = kGregorianMax;
    DaysPerWeek = 7;
}

const bool registered = [] {
    MonthAbbrevs.fill("   ");
    registerStateReset(resetDates);
    return true;
}();

} // namespace

int configDateFormat() {
    char c = Config.DateDigit.empty() ? ' ' : Config.DateDigit[0];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

void SelectDateFormat(int format) {
    // A digit with no format of its own (7 to 9) would index past the mask table.
    CurDateFormat = format >= 0 && format <= 6 ? format : 0;
    DateMask = DateMaskTable[CurDateFormat];
    MonthNamePos = CurDateFormat == 4 ? 1 : CurDateFormat == 5 ? 4 : 0;
}

void InitDates(int calendar, int format) {
    ensureMonthNames();
    CalendarKind = calendar;
    if (format < 0) format = configDateFormat();
    if (calendar > 0) {
        MinDayNumber = kJulianMin;
        MaxDayNumber = kJulianMax;
    } else {
        MinDayNumber = kGregorianMin;
        MaxDayNumber = kGregorianMax;
    }
    DaysPerWeek = 7;
    for (int m = 0; m <= 12; ++m)
        MonthAbbrevs[m] = padTo(left(TranslateName(mid(MonthNames[m + 1], 3, 3)), 3), 3);
    WeekdayNames = kWeekdays;
    MonthLengths = kMonthLengths;
    DateMaskTable = kMasks;
    SelectDateFormat(format);
}

void SetLeap() {
    DateRec& d = WorkDate;
    d.Century = d.Year / 100;
    d.YearInCentury = d.Year % 100;
    bool leap;
    if (d.YearInCentury != 0)
        leap = d.YearInCentury % 4 == 0;
    else
        leap = d.Century % 4 == 0 || julian();
    d.Leap = leap ? -1 : 0;
    MonthLengths[2] = leap ? 29 : 28;
}

void YearDayToMonthDay() {
    DateRec& d = WorkDate;
    d.Month = 0;
    SetLeap();
    d.Day = d.DayOfYear;
    while (d.Day > MonthLengths[d.Month]) {
        d.Day -= MonthLengths[d.Month];
        d.Month += 1;
        if (d.Month == 13) {
            d.Year += 1;
            d.DayOfYear -= d.Leap ? 366 : 365;
            d.Month = 1;
            SetLeap();
        }
    }
}

void NormalizeDate() {
    DateRec& d = WorkDate;
    // A negative month (only from a typed minus sign) counts as no month.
    if (d.Month < 0) d.Month = 0;
    for (;;) {
        SetLeap();
        if (d.Month >= 13) {
            d.Year += 1;
            d.Month -= 12;
            continue;
        }
        while (d.Day > MonthLengths[d.Month]) {
            d.Day -= MonthLengths[d.Month];
            d.Month += 1;
            if (d.Month >= 13) break;
        }
        if (d.Month >= 13) continue;
        int before = 0;
        for (int m = 0; m < d.Month; ++m)
            before += MonthLengths[m];
        d.DayOfYear = d.Day + before;
        return;
    }
}

void DateToDays() {
    DateRec& d = WorkDate;
    SetLeap();
    double a = julian() ? d.Century * 25.0 : d.Century * 24.0 + d.Century / 4 + 2;
    d.DayNumber =
        (static_cast<double>(d.Year) - 1) * 365 + d.DayOfYear + a + (d.YearInCentury / 4 + d.Leap);
    long long w = (roundHalfEven(d.DayNumber) - 2) % 7 + 1;
    while (w < 1)
        w += 7;
    d.Weekday = static_cast<int>(w);
}

void DaysToDate() {
    DateRec& d = WorkDate;
    // A fractional day number (typed in the day-number format) is taken to the nearest day,
    // so that the check below compares whole numbers.
    double n = d.DayNumber;
    if (!(n >= MinDayNumber)) n = MinDayNumber;
    if (n > MaxDayNumber) n = MaxDayNumber;
    n = static_cast<double>(roundHalfEven(n));
    d.Month = 1;
    d.Day = 1;
    d.DayOfYear = 1;
    d.Year = static_cast<int>(static_cast<long long>(n) / 366 + 1);
    DateToDays();
    d.DayOfYear = static_cast<int>(n - d.DayNumber + 1);
    YearDayToMonthDay();
    DateToDays();
    if (d.DayNumber != n) {
        MsgValues.Mvar =
            fixed(numText(static_cast<long long>(d.DayNumber - n)), MsgValues.Mvar.size());
        ShowMsg("DateW.adat - adat=[MVAR]...");
        ClearMsg();
    }
}

std::string FormatDate() {
    const DateRec& d = WorkDate;
    int f = CurDateFormat >= 0 && CurDateFormat <= 6 ? CurDateFormat : 0;
    DateText = DateMaskTable[f];
    switch (f) {
    case 0:
        putPart(1, 2, d.Month);
        putPart(4, 2, d.Day);
        putPart(7, 4, d.Year);
        break;
    case 1:
        putPart(1, 2, d.Day);
        putPart(4, 2, d.Month);
        putPart(7, 4, d.Year);
        break;
    case 2:
        putPart(1, 4, d.Year);
        putPart(6, 2, d.Month);
        putPart(9, 2, d.Day);
        break;
    case 3:
        putPart(1, 4, d.Year);
        putPart(6, 3, d.DayOfYear);
        break;
    case 4:
        putAbbrev(1, d.Month);
        putPart(5, 2, d.Day);
        putPart(8, 4, d.Year);
        break;
    case 5:
        putPart(1, 2, d.Day);
        putAbbrev(4, d.Month);
        putPart(8, 4, d.Year);
        break;
    default:
        DateText = padTo(numText(std::llabs(roundHalfEven(d.DayNumber))), 7);
        break;
    }
    return rtrim(DateText);
}

void ParseDate(const std::string& text, int format) {
    DateRec& d = WorkDate;
    if (format < 0) format = CurDateFormat;
    switch (format) {
    case 0:
        d.Month = partValue(text, 1, 2);
        d.Day = partValue(text, 4, 2);
        d.Year = partValue(text, 7, 4);
        break;
    case 1:
        d.Day = partValue(text, 1, 2);
        d.Month = partValue(text, 4, 2);
        d.Year = partValue(text, 7, 4);
        break;
    case 2:
        d.Year = partValue(text, 1, 4);
        d.Month = partValue(text, 6, 2);
        d.Day = partValue(text, 9, 2);
        break;
    case 3:
        d.Year = partValue(text, 1, 4);
        d.DayOfYear = partValue(text, 6, 3);
        YearDayToMonthDay();
        break;
    case 4: {
        std::string abbrev = ucase(mid(text, 1, 3));
        for (int m = 1; m <= 12; ++m) {
            if (MonthAbbrevs[m] == abbrev) {
                d.Month = m;
                break;
            }
        }
        d.Day = partValue(text, 5, 2);
        d.Year = partValue(text, 8, 4);
        break;
    }
    case 5: {
        ensureMonthNames();
        d.Day = partValue(text, 1, 2);
        std::string abbrev = ucase(mid(text, 4, 3));
        for (int m = 1; m <= 12; ++m) {
            if (ucase(mid(MonthNames[m + 1], 3, 3)) == abbrev) {
                d.Month = m;
                break;
            }
        }
        d.Year = partValue(text, 8, 4);
        break;
    }
    case 6:
        d.DayNumber = val(text);
        DaysToDate();
        YearDayToMonthDay();
        break;
    default:
        break;
    }
    NormalizeDate();
    DateToDays();
    // A year typed as 0000 or carried past 9999 is brought to the nearest end of the range.
    if (d.DayNumber < MinDayNumber || d.DayNumber > MaxDayNumber) DaysToDate();
}

} // namespace kv
