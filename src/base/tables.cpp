// Table store: the table file's directory, loading tables from the table file into the list
// store, freeing them, and start-up's copies of the system tables.
#include "base/tables.h"

#include "base/initfile.h"
#include "base/langtables.h"
#include "base/msg.h"
#include "base/msghost.h"
#include "base/state.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kv {

int TableCount = 0;
std::vector<TableDirRec> TableDir(1);
std::vector<ListHdr> TableDesc(1);
int TableSlots = 0;
std::vector<std::string> TableTexts(1);
std::vector<ListLinkRec> TableLinks(1);
int TableFree = 0;
DefFileHdr TableFileHdr;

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

int TableFn = 0;

void resetTables() {
    TableCount = 0;
    TableDir.assign(1, TableDirRec{});
    TableDesc.assign(1, ListHdr{});
    TableSlots = 0;
    TableTexts.assign(1, "");
    TableLinks.assign(1, ListLinkRec{});
    TableFree = 0;
    TableFileHdr = DefFileHdr{};
    TableFn = 0;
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

// A directory entry or entry length that does not fit: refused like a wrong signature.
struct BadTableFile {};

const DefFileKind TdfKind{"TDF", TableDirRecLen, "TABLM010", "TABLM011"};

bool validSlot(int s) {
    return s > 0 && s <= TableSlots && s < static_cast<int>(TableLinks.size());
}

void freeChain(ListHdr& t) {
    if (t.Head != 0 && validSlot(t.Head) && validSlot(t.Tail)) {
        int s = t.Head;
        for (int steps = 0; validSlot(s) && steps <= TableSlots; ++steps) {
            TableTexts[s].clear();
            if (s == t.Tail) break;
            s = TableLinks[s].Next;
        }
        TableLinks[t.Tail].Next = TableFree;
        if (validSlot(TableFree)) TableLinks[TableFree].Prev = t.Tail;
        TableLinks[t.Head].Prev = 0;
        TableFree = t.Head;
    }
    t.Head = t.Tail = 0;
    t.Loaded = 0;
    t.LoadedLen = 0;
}

void growStore(int n) {
    int first = TableSlots + 1;
    TableSlots += n;
    TableTexts.resize(static_cast<size_t>(TableSlots) + 1);
    TableLinks.resize(static_cast<size_t>(TableSlots) + 1);
    InitFreeList(TableLinks, first, TableSlots);
    TableFree = first;
}

void checkDirEntry(const TableDirRec& d) {
    const long long len = lof(TableFn);
    if (d.Count < 0 || d.DataPos < 0) throw BadTableFile{};
    if (d.DataPos > 0 && (d.DataPos <= DefFileHdrLen || d.DataPos > len + (d.Count == 0 ? 1 : 0)))
        throw BadTableFile{};
    if (d.DataPos > 0 && d.Count > len - d.DataPos + 1) throw BadTableFile{};
}

bool openIfClosed() {
    if (TableFn != 0) return true;
    OpenTableFile("READ");
    return RetCode == -1;
}

// Step 7 of a load: table i with entry length len (its own when 0). False when the file
// could not be opened.
bool loadOne(int i, int len, const std::string& request, const std::string& askedName) {
    ListHdr& t = TableDesc[i];
    TableDirRec& d = TableDir[i];
    if (len <= 0) len = d.EntryLen;
    if (t.Loaded != 0 && (t.LoadedLen >= len || d.DataPos == 0)) {
        RetCode = -1;
        return true;
    }
    if (!openIfClosed()) return false;
    if (d.DataPos != 0) {
        if (t.Loaded != 0) freeChain(t); // read again longer: the shorter copy goes first
        seekTo(TableFn, d.DataPos);
        int prev = 0;
        for (int k = 0; k < d.Count; ++k) {
            if (TableFree == 0) growStore(d.Count - k);
            int s = TableFree;
            TableFree = TableLinks[s].Next;
            if (validSlot(TableFree))
                TableLinks[TableFree].Prev = 0;
            else
                TableFree = 0;
            if (prev == 0) {
                t.Head = s;
                TableLinks[s].Prev = -i;
            } else {
                TableLinks[s].Prev = prev;
                TableLinks[prev].Next = s;
            }
            TableLinks[s].Next = 0;
            t.Tail = s;
            int n = getU8(getBytesExact(TableFn, 0, 1), 0);
            std::string text = n > 0 ? getBytesExact(TableFn, 0, static_cast<size_t>(n)) : "";
            TableTexts[s] = left(text, len);
            prev = s;
        }
        t.LoadedLen = len;
        t.Loaded = -1;
        RetCode = -1;
        if (rtrim(askedName) == "RPTOPTS") SysState.OptTableIndex = i;
    } else {
        if (request != "ALL" && request != "UCTRAN" && request != "SOUNDEX") {
            MsgValues.Mvar = fixed(d.Name, 50);
            ShowMsg("XXXXM014");
        }
        RetCode = 0;
    }
    return true;
}

void initFileFault() {
    closeAll();
    messageHost().plainBox("Error Processing File QRKWINIT.DAT...");
    RetCode = 0;
}

int entryNumber(const std::string& e, int width) {
    return static_cast<int>(roundHalfEven(val(left(e, width))));
}

} // namespace

