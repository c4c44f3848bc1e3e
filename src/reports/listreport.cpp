// The person list LIST: one entry per selected person, in the name index's order or by
// record id, in columns, as a sentence after the name, or with a LifeLine bar; each entry
// with the relationship to the base person of the current work file, a line per spouse,
// the comments, the events and the latest residence.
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
#include "output/reffile.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "reports/columnfit.h"
#include "reports/linetext.h"
#include "reports/listprog.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/residence.h"
#include "store/selectfile.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

namespace {

// The time line last asked for (0 until the first LifeLine run).
int LifeFirst = 0, LifeLast = 0;

const bool registered = (registerStateReset([] { LifeFirst = LifeLast = 0; }), true);

// A person's relationship in the current work file.
struct Relation {
    bool known = false;
    int g = 0, level = 0; // minus the generations up to the entry's root; the entry's level
    bool mark = false;    // an adopted or extra link
};

// What one run keeps.
struct Run {
    bool freeForm = false, lifeLine = false, idsOwnLine = false;
    bool children = false, residence = false, european = false;
    bool idOrder = false;  // record-id order
    int soundexSource = 0; // 0 record-id order (the surname), else the index key's field
    std::vector<Relation> relations;
    std::string tSpouse, tYears, tAtAge, tUnknown;
    std::string secondLine;
    LifeLineBar bar;
    int commentIndent = 0;
};
Run run;

// The line being built: a person line, or a spouse line showing one partner.
struct LineValues {
    bool spouseLine = false;
    bool hasPerson = false;  // the person line, or a known partner
    bool hasPartner = false; // a family stands on the line
    int partner = 0;
    std::string rel;
    std::string bd, bp, dd, dp, age;
    int children = 0;
    // The family on the line.
    int marrYear = 0, marrMD = 0;
    std::string marrPlace;
    MarriageLength length;
    int familyComments = 0;
};

int slotWidth(int slot) {
    return LabelWidths[static_cast<size_t>(slot)];
}

void cell(std::string& line, int start, int width, const std::string& text) {
    if (start > 0 && width > 0) setMid(line, start, text, width);
}

void vitals(LineValues& v) {
    readVitals(v.bd, v.bp, v.dd, v.dp, v.age);
}

// The children of the person in PersonBuf along the child chain (PersonBuf kept).
int countChildren() {
    const NameREC self = PersonBuf;
    int count = 0, child = self.FirstChild;
    const int limit = std::max(NameHeader.Highest, 1);
    while (child > 0 && count < limit) {
        GetNameRec(child);
        if (RetCode != -1) break;
        count += 1;
        if (PersonBuf.Father == self.Id)
            child = PersonBuf.NextFatherChild;
        else if (PersonBuf.Mother == self.Id)
            child = PersonBuf.NextMotherChild;
        else
            break;
    }
    PersonBuf = self;
    return count;
}

// The relationship table from the current work file; false when the file does not open.
bool readRelations() {
    const bool extraMark = rptOption("EXAD") == 1;
    // No work file built yet: the column is left out without a word; a file that is there
    // but does not open says why.
    OpenWorkFile("READQ", 0);
    if (RetCode != -1 && fileExists(rtrim(MsgValues.FileName))) OpenWorkFile("READ", 0);
    if (RetCode != -1) {
        closeAll();
        return false;
    }
    run.relations.assign(static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1, Relation{});
    ShowMsg("XXXXM064");
    int type = 0;
    int32_t pos = 0;
    WalkWorkFile("BASE", type, pos);
    while (type >= 1 && type <= 8) {
        const int id = DescendantBuf.PersonId;
        const bool ancestor = type == 1 || type == 2;
        if (id > 0 && id < static_cast<int>(run.relations.size())) {
            Relation& r = run.relations[static_cast<size_t>(id)];
            const int level = ancestor ? 0 : EntryLevelBuf.Level;
            if (!r.known || level == 0) {
                r.known = true;
                // Generations up are negative, as the relationship words take them.
                r.g = -std::abs(WalkLevelBuf.Gen);
                r.level = level;
                const int flags = ancestor ? (AncestorBuf.Flags & 15) : DescendantBuf.Flags;
                r.mark = extraMark && (flags & 5) != 0;
            }
        }
        WalkWorkFile("WRKREC", type, pos);
    }
    ClearMsg();
    closeAll();
    return true;
}

std::string relationCell(int id, const std::string& sex) {
    if (id <= 0 || id >= static_cast<int>(run.relations.size())) return "";
    const Relation& r = run.relations[static_cast<size_t>(id)];
    // The base person's own cell stays empty: the list is of the base's relatives.
    if (!r.known || (r.g == 0 && r.level == 0)) return "";
    const std::string words = RelationshipText("M", sex, r.g, r.level + r.g, RelationNames);
    return (r.mark ? "*" : "") + words;
}

// The Soundex source of the line's person: the surname as the name shows it, the given
// names or a place.
std::string soundexCell(const LineValues& v) {
    std::string source;
    switch (run.soundexSource) {
    case 2:
        source = PersonBuf.Given;
        break;
    case 6:
        source = v.bp;
        break;
    case 7:
        source = v.dp;
        break;
    default:
        source = SurnameText;
        break;
    }
    std::string code(4, ' ');
    SoundexCode(rtrim(source), code);
    return code;
}

// A cell of the columns before the name or after it.
void dataCell(std::string& line, int slot, int s, const LineValues& v) {
    const int cw = slotWidth(slot);
    const bool below = CurOptions.PlacesBelow == -1;
    const bool marriageLine = v.hasPartner || v.spouseLine;
    const bool ageShown = CurOptions.AgeMode != 2 || v.length.endKnown;
    switch (slot) {
    case ListSlotRelation:
        cell(line, s, cw, v.spouseLine ? " " : v.rel);
        break;
    case ListSlotId:
        if (v.hasPerson && (!v.spouseLine || (!run.freeForm && !run.idOrder)))
            cell(line, s, cw, RecNoText(PersonBuf.Id, 5));
        break;
    case ListSlotFatherId:
        if (v.hasPerson)
            cell(line, s, cw + 1, RecNoText(PersonBuf.Father, 5) + QualifierMark("FID"));
        break;
    case ListSlotMotherId:
        if (v.hasPerson)
            cell(line, s, cw + 1, RecNoText(PersonBuf.Mother, 5) + QualifierMark("MID"));
        break;
    case ListSlotSpouseId:
        // A family without a partner has no spouse id to show.
        if (v.hasPartner && v.partner > 0) cell(line, s, cw, RecNoText(v.partner, 5));
        break;
    case ListSlotSex:
        if (v.hasPerson) cell(line, s, cw, mid(genderEntry(), 2, 1));
        break;
    case ListSlotAge:
        if (v.hasPerson && (CurOptions.AgeMode != 2 || PersonBuf.DeathYear > 0) &&
            trim(v.age) != "??")
            cell(line, s, cw, rightIn(trim(v.age), cw));
        break;
    case ListSlotBirthDate:
    case ListSlotBirthBelow:
        if (v.hasPerson && PersonBuf.BirthYear > 0) cell(line, s, cw, v.bd);
        if (v.hasPerson && slot == ListSlotBirthBelow) cell(run.secondLine, s, cw, rtrim(v.bp));
        break;
    case ListSlotBirthPlace:
        if (v.hasPerson) cell(below ? run.secondLine : line, s, cw, rtrim(v.bp));
        break;
    case ListSlotMarriageDate:
    case ListSlotMarriageBelow:
        if (marriageLine && v.marrYear > 0) {
            cell(line, s, cw, DateMonthText(v.marrMD, v.marrYear, 1));
            if (below && CurOptions.AgeMode != 0 && ageShown && !v.length.years.empty()) {
                setMid(line, s + 12, right(v.length.years, 3), 3);
                setMid(line, s + 15, v.length.mark, 1);
                setMid(line, s + 17, run.tYears, 5);
            }
        }
        if (marriageLine && slot == ListSlotMarriageBelow) cell(run.secondLine, s, cw, v.marrPlace);
        break;
    case ListSlotMarriagePlace:
        if (marriageLine && !v.marrPlace.empty())
            cell(below ? run.secondLine : line, s, cw, v.marrPlace);
        break;
    case ListSlotMarriageYears:
        if (marriageLine && v.marrYear > 0 && ageShown && !v.length.years.empty())
            cell(line, s, cw + 1, v.length.years + v.length.mark);
        break;
    case ListSlotDeathDate:
    case ListSlotDeathBelow:
        if (v.hasPerson && PersonBuf.DeathYear > 0 && PersonBuf.DeathYear < 9999)
            cell(line, s, cw, v.dd);
        if (v.hasPerson && slot == ListSlotDeathBelow) cell(run.secondLine, s, cw, rtrim(v.dp));
        break;
    case ListSlotDeathPlace:
        if (v.hasPerson) cell(below ? run.secondLine : line, s, cw, rtrim(v.dp));
        break;
    case ListSlotLifeYears:
        lifeYearsCell(line, s);
        break;
    case ListSlotLifeBar:
        run.bar.draw(line, s, cw);
        break;
    case ListSlotSoundex:
        if (v.hasPerson && (run.idOrder || !v.spouseLine)) cell(line, s, cw, soundexCell(v));
        break;
    case ListSlotChildren:
        if (v.children > 0) cell(line, s, cw, rightIn(numText(v.children), cw));
        break;
    default:
        break;
    }
}

// The sentence after the name in free form.
void freeText(const LineValues& v) {
    std::string t;
    auto label = [](int slot) { return trim(labelText(slot)); };
    const bool marriageLine = v.hasPartner || v.spouseLine;
    if (v.hasPerson && CurOptions.ShowSex != 0) t += ", " + trim(mid(genderEntry(), 3));
    const std::string age = trim(v.age);
    if (v.hasPerson && CurOptions.AgeMode == 1 && PersonBuf.DeathYear == 0 && !age.empty() &&
        age != "??")
        t += ", " + label(ListSlotAge) + " " + age;
    const bool dates = CurOptions.DateMode != 0;
    const bool places = CurOptions.PlaceMode != 0;
    if (v.hasPerson) {
        const std::string date = dates ? trim(v.bd) : "", place = places ? trim(v.bp) : "";
        if (!date.empty() || place.size() > 1) {
            t += ", " + label(ListSlotBirthDate);
            if (!date.empty()) t += " " + date;
            if (!place.empty()) t += " " + label(ListSlotBirthPlace) + " " + place;
        }
    }
    if (marriageLine) {
        const bool dated = dates && (v.marrYear > 0 || v.marrMD > 0);
        const std::string place = places ? v.marrPlace : "";
        if (dated || place.size() > 1) {
            t += ", " + label(ListSlotMarriageDate);
            if (dated) t += " " + trim(DateMonthText(v.marrMD, v.marrYear, 0));
            if (!place.empty()) t += " " + label(ListSlotMarriagePlace) + " " + place;
            if (v.marrYear > 0 && CurOptions.AgeMode != 0 && !v.length.years.empty() &&
                (CurOptions.AgeMode != 2 || v.length.endKnown))
                t += " " + label(ListSlotMarriageYears) + " " + trim(v.length.years) +
                     rtrim(v.length.mark) + " " + run.tYears;
        }
    }
    if (v.hasPerson) {
        const std::string date = dates && PersonBuf.DeathYear > 0 ? trim(v.dd) : "";
        const std::string place = places ? trim(v.dp) : "";
        if (!date.empty() || place.size() > 1) {
            t += ", " + label(ListSlotDeathDate);
            if (!date.empty()) t += " " + date;
            if (!place.empty()) t += " " + label(ListSlotDeathPlace) + " " + place;
            if (!age.empty() && age != "??" && CurOptions.AgeMode != 0)
                t += " " + run.tAtAge + " " + age;
        }
    }
    if (run.children && v.children > 0)
        t += "; " + numText(v.children) + " " +
             label(v.children == 1 ? ListSlotChildren : ListSlotChildrenPlural);
    if (!t.empty()) {
        WrapBuf = t;
        WrapText();
    }
}

// The ids on a line of their own under the name.
void idsLine(int at, const LineValues& v) {
    std::string t = labelText(ListSlotId) + "=" + RecNoText(PersonBuf.Id, 5);
    if (ListPPID)
        t += "  " + labelText(ListSlotFatherId) + "=" + RecNoText(PersonBuf.Father, 5) +
             QualifierMark("FID") + "  " + labelText(ListSlotMotherId) + "=" +
             RecNoText(PersonBuf.Mother, 5) + QualifierMark("MID");
    if ((CurOptions.MarriedMode & 1) && v.hasPartner)
        t += "  " + labelText(ListSlotSpouseId) + "=" + RecNoText(v.partner, 5);
    setMid(run.secondLine, at, t);
}

// Builds the line into LineBuf; in free form it is wrapped as it goes.
void buildLine(LineValues& v) {
    std::string& line = LineBuf;
    line = space(std::max<size_t>(line.size(), static_cast<size_t>(CurPage.TotalWidth) + 1));
    if (run.secondLine.size() < line.size()) run.secondLine = space(line.size());
    int nameCol = 0;
    for (int i = 1; i <= CurPage.LabelCount; ++i)
        if (ListColumns[static_cast<size_t>(i)] == ListSlotName) nameCol = i;
    for (int i = 1; i <= CurPage.FirstLabel; ++i) {
        const int slot = ListColumns[static_cast<size_t>(i)];
        const int s = ListColumnStarts[static_cast<size_t>(i)];
        if (slot > 0 && s > 0) dataCell(line, slot, s, v);
    }
    int ns = nameCol ? ListColumnStarts[static_cast<size_t>(nameCol)] : 0;
    if (ns <= 0) {
        // No name column: the columns follow the leading ones.
        for (int i = CurPage.FirstLabel + 1; i <= CurPage.LabelCount; ++i) {
            const int slot = ListColumns[static_cast<size_t>(i)];
            const int s = ListColumnStarts[static_cast<size_t>(i)];
            if (slot > 0 && s > 0) dataCell(line, slot, s, v);
        }
        EntryIndent = 1;
        return;
    }
    int w = slotWidth(ListSlotName);
    if (v.spouseLine) {
        int shift = CurOptions.BlankLines == -1 ? 0 : run.commentIndent;
        if (!run.tSpouse.empty()) shift += 2;
        ns += shift;
        w -= shift;
        if (!run.tSpouse.empty()) {
            cell(line, ns, std::max(w, 0), run.tSpouse);
            const int used = static_cast<int>(run.tSpouse.size()) + 1;
            ns += used;
            w -= used;
        }
    }
    const std::string name = v.hasPerson ? rtrim(FormatName(0)) : "(" + run.tUnknown + ")";
    EntryIndent = ns;
    CurPage.ContIndent = ns + 2 + (run.freeForm && !v.spouseLine ? run.commentIndent : 0);
    if (run.idsOwnLine && v.hasPerson) idsLine(ns + 3, v);
    if (run.freeForm) {
        CurPage.LineLen = ns;
        WrapBuf = name;
        WrapText();
        freeText(v);
        return;
    }
    cell(line, ns, std::max(w, 0), name);
    for (int i = nameCol + 1; i <= CurPage.LabelCount; ++i) {
        const int slot = ListColumns[static_cast<size_t>(i)];
        const int s = ListColumnStarts[static_cast<size_t>(i)];
        if (slot > 0 && s > 0) dataCell(line, slot, s, v);
    }
}

// The latest residence under its line: "*" for a past address, the phone and the address.
void residenceLine() {
    const AddressParts a = addressParts();
    std::string t;
    if (AddrBuf.ToYear > 0 || AddrBuf.ToMD > 0) t += "*";
    if (!a.phone.empty()) t += trim(labelText(ListSlotPhone)) + ": " + a.phone + "  ";
    t += trim(labelText(ListSlotAddress)) + ": ";
    auto part = [&](const std::string& p, const char* after) {
        if (!p.empty()) t += p + after;
    };
    part(a.line1, ", ");
    part(a.line2, ", ");
    if (run.european) {
        part(a.postal, " ");
        part(a.town, ", ");
        part(a.state, ", ");
    } else {
        part(a.town, ", ");
        part(a.state, " ");
        part(a.postal, ", ");
    }
    part(a.country, ", ");
    t = rtrim(t);
    if (!t.empty() && t.back() == ',') t.pop_back();
    LineBuf = space(LineBuf.size());
    CurPage.LineLen = EntryIndent + 2;
    CurPage.ContIndent = EntryIndent + 4;
    WrapBuf = t;
    WrapText();
    FlushLine();
    if (CurOptions.Comments != 0 && AddrBuf.FirstComment != 0) {
        int chain = AddrBuf.FirstComment, printed = 0;
        CurPage.WrapWidth = CurPage.TextWidth - CurPage.CommentIndent;
        PrintComments(chain, printed);
    }
    FlushLine();
}

// Prints the line and what follows it: the second line, comments, events, residence.
void finishLine(const LineValues& v, int eventChain) {
    if (!run.freeForm) {
        FlushLine();
        if (CurOptions.PlacesBelow == -1 || run.idsOwnLine) {
            if (!trim(run.secondLine).empty()) {
                LineBuf = padTo(run.secondLine, LineBuf.size());
                FlushLine();
            }
            run.secondLine = space(run.secondLine.size());
        }
    }
    if (CurOptions.Comments != 0)
        printLineComments(v.familyComments, v.spouseLine);
    else
        CommentHead = 0;
    FlushLine();
    if (ListEvents && !v.spouseLine) printEvents(ListBlocks, eventChain);
    if (run.residence && ResidenceAddress != 0 &&
        (!(CurOptions.MarriedMode & 2) || ResidencePartner == CurPage.LinePerson)) {
        GetAddressRec(ResidenceAddress);
        if (RetCode == -1) residenceLine();
    }
}

// The family step: CurFamily's values onto the line, its partner read; FamilyBuf, PersonBuf
// and the family walk move on. self is the listed person.
void familyStep(LineValues& v, const NameREC& self) {
    GetMiscRec(ListBlocks.CurFamily);
    if (RetCode != -1) {
        ListBlocks.CurFamily = 0;
        return;
    }
    const FamilyREC fam = FamilyBuf;
    v.hasPartner = true;
    v.familyComments = fam.FirstComment;
    v.marrYear = fam.MarrYear;
    v.marrMD = fam.MarrMD;
    v.partner = fam.Partner1 == self.Id ? fam.Partner2 : fam.Partner1;
    CurPage.LinePerson = v.partner;
    if (CurOptions.PlaceMode != 0) v.marrPlace = marriagePlace();
    if (CurOptions.MarriedMode & 2)
        NextSpouse(ListBlocks);
    else
        ListBlocks.CurFamily = 0;
    int partnerDeathYear = 0, partnerDeathMD = 0;
    PersonBuf = NameREC{};
    if (v.partner > 0) {
        GetNameRec(v.partner);
        if (RetCode == -1) {
            partnerDeathYear = PersonBuf.DeathYear;
            partnerDeathMD = PersonBuf.DeathMD;
            if (v.spouseLine) {
                v.hasPerson = true;
                vitals(v);
                partnerDeathYear = PersonBuf.DeathYear;
                partnerDeathMD = PersonBuf.DeathMD;
                if (CurOptions.MarriedMode & 2) CommentHead = PersonBuf.FirstComment;
            }
        } else {
            PersonBuf = NameREC{};
        }
    }
    if (!v.spouseLine) PersonBuf = self;
    if (CurOptions.AgeMode != 0)
        v.length = marriageLength(v.marrMD, v.marrYear, fam.EndMD, fam.EndYear, partnerDeathMD,
                                  partnerDeathYear, self.DeathMD, self.DeathYear,
                                  slotWidth(ListSlotMarriageYears), CurOptions.AgeMode == 2);
    FamilyBuf = fam;
}

// One listed person with its spouse lines.
void listPerson(int id) {
    GetNameRec(id);
    if (RetCode != -1) return;
    ListBlocks.CurPerson = id;
    if (run.residence) FindLatestResidence();
    LineValues v;
    v.hasPerson = true;
    if (CurOptions.ShowRelation != 0) v.rel = relationCell(id, PersonBuf.Sex);
    if (CurOptions.BlankLines != 0 && CurPage.LineNo > 0) {
        LineBuf = space(LineBuf.size());
        PrintLine();
    }
    const Relation rel = id < static_cast<int>(run.relations.size())
                             ? run.relations[static_cast<size_t>(id)]
                             : Relation{};
    CurPage.LastPage = 0;
    CurPage.LastLine = 0;
    CurPage.RefPerson = id;
    CurPage.RefKind = 1;
    RefEntryBuf.Info1 = std::abs(rel.g) & 255;
    RefEntryBuf.Info2 = rel.level & 255;
    QueueReference();
    CommentHead = PersonBuf.FirstComment;
    const int eventChain = PersonBuf.FirstEvent;
    vitals(v);
    if (run.children) v.children = countChildren();
    const NameREC self = PersonBuf;
    CurPage.LinePerson = 0;
    ListBlocks.CurFamily = self.FirstFamily;
    if (CurOptions.MarriedMode != 0) {
        if ((CurOptions.MarriedMode & 1) && ListBlocks.CurFamily != 0) familyStep(v, self);
        if (CurOptions.MarriedMode & 2) BuildSpouseList(ListBlocks);
    }
    PersonBuf = self;
    buildLine(v);
    finishLine(v, eventChain);
    if (ReplyKey == 27) return;
    if (CurOptions.MarriedMode & 2) {
        CurPage.RefKind = 3;
        int guard = 0;
        const int32_t limit = std::max<int32_t>(RecNoToLong(MiscHeader.Highest), 1);
        while (ListBlocks.CurFamily != 0 && ReplyKey != 27 && guard++ < limit) {
            CurPage.LastPage = 0;
            CurPage.LastLine = 0;
            LineValues sv;
            sv.spouseLine = true;
            sv.children = v.children;
            familyStep(sv, self);
            if (!sv.hasPartner) break;
            if (sv.hasPerson) {
                CurPage.RefPerson = sv.partner;
                RefEntryBuf.Info1 = RefEntryBuf.Info2 = 0;
                QueueReference();
            } else {
                CommentHead = 0;
            }
            buildLine(sv);
            finishLine(sv, 0);
            PersonBuf = self;
        }
    }
    FlushLine();
}

// The start questions: the form (with the time line for LifeLine) and the order. False on
// Esc or an index file that does not read.
bool askForm() {
    for (;;) {
        ShowMsg("LISTM007");
        if (ReplyKey == 27) return false;
        CurOptions.FreeForm = LastReply == "2" ? -1 : 0;
        CurOptions.LifeLine = LastReply == "3" ? -1 : 0;
        if (CurOptions.LifeLine == 0) break;
        bool back = false;
        for (;;) {
            GetTLYears(LifeFirst, LifeLast);
            if (ReplyKey == 27) {
                back = true;
                break;
            }
            if (LifeFirst < LifeLast) break;
        }
        if (!back) break;
    }
    run.freeForm = CurOptions.FreeForm != 0;
    run.lifeLine = CurOptions.LifeLine != 0;
    MsgValues.Subject = run.freeForm ? "Free Form" : run.lifeLine ? "LifeLine" : "Detail";
    ShowMsg("LISTM008");
    if (ReplyKey == 27) return false;
    IndexOrder = LastReply == "1" ? -1 : 0;
    return true;
}

// The persons to walk in the order chosen: their count.
int readOrder() {
    if (IndexOrder != 0) {
        OrderList.assign(static_cast<size_t>(std::max(NameHeader.Highest, 0)) + 1, 0);
        OpenIndexFile("READ");
        closeAll();
        if (RetCode != -1) return -1;
        return IndexHeader.Entries;
    }
    KeyCount = 1;
    IndexKeys.assign(MaxIndexKeys + 1, 0);
    IndexKeys[1] = 2304;
    CurOptions.ShowIds = -1;
    return NameHeader.Highest;
}

} // namespace

