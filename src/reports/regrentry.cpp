// Register entries: the section settings and label slots of the register, and the entry of
// one person: the person paragraph with number, line of descent, name, vital data and
// parents, the comments and events, and in full form the marriage paragraphs, the list of
// children, the addresses and the records.
#include "reports/regr.h"

#include "base/state.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/text.h"
#include "reports/linetext.h"
#include "store/attachedchains.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <cstdlib>

namespace kv {

namespace {

// The texts of a person, spouse or child: name and vital data, trimmed.
struct PersonBlock {
    int id = 0;
    std::string name, birthDate, birthPlace, deathDate, deathPlace;
};

PersonBlock personBlock() {
    PersonBlock b;
    b.id = PersonBuf.Id;
    b.name = rtrim(FormatName(0));
    std::string bd(12, ' '), bp(41, ' '), dd(12, ' '), dp(41, ' '), age;
    GetVitals(bd, bp, dd, dp, age);
    b.birthDate = trim(bd);
    b.birthPlace = trim(bp);
    b.deathDate = trim(dd);
    b.deathPlace = trim(dp);
    return b;
}

// A parent's texts: name, birth and death date and the age at death.
struct ParentBlock {
    int id = 0;
    std::string name, birthDate, deathDate, age;
};

ParentBlock parentBlock(int id) {
    ParentBlock b;
    if (id == 0) return b;
    GetNameRec(id);
    if (RetCode != -1) return b;
    b.id = id;
    b.name = rtrim(FormatName(0));
    std::string bd(12, ' '), bp, dd(12, ' '), dp, age;
    GetVitals(bd, bp, dd, dp, age);
    b.birthDate = trim(bd);
    b.deathDate = trim(dd);
    if (PersonBuf.DeathYear > 0 && PersonBuf.DeathYear < 9999 && PersonBuf.BirthYear > 0)
        b.age = trim(AgeText(PersonBuf.BirthMD, PersonBuf.BirthYear, PersonBuf.DeathMD,
                             PersonBuf.DeathYear));
    return b;
}

std::string idText(int id) {
    return trim(RecNoText(id, 5));
}

// A label followed, after one blank, by its value (the label alone when the value is empty).
void labelled(std::string& t, int slot, const std::string& value) {
    t += labelText(slot);
    if (!value.empty()) t += " " + value;
}

void vitalsText(std::string& t, const PersonBlock& b) {
    if (!b.birthDate.empty() || !b.birthPlace.empty()) {
        labelled(t, 8, b.birthDate);
        if (!b.birthPlace.empty()) labelled(t, 9, b.birthPlace);
    }
    if (!b.deathDate.empty() || !b.deathPlace.empty()) {
        labelled(t, 10, b.deathDate);
        if (!b.deathPlace.empty()) labelled(t, 11, b.deathPlace);
    }
}

void wrap(std::string& t) {
    WrapBuf = t;
    WrapText();
    t.clear();
}

// A father's (slot 6) or mother's (slot 7) sentence, continuing the paragraph.
void parentSentence(const ParentBlock& b, int slot, int refKind) {
    if (b.id == 0) return;
    std::string t = labelText(slot);
    if (CurOptions.ShowIds != 0) t += " (" + labelText(2) + idText(b.id) + ")";
    t += " " + b.name;
    if (!b.birthDate.empty()) labelled(t, 8, b.birthDate);
    if (!b.deathDate.empty() && left(b.deathDate, 3) != "999") {
        labelled(t, 10, b.deathDate);
        if (!b.age.empty()) labelled(t, 12, b.age);
    }
    CurPage.RefPerson = b.id;
    CurPage.RefKind = refKind;
    wrap(t);
}

bool inFile(int person) {
    return person > 0 && person < static_cast<int>(RegRelCode.size()) &&
           RegRelCode[static_cast<size_t>(person)].InFile;
}

// "[n]" of a numbered ancestor, read from its work-file entry; empty for anyone else.
std::string ancestorNumber(int person) {
    if (!inFile(person) || RegNumbers[static_cast<size_t>(person)] == 0 ||
        RegRelCode[static_cast<size_t>(person)].Level != 0)
        return "";
    const NameREC saved = PersonBuf;
    const AncestorREC savedAncestor = AncestorBuf;
    const DescendantREC savedEntry = DescendantBuf;
    int type = 0;
    int32_t pos = RegWorkPos[static_cast<size_t>(person)];
    WalkWorkFile("RELREC", type, pos);
    const std::string text = RetCode == -1 ? "[" + ahnentafelText(AncestorBuf.Ahnentafel) + "]" : "";
    AncestorBuf = savedAncestor;
    DescendantBuf = savedEntry;
    PersonBuf = saved;
    return text;
}

// Number of children of the person in PersonBuf along its child chain.
int childCount() {
    const NameREC self = PersonBuf;
    int n = 0, child = self.FirstChild;
    while (child != 0 && n <= NameHeader.Highest) {
        GetNameRec(child);
        if (RetCode != -1) break;
        n += 1;
        child = PersonBuf.Father == self.Id ? PersonBuf.NextFatherChild : PersonBuf.NextMotherChild;
    }
    PersonBuf = self;
    return n;
}

char markChar(int mark) {
    return mark == 1 ? '*' : mark == 2 ? '?' : ' ';
}

bool escaped() {
    return ReplyKey == 27;
}

// Step 10 and 11: the person paragraph and the parents' sentences.
void personParagraph(int p, const PersonBlock& me, const ParentBlock& father,
                     const ParentBlock& mother) {
    CurPage.LineLen = 1;
    CurPage.ContIndent = 3;
    std::string t =
        AncestorSection ? ahnentafelText(AncestorBuf.Ahnentafel) : numText(registerNumber(p));
    t += ". ";
    CurPage.ContIndent = static_cast<int>(t.size()) + 1;
    EntryIndent = CurPage.ContIndent;
    const bool descent = !AncestorSection && PrintLineage;
    if (descent) {
        BuildDescentLine("BUILD");
        if (CurOptions.ShowRelation != 0 && DescentCount > 0) {
            WrapBuf = t;
            BuildDescentLine("PRINT");
            t.clear();
        }
    }
    if (ShortEntries && registerNumber(p) != 0) t += "(" + numText(registerNumber(p)) + ") ";
    if (!labelText(5).empty()) t += labelText(5) + " ";
    if (CurOptions.ShowIds != 0) t += "(" + labelText(2) + idText(p) + ") ";
    t += me.name;
    CurPage.RefPerson = p;
    CurPage.RefKind = 2;
    if (descent && CurOptions.ShowRelation == 0 && DescentCount > 0 && p != RegOrderList[1]) {
        WrapBuf = t;
        BuildDescentLine("PRINT");
        t.clear();
    }
    vitalsText(t, me);
    wrap(t);
    parentSentence(father, 6, 5);
    parentSentence(mother, 7, 6);
}

// Step 12: the marriage paragraph of the family in FamilyBuf.
void marriageParagraph(int p) {
    const FamilyREC fam = FamilyBuf;
    const int spouse = fam.Partner1 == p ? fam.Partner2 : fam.Partner1;
    CommentHead = fam.FirstComment;
    addEntryAddresses(fam.FirstAddress);
    std::string marriagePlaceText, endPlaceText;
    familyPlaces(marriagePlaceText, endPlaceText);
    const std::string married = trim(DateMonthText(fam.MarrMD, fam.MarrYear, 0));
    const std::string ended = trim(DateMonthText(fam.EndMD, fam.EndYear, 0));

    PersonBlock sb;
    ParentBlock sf, sm;
    bool withSpouse = false;
    if (spouse != 0) {
        GetNameRec(spouse);
        withSpouse = RetCode == -1;
    }
    if (withSpouse) {
        sb = personBlock();
        const NameREC s = PersonBuf;
        if (sectionFlag(4) == '4') SpouseCommentHead = s.FirstComment;
        sf = parentBlock(s.Father);
        sm = parentBlock(s.Mother);
    } else {
        sb.name = "(" + UnknownText + ")";
    }

    PrintLine();
    CurPage.LineLen = CurPage.ContIndent = EntryIndent;
    std::string t = labelText(14);
    if (!married.empty()) t += " " + married;
    if (!marriagePlaceText.empty()) labelled(t, 15, marriagePlaceText);
    if (!ended.empty()) {
        labelled(t, 16, ended);
        if (!endPlaceText.empty()) labelled(t, 17, endPlaceText);
    }
    t += labelText(13);
    if (withSpouse) {
        const std::string ahn = ancestorNumber(spouse);
        if (!ahn.empty()) t += " " + ahn;
        if (CurOptions.ShowIds != 0) t += " (" + labelText(2) + idText(spouse) + ")";
    }
    t += " " + sb.name;
    if (withSpouse) {
        vitalsText(t, sb);
        CurPage.RefPerson = spouse;
        CurPage.RefKind = 3;
    }
    wrap(t);
    if (withSpouse) {
        parentSentence(sf, 6, 7);
        parentSentence(sm, 7, 8);
    }
    if (sectionFlag(4) != '2')
        PrintCommentLines(RegrBlocks);
    else
        CommentHead = 0;
    SpouseCommentHead = 0;
    GetNameRec(p);
}

// Step 13, one child c of p: its number, numeral and line with its first marriage.
void childLine(int p, int k) {
    const NameREC c = PersonBuf;
    const bool byFather = c.Father == p;
    const int q8 = asc(c.Qualifier);
    const int linkMark = byFather ? (q8 & 3) : ((q8 >> 2) & 3);
    const int otherMark = byFather ? ((q8 >> 2) & 3) : (q8 & 3);
    const int other = byFather ? c.Mother : c.Father;
    CommentHead = c.FirstComment;
    const PersonBlock cb = personBlock();
    const int children = childCount();

    bool married = false;
    int spouse = 0;
    std::string spouseName, marriedOn, marriedIn;
    if (c.FirstFamily != 0) {
        GetMiscRec(c.FirstFamily);
        if (RetCode == -1) {
            married = true;
            spouse = FamilyBuf.Partner1 == c.Id ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
            marriedOn = trim(DateMonthText(FamilyBuf.MarrMD, FamilyBuf.MarrYear, 0));
            std::string endIn;
            familyPlaces(marriedIn, endIn);
            spouseName = "(" + UnknownText + ")";
            if (spouse != 0) {
                GetNameRec(spouse);
                if (RetCode == -1) spouseName = rtrim(FormatName(0));
                PersonBuf = c;
            }
        }
    }

    // The number part in LineBuf: register number, numeral and link mark.
    LineBuf.assign(std::max<size_t>(LineBuf.size(), 255), ' ');
    CurPage.LineLen = EntryIndent;
    int q = EntryIndent;
    const int number =
        c.Id < static_cast<int>(RegNumbers.size()) ? RegNumbers[static_cast<size_t>(c.Id)] : 0;
    if (!AncestorSection) {
        if (NumberBypassed && number > 0) setMid(LineBuf, EntryIndent - 1, "+");
        if (number != 0) {
            setMid(LineBuf, q, numText(std::abs(number)) + ".");
            q = static_cast<int>(blanksAt(LineBuf, q, 2));
        }
        q = EntryIndent + std::max(q - EntryIndent, 4);
    }
    const std::string numeral = ToRomanNumeral(k);
    setMid(LineBuf, q, numeral);
    q += static_cast<int>(numeral.size());
    if (linkMark != 0) setMid(LineBuf, q, std::string(1, markChar(linkMark)));
    q += 1;
    CurPage.LineLen = CurPage.ContIndent = q;

    std::string t;
    if (PrintLineage && number != 0) {
        const std::string ahn = ancestorNumber(c.Id);
        if (!ahn.empty()) t += ahn + " ";
    }
    if (CurOptions.ShowIds != 0) {
        t += "(" + labelText(2) + idText(c.Id) + labelText(3) + idText(other);
        if (otherMark != 0) t += markChar(otherMark);
        t += ") ";
    }
    t += cb.name;
    vitalsText(t, cb);
    if (children > 0) t += ", " + numText(children) + labelText(children == 1 ? 67 : 23);
    CurPage.RefPerson = c.Id;
    CurPage.RefKind = 4;
    wrap(t);
    if (married) {
        t = labelText(25);
        if (CurOptions.ShowIds != 0 && spouse != 0) t += " (" + labelText(2) + idText(spouse) + ")";
        t += " " + spouseName;
        if (!marriedOn.empty()) {
            labelled(t, 30, marriedOn);
            if (!marriedIn.empty()) labelled(t, 15, marriedIn);
        }
        CurPage.RefPerson = spouse;
        CurPage.RefKind = 9;
        wrap(t);
    }
    if (sectionFlag(12) != '2')
        PrintCommentLines(RegrBlocks);
    else
        CommentHead = 0;
    FlushLine();
}

void childrenList(const NameREC& me) {
    if (sectionFlag(2) == '2' || me.FirstChild == 0) return;
    PrintLine();
    if (escaped()) return;
    setMid(LineBuf, EntryIndent, labelText(21));
    FlushLine();
    int k = 0, child = me.FirstChild;
    while (child != 0 && k <= NameHeader.Highest && !escaped()) {
        GetNameRec(child);
        if (RetCode != -1) break;
        const NameREC c = PersonBuf;
        childLine(me.Id, ++k);
        child = c.Father == me.Id ? c.NextFatherChild : c.NextMotherChild;
    }
    PersonBuf = me;
}

} // namespace

void LoadRegisterSettings() {
    LoadSectionFlags();
    LoadFamilyLabels();
    RetCode = -1;
    if (CurPage.TextWidth == 0)
        CurPage.TextWidth = OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;
}

void PrintEntry() {
    const int p = RegrBlocks.CurPerson;
    if (PersonBuf.Id != p) GetNameRec(p);
    const NameREC me = PersonBuf;
    resetEntryAddresses(me.FirstAddress);
    CommentHead = me.FirstComment;
    BuildSpouseList(RegrBlocks);
    const int chains[4] = {me.FirstMedical, me.FirstEducation, me.FirstOccupation,
                           me.FirstMilitary};

    const PersonBlock block = personBlock();
    const ParentBlock father = parentBlock(me.Father);
    const ParentBlock mother = parentBlock(me.Mother);
    PersonBuf = me;
    personParagraph(p, block, father, mother);
    PersonBuf = me;

    if (sectionFlag(4) != '2')
        PrintCommentLines(RegrBlocks);
    else
        CommentHead = 0;
    FlushLine();

    if (sectionFlag(11) != '2' && me.FirstEvent != 0) {
        PrintEventSection(RegrBlocks, "HDR");
        EventCursor = me.FirstEvent;
        for (int32_t steps = 0; EventCursor != 0 && !escaped() && steps < miscChainLimit();
             ++steps) {
            PrintEventSection(RegrBlocks, "DATA");
            if (RetCode != -1) break;
            EventCursor = EventBuf.Next;
        }
    }
    if (escaped() || ShortEntries) return;

    if (sectionFlag(1) != '2') {
        for (int32_t steps = 0; RegrBlocks.CurFamily != 0 && !escaped() && steps < miscChainLimit();
             ++steps) {
            GetMiscRec(RegrBlocks.CurFamily);
            if (RetCode != -1) break;
            NextSpouse(RegrBlocks);
            marriageParagraph(p);
        }
    }
    if (escaped()) return;
    PersonBuf = me;
    childrenList(me);
    if (escaped()) return;
    PrintEntryAddresses();
    if (escaped()) return;
    PrintEntryRecords(chains);
    FlushLine();
    PersonBuf = me;
}

} // namespace kv
