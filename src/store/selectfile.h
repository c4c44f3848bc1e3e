// Select files (file 6): a selection of persons of one family file on disk, one flag byte
// per person id after a header and the search rules that made it; and the selection of the
// current setup in memory, which the select file is read into and written from.
#pragma once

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
    std::string Magic = "W";                    // 0, 1
    int Kind = 5;                               // 1, 1
    int State = 255;                            // 2, 1: 255 being written, 2 complete
    int StampYear = 0;                          // 3, 2
    int StampMonthDay = 0;                      // 5, 2
    int StampTime = 0;                          // 7, 2
    int BuiltYear = 0;                          // 9, 2
    int BuiltMonthDay = 0;                      // 11, 2
    std::string Program = std::string(4, '\0'); // 13, 4
    int Reserved = 0;                           // 17, 1
    int RuleCount = 0;                          // 18, 1
    int SecondFlags = 0;                        // 19, 1
    int Persons = 0;                            // 20, 2
    int Primary = 0;                            // 22, 2
    int Secondary = 0;                          // 24, 2
    int Total = 0;                              // 26, 2
    int Lowest = 0;                             // 28, 2: 32767 when none is selected
    int Highest = 0;                            // 30, 2: 0 when none is selected
};
SelectHDR decodeSelectHDR(const std::string& b);
std::string encodeSelectHDR(const SelectHDR& h); // SelectHdrLen bytes

// The header as last read or written.
extern SelectHDR SelectHeader;

// A search rule as the select file stores it; the defaults are the empty rule, which
// selects everybody.
struct SelectRuleREC {
    int IdFrom = 1;                                // 0, 2
    int IdTo = 32767;                              // 2, 2
    int Flags = 0;                                 // 4, 2: yes/no criteria
    std::string Surname = std::string(20, ' ');    // 6, 20
    std::string Given = std::string(30, ' ');      // 26, 30
    int BirthFromMonthDay = 0;                     // 56, 2
    int BirthFromYear = 0;                         // 58, 2
    int BirthToMonthDay = 9999;                    // 60, 2
    int BirthToYear = 9999;                        // 62, 2
    std::string BirthPlace = std::string(41, ' '); // 64, 41
    int DeathFromMonthDay = 0;                     // 105, 2
    int DeathFromYear = 0;                         // 107, 2
    int DeathToMonthDay = 9999;                    // 109, 2
    int DeathToYear = 9999;                        // 111, 2
    std::string DeathPlace = std::string(41, ' '); // 113, 41
    std::string Sex = " ";                         // 154, 1
    std::string FatherMark = " ";                  // 155, 1
    std::string MotherMark = " ";                  // 156, 1
    std::string BirthMark = " ";                   // 157, 1
    std::string DeathMark = " ";                   // 158, 1
    bool operator==(const SelectRuleREC&) const = default;
};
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
