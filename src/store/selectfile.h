// Select files (file 6): a selection of persons of one family file on disk, one flag byte
// per person id after a header and the search rules that made it; and the selection of the
// current setup in memory, which the select file is read into and written from.
#pragma once

#include "platform/recordlayout.h"

#include <functional>
#include <string>
#include <vector>

namespace kv {

constexpr int SelectFileNo = 6;
constexpr int SelectHdrLen = 32;
constexpr int SelectRuleLen = 159;
// Rules a select file may hold: the search form's nine rule slots.
constexpr int MaxSelectRules = 9;

struct SelectHDR {
    std::string Magic = "W";
    int Kind = 5;
    int State = 255; // 255 being written, 2 complete
    int StampYear = 0;
    int StampMonthDay = 0;
    int StampTime = 0;
    int BuiltYear = 0;
    int BuiltMonthDay = 0;
    std::string Program = std::string(4, '\0');
    int Reserved = 0;
    int RuleCount = 0;
    int SecondFlags = 0;
    int Persons = 0;
    int Primary = 0;
    int Secondary = 0;
    int Total = 0;
    int Lowest = 0;  // 32767 when none is selected
    int Highest = 0; // 0 when none is selected
};
// clang-format off
inline constexpr RecordField<SelectHDR> SelectHDRFields[] = {
    {&SelectHDR::Magic,          0, 1, AsText},
    {&SelectHDR::Kind,           1, 1, AsU8},
    {&SelectHDR::State,          2, 1, AsU8},
    {&SelectHDR::StampYear,      3, 2, AsI16},
    {&SelectHDR::StampMonthDay,  5, 2, AsI16},
    {&SelectHDR::StampTime,      7, 2, AsI16},
    {&SelectHDR::BuiltYear,      9, 2, AsI16},
    {&SelectHDR::BuiltMonthDay, 11, 2, AsI16},
    {&SelectHDR::Program,       13, 4, AsText},
    {&SelectHDR::Reserved,      17, 1, AsU8},
    {&SelectHDR::RuleCount,     18, 1, AsU8},
    {&SelectHDR::SecondFlags,   19, 1, AsU8},
    {&SelectHDR::Persons,       20, 2, AsI16},
    {&SelectHDR::Primary,       22, 2, AsI16},
    {&SelectHDR::Secondary,     24, 2, AsI16},
    {&SelectHDR::Total,         26, 2, AsI16},
    {&SelectHDR::Lowest,        28, 2, AsI16},
    {&SelectHDR::Highest,       30, 2, AsI16},
};
// clang-format on
inline constexpr auto SelectHDRLayout = recordLayout(SelectHdrLen, SelectHDRFields);
SelectHDR decodeSelectHDR(const std::string& b);
std::string encodeSelectHDR(const SelectHDR& h); // SelectHdrLen bytes

// The header as last read or written.
extern SelectHDR SelectHeader;

// A search rule as the select file stores it; the defaults are the empty rule, which
// selects everybody.
struct SelectRuleREC {
    int IdFrom = 1;
    int IdTo = 32767;
    int Flags = 0; // yes/no criteria
    std::string Surname = std::string(20, ' ');
    std::string Given = std::string(30, ' ');
    int BirthFromMonthDay = 0;
    int BirthFromYear = 0;
    int BirthToMonthDay = 9999;
    int BirthToYear = 9999;
    std::string BirthPlace = std::string(41, ' ');
    int DeathFromMonthDay = 0;
    int DeathFromYear = 0;
    int DeathToMonthDay = 9999;
    int DeathToYear = 9999;
    std::string DeathPlace = std::string(41, ' ');
    std::string Sex = " ";
    std::string FatherMark = " ";
    std::string MotherMark = " ";
    std::string BirthMark = " ";
    std::string DeathMark = " ";
    bool operator==(const SelectRuleREC&) const = default;
};
// clang-format off
inline constexpr RecordField<SelectRuleREC> SelectRuleRECFields[] = {
    {&SelectRuleREC::IdFrom,              0,  2, AsI16},
    {&SelectRuleREC::IdTo,                2,  2, AsI16},
    {&SelectRuleREC::Flags,               4,  2, AsI16},
    {&SelectRuleREC::Surname,             6, 20, AsText},
    {&SelectRuleREC::Given,              26, 30, AsText},
    {&SelectRuleREC::BirthFromMonthDay,  56,  2, AsI16},
    {&SelectRuleREC::BirthFromYear,      58,  2, AsI16},
    {&SelectRuleREC::BirthToMonthDay,    60,  2, AsI16},
    {&SelectRuleREC::BirthToYear,        62,  2, AsI16},
    {&SelectRuleREC::BirthPlace,         64, 41, AsText},
    {&SelectRuleREC::DeathFromMonthDay, 105,  2, AsI16},
    {&SelectRuleREC::DeathFromYear,     107,  2, AsI16},
    {&SelectRuleREC::DeathToMonthDay,   109,  2, AsI16},
    {&SelectRuleREC::DeathToYear,       111,  2, AsI16},
    {&SelectRuleREC::DeathPlace,        113, 41, AsText},
    {&SelectRuleREC::Sex,               154,  1, AsText},
    {&SelectRuleREC::FatherMark,        155,  1, AsText},
    {&SelectRuleREC::MotherMark,        156,  1, AsText},
    {&SelectRuleREC::BirthMark,         157,  1, AsText},
    {&SelectRuleREC::DeathMark,         158,  1, AsText},
};
// clang-format on
inline constexpr auto SelectRuleRECLayout = recordLayout(SelectRuleLen, SelectRuleRECFields);
SelectRuleREC decodeSelectRuleREC(const std::string& b);
std::string encodeSelectRuleREC(const SelectRuleREC& r); // SelectRuleLen bytes

// The selection of the current setup: a code per person id (bit 0 primary, bit 1
// secondary; element 0 the lowest selected id), the number selected, the lowest and highest
// selected id, and the kind of the set (0 full file, 1 ancestors, 2 descendants,
// 3 relatives, 4 select file, 5 search, 6 and 7 the validation's result sets).
extern std::vector<int> SelFlags;
extern int SelCount;
extern int SelLow;
extern int SelHigh;
extern int SelKind;

// "READ", "WRITE" or "NEW", optional trailing "Q". Without "Q" the user chooses the file
// first. RetCode -1 when the file is open as file 6 with SelectHeader read and good (or,
// for "NEW", a fresh header written). A header that claims more than MaxSelectRules rules is
// refused as damaged (XXXXM085), like one of another kind.
void OpenSelectFile(const std::string& request);
// Puts the select file written since OpenSelectFile("NEW") in place of the old one, in one
// rename (until then the old file stays as it was). RetCode -1 when done, else 0 after
// XXXXM030.
void CommitSelectFile();
// Mode 0: array(k) := the flag of id k, count := the highest id with a flag; mode 1: the
// selected ids in rising order from array(1), count := how many. array(0) := the lowest id.
// Closes every file and the message window.
void ReadSelectFile(std::vector<int>& array, int& count, int mode);
// Mode 0: flags array(1..count); mode 1: ids array(1..count) in rising order. Writes a new
// select file; closes every file and the message window.
void WriteSelectFile(const std::vector<int>& array, int count, int mode);

// The file locator as the select file asks it (kind "SELECT", option "FULL"): true when
// the user chose a file, whose folder is then the work folder and whose name is in
// FileNames slot 10. Tests put their own choice in place; nullptr restores the locator.
void setSelectLocator(std::function<bool(const std::string& kind, const std::string& option)> l);

} // namespace kv
