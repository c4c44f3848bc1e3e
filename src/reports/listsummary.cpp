// The index and decade summaries of the list program: ISUM counts the selected persons per
// value of the name index's first key (a surname, a date or its parts, a place, the sex),
// YSUM per decade of birth, down the page or across it; both end with a total. The counts,
// their cells and the centred layout are those of the generation summaries.
#include "base/langtables.h"
#include "base/msg.h"
#include "base/nametext.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWMsgD.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reports/linetext.h"
#include "reports/listprog.h"
#include "reports/relsummary.h"
#include "reports/reportblocks.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

namespace {

// Field slots of the summaries; 3 and 7 to 25 are the statistics of the generation summary.
enum : int {
    LsGroup = 1,
    LsPersons = 3,
    LsMales = 7,
    LsFemales = 8,
    LsSoundex = 26,
    LsYear = 28,
    LsMonth = 29,
    LsDay = 30,
    LsSurname = 31,
    LsGiven = 32,
    LsBirthPlace = 33,
    LsDeathPlace = 34,
    LsSex = 35,
};
constexpr int LsSlotCount = 35;

// Slot 27 is no column of either summary.
const char* const LsCodes[LsSlotCount + 1] = {
    "",      "08041", "07004", "08001", "08002", "08003", "08004", "08006", "08007",
    "08015", "08016", "08017", "08018", "08020", "08021", "08025", "08026", "08027",
    "08028", "08034", "08035", "08036", "08037", "08038", "08039", "08040", "07015",
    "",      "08009", "08010", "08011", "01022", "01021", "01032", "01042", "01015"};

// The decades the last YSUM run asked for (0 until the first run).
int LastFirstYear = 0, LastDecades = 0;

const bool registered = (registerStateReset([] { LastFirstYear = LastDecades = 0; }), true);

// What one run keeps.
struct ListSumRun {
    bool isum = false, across = false;
    int F = 0, n = 0, d = 0; // first key field, name form, date form (ISUM)
    bool soundex = false;
    int k = 0;                              // key length
    int yearAt = 1, monthAt = 6, dayAt = 9; // date parts in the key text
    SumOptions opt;
    int skyl = 0;
    int first = 0, decades = 0;  // YSUM
    std::vector<GenSumRec> rows; // YSUM: the decades, then the total; ISUM: group, total
    int groups = 0;              // groups finished (ISUM)
    std::string prevKey, prevSdx;
    std::string totalLabel;
    SummaryLayout L;
    int room = 0;
};
// The summary being printed.
ListSumRun CurRun;

bool on(const char* code) {
    return rptOption(code) == 1;
}

int gapOption(const char* code, int fallback) {
    const int v = rptOption(code);
    return v == 0 ? fallback : v;
}

bool isKeySlot(int slot) {
    return slot == LsSoundex || (slot >= LsYear && slot <= LsSex);
}

// The statistics of the layout, leaving out those of the key's own field.
void addStatistics(std::vector<int>& list) {
    const int F = CurRun.isum ? CurRun.F : 0;
    auto add = [&](bool when, std::initializer_list<int> slots) {
        if (when) list.insert(list.end(), slots);
    };
    const SumOptions& o = CurRun.opt;
    add(F != 8, {LsMales, LsFemales});
    add(true, {LsPersons});
    add(F != 3 && o.dateCounts, {9});
    add(F != 3 && o.dateRanges, {11, 12});
    add(F != 6 && o.placeCounts, {10});
    if (o.marriages) {
        add(F != 4, {13, 14});
        add(F != 4 && o.dateCounts, {15});
        add(F != 4 && o.dateRanges, {17, 18});
        add(o.placeCounts, {16});
    }
    add(F != 5 && o.dateCounts, {19, 20});
    add(F != 5 && o.dateRanges, {22, 23});
    add(o.ages, {24, 25});
    add(F != 7 && o.placeCounts, {21});
}

// The key columns of ISUM.
void addKeyColumns(std::vector<int>& list) {
    static const std::vector<int> dateSlots[8] = {{LsYear, LsMonth, LsDay},
                                                  {LsMonth, LsDay, LsYear},
                                                  {LsDay, LsMonth, LsYear},
                                                  {LsYear, LsMonth},
                                                  {LsMonth, LsDay},
                                                  {LsYear},
                                                  {LsMonth},
                                                  {LsDay}};
    switch (CurRun.F) {
    case 3:
    case 4:
    case 5:
        list.insert(list.end(), dateSlots[CurRun.d].begin(), dateSlots[CurRun.d].end());
        break;
    case 1:
    case 2:
    case 6:
    case 7: {
        const int value = CurRun.F == 1   ? LsSurname
                          : CurRun.F == 2 ? LsGiven
                          : CurRun.F == 6 ? LsBirthPlace
                                          : LsDeathPlace;
        if (CurRun.n > 1) list.push_back(LsSoundex);
        list.push_back(value);
        if (CurRun.n <= 1 && on("SNDX")) list.push_back(LsSoundex);
        break;
    }
    case 8:
        list.push_back(LsSex);
        break;
    default:
        break;
    }
}

// The text of a key cell: the group's key value or a part of it.
std::string keyCell(int slot) {
    const std::string& key = CurRun.prevKey;
    switch (slot) {
    case LsSoundex:
        return CurRun.prevSdx;
    case LsYear:
        return mid(key, CurRun.yearAt, 4);
    case LsMonth: {
        const int m = std::atoi(mid(key, CurRun.monthAt, 2).c_str());
        if (m < 0 || m + 1 >= static_cast<int>(MonthNames.size())) return "";
        return mid(MonthNames[static_cast<size_t>(m + 1)], 3, 3);
    }
    case LsDay: {
        const std::string day = mid(key, CurRun.dayAt, 2);
        return std::atoi(day.c_str()) > 0 ? day : "";
    }
    default:
        return key;
    }
}

// One line of the table down the page: a group (groupYear its decade for YSUM) or the total.
void printLine(const GenSumRec& r, int groupYear, bool total) {
    const SummaryLayout& L = CurRun.L;
    LineBuf = space(std::max<size_t>(LineBuf.size(), static_cast<size_t>(CurPage.TotalWidth)));
    for (size_t i = 0; i < L.slots.size(); ++i) {
        const int slot = L.slots[i], start = L.starts[i], w = L.widths[i];
        if (start <= 0 || w <= 0) continue;
        if (slot == LsGroup) {
            if (total)
                setMid(LineBuf, start, left(CurRun.totalLabel, 5));
            else if (!CurRun.isum)
                setMid(LineBuf, start, rightIn(numText(groupYear), w), w);
            continue;
        }
        if (isKeySlot(slot)) {
            if (!total) setMid(LineBuf, start, keyCell(slot), w);
            continue;
        }
        // The ISUM total leaves out the ages.
        if (total && CurRun.isum && slot > 23) continue;
        std::string text;
        if (!statisticText(slot, r, w, text) || text.empty()) continue;
        setMid(LineBuf, start, text, w);
        if (slot == LsPersons && personsStarred(r)) setMid(LineBuf, start + w, "*");
    }
    FlushLine();
}

// The decades across: one line per statistic, a cell per decade and the total.
void printAcross() {
    const SummaryLayout& L = CurRun.L;
    for (size_t i = 1; i + 1 < L.slots.size() && ReplyKey != 27; ++i) {
        const int slot = L.slots[i], w = L.widths[i];
        LineBuf = space(std::max<size_t>(LineBuf.size(), static_cast<size_t>(CurPage.TotalWidth)));
        setMid(LineBuf, 1, L.rowHeads[i]);
        int start = L.rowHeadWidth + L.minGap;
        for (const GenSumRec& r : CurRun.rows) {
            std::string text;
            if (statisticText(slot, r, w, text) && !text.empty()) {
                setMid(LineBuf, start + 5 - w + 1, text, w);
                if (slot == LsPersons && personsStarred(r)) setMid(LineBuf, start + 6, "*");
            }
            start += 6 + L.minGap;
        }
        FlushLine();
    }
}

void blankLine() {
    LineBuf = space(LineBuf.size());
    PrintLine();
}

// The key value of the person in PersonBuf, cut to the key length, and its Soundex code.
void keyOf(std::string& key, std::string& sdx) {
    std::string bd, bp = space(41), dd, dp = space(41), age;
    switch (CurRun.F) {
    case 1:
        FormatName(0);
        key = SysState.HusbandSurname != 0 ? SurnameText : PersonBuf.Surname;
        break;
    case 2:
        key = PersonBuf.Given;
        break;
    case 3:
        key = DateFieldText(PersonBuf.BirthMD, PersonBuf.BirthYear);
        break;
    case 4:
        key.clear();
        if (PersonBuf.FirstFamily != 0) {
            const NameREC self = PersonBuf;
            GetMiscRec(PersonBuf.FirstFamily);
            if (RetCode == -1 && asc(MiscRecId.Kind) == KindFamily)
                key = DateFieldText(FamilyBuf.MarrMD, FamilyBuf.MarrYear);
            PersonBuf = self;
        }
        break;
    case 5:
        key = DateFieldText(PersonBuf.DeathMD, PersonBuf.DeathYear);
        break;
    case 6:
    case 7: {
        const NameREC self = PersonBuf;
        GetVitals(bd, bp, dd, dp, age);
        PersonBuf = self;
        key = rtrim(CurRun.F == 6 ? bp : dp);
        break;
    }
    case 8:
        key = PersonBuf.Sex;
        break;
    default:
        break;
    }
    const bool date = CurRun.F >= 3 && CurRun.F <= 5;
    if (!date && CurRun.n == 1) key = TranslateName(key);
    key = padTo(key, static_cast<size_t>(std::max(CurRun.k, 0)));
    sdx = space(4);
    if (!date && CurRun.F != 8 && (CurRun.n > 1 || CurRun.soundex)) SoundexCode(key, sdx);
}

// The ISUM walk of one pass: a line per key value, the total and the closing section.
void isumPass() {
    ReplyKey = 0;
    CurRun.prevKey = space(static_cast<size_t>(CurRun.k));
    CurRun.prevSdx = space(4);
    CurRun.rows.assign(2, GenSumRec{});
    CurRun.groups = 0;
    OutDest.Section = "S";
    GenSumRec& group = CurRun.rows[0];
    GenSumRec& total = CurRun.rows[1];
    auto finishGroup = [&] {
        printLine(group, 0, false);
        addToTotal(total, group);
        CurRun.groups += 1;
    };
    for (int j = 1; j <= IndexHeader.Entries && j < static_cast<int>(OrderList.size()); ++j) {
        const int id = OrderList[static_cast<size_t>(j)];
        if (id < 1 || id >= static_cast<int>(SelFlags.size()) ||
            SelFlags[static_cast<size_t>(id)] == 0)
            continue;
        GetNameRec(id);
        if (RetCode != -1) break;
        std::string key, sdx;
        keyOf(key, sdx);
        if (group.Persons > 0 && key != CurRun.prevKey) {
            finishGroup();
            group = GenSumRec{};
        }
        if (group.Persons == 0) {
            CurRun.prevKey = key;
            CurRun.prevSdx = sdx;
        }
        countPerson(group, CurRun.opt, true);
        if (ReplyKey == 27) break;
    }
    if (group.Persons > 0) finishGroup();
    blankLine();
    printLine(total, 0, true);
    blankLine();
    OutDest.Section = "T";
    MsgValues.Nvar1 = CurRun.groups;
    StartSection();
}

// Counts every selected person born within the decades. A person that cannot be read ends
// the count, said on the page above the counts made so far.
void countDecades() {
    CurRun.rows.assign(static_cast<size_t>(CurRun.decades) + 1, GenSumRec{});
    const int end = CurRun.first + 10 * CurRun.decades;
    for (int id = 1; id <= NameHeader.Highest && ReplyKey != 27; ++id) {
        if (id >= static_cast<int>(SelFlags.size()) || SelFlags[static_cast<size_t>(id)] == 0)
            continue;
        GetNameRec(id);
        if (RetCode != -1) {
            LineBuf = space(LineBuf.size());
            setMid(LineBuf, 1, namedText("STOPPED") + " " + numText(id));
            FlushLine();
            blankLine();
            break;
        }
        const int year = PersonBuf.BirthYear;
        if (year >= CurRun.first && year < end)
            countPerson(CurRun.rows[static_cast<size_t>((year - CurRun.first) / 10)], CurRun.opt,
                        true);
    }
    GenSumRec total;
    for (int i = 0; i < CurRun.decades; ++i)
        addToTotal(total, CurRun.rows[static_cast<size_t>(i)]);
    CurRun.rows.back() = total;
}

void ysumBody() {
    ReplyKey = 0;
    countDecades();
    if (CurRun.across) {
        printAcross();
        return;
    }
    for (int i = 0; i < CurRun.decades && ReplyKey != 27; ++i)
        printLine(CurRun.rows[static_cast<size_t>(i)], CurRun.first + 10 * i, false);
    blankLine();
    printLine(CurRun.rows.back(), 0, true);
}

// The ISUM key: its field, forms, length and the date format of the run.
bool readIndexKey() {
    OrderList.assign(static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1, 0);
    OpenIndexFile("READ");
    if (RetCode != -1) return false;
    CurRun.F = KeyCount >= 1 ? (IndexKeys[1] & 0xFFFF) / 256 : 0;
    CurRun.n = SysState.IndexOptions & 3;
    CurRun.d = (SysState.IndexOptions / 4) & 7;
    if (CurRun.F == 9 || CurRun.F < 1) {
        ShowMsg("LISTM025");
        return false;
    }
    const bool date = CurRun.F >= 3 && CurRun.F <= 5;
    CurRun.soundex = !date && CurRun.F != 8 && (CurRun.n & 2) == 0 && on("SNDX");
    const std::string subject = namedText("SFLD" + numText(CurRun.F));
    if (!subject.empty()) MsgValues.Subject = subject;
    CurOptions.SurnameStyle = (CurOptions.SurnameStyle & ~2) | (CurRun.n == 2 ? 2 : 0);
    if (date) {
        struct DateKey {
            char digit;
            int length;
        };
        static const DateKey keys[8] = {{'2', 11}, {'0', 11}, {'1', 11}, {'2', 7},
                                        {'0', 5},  {'2', 4},  {'0', 2},  {'1', 2}};
        const DateKey dk = keys[CurRun.d];
        Config.DateDigit = std::string(1, dk.digit);
        CurRun.k = dk.length;
        if (dk.digit == '0') {
            CurRun.monthAt = 1, CurRun.dayAt = 4, CurRun.yearAt = 7;
        } else if (dk.digit == '1') {
            CurRun.dayAt = 1, CurRun.monthAt = 4, CurRun.yearAt = 7;
        } else {
            CurRun.yearAt = 1, CurRun.monthAt = 6, CurRun.dayAt = 9;
        }
    } else {
        CurRun.k = CurRun.F == 8 ? 1 : (IndexKeys[1] & 127);
    }
    return true;
}

// The decades to count, asked with the values of the last run; false on Esc or year 0.
bool askDecades() {
    std::string first = LastFirstYear ? numText(LastFirstYear) : "1900";
    std::string count = LastDecades ? numText(LastDecades) : "10";
    GetDECADES(first, count);
    if (ReplyKey == 27) return false;
    int year = std::atoi(trim(first).c_str());
    if (year == 0) return false;
    year = year / 10 * 10;
    int n = std::atoi(trim(count).c_str());
    if (n > 99 || n <= 0) n = 10;
    CurRun.first = LastFirstYear = year;
    CurRun.decades = LastDecades = n;
    MsgValues.Nvar5 = year;
    MsgValues.Nvar6 = year + 10 * n;
    ReplyKey = 0;
    ShowMsg("XXXXM044");
    if (ReplyKey == 27) return false;
    CurRun.across = LastReply == "2";
    return true;
}

} // namespace

