// The shared report building blocks: family walk, comment lines and event section.
#include "reports/reportblocks.h"

#include "base/langtables.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reports/linetext.h"
#include "store/fambuffers.h"
#include "store/recno.h"
#include "store/attachedchains.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace kv {

int CommentHead = 0;
int SpouseCommentHead = 0;
int WrapOverride = 0;
int EventCursor = 0;
int EventNo = 0;
int EntryIndent = 0;
std::string SectionFlags(12, ' ');
const char* const SectionOptions[12] = {"PRSP", "PRCH", "PRAD", "PRCM", "PRME", "PRED",
                                        "PRWK", "PRML", "PRXA", "PRXC", "PREV", "CHCM"};

namespace {

const bool registered = (registerStateReset([] {
                             CommentHead = SpouseCommentHead = WrapOverride = 0;
                             EventCursor = EventNo = EntryIndent = 0;
                             SectionFlags = std::string(12, ' ');
                         }),
                         true);

// The next-family link of a person in the family record in FamilyBuf.
int nextFamilyOf(int person) {
    if (person == 0) return 0;
    if (FamilyBuf.Partner1 == person) return FamilyBuf.Partner1Next;
    if (FamilyBuf.Partner2 == person) return FamilyBuf.Partner2Next;
    return 0;
}

int labelWidth(int slot) {
    if (slot >= 0 && slot < static_cast<int>(LabelWidths.size()) && LabelWidths[slot] > 0)
        return LabelWidths[slot];
    return static_cast<int>(labelText(slot).size());
}

// The per-program numbers of an event line.
struct EventLayout {
    int headSlot, headColumn, codeSlot, dateSlot, placeSlot, importanceSlot;
    int freeStart, freeCont, colStart, colCont;
};

EventLayout eventLayout(BlockProgram p) {
    switch (p) {
    case BlockProgram::Relation:
        return {26,
                EntryIndent + 3,
                27,
                28,
                29,
                30,
                EntryIndent + 5,
                EntryIndent + 10,
                EntryIndent + 5,
                EntryIndent + 12};
    case BlockProgram::List:
        return {30,
                EntryIndent + 2,
                31,
                32,
                33,
                34,
                EntryIndent + 4,
                EntryIndent + 8,
                EntryIndent + 4,
                EntryIndent + 10};
    case BlockProgram::Register:
        return {42, EntryIndent, 43, 44, 45, 46, EntryIndent + 2, EntryIndent + 6, 0, 0};
    case BlockProgram::Group:
        break;
    }
    return {42, 1, 43, 44, 45, 46, 3, 7, 3, 9};
}

std::string eventDescription(const std::string& code) {
    const std::string key = rtrim(code);
    const int count = EventTable.empty() ? 0 : asc(EventTable[0]);
    for (int i = 1; i <= count && i < static_cast<int>(EventTable.size()); ++i)
        if (rtrim(left(EventTable[static_cast<size_t>(i)], 8)) == key)
            return mid(EventTable[static_cast<size_t>(i)], 13);
    return code;
}

constexpr int FamilySlots = 67;

// The coded field of each slot 1..65 (slot 19 is filled beside slot 18).
const char* const slotFields[66] = {
    "",      "06010", "01010", "01013", "02010", "01020", "01023", "01024", "01030", "01032",
    "01040", "01042", "01016", "02011", "02020", "02021", "02030", "02031", "02015", "",
    "01015", "01026", "01034", "01027", "01044", "01028", "01030", "01032", "01040", "01042",
    "02020", "03001", "03010", "03020", "03030", "03031", "03032", "03033", "03034", "03035",
    "03037", "03036", "04001", "04014", "04011", "04012", "04013", "05010", "05011", "05030",
    "05031", "05032", "05033", "05034", "05040", "05041", "05042", "05043", "05044", "05050",
    "05051", "05052", "05060", "05061", "07004", "07010"};

char slotPart(int slot) {
    if (slot < 20) return 'L';
    if (slot <= 25) return 'H';
    if (slot <= 30) return 'A';
    return slot == 42 ? 'H' : 'L';
}

void setSlot(int slot, const std::string& text, bool withWidth = true) {
    LabelTexts[static_cast<size_t>(slot)] = text;
    LabelWidths[static_cast<size_t>(slot)] = withWidth ? static_cast<int>(text.size()) : 0;
}

} // namespace

