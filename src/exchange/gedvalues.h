// Value parsers of the GEDCOM import: dates into a year and month*100+day with a mark,
// times into HHMM, names into surname and given names, phone numbers into three numbers.
#pragma once

#include <string>

namespace kv {

// What a date text lost on its way into the fields: nothing, or why it is not stored as it
// was written. Refused to Phrase (alone) come with a refusal, nothing stored; the others with
// a date stored in part.
enum class DateLoss {
    None,
    Refused,      // no date could be read (an unknown month word), or a value out of range
    Unknown,      // "UNKNOWN"
    BeforeChrist, // B.C.
    Calendar,     // the French, Hebrew or another calendar
    Phrase,       // a phrase "(...)": refused alone, left out after a date
    Range,        // the end of a range left out
    DualYear,     // the second year of a dual year left out
    Cut,          // the text after the date left out
    Julian,       // a Julian date, stored as written without its calendar
};
// A date text of the dialect (1 LDSV55 ... 5 QRKV2): the free form (day month year, month
// day year, month year or year; m/d/yyyy, d/m/yyyy, d.m.yyyy; with ABT/AFT/BEF/EST/CAL/TO or
// the ranges BET..AND and FROM..TO, whose first date is taken, all with the mark "A";
// calendar escapes; words in any case) or, in PAFV20 and QRKV1, the fixed form of eight
// digits and a mark. year is left alone when the text gives none. False when the text holds
// no date or a value out of range: monthDay is then 0 and year and mark are left alone.
bool ParseGedcomDate(const std::string& text, int& year, int& monthDay, char& mark, int dialect,
                     DateLoss* loss = nullptr);

// "14:30", "9:05", "1430", "14:30:15" to hours*100+minutes. False (hhmm 0) when the hours
// or minutes are out of range.
bool ParseGedcomTime(const std::string& text, int& hhmm);

// "John /Smith/", "Smith, John" or "Madonna" into the surname (20 characters, "_" read as a
// blank) and the given names (30 characters), both blank-padded; true when a part was cut.
bool SplitGedcomName(const std::string& text, std::string& surname, std::string& given);
// The same without the widths: the surname and given names as the text gives them.
void splitNameParts(const std::string& text, std::string& surname, std::string& given);

// The first three runs of digits of a phone text: area code, exchange and number, each 0
// when missing or not below 32767.
void parsePhoneParts(const std::string& text, int& area, int& exchange, int& number);
// The same into the phone numbers of AddrShortBuf.
void ParsePhoneNumber(const std::string& text);

bool IsDigitChar(char c);
bool IsLetterChar(char c);

} // namespace kv
