// The report definition store: opening RPTS.RDF, loading its directory, language tables,
// global entries and report records into the lists, freeing a report, and the lookups.
#include "output/rptdefs.h"

#include "base/langtables.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/rptoptions.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

#include <functional>

namespace kv {

int ReportCount = 0;
std::vector<RptDirSlot> ReportDir(1);
std::vector<RptRecord> ReportRecs(1);
std::vector<ListLinkRec> ReportRecLinks(1);
RptRecord CurReport;
RptFileHeader RdfHeader;
std::vector<std::string> OptionStore(1);
std::vector<ListLinkRec> OptionLinks(1);
ListHdr OptionList;
std::vector<std::string> LineStore(1);
std::vector<ListLinkRec> LineLinks(1);
std::vector<RptText> TextHeads(1);
std::vector<std::string> NamedTexts(1);
std::vector<ListLinkRec> TextLinks(1);
std::vector<RptField> FieldEntries(1);
std::vector<std::string> FieldTexts(1);
std::vector<ListLinkRec> FieldLinks(1);
RptField FieldEntry;

namespace {

// Free-chain heads of the lists; the option list keeps its own in OptionList.Free.
int RecFree = 0, LineFree = 0, TextFree = 0, FieldFree = 0;

void resetStore() {
    ReportCount = 0;
    ReportDir.assign(1, RptDirSlot{});
    ReportRecs.assign(1, RptRecord{});
    ReportRecLinks.assign(1, ListLinkRec{});
    CurReport = RptRecord{};
    RdfHeader = RptFileHeader{};
    OptionStore.assign(1, "");
    OptionLinks.assign(1, ListLinkRec{});
    OptionList = ListHdr{};
    LineStore.assign(1, "");
    LineLinks.assign(1, ListLinkRec{});
    TextHeads.assign(1, RptText{});
    NamedTexts.assign(1, "");
    TextLinks.assign(1, ListLinkRec{});
    FieldEntries.assign(1, RptField{});
    FieldTexts.assign(1, "");
    FieldLinks.assign(1, ListLinkRec{});
    FieldEntry = RptField{};
    RecFree = LineFree = TextFree = FieldFree = 0;
}
const bool registered = (registerStateReset(resetStore), true);

// One list of the store: its link array, free-chain head and a resize of its data arrays.
struct SlotList {
    std::vector<ListLinkRec>& links;
    int& free;
    std::function<void(size_t)> resizeData;
    std::function<void(int)> clearSlot;
};

SlotList recList() {
    return {ReportRecLinks, RecFree, [](size_t n) { ReportRecs.resize(n); },
            [](int s) { ReportRecs[s] = RptRecord{}; }};
}
SlotList optionList() {
    return {OptionLinks, OptionList.Free, [](size_t n) { OptionStore.resize(n); },
            [](int s) { OptionStore[s].clear(); }};
}
SlotList lineList() {
    return {LineLinks, LineFree, [](size_t n) { LineStore.resize(n); },
            [](int s) { LineStore[s].clear(); }};
}
SlotList textList() {
    return {TextLinks, TextFree,
            [](size_t n) {
                TextHeads.resize(n);
                NamedTexts.resize(n);
            },
            [](int s) {
                TextHeads[s] = RptText{};
                NamedTexts[s].clear();
            }};
}
SlotList fieldList() {
    return {FieldLinks, FieldFree,
            [](size_t n) {
                FieldEntries.resize(n);
                FieldTexts.resize(n);
            },
            [](int s) {
                FieldEntries[s] = RptField{};
                FieldTexts[s].clear();
            }};
}

// Empties a list with room for n entries, all of them on the free chain.
void createList(SlotList l, int n) {
    if (n < 0) n = 0;
    l.links.assign(static_cast<size_t>(n) + 1, ListLinkRec{});
    l.resizeData(0);
    l.resizeData(static_cast<size_t>(n) + 1);
    InitFreeList(l.links, 1, n);
    l.free = n > 0 ? 1 : 0;
}

bool validSlot(const std::vector<ListLinkRec>& links, int s) {
    return s > 0 && s < static_cast<int>(links.size());
}

// Takes the first free slot; an exhausted list first grows by growBy slots.
int takeSlot(SlotList l, int growBy) {
    if (!validSlot(l.links, l.free)) {
        const int last = static_cast<int>(l.links.size()) - 1;
        const int grown = last + (growBy > 0 ? growBy : 1);
        l.links.resize(static_cast<size_t>(grown) + 1, ListLinkRec{});
        l.resizeData(static_cast<size_t>(grown) + 1);
        InitFreeList(l.links, last + 1, grown);
        l.links[last + 1].Prev = 0;
        l.links[grown].Next = 0;
        l.free = last + 1;
    }
    const int s = l.free;
    l.free = l.links[s].Next;
    if (validSlot(l.links, l.free)) l.links[l.free].Prev = 0;
    l.links[s] = ListLinkRec{};
    return s;
}

// Appends slot s to the chain whose last slot is tail (0: s starts the chain at head).
void chainAfter(SlotList l, int& head, int tail, int s) {
    l.links[s].Prev = tail;
    l.links[s].Next = 0;
    if (tail == 0)
        head = s;
    else
        l.links[tail].Next = s;
}

// Clears every slot of a chain and puts it at the front of the free chain.
void releaseChain(SlotList l, int& head) {
    for (int s : chainSlots(head, l.links)) {
        l.clearSlot(s);
        l.links[s].Next = validSlot(l.links, l.free) ? l.free : 0;
        l.links[s].Prev = 0;
        if (validSlot(l.links, l.free)) l.links[l.free].Prev = s;
        l.free = s;
    }
    head = 0;
}

void releaseReport(int dirSlot) {
    RptDirSlot& d = ReportDir[dirSlot];
    OptionList.Count -= static_cast<int>(chainSlots(d.OptionHead, OptionLinks).size());
    if (OptionList.Count < 0) OptionList.Count = 0;
    releaseChain(optionList(), d.OptionHead);
    releaseChain(lineList(), d.LineHead);
    releaseChain(textList(), d.TextHead);
    releaseChain(fieldList(), d.FieldHead);
    if (validSlot(ReportRecLinks, d.RecSlot)) {
        int head = d.RecSlot;
        ReportRecLinks[head].Next = 0;
        releaseChain(recList(), head);
    }
    d.RecSlot = 0;
    d.Loaded = 0;
}

// Sequential reads of the open file from a 1-based position. Counts read from the file are
// checked against the bytes left before anything is sized by them.
struct RdfReader {
    long long pos = 1;
    std::string take(int n) {
        if (n <= 0) return "";
        std::string s = getBytesExact(RdfFileNo, pos, static_cast<size_t>(n));
        pos += n;
        return s;
    }
    int byte() { return getU8(take(1), 0); }
    // A count of entries of at least minBytes each that must fit the rest of the file.
    void checkCount(long long count, int minBytes) {
        if (count < 0) throw RunError(ErrBadRecordNumber);
        if (count * minBytes > lof(RdfFileNo) - pos + 1) throw RunError(ErrInputPastEnd);
    }
};

void readTexts(RdfReader& in, int count, int& head) {
    in.checkCount(count, RptTextHeadLen);
    int tail = 0;
    for (int i = 0; i < count; ++i) {
        RptText t = decodeRptText(in.take(RptTextHeadLen));
        std::string text = in.take(t.Len);
        int s = takeSlot(textList(), count - i);
        TextHeads[s] = t;
        NamedTexts[s] = text;
        chainAfter(textList(), head, tail, s);
        tail = s;
    }
}

void readFields(RdfReader& in, int count, int& head) {
    in.checkCount(count, RptFieldHeadLen);
    int tail = 0;
    for (int i = 0; i < count; ++i) {
        RptField f = decodeRptField(in.take(RptFieldHeadLen));
        std::string parts = in.take(f.LenA + f.LenL + f.LenH);
        int s = takeSlot(fieldList(), count - i);
        FieldEntries[s] = f;
        FieldTexts[s] = parts;
        chainAfter(fieldList(), head, tail, s);
        tail = s;
    }
}

// Option slots go into the option list; global ones are applied to the default record.
void readOptions(RdfReader& in, int count, int& head, RptOptions* applyTo) {
    in.checkCount(count, RptOptionLen);
    int tail = 0;
    for (int i = 0; i < count; ++i) {
        std::string entry = in.take(RptOptionLen) + std::string(5, '\0');
        int s = takeSlot(optionList(), count - i + 1);
        OptionStore[s] = entry;
        chainAfter(optionList(), head, tail, s);
        tail = s;
        OptionList.Count += 1;
        if (applyTo) ApplyRptOption(entry, *applyTo);
    }
}

void readLines(RdfReader& in, int count, int& head) {
    in.checkCount(count, RptLineHeadLen);
    int tail = 0;
    for (int i = 0; i < count; ++i) {
        std::string h = in.take(RptLineHeadLen);
        std::string text = in.take(getU8(h, 3));
        int s = takeSlot(lineList(), count - i);
        LineStore[s] = h.substr(0, 3) + text;
        chainAfter(lineList(), head, tail, s);
        tail = s;
    }
}

void readLanguageTables(RdfReader& in, int tables) {
    in.checkCount(tables, RptTableHeadLen);
    for (int t = 0; t < tables; ++t) {
        RptTableHead head = decodeRptTableHead(in.take(RptTableHeadLen));
        const int count = head.Count > 0 ? head.Count : 0;
        in.checkCount(count, 1);
        std::vector<std::string> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back(in.take(in.byte()));
        std::vector<std::string> names(static_cast<size_t>(count) + 1);
        names[0] = numText(count);
        if (head.Name == "REFERENC") {
            // Each entry names its own kind number; numbers out of range are dropped.
            for (auto& e : entries) {
                const std::string digits = left(e, 2);
                bool numeric = digits.size() == 2 && digits[0] >= '0' && digits[0] <= '9' &&
                               digits[1] >= '0' && digits[1] <= '9';
                int k = numeric ? (digits[0] - '0') * 10 + (digits[1] - '0') : 0;
                if (k >= 1 && k <= count) names[k] = mid(e, 3);
            }
            RefKindNames = names;
            continue;
        }
        for (int i = 0; i < count; ++i)
            names[i + 1] = entries[i];
        if (head.Name == "MONTHS  ")
            MonthNames = names;
        else if (head.Name == "GENDER  ")
            GenderNames = names;
        else if (head.Name == "RELATION")
            RelationNames = names;
        else if (head.Name == "EVENTS  ")
            EventNames = names;
    }
}

RptRecord builtInRecord(const std::string& code) {
    RptRecord r;
    r.Code = padTo(code, 4);
    r.Title = padTo("*** " + rtrim(code) + " ***", 40);
    r.Msg1 = "M015";
    r.Msg2 = "M016";
    r.Msg3 = "M017";
    r.Msg4 = "M018";
    r.Msg5 = "M019";
    return r;
}

int Step = 0; // the load step under way, for [NVAR2]

void openRdf(const std::string& request, bool readHeader) {
    RetCode = 0;
    closeAll();
    SysState.FamilyOpen = 0;
    const std::string path = rdfFileName();
    MsgValues.FileName = fixed(path, 100);
    int line = 0;
    try {
        while (!fileExists(path)) {
            if (request == "NEW") {
                openFile(path, OpenMode::Binary, RdfFileNo, Access::ReadWrite);
                RetCode = -1;
                return;
            }
            ShowErrMsg("XXXXM030", ErrFileNotFound, 0);
            if (ReplyKey == 27) {
                closeAll();
                return;
            }
        }
        if (request == "NEW") {
            ShowMsg("XXXXM002");
            if (LastReply != answerKey(1)) {
                closeAll();
                return;
            }
            line = 3;
            killFile(path);
            openFile(path, OpenMode::Binary, RdfFileNo, Access::ReadWrite);
            RetCode = -1;
            return;
        }
        if (request != "READ" && request != "WRITE") {
            closeAll();
            return;
        }
        line = 4;
        openFile(path, OpenMode::Binary, RdfFileNo,
                 request == "WRITE" ? Access::ReadWrite : Access::Read);
        if (readHeader || RdfHeader.Magic != "CHG") {
            line = 6;
            RptFileHeader h = decodeRptFileHeader(getBytes(RdfFileNo, 1, RptFileHeaderLen));
            MsgValues.Mvar = fixed("RDF", 50);
            const long long len = lof(RdfFileNo);
            const int hdrLen = h.Version == 0 ? RptFileHeaderLenV0 : RptFileHeaderLen;
            if (h.Version == 0) h.GlobalOptions = 0;
            // Counts that cannot be true of this file make it as bad as a wrong signature.
            const bool sane = h.Reports >= 0 && h.LineTotal >= 0 && h.TextTotal >= 0 &&
                              h.FieldTotal >= 0 && h.OptionTotal >= 0 && h.Tables >= 0 &&
                              h.GlobalTexts >= 0 && h.GlobalFields >= 0 && h.GlobalOptions >= 0 &&
                              len >= hdrLen + static_cast<long long>(h.Reports) * RptDirEntryLen +
                                         static_cast<long long>(h.Tables) * RptTableHeadLen;
            if (h.Magic != "RDF" || !sane) {
                ShowMsg("XXXXM085");
                closeAll();
                return;
            }
            if (h.Version >= 2) {
                ShowMsg("XXXXM037");
                if (LastReply != answerKey(1)) {
                    closeAll();
                    return;
                }
            }
            RdfHeader = h;
        }
        if (RdfHeader.Version == 0) RdfHeader.GlobalOptions = 0;
        RetCode = -1;
        SysState.RdfPrefix = Config.RdfPrefix;
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM030", e.Number, line);
        closeAll();
        RetCode = 0;
    }
}

// Steps 2 to 8 of a load: the store rebuilt from the file's header, directory, language
// tables and global entries.
void rebuildStore(bool loadAll) {
    Step = 2;
    openRdf("READ", true);
    const bool opened = RetCode == -1;
    if (!opened) {
        RdfHeader = RptFileHeader{};
        RdfHeader.Magic = "NEW";
        RdfHeader.Version = 255;
    }
    Step = 3;
    SysState.ReportIndex = 0;
    for (int i = 0; i <= ReportCount; ++i) {
        RptDirSlot fresh;
        if (i > 0) fresh.Code = ReportDir[i].Code;
        ReportDir[i] = fresh;
    }
    Step = 4;
    const RptFileHeader& h = RdfHeader;
    createList(recList(), loadAll ? h.Reports : 0);
    createList(optionList(), h.GlobalOptions + (loadAll ? h.OptionTotal : 0));
    OptionList.Count = 0;
    OptionList.Head = OptionList.Tail = OptionList.Current = 0;
    createList(lineList(), loadAll ? h.LineTotal : 0);
    createList(textList(), h.GlobalTexts + (loadAll ? h.TextTotal : 0));
    createList(fieldList(), h.GlobalFields + (loadAll ? h.FieldTotal : 0));
    MonthNames.assign(1, "");
    GenderNames.assign(1, "");
    RelationNames.assign(1, "");
    RefKindNames.assign(1, "");
    EventNames.assign(1, "");
    Step = 5;
    OptionCache.assign(static_cast<size_t>(ReportCount) + 1, RptOptions{});
    RptOptions defaults = buildDefaultOptions();
    if (opened) {
        RdfReader in;
        in.pos = (h.Version == 0 ? RptFileHeaderLenV0 : RptFileHeaderLen) + 1;
        Step = 6;
        for (int e = 0; e < h.Reports; ++e) {
            RptDirEntry d = decodeRptDirEntry(in.take(RptDirEntryLen));
            int slot = 0;
            for (int i = 1; i <= ReportCount && slot == 0; ++i)
                if (ReportDir[i].Code == d.Code) slot = i;
            if (slot == 0) {
                MsgValues.Mvar = fixed(d.Code, 50);
                ShowMsg("XXXXM038");
                continue;
            }
            ReportDir[slot].ChangeCount = d.ChangeCount;
            ReportDir[slot].FilePos = d.RecordPos >= 1 ? d.RecordPos : 0;
        }
        Step = 7;
        readLanguageTables(in, h.Tables);
        Step = 8;
        readTexts(in, h.GlobalTexts, ReportDir[0].TextHead);
        readFields(in, h.GlobalFields, ReportDir[0].FieldHead);
        readOptions(in, h.GlobalOptions, ReportDir[0].OptionHead, &defaults);
    }
    OptionCache[0] = defaults;
    RetCode = -1;
    SysState.RdfPrefix = Config.RdfPrefix;
}

// Steps 10 and 11: one report made current in CurReport, read from the file when it has a
// record there and is not loaded yet.
void loadReport(int slot, bool loadingAll) {
    Step = 10;
    RptDirSlot& d = ReportDir[slot];
    RetCode = -1;
    if (d.RecSlot != 0 || d.Loaded != 0) {
        if (validSlot(ReportRecLinks, d.RecSlot)) CurReport = ReportRecs[d.RecSlot];
        return;
    }
    if (d.FilePos == 0) {
        if (!loadingAll) CurReport = builtInRecord(d.Code);
        return;
    }
    if (!isOpen(RdfFileNo)) {
        openRdf("READ", false);
        if (RetCode != -1) return;
    }
    Step = 11;
    try {
        RdfReader in;
        in.pos = d.FilePos;
        RptRecord r = decodeRptRecord(in.take(RptRecordLen));
        for (int n : {r.OptionCount, r.LineCount, r.TextCount, r.FieldCount})
            if (n < 0) throw RunError(ErrBadRecordNumber);
        in.checkCount(static_cast<long long>(r.OptionCount) * RptOptionLen +
                          static_cast<long long>(r.LineCount) * RptLineHeadLen +
                          static_cast<long long>(r.TextCount) * RptTextHeadLen +
                          static_cast<long long>(r.FieldCount) * RptFieldHeadLen,
                      1);
        int s = takeSlot(recList(), loadingAll ? ReportCount - slot + 1 : 1);
        ReportRecs[s] = r;
        d.RecSlot = s;
        d.ChangeCount = r.ChangeCount;
        readOptions(in, r.OptionCount, d.OptionHead, nullptr);
        readLines(in, r.LineCount, d.LineHead);
        readTexts(in, r.TextCount, d.TextHead);
        readFields(in, r.FieldCount, d.FieldHead);
        d.Loaded = -1;
        CurReport = r;
    } catch (const RunError&) {
        // A report read only in part leaves nothing behind.
        releaseReport(slot);
        throw;
    }
}

} // namespace

void setReportCodes(const std::vector<std::string>& codes) {
    ReportCount = static_cast<int>(codes.size());
    ReportDir.assign(codes.size() + 1, RptDirSlot{});
    for (size_t i = 0; i < codes.size(); ++i)
        ReportDir[i + 1].Code = padTo(codes[i], 4);
    ReportRecs.assign(codes.size() + 1, RptRecord{});
    ReportRecLinks.assign(codes.size() + 1, ListLinkRec{});
    InitFreeList(ReportRecLinks, 1, ReportCount);
    RecFree = ReportCount > 0 ? 1 : 0;
    OptionCache.assign(codes.size() + 1, RptOptions{});
    OptionStore.assign(1, "");
    OptionLinks.assign(1, ListLinkRec{});
    MonthNames.assign(1, "");
    GenderNames.assign(1, "");
    RelationNames.assign(1, "");
    OptionList = ListHdr{};
    OptionList.Name = fixed("OPTIONS", 8);
    OptionList.Heading = fixed("XXXXO005", 8);
    OptionList.KeyLabel = fixed("KEY", 4);
    OptionList.EntryLen = 37;
    OptionList.LoadedLen = 37;
}

std::string rdfFileName() {
    return BaseDir + Config.RdfPrefix + "RPTS.RDF";
}

void OpenRptDefFile(const std::string& request) {
    openRdf(request, false);
}

void LoadRptDef(const std::string& request) {
    const bool all = request == "ALL", initial = request == "INITIAL";
    const std::string code = padTo(left(request, 4), 4);
    LoadAll = all ? -1 : initial ? SysState.LoadAllAtStart : 0;
    const bool loadAll = all || (initial && SysState.LoadAllAtStart != 0);
    Step = 1;
    try {
        if (all || initial || SysState.RdfPrefix != Config.RdfPrefix) rebuildStore(loadAll);
        if (loadAll) {
            for (int i = 1; i <= ReportCount && RetCode == -1; ++i)
                loadReport(i, true);
        } else if (!initial) {
            Step = 9;
            int slot = 0;
            for (int i = 1; i <= ReportCount && slot == 0; ++i)
                if (ReportDir[i].Code == code) slot = i;
            if (slot == 0) {
                MsgValues.Mvar = fixed(code, 50);
                ShowMsg("XXXXM039");
                RetCode = 0;
            } else {
                SysState.ReportIndex = slot;
                loadReport(slot, false);
            }
        }
    } catch (const RunError& e) {
        MsgValues.Mvar = fixed(request, 50);
        ShowErrMsg("XXXXM040", e.Number, Step);
        RetCode = 0;
    }
    closeAll();
    SysState.FamilyOpen = 0;
    ensureMonthNames();
}

void FreeRptDef(const std::string& code) {
    if (SysState.LoadAllAtStart != 0) return;
    const std::string c = padTo(left(code, 4), 4);
    int slot = 0;
    for (int i = ReportCount; i >= 1 && slot == 0; --i)
        if (ReportDir[i].Code == c) slot = i;
    if (slot == 0 || ReportDir[slot].ChangeCount < 0) return;
    releaseReport(slot);
    RetCode = -1;
}

namespace {

int findKey(int reportHead, int globalHead, const std::vector<ListLinkRec>& links,
            const std::function<bool(int)>& match) {
    for (int head : {reportHead, globalHead})
        for (int s : chainSlots(head, links))
            if (match(s)) return s;
    return 0;
}

} // namespace

void FindRptText(const std::string& key, int& index) {
    const std::string k = padTo(key, 8);
    const int cur = SysState.ReportIndex;
    const int own = cur >= 1 && cur <= ReportCount ? ReportDir[cur].TextHead : 0;
    index = findKey(own, ReportDir[0].TextHead, TextLinks,
                    [&](int s) { return TextHeads[s].Key == k; });
    Found = index != 0 ? -1 : 0;
}

void FindRptField(const std::string& code, int& index) {
    const std::string c = padTo(code, 5);
    const int cur = SysState.ReportIndex;
    const int own = cur >= 1 && cur <= ReportCount ? ReportDir[cur].FieldHead : 0;
    index = findKey(own, ReportDir[0].FieldHead, FieldLinks,
                    [&](int s) { return FieldEntries[s].Code == c; });
    Found = index != 0 ? -1 : 0;
}

std::string fieldPart(int index, char part) {
    if (index < 1 || index >= static_cast<int>(FieldEntries.size())) return "";
    const RptField& f = FieldEntries[index];
    const std::string& t = FieldTexts[index];
    if (part == 'A') return mid(t, 1, f.LenA);
    if (part == 'L') return mid(t, 1 + f.LenA, f.LenL);
    if (part == 'H') return mid(t, 1 + f.LenA + f.LenL, f.LenH);
    return "";
}

std::vector<int> chainSlots(int head, const std::vector<ListLinkRec>& links) {
    std::vector<int> out;
    const int size = static_cast<int>(links.size());
    for (int s = head; s > 0 && s < size && static_cast<int>(out.size()) < size; s = links[s].Next)
        out.push_back(s);
    return out;
}

std::string namedText(const std::string& key) {
    int index = 0;
    FindRptText(key, index);
    if (Found != -1 || index <= 0 || index >= static_cast<int>(NamedTexts.size())) return "";
    return rtrim(NamedTexts[static_cast<size_t>(index)]);
}

} // namespace kv