TableDirRec decodeTableDirRec(const std::string& b) {
    return decodeRecord(TableDirRecLayout, b);
}

std::string encodeTableDirRec(const TableDirRec& d) {
    return encodeRecord(TableDirRecLayout, d);
}

void setTableList(const std::vector<std::pair<std::string, int>>& tables) {
    TableCount = static_cast<int>(tables.size());
    TableDir.assign(tables.size() + 1, TableDirRec{});
    TableDesc.assign(tables.size() + 1, ListHdr{});
    for (size_t i = 0; i < tables.size(); ++i) {
        TableDir[i + 1].Name = fixed(tables[i].first, 8);
        TableDir[i + 1].EntryLen = tables[i].second;
        TableDesc[i + 1].Name = TableDir[i + 1].Name;
        TableDesc[i + 1].EntryLen = tables[i].second;
        TableDesc[i + 1].KeyLabel = "KEY ";
    }
}

int findTable(const std::string& name) {
    std::string n = fixed(name, 8);
    for (int i = 1; i <= TableCount; ++i)
        if (TableDir[i].Name == n) return i;
    return 0;
}

int tableFileNo() {
    return TableFn;
}

void OpenTableFile(const std::string&) {
    if (openDefFile(BaseDir + Config.TdfPrefix + "TABLE.TDF", TdfKind, TableFn, TableFileHdr))
        SysState.TdfPrefix = Config.TdfPrefix;
    else
        TableFn = 0;
}

void LoadTable(const std::string& request, int entryLen) {
    int slot = 0;
    LoadTable(request, slot, entryLen);
}