char sectionFlag(int i) {
    return i >= 1 && i <= static_cast<int>(SectionFlags.size())
               ? SectionFlags[static_cast<size_t>(i - 1)]
               : ' ';
}

void LoadSectionFlags() {
    SectionFlags = std::string(12, ' ');
    for (int i = 0; i < 12; ++i) {
        int value = 0;
        GetRptOption(SectionOptions[i], value);
        if (Found == -1) SectionFlags[static_cast<size_t>(i)] = numText(value)[0];
    }
}

void LoadFamilyLabels() {
    CurPage.LabelCount = FamilySlots;
    LabelTexts.assign(FamilySlots + 1, "");
    LabelWidths.assign(FamilySlots + 1, 0);
    for (int slot = 1; slot <= 65; ++slot) {
        if (slot == 19) continue;
        int index = 0;
        FindRptField(slotFields[slot], index);
        if (Found != -1) continue;
        setSlot(slot, fieldPart(index, slotPart(slot)));
        if (slot == 18) setSlot(19, fieldPart(index, 'H'), false);
        if (slot == 23) setSlot(67, fieldPart(index, 'L'));
        if (slot == 50) setSlot(66, fieldPart(index, 'H'));
    }
}

void resetFamilyStack(BlockState& s) {
    s.StackCapacity = 10;
    s.FamilyStack.assign(11, 0);
    s.StackCount = 0;
}

void BuildSpouseList(BlockState& s) {
    s.StackCount = 0;
    if (s.Program == BlockProgram::Group || s.Program == BlockProgram::Register)
        s.CurFamily = PersonBuf.FirstFamily;
    if (s.SpouseOrder == 0) return;
    const int person = PersonBuf.Id;
    const int32_t limit = std::max<int32_t>(RecNoToLong(MiscHeader.Highest), 1);
    while (s.CurFamily != 0) {
        // A damaged chain that loops would stack forever.
        if (s.StackCount >= limit) break;
        s.StackCount += 1;
        if (s.StackCount > s.StackCapacity) {
            s.StackCapacity += 5;
            s.FamilyStack.resize(static_cast<size_t>(s.StackCapacity) + 1, 0);
        }
        s.FamilyStack[static_cast<size_t>(s.StackCount)] = s.CurFamily;
        GetMiscRec(s.CurFamily);
        if (RetCode != -1) break;
        s.CurFamily = nextFamilyOf(person);
    }
    s.CurFamily = s.FamilyStack[static_cast<size_t>(s.StackCount)];
}

void NextSpouse(BlockState& s) {
    if (s.SpouseOrder != 0) {
        if (s.StackCount > 0) s.StackCount -= 1;
        s.CurFamily = s.FamilyStack[static_cast<size_t>(s.StackCount)];
        return;
    }
    s.CurFamily = nextFamilyOf(s.CurPerson);
}