void PrintListReport() {
    run = Run{};
    auto finish = [] {
        closeAll();
        SysState.FamilyOpen = 0;
    };
    BeginReport("LIST");
    if (RetCode != -1) return finish();
    if (!askForm()) return finish();
    int count = readOrder();
    if (count < 0) return finish();
    if (CurOptions.ShowRelation != 0 && !readRelations()) CurOptions.ShowRelation = 0;
    OpenFamilyFile("READ");
    if (RetCode != -1) return finish();
    LayoutListColumns();
    if (RetCode != -1) return finish();
    // The layout may have turned an index by record id into record-id order.
    if (IndexOrder == 0) count = NameHeader.Highest;
    const int F = KeyCount >= 1 ? (IndexKeys[1] & 0xFFFF) / 256 : 0;
    run.idOrder = IndexOrder == 0;
    run.soundexSource = run.idOrder ? 0 : (F == 2 || F == 6 || F == 7) ? F : 1;
    run.children = rptOption("#CH") == 1;
    run.residence = rptOption("LRES") == 1;
    run.european = rptOption("EURA") == 1;
    run.idsOwnLine = CurOptions.ShowIds == 2;
    CurOptions.ShowIds = CurOptions.ShowIds != 0 ? -1 : 0;
    const size_t keep = LineBuf.size();
    OpenReportOutput();
    if (RetCode != -1) return finish();
    LineBuf = space(std::max<size_t>(keep, 512));
    run.secondLine = space(LineBuf.size());
    buildColumnTitleLine(ListColumns, ListColumnStarts, LifeFirst, LifeLast);
    run.tSpouse = namedText("SPOUSE");
    run.tYears = namedText("YEARS");
    run.tAtAge = namedText("ATAGE");
    run.tUnknown = namedText("UNKNOWN");
    ListBlocks.SpouseOrder = 0;
    if (CurOptions.MarriedMode & 2) ListBlocks.SpouseOrder = rptOption("SP12") == 1 ? -1 : 0;
    run.commentIndent = CurPage.CommentIndent;
    if (run.freeForm) CurPage.CommentIndent = 0;
    if (run.lifeLine) run.bar.setup(slotWidth(ListSlotLifeBar), LifeFirst, LifeLast);

    int passes = 0;
    try {
        do {
            ShowMsg("XXXXM015");
            ReplyKey = 0;
            CurPage.LinePerson = 0;
            for (int i = 1; i <= count && ReplyKey != 27; ++i) {
                const int id = IndexOrder != 0 ? (i < static_cast<int>(OrderList.size())
                                                      ? OrderList[static_cast<size_t>(i)]
                                                      : 0)
                                               : i;
                if (id < 1 || id >= static_cast<int>(SelFlags.size())) continue;
                if ((SelFlags[static_cast<size_t>(id)] & ListSelMask) == 0) continue;
                listPerson(id);
            }
            ClearMsg();
            EndReport();
        } while (OutDest.NextPass == -1 && ++passes < 1000);
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM098", e.Number, 0);
        EndReport();
    }
    CurPage.CommentIndent = run.commentIndent;
    CloseFamilyFile();
    OrderList.assign(1, 0);
    finish();
}

} // namespace kv