void LoadTable(const std::string& request, int& tableSlot, int entryLen) {
    const bool all = request == "ALL";
    const bool initial = request == "INITIAL";
    const bool byName = !all && !initial;
    const std::string name = fixed(request, 8);
    std::string loading = name;
    if (byName) tableSlot = 0;
    TableFn = 0;
    bool reread = !(byName && Config.TdfPrefix == SysState.TdfPrefix);
    bool openFailed = false;
    for (;;) {
        try {
            if (reread) {
                OpenTableFile("READ");
                if (RetCode != -1) {
                    openFailed = true;
                    throw BadTableFile{}; // leaves through step 8 without a message
                }
                TableSlots = all ? TableFileHdr.EntryCount : 0;
                TableTexts.assign(static_cast<size_t>(TableSlots) + 1, std::string());
                TableLinks.assign(static_cast<size_t>(TableSlots) + 1, ListLinkRec{});
                InitFreeList(TableLinks, 1, TableSlots);
                TableFree = TableSlots > 0 ? 1 : 0;
                for (int i = 1; i <= TableCount; ++i) {
                    TableDir[i].Flags = TableDir[i].Count = TableDir[i].DataPos = 0;
                }
                for (int e = 0; e < TableFileHdr.DirCount; ++e) {
                    const int pos = DefFileHdrLen + 1 + e * TableDirRecLen;
                    TableDirRec d = decodeTableDirRec(getBytesExact(TableFn, pos, TableDirRecLen));
                    int i = findTable(d.Name);
                    if (i == 0) continue;
                    checkDirEntry(d);
                    d.EntryLen = TableDir[i].EntryLen;
                    TableDir[i] = d;
                }
                for (int i = 1; i <= TableCount; ++i) {
                    ListHdr h;
                    h.Name = TableDir[i].Name;
                    h.Count = TableDir[i].Count;
                    h.EntryLen = TableDir[i].EntryLen;
                    h.KeyPos = TableDir[i].KeyPos;
                    h.KeyLen = TableDir[i].KeyLen;
                    h.KeyLabel = "KEY ";
                    TableDesc[i] = h;
                }
                RetCode = -1;
                SysState.TdfPrefix = Config.TdfPrefix;
            }
            struct Want {
                std::string name;
                int len;
            };
            std::vector<Want> wants;
            if (all) {
                for (int i = 1; i <= TableCount; ++i) {
                    loading = TableDir[i].Name;
                    if (!loadOne(i, entryLen, request, TableDir[i].Name)) break;
                }
            } else {
                if (initial || reread) wants = {{"SINGLKEY", 3}, {"RPTOPTS", 45}};
                if (byName) wants.push_back({name, entryLen});
                for (size_t w = 0; w < wants.size(); ++w) {
                    RetCode = 0;
                    loading = fixed(wants[w].name, 8);
                    int i = findTable(wants[w].name);
                    if (i == 0) {
                        MsgValues.Mvar = fixed(wants[w].name, 50);
                        ShowMsg("XXXXM013");
                        closeAll();
                        TableFn = 0;
                        RetCode = 0;
                        return;
                    }
                    if (byName && w + 1 == wants.size()) tableSlot = i;
                    if (!loadOne(i, wants[w].len, request, wants[w].name)) break;
                }
            }
        } catch (const RunError&) {
            MsgValues.Mvar = fixed(loading, 50);
            ShowMsg("XXXXM079");
            RetCode = 0;
            int i = findTable(loading);
            if (i != 0 && TableDesc[i].Loaded == 0) freeChain(TableDesc[i]);
        } catch (const BadTableFile&) {
            if (!openFailed) {
                MsgValues.Mvar = fixed("TDF", 50);
                ShowMsg("TABLM010");
                RetCode = 0;
            }
        }
        closeAll();
        TableFn = 0;
        // The newly configured file cannot be opened: go back to the prefix still loaded and
        // load from the directory in memory. This runs also after Esc at the missing-file
        // message, the usual way to give up on a file that is not there.
        if (openFailed && RetCode == 0 && Config.TdfPrefix != SysState.TdfPrefix &&
            rtrim(SysState.TdfPrefix) != "") {
            Config.TdfPrefix = SysState.TdfPrefix;
            reread = false;
            openFailed = false;
            continue;
        }
        return;
    }
}

void FreeTable(const std::string& request) {
    RetCode = -1;
    if (request == "ALL") {
        for (int i = TableCount; i >= 1; --i)
            if (TableDir[i].DataPos > 0 && TableDesc[i].Loaded != 0) freeChain(TableDesc[i]);
        return;
    }
    std::string name = fixed(request, 8);
    for (int i = TableCount; i >= 1; --i) {
        if (TableDesc[i].Name == name) {
            if (TableDir[i].DataPos > 0 && TableDesc[i].Loaded != 0) freeChain(TableDesc[i]);
            return;
        }
    }
}

std::vector<std::string> tableEntries(int tableSlot) {
    std::vector<std::string> out;
    if (tableSlot < 1 || tableSlot > TableCount) return out;
    int s = TableDesc[tableSlot].Head;
    for (int steps = 0; validSlot(s) && steps <= TableSlots; ++steps) {
        out.push_back(TableTexts[s]);
        if (s == TableDesc[tableSlot].Tail) break;
        s = TableLinks[s].Next;
    }
    return out;
}

std::string answerKey(int k) {
    if (k < 1 || k >= static_cast<int>(AnswerKeys.size())) return " ";
    return AnswerKeys[static_cast<size_t>(k)];
}