void LayoutListSummary() {
    SummaryLayout& L = CurRun.L;
    L = SummaryLayout{};
    CurPage.LabelCount = 0;
    L.minGap = gapOption("MNGP", 2);
    L.maxGap = gapOption("MXGP", 5);
    CurRun.opt.dateCounts = on("DTCT");
    CurRun.opt.dateRanges = on("DTRG");
    CurRun.opt.ages = on("AGES");
    CurRun.opt.placeCounts = on("PLCT");
    CurRun.opt.marriages = on("MCNT");
    CurRun.skyl = rptOption("SKYL");
    int room = CurPage.TextWidth;
    if (room == 0) room = OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;

    std::vector<int> list{LsGroup};
    if (CurRun.isum) addKeyColumns(list);
    addStatistics(list);
    if (CurRun.across) list.push_back(LsPersons);
    for (size_t i = 0; i < list.size(); ++i) {
        const int slot = list[i];
        std::string head, rowHead;
        int width = 0;
        summaryField(LsCodes[slot], CurRun.across ? 'L' : 'H', head, width);
        int w2 = 0;
        summaryField(LsCodes[slot], 'L', rowHead, w2);
        if (slot >= LsSurname && slot <= LsDeathPlace) width = std::max(CurRun.k, CurRun.skyl);
        addSummaryColumn(L, slot, i == 0 ? 1 : L.minGap, width, head);
        L.rowHeads.back() = rowHead;
    }
    CurPage.LabelCount = static_cast<int>(list.size());
    if (CurRun.across) {
        int w = 1;
        for (size_t i = 0; i < L.heads.size(); ++i)
            w = std::max(w, static_cast<int>(L.heads[i].size()));
        L.rowHeadWidth = w;
        L.width = w + (CurRun.decades + 1) * (L.minGap + 6);
        if (!acceptSummaryWidth(L, room, true)) {
            RetCode = 0;
            return;
        }
    } else {
        centreSummaryColumns(L, room);
        if (!acceptSummaryWidth(L, room, true)) {
            RetCode = 0;
            return;
        }
        centreSummaryColumns(L, room);
    }
    CurPage.TextWidth = room;
    CurPage.WrapWidth = room;
    RetCode = -1;
}

