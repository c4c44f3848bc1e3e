// The date engine: day numbers counted from 1 January of year 1 in the Julian calendar, with
// Gregorian dates on the same scale, leap years, the carrying of day and month overflow, and
// the seven text formats. Every operation works in place on the one shared record WorkDate;
// a caller that keeps several dates copies them in and out of it.
#pragma once

#include <array>
#include <string>

namespace kv {

struct DateRec {
    int Century = 0;       // Year \ 100
    int YearInCentury = 0; // Year mod 100
    int Year = 0;          // 1..9999
    int Month = 0;         // 1..12; 0 accepted on input
    int Day = 0;
    int DayOfYear = 0;    // may run past the year's end on input to YearDayToMonthDay
    double DayNumber = 0; // whole day number
    int Leap = 0;         // -1 leap year, 0 not
    int Weekday = 0;      // 1 Sunday .. 7 Saturday
};

extern DateRec WorkDate;
extern int CalendarKind; // 0 Gregorian, 1 Julian
extern int CurDateFormat;
// Masks of the formats 0..6: "MM-DD-YYYY", "DD.MM.YYYY", "YYYY.MM.DD", "YYYY DDD",
// "MMM DD,YYYY", "DD MMM YYYY", "DDDDDDD".
extern std::array<std::string, 7> DateMaskTable;
extern std::string DateMask; // DateMaskTable(CurDateFormat)
// Work text of FormatDate; the date calculator keeps the text being typed in it too.
extern std::string DateText;
// Upper-case three-letter abbreviations of months 0..12 (0 is the "no month" entry).
extern std::array<std::string, 13> MonthAbbrevs;
// 1-based position of the month abbreviation in DateMask: 1 for format 4, 4 for 5, else 0.
extern int MonthNamePos;
extern std::array<std::string, 8> WeekdayNames; // 1..7, 1 = Sunday
// Days per month 0..12; element 0 is 0, element 2 follows the last SetLeap.
extern std::array<int, 13> MonthLengths;
extern int MinDayNumber;
extern double MaxDayNumber;
extern int DaysPerWeek;

// Sets up the tables for a calendar (0 Gregorian, 1 Julian) and a format (0..6; a negative
// format takes the configured date digit).
void InitDates(int calendar, int format);
// Selects the current date format, setting CurDateFormat, DateMask and MonthNamePos together.
void SelectDateFormat(int format);
// The format named by the configured date digit (a character that is no digit counts 0).
int configDateFormat();

void SetLeap();
void YearDayToMonthDay();
void NormalizeDate();
void DateToDays();
void DaysToDate();
std::string FormatDate();
// A negative format means CurDateFormat.
void ParseDate(const std::string& text, int format);

} // namespace kv