namespace {

// Builds a copy of one system table from its loaded entries.
void copyTable(const std::string& name, int slot) {
    const std::vector<std::string> entries = tableEntries(slot);
    const int count = slot > 0 ? TableDesc[slot].Count : 0;
    const size_t size = static_cast<size_t>(count) + 1;
    auto inRange = [&](int k) { return k >= 0 && k <= count; };
    if (name == "ERRMSGS") {
        ErrCount = count;
        ErrMsgs.assign(size, "");
        for (size_t i = 0; i < entries.size() && i < size - 1; ++i)
            ErrMsgs[i] = rtrim(entries[i]);
    } else if (name == "RELRULES") {
        RelRules.assign(size, "");
        for (auto& e : entries)
            if (int k = entryNumber(e, 2); inRange(k)) RelRules[k] = rtrim(mid(e, 3, 12));
    } else if (name == "RELCODES") {
        RelCodeTable.assign(size, "");
        for (auto& e : entries)
            if (int k = entryNumber(e, 2); inRange(k)) RelCodeTable[k] = rtrim(left(e, 17));
    } else if (name == "GENDER") {
        GenderCodes.assign(size, "");
        for (auto& e : entries)
            if (int k = entryNumber(e, 1); inRange(k)) GenderCodes[k] = padTo(mid(e, 2, 1), 1);
    } else if (name == "REFERENC") {
        RefKindRank.assign(size, 0);
        RefKindNames.resize(size);
        for (auto& e : entries)
            if (int k = entryNumber(e, 2); inRange(k))
                RefKindRank[k] = entryNumber(mid(e, 3, 2), 2);
    } else if (name == "UCTRAN") {
        UcMap.assign(255, '\0');
        UcReplace.assign(size, "");
        for (size_t i = 0; i < entries.size() && i + 1 < size; ++i) {
            int code = asc(entries[i]);
            if (code >= 1 && code <= 255)
                UcMap[static_cast<size_t>(code - 1)] = static_cast<char>(i + 1);
            UcReplace[i + 1] = rtrim(mid(entries[i], 2, 3));
        }
    } else if (name == "SOUNDEX") {
        SoundexMap.assign(255, static_cast<char>(255));
        static const char* const Digits = "01230120022455012623010202"; // A to Z
        for (int c = 0; c < 26; ++c) {
            SoundexMap[static_cast<size_t>('A' + c - 1)] = Digits[c];
            SoundexMap[static_cast<size_t>('a' + c - 1)] = Digits[c];
        }
        for (auto& e : entries) {
            if (e.size() != 2) continue;
            int code = asc(e);
            if (code >= 1 && code <= 255) SoundexMap[static_cast<size_t>(code - 1)] = e[1];
        }
    } else if (name == "EVENTS") {
        EventTable.assign(size, "");
        EventTable[0] = chr(count & 0xFF);
        for (size_t i = 0; i < entries.size() && i + 1 < size; ++i)
            EventTable[i + 1] = entries[i];
    } else if (name == "SINGLKEY") {
        AnswerKeys.assign(size, " ");
        AnswerKeys[0] = chr(count & 0xFF);
        for (auto& e : entries) {
            int k = entryNumber(e, 2);
            if (k < 1 || k > count) throw RunError(ErrSubscript, "SINGLKEY entry beyond its count");
            AnswerKeys[k] = padTo(mid(e, 3, 1), 1);
        }
    }
}

} // namespace

void LoadSysTables() {
    FindInitSection("TABLES");
    if (RetCode != -1) {
        RetCode = 0;
        return;
    }
    try {
        int count = initInt();
        if (count < 0) throw RunError(ErrBadRecordNumber);
        std::vector<std::pair<std::string, int>> list;
        for (int i = 1; i <= count; ++i) {
            std::string name = initField();
            initField(); // the entry count: the table file's count replaces it
            int len = initInt();
            if (len < 0 || len > 255) throw RunError(ErrBadRecordNumber);
            list.emplace_back(name, len);
        }
        setTableList(list);
    } catch (const RunError&) {
        initFileFault();
        return;
    }
    closeAll();
    int slot = 0;
    LoadTable("INITIAL", slot, 0);
    if (RetCode != -1) return;
    for (const char* name : {"ERRMSGS", "RELRULES", "RELCODES", "GENDER", "REFERENC", "UCTRAN",
                             "SOUNDEX", "EVENTS", "SINGLKEY"}) {
        LoadTable(name, slot, 0);
        copyTable(name, slot);
        if (std::string(name) != "EVENTS") FreeTable(name);
    }
    FindInitSection("SKEGTAB");
    if (RetCode != -1) {
        closeAll();
        RetCode = 0;
        return;
    }
    try {
        int n = initInt();
        if (n < 0) throw RunError(ErrBadRecordNumber);
        std::vector<int> groups;
        for (int i = 0; i <= n; ++i)
            groups.push_back(initInt());
        KeywordGroups = std::move(groups);
    } catch (const RunError&) {
        initFileFault();
        return;
    }
    closeAll();
    RetCode = -1;
}

} // namespace kv
