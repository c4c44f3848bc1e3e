// The report option record and the decoding of option entries against their RPTOPTS rows:
// what the report-definition loader needs to build the default record (slot 0 of
// OptionCache) and to apply the global option slots to it.
//
// An option entry is a text: characters 1-4 the code, 5-6 the value (16-bit two's
// complement, low byte first), 7-8 the RPTOPTS row's slot in the table store, 9 the value
// type, 10-11 the default value; characters 12 on belong to the run forms.
#pragma once

#include <string>
#include <vector>

namespace kv {

struct RptOptions {
    int Built = 0;
    int FreeForm = 0;
    int LifeLine = 0;
    int Lineage = 0;
    int PlacesBelow = 0;
    int ShowGenLevel = 0;
    int ShowIds = 0;
    int ShowRelation = 0;
    int SurnameStyle = 0;
    int ShowSex = 0;
    int AgeMode = 0;
    int DateMode = 0;
    int PlaceMode = 0;
    int MarriedMode = 0;
    int Comments = 0;
    int BracketsHide = 0;
    int BracketsShow = 0;
    int BlankLines = 0;
    int RefsOn = 0;
    int RefMode = 0;
    int RefPlacement = 0;
    int EvenPages = 0;
    int PrintHead = 0;
    int PrintFoot = 0;
    int PrintNotice = 0;
};

// The current report's options.
extern RptOptions CurOptions;
// One record per ReportDir slot; slot 0 holds the defaults with the global options applied.
extern std::vector<RptOptions> OptionCache;

// Value types of a decoded entry (character 9).
constexpr int OptTypeChar = 0;   // the character code of one character
constexpr int OptTypeNone = 255; // no value
// 1 to 20: keyword group; 21 to 25: a number of (type - 20) digits.

// The 16-bit value of two characters, low byte first.
int Chr2ToInt(const std::string& text);
// The two characters, low byte first, of a 16-bit value.
std::string optValueText(int value);

// A fresh entry of an option code (blank-padded to 4) with the value, not decoded.
std::string newOptEntry(const std::string& code, int value);

// Decodes RPTOPTS row `row` (its slot in the table store) into characters 7-11 of the entry.
void SetOptDef(std::string& entry, int row);
// Decodes the entry from the row with its code unless already decoded; a code without a row
// gets row 0, character type and the default 32 (a blank).
void FindOptDef(std::string& entry);
// Maps one option entry onto an option record and the run-state fields it drives.
void ApplyRptOption(const std::string& entry, RptOptions& record);

// The default record: every RPTOPTS row outside a "-WF-" stretch applied with its default.
RptOptions buildDefaultOptions();

} // namespace kv
