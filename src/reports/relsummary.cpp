// The generation summaries (ASUM, DSUM, RSUM): statistics of a relationship work file per
// net generation with a total, generations down or across the page, optionally with the
// persons without parents; and the column layout and headings they share with the
// relationship table (RELS).
#include "reports/relsummary.h"

#include "base/langtables.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reffile.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "reports/linetext.h"
#include "reports/relr.h"
#include "reports/reportblocks.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

int SummaryAcross = 0;
SummaryLayout SumLayout;

namespace {

const bool registered = (registerStateReset([] {
                             SummaryAcross = 0;
                             SumLayout = SummaryLayout{};
                         }),
                         true);

// The summary's field slots.
enum SumSlot : int {
    SumGeneration = 1,
    SumRelation = 2,
    SumPersons = 3,
    SumLines = 4,
    SumDups = 5,
    SumNoParents = 6,
    SumMales = 7,
    SumFemales = 8,
    SumBirthDates = 9,
    SumBirthPlaces = 10,
    SumBirthFirst = 11,
    SumBirthLast = 12,
    SumMarried = 13,
    SumMarriages = 14,
    SumMarrDates = 15,
    SumMarrPlaces = 16,
    SumMarrFirst = 17,
    SumMarrLast = 18,
    SumDeaths = 19,
    SumDeathDates = 20,
    SumDeathPlaces = 21,
    SumDeathFirst = 22,
    SumDeathLast = 23,
    SumAgeMin = 24,
    SumAgeMax = 25,
    SumOneParent = 37,
};
constexpr int SumSlotCount = 37;

const char* slotCode(int slot, int kind) {
    static const char* const codes[SumSlotCount + 1] = {
        "",      "",      "07004", "08001", "08002", "08003", "08004", "08006", "08007", "08015",
        "08016", "08017", "08018", "08020", "08021", "08025", "08026", "08027", "08028", "08034",
        "08035", "08036", "08037", "08038", "08039", "08040", "",      "",      "",      "",
        "",      "",      "",      "",      "",      "",      "",      "08012"};
    if (slot == SumGeneration) return kind == 1 ? "07001" : kind == 2 ? "07002" : "07003";
    return slot >= 0 && slot <= SumSlotCount ? codes[slot] : "";
}

int GenSumRec::*countOf(int slot) {
    switch (slot) {
    case SumPersons:
        return &GenSumRec::Persons;
    case SumLines:
        return &GenSumRec::Lines;
    case SumDups:
        return &GenSumRec::Dups;
    case SumNoParents:
        return &GenSumRec::NoParents;
    case SumMales:
        return &GenSumRec::Males;
    case SumFemales:
        return &GenSumRec::Females;
    case SumBirthDates:
        return &GenSumRec::BirthDates;
    case SumBirthPlaces:
        return &GenSumRec::BirthPlaces;
    case SumBirthFirst:
        return &GenSumRec::BirthFirst;
    case SumBirthLast:
        return &GenSumRec::BirthLast;
    case SumMarried:
        return &GenSumRec::Married;
    case SumMarriages:
        return &GenSumRec::Marriages;
    case SumMarrDates:
        return &GenSumRec::MarrDates;
    case SumMarrPlaces:
        return &GenSumRec::MarrPlaces;
    case SumMarrFirst:
        return &GenSumRec::MarrFirst;
    case SumMarrLast:
        return &GenSumRec::MarrLast;
    case SumDeaths:
        return &GenSumRec::Deaths;
    case SumDeathDates:
        return &GenSumRec::DeathDates;
    case SumDeathPlaces:
        return &GenSumRec::DeathPlaces;
    case SumDeathFirst:
        return &GenSumRec::DeathFirst;
    case SumDeathLast:
        return &GenSumRec::DeathLast;
    case SumAgeMin:
        return &GenSumRec::AgeMin;
    case SumAgeMax:
        return &GenSumRec::AgeMax;
    case SumOneParent:
        return &GenSumRec::OneParent;
    default:
        return nullptr;
    }
}

bool isYearSlot(int slot) {
    return slot == SumBirthFirst || slot == SumBirthLast || slot == SumMarrFirst ||
           slot == SumMarrLast || slot == SumDeathFirst || slot == SumDeathLast;
}

// The year ranges are shown only where dated entries exist.
bool shown(int slot, const GenSumRec& r) {
    if (slot == SumBirthFirst || slot == SumBirthLast) return r.BirthDates > 0;
    if (slot == SumMarrFirst || slot == SumMarrLast) return r.MarrDates > 0;
    if (slot == SumDeathFirst || slot == SumDeathLast) return r.DeathDates > 0;
    // Ages at death only where someone's age was counted.
    if (slot == SumAgeMin || slot == SumAgeMax) return r.AgeMax > 0;
    return true;
}

void lower(int& least, int v) {
    if (v > 0 && (least == 0 || v < least)) least = v;
}
void higher(int& most, int v) {
    if (v > most) most = v;
}

bool on(const char* code) {
    return rptOption(code) == 1;
}

SumOptions readOptions(int kind) {
    SumOptions o;
    if (kind != 2) {
        o.noParents = on("CNOP");
        o.oneParent = on("CO1P");
        o.listNoParents = on("LNOP") && SummaryAcross == 0;
    }
    o.dups = on("CDUP");
    o.lines = on("CLIN");
    o.dateCounts = on("DTCT");
    o.dateRanges = on("DTRG");
    o.ages = on("AGES");
    o.placeCounts = on("PLCT");
    o.marriages = on("MCNT");
    return o;
}

// The slots of the summary in their order, as far as their options hold.
std::vector<int> summarySlots(const SumOptions& o) {
    std::vector<int> list{SumGeneration};
    if (CurOptions.ShowRelation != 0 || SummaryAcross != 0) list.push_back(SumRelation);
    auto addIf = [&](bool when, std::initializer_list<int> slots) {
        if (when) list.insert(list.end(), slots);
    };
    addIf(o.lines, {SumLines});
    addIf(o.noParents, {SumNoParents});
    addIf(o.oneParent, {SumOneParent});
    addIf(o.dups, {SumDups});
    addIf(true, {SumMales, SumFemales, SumPersons});
    addIf(o.dateCounts, {SumBirthDates});
    addIf(o.dateRanges, {SumBirthFirst, SumBirthLast});
    addIf(o.placeCounts, {SumBirthPlaces});
    addIf(o.marriages, {SumMarried, SumMarrDates});
    addIf(o.marriages && o.dateCounts, {SumMarriages});
    addIf(o.marriages && o.dateRanges, {SumMarrFirst, SumMarrLast});
    addIf(o.marriages && o.placeCounts, {SumMarrPlaces});
    addIf(o.dateCounts, {SumDeaths, SumDeathDates});
    addIf(o.dateRanges, {SumDeathFirst, SumDeathLast});
    addIf(o.ages, {SumAgeMin, SumAgeMax});
    addIf(o.placeCounts, {SumDeathPlaces});
    return list;
}

// A field's part and width byte; false when the setup has no such field.
bool fieldOf(const std::string& code, char part, std::string& text, int& width) {
    if (code.empty()) return false;
    int index = 0;
    FindRptField(code, index);
    if (Found != -1) return false;
    text = fieldPart(index, part);
    width = FieldEntries[static_cast<size_t>(index)].Width;
    return true;
}

std::string partOf(const std::string& code, char part) {
    std::string text;
    int width = 0;
    fieldOf(code, part, text, width);
    return text;
}

int gapOption(const char* code, int fallback) {
    int v = rptOption(code);
    return v == 0 ? fallback : v;
}

// What one run of the summary keeps.
struct SumRun {
    int kind = 1, A = 0, highNet = 0;
    SumOptions opt;
    std::vector<GenSumRec> rows; // index A + net generation; the total after them
    int ahnWidth = 0;
    std::string totalLabel;
    int groupUp = 0, groupNet = 0;
    bool groupHeaded = false;
    std::vector<bool> rowHeaded;
};
// The summary being printed.
SumRun CurSum;

GenSumRec& rowOf(int net) {
    return CurSum.rows[static_cast<size_t>(CurSum.A + net)];
}
bool validNet(int net) {
    return net >= -CurSum.A && net <= CurSum.highNet;
}

// ---- the row and the list lines ----

std::string relationOf(int up, int net) {
    return RelationshipText("M", "*", up, net, RelationNames);
}

void printRow(int net, bool total) {
    const GenSumRec& r = total ? CurSum.rows.back() : rowOf(net);
    LineBuf = space(std::max<size_t>(LineBuf.size(), static_cast<size_t>(CurPage.TotalWidth)));
    const SummaryLayout& L = SumLayout;
    const bool headed = !total && CurSum.rowHeaded[static_cast<size_t>(CurSum.A + net)];
    for (size_t i = 0; i < L.slots.size(); ++i) {
        const int slot = L.slots[i], start = L.starts[i], w = L.widths[i];
        if (start <= 0) continue;
        if (slot == SumGeneration) {
            if (total)
                setMid(LineBuf, start, left(CurSum.totalLabel, 5));
            else if (!headed)
                setMid(LineBuf, start, rightIn(numText(net), w), w);
            continue;
        }
        if (slot == SumRelation) {
            if (!total && !headed && r.Persons > 0)
                setMid(LineBuf, start, relationOf(r.Up, r.NetGen), w);
            continue;
        }
        std::string text;
        if (!statisticText(slot, r, w, text) || text.empty()) continue;
        setMid(LineBuf, start, text, w);
        if (slot == SumPersons && personsStarred(r)) setMid(LineBuf, start + w, "*");
    }
    FlushLine();
}

// A person without parents, listed under the group's heading line.
void listPerson(long long ahnentafel) {
    const SummaryLayout& L = SumLayout;
    if (!CurSum.groupHeaded) {
        LineBuf = space(LineBuf.size());
        if (!L.starts.empty())
            setMid(LineBuf, L.starts[0], rightIn(numText(CurSum.groupNet), L.widths[0]),
                   L.widths[0]);
        if (CurOptions.ShowRelation != 0 && L.slots.size() > 1)
            setMid(LineBuf, L.starts[1], relationOf(CurSum.groupUp, CurSum.groupNet), L.widths[1]);
        FlushLine();
        CurSum.groupHeaded = true;
        if (validNet(CurSum.groupNet))
            CurSum.rowHeaded[static_cast<size_t>(CurSum.A + CurSum.groupNet)] = true;
    }
    LineBuf = space(LineBuf.size());
    const size_t i = CurOptions.ShowRelation != 0 ? 2 : 1;
    long U = 1;
    if (i < L.slots.size()) U = L.starts[i] + L.widths[i] + 2;
    if (CurSum.kind == 1) {
        U -= CurSum.ahnWidth;
        setMid(LineBuf, U, "Lineage: " + rightIn(numText(ahnentafel), CurSum.ahnWidth));
        U += CurSum.ahnWidth + 11;
    }
    setMid(LineBuf, U, "RELID: " + numText(PersonBuf.Id), 12);
    if (PersonBuf.Father == 0 && PersonBuf.Mother == 0) {
        setMid(LineBuf, U + 13, "NO Parents");
    } else {
        setMid(LineBuf, U + 13, "FID: " + numText(PersonBuf.Father), 10);
        setMid(LineBuf, U + 24, "MID: " + numText(PersonBuf.Mother), 10);
    }
    if (PersonBuf.BirthYear > 0) setMid(LineBuf, U + 35, RecNoZeroText(PersonBuf.BirthYear, 4));
    setMid(LineBuf, U + 39, "-");
    if (PersonBuf.DeathYear > 0) setMid(LineBuf, U + 40, RecNoZeroText(PersonBuf.DeathYear, 4));
    setMid(LineBuf, U + 46, rtrim(FormatName(0)), 52);
    FlushLine();
}

// ---- counting ----

void countFamilies(GenSumRec& r) {
    const NameREC self = PersonBuf;
    int fam = self.FirstFamily, guard = 0;
    bool married = false;
    const long limit = RecNoToLong(MiscHeader.Highest) + 1;
    while (fam > 0 && guard++ < limit) {
        GetMiscRec(fam);
        if (RetCode != -1 || asc(MiscRecId.Kind) != KindFamily) break;
        married = true;
        r.Marriages += 1;
        if (FamilyBuf.MarrYear > 0) {
            r.MarrDates += 1;
            lower(r.MarrFirst, FamilyBuf.MarrYear);
            higher(r.MarrLast, FamilyBuf.MarrYear);
        }
        if (!marriagePlace().empty()) r.MarrPlaces += 1;
        fam = FamilyBuf.Partner1 == self.Id   ? FamilyBuf.Partner1Next
              : FamilyBuf.Partner2 == self.Id ? FamilyBuf.Partner2Next
                                              : 0;
    }
    if (married) r.Married += 1;
    PersonBuf = self;
}

void countEntry(int type, bool duplicate) {
    const int id = DescendantBuf.PersonId;
    const int u = std::abs(WalkLevelBuf.Gen);
    const int level = (type == 1 || type == 2) ? 0 : EntryLevelBuf.Level;
    const int n = level - u;
    if (CurSum.opt.listNoParents && -u != CurSum.groupUp) {
        if (validNet(CurSum.groupNet)) printRow(CurSum.groupNet, false);
        CurSum.groupUp = -u;
        CurSum.groupNet = n;
        CurSum.groupHeaded = false;
    }
    const bool counted = id > 0 || (CurSum.opt.dups && duplicate);
    if (!counted || !validNet(n)) return;
    GenSumRec& r = rowOf(n);
    r.NetGen = n;
    r.Up = -u;
    const NameREC& p = PersonBuf;
    countPerson(r, CurSum.opt, false);
    const bool noParents = p.Father == 0 && p.Mother == 0;
    if (CurSum.opt.noParents && noParents) r.NoParents += 1;
    if (CurSum.opt.oneParent && ((p.Father == 0) != (p.Mother == 0))) r.OneParent += 1;
    if (CurSum.opt.listNoParents && noParents && p.FirstChild != 0)
        listPerson(static_cast<long long>(AncestorBuf.Ahnentafel));
    if (CurSum.opt.dups && duplicate) r.Dups += 1;
    if (CurSum.opt.lines) {
        if (type == 1) r.Lines += WalkLevelBuf.Linked;
        if (type == 3) r.Lines += EntryLevelBuf.Linked;
    }
}

void totals() {
    GenSumRec t;
    for (size_t i = 0; i + 1 < CurSum.rows.size(); ++i)
        addToTotal(t, CurSum.rows[i]);
    CurSum.rows.back() = t;
}

// Walks the work file once, counting every entry; false after Esc or a damaged file.
bool walkAndCount() {
    CurSum.rows.assign(static_cast<size_t>(CurSum.A + CurSum.highNet + 2), GenSumRec{});
    CurSum.rowHeaded.assign(CurSum.rows.size(), false);
    WorkHeader.Options = (WorkHeader.Options & ~3) | WorkOrderGenerations;
    int type = 0;
    int32_t pos = 0;
    WalkWorkFile("BASE", type, pos);
    if (type != 1) return false;
    CurSum.groupUp = -std::abs(WalkLevelBuf.Gen);
    CurSum.groupNet = CurSum.groupUp;
    CurSum.groupHeaded = false;
    bool duplicate = DescendantBuf.NextOccur != 0 || DescendantBuf.PersonId < 0;
    ReplyKey = 0;
    while (type >= 1 && type <= 8 && ReplyKey != 27) {
        countEntry(type, duplicate);
        WalkWorkFile("NEXT", type, pos);
        duplicate = DescendantBuf.NextOccur != 0 || DescendantBuf.PersonId < 0;
    }
    if (CurSum.opt.listNoParents && validNet(CurSum.groupNet)) printRow(CurSum.groupNet, false);
    totals();
    return type != 9;
}

void printDown() {
    if (!CurSum.opt.listNoParents)
        for (int n = -CurSum.A; n <= CurSum.highNet && ReplyKey != 27; ++n)
            printRow(n, false);
    LineBuf = space(LineBuf.size());
    PrintLine();
    printRow(0, true);
}

void printAcross() {
    const SummaryLayout& L = SumLayout;
    const int gap = L.minGap;
    for (size_t i = 2; i < L.slots.size() && ReplyKey != 27; ++i) {
        const int slot = L.slots[i], w = L.widths[i];
        LineBuf = space(std::max<size_t>(LineBuf.size(), static_cast<size_t>(CurPage.TotalWidth)));
        setMid(LineBuf, 1, L.rowHeads[i]);
        int start = L.rowHeadWidth + gap;
        for (size_t k = 0; k < CurSum.rows.size(); ++k, start += 6 + gap) {
            const GenSumRec& r = CurSum.rows[k];
            std::string text;
            if (!statisticText(slot, r, w, text) || text.empty()) continue;
            setMid(LineBuf, start + 5 - w + 1, text, w);
            if (slot == SumPersons && personsStarred(r)) setMid(LineBuf, start + 6, "*");
        }
        FlushLine();
    }
}

} // namespace

