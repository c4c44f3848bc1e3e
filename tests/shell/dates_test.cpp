// The date engine: day numbers in both calendars, the carrying of out-of-range parts, the
// seven text formats, and round trips over the whole range checked against std::chrono.
#include "base/dates.h"
#include "base/langtables.h"
#include "base/state.h"
#include "base/tables.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kv;

namespace {

enum class From { YMD, DayNumber, Text };

struct EdgeCase {
    const char* name;
    int calendar;
    From from;
    int y, m, d;      // YMD input
    double n;         // DayNumber input
    const char* text; // Text input (format 3)
    int expY, expM, expD;
    double expN;    // 0: not checked
    int expWeekday; // 0: not checked
};

DateRec fromYMD(int y, int m, int d) {
    WorkDate = DateRec{};
    WorkDate.Year = y;
    WorkDate.Month = m;
    WorkDate.Day = d;
    NormalizeDate();
    DateToDays();
    return WorkDate;
}

DateRec fromDayNumber(double n) {
    WorkDate = DateRec{};
    WorkDate.DayNumber = n;
    DaysToDate();
    return WorkDate;
}

// Gregorian day number by an independent reckoning: 1 January 2000 is day 730122.
double chronoDayNumber(int y, int m, int d) {
    using namespace std::chrono;
    auto days = sys_days{year{y} / month{unsigned(m)} / day{unsigned(d)}};
    auto base = sys_days{year{2000} / January / 1};
    return 730122.0 + (days - base).count();
}

} // namespace

TEST(Dates, EdgeTable) {
    const EdgeCase cases[] = {
        {"gregorian first day", 0, From::YMD, 1, 1, 1, 0, "", 1, 1, 1, 3, 2},
        {"julian first day", 1, From::YMD, 1, 1, 1, 0, "", 1, 1, 1, 1, 7},
        {"julian second day", 1, From::YMD, 1, 1, 2, 0, "", 1, 1, 2, 2, 1},
        {"gregorian last day", 0, From::YMD, 9999, 12, 31, 0, "", 9999, 12, 31, 3652061, 6},
        {"julian last day", 1, From::YMD, 9999, 12, 31, 0, "", 9999, 12, 31, 3652134, 2},
        {"gregorian reform day", 0, From::YMD, 1582, 10, 15, 0, "", 1582, 10, 15, 577738, 6},
        {"julian eve of reform", 1, From::YMD, 1582, 10, 5, 0, "", 1582, 10, 5, 577738, 6},
        {"reform day from number, gregorian", 0, From::DayNumber, 0, 0, 0, 577738, "", 1582, 10, 15,
         577738, 6},
        {"reform day from number, julian", 1, From::DayNumber, 0, 0, 0, 577738, "", 1582, 10, 5,
         577738, 6},
        {"millennium", 0, From::YMD, 2000, 1, 1, 0, "", 2000, 1, 1, 730122, 7},
        {"29 february 1900 julian stays", 1, From::YMD, 1900, 2, 29, 0, "", 1900, 2, 29, 693669, 0},
        {"29 february 1900 gregorian carries", 0, From::YMD, 1900, 2, 29, 0, "", 1900, 3, 1, 693657,
         0},
        {"29 february 2000 gregorian stays", 0, From::YMD, 2000, 2, 29, 0, "", 2000, 2, 29, 0, 0},
        {"month 13", 0, From::YMD, 2000, 13, 1, 0, "", 2001, 1, 1, 0, 0},
        {"30 february", 0, From::YMD, 2001, 2, 30, 0, "", 2001, 3, 2, 0, 0},
        {"month 0", 0, From::YMD, 2001, 0, 15, 0, "", 2001, 1, 15, 0, 0},
        {"day 32 of december", 0, From::YMD, 1999, 12, 32, 0, "", 2000, 1, 1, 730122, 7},
        {"day of year 400", 0, From::Text, 0, 0, 0, 0, "2001 400", 2002, 2, 4, 0, 0},
        {"day number 0", 0, From::DayNumber, 0, 0, 0, 0, "", 1, 1, 1, 3, 2},
        {"day number 0 julian", 1, From::DayNumber, 0, 0, 0, 0, "", 1, 1, 1, 1, 7},
        {"day number past the end", 0, From::DayNumber, 0, 0, 0, 9e6, "", 9999, 12, 31, 3652061, 6},
        {"day number past the end julian", 1, From::DayNumber, 0, 0, 0, 3652135, "", 9999, 12, 31,
         3652134, 2},
    };
    kvtest::Session s;
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        InitDates(c.calendar, 0);
        DateRec r;
        if (c.from == From::YMD) {
            r = fromYMD(c.y, c.m, c.d);
        } else if (c.from == From::DayNumber) {
            r = fromDayNumber(c.n);
        } else {
            ParseDate(c.text, 3);
            r = WorkDate;
        }
        EXPECT_EQ(r.Year, c.expY);
        EXPECT_EQ(r.Month, c.expM);
        EXPECT_EQ(r.Day, c.expD);
        if (c.expN != 0) {
            EXPECT_EQ(r.DayNumber, c.expN);
        }
        if (c.expWeekday != 0) {
            EXPECT_EQ(r.Weekday, c.expWeekday);
        }
    }
    // Day of year 400 of 2001 is counted in the following year.
    InitDates(0, 0);
    ParseDate("2001 400", 3);
    EXPECT_EQ(WorkDate.DayOfYear, 35);
    EXPECT_TRUE(s.shown().empty());
}

