// The table store: the table file's directory, the tables of section TABLES with their list
// headers, the loaded entries in a list store with a free chain, and the arrays that start-up
// copies out of the system tables.
#pragma once

#include "platform/recordlayout.h"

#include "base/deffile.h"
#include "base/liststore.h"

#include <string>
#include <vector>

namespace kv {

// One directory entry of the table file (20 bytes), also the in-memory directory slot.
struct TableDirRec {
    std::string Name = std::string(8, ' ');
    int Flags = 0;
    int Count = 0;
    int DataPos = 0;
    int EntryLen = 0;
    int KeyPos = 0;
    int KeyLen = 0;
};
constexpr int TableDirRecLen = 20;
// clang-format off
inline constexpr RecordField<TableDirRec> TableDirRecFields[] = {
    {&TableDirRec::Name,      0, 8, AsText},
    {&TableDirRec::Flags,     8, 2, AsI16},
    {&TableDirRec::Count,    10, 2, AsI16},
    {&TableDirRec::DataPos,  12, 2, AsU16},
    {&TableDirRec::EntryLen, 14, 2, AsI16},
    {&TableDirRec::KeyPos,   16, 2, AsI16},
    {&TableDirRec::KeyLen,   18, 2, AsI16},
};
// clang-format on
inline constexpr auto TableDirRecLayout = recordLayout(TableDirRecLen, TableDirRecFields);
TableDirRec decodeTableDirRec(const std::string& b);
std::string encodeTableDirRec(const TableDirRec& d);

extern int TableCount;
extern std::vector<TableDirRec> TableDir; // slots 0..TableCount
extern std::vector<ListHdr> TableDesc;    // slots 0..TableCount
extern int TableSlots;
extern std::vector<std::string> TableTexts; // slots 0..TableSlots
extern std::vector<ListLinkRec> TableLinks; // slots 0..TableSlots
extern int TableFree;
// Header of the table file last opened.
extern DefFileHdr TableFileHdr;

// Copies made by LoadSysTables.
extern int ErrCount;
extern std::vector<std::string> ErrMsgs;      // slots 0..ErrCount
extern std::vector<std::string> RelRules;     // slot k = rule k
extern std::vector<std::string> RelCodeTable; // slot k = characters 1 to 17 of entry k
extern std::vector<std::string> GenderCodes;  // slot k = sex code
extern std::vector<int> RefKindRank;          // slot k = rank
extern std::string UcMap;                     // 255 characters, position = character code
extern std::vector<std::string> UcReplace;    // slot i = replacement of entry i
extern std::string SoundexMap;                // 255 characters, code 255 = no digit
extern std::vector<std::string> EventTable;   // slot 0 = chr(count), 1..count the entries
extern std::vector<std::string> AnswerKeys;   // slot 0 = chr(count), slot k = the key
extern std::vector<int> KeywordGroups;        // section SKEGTAB, slots 0..N

// Sets the tables of section TABLES (slots 1..n) with their entry lengths, none loaded.
void setTableList(const std::vector<std::pair<std::string, int>>& tables);

// Opens the table file and checks its header: RetCode -1 leaves it open as file number
// tableFileNo(), 0 leaves no file open.
void OpenTableFile(const std::string& request);
int tableFileNo();
// "INITIAL", "ALL" or a table name; tableSlot returns the table's slot for a name; entryLen
// cuts the entries (0 = the table's own length).
void LoadTable(const std::string& request, int& tableSlot, int entryLen);
void LoadTable(const std::string& request, int entryLen = 0);
void FreeTable(const std::string& request);
// Start-up's table step: RetCode -1 done, 0 when start-up must end. A SINGLKEY entry whose
// number lies beyond the table's count raises RunError (a failure of start-up).
void LoadSysTables();

// The entries of a loaded table in chain order.
std::vector<std::string> tableEntries(int tableSlot);
// Slot of a table name among section TABLES, 0 when absent.
int findTable(const std::string& name);

// The yes, no and all keys (slots 1, 2 and 4 of AnswerKeys), blank when not loaded.
std::string answerKey(int k);

} // namespace kv