void countPerson(GenSumRec& r, const SumOptions& o, bool placesByChain) {
    const NameREC& p = PersonBuf;
    if (o.placeCounts && (!placesByChain || p.PlaceChain != 0)) {
        std::string bd = space(12), bp = space(41), dd = space(12), dp = space(41), age = space(10);
        GetVitals(bd, bp, dd, dp, age);
        if (!trim(bp).empty()) r.BirthPlaces += 1;
        if (!trim(dp).empty()) r.DeathPlaces += 1;
    }
    if (p.BirthYear > 0) {
        r.BirthDates += 1;
        lower(r.BirthFirst, p.BirthYear);
        higher(r.BirthLast, p.BirthYear);
    }
    if (p.DeathYear > 0) {
        r.Deaths += 1;
        if (p.DeathYear < 9999) {
            r.DeathDates += 1;
            lower(r.DeathFirst, p.DeathYear);
            higher(r.DeathLast, p.DeathYear);
            if (o.ages) {
                const int age = std::atoi(
                    trim(AgeText(p.BirthMD, p.BirthYear, p.DeathMD, p.DeathYear)).c_str());
                if (age > 0) {
                    lower(r.AgeMin, age);
                    higher(r.AgeMax, age);
                }
            }
        }
    }
    if (o.marriages) countFamilies(r);
    r.Persons += 1;
    if (GenderCodes.size() > 1 && p.Sex == padTo(GenderCodes[1], 1)) r.Males += 1;
    if (GenderCodes.size() > 2 && p.Sex == padTo(GenderCodes[2], 1)) r.Females += 1;
}