TEST(Dates, RoundTripsOverTheWholeRange) {
    kvtest::Session s;
    for (int cal = 0; cal <= 1; ++cal) {
        SCOPED_TRACE(cal == 0 ? "gregorian" : "julian");
        InitDates(cal, 0);
        std::vector<double> days;
        for (double n = MinDayNumber; n <= MaxDayNumber; n += 97)
            days.push_back(n);
        for (double n = 577700; n <= 577780; ++n)
            days.push_back(n);
        days.push_back(MaxDayNumber);
        int prevWeekday = 0;
        double prevN = -1;
        for (double n : days) {
            DateRec r = fromDayNumber(n);
            ASSERT_EQ(r.DayNumber, n);
            ASSERT_GE(r.Year, 1);
            ASSERT_LE(r.Year, 9999);
            ASSERT_GE(r.Month, 1);
            ASSERT_LE(r.Month, 12);
            SetLeap();
            ASSERT_GE(r.Day, 1);
            ASSERT_LE(r.Day, MonthLengths[r.Month]) << n;
            // The closed forms of the two calendars.
            long long y1 = r.Year - 1;
            double closed = cal == 1 ? y1 * 365 + y1 / 4 + r.DayOfYear
                                     : y1 * 365 + y1 / 4 - y1 / 100 + y1 / 400 + r.DayOfYear + 2;
            ASSERT_EQ(closed, n);
            if (cal == 0) {
                ASSERT_EQ(chronoDayNumber(r.Year, r.Month, r.Day), n);
                std::chrono::weekday wd{std::chrono::sys_days{
                    std::chrono::year{r.Year} / std::chrono::month{unsigned(r.Month)} /
                    std::chrono::day{unsigned(r.Day)}}};
                ASSERT_EQ(r.Weekday, int(wd.c_encoding()) + 1);
            }
            if (n == prevN + 1) {
                ASSERT_EQ(r.Weekday, prevWeekday % 7 + 1) << n;
            }
            prevWeekday = r.Weekday;
            prevN = n;
            // Year, month and day give the day number back, and so does every format's text.
            ASSERT_EQ(fromYMD(r.Year, r.Month, r.Day).DayNumber, n);
            for (int f = 0; f <= 6; ++f) {
                WorkDate = r;
                SelectDateFormat(f);
                std::string text = FormatDate();
                WorkDate = DateRec{};
                ParseDate(text, f);
                ASSERT_EQ(WorkDate.DayNumber, n) << "format " << f << ": " << text;
            }
        }
    }
    // The consistency check of DaysToDate never fired.
    EXPECT_TRUE(s.shown().empty());
}

