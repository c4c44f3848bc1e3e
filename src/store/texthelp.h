// Text helpers shared by every subsystem: stored dates and times as texts and back, dates
// with month names, ages, record numbers in fixed widths, person names in four styles with
// the married-name rule, the birth and death summary of a person, the upper-case
// translation of names, Soundex codes, the qualifier marks of the person record, and the
// phase timer of the index build.
#pragma once

#include "base/nametext.h"

#include <functional>
#include <string>
#include <vector>

namespace kv {

// The surname part of the name last built by FormatName.
extern std::string SurnameText;

// Phase timer of the index build: SortPhase is the running phase (0 none); SortTimes
// element 0 is the clock at the start of the current interval, element p the seconds spent
// in phase p, element 10 a count the progress panel shows.
extern int SortPhase;
extern std::vector<float> SortTimes; // 0..10

// Year and month*100+day of a date text in format f (0 MM-DD-YYYY, 1 DD.MM.YYYY,
// 2 YYYY.MM.DD, 3 like 0).
int DateYear(const std::string& text, int format);
int DateMonthDay(const std::string& text, int format);
// "HH:MM" to hours*100+minutes, and back.
int TimeToHHMM(const std::string& text);
std::string TimeText(int hhmm);
// 10 characters in the configured date format (Config.DateDigit).
std::string DateFieldText(int monthDay, int year);
// Day, month abbreviation and year in 11 characters; keep 0 trims the text.
std::string DateMonthText(int monthDay, int year, int keep);
// Whole years from the first date to the second (today when the second is all 0).
std::string AgeText(int birthMD, int birthYear, int secondMD, int secondYear);
// A stored record number decoded and right-aligned in blanks (zeros); a longer text whole.
std::string RecNoText(int stored, int width);
std::string RecNoZeroText(int stored, int width);

// The name of the person in PersonBuf: 1 given names and surname, 2 surname, ", " and
// given names, 3 and 4 the same with the surname in capitals; 0 the current report's style.
std::string FormatName(int style);
// The surname style of style 0: the current report's option, installed by the report engine
// when the program is wired (0 until then: given names first).
extern std::function<int()> ReportSurnameStyle;
// Fills each argument that is not empty, in its own width: birth and death dates (11
// characters: DateFieldText and the mark; 12: DateMonthText and the mark), places, age.
void GetVitals(std::string& birthDate, std::string& birthPlace, std::string& deathDate,
               std::string& deathPlace, std::string& age);

// One mark character of PersonBuf: "FID", "MID", "BD", "DD" or "SNU".
std::string QualifierMark(const std::string& item);
// The qualifier byte (the status byte for "SNU") with the item's mark set, as one character.
std::string SetQualifier(const std::string& item, const std::string& mark);

// Adds the time since the last call to the running phase and restarts the interval.
void AddTiming();
// Seconds since midnight; nullptr returns to the system clock (a shared-state reset too).
void setTimingClock(std::function<double()> clock);

} // namespace kv
