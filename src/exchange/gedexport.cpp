// The GEDCOM export run: options, person order and GEDCOM numbers, dialect and month names,
// the questions, the files, the order of the records and every way out; and the link passes
// that work out the links of the records in the pointer work files before anything is
// written.
#include "exchange/gedexport.h"

#include "base/langtables.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWMsgD.h"
#include "exchange/gedcom.h"
#include "exchange/gedcomfile.h"
#include "exchange/gedexportparts.h"
#include "exchange/gedptr.h"
#include "output/frmQRKWUPgm.h"
#include "output/rptdefs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/selectfile.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

namespace gedexport {

std::vector<int> Numbers;
std::vector<int> FamilyNumbers;
std::vector<std::vector<int>> PartnerlessChildren;

namespace {

const bool registered = (registerStateReset([] {
                             Numbers.clear();
                             FamilyNumbers.clear();
                             PartnerlessChildren.clear();
                         }),
                         true);

const char* const UpperMonths =
    " 0    1JAN 2FEB 3MAR 4APR 5MAY 6JUN 7JUL 8AUG 9SEP10OCT11NOV12DEC13???";
const char* const MixedMonths =
    " 0    1Jan 2Feb 3Mar 4Apr 5May 6Jun 7Jul 8Aug 9Sep10Oct11Nov12Dec13???";

bool qrkv() {
    return GedcomDialect == QRKV1 || GedcomDialect == QRKV2;
}

void stats(const std::string& group, int x, const std::string& y) {
    if (kv::frmQRKWUPgm.Loaded()) kv::frmQRKWUPgm->ShowStats(group, x, y);
}

// A parent's first exported child from a child chain position on: persons not exported are
// stepped over along the parent's links.
int firstExported(int start, int parent) {
    int c = start;
    for (int steps = 0; c != 0 && numberOf(c) == 0 && steps <= NameHeader.Highest; ++steps) {
        if (c < 1 || c > NameHeader.Highest) return 0;
        GetNameRec(c);
        if (RetCode == 0) return 0;
        c = PersonBuf.Father == parent   ? PersonBuf.NextFatherChild
            : PersonBuf.Mother == parent ? PersonBuf.NextMotherChild
                                         : 0;
    }
    return numberOf(c);
}

bool isSex(const std::string& sex, int code) {
    return GenderCodes.size() > static_cast<size_t>(code) && !sex.empty() &&
           sex.substr(0, 1) == left(GenderCodes[static_cast<size_t>(code)], 1);
}

// The word of a family that leads on in partner n's list of families.
int& nextOf(GedFamilyLinks& fam, int n) {
    return fam.Husband == n ? fam.HusbandNext : fam.WifeNext;
}

// Of two partners, the one that their first child in a's child chain has as father; 0 when
// they have no child together.
int fatherOfTheirChild(int a, int b) {
    int c = 0;
    if (a >= 1 && a <= NameHeader.Highest) {
        GetNameRec(a);
        if (RetCode == -1) c = PersonBuf.FirstChild;
    }
    for (int steps = 0; c >= 1 && c <= NameHeader.Highest && steps <= NameHeader.Highest; ++steps) {
        GetNameRec(c);
        if (RetCode != -1) return 0;
        const NameREC& k = PersonBuf;
        if ((k.Father == a && k.Mother == b) || (k.Father == b && k.Mother == a)) return k.Father;
        c = k.Father == a ? k.NextFatherChild : k.Mother == a ? k.NextMotherChild : 0;
    }
    return 0;
}

std::string sexOf(int id) {
    if (id < 1 || id > NameHeader.Highest) return "";
    GetNameRec(id);
    return RetCode == -1 ? PersonBuf.Sex : "";
}

// Whether a family record's first partner is written as the husband: as the sex codes say
// (one partner male and the other not, or one female and the other not), else as the
// partners' children have them as father and mother, else in the partner order of the record.
bool firstIsHusband(int partner1, int partner2) {
    const std::string sex1 = sexOf(partner1), sex2 = sexOf(partner2);
    if (isSex(sex1, 1) != isSex(sex2, 1)) return isSex(sex1, 1);
    if (isSex(sex1, 2) != isSex(sex2, 2)) return isSex(sex2, 2);
    return fatherOfTheirChild(partner1, partner2) != partner2;
}

// Pass 1 for one person: its links, then its families, listed in the order of the person's
// chain of family records in every dialect (a file's family lines keep that order).
void linkPerson(int id, int n) {
    GetNameRec(id);
    const NameREC person = PersonBuf;
    GedPersonLinks p;
    p.PersonId = id;
    p.Father = numberOf(person.Father);
    p.Mother = numberOf(person.Mother);
    p.Sex = person.Sex;
    p.Qualifier = person.Qualifier;
    p.FirstChild = firstExported(person.FirstChild, id);
    p.NextByFather = p.Father > 0 ? firstExported(person.NextFatherChild, person.Father) : 0;
    p.NextByMother = p.Mother > 0 ? firstExported(person.NextMotherChild, person.Mother) : 0;
    putPersonLinks(n, p);
    if (!(GedcomOptions & GdFamilies)) return;

    const bool male = isSex(person.Sex, 1);
    int rec = person.FirstFamily, prev = 0, first = 0;
    for (int steps = 0; rec != 0 && steps <= RecNoToLong(MiscHeader.Highest) + 1; ++steps) {
        int& number = familyNumberOf(rec);
        int next = 0;
        GedFamilyLinks fam;
        int f = number;
        if (f == 0) {
            f = number = ++GedcomFamilyTotal;
            GetMiscRec(rec);
            int spouse = 0, spouseNext = 0;
            bool husband = male;
            const bool family = RetCode == -1 && miscKindOf(asc(MiscRecId.Kind)) == KindFamily;
            const FamilyREC record = FamilyBuf;
            if (family && record.Partner1 == id) {
                next = record.Partner1Next;
                spouse = record.Partner2;
                spouseNext = record.Partner2Next;
                husband = firstIsHusband(id, spouse);
            } else if (family && record.Partner2 == id) {
                next = record.Partner2Next;
                spouse = record.Partner1;
                spouseNext = record.Partner1Next;
                husband = !firstIsHusband(spouse, id);
            }
            fam.MarriageRec = rec;
            // The next words hold the raw links of the next families until the walks that
            // reach those families put their numbers there.
            const int other = numberOf(spouse) > 0 ? spouseNext : 0;
            if (husband) {
                fam.Husband = n;
                fam.Wife = numberOf(spouse);
                fam.HusbandNext = next;
                fam.WifeNext = other;
            } else {
                fam.Wife = n;
                fam.Husband = numberOf(spouse);
                fam.WifeNext = next;
                fam.HusbandNext = other;
            }
        } else {
            // Made while the spouse was walked: the spouse left the raw link of this
            // person's next family here.
            fam = getFamilyLinks(f);
            if (fam.Husband == n)
                next = fam.HusbandNext;
            else if (fam.Wife == n)
                next = fam.WifeNext;
        }
        putFamilyLinks(f, fam);
        if (prev) {
            GedFamilyLinks before = getFamilyLinks(prev);
            nextOf(before, n) = f;
            putFamilyLinks(prev, before);
        }
        prev = f;
        if (!first) first = f;
        rec = next;
    }
    if (prev) {
        // The last family ends the list (its word may still hold a raw link).
        GedFamilyLinks last = getFamilyLinks(prev);
        if (last.Husband == n || last.Wife == n) nextOf(last, n) = 0;
        putFamilyLinks(prev, last);
    }
    p = getPersonLinks(n);
    p.FamilyHead = first;
    putPersonLinks(n, p);
}

// Pass 2 (PAFV20): every child chain reversed.
void reverseChildChains() {
    ShowMsg("GDCMM013");
    for (int n = 1; n <= GedcomPersonTotal; ++n) {
        int c = getPersonLinks(n).FirstChild, prev = 0;
        for (int steps = 0; c != 0 && steps <= GedcomPersonTotal; ++steps) {
            GedPersonLinks child = getPersonLinks(c);
            int next;
            if (child.Father == n) {
                next = child.NextByFather;
                child.NextByFather = prev;
            } else {
                next = child.NextByMother;
                child.NextByMother = prev;
            }
            putPersonLinks(c, child);
            prev = c;
            c = next;
        }
        GedPersonLinks p = getPersonLinks(n);
        p.FirstChild = prev;
        putPersonLinks(n, p);
    }
}

bool couple(int a, int b, int f, int m) {
    return (a == f && b == m) || (a == m && b == f);
}

// PAFV20: every person's family list reversed, as the dialect's readers chain a person's
// families from the last one named.
void reverseFamilyLists() {
    std::vector<int> list;
    for (int n = 1; n <= GedcomPersonTotal; ++n) {
        list.clear();
        GedPersonLinks p = getPersonLinks(n);
        for (int f = p.FamilyHead; f > 0 && f <= GedcomFamilyTotal &&
                                   list.size() <= static_cast<size_t>(GedcomFamilyTotal);) {
            list.push_back(f);
            GedFamilyLinks fam = getFamilyLinks(f);
            f = std::abs(nextOf(fam, n));
        }
        if (list.size() < 2) continue;
        int next = 0;
        for (int f : list) {
            GedFamilyLinks fam = getFamilyLinks(f);
            nextOf(fam, n) = next;
            putFamilyLinks(f, fam);
            next = f;
        }
        p.FamilyHead = next;
        putPersonLinks(n, p);
    }
}

// A family put at the end of a parent's list, after the parent's family records.
void appendFamily(int parent, int f) {
    GedPersonLinks pl = getPersonLinks(parent);
    int last = 0;
    for (int at = pl.FamilyHead, steps = 0;
         at > 0 && at <= GedcomFamilyTotal && at != f && steps <= GedcomFamilyTotal; ++steps) {
        last = at;
        GedFamilyLinks fam = getFamilyLinks(at);
        at = std::abs(nextOf(fam, parent));
    }
    if (last == 0) {
        pl.FamilyHead = f;
        putPersonLinks(parent, pl);
        return;
    }
    GedFamilyLinks tail = getFamilyLinks(last);
    nextOf(tail, parent) = f;
    putFamilyLinks(last, tail);
}

// Pass 3 for a child whose parents are both left out of the export: a family without
// partners for it and its full siblings, in the order of the first parent's child chain, so
// that they stay siblings. False when the child has no parents.
bool linkChildrenOfOthers(int n, int id) {
    GetNameRec(id);
    if (RetCode != -1) return false;
    const int father = PersonBuf.Father, mother = PersonBuf.Mother;
    const int walker = father ? father : mother;
    if (walker < 1 || walker > NameHeader.Highest) return false;
    const int f = ++GedcomFamilyTotal;
    std::vector<int> children;
    GetNameRec(walker);
    int c = RetCode == -1 ? PersonBuf.FirstChild : 0;
    for (int steps = 0; c >= 1 && c <= NameHeader.Highest && steps <= NameHeader.Highest; ++steps) {
        GetNameRec(c);
        if (RetCode != -1) break;
        const NameREC k = PersonBuf;
        const int number = numberOf(c);
        if (k.Father == father && k.Mother == mother && number > 0 &&
            getPersonLinks(number).ChildOf == 0)
            children.push_back(number);
        c = k.Father == walker ? k.NextFatherChild : k.Mother == walker ? k.NextMotherChild : 0;
    }
    // A chain that misses the child still gives it its family.
    if (std::find(children.begin(), children.end(), n) == children.end()) children.push_back(n);
    for (int child : children) {
        GedPersonLinks pl = getPersonLinks(child);
        pl.ChildOf = f;
        putPersonLinks(child, pl);
    }
    GedFamilyLinks fam;
    fam.FirstChild = children.front();
    putFamilyLinks(f, fam);
    if (PartnerlessChildren.size() <= static_cast<size_t>(f))
        PartnerlessChildren.resize(static_cast<size_t>(f) + 1);
    PartnerlessChildren[static_cast<size_t>(f)] = children;
    return true;
}

// Pass 3 (LDSV55, PAFV21, PAFV20): the family each person is a child of, made for parents
// who have no family record together.
void linkChildren() {
    MsgValues.Nvar2 = GedcomPersonTotal;
    ShowMsg("GDCMM014");
    int made = 0;
    for (int n = 1; n <= GedcomPersonTotal; ++n) {
        const GedPersonLinks p = getPersonLinks(n);
        if (p.ChildOf != 0) continue;
        const int father = p.Father, mother = p.Mother;
        const int walker = father ? father : mother;
        if (!walker) {
            if (linkChildrenOfOthers(n, p.PersonId)) ++made;
            continue;
        }
        int found = 0;
        int f = getPersonLinks(walker).FamilyHead;
        for (int steps = 0; f != 0 && steps <= GedcomFamilyTotal; ++steps) {
            const GedFamilyLinks fam = getFamilyLinks(f);
            if (couple(fam.Husband, fam.Wife, father, mother)) {
                found = f;
                break;
            }
            f = std::abs(fam.Husband == walker ? fam.HusbandNext : fam.WifeNext);
        }
        if (!found) {
            found = ++GedcomFamilyTotal;
            ++made;
            GedFamilyLinks fam;
            fam.Husband = father;
            fam.Wife = mother;
            putFamilyLinks(found, fam);
            for (int parent : {father, mother})
                if (parent > 0) appendFamily(parent, found);
        }
        int first = 0;
        int c = getPersonLinks(walker).FirstChild;
        for (int steps = 0; c != 0 && steps <= GedcomPersonTotal; ++steps) {
            GedPersonLinks child = getPersonLinks(c);
            if (couple(child.Father, child.Mother, father, mother)) {
                child.ChildOf = found;
                putPersonLinks(c, child);
                if (!first) first = c;
            }
            c = child.Father == walker ? child.NextByFather : child.NextByMother;
        }
        if (first) {
            GedFamilyLinks fam = getFamilyLinks(found);
            fam.FirstChild = first;
            putFamilyLinks(found, fam);
        }
    }
    if (made) {
        MsgValues.Nvar1 = made;
        ShowMsg("GDCMM015");
    }
}

// The person order of GDCMM004; false on Esc.
bool chooseOrder(std::vector<int>& order, int highestSelected) {
    const int highest = NameHeader.Highest;
    for (;;) {
        order.clear();
        ShowMsg("GDCMM004");
        if (ReplyKey == 27) return false;
        const std::string r = LastReply;
        if (r == "1") {
            for (int id = 1; id <= highest; ++id)
                order.push_back(id);
            return true;
        }
        if (r == "2") {
            OpenWorkFile("READ", 0);
            if (RetCode != -1) continue;
            ShowMsg("XXXXM064");
            int type = 0;
            int32_t pos = 0;
            WalkWorkFile("BASE", type, pos);
            while (type >= 1 && type <= 8) {
                const int id = DescendantBuf.PersonId;
                if (id > 0 && id <= highest && Numbers[static_cast<size_t>(id)] == -1) {
                    order.push_back(id);
                    Numbers[static_cast<size_t>(id)] = 1;
                }
                WalkWorkFile("WRKREC", type, pos);
            }
            for (int id = 1; id <= highestSelected; ++id)
                if (Numbers[static_cast<size_t>(id)] == -1) order.push_back(id);
            for (int id = 1; id <= highest; ++id)
                if (Numbers[static_cast<size_t>(id)] == 1) Numbers[static_cast<size_t>(id)] = -1;
            ShowMsg("");
            return true;
        }
        if (r == "3") {
            OpenIndexFile("READ");
            if (RetCode != -1) continue;
            const int count =
                std::min<int>(IndexHeader.Entries, static_cast<int>(OrderList.size()) - 1);
            for (int k = 1; k <= count; ++k)
                order.push_back(OrderList[static_cast<size_t>(k)]);
            return true;
        }
    }
}

void useMonths() {
    if (GedcomColumn >= 4 && (GedcomOptions & GdOwnMonths)) return;
    // Standard GEDCOM writes the months in capitals; so do LDSV55 and PAFV21.
    const std::string months =
        GedcomDialect == PAFV21 || GedcomDialect == LDSV55 ? UpperMonths : MixedMonths;
    ensureMonthNames();
    for (int k = 1; k <= 14; ++k)
        MonthNames[static_cast<size_t>(k)] = months.substr(static_cast<size_t>(5 * k - 5), 5);
}

} // namespace

int numberOf(int id) {
    if (id < 1 || id >= static_cast<int>(Numbers.size())) return 0;
    return std::max(Numbers[static_cast<size_t>(id)], 0);
}

int& familyNumberOf(int storedRecNo) {
    const int32_t rec = RecNoToLong(storedRecNo);
    if (rec < 1 || rec >= static_cast<int32_t>(FamilyNumbers.size()))
        throw RunError(9, "family record outside the family file");
    return FamilyNumbers[static_cast<size_t>(rec)];
}

void runLinkPasses(const std::vector<int>& order) {
    try {
        FamilyNumbers.assign(static_cast<size_t>(std::max(RecNoToLong(MiscHeader.Highest), 0)) + 1,
                             0);
        GedcomFamilyTotal = 0;
        PartnerlessChildren.clear();
        for (int id : order) {
            const int n = numberOf(id);
            if (n > 0) linkPerson(id, n);
        }
        if (GedcomDialect == PAFV20) {
            reverseChildChains();
            if (GedcomOptions & GdFamilies) reverseFamilyLists();
        }
        if (!qrkv() && (GedcomOptions & GdFamilies)) linkChildren();
        // Every family number read back from the files is one of this run.
        for (int n = 1; n <= GedcomPersonTotal; ++n) {
            const GedPersonLinks p = getPersonLinks(n);
            if (std::abs(p.FamilyHead) > GedcomFamilyTotal ||
                std::abs(p.ChildOf) > GedcomFamilyTotal)
                throw RunError(9, "family number outside the export");
        }
        RetCode = -1;
    } catch (const RunError& e) {
        ShowErrMsg("GDCMM018", e.Number, 15);
        RetCode = 0;
    }
}

} // namespace gedexport

