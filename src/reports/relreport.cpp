// The relationship detail report (ARPT, DRPT, RRPT): one line per work-file entry in
// generation or family order, in columns, as running text after the name, or with a
// LifeLine time bar; back references for persons met again, spouse lines, comments and
// events.
#include "reports/relr.h"

#include "base/langtables.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWMsgD.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reffile.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/files.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "reports/linetext.h"
#include "reports/reportblocks.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

namespace {

// What one run keeps while it walks the work file.
struct Run {
    int deepestLevel = 0; // the work file's deepest descendant level
    bool freeForm = false, lifeLine = false, ageMode2 = false, idsMoved = false;
    bool extraMark = false;
    std::vector<int> personPage, personLine;
    int relationNumber = 0, lastGen = -1;
    std::string tSpouse, tYears, tAtAge, tUnknown, tSeePrior, tLine;
    std::string secondLine;
    LifeLineBar bar;
    // The entry being printed.
    int person = 0, level = 0, flags = 0;
    int generationsUp = 0, netGeneration = 0; // of the entry from the base
    bool ancestor = false, repeat = false;
    double ahnentafel = 0, prevAhnentafel = 0;
    int prevPerson = 0;
};
Run run;

// A line's values: the person in PersonBuf with vitals, and the family on the line.
struct LineValues {
    bool spouseLine = false; // a spouse line under the entry
    bool withSpouse = false; // a spouse is on the line (own line of this person)
    bool familyOn = false;   // marriage data on the line
    bool printedBefore = false;
    int pageSeen = 0, lineSeen = 0;
    std::string rel;
    std::string bd, bp, dd, dp, age;
    int spouseId = 0;
    int marrYear = 0, marrMD = 0, endYear = 0, endMD = 0;
    std::string marrPlace, duration, durMark = " ";
    bool endEmpty = true;
};

int colStart(int i) {
    return ReportColumnStarts[static_cast<size_t>(i)];
}
int colSlot(int i) {
    return ReportColumns[static_cast<size_t>(i)];
}
int slotWidth(int slot) {
    return LabelWidths[static_cast<size_t>(slot)];
}

// Column of a slot in the list, 0 when not laid out.
int columnOf(int slot) {
    for (int i = 1; i <= CurPage.LabelCount; ++i)
        if (colSlot(i) == slot && colStart(i) > 0) return i;
    return 0;
}

void cell(std::string& line, int start, int width, const std::string& text) {
    if (start > 0) setMid(line, start, text, width);
}

char markChar(int f) {
    return static_cast<char>(32 + ((f & 1) ? 10 : 0) + ((f & 2) ? 31 : 0));
}

// The back reference of a person met before: page and line in full.
std::string pageLineText(int page, int line) {
    return numText(std::abs(page)) + " " + numText(line);
}

std::string lineage(bool front, bool spouseLine) {
    std::string out;
    for (int j = 1; j < static_cast<int>(LevelSibling.size()) && j <= run.level; ++j) {
        const int sib = LevelSibling[static_cast<size_t>(j)];
        if (sib == 0) break;
        if (spouseLine) {
            out += "   ";
        } else if (front && j < run.level) {
            out += " . ";
        } else {
            out += right(rightIn(numText(sib & 255), 2), 2);
            out += markChar((sib >> 8) & 255);
        }
    }
    return out;
}

// The marriage's length and its mark.
void duration(LineValues& v, int otherDeathYear, int otherDeathMD) {
    const MarriageLength m = marriageLength(
        v.marrMD, v.marrYear, v.endMD, v.endYear, otherDeathMD, otherDeathYear,
        PersonBuf.DeathMD, PersonBuf.DeathYear, slotWidth(SlotMarriageYears), run.ageMode2);
    v.durMark = m.mark;
    v.endEmpty = !m.endKnown;
    v.duration = m.years;
}

void familyValues(LineValues& v) {
    v.familyOn = true;
    v.marrYear = FamilyBuf.MarrYear;
    v.marrMD = FamilyBuf.MarrMD;
    v.endYear = FamilyBuf.EndYear;
    v.endMD = FamilyBuf.EndMD;
    v.marrPlace = marriagePlace();
}

void freeText(const LineValues& v, bool own, bool marriageLine) {
    std::string t;
    if (own && CurOptions.ShowSex) t += ", " + trim(mid(genderEntry(), 3, 10));
    const std::string age = trim(v.age);
    if (own && CurOptions.AgeMode != 0 && CurOptions.AgeMode != 2 && PersonBuf.DeathYear == 0 &&
        !age.empty() && age != "??")
        t += ", " + trim(labelText(SlotAge)) + " " + age;
    const bool birthDate = CurOptions.DateMode && PersonBuf.BirthYear > 0 && !trim(v.bd).empty();
    const bool birthPlace = CurOptions.PlaceMode && !trim(v.bp).empty();
    if (own && (birthDate || birthPlace)) {
        t += ", " + trim(labelText(SlotBirthDate));
        if (birthDate) t += " " + trim(v.bd);
        if (birthPlace) t += " " + trim(labelText(SlotBirthPlace)) + " " + trim(v.bp);
    }
    const bool mDate = CurOptions.DateMode && v.marrYear > 0;
    const bool mPlace = CurOptions.PlaceMode && !v.marrPlace.empty();
    if (marriageLine && (mDate || mPlace)) {
        t += ", " + trim(labelText(SlotMarriageDate));
        if (mDate) t += " " + trim(DateMonthText(v.marrMD, v.marrYear, 0));
        if (mPlace) t += " " + trim(labelText(SlotMarriagePlace)) + " " + v.marrPlace;
        if (CurOptions.AgeMode != 0 && v.marrYear > 0 && !v.duration.empty())
            t += " " + trim(labelText(SlotMarriageYears)) + " " + trim(v.duration) +
                 rtrim(v.durMark) + " " + run.tYears;
    }
    const bool dDate = CurOptions.DateMode && PersonBuf.DeathYear > 0 && !trim(v.dd).empty();
    const bool dPlace = CurOptions.PlaceMode && !trim(v.dp).empty();
    if (own && (dDate || dPlace)) {
        t += ", " + trim(labelText(SlotDeathDate));
        if (dDate) t += " " + trim(v.dd);
        if (dPlace) t += " " + trim(labelText(SlotDeathPlace)) + " " + trim(v.dp);
        if (CurOptions.AgeMode != 0 && !age.empty() && age != "??")
            t += " " + run.tAtAge + " " + age;
    }
    if (!t.empty()) {
        WrapBuf = t;
        WrapText();
    }
}

// The id cells, which stand before or after the name.
bool idCell(std::string& line, int slot, int s, int w, const LineValues& v) {
    switch (slot) {
    case SlotId:
        cell(line, s, w, RecNoText(PersonBuf.Id, 5));
        return true;
    case SlotFatherId:
        cell(line, s, w + 1, RecNoText(PersonBuf.Father, 5) + QualifierMark("FID"));
        return true;
    case SlotMotherId:
        cell(line, s, w + 1, RecNoText(PersonBuf.Mother, 5) + QualifierMark("MID"));
        return true;
    case SlotSpouseId:
        if ((v.withSpouse || v.spouseLine) && v.spouseId > 0) cell(line, s, w, RecNoText(v.spouseId, 5));
        return true;
    default:
        return false;
    }
}

// The columns before the name: generation, relation number, ahnentafel number, relationship,
// lineage and the ids.
void leadColumns(std::string& line, LineValues& v) {
    const bool entryLine = !v.spouseLine;
    for (int i = 1; i <= CurPage.FirstLabel; ++i) {
        const int slot = colSlot(i), s = colStart(i), w = slotWidth(slot);
        if (slot <= 0 || s <= 0) continue;
        if (idCell(line, slot, s, w, v)) continue;
        switch (slot) {
        case SlotGeneration:
            if (entryLine && run.netGeneration != run.lastGen) {
                cell(line, s, w, rightIn(numText(run.netGeneration), w));
                run.lastGen = run.netGeneration;
            }
            break;
        case SlotRelationNumber:
            if (entryLine && (!v.printedBefore || run.level == 0))
                cell(line, s, w, RecNoText(run.relationNumber, w));
            break;
        case SlotAhnentafel:
            if (entryLine && run.ancestor) {
                cell(line, s, w, rightIn(numText(static_cast<long long>(run.ahnentafel)), w));
                setMid(line, s + w, std::string(1, markChar(run.flags & 3)));
            }
            break;
        case SlotRelation:
            cell(line, s, w, v.rel);
            v.rel.clear();
            break;
        case SlotLineage:
            cell(line, s, w, lineage(false, v.spouseLine));
            break;
        default:
            break;
        }
    }
}

// The back reference of a person printed before.
std::string seePriorText(const LineValues& v) {
    return "(" + run.tSeePrior + " " + numText(std::abs(v.pageSeen)) + " " + run.tLine + " " +
           numText(v.lineSeen) + ")";
}

// One data cell after the name.
void dataCell(std::string& line, int slot, int s, const LineValues& v, bool own,
              bool marriageLine) {
    const int cw = slotWidth(slot);
    const bool below = CurOptions.PlacesBelow == -1;
    std::string& placeLine = below ? run.secondLine : line;
    if (idCell(line, slot, s, cw, v)) return;
    switch (slot) {
    case SlotSex:
        if (own) cell(line, s, cw, mid(genderEntry(), 2, 1));
        break;
    case SlotAge:
        if (own && !(run.ageMode2 && PersonBuf.DeathYear == 0) && trim(v.age) != "??")
            cell(line, s, cw, rightIn(trim(v.age), cw));
        break;
    case SlotBirthDate:
    case SlotBirthBelow:
        if (own && PersonBuf.BirthYear > 0) cell(line, s, cw, v.bd);
        if (own && slot == SlotBirthBelow) cell(run.secondLine, s, cw, rtrim(v.bp));
        break;
    case SlotBirthPlace:
        if (own) cell(placeLine, s, cw, rtrim(v.bp));
        break;
    case SlotMarriageDate:
    case SlotMarriageBelow:
        if (marriageLine && v.marrYear > 0) {
            cell(line, s, cw, DateMonthText(v.marrMD, v.marrYear, 1));
            if (CurOptions.AgeMode && below && !v.duration.empty()) {
                setMid(line, s + 12, right(v.duration, 3), 3);
                setMid(line, s + 15, v.durMark, 1);
                setMid(line, s + 17, run.tYears, 5);
            }
        }
        if (marriageLine && slot == SlotMarriageBelow) cell(run.secondLine, s, cw, v.marrPlace);
        break;
    case SlotMarriagePlace:
        if (marriageLine && !v.marrPlace.empty()) cell(placeLine, s, cw, v.marrPlace);
        break;
    case SlotMarriageYears:
        if (marriageLine && v.marrYear > 0 && !v.duration.empty())
            cell(line, s, cw, v.duration + v.durMark);
        break;
    case SlotDeathDate:
    case SlotDeathBelow:
        if (own && PersonBuf.DeathYear > 0 && PersonBuf.DeathYear < 9999) cell(line, s, cw, v.dd);
        if (own && slot == SlotDeathBelow) cell(run.secondLine, s, cw, rtrim(v.dp));
        break;
    case SlotDeathPlace:
        if (own) cell(placeLine, s, cw, rtrim(v.dp));
        break;
    case SlotLifeYears:
        lifeYearsCell(line, s);
        break;
    case SlotLifeBar:
        if (own) run.bar.draw(line, s, cw);
        break;
    default:
        break;
    }
}

// Builds and prints one line: the entry's own line or a spouse line.
void printLine(LineValues& v) {
    const bool own = !v.spouseLine || v.withSpouse;
    const bool marriageLine = v.familyOn;
    std::string& line = LineBuf;
    line = space(std::max<size_t>(line.size(), static_cast<size_t>(CurPage.TotalWidth) + 1));
    if (run.secondLine.size() < line.size()) run.secondLine = space(line.size());

    const int nameCol = columnOf(SlotName);
    leadColumns(line, v);

    // The name cell.
    int ns = nameCol ? colStart(nameCol) : 1;
    int w = slotWidth(SlotName);
    if (CurOptions.Lineage == -1 && !run.freeForm) {
        const std::string lin = lineage(true, v.spouseLine);
        cell(line, ns, w, lin);
        ns += static_cast<int>(lin.size());
        w -= static_cast<int>(lin.size());
    }
    if (v.spouseLine) {
        cell(line, ns, w, run.tSpouse);
        const int used = static_cast<int>(run.tSpouse.size()) + 1;
        ns += used;
        w -= used;
    }
    const bool named = !v.spouseLine || v.withSpouse;
    const std::string name = named ? rtrim(FormatName(0)) : "(" + run.tUnknown + ")";
    EntryIndent = ns;
    CurPage.ContIndent = ns + 3;

    const bool full =
        !v.printedBefore || (CurOptions.ShowRelation != 0 && (run.level > 0 || v.withSpouse));
    if (run.freeForm) {
        CurPage.LineLen = ns;
        WrapBuf = name;
        if (!full) {
            WrapBuf += " " + seePriorText(v);
            WrapText();
            return;
        }
        WrapText();
        freeText(v, own, marriageLine);
        return;
    }
    cell(line, ns, std::max(w, 0), name);
    if (run.idsMoved && named) {
        std::string ids = labelText(SlotId) + "=" + RecNoText(PersonBuf.Id, 5) + "  " +
                          labelText(SlotFatherId) + "=" + RecNoText(PersonBuf.Father, 5) +
                          QualifierMark("FID") + "  " + labelText(SlotMotherId) + "=" +
                          RecNoText(PersonBuf.Mother, 5) + QualifierMark("MID");
        setMid(run.secondLine, ns, ids);
    }
    if (!full) {
        int after = 0;
        for (int i = nameCol + 1; i <= CurPage.LabelCount && !after; ++i)
            if (colSlot(i) > 0 && colStart(i) > 0) after = colStart(i);
        if (after == 0) after = ns + static_cast<int>(name.size()) + 1;
        setMid(line, after, seePriorText(v));
        return;
    }
    for (int i = nameCol + 1; i <= CurPage.LabelCount; ++i) {
        const int slot = colSlot(i), s = colStart(i);
        if (slot > 0 && s > 0) dataCell(line, slot, s, v, own, marriageLine);
    }
}

// Prints a line through the columnar or LifeLine path, with its second line.
void finishLine() {
    if (run.freeForm) return;
    FlushLine();
    if (CurOptions.PlacesBelow == -1) {
        if (!trim(run.secondLine).empty()) {
            LineBuf = padTo(run.secondLine, LineBuf.size());
            FlushLine();
        }
        run.secondLine = space(run.secondLine.size());
    }
}

void vitals(LineValues& v) {
    readVitals(v.bd, v.bp, v.dd, v.dp, v.age);
}

void comments(bool wanted, int familyComments, bool familyFirst) {
    if (wanted) printLineComments(familyComments, familyFirst);
}

void events(int chain) {
    if (RelrEvents) printEvents(RelrBlocks, chain);
}

// The marriage on the entry's own line, or the spouse lines to follow it, as MarriedMode asks.
void marriageOfEntry(LineValues& v, const NameREC& self, int& familyComments, bool& spouseLines) {
    RelrBlocks.CurFamily = self.FirstFamily;
    if (run.deepestLevel == 0) {
        // In an ancestor file the marriage goes on the wife's line.
        if (GenderCodes.size() > 2 && self.Sex == padTo(GenderCodes[2], 1) &&
            run.ahnentafel == run.prevAhnentafel + 1 && run.prevPerson > 0) {
            int fam = self.FirstFamily, guard = 0;
            while (fam > 0 && guard++ < 1000) {
                GetMiscRec(fam);
                if (RetCode != -1) break;
                const int other =
                    FamilyBuf.Partner1 == self.Id ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
                if (other == run.prevPerson) {
                    familyValues(v);
                    v.spouseId = other;
                    familyComments = FamilyBuf.FirstComment;
                    break;
                }
                fam =
                    FamilyBuf.Partner1 == self.Id ? FamilyBuf.Partner1Next : FamilyBuf.Partner2Next;
            }
        }
    } else if (RelrBlocks.CurFamily != 0 && (CurOptions.MarriedMode & 1)) {
        GetMiscRec(RelrBlocks.CurFamily);
        if (RetCode == -1) {
            familyValues(v);
            v.withSpouse = true;
            v.spouseId = FamilyBuf.Partner1 == self.Id ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
            familyComments = FamilyBuf.FirstComment;
        }
    } else if (CurOptions.MarriedMode & 2) {
        BuildSpouseList(RelrBlocks);
        spouseLines = true;
    }
}

// The spouse lines under an entry: one for each family, or for the first only.
void printSpouseLines(const NameREC& self) {
    int guard = 0;
    while (RelrBlocks.CurFamily != 0 && ReplyKey != 27 && guard++ < 1000) {
        GetMiscRec(RelrBlocks.CurFamily);
        if (RetCode != -1) break;
        LineValues sv;
        sv.spouseLine = true;
        familyValues(sv);
        const int spouse = FamilyBuf.Partner1 == self.Id ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
        const int famComments = FamilyBuf.FirstComment;
        NextSpouse(RelrBlocks);
        sv.spouseId = spouse;
        PersonBuf = NameREC{};
        if (spouse > 0 && spouse < static_cast<int>(run.personPage.size())) {
            GetNameRec(spouse);
            if (RetCode == -1) sv.withSpouse = true;
        }
        if (sv.withSpouse) {
            vitals(sv);
            CommentHead = PersonBuf.FirstComment;
            sv.pageSeen = run.personPage[static_cast<size_t>(spouse)];
            sv.lineSeen = run.personLine[static_cast<size_t>(spouse)];
            sv.printedBefore = sv.pageSeen != 0;
            if (CurOptions.ShowRelation != 0 && sv.printedBefore)
                sv.rel = ">" + pageLineText(sv.pageSeen, sv.lineSeen);
        } else {
            CommentHead = 0;
        }
        duration(sv, self.DeathYear, self.DeathMD);
        CurPage.LastPage = 0;
        CurPage.LastLine = 0;
        if (sv.withSpouse) {
            CurPage.RefPerson = spouse;
            CurPage.RefKind = 3;
            QueueReference();
        }
        printLine(sv);
        finishLine();
        if (CurOptions.Comments != 0 && !sv.printedBefore)
            comments(true, famComments, true);
        else
            CommentHead = 0;
        if (sv.withSpouse && !sv.printedBefore) {
            run.personPage[static_cast<size_t>(spouse)] = -CurPage.LastPage;
            run.personLine[static_cast<size_t>(spouse)] = static_cast<int>(CurPage.LastLine);
        }
        if (!(CurOptions.MarriedMode & 2)) break;
    }
    PersonBuf = self;
}

void entry(int type) {
    const int id = DescendantBuf.PersonId;
    run.person = std::abs(id);
    run.repeat = id < 0;
    run.ancestor = type == 1 || type == 2;
    run.flags = run.ancestor ? (AncestorBuf.Flags & 15) : DescendantBuf.Flags;
    run.level = run.ancestor ? 0 : EntryLevelBuf.Level;
    run.generationsUp = std::abs(WalkLevelBuf.Gen);
    run.netGeneration = run.level - run.generationsUp;
    if (run.person <= 0 || run.person >= static_cast<int>(run.personPage.size())) return;
    LineValues v;
    v.pageSeen = run.personPage[static_cast<size_t>(run.person)];
    v.lineSeen = run.personLine[static_cast<size_t>(run.person)];
    v.printedBefore = v.pageSeen != 0;
    if (!v.printedBefore || run.level == 0) run.relationNumber += 1;

    if (CurPage.LineNo > 0 &&
        (CurOptions.BlankLines != 0 || (run.ancestor && run.deepestLevel > 0))) {
        LineBuf = space(LineBuf.size());
        PrintLine();
    }
    if (run.ancestor) run.ahnentafel = AncestorBuf.Ahnentafel;

    CurPage.LastPage = 0;
    CurPage.LastLine = 0;
    CurPage.RefPerson = run.person;
    CurPage.RefKind = 1;
    QueueReference();
    CommentHead = PersonBuf.FirstComment;
    const int eventChain = PersonBuf.FirstEvent;
    vitals(v);
    const NameREC self = PersonBuf;

    int familyComments = 0;
    bool spouseLines = false;
    RelrBlocks.CurPerson = run.person;
    RelrBlocks.CurFamily = 0;
    if (CurOptions.MarriedMode != 0) marriageOfEntry(v, self, familyComments, spouseLines);
    if (v.familyOn) {
        int sy = 0, smd = 0;
        if (v.spouseId > 0) {
            GetNameRec(v.spouseId);
            if (RetCode == -1) {
                sy = PersonBuf.DeathYear;
                smd = PersonBuf.DeathMD;
            }
            PersonBuf = self;
        }
        duration(v, sy, smd);
    }
    if (run.ancestor) {
        run.prevAhnentafel = run.ahnentafel;
        run.prevPerson = run.person;
    }

    if (CurOptions.ShowRelation != 0) {
        if (run.level > 0 && v.printedBefore) {
            v.rel = ">" + pageLineText(v.pageSeen, v.lineSeen);
        } else {
            v.rel = RelationshipText("M", self.Sex, -run.generationsUp, run.netGeneration,
                                     RelationNames);
            if (run.extraMark && (run.flags & 5)) v.rel = "*" + v.rel;
        }
    }
    printLine(v);
    finishLine();
    const bool notes = CurOptions.Comments != 0 && !v.printedBefore && !run.repeat;
    if (notes)
        comments(true, familyComments, false);
    else
        CommentHead = 0;
    if (notes) events(eventChain);

    if (!v.printedBefore || v.pageSeen < 0) {
        run.personPage[static_cast<size_t>(run.person)] = CurPage.LastPage;
        run.personLine[static_cast<size_t>(run.person)] = static_cast<int>(CurPage.LastLine);
    }

    if (spouseLines && run.deepestLevel > 0 && !(run.repeat && run.level > 0))
        printSpouseLines(self);
    FlushLine();
}

} // namespace