void BuildListSummaryHeadings() {
    const SummaryLayout& L = CurRun.L;
    const int tw = std::max({CurPage.TextWidth, L.width, 1});
    std::string line = space(static_cast<size_t>(tw));
    const std::string lead = "T" + left(OutDest.Section + " ", 1) + "0";
    if (CurRun.across) {
        std::string dashes = space(line.size());
        if (!L.heads.empty()) setMid(line, 1, L.heads[0]);
        int at = L.rowHeadWidth + L.minGap;
        for (int i = 0; i <= CurRun.decades; ++i, at += 6 + L.minGap) {
            std::string head;
            if (i < CurRun.decades) {
                head = numText(CurRun.first + 10 * i);
            } else {
                int w = 0;
                summaryField("08001", 'H', head, w);
            }
            setMid(line, at, rightIn(head, 6), 6);
            setMid(dashes, at, "------");
        }
        if (!trim(line).empty()) addTitleLine(lead + rtrim(line));
        addTitleLine("T00" + rtrim(dashes));
        return;
    }
    for (size_t i = 0; i < L.slots.size(); ++i) {
        const int start = L.starts[i], w = L.widths[i];
        const int h = static_cast<int>(L.heads[i].size());
        if (h == 0 || start <= 0) continue;
        const int at = start + (w + 1) / 2 - (h + 1) / 2;
        if (at > 0) setMid(line, at, L.heads[i]);
    }
    if (!trim(line).empty()) addTitleLine(lead + rtrim(line));
}

