// One family group sheet: the person with the parents, comments and events, each marriage
// with the spouse and the spouse's parents, the children with their spouses, the addresses
// newest first and the record sections; in fixed columns or as flowing paragraphs. The
// blank form prints the same blocks from the empty templates.
#include "reports/grpr.h"

#include "base/langtables.h"
#include "base/state.h"
#include "output/labels.h"
#include "output/pageengine.h"
#include "output/reffile.h"
#include "output/reportout.h"
#include "output/rptoptions.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "reports/linetext.h"
#include "store/attachedchains.h"
#include "store/fambuffers.h"
#include "store/famrecords.h"
#include "store/recaccess.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>
#include <set>

namespace kv {

namespace {

BlockState& B = GrprBlocks;

bool escaped() {
    return ReplyKey == 27;
}
bool freeForm() {
    return CurOptions.FreeForm != 0;
}
bool noData() {
    return B.NoDataSheet == -1;
}
bool showIds() {
    return CurOptions.ShowIds != 0;
}
int W(int slot) {
    return slot >= 0 && slot < static_cast<int>(LabelWidths.size()) ? LabelWidths[slot] : 0;
}
const std::string& L(int slot) {
    static const std::string none;
    return slot >= 0 && slot < static_cast<int>(LabelTexts.size())
               ? LabelTexts[static_cast<size_t>(slot)]
               : none;
}
std::string fillOf(size_t n) {
    return std::string(n, static_cast<char>(B.FillChar));
}
// The field takes the value left-justified in its width.
void put(std::string& field, const std::string& value) {
    field = padTo(value, field.size());
}
bool filled(const std::string& field) {
    return !rtrim(field).empty();
}
bool allFill(const std::string& field) {
    return field == fillOf(field.size());
}
std::string idText(int id) {
    return rightIn(numText(id), 5);
}
// Writes at most up to column last.
void upTo(long at, const std::string& text, long last) {
    setMid(LineBuf, at, text, std::max(0L, last - at + 1));
}
void clearLine() {
    LineBuf.assign(LineBuf.size(), ' ');
}
void queueRef(int person, int kind) {
    if (noData() || person <= 0) return;
    CurPage.RefPerson = person;
    CurPage.RefKind = kind;
    QueueReference();
}
std::string dateText(int monthDay, int year) {
    if (year == 0 && monthDay == 0) return "";
    return DateMonthText(monthDay, year, DateKeep ? -1 : 0);
}
// A paragraph of free text from column first, continued at column cont.
void paragraph(const std::string& text, int first, int cont, int person, int kind) {
    CurPage.LineLen = first;
    CurPage.ContIndent = cont;
    CurPage.RefPerson = noData() ? 0 : person;
    CurPage.RefKind = kind;
    WrapBuf = text;
    WrapText();
    FlushLine();
}
void labelled(std::string& t, int slot, const std::string& value) {
    t += L(slot) + " " + trim(value);
}

// The IdBox laid into a name field so that it ends at the field's 52nd character, the id
// in its blanks.
void idBoxInto(std::string& name, const std::string& id) {
    const long start = 52 - static_cast<long>(IdBox.size()) + 1;
    setMid(name, start, IdBox);
    setMid(name, start + 1 + W(2), id, 5);
}

// Name, dates, places and sex of the person in PersonBuf (sheet start steps 6 and 8).
PersonTemplate personTemplate() {
    PersonTemplate t = PersonMaster;
    put(t.name, FormatName(0));
    if (!freeForm() && showIds()) {
        put(t.id, idText(PersonBuf.Id));
        idBoxInto(t.name, t.id);
    }
    std::string bd(12, ' '), bp(41, ' '), dd(12, ' '), dp(41, ' '), age;
    GetVitals(bd, bp, dd, dp, age);
    if (filled(bd)) put(t.birthDate, bd);
    if (filled(bp)) put(t.birthPlace, bp);
    if (filled(dd)) put(t.deathDate, dd);
    if (filled(dp)) put(t.deathPlace, dp);
    if (filled(PersonBuf.Sex)) put(t.sex, PersonBuf.Sex);
    return t;
}

// A father or mother; PersonBuf is left on the parent.
ParentTemplate parentTemplate(int id, int templateNo) {
    ParentTemplate t = ParentMaster;
    if (id <= 0) return t;
    GetNameRec(id);
    if (RetCode != -1) return t;
    put(t.name, FormatName(0));
    if (!freeForm() && showIds()) idBoxInto(t.name, idText(id));
    std::string bd(12, ' '), bp, dd(12, ' '), dp, age(3, ' ');
    GetVitals(bd, bp, dd, dp, age);
    if (filled(bd)) put(t.birthDate, bd);
    if (filled(dd)) put(t.deathDate, dd);
    if (PersonBuf.BirthYear > 0 && PersonBuf.DeathYear > 0 && PersonBuf.DeathYear < 9999 &&
        filled(age))
        put(t.age, rightIn(trim(age), 3));
    if (UnderlineBlanks) {
        std::string* fields[] = {&t.name, &t.birthDate, &t.deathDate, &t.age};
        for (std::string* f : fields)
            *f = BlanksToUnderscores(*f);
    }
    (void)templateNo;
    return t;
}

void underlinePerson(PersonTemplate& t) {
    std::string* fields[] = {&t.id,        &t.otherId,    &t.name,
                             &t.birthDate, &t.birthPlace, &t.deathDate,
                             &t.deathPlace, &t.sex,       &t.children};
    for (std::string* f : fields)
        *f = BlanksToUnderscores(*f);
}
void underlineFamily(FamilyTemplate& t) {
    std::string* fields[] = {&t.marrDate, &t.marrPlace, &t.endDate,   &t.endPlace,
                             &t.spare,    &t.spouseId,  &t.spouseName};
    for (std::string* f : fields)
        *f = BlanksToUnderscores(*f);
}

// Dates and places of the family in FamilyBuf; the marriage place only when wanted.
void familyDates(FamilyTemplate& t, bool places) {
    if (FamilyBuf.MarrYear != 0 || FamilyBuf.MarrMD != 0)
        put(t.marrDate, dateText(FamilyBuf.MarrMD, FamilyBuf.MarrYear));
    if (FamilyBuf.EndYear != 0 || FamilyBuf.EndMD != 0)
        put(t.endDate, dateText(FamilyBuf.EndMD, FamilyBuf.EndYear));
    if (places && FamilyBuf.PlaceChain != 0) {
        std::string marriage, end;
        familyPlaces(marriage, end);
        if (!marriage.empty()) put(t.marrPlace, marriage);
        if (!end.empty()) put(t.endPlace, end);
    }
}

// The right half of a parent's dates line from column 67.
void parentDates(const ParentTemplate& p) {
    setMid(LineBuf, 67, L(8));
    const long bd = W(8) + 68;
    setMid(LineBuf, bd, p.birthDate, 12);
    setMid(LineBuf, bd + 14, L(10));
    const long dd = bd + 14 + W(10) + 1;
    setMid(LineBuf, dd, p.deathDate, 12);
    if (!allFill(p.age)) {
        setMid(LineBuf, dd + 13, L(12));
        setMid(LineBuf, dd + 13 + W(12) + 1, p.age, 3);
    }
}

// A free-format parent paragraph.
void parentParagraph(int slot, int id, const ParentTemplate& p, int kind) {
    if (id <= 0) return;
    std::string t = L(slot);
    if (showIds()) t += " (" + L(2) + numText(id) + ")";
    t += " " + rtrim(p.name);
    if (filled(p.birthDate)) labelled(t, 8, p.birthDate);
    if (filled(p.deathDate)) {
        labelled(t, 10, p.deathDate);
        if (filled(p.age)) labelled(t, 12, p.age);
    }
    paragraph(t, 1, 3, id, kind);
}

// The vital data of a person template as running text.
void vitalsText(std::string& t, const PersonTemplate& p) {
    if (filled(p.birthDate) || filled(p.birthPlace)) {
        if (filled(p.birthDate)) labelled(t, 8, p.birthDate);
        if (filled(p.birthPlace)) labelled(t, 9, p.birthPlace);
    }
    if (filled(p.deathDate) || filled(p.deathPlace)) {
        if (filled(p.deathDate)) labelled(t, 10, p.deathDate);
        if (filled(p.deathPlace)) labelled(t, 11, p.deathPlace);
    }
}

// The line's left part at column 3: label, value, a second label 14 columns after the value's
// start and a place after it up to column 63.
void leftPair(int dateSlot, const std::string& date, int placeSlot, const std::string& place,
              long at = 3, int labelMax = -1) {
    setMid(LineBuf, at, L(dateSlot));
    const long d = at + W(dateSlot) + 1;
    setMid(LineBuf, d, date, static_cast<long>(date.size()));
    const int w = labelMax >= 0 ? std::min(W(placeSlot), labelMax) : W(placeSlot);
    setMid(LineBuf, d + 14, L(placeSlot), w);
    upTo(d + 14 + w + 1, place, 63);
}

void commentsBeside() {
    CurPage.LineLen = 0;
    CurPage.ContIndent = 3;
    WrapOverride = 58;
    B.FillLines = sectionCount(4).n;
    PrintCommentLines(B);
}

void eventsBlock(int firstEvent) {
    const GroupCount& n = sectionCount(11);
    if (sectionFlag(11) == '2' || (firstEvent == 0 && n.n == 0) || escaped()) return;
    B.EventComments = sectionFlag(10) == '1' ? -1 : 0;
    PrintEventSection(B, "HDR");
    int printed = 0;
    std::set<int> seen;
    for (int ev = noData() ? 0 : firstEvent; ev != 0 && !escaped() && seen.insert(ev).second;) {
        GetMiscRec(ev);
        if (RetCode != -1) break;
        const int next = EventBuf.Next;
        EventCursor = ev;
        B.FillLines = 0;
        PrintEventSection(B, "DATA");
        printed += 1;
        ev = next;
    }
    const int saved = B.NoDataSheet;
    B.NoDataSheet = -1;
    for (int k = emptyEntries(n, printed); k > 0 && !escaped(); --k) {
        B.FillLines = sectionCount(10).n;
        PrintEventSection(B, "DATA");
    }
    B.NoDataSheet = saved;
}

// The relationship line of the person from the work file entry chosen for it: the relation
// to the file's base, the ahnentafel number and, below an ancestor, the sibling numbers of
// the line down to the person.
void relationLine(const NameREC& me) {
    const int person = me.Id;
    if (!RelationLine || person <= 0 || person >= static_cast<int>(RelationCodes.size())) return;
    const int c = RelationCodes[static_cast<size_t>(person)];
    if (c == 0) return;
    const int A = -(c / 256), Lv = c & 127, Bv = A + Lv;
    const bool extra = (c & 128) != 0;
    clearLine();
    setMid(LineBuf, 1, L(64));
    long p = W(64) + 2;
    if (extra) setMid(LineBuf, p++, "*");
    setMid(LineBuf, p, RelationshipText("M", me.Sex, A, Bv, RelationNames), 12);
    p += 15;
    setMid(LineBuf, p, L(65));
    p += W(65);
    int type = 0;
    int32_t pos = EntryPositions[static_cast<size_t>(person)];
    WalkWorkFile("RELREC", type, pos);
    if (RetCode == -1 && WorkHeader.HighGL > 0) {
        setMid(LineBuf, p, " " + ahnentafelText(AncestorBuf.Ahnentafel));
        p = blanksAt(LineBuf, p + 1, 2);
        int flags = AncestorBuf.Flags;
        if (!GroupExtraMark) flags &= 3;
        if (flags > 0 && flags <= 4) setMid(LineBuf, p++, std::string(1, "*? *"[flags - 1]));
    }
    p += 1;
    if (Lv > 0 && RetCode == -1) {
        std::vector<int> kept(static_cast<size_t>(Lv) + 1, 0);
        for (int k = Lv; k >= 1; --k) {
            kept[static_cast<size_t>(k)] = DescendantBuf.SiblingNo + 256 * (DescendantBuf.Flags & 3);
            pos = DescendantBuf.Parent;
            if (k > 1) {
                WalkWorkFile("RELREC", type, pos);
                if (RetCode != -1) break;
            }
        }
        setMid(LineBuf, p++, "(");
        for (int k = 1; k <= Lv; ++k) {
            const int v = kept[static_cast<size_t>(k)];
            setMid(LineBuf, p, rightIn(numText(v & 255), 2));
            p = blanksAt(LineBuf, p + 1, 1);
            if (v / 256 > 0 && v / 256 <= 2) setMid(LineBuf, p++, std::string(1, "*?"[v / 256 - 1]));
            setMid(LineBuf, p++, k == Lv ? ")" : ",");
            if (p > CurPage.WrapWidth - 4) {
                FlushLine();
                p = 3;
            }
        }
    }
    FlushLine();
    PersonBuf = me;
}

// The person with the father and mother, the comments and the events.
void personBlock(const NameREC& me, const PersonTemplate& p, const ParentTemplate& f,
                 const ParentTemplate& m) {
    const bool comments = sectionFlag(4) != '2';
    if (!noData()) relationLine(me);
    CommentHead = noData() ? 0 : me.FirstComment;
    if (freeForm()) {
        std::string t = L(5);
        if (showIds()) t += " (" + L(2) + numText(me.Id) + ")";
        t += " " + rtrim(p.name);
        vitalsText(t, p);
        paragraph(t, 1, 3, me.Id, 2);
        parentParagraph(6, me.Father, f, 5);
        parentParagraph(7, me.Mother, m, 6);
        if (comments) PrintCommentLines(B);
        FlushLine();
    } else {
        clearLine();
        setMid(LineBuf, 1, L(5));
        const long at = W(5) > 0 ? W(5) + 2 : 1;
        upTo(at, p.name, std::min(63L, at + 52));
        setMid(LineBuf, 65, L(6));
        setMid(LineBuf, W(6) + 66, f.name, 52);
        queueRef(me.Id, 2);
        queueRef(me.Father, 5);
        FlushLine();
        leftPair(8, p.birthDate, 9, p.birthPlace);
        parentDates(f);
        FlushLine();
        leftPair(10, p.deathDate, 11, p.deathPlace, 3, 6);
        setMid(LineBuf, 65, L(7));
        setMid(LineBuf, W(7) + 66, m.name, 52);
        queueRef(me.Mother, 6);
        FlushLine();
        parentDates(m);
        if (comments)
            commentsBeside();
        else
            CommentHead = 0;
        FlushLine();
    }
    if (comments) eventsBlock(me.FirstEvent);
}

// One spouse block from its templates; no spouse prints the end-date line always.
void spouseBlock(int spouse, const NameREC& sp, const PersonTemplate& p, const ParentTemplate& f,
                 const ParentTemplate& m, const FamilyTemplate& fam) {
    PrintLine();
    if (escaped()) return;
    if (sectionFlag(4) != '4') SpouseCommentHead = 0;
    if (freeForm()) {
        std::string t;
        if (filled(fam.marrDate) || filled(fam.marrPlace)) {
            t = L(14);
            if (filled(fam.marrDate)) t += " " + trim(fam.marrDate);
            if (filled(fam.marrPlace)) labelled(t, 15, fam.marrPlace);
        }
        if (filled(fam.endDate)) {
            labelled(t, 16, fam.endDate);
            if (filled(fam.endPlace)) labelled(t, 17, fam.endPlace);
        }
        t += L(13);
        if (showIds() && spouse > 0) t += " (" + L(2) + numText(spouse) + ")";
        t += " " + rtrim(p.name);
        vitalsText(t, p);
        paragraph(ltrim(t), 1, 3, spouse, 3);
        parentParagraph(6, sp.Father, f, 7);
        parentParagraph(7, sp.Mother, m, 8);
        if (sectionFlag(4) != '2') PrintCommentLines(B);
        FlushLine();
        return;
    }
    clearLine();
    setMid(LineBuf, 1, L(13));
    const long at = W(13) + 2;
    upTo(at, p.name, std::min(63L, at + 52));
    setMid(LineBuf, 65, L(6));
    setMid(LineBuf, W(6) + 66, f.name, 52);
    queueRef(spouse, 3);
    queueRef(sp.Father, 7);
    FlushLine();
    leftPair(8, p.birthDate, 9, p.birthPlace);
    parentDates(f);
    FlushLine();
    leftPair(14, fam.marrDate, 15, fam.marrPlace);
    setMid(LineBuf, 65, L(7));
    setMid(LineBuf, W(7) + 66, m.name, 52);
    queueRef(sp.Mother, 8);
    FlushLine();
    const bool endLine = !allFill(fam.endDate) || spouse == 0 || noData();
    if (endLine) {
        leftPair(16, fam.endDate, 17, fam.endPlace, 5);
        parentDates(m);
        FlushLine();
    }
    leftPair(10, p.deathDate, 11, p.deathPlace);
    if (!endLine) parentDates(m);
    FlushLine();
    if (sectionFlag(4) != '2') {
        CurPage.LineLen = 3;
        CurPage.ContIndent = 3;
        B.FillLines = sectionCount(4).n;
        PrintCommentLines(B);
    }
}

char linkMark(int q) {
    return q == 1 ? '*' : q == 2 ? '?' : 0;
}

// The lines of child number k.
void childLines(int k, const NameREC& c, int other, int myMark, int otherMark,
                const PersonTemplate& p, const FamilyTemplate& fam, int spouse) {
    clearLine();
    setMid(LineBuf, 1, rightIn(numText(k), 2) + ".");
    if (linkMark(myMark) != 0) setMid(LineBuf, 3, std::string(1, linkMark(myMark)));
    if (freeForm()) {
        std::string t = trim(p.sex);
        t = padTo(t, 3);
        if (showIds() && !noData()) {
            t += "(" + L(2) + numText(c.Id);
            t += "  " + L(3) + numText(other);
            if (linkMark(otherMark) != 0) t += std::string(1, linkMark(otherMark));
            t += ") ";
        }
        t += rtrim(p.name);
        vitalsText(t, p);
        if (filled(p.children)) {
            const int n = std::atoi(trim(p.children).c_str());
            t += ", " + numText(n) + (n < 2 ? L(67) : L(23));
        }
        paragraph(t, 5, 8, c.Id, 4);
        if (filled(fam.spouseName)) {
            t = L(25);
            if (showIds() && spouse > 0) t += " (" + L(2) + numText(spouse) + ")";
            t += " " + rtrim(fam.spouseName);
            if (filled(fam.marrDate)) {
                labelled(t, 30, fam.marrDate);
                if (filled(fam.marrPlace)) labelled(t, 15, fam.marrPlace);
            }
            paragraph(t, 8, 8, spouse, 9);
        }
        return;
    }
    setMid(LineBuf, 5, p.sex, 1);
    setMid(LineBuf, 8, p.name, 32);
    setMid(LineBuf, 42, p.birthDate, 12);
    setMid(LineBuf, 61, p.children, 3);
    setMid(LineBuf, 66, p.deathDate, 12);
    setMid(LineBuf, 90, fam.marrDate, 11);
    if (showIds()) {
        const long start = 124 - static_cast<long>(FamilyIdBox.size()) + 1;
        setMid(LineBuf, start, FamilyIdBox);
        setMid(LineBuf, 119, fam.spouseId, 5);
    }
    queueRef(c.Id, 4);
    FlushLine();
    setMid(LineBuf, 42, p.birthPlace, 22);
    setMid(LineBuf, 66, p.deathPlace, 22);
    setMid(LineBuf, 90, fam.spouseName, 35);
    if (showIds()) {
        std::string box = IdBox;
        setMid(box, 2 + W(2), p.id, 5);
        box.back() = ';';
        std::string second = OtherIdBox;
        setMid(second, 1 + W(3), p.otherId, 5);
        if (linkMark(otherMark) != 0) setMid(second, 2 + W(3), std::string(1, linkMark(otherMark)));
        setMid(LineBuf, 8, box + " " + second);
    }
    queueRef(spouse, 9);
}

int childrenOf(const NameREC& c) {
    int n = 0;
    std::set<int> seen;
    for (int k = c.FirstChild; k != 0 && seen.insert(k).second;) {
        GetNameRec(k);
        if (RetCode != -1) break;
        n += 1;
        k = PersonBuf.Father == c.Id ? PersonBuf.NextFatherChild : PersonBuf.NextMotherChild;
    }
    return n;
}

void childrenSection(const NameREC& me) {
    const GroupCount& n = sectionCount(2);
    if (sectionFlag(2) == '2' || (me.FirstChild == 0 && n.n == 0) || escaped()) return;
    PrintLine();
    clearLine();
    setMid(LineBuf, 1, ChildHeading);
    FlushLine();
    const bool comments = sectionFlag(12) != '2';
    int k = 0;
    std::set<int> seen;
    int child = noData() ? 0 : me.FirstChild;
    while (child != 0 && !escaped() && seen.insert(child).second) {
        GetNameRec(child);
        if (RetCode != -1) break;
        const NameREC c = PersonBuf;
        const bool father = c.Father == me.Id;
        const int next = father ? c.NextFatherChild : c.NextMotherChild;
        const int other = father ? c.Mother : c.Father;
        const int q = asc(c.Qualifier);
        const int myMark = father ? (q & 3) : ((q >> 2) & 3);
        const int otherMark = father ? ((q >> 2) & 3) : (q & 3);
        PersonTemplate p = personTemplate();
        p.name = padTo(rtrim(FormatName(0)), p.name.size());
        put(p.id, idText(c.Id));
        put(p.otherId, idText(other));
        const int grandchildren = childrenOf(c);
        if (grandchildren > 0) put(p.children, rightIn(numText(grandchildren), 3));
        FamilyTemplate fam = FamilyMaster;
        int spouse = 0;
        if (c.FirstFamily != 0) {
            GetMiscRec(c.FirstFamily);
            if (RetCode == -1) {
                familyDates(fam, freeForm());
                spouse = FamilyBuf.Partner1 == c.Id ? FamilyBuf.Partner2 : FamilyBuf.Partner1;
                put(fam.spouseId, idText(spouse));
                if (spouse > 0) {
                    GetNameRec(spouse);
                    put(fam.spouseName, RetCode == -1 ? FormatName(0) : "");
                } else {
                    put(fam.spouseName, "(" + NoSpouseText + ")");
                }
            }
        }
        if (UnderlineBlanks) {
            underlinePerson(p);
            underlineFamily(fam);
        }
        CommentHead = c.FirstComment;
        childLines(++k, c, other, myMark, otherMark, p, fam, spouse);
        if (comments) {
            CurPage.ContIndent = 8;
            if (!freeForm()) {
                CurPage.LineLen = 0;
                B.FillLines = 0;
                // Beside the child's second line: up to the column before its places.
                WrapOverride = 41;
            }
            PrintCommentLines(B);
        } else {
            CommentHead = 0;
        }
        FlushLine();
        const bool more = next != 0 || (!freeForm() && emptyEntries(n, k) > 0);
        if (BlankLines && (more || (!freeForm() && n.n >= 2))) PrintLine();
        child = next;
    }
    if (freeForm()) return;
    const int empties = emptyEntries(n, k);
    for (int e = 0; e < empties && !escaped(); ++e) {
        PersonTemplate p = PersonMaster;
        p.name = fillOf(52);
        setMid(p.birthDate, 1, L(26));
        setMid(p.birthPlace, 1, L(27));
        setMid(p.deathDate, 1, L(28));
        setMid(p.deathPlace, 1, L(29));
        const int saved = B.NoDataSheet;
        B.NoDataSheet = -1;
        childLines(++k, NameREC{}, 0, 0, 0, p, FamilyMaster, 0);
        FlushLine();
        B.NoDataSheet = saved;
        if (BlankLines && e + 1 < empties) PrintLine();
    }
}

// The comments of an address or record (section 10), with its fill lines.
void recordComments() {
    if (sectionFlag(10) == '1') {
        B.FillLines = sectionCount(10).n;
        PrintCommentLines(B);
    } else {
        CommentHead = 0;
    }
}

// The address section and the addresses of records.
bool FirstAddressDone = false;

std::string phoneText() {
    if (LongAddress != 0) {
        const std::string ph = AddrLongBuf.Phone;
        if (rtrim(ph).empty() || ph[0] == '\0' || left(ph, 12) == "000-000-0000" ||
            left(ph, 13) == "(000)000-0000" || left(ph, 14) == "(000) 000-0000")
            return "";
        return ph;
    }
    const AddrShort& a = AddrShortBuf;
    if (a.AreaCode == 0 && a.Exchange == 0 && a.Number == 0) return "";
    return "(" + RecNoZeroText(a.AreaCode, 3) + ")" + RecNoZeroText(a.Exchange, 3) + "-" +
           RecNoZeroText(a.Number, 4) + " ";
}

// One address (record 0: an empty one).
void oneAddress(int record) {
    if (FirstAddressDone) PrintLine();
    FirstAddressDone = true;
    if (escaped()) return;
    const bool isLong = LongAddress != 0;
    std::string a = fillOf(157);
    auto field = [&](long at, long len, const std::string& v) {
        setMid(a, at, padTo(v, static_cast<size_t>(len)), len);
    };
    CommentHead = 0;
    if (!noData() && record != 0) {
        GetAddressRec(record);
        if (RetCode != -1) return;
        CommentHead = AddrBuf.FirstComment;
        if (AddrBuf.FromYear != 0 || AddrBuf.FromMD != 0)
            field(1, 11, dateText(AddrBuf.FromMD, AddrBuf.FromYear));
        if (AddrBuf.ToYear != 0 || AddrBuf.ToMD != 0)
            field(12, 11, dateText(AddrBuf.ToMD, AddrBuf.ToYear));
        const std::string phone = phoneText();
        if (!phone.empty()) field(23, 14, phone);
        if (isLong) {
            const AddrLong& l = AddrLongBuf;
            field(37, 30, l.Line1);
            field(67, 30, l.Line2);
            field(97, 20, l.City);
            field(117, 12, l.State);
            field(129, 12, l.Postal);
            field(141, 16, l.Country);
        } else {
            const AddrShort& s = AddrShortBuf;
            field(37, 30, s.Line1);
            field(67, 30, s.Line2);
            field(97, 15, s.City);
            field(117, 4, s.State);
            field(129, 5, s.Zip);
        }
        if (UnderlineBlanks) a = BlanksToUnderscores(a);
    }
    const std::string from = mid(a, 1, 11), to = mid(a, 12, 11), phone = mid(a, 23, 14);
    const std::string line1 = mid(a, 37, 30), line2 = mid(a, 67, 30);
    const std::string city = mid(a, 97, isLong ? 20 : 15), state = mid(a, 117, isLong ? 12 : 4);
    const std::string postal = mid(a, 129, isLong ? 12 : 5), country = mid(a, 141, 16);
    CurPage.LineLen = 2;
    CurPage.ContIndent = 4;
    if (freeForm()) {
        std::string t;
        if (filled(from)) labelled(t, 32, from);
        if (filled(to)) labelled(t, 33, to);
        if (filled(phone)) labelled(t, 34, phone);
        if (filled(line1)) labelled(t, 35, line1);
        if (filled(line2)) t += (filled(line1) ? ", " : " ") + trim(line2);
        WrapBuf = ltrim(t);
        WrapText();
        t.clear();
        bool postalJust = false;
        if (PostalFirst && filled(postal)) {
            t += ", " + trim(postal);
            postalJust = true;
        }
        if (filled(city)) t += (postalJust ? " " : ", ") + trim(city);
        if (filled(state)) t += ", " + trim(state);
        if (!PostalFirst && filled(postal)) t += "  " + trim(postal);
        if (isLong && filled(country)) t += ", " + trim(country);
        WrapBuf = t;
        WrapText();
    } else {
        clearLine();
        long p = 2;
        setMid(LineBuf, p, L(32));
        setMid(LineBuf, p + W(32) + 1, from);
        p += W(32) + 13;
        setMid(LineBuf, p, L(33));
        setMid(LineBuf, p + W(33) + 1, to);
        p += W(33) + 14;
        setMid(LineBuf, p, L(34));
        setMid(LineBuf, p + W(34) + 1, phone);
        FlushLine();
        long v = 4;
        if (filled(line1)) {
            setMid(LineBuf, 4, L(35));
            v = 4 + W(35) + 1;
            setMid(LineBuf, v, line1);
            if (filled(line2)) setMid(LineBuf, blanksAt(LineBuf, v, 2), ", " + line2);
        }
        // Each value one column after its label; the next label cols after the value's start.
        auto lay = [](long& q, int slot, const std::string& value, long cols) {
            setMid(LineBuf, q, L(slot));
            const long at = q + W(slot) + 1;
            setMid(LineBuf, at, value);
            q = at + cols;
        };
        if (!isLong) {
            long q = v + 64;
            if (PostalFirst) lay(q, 38, postal, 7);
            lay(q, 36, city, 17);
            lay(q, 37, state, 6);
            if (!PostalFirst) lay(q, 38, postal, 7);
        } else {
            FlushLine();
            long q = 4;
            if (PostalFirst) lay(q, 40, postal, 14);
            lay(q, 36, city, 22);
            lay(q, 39, state, 14);
            if (!PostalFirst) lay(q, 40, postal, 14);
            lay(q, 41, country, 16);
        }
        FlushLine();
    }
    recordComments();
    FlushLine();
}

void separator(const std::string& line) {
    if (escaped()) return;
    LineBuf = padTo(line, LineBuf.size());
    PrintLine();
}

void sectionHead(const std::string& sep, int slot) {
    if (BlankLines) PrintLine();
    separator(sep);
    clearLine();
    setMid(LineBuf, 1, L(slot));
    FlushLine();
}

void addressSection(std::vector<int> queue) {
    const GroupCount& n = sectionCount(3);
    if (sectionFlag(3) == '2' || (queue.empty() && n.n == 0) || escaped()) return;
    sectionHead(SeparatorLine2, 31);
    const std::vector<int> order = addressesLatestFirst(std::move(queue));
    for (int record : order) {
        if (escaped()) return;
        oneAddress(record);
    }
    const int saved = B.NoDataSheet;
    B.NoDataSheet = -1;
    for (int k = emptyEntries(n, static_cast<int>(order.size())); k > 0 && !escaped(); --k)
        oneAddress(0);
    B.NoDataSheet = saved;
}

// The detail text of a record of the kind, 30 characters.
std::string recordDetail(int kind) {
    const std::string& d = kind == KindMedical     ? MedicalBuf
                           : kind == KindEducation ? EducationBuf
                           : kind == KindOccupation ? OccupationBuf
                                                    : MilitaryBuf;
    return padTo(d, 30);
}

// One record line (record 0: an empty entry).
void recordLine(int kind, int record) {
    std::string r = fillOf(52);
    int addresses = 0;
    CommentHead = 0;
    if (!noData() && record != 0) {
        GetMiscRec(record);
        if (RetCode != -1) return;
        const MiscKindREC m = MiscItemBuf;
        CommentHead = m.FirstComment;
        addresses = m.FirstAddress;
        if (m.FromYear != 0 || m.FromMD != 0) setMid(r, 1, padTo(dateText(m.FromMD, m.FromYear), 11));
        if (m.ToYear != 0 || m.ToMD != 0) setMid(r, 12, padTo(dateText(m.ToMD, m.ToYear), 11));
        const std::string d = recordDetail(kind);
        auto detail = [&](long at, size_t from, size_t len) {
            const std::string f = d.substr(from, len);
            if (filled(f)) setMid(r, at, f);
        };
        if (kind == KindMedical) {
            detail(23, 0, 22);
            detail(45, 22, 8);
        } else if (kind == KindEducation) {
            // Stored as level, first and second major subject, degree; printed with the
            // degree after the level.
            detail(23, 0, 8);
            detail(31, 26, 4);
            detail(35, 8, 9);
            detail(44, 17, 9);
        } else if (kind == KindOccupation) {
            detail(23, 0, 30);
        } else {
            detail(23, 0, 22);
            detail(45, 22, 8);
        }
        if (UnderlineBlanks) r = BlanksToUnderscores(r);
    }
    const std::string from = mid(r, 1, 11), to = mid(r, 12, 11);
    CurPage.LineLen = 2;
    CurPage.ContIndent = 4;
    clearLine();
    long q = 2;
    std::string t;
    const bool fixedLayout = !freeForm();
    auto lay = [&](int slot, const std::string& value, long cols) {
        if (!fixedLayout) {
            if (filled(value)) labelled(t, slot, value);
            return;
        }
        setMid(LineBuf, q, L(slot));
        const long at = q + W(slot) + 1;
        setMid(LineBuf, at, value);
        q = at + cols;
    };
    if (kind != KindMedical) {
        lay(47, from, 13);
        lay(48, to, 13);
    }
    switch (kind) {
    case KindMedical:
        lay(55, from, 13);
        lay(56, mid(r, 23, 22), 24);
        lay(57, mid(r, 45, 8), 10);
        lay(58, to, 13);
        break;
    case KindEducation:
        if (fixedLayout) {
            lay(50, mid(r, 23, 8), 10);
            lay(53, mid(r, 31, 4), 6);
        }
        lay(51, mid(r, 35, 9), 11);
        lay(52, mid(r, 44, 9), 11);
        if (!fixedLayout) {
            if (filled(mid(r, 23, 8))) {
                labelled(t, 50, mid(r, 23, 8));
                t += L(66);
            }
            lay(53, mid(r, 31, 4), 6);
        }
        break;
    case KindOccupation:
        lay(63, mid(r, 23, 30), 30);
        break;
    default:
        lay(60, mid(r, 23, 22), 24);
        lay(61, mid(r, 45, 8), 10);
        break;
    }
    if (fixedLayout) {
        FlushLine();
    } else {
        WrapBuf = ltrim(t);
        WrapText();
        FlushLine();
    }
    recordComments();
    const GroupCount& na = sectionCount(9);
    if (sectionFlag(9) == '1' && (addresses != 0 || na.n > 0)) {
        int printed = 0;
        std::set<int> seen;
        for (int a = noData() ? 0 : addresses; a != 0 && !escaped() && seen.insert(a).second;) {
            oneAddress(a);
            printed += 1;
            a = AddrBuf.Next;
        }
        const int saved = B.NoDataSheet;
        B.NoDataSheet = -1;
        for (int k = emptyEntries(na, printed); k > 0 && !escaped(); --k)
            oneAddress(0);
        B.NoDataSheet = saved;
    }
}

void recordSections() {
    struct Kind {
        int kind, flag, heading, head;
    };
    static const Kind kinds[4] = {{KindMedical, 5, 54, 1},
                                  {KindEducation, 6, 49, 2},
                                  {KindOccupation, 7, 62, 3},
                                  {KindMilitary, 8, 59, 4}};
    for (const Kind& k : kinds) {
        const GroupCount& n = sectionCount(k.flag);
        const int chain = noData() ? 0 : MiscHeads[static_cast<size_t>(k.head)];
        if (sectionFlag(k.flag) != '1' || (chain == 0 && n.n == 0) || escaped()) continue;
        sectionHead(SeparatorLine2, k.heading);
        int printed = 0;
        std::set<int> seen;
        for (int rec = chain; rec != 0 && !escaped() && seen.insert(rec).second;) {
            GetMiscRec(rec);
            if (RetCode != -1 || asc(MiscRecId.Kind) != k.kind) break;
            const int next = MiscItemBuf.Next;
            if (printed > 0) separator(SeparatorLine3);
            recordLine(k.kind, rec);
            printed += 1;
            rec = next;
        }
        const int saved = B.NoDataSheet;
        B.NoDataSheet = -1;
        for (int e = emptyEntries(n, printed); e > 0 && !escaped(); --e) {
            if (printed > 0) separator(SeparatorLine3);
            recordLine(k.kind, 0);
            printed += 1;
        }
        B.NoDataSheet = saved;
    }
}

void subjectOf(const std::string& name, int id) {
    std::string s = fixed(rtrim(name), 52);
    const std::string n = rtrim(name);
    if (ShowInSubject && n.size() > 2)
        setMid(s, static_cast<long>(n.size()) + 3, "(" + IdWord + numText(id) + ")");
    MsgValues.Subject = s;
}

} // namespace

void PrintGroupSheet() {
    const int cur = B.CurPerson;
    if (OnePerPage) CurPage.FirstPage = CurPage.PageNo + 1;
    if (PersonBuf.Id != cur) GetNameRec(cur);
    if (RetCode != -1 && PersonBuf.Id != cur) return;
    const NameREC me = PersonBuf;
    std::vector<int> addresses;
    if (me.FirstAddress != 0) addresses.push_back(me.FirstAddress);
    BuildSpouseList(B);
    MiscHeads.assign(5, 0);
    MiscHeads[1] = me.FirstMedical;
    MiscHeads[2] = me.FirstEducation;
    MiscHeads[3] = me.FirstOccupation;
    MiscHeads[4] = me.FirstMilitary;
    FirstAddressDone = false;

    const ParentTemplate father = parentTemplate(me.Father, 2);
    const ParentTemplate mother = parentTemplate(me.Mother, 3);
    PersonBuf = me;
    PersonTemplate p = personTemplate();
    if (UnderlineBlanks) underlinePerson(p);
    subjectOf(FormatName(0), me.Id);
    personBlock(me, p, father, mother);

    int spouses = 0;
    if (sectionFlag(1) != '2') {
        std::set<int> seen;
        while (B.CurFamily != 0 && !escaped() && seen.insert(B.CurFamily).second) {
            GetMiscRec(B.CurFamily);
            if (RetCode != -1) break;
            const FamilyREC fam = FamilyBuf;
            PersonBuf = me;
            NextSpouse(B);
            if (fam.FirstAddress != 0) addresses.push_back(fam.FirstAddress);
            CommentHead = fam.FirstComment;
            const int spouse = fam.Partner1 == me.Id ? fam.Partner2 : fam.Partner1;
            NameREC sp;
            PersonTemplate st = PersonMaster;
            ParentTemplate sf = ParentMaster, sm = ParentMaster;
            SpouseCommentHead = 0;
            if (spouse > 0) {
                GetNameRec(spouse);
                if (RetCode == -1) {
                    sp = PersonBuf;
                    SpouseCommentHead = sp.FirstComment;
                    sf = parentTemplate(sp.Father, 2);
                    sm = parentTemplate(sp.Mother, 3);
                    PersonBuf = sp;
                    st = personTemplate();
                    if (UnderlineBlanks) underlinePerson(st);
                }
            } else {
                put(st.name, "(" + NoSpouseText + ")");
            }
            FamilyTemplate ft = FamilyMaster;
            FamilyBuf = fam;
            familyDates(ft, true);
            if (UnderlineBlanks) underlineFamily(ft);
            spouseBlock(spouse, sp, st, sf, sm, ft);
            spouses += 1;
        }
        const int saved = B.NoDataSheet;
        B.NoDataSheet = -1;
        for (int k = emptyEntries(sectionCount(1), spouses); k > 0 && !escaped(); --k) {
            CommentHead = SpouseCommentHead = 0;
            spouseBlock(0, NameREC{}, PersonMaster, ParentMaster, ParentMaster, FamilyMaster);
        }
        B.NoDataSheet = saved;
    }
    PersonBuf = me;
    childrenSection(me);
    PersonBuf = me;
    addressSection(addresses);
    recordSections();
    PersonBuf = me;
}

void PrintBlankForm() {
    FirstAddressDone = false;
    MiscHeads.assign(5, 0);
    PersonTemplate p = PersonMaster;
    ParentTemplate f = ParentMaster, m = ParentMaster;
    if (showIds()) {
        idBoxInto(p.name, fillOf(5));
        idBoxInto(f.name, fillOf(5));
        idBoxInto(m.name, fillOf(5));
    }
    NameREC none;
    CommentHead = SpouseCommentHead = 0;
    personBlock(none, p, f, m);
    if (sectionFlag(1) == '1')
        for (int k = sectionCount(1).n; k > 0 && !escaped(); --k)
            spouseBlock(0, none, PersonMaster, ParentMaster, ParentMaster, FamilyMaster);
    if (sectionFlag(2) == '1' && sectionCount(2).n > 0) childrenSection(none);
    if (sectionFlag(3) == '1' && sectionCount(3).n != 0) addressSection({});
    recordSections();
}

} // namespace kv