TEST(Dates, CalendarSwitchOfOctober1582) {
    kvtest::Session s;
    // Julian 5 to 14 October 1582 are Gregorian 15 to 24 October: the same days by number.
    for (int d = 5; d <= 14; ++d) {
        InitDates(1, 0);
        double n = fromYMD(1582, 10, d).DayNumber;
        int weekday = WorkDate.Weekday;
        InitDates(0, 0);
        DateRec g = fromDayNumber(n);
        EXPECT_EQ(g.Month, 10);
        EXPECT_EQ(g.Day, d + 10);
        EXPECT_EQ(g.Weekday, weekday);
    }
    // The historic switch: Julian Thursday 4 October is followed by Gregorian Friday 15 October.
    InitDates(1, 0);
    DateRec last = fromYMD(1582, 10, 4);
    InitDates(0, 0);
    DateRec first = fromYMD(1582, 10, 15);
    EXPECT_EQ(first.DayNumber, last.DayNumber + 1);
    EXPECT_EQ(last.Weekday, 5);
    EXPECT_EQ(first.Weekday, 6);
    // The Julian calendar keeps 1700 as a leap year; the Gregorian one does not.
    InitDates(1, 0);
    WorkDate.Year = 1700;
    SetLeap();
    EXPECT_EQ(WorkDate.Leap, -1);
    EXPECT_EQ(MonthLengths[2], 29);
    InitDates(0, 0);
    SetLeap();
    EXPECT_EQ(WorkDate.Leap, 0);
    EXPECT_EQ(MonthLengths[2], 28);
}

TEST(Dates, FormatsOfTheReformDay) {
    struct Case {
        int format;
        const char* mask;
        const char* text;
        int namePos;
    };
    const Case cases[] = {
        {0, "MM-DD-YYYY", "10-15-1582", 0},   {1, "DD.MM.YYYY", "15.10.1582", 0},
        {2, "YYYY.MM.DD", "1582.10.15", 0},   {3, "YYYY DDD", "1582 288", 0},
        {4, "MMM DD,YYYY", "OCT 15,1582", 1}, {5, "DD MMM YYYY", "15 OCT 1582", 4},
        {6, "DDDDDDD", "577738", 0},
    };
    kvtest::Session s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        InitDates(0, c.format);
        EXPECT_EQ(CurDateFormat, c.format);
        EXPECT_EQ(DateMask, c.mask);
        EXPECT_EQ(MonthNamePos, c.namePos);
        fromYMD(1582, 10, 15);
        EXPECT_EQ(WorkDate.DayOfYear, 288);
        EXPECT_EQ(FormatDate(), c.text);
        EXPECT_EQ(DateText.size(), std::string(c.mask).size()); // kept untrimmed
        WorkDate = DateRec{};
        ParseDate(c.text, -1);
        EXPECT_EQ(WorkDate.DayNumber, 577738);
    }
    // Zeros fill the parts; the day number is left-aligned in its seven places.
    InitDates(0, 0);
    fromYMD(5, 3, 7);
    EXPECT_EQ(FormatDate(), "03-07-0005");
    SelectDateFormat(6);
    EXPECT_EQ(FormatDate(), "1529");
    EXPECT_EQ(DateText, "1529   ");
}