void PrintCommentLines(BlockState& s) {
    PageState& pg = CurPage;
    const bool group = s.Program == BlockProgram::Group;
    std::string savedLabel;
    if (s.Program == BlockProgram::Relation && LabelTexts.size() > 1) {
        savedLabel = LabelTexts[1];
        LabelTexts[1] = std::string(savedLabel.size(), ' ');
    }
    if (group && CurOptions.FreeForm != 0) {
        s.FillLines = 0;
        pg.CommentIndent = 0;
    }
    if (s.Program == BlockProgram::Register) pg.CommentIndent = 0;
    pg.WrapWidth = WrapOverride;
    WrapOverride = 0;
    if (pg.WrapWidth == 0) pg.WrapWidth = pg.TextWidth - pg.CommentIndent;
    if (CommentHead != 0 || SpouseCommentHead != 0) {
        int printed = 0;
        // The register's running text introduces its comments with the comments label.
        const int freeForm = CurOptions.FreeForm;
        if (s.Program == BlockProgram::Register) CurOptions.FreeForm = 0;
        if (CommentHead != 0) PrintComments(CommentHead, printed);
        CommentHead = 0;
        if (SpouseCommentHead != 0) PrintComments(SpouseCommentHead, printed);
        SpouseCommentHead = 0;
        CurOptions.FreeForm = freeForm;
    } else if (group && s.FillLines > 0) {
        const int oldCont = pg.ContIndent;
        WrapBuf = labelText(1);
        WrapText();
        pg.ContIndent += pg.CommentIndent;
        for (int i = 0; i < s.FillLines; ++i) {
            const int n = pg.WrapWidth - pg.LineLen;
            WrapBuf =
                std::string(static_cast<size_t>(n > 0 ? n : 0), static_cast<char>(s.FillChar));
            WrapText();
            FlushLine();
        }
        s.FillLines = 0;
        pg.ContIndent = oldCont;
    }
    if (s.Program == BlockProgram::Relation && LabelTexts.size() > 1) LabelTexts[1] = savedLabel;
    FlushLine();
}

namespace {

// The texts of one event line, filled with the fill character where a field is empty.
struct EventTexts {
    std::string desc, date, mark, place, importance;
    bool hasComments = false;
};

// Reads the event at EventCursor; false when it cannot be read. A blank group sheet reads
// nothing and keeps the fill.
bool readEventTexts(const BlockState& s, bool group, bool reg, EventTexts& t) {
    const char fill = group ? static_cast<char>(s.FillChar) : ' ';
    t.desc.assign(reg ? 25 : 30, fill);
    t.date.assign(group || reg ? 11 : 12, fill);
    t.mark.assign(1, fill);
    t.place.assign(41, fill);
    t.importance.assign(3, fill);
    CommentHead = 0;
    if (group && s.NoDataSheet == -1) return true;
    GetMiscRec(EventCursor);
    if (RetCode != -1) return false;
    CommentHead = EventBuf.FirstComment;
    t.hasComments = CommentHead != 0;
    t.desc = eventDescription(EventBuf.Code);
    t.date = DateMonthText(EventBuf.MD, EventBuf.Year, 0);
    t.mark = rtrim(EventBuf.DateMark);
    if (EventBuf.LongPlace != 0) {
        const EventREC ev = EventBuf;
        GetMiscRec(EventBuf.LongPlace);
        t.place = RetCode == -1 ? LongPlaceBuf.Place : ev.Place;
        EventBuf = ev;
    } else {
        t.place = EventBuf.Place;
    }
    const int n = asc(EventBuf.Importance);
    if (n > 0)
        t.importance = reg ? numText(n) : " " + numText(n);
    else if (!group)
        t.importance.clear();
    return true;
}

// Lays the event line into LineBuf: number or code label, description, then date, place and
// importance, each after its label, in columns or as running text.
void layEventLine(const BlockState& s, const EventLayout& L, const EventTexts& t, bool group,
                  bool reg, bool freeForm, size_t width) {
    PageState& pg = CurPage;
    LineBuf = std::string(width, ' ');
    long c;
    if (freeForm) {
        pg.LineLen = L.freeStart;
        pg.ContIndent = L.freeCont;
        setMid(LineBuf, 1, RecNoZeroText(EventNo, 2) + ":");
        c = reg ? blanksAt(LineBuf, 4, 2) : 4;
    } else {
        pg.LineLen = L.colStart;
        pg.ContIndent = L.colCont;
        const int at = group ? 3 : pg.LineLen;
        setMid(LineBuf, at, labelText(L.codeSlot));
        c = at + labelWidth(L.codeSlot);
    }
    setMid(LineBuf, reg ? 5 : c + 1, t.desc, static_cast<long>(t.desc.size()));
    long n = c + 25;

    auto partStart = [&]() {
        if (freeForm) {
            c = blanksAt(LineBuf, c, 2);
            setMid(LineBuf, c, ",");
            c += 2;
        } else {
            c = n;
        }
    };
    const bool columnar = !freeForm;
    if (!rtrim(t.date).empty() || columnar) {
        partStart();
        setMid(LineBuf, c, labelText(L.dateSlot));
        c += labelWidth(L.dateSlot);
        setMid(LineBuf, c + 1, trim(t.date), 12);
        // An 11-character date keeps a blank before the next label (the group sheet's form
        // has its own 11 columns).
        n = c + (group ? 12 : std::max<long>(12, static_cast<long>(trim(t.date).size()) + 2));
        if (!rtrim(t.mark).empty()) {
            if (freeForm) n = blanksAt(LineBuf, c, 2);
            setMid(LineBuf, n, "(" + t.mark + ")", 3);
            n += 5;
        }
    }
    if (!rtrim(t.place).empty() || columnar) {
        partStart();
        setMid(LineBuf, c, labelText(L.placeSlot));
        c += labelWidth(L.placeSlot);
        setMid(LineBuf, c + 1, rtrim(t.place));
        n = c + (SysState.LongPlaces != 0 ? 41 : 22);
    }
    const bool importanceWanted = s.Program == BlockProgram::Relation
                                      ? freeForm && !rtrim(t.importance).empty()
                                      : (!rtrim(t.importance).empty() || columnar);
    if (importanceWanted) {
        partStart();
        setMid(LineBuf, c, labelText(L.importanceSlot));
        c += labelWidth(L.importanceSlot);
        setMid(LineBuf, c + 1, t.importance, 3);
        n = c + 4;
    }
}

} // namespace