void addToTotal(GenSumRec& t, const GenSumRec& r) {
    for (int slot = 1; slot <= SumSlotCount; ++slot) {
        int GenSumRec::*f = countOf(slot);
        if (!f) continue;
        if (slot == SumBirthFirst || slot == SumMarrFirst || slot == SumDeathFirst ||
            slot == SumAgeMin)
            lower(t.*f, r.*f);
        else if (slot == SumBirthLast || slot == SumMarrLast || slot == SumDeathLast ||
                 slot == SumAgeMax)
            higher(t.*f, r.*f);
        else
            t.*f += r.*f;
    }
}

bool statisticText(int slot, const GenSumRec& r, int w, std::string& text) {
    text.clear();
    int GenSumRec::*field = countOf(slot);
    if (!field) return false;
    if (!shown(slot, r)) return true;
    const int v = r.*field;
    text = isYearSlot(slot) ? RecNoZeroText(v, w) : RecNoText(v, w);
    return true;
}

bool personsStarred(const GenSumRec& r) {
    return r.Males + r.Females < r.Persons;
}

// ---- layout and headings ----

void centreSummaryColumns(SummaryLayout& L, int room) {
    auto measure = [&] {
        int sum = 1;
        for (size_t i = 0; i < L.slots.size(); ++i)
            sum += L.gaps[i] + std::max(L.widths[i], static_cast<int>(L.heads[i].size()));
        return sum;
    };
    int width = measure();
    if (width < room && L.slots.size() > 1) {
        const int spare = room - width;
        const int n = static_cast<int>(L.slots.size()) - 1;
        int q = spare / n, rest = 0;
        if (q < L.maxGap - L.minGap)
            rest = spare % n;
        else
            q = L.maxGap - L.minGap;
        for (int k = 0; k < n; ++k)
            L.gaps[static_cast<size_t>(k + 1)] += q + (k < rest ? 1 : 0);
        width = measure();
    }
    int e = std::max(0, (room - width) / 2);
    for (size_t i = 0; i < L.slots.size(); ++i) {
        const int W = std::max(L.widths[i], static_cast<int>(L.heads[i].size()));
        // Data centred under a longer heading; the heading's width is what the line takes.
        L.starts[i] = e + L.gaps[i] + (W + 1) / 2 - (L.widths[i] + 1) / 2;
        e += L.gaps[i] + W;
    }
    L.width = width;
}