TEST(Dates, ParsingTypedTexts) {
    struct Case {
        const char* name;
        int format;
        const char* text;
        int y, m, d;
    };
    const Case cases[] = {
        {"blanks inside a part are ignored", 0, " 7- 4-1 50", 150, 7, 4},
        {"month abbreviation in lower case", 4, "oct 15,1582", 1582, 10, 15},
        {"month name in lower case", 5, "15 oct 1582", 1582, 10, 15},
        {"unknown month keeps the month before", 4, "XYZ 15,1582", 1582, 6, 15},
        {"unknown month name keeps the month before", 5, "15 xyz 1582", 1582, 6, 15},
        {"month 13", 1, "01.13.2000", 2001, 1, 1},
        {"fraction of a day is rounded", 6, "577738.4", 1582, 10, 15},
        {"day number too small", 6, "0", 1, 1, 1},
        {"empty day number", 6, "", 1, 1, 1},
        {"year 0000 stays in the range", 0, "01-01-0000", 1, 1, 1},
        {"no date at all stays in the range", 0, "00-00-0000", 1, 1, 1},
        {"past the last year", 2, "9999.12.32", 9999, 12, 31},
        {"a minus sign is no month", 0, "-1-15-2001", 2001, 1, 15},
    };
    kvtest::Session s;
    InitDates(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDate = DateRec{};
        WorkDate.Month = 6;
        ParseDate(c.text, c.format);
        EXPECT_EQ(WorkDate.Year, c.y);
        EXPECT_EQ(WorkDate.Month, c.m);
        EXPECT_EQ(WorkDate.Day, c.d);
        EXPECT_GE(WorkDate.DayNumber, MinDayNumber);
        EXPECT_LE(WorkDate.DayNumber, MaxDayNumber);
    }
    EXPECT_TRUE(s.shown().empty());
}

TEST(Dates, InitDatesTablesAndTheConfiguredFormat) {
    kvtest::Session s;
    // Without loaded report definitions the built-in English month names are used.
    InitDates(0, 0);
    EXPECT_EQ(MonthAbbrevs[1], "JAN");
    EXPECT_EQ(MonthAbbrevs[12], "DEC");
    EXPECT_EQ(MonthAbbrevs[0], "   ");
    EXPECT_EQ(WeekdayNames[1], "Sun");
    EXPECT_EQ(WeekdayNames[7], "Sat");
    EXPECT_EQ(MinDayNumber, 3);
    EXPECT_EQ(MaxDayNumber, 3652061);
    InitDates(1, 0);
    EXPECT_EQ(MinDayNumber, 1);
    EXPECT_EQ(MaxDayNumber, 3652134);

    // A negative format takes the configured date digit; a digit with no format gives 0.
    const std::pair<const char*, int> digits[] = {{"2", 2}, {"5", 5}, {"x", 0}, {" ", 0}, {"9", 0}};
    for (auto [digit, format] : digits) {
        SCOPED_TRACE(digit);
        Config.DateDigit = digit;
        InitDates(0, -1);
        EXPECT_EQ(CurDateFormat, format);
        EXPECT_EQ(DateMask, DateMaskTable[format]);
    }
    SelectDateFormat(7);
    EXPECT_EQ(CurDateFormat, 0);
    EXPECT_EQ(DateMask, "MM-DD-YYYY");

    // Abbreviations come from the month table through the upper-case translation, which may
    // turn one character into several.
    MonthNames.assign(15, "");
    MonthNames[0] = "14";
    const char* german[14] = {"00",        "01Januar",   "02Februar",  "03M\xe4rz", "04April",
                              "05Mai",     "06Juni",     "07Juli",     "08August",  "09September",
                              "10Oktober", "11November", "12Dezember", "13Ja"};
    for (int i = 0; i < 14; ++i)
        MonthNames[i + 1] = german[i];
    InitDates(0, 5);
    EXPECT_EQ(MonthAbbrevs[3], "M\xc4R");
    EXPECT_EQ(MonthAbbrevs[5], "MAI");
    UcMap.assign(255, '\0');
    UcReplace.assign(2, "");
    UcReplace[1] = "AE";
    UcMap[0xe4 - 1] = 1;
    InitDates(0, 5);
    EXPECT_EQ(MonthAbbrevs[3], "MAE");
    // The name format compares with the month table under plain upper-casing.
    ParseDate("01 M\xc4R 2001", 5);
    EXPECT_EQ(WorkDate.Month, 3);
}
