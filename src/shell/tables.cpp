// Table store: the table file's directory encoder, the tables of section TABLES and the
// arrays copied out of the system tables.
#include "shell/tables.h"

#include "platform/bytes.h"
#include "platform/text.h"
#include "shell/state.h"

namespace kv {

int TableCount = 0;
std::vector<TableDirRec> TableDir(1);
std::vector<ListHdr> TableDesc(1);
int TableSlots = 0;
std::vector<std::string> TableTexts(1);
std::vector<ListLinkRec> TableLinks(1);
int TableFree = 0;

int ErrCount = 0;
std::vector<std::string> ErrMsgs(1);
std::vector<std::string> RelRules(1);
std::vector<std::string> RelCodeTable(1);
std::vector<std::string> GenderCodes(1);
std::vector<int> RefKindRank(1);
std::string UcMap(255, '\0');
std::vector<std::string> UcReplace(1);
std::string SoundexMap(255, static_cast<char>(255));
std::vector<std::string> EventTable(1, std::string(1, '\0'));
std::vector<std::string> AnswerKeys(1, std::string(1, '\0'));
std::vector<int> KeywordGroups(1);

namespace {
void resetTables() {
    TableCount = 0;
    TableDir.assign(1, TableDirRec{});
    TableDesc.assign(1, ListHdr{});
    TableSlots = 0;
    TableTexts.assign(1, "");
    TableLinks.assign(1, ListLinkRec{});
    TableFree = 0;
    ErrCount = 0;
    ErrMsgs.assign(1, "");
    RelRules.assign(1, "");
    RelCodeTable.assign(1, "");
    GenderCodes.assign(1, "");
    RefKindRank.assign(1, 0);
    UcMap.assign(255, '\0');
    UcReplace.assign(1, "");
    SoundexMap.assign(255, static_cast<char>(255));
    EventTable.assign(1, std::string(1, '\0'));
    AnswerKeys.assign(1, std::string(1, '\0'));
    KeywordGroups.assign(1, 0);
}
struct ResetTables {
    ResetTables() { registerStateReset(resetTables); }
} resetTablesAtStart;
} // namespace

TableDirRec decodeTableDirRec(const std::string& b) {
    TableDirRec d;
    d.Name = getText(b, 0, 8);
    d.Flags = getI16(b, 8);
    d.Count = getI16(b, 10);
    d.DataPos = getI16(b, 12);
    d.EntryLen = getI16(b, 14);
    d.KeyPos = getI16(b, 16);
    d.KeyLen = getI16(b, 18);
    return d;
}

std::string encodeTableDirRec(const TableDirRec& d) {
    std::string b(TableDirRecLen, '\0');
    putText(b, 0, 8, d.Name);
    putI16(b, 8, d.Flags);
    putI16(b, 10, d.Count);
    putI16(b, 12, d.DataPos);
    putI16(b, 14, d.EntryLen);
    putI16(b, 16, d.KeyPos);
    putI16(b, 18, d.KeyLen);
    return b;
}

std::string answerKey(int k) {
    if (k < 1 || k >= static_cast<int>(AnswerKeys.size())) return " ";
    return AnswerKeys[static_cast<size_t>(k)];
}

} // namespace kv