bool acceptSummaryWidth(SummaryLayout& L, int& room, bool askAlways) {
    const int margins = CurPage.LeftMargin + CurPage.RightMargin;
    if (L.width <= room) return true;
    if (askAlways || OutDest.Kind == OutPrinter) {
        MsgValues.Nvar1 = room + margins;
        MsgValues.Nvar2 = L.width + margins;
        ShowMsg("XXXXM009");
        if (LastReply != answerKey(1)) return false;
    }
    room = L.width;
    CurPage.TotalWidth = L.width + margins;
    if (static_cast<int>(LineBuf.size()) < CurPage.TotalWidth)
        LineBuf = padTo(LineBuf, static_cast<size_t>(CurPage.TotalWidth));
    return true;
}

void addSummaryColumn(SummaryLayout& L, int slot, int gap, int width, const std::string& head) {
    L.slots.push_back(slot);
    L.gaps.push_back(gap);
    L.widths.push_back(width);
    L.heads.push_back(head);
    L.rowHeads.push_back("");
    L.starts.push_back(0);
}

bool summaryField(const std::string& code, char part, std::string& text, int& width) {
    return fieldOf(code, part, text, width);
}

namespace {

void layoutTable(SummaryLayout& L) {
    const int A = WorkHeader.HighGL;
    addSummaryColumn(L, 1, 1, 8, partOf("07003", 'H'));
    for (int c = 0; c >= -A; --c) {
        const std::string t = numText(c);
        addSummaryColumn(L, 2, L.minGap, 6, c < 0 ? t : " " + t);
    }
    addSummaryColumn(L, 3, L.minGap, 6, partOf("08001", 'H'));
}

// The longest relationship words a row of this file can print, so that none is cut.
int longestRelation() {
    int most = 0;
    auto take = [&](int up, int net) {
        most = std::max(most, static_cast<int>(rtrim(relationOf(up, net)).size()));
    };
    for (int up = -CurSum.A; up <= 0; ++up) {
        if (CurSum.kind == 1) {
            take(up, up);
            continue;
        }
        if (CurSum.kind == 2 && up != 0) continue;
        for (int net = up; net <= CurSum.highNet; ++net)
            take(up, net);
    }
    return most;
}

void layoutSummary(SummaryLayout& L) {
    for (int slot : summarySlots(CurSum.opt)) {
        std::string head, rowHead;
        int width = 0;
        const std::string code = slotCode(slot, CurSum.kind);
        fieldOf(code, 'H', head, width);
        if (slot == SumRelation) width = std::max(width, longestRelation());
        rowHead = partOf(code, 'L');
        addSummaryColumn(L, slot, L.minGap, width, SummaryAcross ? rowHead : head);
        L.rowHeads.back() = rowHead;
    }
    if (SummaryAcross == 0) return;
    L.rowHeadWidth = 0;
    for (size_t i = 2; i < L.slots.size(); ++i)
        L.rowHeadWidth = std::max(L.rowHeadWidth, static_cast<int>(L.rowHeads[i].size()));
}

} // namespace