void PrintListSummary() {
    const std::string savedDigit = Config.DateDigit;
    auto finish = [&] {
        Config.DateDigit = savedDigit;
        closeAll();
        SysState.FamilyOpen = 0;
    };
    CurRun = ListSumRun{};
    CurRun.isum = padTo(ReportCode, 4) == "ISUM";
    BeginReport(padTo(ReportCode, 4));
    if (RetCode != -1) return finish();
    OpenFamilyFile("READ");
    if (RetCode != -1) return finish();
    if (CurRun.isum ? !readIndexKey() : !askDecades()) return finish();
    CurRun.totalLabel = "";
    {
        int w = 0;
        summaryField("08001", 'L', CurRun.totalLabel, w);
    }
    LayoutListSummary();
    if (RetCode != -1) return finish();
    const size_t keep = LineBuf.size();
    OpenReportOutput();
    if (RetCode != -1) return finish();
    LineBuf = space(std::max(
        keep, static_cast<size_t>(CurPage.TextWidth + CurPage.LeftMargin + CurPage.RightMargin)));
    if (CurRun.isum) OutDest.Section = "S";
    BuildListSummaryHeadings();
    ShowMsg("XXXXM015");
    int passes = 0;
    try {
        // One pass for each printed strip.
        do {
            if (CurRun.isum)
                isumPass();
            else
                ysumBody();
            ClearMsg();
            EndReport();
        } while (OutDest.NextPass == -1 && ++passes < 1000);
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM098", e.Number, 0);
        EndReport();
    }
    OrderList.assign(1, 0);
    finish();
}

} // namespace kv
