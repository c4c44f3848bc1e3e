// Record chains: families, children and places.
//
// A record that is being linked in is never left unreachable: when a walk meets a chain it
// cannot follow (a record that does not read, or one that is not in the chain it stands in),
// the record goes to the head of the chain and XXXXM093 tells the user that the chain is
// damaged. New place records are written before the old ones are freed, so a failed write
// leaves the owner with the places it had.
#include "store/chains.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/recno.h"

#include <vector>

namespace kv {

namespace {

const char* const DamagedChainMsg = "XXXXM093";

void reportDamaged(const char* chain, int owner, int record) {
    MsgValues.Mvar = fixed(chain, 50);
    MsgValues.Nvar1 = RecNoToLong(owner);
    MsgValues.Nvar2 = RecNoToLong(record);
    ShowMsg(DamagedChainMsg);
}

// ---- families ----

bool readFamily(int n) {
    GetMiscRec(n);
    if (RetCode != -1) return false;
    int kind = asc(MiscRecId.Kind);
    // Another kind leaves FamilyBuf as it was: the link does not name a family.
    if (kind != KindFamily && kind != '3') {
        RetCode = 0;
        return false;
    }
    return true;
}

bool isPartner(const FamilyREC& f, int p) {
    return f.Partner1 == p || f.Partner2 == p;
}

// Person p's link in a family: partner 1's link when p is partner 1, partner 2's when p is
// partner 2, else 0.
int familyLink(const FamilyREC& f, int p) {
    if (f.Partner1 == p) return f.Partner1Next;
    if (f.Partner2 == p) return f.Partner2Next;
    return 0;
}

void setFamilyLink(FamilyREC& f, int p, int v) {
    if (f.Partner1 == p)
        f.Partner1Next = v;
    else
        f.Partner2Next = v;
}

bool laterMarriage(const FamilyREC& f, int year, int md) {
    return f.MarrYear > year || (f.MarrYear == year && f.MarrMD > md);
}

int familyWalkLimit() {
    return RecNoToLong(MiscHeader.Highest) + 1;
}

void addMarriage(int p, int f) {
    GetNameRec(p);
    if (RetCode != -1) return;
    if (PersonBuf.FirstFamily == 0) {
        PersonBuf.FirstFamily = f;
        (void)PutNameRec(); // RetCode tells the caller
        return;
    }
    if (!readFamily(f)) return;
    const int year = FamilyBuf.MarrYear, md = FamilyBuf.MarrMD;

    int cur = PersonBuf.FirstFamily, prev = 0, steps = 0;
    bool damaged = false;
    while (cur != 0) {
        if (cur == f) return; // already in the chain
        if (!readFamily(cur) || ++steps > familyWalkLimit()) {
            damaged = true;
            break;
        }
        if (!laterMarriage(FamilyBuf, year, md)) break;
        if (!isPartner(FamilyBuf, p)) {
            damaged = true;
            break;
        }
        prev = cur;
        cur = familyLink(FamilyBuf, p);
    }

    int succ = 0;
    if (prev != 0 && !damaged) {
        if (!readFamily(prev)) return;
        succ = familyLink(FamilyBuf, p);
        setFamilyLink(FamilyBuf, p, f);
        if (!PutMiscRec()) return;
    } else {
        GetNameRec(p);
        if (RetCode != -1) return;
        succ = PersonBuf.FirstFamily;
        PersonBuf.FirstFamily = f;
        if (!PutNameRec()) return;
        if (damaged) reportDamaged("family", p, f);
    }
    if (!readFamily(f)) return;
    setFamilyLink(FamilyBuf, p, succ);
    (void)PutMiscRec(); // RetCode tells the caller
}

void removeMarriage(int p, int f) {
    if (!readFamily(f)) return;
    const int succ = familyLink(FamilyBuf, p);
    GetNameRec(p);
    if (RetCode != -1) return;
    if (PersonBuf.FirstFamily == f) {
        PersonBuf.FirstFamily = succ;
        (void)PutNameRec(); // RetCode tells the caller
        return;
    }
    int cur = PersonBuf.FirstFamily, steps = 0;
    while (cur != 0) {
        if (!readFamily(cur) || ++steps > familyWalkLimit()) return;
        int next = familyLink(FamilyBuf, p);
        if (next == f) {
            setFamilyLink(FamilyBuf, p, succ);
            (void)PutMiscRec(); // RetCode tells the caller
            return;
        }
        cur = next;
    }
}

// ---- children ----

// The child's next-child link that belongs to parent a: the father's link when a is its
// father, else the mother's.
int& childLink(NameREC& child, int a) {
    return child.Father == a ? child.NextFatherChild : child.NextMotherChild;
}

bool bornNotAfter(const NameREC& cur, const NameREC& c) {
    return cur.BirthYear < c.BirthYear ||
           (cur.BirthYear == c.BirthYear && c.BirthMD >= cur.BirthMD);
}

int childWalkLimit() {
    return NameHeader.Highest + 1;
}

// Puts the child of PersonSave first in a's chain.
void childAtHead(int a) {
    GetNameRec(a);
    if (RetCode != -1) return;
    childLink(PersonSave, a) = PersonBuf.FirstChild;
    PersonBuf.FirstChild = PersonSave.Id;
    (void)PutNameRec(); // RetCode tells the caller
}

void addChild(int a) {
    const int c = PersonSave.Id;
    GetNameRec(a);
    if (RetCode != -1) return;
    if (PersonBuf.FirstChild == 0) {
        PersonBuf.FirstChild = c;
        childLink(PersonSave, a) = 0;
        (void)PutNameRec(); // RetCode tells the caller
        return;
    }
    int cur = PersonBuf.FirstChild, prev = 0, steps = 0;
    bool damaged = false;
    while (cur > 0) {
        if (cur == c) return; // already in the chain
        GetNameRec(cur);
        if (RetCode != -1 || ++steps > childWalkLimit()) {
            damaged = true;
            break;
        }
        if (!bornNotAfter(PersonBuf, PersonSave)) break;
        prev = cur;
        cur = childLink(PersonBuf, a);
    }
    if (!damaged && prev != 0) {
        GetNameRec(prev);
        if (RetCode == -1 && (PersonBuf.Father == a || PersonBuf.Mother == a)) {
            int& link = childLink(PersonBuf, a);
            childLink(PersonSave, a) = link;
            link = c;
            (void)PutNameRec(); // RetCode tells the caller
            return;
        }
        damaged = true;
    }
    childAtHead(a);
    if (damaged) reportDamaged("child", a, c);
}

void removeChild(int a) {
    const int c = PersonBuf.Id, father = PersonBuf.Father, mother = PersonBuf.Mother;
    GetNameRec(a);
    if (RetCode != -1) return;
    int succ = 0;
    if (a == father)
        succ = PersonSave.NextFatherChild;
    else if (a == mother)
        succ = PersonSave.NextMotherChild;
    if (PersonBuf.FirstChild == c) {
        PersonBuf.FirstChild = succ;
    } else {
        int cur = PersonBuf.FirstChild, steps = 0;
        while (cur > 0 && ++steps <= childWalkLimit()) {
            GetNameRec(cur);
            if (RetCode != -1) break;
            int& link = childLink(PersonBuf, a);
            if (link == c) {
                link = succ;
                break;
            }
            cur = link;
        }
    }
    // The child keeps its parent while the chain still names it.
    if (!PutNameRec()) return;

    GetNameRec(c);
    if (RetCode != -1) return;
    if (a == father) {
        PersonSave.NextFatherChild = 0;
        PersonBuf.NextFatherChild = 0;
        PersonBuf.Father = 0;
    }
    if (a == mother) {
        PersonSave.NextMotherChild = 0;
        PersonBuf.NextMotherChild = 0;
        PersonBuf.Mother = 0;
    }
    (void)PutNameRec(); // RetCode tells the caller
}

// ---- places ----

bool allocatePlace(int kind, std::vector<int>& allocated) {
    MiscRecId.Kind = chr(kind);
    MiscRecId.Id = 0;
    GetMiscRec(0);
    if (RetCode != -1) return false;
    allocated.push_back(MiscRecId.Id);
    return true;
}

// Frees a place chain: the record and, for a long place, the record it links to. False when
// a record could not be freed (after its message).
bool freePlaces(int head) {
    if (head == 0) return true;
    GetMiscRec(head);
    if (RetCode != -1) return false;
    if (asc(MiscRecId.Kind) == KindLongPlace && LongPlaceBuf.Next != 0 &&
        !FreeMiscRec(LongPlaceBuf.Next))
        return false;
    return FreeMiscRec(head);
}

// Writes the new place records and sets head to the new chain head; false when a record
// operation failed (the records allocated so far are in `allocated`).
bool writePlaces(std::string& cur1, std::string& cur2, int k, int o, int& head,
                 std::vector<int>& allocated) {
    head = 0;
    if (cur1.empty() && cur2.empty()) return true;
    if ((cur1.size() <= 22 && cur2.size() <= 22) || SysState.LongPlaces == 0) {
        cur1 = left(cur1, 22);
        cur2 = left(cur2, 22);
        if (!allocatePlace(KindShortPlace, allocated)) return false;
        PlacePairBuf.OwnerKind = chr(k);
        PlacePairBuf.Owner = o;
        PlacePairBuf.Place1 = padTo(cur1, 22);
        PlacePairBuf.Place2 = padTo(cur2, 22);
        head = MiscRecId.Id;
        return PutMiscRec();
    }
    int second = 0;
    if (!cur2.empty()) {
        if (!allocatePlace(KindLongPlace, allocated)) return false;
        LongPlaceBuf.OwnerKind = chr(k);
        LongPlaceBuf.Owner = o;
        LongPlaceBuf.Next = 0;
        LongPlaceBuf.Sort = chr(k + 1);
        LongPlaceBuf.Place = padTo(cur2, 41);
        if (!PutMiscRec()) return false;
        second = MiscRecId.Id;
    }
    head = second;
    if (cur1.empty()) return true;
    if (!allocatePlace(KindLongPlace, allocated)) return false;
    LongPlaceBuf.OwnerKind = chr(k);
    LongPlaceBuf.Owner = o;
    LongPlaceBuf.Next = second;
    LongPlaceBuf.Sort = chr(k);
    LongPlaceBuf.Place = padTo(cur1, 41);
    head = MiscRecId.Id;
    return PutMiscRec();
}

} // namespace

void ChainMarriage(const std::string& request, int person, int family) {
    if (person == 0 || family == 0) return;
    if (request == "ADD")
        addMarriage(person, family);
    else if (request == "REM")
        removeMarriage(person, family);
}

void ChainChild(const std::string& request, int parent) {
    if (parent == 0) return;
    if (request == "ADD")
        addChild(parent);
    else if (request == "REM")
        removeChild(parent);
}

void SavePlaces(int& chainField, int ownerKind, int owner) {
    std::string* place1 = nullptr;
    std::string* place2 = nullptr;
    std::string old1, old2;
    if (ownerKind == 1) {
        place1 = &BirthPlace;
        place2 = &DeathPlace;
        old1 = NewBirthPlace;
        old2 = NewDeathPlace;
    } else if (ownerKind == 3) {
        place1 = &MarriagePlace;
        place2 = &EndPlace;
        old1 = NewMarriagePlace;
        old2 = NewEndPlace;
    } else {
        return;
    }
    std::string cur1 = rtrim(*place1), cur2 = rtrim(*place2);
    old1 = rtrim(old1);
    old2 = rtrim(old2);
    // Until the new places are stored, the place texts hold the places as read.
    *place1 = padTo(old1, 41);
    *place2 = padTo(old2, 41);
    if (cur1 == old1 && cur2 == old2) return;

    std::vector<int> allocated;
    int head = 0;
    if (!writePlaces(cur1, cur2, ownerKind, owner, head, allocated)) {
        // Give back what was allocated; the owner keeps its old chain.
        for (int n : allocated)
            if (!FreeMiscRec(n)) break;
        RetCode = 0;
        return;
    }
    const int oldHead = chainField;
    chainField = head;
    if (!freePlaces(oldHead)) {
        RetCode = 0;
        return;
    }
    *place1 = padTo(cur1, 41);
    *place2 = padTo(cur2, 41);
    RetCode = -1;
}

} // namespace kv
