// The index report INDX: one line per selected person in the order of the name index file,
// the index's key fields first, then id, name, sex and the three dates; a first-column value
// that repeats the line above is blanked wholly or in its leading part.
#include "base/langtables.h"
#include "base/msg.h"
#include "base/nametext.h"
#include "base/state.h"
#include "base/tables.h"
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
#include "reports/columnfit.h"
#include "reports/linetext.h"
#include "reports/listprog.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/texthelp.h"

#include <algorithm>

namespace kv {

namespace {

constexpr int SlotCount = 8;
const char* const SlotCodes[SlotCount + 1] = {"",      "01010", "01020", "01015", "01030",
                                              "02020", "01040", "01032", "01042"};
// Slot of each index key field 1..9.
constexpr int FieldSlot[10] = {0, 2, 2, 4, 5, 6, 7, 8, 3, 1};

struct DateRule {
    int length, h, g;
    char digit;
};
constexpr DateRule DateRules[8] = {{11, 7, 4, '2'}, {11, 5, 2, '0'}, {11, 5, 2, '1'},
                                   {7, 0, 4, '2'},  {5, 0, 2, '0'},  {4, 0, 0, '2'},
                                   {2, 0, 0, '0'},  {2, 0, 0, '1'}};

int nameForm() {
    return SysState.IndexOptions & 3;
}
int dateForm() {
    return (SysState.IndexOptions / 4) & 7;
}
int firstKeyField() {
    return KeyCount >= 1 ? (IndexKeys[1] & 0xFFFF) / 256 : 0;
}
bool isKey(int field) {
    return SortSpec.size() > static_cast<size_t>(field) &&
           SortSpec[static_cast<size_t>(field)] / 256 > 0;
}

int gapOr(const char* code, int fallback) {
    int v = 0;
    GetRptOption(code, v);
    return Found == -1 && v != 0 ? v : fallback;
}

std::string soundexOf(const std::string& text) {
    std::string code(4, ' ');
    SoundexCode(text, code);
    return code;
}

// The repeat blanking of the first column.
struct Repeat {
    int k = 0, h = 0, g = 0;
    std::string previous;
};

void blankRepeat(Repeat& r, std::string& cell, int slot) {
    const std::string current = cell;
    auto same = [&](int len) {
        return len > 0 && r.previous.size() >= static_cast<size_t>(len) &&
               current.size() >= static_cast<size_t>(len) &&
               r.previous.compare(0, static_cast<size_t>(len), current, 0,
                                  static_cast<size_t>(len)) == 0;
    };
    bool equal = same(r.k);
    int c = r.k, l = r.h, g = r.g;
    if (!equal && slot == 2 && nameForm() < 2) {
        l = static_cast<int>(
            (firstKeyField() == 1 ? trim(SurnameText) : trim(PersonBuf.Given)).size());
        g = 0;
    }
    if (!equal && l > 0) {
        equal = same(l);
        c = l;
    }
    if (!equal && g > 0) {
        equal = same(g);
        c = g;
    }
    r.previous = current;
    if (equal && CurPage.LineNo != 0)
        cell.replace(0, std::min(cell.size(), static_cast<size_t>(c)),
                     std::min(cell.size(), static_cast<size_t>(c)), ' ');
}

std::string cellOf(int slot, const std::string& bd, const std::string& bp, const std::string& dd,
                   const std::string& dp, const std::string& marriage) {
    const bool soundex = nameForm() > 1;
    std::string t;
    switch (slot) {
    case 1:
        t = rightIn(numText(PersonBuf.Id), LabelWidths[1]);
        break;
    case 2:
        t = rtrim(FormatName(0));
        if ((isKey(1) || isKey(2)) && soundex) t = soundexOf(SurnameText) + " " + t;
        break;
    case 3:
        t = padTo(PersonBuf.Sex, 1);
        break;
    case 4:
        t = bd;
        break;
    case 5:
        t = marriage;
        break;
    case 6:
        t = dd;
        break;
    case 7:
        t = rtrim(bp);
        if (isKey(6) && soundex) t = soundexOf(t) + " " + t;
        break;
    case 8:
        t = rtrim(dp);
        if (isKey(7) && soundex) t = soundexOf(t) + " " + t;
        break;
    default:
        break;
    }
    if (t.size() > 52) t.resize(52);
    return t;
}

} // namespace

void LayoutIndexListColumns() {
    CurPage.LabelCount = 0;
    ListColumns.assign(SlotCount + 1, 0);
    ListColumnStarts.assign(SlotCount + 1, 0);
    ListColumnGaps.assign(SlotCount + 1, 0);
    LabelTexts.assign(SlotCount + 1, "");
    LabelWidths.assign(SlotCount + 1, 0);
    const int minGap = gapOr("MNGP", 2), maxGap = gapOr("MXGP", 5);
    int minName = 35;
    {
        int v = 0;
        GetRptOption("MINM", v);
        if (Found == -1) minName = v;
        minName = std::min(minName, 52);
    }
    const int placeWidth = gapOr("PNML", SysState.LongPlaces != 0 ? 30 : 22);

    std::vector<int> list;
    auto add = [&](int slot) {
        if (std::find(list.begin(), list.end(), slot) == list.end()) list.push_back(slot);
    };
    for (int k = 1; k <= KeyCount; ++k) {
        const int field = (IndexKeys[static_cast<size_t>(k)] & 0xFFFF) / 256;
        if (field >= 1 && field <= 9) add(FieldSlot[field]);
    }
    for (int slot = 1; slot <= 6; ++slot)
        add(slot);
    if (firstKeyField() == 1) CurOptions.SurnameStyle |= 1;
    if (firstKeyField() == 2) CurOptions.SurnameStyle &= ~1;
    CurPage.FirstLabel = 0;

    const bool soundex = nameForm() > 1;
    LabelWidths[2] = minName;
    LabelWidths[7] = LabelWidths[8] = placeWidth;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (ListColumnGaps[static_cast<size_t>(slot)] == 0)
            ListColumnGaps[static_cast<size_t>(slot)] = minGap;
        int index = 0;
        FindRptField(SlotCodes[slot], index);
        if (Found != -1) continue;
        int& w = LabelWidths[static_cast<size_t>(slot)];
        if (w == 0) w = FieldEntries[static_cast<size_t>(index)].Width;
        if (soundex && (slot == 2 || slot == 7 || slot == 8)) w += 5;
        LabelTexts[static_cast<size_t>(slot)] = fieldPart(index, 'H');
    }
    int r = CurPage.TextWidth;
    if (r == 0) r = OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;
    auto widthOf = [&](int slot) {
        return std::max(LabelWidths[static_cast<size_t>(slot)],
                        static_cast<int>(LabelTexts[static_cast<size_t>(slot)].size()));
    };
    int w = 0;
    for (int slot : list)
        w += ListColumnGaps[static_cast<size_t>(slot)] + widthOf(slot);
    const int margins = CurPage.InsideChars + CurPage.OutsideChars;
    if (w > r) {
        MsgValues.Nvar1 = r + margins;
        MsgValues.Nvar2 = w + margins;
        ShowMsg("XXXXM009");
        if (LastReply != answerKey(1)) {
            RetCode = 0;
            return;
        }
        r = w;
    } else if (w < r && !list.empty()) {
        const int n = static_cast<int>(list.size());
        int q = (r - w) / n, rest = 0;
        if (q < maxGap - minGap)
            rest = (r - w) % n;
        else
            q = maxGap - minGap;
        for (int i = 0; i < n; ++i)
            ListColumnGaps[static_cast<size_t>(list[static_cast<size_t>(i)])] +=
                q + (i < rest ? 1 : 0);
    }
    // A heading longer than its data centres the data; the line takes the heading's width.
    int e = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const int slot = list[i], s = LabelWidths[static_cast<size_t>(slot)], W = widthOf(slot);
        const int gap = ListColumnGaps[static_cast<size_t>(slot)];
        ListColumns[i + 1] = slot;
        ListColumnStarts[i + 1] = gap + e + (W + 1) / 2 - (s + 1) / 2;
        e += gap + W;
    }
    CurPage.LabelCount = static_cast<int>(list.size());
    CurPage.TextWidth = r;
    CurPage.TotalWidth = r + margins;
    LineBuf = space(static_cast<size_t>(r + margins));
    RetCode = -1;
}