void PrintRelativeReport(int kind) {
    run = Run{};
    const std::string code = kind == 1 ? "ARPT" : kind == 2 ? "DRPT" : "RRPT";
    BeginReport(code);
    if (RetCode != -1) return;
    if (!openReportFiles(kind)) {
        endReportFiles();
        return;
    }
    run.deepestLevel = WorkHeader.HighLevel;
    int type = 0;
    int32_t pos = 0;
    WalkWorkFile("BASE", type, pos);
    if (type != 1) {
        endReportFiles();
        return;
    }
    MsgValues.Subject = fixed(rtrim(FormatName(1)), 52);

    bool generationOrder = true;
    CurOptions.Lineage = 0;
    if (run.deepestLevel > 0) {
        ShowMsg("RELRM011");
        if (ReplyKey == 27) return endReportFiles();
        generationOrder = LastReply == "1";
        if (!generationOrder) {
            ShowMsg("RELRM012");
            if (ReplyKey == 27) return endReportFiles();
            CurOptions.Lineage = LastReply == "2" ? 0 : -1;
        }
    }
    ShowMsg("RELRM013");
    if (ReplyKey == 27) return endReportFiles();
    CurOptions.FreeForm = LastReply == "2" ? -1 : 0;
    CurOptions.LifeLine = LastReply == "3" ? -1 : 0;
    run.freeForm = CurOptions.FreeForm != 0;
    run.lifeLine = CurOptions.LifeLine != 0;
    if (run.lifeLine) {
        TimeLineFirst = TimeLineLast = 0;
        for (;;) {
            GetTLYears(TimeLineFirst, TimeLineLast);
            if (ReplyKey == 27 && TimeLineFirst == 0 && TimeLineLast == 0) return endReportFiles();
            if (TimeLineFirst < TimeLineLast) break;
            MsgPause(0);
        }
    }

    LayoutReportColumns();
    if (RetCode != -1) return endReportFiles();
    run.ageMode2 = CurOptions.AgeMode == 2;
    run.idsMoved = CurOptions.ShowIds == 2;
    CurOptions.ShowIds = CurOptions.ShowIds != 0 ? -1 : 0;
    OpenReportOutput();
    if (RetCode != -1) return endReportFiles();
    WorkHeader.Options = (WorkHeader.Options & ~3) | (generationOrder ? 1 : 2);

    BuildTitleLine();
    run.tSpouse = namedText("SPOUSE");
    run.tYears = namedText("YEARS");
    run.tAtAge = namedText("ATAGE");
    run.tUnknown = namedText("UNKNOWN");
    run.tSeePrior = namedText("SEEPRIOR");
    run.tLine = namedText("LINE");
    RelrBlocks.SpouseOrder = 0;
    if (CurOptions.MarriedMode & 2) RelrBlocks.SpouseOrder = rptOption("SP12") == 1 ? -1 : 0;
    run.extraMark = rptOption("EXAD") == 1;
    if (run.lifeLine) run.bar.setup(slotWidth(SlotLifeBar), TimeLineFirst, TimeLineLast);
    if (run.freeForm) CurPage.CommentIndent = 0;
    run.secondLine = space(512);

    int passes = 0;
    do {
        ShowMsg("XXXXM015");
        const size_t persons = static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1;
        run.personPage.assign(persons, 0);
        run.personLine.assign(persons, 0);
        ReplyKey = 0;
        run.relationNumber = 0;
        run.lastGen = -1;
        run.prevAhnentafel = 0;
        run.prevPerson = 0;
        CurPage.LinePerson = 0;
        WalkWorkFile("BASE", type, pos);
        if (type != 1) break;
        while (type >= 1 && type <= 8) {
            entry(type);
            if (ReplyKey == 27) break;
            WalkWorkFile("NEXT", type, pos);
        }
        ClearMsg();
        EndReport();
    } while (OutDest.NextPass == -1 && ++passes < 1000);
    CloseFamilyFile();
    run.personPage.assign(1, 0);
    run.personLine.assign(1, 0);
}

} // namespace kv