using namespace gedexport;

namespace {

// The steps up to the opened files: the options, the persons and their order, the tags and
// the dialect, the questions and the header. False when the run ends before anything is
// written (Esc, a refusal, or a failure already shown).
bool prepareExport(std::vector<int>& order) {
    LoadRptDef("GDEX");
    if (RetCode == 0) return false;
    GedcomOptions = ReadGedcomOptions();
    const int highest = NameHeader.Highest;
    // The full file is every person, also those entered since the set was made.
    const bool fullFile = SelKind == 0 && highest > 0;
    if (SelCount == 0 && !fullFile) {
        ShowMsg("No records have been selected...");
        return false;
    }
    Numbers.assign(static_cast<size_t>(std::max(highest, 0)) + 1, 0);
    int highestSelected = 0;
    for (int id = 1; id <= highest; ++id)
        if (fullFile ||
            (id < static_cast<int>(SelFlags.size()) && SelFlags[static_cast<size_t>(id)] != 0)) {
            Numbers[static_cast<size_t>(id)] = -1;
            highestSelected = id;
        }
    stats("GEDCOM", -1, "0");

    if (!chooseOrder(order, highestSelected)) return false;
    GedcomPersonTotal = 0;
    for (int id : order)
        if (id >= 1 && id <= highest && Numbers[static_cast<size_t>(id)] == -1)
            Numbers[static_cast<size_t>(id)] = ++GedcomPersonTotal;
    for (int& n : Numbers)
        if (n < 0) n = 0; // selected, but not in the order

    LoadGedcomTags("EXPORT");
    if (RetCode == 0 || !ChooseGedcomDialect()) return false;
    useMonths();
    ShowMsg("GDCMM019");
    if (ReplyKey == 27) return false;
    GedcomMixedCase = !LastReply.empty() && LastReply == answerKey(1) ? -1 : 0;

    OpenPtrFiles("OPEN");
    if (RetCode == 0) return false;
    GedcomHeaderFields.assign(11, "");
    for (int i = 1; i <= 3 && i < static_cast<int>(OwnerLines.size()); ++i)
        GedcomHeaderFields[static_cast<size_t>(i)] = rtrim(OwnerLines[static_cast<size_t>(i)]);
    GetGCHdrInfo(GedcomHeaderFields, "GET");
    if (ReplyKey == 27) return false;
    OpenFamilyFile("READ");
    if (RetCode != -1) return false;
    bufferFamilyFile();
    OpenGedcomFile("WRITE");
    return RetCode == -1;
}

bool stopped() {
    return GedcomEnd || LastReply == "\x1B";
}

// The header, the individual and family records and the trailer; true when all of them
// were written.
bool writeExport() {
    writeHeader();
    ShowMsg("GDCMM008");
    for (int i = 1; i <= 13; ++i)
        GedcomCounts[static_cast<size_t>(i)] = 0;
    int32_t shownAt = GedcomLineCount;
    auto refresh = [&shownAt] {
        if (GedcomLineCount - shownAt > 200) {
            ShowGedcomTotals();
            shownAt = GedcomLineCount;
        }
    };
    for (int n = 1; n <= GedcomPersonTotal && !stopped(); ++n) {
        writePerson(n);
        refresh();
    }
    for (int f = 1; f <= GedcomFamilyTotal && !stopped(); ++f) {
        writeFamily(f);
        refresh();
    }
    writeTrailer();
    return !stopped() && ReplyKey != 27;
}

} // namespace