void familyPlaces(std::string& marriage, std::string& end) {
    marriage.clear();
    end.clear();
    int chain = FamilyBuf.PlaceChain, guard = 0;
    const FamilyREC saved = FamilyBuf;
    while (chain > 0 && guard++ < 20) {
        GetMiscRec(chain);
        if (RetCode != -1) break;
        if (asc(MiscRecId.Kind) == KindLongPlace) {
            const int sort = asc(LongPlaceBuf.Sort);
            if (sort == 3 && marriage.empty()) marriage = rtrim(LongPlaceBuf.Place);
            if (sort == 4 && end.empty()) end = rtrim(LongPlaceBuf.Place);
            chain = LongPlaceBuf.Next;
        } else {
            marriage = rtrim(PlacePairBuf.Place1);
            end = rtrim(PlacePairBuf.Place2);
            break;
        }
    }
    FamilyBuf = saved;
}

bool openReportFiles(int kind) {
    OpenFamilyFile("READ");
    if (RetCode != -1) return false;
    OpenWorkFile("READQ", kind);
    if (RetCode == -1) return true;
    CloseFamilyFile();
    OpenFamilyFile("READ");
    if (RetCode != -1) return false;
    OpenWorkFile("READ", kind);
    return RetCode == -1;
}

void endReportFiles() {
    closeAll();
    CloseFamilyFile();
}

std::string marriagePlace() {
    std::string marriage, end;
    familyPlaces(marriage, end);
    return marriage;
}

std::vector<int> addressesLatestFirst(std::vector<int> heads) {
    const size_t limit = static_cast<size_t>(std::max<int32_t>(addressChainLimit(), 1));
    std::set<int> listed(heads.begin(), heads.end());
    std::vector<int> years;
    for (size_t i = 0; i < heads.size(); ++i) {
        GetAddressRec(heads[i]);
        if (RetCode != -1) {
            heads.resize(i);
            break;
        }
        const int next = AddrBuf.Next;
        if (next != 0 && heads.size() < limit && listed.insert(next).second)
            heads.push_back(next);
        years.push_back(AddrBuf.FromYear);
    }
    std::vector<size_t> order(heads.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return years[a] > years[b]; });
    std::vector<int> out;
    for (size_t i : order)
        out.push_back(heads[i]);
    return out;
}

std::string ahnentafelText(double n) {
    if (n < 9.0e18) return numText(static_cast<long long>(n));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", n);
    return buf;
}

