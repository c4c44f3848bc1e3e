// The chain walks of the pointer validation pass for one person: places, comments,
// addresses, marriages with their places, comments and addresses, and the event,
// education, occupation, military and medical chains. Each walk claims every record it
// reaches with a reference mark and stops at the first error; with repair, small faults
// are mended in the record and a broken chain is cut after its last good record.
#include "exchange/vldptrrun.h"
#include "exchange/vldt.h"

#include "base/state.h"
#include "platform/bytes.h"
#include "store/recno.h"

namespace kv {

namespace {

// Marks of the records a walk claims.
constexpr int MarkPersonShortPlace = 1089, MarkPersonLongPlace = 3137;
constexpr int MarkFamilyShortPlace = 1057, MarkFamilyLongPlace = 3105;
constexpr int MarkPersonComment = 1345, MarkAddressComment = 1297, MarkOtherComment = 1313;
constexpr int MarkPersonAddress = 577, MarkOtherAddress = 545;
constexpr int MarkFamily = 832;

int32_t unsignedLink(int stored) {
    return RecNoToLong(stored);
}

int ownOf(const std::string& rec) {
    return getI16(rec, 1);
}

void setOwn(std::string& rec, int stored) {
    putI16(rec, 1, stored);
}

int kindOf(const std::string& rec) {
    return getU8(rec, 0);
}

void setKind(std::string& rec, int kind) {
    putU8(rec, 0, kind);
}

// Sets the comment or address link of the owner of a chain to 0.
void clearOwnerLink(int ownerCode, int32_t owner, bool comment) {
    if (!RepairMode) return;
    if (ownerCode == 1) {
        NameREC p = readPerson(static_cast<int>(owner));
        (comment ? p.FirstComment : p.FirstAddress) = 0;
        return writePerson(p, static_cast<int>(owner));
    }
    if (ownerCode == 2) {
        std::string rec = readAddr(owner);
        ADRRec a = decodeADRRec(rec);
        a.FirstComment = 0;
        encodeADRRec(rec, a);
        return writeAddr(owner, rec);
    }
    std::string rec = readMisc(owner);
    if (ownerCode == 3) {
        FamilyREC f = decodeFamilyREC(rec);
        (comment ? f.FirstComment : f.FirstAddress) = 0;
        encodeFamilyREC(rec, f);
    } else if (ownerCode == 6 || ownerCode == 11) {
        EventREC e = decodeEventREC(rec);
        e.FirstComment = 0;
        encodeEventREC(rec, e);
    } else {
        MiscKindREC m = decodeMiscKindREC(rec);
        (comment ? m.FirstComment : m.FirstAddress) = 0;
        encodeMiscKindREC(rec, m);
    }
    writeMisc(owner, rec);
}

// A byte equal to the older character of its expected code becomes the code.
bool takeOldCode(std::string& field, int code) {
    if (byteOf(field) != oldKindChar(code)) return false;
    field = byteText(code);
    return true;
}

} // namespace

void walkPlaceChain(const NameREC& p) {
    const int id = p.Id;
    auto cut = [&] {
        if (!RepairMode) return;
        NameREC q = readPerson(id);
        q.PlaceChain = 0;
        writePerson(q, id);
    };
    int link = p.PlaceChain;
    while (link != 0 && !cancelled()) {
        const int32_t n = unsignedLink(link);
        MsgValues.Nvar1 = n;
        if (n > PV.MiscLimit) {
            ReportPtrError(1, 19);
            return cut();
        }
        if (const int mark = getMark(n); mark != 0) {
            MsgValues.Nvar2 = mark;
            ReportPtrError(7, 20);
            return cut();
        }
        std::string rec = readMisc(n);
        bool changed = false;
        if (kindOf(rec) == '4') {
            setKind(rec, KindShortPlace);
            changed = true;
        }
        const int kind = kindOf(rec);
        if (kind != KindShortPlace && kind != KindLongPlace) {
            MsgValues.Nvar2 = kind;
            ReportPtrError(6, 21);
            return cut();
        }
        if (ownOf(rec) != link) {
            MsgValues.Nvar2 = unsignedLink(ownOf(rec));
            ReportPtrError(6, 23);
            setOwn(rec, link);
            changed = true;
        }
        // Both place layouts keep their owner-kind byte and owner at the same offsets.
        LongPlaceREC place = decodeLongPlaceREC(rec);
        if (place.Owner != id) {
            MsgValues.Nvar2 = unsignedLink(place.Owner);
            ReportPtrError(6, 22);
            return cut();
        }
        if (kind == KindShortPlace && takeOldCode(place.OwnerKind, 1)) changed = true;
        if (byteOf(place.OwnerKind) != 1) {
            MsgValues.Nvar2 = byteOf(place.OwnerKind);
            ReportPtrError(6, 24);
            place.OwnerKind = byteText(1);
            changed = true;
        }
        putU8(rec, 3, byteOf(place.OwnerKind));
        if (changed) writeMisc(n, rec);
        if (kind == KindShortPlace) return putMark(n, MarkPersonShortPlace);
        putMark(n, MarkPersonLongPlace);
        link = place.Next;
    }
}

void walkCommentChain(int ownerCode, int32_t owner, int head) {
    int count = 0, expected = 0;
    int32_t prev = 0, first = 0;
    int link = head;
    auto cut = [&] {
        --count;
        if (!RepairMode) return;
        if (count < 1) return clearOwnerLink(ownerCode, owner, true);
        std::string rec = readMisc(prev);
        CommentREC c = decodeCommentREC(rec);
        c.Next = 0;
        encodeCommentREC(rec, c);
        writeMisc(prev, rec);
    };
    for (;;) {
        setKindName(ownerCode);
        if (link == 0 || cancelled()) break;
        ++count;
        MsgValues.Nvar1 = count;
        MsgValues.Nvar2 = ownerCode;
        const int32_t n = unsignedLink(link);
        if (n > PV.MiscLimit) {
            MsgValues.Nvar3 = n;
            ReportPtrError(4, 49);
            cut();
            break;
        }
        std::string rec = readMisc(n);
        CommentREC c = decodeCommentREC(rec);
        if (count == 1) {
            first = n;
            expected = c.LineCount;
            prev = 0;
        }
        if (const int mark = getMark(n); mark != 0) {
            MsgValues.Nvar3 = mark;
            ReportPtrError(7, 50);
            cut();
            break;
        }
        bool changed = false;
        if (kindOf(rec) == 'F') {
            setKind(rec, KindComment);
            changed = true;
        }
        if (kindOf(rec) != KindComment) {
            MsgValues.Nvar3 = kindOf(rec);
            ReportPtrError(4, 51);
            cut();
            break;
        }
        if (ownOf(rec) != link) {
            MsgValues.Nvar3 = n;
            MsgValues.Nvar4 = unsignedLink(ownOf(rec));
            ReportPtrError(4, 52);
            setOwn(rec, link);
            changed = true;
        }
        if (takeOldCode(c.OwnerKind, ownerCode)) changed = true;
        if (byteOf(c.OwnerKind) != ownerCode) {
            MsgValues.Nvar3 = byteOf(c.OwnerKind);
            ReportPtrError(4, 53);
            c.OwnerKind = byteText(ownerCode);
            changed = true;
        }
        if (unsignedLink(c.Owner) != owner) {
            MsgValues.Nvar3 = owner;
            MsgValues.Nvar4 = unsignedLink(c.Owner);
            ReportPtrError(4, 54);
            cut();
            break;
        }
        if (unsignedLink(c.Prev) != prev) {
            MsgValues.Nvar3 = unsignedLink(c.Prev);
            MsgValues.Nvar4 = prev;
            ReportPtrError(4, 55);
            c.Prev = RecNoFromLong(prev);
            changed = true;
        }
        if (changed) {
            encodeCommentREC(rec, c);
            writeMisc(n, rec);
        }
        putMark(n, ownerCode == 1   ? MarkPersonComment
                   : ownerCode == 2 ? MarkAddressComment
                                    : MarkOtherComment);
        prev = n;
        link = c.Next;
    }
    if (count >= 1 && count != expected && !cancelled()) {
        MsgValues.Nvar3 = expected;
        MsgValues.Nvar4 = count;
        ReportPtrError(4, 56);
        if (RepairMode && !cancelled()) {
            std::string rec = readMisc(first);
            CommentREC c = decodeCommentREC(rec);
            c.LineCount = count;
            encodeCommentREC(rec, c);
            writeMisc(first, rec);
        }
    }
}

void walkAddressChain(int ownerCode, int32_t owner, int head) {
    int count = 0;
    int32_t prev = 0;
    int link = head;
    auto cut = [&] {
        if (!RepairMode) return;
        if (prev == 0) return clearOwnerLink(ownerCode, owner, false);
        std::string rec = readAddr(prev);
        ADRRec a = decodeADRRec(rec);
        a.Next = 0;
        encodeADRRec(rec, a);
        writeAddr(prev, rec);
    };
    while (link != 0 && !cancelled()) {
        ++count;
        setKindName(ownerCode);
        MsgValues.Nvar1 = count;
        MsgValues.Nvar2 = ownerCode;
        // Address links are record numbers of up to 65534, not signed numbers.
        const int32_t n = unsignedLink(link);
        if (n < 1 || n > PV.AddrHighest) {
            MsgValues.Nvar3 = n;
            ReportPtrError(3, 43);
            return cut();
        }
        std::string rec = readAddr(n);
        ADRRec a = decodeADRRec(rec);
        if (const int mark = PV.AddressMarks[static_cast<size_t>(n)]; mark != 0) {
            MsgValues.Nvar3 = mark;
            ReportPtrError(7, 44);
            return cut();
        }
        bool changed = false;
        if (a.Mark == "2") {
            a.Mark = byteText(2);
            changed = true;
        }
        if (byteOf(a.Mark) != 2) {
            MsgValues.Nvar3 = byteOf(a.Mark);
            ReportPtrError(3, 45);
            a.Mark = byteText(2);
            changed = true;
        }
        if (unsignedLink(a.Id) != n) {
            MsgValues.Nvar3 = n;
            MsgValues.Nvar4 = unsignedLink(a.Id);
            ReportPtrError(3, 46);
            a.Id = RecNoFromLong(n);
            changed = true;
        }
        if (takeOldCode(a.OwnerKind, ownerCode)) changed = true;
        // The address form gives the addresses of all four record kinds the kind 10.
        const bool ofAnyRecord = ownerCode >= 7 && ownerCode <= 10 && byteOf(a.OwnerKind) == 10;
        if (byteOf(a.OwnerKind) != ownerCode && !ofAnyRecord) {
            MsgValues.Nvar3 = byteOf(a.OwnerKind);
            ReportPtrError(3, 47);
            a.OwnerKind = byteText(ownerCode);
            changed = true;
        }
        if (unsignedLink(a.Owner) != owner) {
            MsgValues.Nvar3 = owner;
            MsgValues.Nvar4 = unsignedLink(a.Owner);
            ReportPtrError(3, 48);
            return cut();
        }
        if (changed) {
            encodeADRRec(rec, a);
            writeAddr(n, rec);
        }
        PV.AddressMarks[static_cast<size_t>(n)] =
            ownerCode == 1 ? MarkPersonAddress : MarkOtherAddress;
        prev = n;
        link = a.Next;
        if (a.FirstComment != 0) walkCommentChain(2, n, a.FirstComment);
    }
}

void walkMarriageChain(const NameREC& p) {
    const int id = p.Id;
    int position = 0;
    int32_t prev = 0;
    int link = p.FirstFamily;
    auto cut = [&] {
        if (!RepairMode) return;
        if (prev == 0) {
            NameREC q = readPerson(id);
            q.FirstFamily = 0;
            return writePerson(q, id);
        }
        std::string rec = readMisc(prev);
        FamilyREC f = decodeFamilyREC(rec);
        if (f.Partner1 == id)
            f.Partner1Next = 0;
        else if (f.Partner2 == id)
            f.Partner2Next = 0;
        encodeFamilyREC(rec, f);
        writeMisc(prev, rec);
    };
    while (link != 0 && !cancelled()) {
        MsgValues.Nvar1 = position + 1;
        const int32_t n = unsignedLink(link);
        if (n > PV.MiscLimit) {
            MsgValues.Nvar2 = n;
            ReportPtrError(2, 25);
            return cut();
        }
        ++position;
        std::string rec = readMisc(n);
        bool changed = false;
        if (kindOf(rec) == '3') {
            setKind(rec, KindFamily);
            changed = true;
        }
        if (kindOf(rec) != KindFamily) {
            MsgValues.Nvar2 = kindOf(rec);
            ReportPtrError(2, 26);
            return cut();
        }
        if (ownOf(rec) != link) {
            MsgValues.Nvar2 = unsignedLink(ownOf(rec));
            ReportPtrError(2, 27);
            setOwn(rec, link);
            changed = true;
        }
        FamilyREC f = decodeFamilyREC(rec);
        if (clearNegativeYear(f.MarrYear, MsgValues.Nvar2, 2, 28)) changed = true;
        if (clearNegativeYear(f.EndYear, MsgValues.Nvar2, 2, 29)) changed = true;
        if (changed) {
            encodeFamilyREC(rec, f);
            writeMisc(n, rec);
        }
        if (cancelled()) return;

        // The marriage's places; they are not tested against earlier marks, since both
        // partners reach them.
        int placeLink = f.PlaceChain;
        auto cutPlaces = [&] {
            if (!RepairMode) return;
            std::string r = readMisc(n);
            FamilyREC g = decodeFamilyREC(r);
            g.PlaceChain = 0;
            encodeFamilyREC(r, g);
            writeMisc(n, r);
            f.PlaceChain = 0;
        };
        while (placeLink != 0 && !cancelled()) {
            const int32_t m = unsignedLink(placeLink);
            if (m > PV.MiscLimit) {
                MsgValues.Nvar2 = m;
                ReportPtrError(2, 30);
                cutPlaces();
                break;
            }
            std::string pr = readMisc(m);
            bool placeChanged = false;
            if (kindOf(pr) == '4') {
                setKind(pr, KindShortPlace);
                placeChanged = true;
            }
            const int kind = kindOf(pr);
            if (kind != KindShortPlace && kind != KindLongPlace) {
                MsgValues.Nvar2 = kind;
                ReportPtrError(6, 31);
                cutPlaces();
                break;
            }
            if (ownOf(pr) != placeLink) {
                MsgValues.Nvar2 = m;
                MsgValues.Nvar3 = unsignedLink(ownOf(pr));
                ReportPtrError(6, 32);
                setOwn(pr, placeLink);
                placeChanged = true;
            }
            LongPlaceREC place = decodeLongPlaceREC(pr);
            if (kind == KindShortPlace && takeOldCode(place.OwnerKind, 3)) placeChanged = true;
            if (byteOf(place.OwnerKind) != 3) {
                MsgValues.Nvar2 = byteOf(place.OwnerKind);
                ReportPtrError(6, 33);
                place.OwnerKind = byteText(3);
                placeChanged = true;
            }
            if (unsignedLink(place.Owner) != n) {
                MsgValues.Nvar2 = n;
                MsgValues.Nvar3 = unsignedLink(place.Owner);
                ReportPtrError(6, 34);
                cutPlaces();
                break;
            }
            putU8(pr, 3, byteOf(place.OwnerKind));
            if (placeChanged) writeMisc(m, pr);
            if (kind == KindShortPlace) {
                putMark(m, MarkFamilyShortPlace);
                break;
            }
            putMark(m, MarkFamilyLongPlace);
            placeLink = place.Next;
        }
        if (cancelled()) return;

        MsgValues.Nvar2 = f.Partner1;
        MsgValues.Nvar3 = f.Partner2;
        int bit = 0, next = 0;
        if (f.Partner1 == id) {
            bit = 1;
            next = f.Partner1Next;
        } else if (f.Partner2 == id) {
            bit = 2;
            next = f.Partner2Next;
        } else {
            ReportPtrError(2, 35);
            return cut();
        }
        prev = n;
        const int mark = getMark(n);
        if ((mark & bit) != 0) {
            ReportPtrError(2, 36);
            return cut();
        }
        const int newMark = mark | bit | MarkFamily;
        putMark(n, newMark);
        if ((newMark & 15) == bit) {
            // Reached for the first time: its comments and addresses are walked once.
            if (f.FirstComment != 0) walkCommentChain(3, n, f.FirstComment);
            if (!cancelled() && f.FirstAddress != 0) walkAddressChain(3, n, f.FirstAddress);
        }
        link = next;
    }
}

void walkItemChains(const NameREC& p) {
    const int id = p.Id;
    struct Chain {
        int kind;
        int NameREC::*link;
    };
    const Chain chains[] = {{KindEvent, &NameREC::FirstEvent},
                            {KindEducation, &NameREC::FirstEducation},
                            {KindOccupation, &NameREC::FirstOccupation},
                            {KindMilitary, &NameREC::FirstMilitary},
                            {KindMedical, &NameREC::FirstMedical}};
    for (const Chain& ch : chains) {
        const int k = ch.kind, group = k == KindEvent ? 5 : 6;
        int position = 0;
        int32_t prev = 0;
        int link = p.*ch.link;
        auto cut = [&] {
            --position;
            if (!RepairMode) return;
            if (position < 1) {
                NameREC q = readPerson(id);
                q.*ch.link = 0;
                return writePerson(q, id);
            }
            std::string rec = readMisc(prev);
            putI16(rec, 6, 0); // the next link of the event and item layouts
            writeMisc(prev, rec);
        };
        while (link != 0 && !cancelled()) {
            setKindName(k);
            ++position;
            MsgValues.Nvar2 = position;
            const int32_t n = unsignedLink(link);
            if (n > PV.MiscLimit) {
                MsgValues.Nvar3 = n;
                ReportPtrError(group, 37);
                cut();
                break;
            }
            std::string rec = readMisc(n);
            if (const int mark = getMark(n); mark != 0) {
                MsgValues.Nvar3 = mark;
                ReportPtrError(7, 38);
                cut();
                break;
            }
            bool changed = false;
            if (kindOf(rec) == oldKindChar(k)) {
                setKind(rec, k);
                changed = true;
            }
            if (kindOf(rec) != k) {
                MsgValues.Nvar3 = kindOf(rec);
                ReportPtrError(group, 39);
                cut();
                break;
            }
            if (ownOf(rec) != link) {
                MsgValues.Nvar3 = n;
                MsgValues.Nvar4 = unsignedLink(ownOf(rec));
                ReportPtrError(group, 40);
                cut();
                break;
            }
            // The event and item layouts share the owner, next and comment fields' places.
            MiscKindREC item = decodeMiscKindREC(rec);
            if (item.OwnerKind == "1") {
                item.OwnerKind = byteText(1);
                changed = true;
            }
            if (byteOf(item.OwnerKind) != 1) {
                MsgValues.Nvar3 = byteOf(item.OwnerKind);
                ReportPtrError(group, 41);
                item.OwnerKind = byteText(1);
                changed = true;
            }
            if (item.Owner != id) {
                MsgValues.Nvar3 = unsignedLink(item.Owner);
                ReportPtrError(group, 42);
                cut();
                break;
            }
            putU8(rec, 3, byteOf(item.OwnerKind));
            if (changed) writeMisc(n, rec);
            putMark(n, k * 256 + 65);
            prev = n;
            link = item.Next;
            int comment = 0;
            if (k == KindEvent) {
                const EventREC e = decodeEventREC(rec);
                if (e.LongPlace != 0) putMark(unsignedLink(e.LongPlace), MarkPersonLongPlace);
                comment = e.FirstComment;
            } else {
                comment = item.FirstComment;
            }
            if (comment != 0) walkCommentChain(k, n, comment);
            if (!cancelled() && k != KindEvent && item.FirstAddress != 0)
                walkAddressChain(k, n, item.FirstAddress);
        }
    }
}

} // namespace kv