void ExportGedcom() {
    ensureMonthNames();
    const std::vector<std::string> savedMonths(MonthNames.begin() + 1, MonthNames.begin() + 15);
    enum Stage { Start, Passes, Records } stage = Start;
    bool finished = false;
    try {
        std::vector<int> order;
        if (prepareExport(order)) {
            stage = Passes;
            ShowMsg("GDCMM011");
            runLinkPasses(order);
            if (RetCode == -1 && ReplyKey != 27) {
                stage = Records;
                finished = writeExport();
            }
        }
    } catch (const RunError& e) {
        if (stage == Records) ShowGedcomTotals();
        ShowErrMsg(stage == Start    ? "GDCMM016"
                   : stage == Passes ? "GDCMM018"
                                     : "GDCMM017",
                   e.Number,
                   stage == Start    ? 14
                   : stage == Passes ? 15
                                     : 17);
        LastReply = "\x1B";
        ReplyKey = 27;
    }

    // The file is open from the end of the preparation on.
    if (stage != Start) {
        ShowGedcomTotals();
        MsgValues.FileName = fixed(GedcomPath, 100);
        MsgValues.Nvar1 = GedcomIndiCount;
        MsgValues.Nvar2 = GedcomFamCount;
        if (finished && CommitGedcomFile()) {
            ShowMsg("GDCMM009");
        } else {
            // Nothing half written is left: the partial file is deleted and an earlier file
            // of that name stays as it was.
            DiscardGedcomFile();
            if (stage == Records) ShowMsg("GDCMM010");
        }
    }
    ShowMsg("");
    CloseFamilyFile();
    stats("GEDCOM", 99, "");
    OpenPtrFiles("DELETE");
    for (int k = 1; k <= 14; ++k)
        MonthNames[static_cast<size_t>(k)] = savedMonths[static_cast<size_t>(k - 1)];
}

} // namespace kv