void BuildIndexTitleLine() {
    buildColumnTitleLine(ListColumns, ListColumnStarts, 0, 0);
}

void PrintIndexReport() {
    const std::string savedDigit = Config.DateDigit;
    auto finish = [&] {
        Config.DateDigit = savedDigit;
        OrderList.assign(1, 0);
        closeAll();
        SysState.FamilyOpen = 0;
    };
    if (NameHeader.Highest <= 0) {
        ShowMsg("INDXM001");
        return finish();
    }
    if (SelCount == 0) {
        ShowMsg("LISTM005");
        return finish();
    }
    const int highest = NameHeader.Highest;
    OrderList.assign(static_cast<size_t>(highest) + 1, 0);
    OpenIndexFile("READ");
    if (RetCode != -1) return finish();
    UnpackIndexKeys();
    BeginReport("INDX");
    if (RetCode != -1) return finish();
    OpenFamilyFile("READ");
    if (RetCode != -1) return finish();
    OpenReportOutput();
    if (RetCode != -1) return finish();
    LayoutIndexListColumns();
    if (RetCode != -1) {
        EndReport();
        return finish();
    }
    BuildIndexTitleLine();
    const int first = firstKeyField();
    if (isKey(1) || isKey(2)) {
        if (first == 1)
            CurOptions.SurnameStyle = nameForm() == 1 ? 3 : 1;
        else
            CurOptions.SurnameStyle = nameForm() == 1 ? 2 : 0;
    }
    const DateRule rule = DateRules[dateForm()];
    Config.DateDigit = std::string(1, rule.digit);

    Repeat repeat;
    switch (first) {
    case 1:
    case 2:
        repeat.k = nameForm() > 1 ? 4 : 57;
        break;
    case 3:
    case 4:
    case 5:
        repeat.k = rule.length;
        repeat.h = rule.h;
        repeat.g = rule.g;
        break;
    case 6:
    case 7:
        repeat.k = nameForm() > 1 ? 4 : 22;
        break;
    case 8:
        repeat.k = 1;
        break;
    default:
        repeat.k = 5;
        break;
    }
    int passes = 0;
    try {
        do {
            ShowMsg("XXXXM015");
            repeat.previous = space(static_cast<size_t>(repeat.k));
            ReplyKey = 0;
            for (int j = 1; j <= highest && ReplyKey != 27; ++j) {
                const int id = OrderList[static_cast<size_t>(j)];
                if (id >= 1 && id < static_cast<int>(SelFlags.size()) &&
                    SelFlags[static_cast<size_t>(id)] == 0)
                    continue;
                // Past the persons the index holds (added since it was built) the list ends.
                if (id < 1 && j > IndexHeader.Entries) break;
                if (id >= 1) GetNameRec(id);
                if (id < 1 || RetCode != -1) {
                    // The order ends early: said on the page and in a message.
                    MsgValues.Nvar1 = j;
                    LineBuf = space(LineBuf.size());
                    setMid(LineBuf, 1, namedText("TRUNC"));
                    FlushLine();
                    ShowMsg("LISTM021");
                    break;
                }
                std::string bd = space(11), bp = space(41), dd = space(11), dp = space(41), age;
                GetVitals(bd, bp, dd, dp, age);
                // No date at all shows as blank, not as a date of zeros.
                if (PersonBuf.BirthYear == 0 && PersonBuf.BirthMD == 0) bd = space(11);
                if (PersonBuf.DeathYear == 0 && PersonBuf.DeathMD == 0) dd = space(11);
                std::string marriage;
                if (PersonBuf.FirstFamily != 0) {
                    const NameREC self = PersonBuf;
                    GetMiscRec(PersonBuf.FirstFamily);
                    if (RetCode == -1 && asc(MiscRecId.Kind) == KindFamily &&
                        (FamilyBuf.MarrYear != 0 || FamilyBuf.MarrMD != 0))
                        marriage = DateFieldText(FamilyBuf.MarrMD, FamilyBuf.MarrYear);
                    PersonBuf = self;
                }
                LineBuf = space(LineBuf.size());
                for (int c = 1; c <= CurPage.LabelCount; ++c) {
                    const int slot = ListColumns[static_cast<size_t>(c)];
                    std::string cell = cellOf(slot, bd, bp, dd, dp, marriage);
                    if (c == 1) blankRepeat(repeat, cell, slot);
                    setMid(LineBuf, ListColumnStarts[static_cast<size_t>(c)], cell,
                           LabelWidths[static_cast<size_t>(slot)]);
                }
                FlushLine();
            }
            ClearMsg();
            EndReport();
        } while (OutDest.NextPass == -1 && ++passes < 1000);
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM098", e.Number, 0);
        EndReport();
    }
    finish();
}

} // namespace kv