void LayoutSummaryColumns() {
    SummaryLayout& L = SumLayout;
    L = SummaryLayout{};
    L.minGap = gapOption("MNGP", 2);
    L.maxGap = gapOption("MXGP", 5);
    const bool table = padTo(ReportCode, 4) == "RELS";
    int room = CurPage.TextWidth;
    if (room == 0) room = OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;
    if (table)
        layoutTable(L);
    else
        layoutSummary(L);
    if (!table && SummaryAcross != 0) {
        // Row headings, then a cell for each net generation and the total.
        const int cells = CurSum.A + CurSum.highNet + 2;
        L.width = L.rowHeadWidth + cells * (L.minGap + 6);
        if (!acceptSummaryWidth(L, room, false)) {
            RetCode = 0;
            return;
        }
    } else {
        centreSummaryColumns(L, room);
        if (!acceptSummaryWidth(L, room, false)) {
            RetCode = 0;
            return;
        }
        centreSummaryColumns(L, room);
    }
    CurPage.TextWidth = room;
    CurPage.WrapWidth = room;
    RetCode = -1;
}

void BuildSummaryHeadings() {
    const SummaryLayout& L = SumLayout;
    const int tw = std::max(CurPage.TextWidth, L.width);
    std::string line = space(static_cast<size_t>(std::max(tw, 1)));
    if (SummaryAcross != 0 && padTo(ReportCode, 4) != "RELS") {
        std::string dashes = space(line.size());
        if (!L.heads.empty()) setMid(line, 1, L.heads[0]);
        int at = L.rowHeadWidth + L.minGap;
        for (int n = -CurSum.A; n <= CurSum.highNet + 1; ++n, at += 6 + L.minGap) {
            const std::string head = n <= CurSum.highNet ? numText(n) : partOf("08001", 'H');
            setMid(line, at, rightIn(head, 6), 6);
            setMid(dashes, at, "------");
        }
        addTitleLine("T00" + rtrim(line));
        addTitleLine("T00" + rtrim(dashes));
        RetCode = -1;
        return;
    }
    for (size_t i = 0; i < L.slots.size(); ++i) {
        const int start = L.starts[i], w = L.widths[i];
        const int h = static_cast<int>(L.heads[i].size());
        if (h == 0 || start <= 0) continue;
        const int at = start + (w + 1) / 2 - (h + 1) / 2;
        if (at > 0) setMid(line, at, L.heads[i]);
    }
    if (!trim(line).empty()) addTitleLine("T00" + rtrim(line));
    RetCode = -1;
}