AddressParts addressParts() {
    AddressParts a;
    if (LongAddress != 0) {
        const AddrLong& l = AddrLongBuf;
        a.phone = trim(l.Phone);
        if (!a.phone.empty() && a.phone[0] == '\0') a.phone.clear();
        if (left(a.phone, 13) == "(000)000-0000" || left(a.phone, 12) == "000-000-0000")
            a.phone.clear();
        a.line1 = trim(l.Line1);
        a.line2 = trim(l.Line2);
        a.town = trim(l.City);
        a.state = trim(l.State);
        a.postal = trim(l.Postal);
        a.country = trim(l.Country);
    } else {
        const AddrShort& sh = AddrShortBuf;
        if (sh.AreaCode != 0 || sh.Exchange != 0 || sh.Number != 0)
            a.phone = RecNoZeroText(sh.AreaCode, 3) + "-" + RecNoZeroText(sh.Exchange, 3) + "-" +
                      RecNoZeroText(sh.Number, 4);
        a.line1 = trim(sh.Line1);
        a.line2 = trim(sh.Line2);
        a.town = trim(sh.City);
        a.state = trim(sh.State);
        a.postal = trim(sh.Zip);
    }
    return a;
}

MarriageLength marriageLength(int marrMD, int marrYear, int endMD, int endYear, int deathMD1,
                              int deathYear1, int deathMD2, int deathYear2, int width,
                              bool endRequired) {
    MarriageLength m;
    int ey = endYear, emd = endMD;
    if (ey <= 0 && emd <= 0 && (deathYear1 > 0 || deathYear2 > 0)) {
        // The earlier death of the two: the second partner's unless the first died earlier.
        const bool first =
            deathYear2 == 0 ||
            (deathYear1 > 0 &&
             (deathYear1 < deathYear2 || (deathYear1 == deathYear2 && deathMD1 < deathMD2)));
        ey = first ? deathYear1 : deathYear2;
        emd = first ? deathMD1 : deathMD2;
        m.mark = "*";
    }
    m.endKnown = ey > 0;
    if (marrYear > 0 && !(endRequired && !m.endKnown))
        m.years = rightIn(trim(AgeText(marrMD, marrYear, emd, ey)), width);
    return m;
}

void printLineComments(int familyComments, bool familyFirst) {
    CurPage.WrapWidth = CurPage.TextWidth - CurPage.CommentIndent;
    int printed = 0;
    if (familyFirst && familyComments) PrintComments(familyComments, printed);
    if (CommentHead) PrintComments(CommentHead, printed);
    if (!familyFirst && familyComments) PrintComments(familyComments, printed);
    CommentHead = 0;
    FlushLine();
}

void printEvents(BlockState& s, int chain) {
    if (chain == 0) return;
    PrintEventSection(s, "HDR");
    int guard = 0;
    const int32_t limit = std::max<int32_t>(RecNoToLong(MiscHeader.Highest), 1);
    EventCursor = chain;
    while (EventCursor > 0 && guard++ < limit && ReplyKey != 27) {
        PrintEventSection(s, "DATA");
        EventCursor = EventBuf.Next;
    }
}

void readVitals(std::string& bd, std::string& bp, std::string& dd, std::string& dp,
                std::string& age) {
    bd = space(12);
    bp = space(41);
    dd = space(12);
    dp = space(41);
    age = space(10);
    GetVitals(bd, bp, dd, dp, age);
}

void LifeLineBar::setup(int w, int firstYear, int lastYear) {
    first = firstYear;
    last = lastYear;
    scale = w > 0 ? static_cast<double>(last - first) / w : 0;
    auto ch = [](const char* c) { return static_cast<char>(rptOption(c) & 255); };
    marks = std::string("<") + ch("TLBD") + ch("TLMD") + ch("TLBC") + ch("TLDD") + ">";
    background = std::string(static_cast<size_t>(std::max(w, 0)), ch("TLBL"));
    life = std::string(static_cast<size_t>(std::max(w, 0)), ch("TLLL"));
}

