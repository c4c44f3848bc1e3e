// The link passes of the GEDCOM import over the pointer tables: the reversal of PAFV20's
// family chains (GDCMM032), the child chains of each parent walked through every family of
// the parent (GDCMM033), and the persons (GDCMM034) and families (GDCMM035) of the family
// file filled with record numbers. Persons that did not fit the family file get no links,
// and no link points to them.
#include "base/msg.h"
#include "base/state.h"
#include "exchange/gedcom.h"
#include "exchange/gedimport.h"
#include "exchange/gedimportrun.h"
#include "exchange/gedptr.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/recno.h"

#include <algorithm>

namespace kv::gedimport {

namespace {

int personIndexOf(int xref) {
    return xref > 0 && xref < static_cast<int>(ImportPersonIndex.size())
               ? ImportPersonIndex[static_cast<size_t>(xref)]
               : 0;
}
int familyIndexOf(int xref) {
    return xref > 0 && xref < static_cast<int>(ImportFamilyIndex.size())
               ? ImportFamilyIndex[static_cast<size_t>(xref)]
               : 0;
}

// The family file's person number of a person cross-reference, 0 when it was not imported.
int personNumber(int xref) {
    const int k = personIndexOf(xref);
    if (k <= 0 || static_cast<size_t>(k) >= CurRun.personDone.size() ||
        !CurRun.personDone[static_cast<size_t>(k)])
        return 0;
    return ImportIdBase + k;
}
int familyRecord(int xref) {
    const int f = familyIndexOf(xref);
    return f > 0 && static_cast<size_t>(f) < ImportFamilyRecs.size()
               ? ImportFamilyRecs[static_cast<size_t>(f)]
               : 0;
}

// The family record of the family xref, or of the next one along the chain of the person
// pid past families made for parents without a family record; 0 when there is none.
int familyRecordFrom(int xref, int pid) {
    for (size_t steps = 0; xref != 0 && steps < Families.size(); ++steps) {
        const int g = familyIndexOf(xref);
        if (g == 0) return 0;
        const GedFamilyLinks& fam = Families[static_cast<size_t>(g)];
        if (!(fam.Marks & MadeFamily)) return familyRecord(xref);
        xref = fam.Husband == pid ? fam.HusbandNext : fam.Wife == pid ? fam.WifeNext : 0;
    }
    return 0;
}

// PAFV20 lists a family's children from its first child along the sibling lines of pass 1,
// the last child first; they are taken before any link pass changes those words.
void pafChildren() {
    std::vector<int> seen(Persons.size(), 0);
    for (size_t f = 1; f < Families.size(); ++f) {
        const GedFamilyLinks& g = Families[f];
        auto& kids = CurRun.familyChildren[f];
        kids.clear();
        for (int c = g.FirstChild; c != 0;) {
            const int k = personIndexOf(c);
            if (k == 0 || seen[static_cast<size_t>(k)] == static_cast<int>(f)) break;
            seen[static_cast<size_t>(k)] = static_cast<int>(f);
            kids.push_back(c);
            const GedPersonLinks& p = Persons[static_cast<size_t>(k)];
            c = g.Husband != 0 ? p.NextByFather : p.NextByMother;
        }
        // The export writes PAFV20's chains from the last child to the first.
        std::reverse(kids.begin(), kids.end());
    }
}

void reverseFamilyChains() {
    ShowMsg("GDCMM032");
    for (size_t j = 1; j < Persons.size(); ++j) {
        GedPersonLinks& p = Persons[j];
        int previous = 0, current = p.FamilyHead;
        for (size_t steps = 0; steps < Families.size(); ++steps) {
            const int g = familyIndexOf(current);
            if (g == 0) break;
            GedFamilyLinks& fam = Families[static_cast<size_t>(g)];
            int next = 0;
            if (fam.Husband == p.PersonId) {
                next = fam.HusbandNext;
                fam.HusbandNext = previous;
            } else if (fam.Wife == p.PersonId) {
                next = fam.WifeNext;
                fam.WifeNext = previous;
            }
            previous = current;
            current = next;
        }
        p.FamilyHead = previous;
    }
}

// The cross-reference number of each family record of QK$PTR2.
std::vector<int> xrefOf;
void numberFamilies() {
    xrefOf.assign(Families.size(), 0);
    for (size_t n = 1; n < ImportFamilyIndex.size(); ++n)
        if (const int f = ImportFamilyIndex[n]; f > 0 && static_cast<size_t>(f) < xrefOf.size())
            xrefOf[static_cast<size_t>(f)] = static_cast<int>(n);
}

// LDSV55 and PAFV21: each person's families as a partner, those its family lines name in
// their order, then those naming it that its lines leave out, in the order of the file; a
// family line naming a family of other partners is passed over. So every family is reached
// from each of its partners.
void chainFamilies() {
    std::vector<std::vector<int>> named(Persons.size());
    for (size_t f = 1; f < Families.size(); ++f) {
        GedFamilyLinks& g = Families[f];
        if (g.Wife != 0 && g.Wife == g.Husband) g.Wife = 0;
        for (int who : {g.Husband, g.Wife})
            if (const int k = personIndexOf(who)) named[static_cast<size_t>(k)].push_back(int(f));
    }
    std::vector<int> order;
    for (size_t j = 1; j < Persons.size(); ++j) {
        const int pid = Persons[j].PersonId;
        order.clear();
        auto add = [&](int f) {
            const GedFamilyLinks& g = Families[static_cast<size_t>(f)];
            if ((g.Husband == pid || g.Wife == pid) &&
                std::find(order.begin(), order.end(), f) == order.end())
                order.push_back(f);
        };
        if (j < CurRun.personFams.size())
            for (int f : CurRun.personFams[j])
                add(f);
        for (int f : named[j])
            add(f);
        Persons[j].FamilyHead = order.empty() ? 0 : xrefOf[static_cast<size_t>(order[0])];
        for (size_t i = 0; i < order.size(); ++i) {
            GedFamilyLinks& g = Families[static_cast<size_t>(order[i])];
            const int next = i + 1 < order.size() ? xrefOf[static_cast<size_t>(order[i + 1])] : 0;
            (g.Husband == pid ? g.HusbandNext : g.WifeNext) = next;
        }
    }
}

// Every family of each person, in either role, to its end or to a family met before: the
// children of the family first in the person's chain come first (PAFV20: last, its chains
// being those GDCMM032 turned), each family's in the order of its child lines, and a child
// already linked to a parent in this role, or to this parent in the other, is passed over.
void linkChildren() {
    ShowMsg("GDCMM033");
    std::vector<int> walked(Families.size(), 0), linkedBy(Persons.size(), 0);
    struct Link {
        int child, role;
    };
    std::vector<std::pair<int, int>> fams;
    std::vector<Link> chain;
    const bool lastFirst = GedcomDialect == PAFV20;
    const std::string bothRoles = importText(
        "BOTHROLE", "a partner in both roles: the children of this family are not linked to it");
    for (size_t j = 1; j < Persons.size(); ++j) {
        const int pid = Persons[j].PersonId;
        fams.clear();
        chain.clear();
        for (int cur = Persons[j].FamilyHead; cur != 0;) {
            const int g = familyIndexOf(cur);
            if (g == 0 || walked[static_cast<size_t>(g)] == static_cast<int>(j)) break;
            walked[static_cast<size_t>(g)] = static_cast<int>(j);
            const GedFamilyLinks& fam = Families[static_cast<size_t>(g)];
            const int role = fam.Husband == pid ? 1 : fam.Wife == pid ? 2 : 0;
            if (role == 0) break;
            fams.emplace_back(g, role);
            cur = role == 1 ? fam.HusbandNext : fam.WifeNext;
        }
        if (lastFirst) std::reverse(fams.begin(), fams.end());
        // A chain runs through the children of one role: a partner in both roles keeps the
        // children of the role its sex gives (or of its first family).
        int only = 0;
        const char sex = Persons[j].Sex.empty() ? ' ' : ucaseChar(Persons[j].Sex[0]);
        for (const auto& [g, role] : fams)
            if (role != fams.front().second)
                only = sex == 'M' ? 1 : sex == 'F' ? 2 : fams.front().second;
        for (const auto& [g, role] : fams) {
            if (only != 0 && role != only) {
                if (!CurRun.familyChildren[static_cast<size_t>(g)].empty())
                    LogGedcomNote(pid, xrefOf[static_cast<size_t>(g)], bothRoles);
                continue;
            }
            for (int c : CurRun.familyChildren[static_cast<size_t>(g)]) {
                const int k = personIndexOf(c);
                if (k == 0 || linkedBy[static_cast<size_t>(k)] == static_cast<int>(j)) continue;
                GedPersonLinks& child = Persons[static_cast<size_t>(k)];
                if (child.Marks & role) continue;
                child.Marks |= role;
                linkedBy[static_cast<size_t>(k)] = static_cast<int>(j);
                if (role == 1)
                    child.Father = pid;
                else
                    child.Mother = pid;
                chain.push_back({c, role});
            }
        }
        for (size_t i = 0; i < chain.size(); ++i) {
            GedPersonLinks& child = Persons[static_cast<size_t>(personIndexOf(chain[i].child))];
            const int next = i + 1 < chain.size() ? chain[i + 1].child : 0;
            if (chain[i].role == 1)
                child.NextByFather = next;
            else
                child.NextByMother = next;
        }
        if (!chain.empty()) Persons[j].FirstChild = chain.front().child;
    }
}

void writePersons() {
    ShowMsg("GDCMM034");
    for (size_t j = 1; j < Persons.size(); ++j) {
        if (j >= CurRun.personDone.size() || !CurRun.personDone[j]) continue;
        const GedPersonLinks& p = Persons[j];
        NameREC& rec = PersonRecs[j];
        if (const int a = personNumber(p.Father)) {
            rec.Father = a;
            rec.NextFatherChild = personNumber(p.NextByFather);
        }
        if (const int a = personNumber(p.Mother)) {
            rec.Mother = a;
            rec.NextMotherChild = personNumber(p.NextByMother);
        }
        if (const int c = personNumber(p.FirstChild)) rec.FirstChild = c;
        if (const int r = familyRecordFrom(p.FamilyHead, p.PersonId)) rec.FirstFamily = r;
        const int q = static_cast<unsigned char>(rec.Qualifier.empty() ? 0 : rec.Qualifier[0]) |
                      static_cast<unsigned char>(p.Qualifier.empty() ? 0 : p.Qualifier[0]);
        rec.Qualifier = std::string(1, static_cast<char>(q));
        PersonBuf = std::move(rec); // each kept record is written once
        if (!PutNameRec()) {
            CurRun.stop = Stop::Failed;
            return;
        }
    }
}

void writeFamilies() {
    ShowMsg("GDCMM035");
    for (size_t f = 1; f < Families.size(); ++f) {
        const GedFamilyLinks& g = Families[f];
        if (g.MarriageRec == 0) continue;
        FamilyREC& rec = FamilyRecs[f];
        if (const int h = personNumber(g.Husband)) {
            rec.Partner1 = h;
            if (const int r = familyRecordFrom(g.HusbandNext, g.Husband)) rec.Partner1Next = r;
        }
        if (const int w = personNumber(g.Wife)) {
            rec.Partner2 = w;
            if (const int r = familyRecordFrom(g.WifeNext, g.Wife)) rec.Partner2Next = r;
        }
        FamilyBuf = rec;
        MiscRecId.Kind = std::string(1, static_cast<char>(KindFamily));
        MiscRecId.Id = g.MarriageRec;
        if (!PutMiscRec()) {
            CurRun.stop = Stop::Failed;
            return;
        }
    }
}

// A table's record as the pointer files hold it: numbers above 32767 in the stored form.
GedPersonLinks stored(GedPersonLinks p) {
    for (int* w : {&p.PersonId, &p.Father, &p.Mother, &p.FirstChild, &p.NextByFather,
                   &p.NextByMother, &p.FamilyHead, &p.ChildOf})
        *w = RecNoFromLong(*w);
    return p;
}
GedFamilyLinks stored(GedFamilyLinks g) {
    for (int* w : {&g.Husband, &g.Wife, &g.HusbandNext, &g.WifeNext, &g.FirstChild})
        *w = RecNoFromLong(*w);
    return g;
}

} // namespace

void writePointerFiles() {
    std::string people, families;
    people.reserve(Persons.size() * GedPersonLinksLen);
    for (size_t j = 1; j < Persons.size(); ++j)
        people += encodeGedPersonLinks(stored(Persons[j]));
    for (size_t f = 1; f < Families.size(); ++f)
        families += encodeGedFamilyLinks(stored(Families[f]));
    if (!people.empty()) putBytes(PtrPersonFileNo, 1, people);
    if (!families.empty()) putBytes(PtrFamilyFileNo, 1, families);
    ForgetPtrRecords();
}

void runLinkPasses() {
    const bool qrk = GedcomDialect == QRKV1 || GedcomDialect == QRKV2;
    if (GedcomDialect == PAFV20) {
        pafChildren();
        reverseFamilyChains();
    }
    numberFamilies();
    if (GedcomDialect == LDSV55 || GedcomDialect == PAFV21) chainFamilies();
    if (!qrk) linkChildren();
    writePersons();
    if (CurRun.stop == Stop::None) writeFamilies();
    writePointerFiles();
}

} // namespace kv::gedimport