void PrintGenerationSummary(int kind) {
    CurSum = SumRun{};
    CurSum.kind = kind;
    const std::string code = kind == 1 ? "ASUM" : kind == 2 ? "DSUM" : "RSUM";
    BeginReport(code);
    if (RetCode != -1) return;
    if (!openReportFiles(kind)) return endReportFiles();
    CurSum.A = WorkHeader.HighGL;
    CurSum.highNet = std::max(WorkHeader.DeepestGen, 0);
    ReplyKey = 0;
    ShowMsg("XXXXM044");
    if (ReplyKey == 27) return endReportFiles();
    SummaryAcross = LastReply == "2" ? -1 : 0;
    int type = 0;
    int32_t pos = 0;
    WalkWorkFile("BASE", type, pos);
    if (type != 1) return endReportFiles();
    MsgValues.Subject = fixed(rtrim(FormatName(1)), 52);

    CurSum.opt = readOptions(kind);
    if (kind == 1)
        CurSum.ahnWidth = static_cast<int>(numText(1LL << std::min(CurSum.A, 62)).size());
    CurSum.totalLabel = partOf("08001", 'L');
    LayoutSummaryColumns();
    if (RetCode != -1) return endReportFiles();
    const size_t keep = LineBuf.size();
    OpenReportOutput();
    if (RetCode != -1) return endReportFiles();
    LineBuf = padTo(LineBuf, keep);
    BuildSummaryHeadings();
    ShowMsg("XXXXM015");

    int passes = 0;
    bool counted = false;
    try {
        do {
            if (SummaryAcross == 0 || !counted) {
                if (!walkAndCount()) {
                    EndReport();
                    break;
                }
                counted = true;
            }
            if (SummaryAcross != 0)
                printAcross();
            else
                printDown();
            ClearMsg();
            EndReport();
        } while (OutDest.NextPass == -1 && ++passes < 1000);
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM098", e.Number, 0);
        EndReport();
    }
    CloseFamilyFile();
}

} // namespace kv