void LifeLineBar::draw(std::string& line, int start, int w) const {
    if (w <= 0 || start <= 0 || scale <= 0) return; // a bar of no width has no scale
    std::string bar = background;
    bar.resize(static_cast<size_t>(w), bar.empty() ? ' ' : bar[0]);
    auto fill = [&](const std::string& from, int after) {
        for (int q = after + 1; q <= w; ++q)
            bar[static_cast<size_t>(q - 1)] =
                q - 1 < static_cast<int>(from.size()) ? from[static_cast<size_t>(q - 1)] : bar[0];
    };
    int p = 0;
    auto put = [&](int y, int kind) {
        if (y > last) {
            bar[static_cast<size_t>(w - 1)] = '>';
            p = w;
            return;
        }
        p = static_cast<int>(roundHalfEven((y - first) / scale));
        char c = marks[static_cast<size_t>(kind)];
        if (p < 0) c = '<';
        if (p < 1) p = 1;
        if (p > w) {
            p = w;
            c = '>';
        }
        bar[static_cast<size_t>(p - 1)] = c;
    };
    const NameREC self = PersonBuf;
    if (self.BirthYear > 0) {
        put(self.BirthYear, 1);
        if (p < w && self.DeathYear < 9999) fill(life, p);
    }
    if (marks.size() > 4 && marks[3] != ' ') {
        int child = self.FirstChild, guard = 0;
        while (child > 0 && guard++ < 1000) {
            GetNameRec(child);
            if (RetCode != -1) break;
            if (PersonBuf.BirthYear > 0) put(PersonBuf.BirthYear, 3);
            child =
                PersonBuf.Father == self.Id ? PersonBuf.NextFatherChild : PersonBuf.NextMotherChild;
        }
        PersonBuf = self;
    }
    if (marks.size() > 4 && marks[2] != ' ') {
        const FamilyREC saved = FamilyBuf;
        int fam = self.FirstFamily, guard = 0;
        while (fam > 0 && guard++ < 1000) {
            GetMiscRec(fam);
            if (RetCode != -1) break;
            if (FamilyBuf.MarrYear > 0) put(FamilyBuf.MarrYear, 2);
            fam = nextFamilyOf(self.Id);
        }
        FamilyBuf = saved;
    }
    if (self.DeathYear > 0 && self.DeathYear < 9999) {
        put(self.DeathYear, 4);
        fill(background, p);
    }
    setMid(line, start, bar, w);
}

void lifeYearsCell(std::string& line, int start) {
    if (PersonBuf.BirthYear > 0) setMid(line, start, rightIn(numText(PersonBuf.BirthYear), 4));
    setMid(line, start + 4, "-");
    if (PersonBuf.DeathYear == 9999)
        setMid(line, start + 5, " ???");
    else if (PersonBuf.DeathYear > 0)
        setMid(line, start + 5, rightIn(numText(PersonBuf.DeathYear), 4));
}

void PrintEventSection(BlockState& s, const std::string& request) {
    const EventLayout L = eventLayout(s.Program);
    const bool group = s.Program == BlockProgram::Group;
    const bool reg = s.Program == BlockProgram::Register;
    const bool freeForm = reg || CurOptions.FreeForm != 0;
    if (request == "HDR") {
        if (group || reg) PrintLine();
        EventNo = 0;
        if (ReplyKey == 27) return;
        LineBuf = std::string(LineBuf.size(), ' ');
        setMid(LineBuf, L.headColumn, labelText(L.headSlot));
        FlushLine();
        return;
    }
    if (request != "DATA") return;

    EventNo += 1;
    EventTexts t;
    if (!readEventTexts(s, group, reg, t)) return;
    const size_t width = std::max<size_t>(LineBuf.size(), 512);
    layEventLine(s, L, t, group, reg, freeForm, width);
    if (freeForm) {
        WrapBuf = rtrim(LineBuf);
        LineBuf = std::string(width, ' ');
        WrapText();
    } else {
        FlushLine();
    }
    if (s.EventComments != 0 && (group || t.hasComments)) {
        if (group) s.FillLines = s.FillLines > 0 ? s.FillLines : 0;
        PrintCommentLines(s);
    } else {
        FlushLine();
    }
}

} // namespace kv
