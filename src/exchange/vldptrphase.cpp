// The file-wide phases of the pointer validation pass, run after a walk of every person:
// children missing from their parents' child chains, the free chains of the ADDRESS and
// MISCINFO datasets, marriages reached from one partner only, and the records that nothing
// reaches, from which a repair rebuilds each free chain.
#include "exchange/vldptrrun.h"
#include "exchange/vldt.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/bytes.h"
#include "store/fambuffers.h"
#include "store/recno.h"

#include <vector>

namespace kv {

namespace {

constexpr int AddrFree = 255;

// A header changed by a phase lands with the repair's change.
template <class Hdr> void headerChanged(Hdr& header) {
    if (!RepairMode) return;
    PV.Repaired = true;
    header.Flags |= ChangedBit;
    FileChanged = -1;
}

void parentsChildChains() {
    ShowMsg("VLDTM004");
    for (int id = 1; id <= PV.HighestId && !cancelled(); ++id) {
        const int marks = PV.PersonMarks[static_cast<size_t>(id)];
        if (marks == 0) continue;
        ErrPerson = id;
        const int f = marks & 3, m = marks / 4;
        if (f != HasFather && m != 1) continue;
        NameREC p = readPerson(id);
        if (f == HasFather) {
            MsgValues.Nvar1 = p.Father;
            ReportPtrError(1, 57);
            p.Father = p.NextFatherChild = 0;
        }
        if (m == 1) {
            MsgValues.Nvar1 = p.Mother;
            ReportPtrError(1, 58);
            p.Mother = p.NextMotherChild = 0;
        }
        if (RepairMode && !cancelled()) writePerson(p, id);
    }
    ErrPerson = 0;
}

void addressFreeChain() {
    ShowMsg("VLDTM005");
    int32_t link = RecNoToLong(AddrHeader.FreeHead);
    const int expected = AddrHeader.FreeCount & 0xFFFF;
    int count = 0;
    int32_t prev = 0;
    auto cut = [&] {
        --count;
        if (prev != 0) {
            if (!RepairMode) return;
            std::string rec = readAddr(prev);
            ADRRec a = decodeADRRec(rec);
            a.Next = 0;
            encodeADRRec(rec, a);
            writeAddr(prev, rec);
        } else {
            // A bad head is cut in the header, written with repair even when the count
            // holds, so that the repaired file checks clean.
            AddrHeader.FreeHead = 0;
            headerChanged(AddrHeader);
        }
    };
    while (link != 0 && !cancelled()) {
        ++count;
        MsgValues.Nvar1 = count;
        if (link < 1 || link > PV.AddrHighest) {
            MsgValues.Nvar2 = link;
            ReportPtrError(9, 59);
            cut();
            break;
        }
        int& mark = PV.AddressMarks[static_cast<size_t>(link)];
        if (mark != 0) {
            MsgValues.Nvar2 = mark;
            ReportPtrError(7, 60);
            cut();
            break;
        }
        mark = MarkFree;
        prev = link;
        std::string rec = readAddr(link);
        ADRRec a = decodeADRRec(rec);
        if (RepairMode && (byteOf(a.Mark) != AddrFree || RecNoToLong(a.Id) != link)) {
            a.Mark = byteText(AddrFree);
            a.Id = RecNoFromLong(link);
            encodeADRRec(rec, a);
            writeAddr(link, rec);
        }
        link = RecNoToLong(a.Next);
    }
    if (cancelled()) return;
    if (count != expected) {
        MsgValues.Nvar1 = count;
        MsgValues.Nvar2 = expected;
        ReportPtrError(9, 61);
        AddrHeader.FreeCount = count;
        headerChanged(AddrHeader);
    }
}

void unreferencedAddresses() {
    ShowMsg("VLDTM006");
    int count = 0;
    for (int32_t n = 1; n <= PV.AddrHighest && !cancelled(); ++n) {
        if (PV.AddressMarks[static_cast<size_t>(n)] != 0) continue;
        const ADRRec a = decodeADRRec(readAddr(n));
        MsgValues.Nvar1 = n;
        MsgValues.Nvar2 = byteOf(a.Mark);
        MsgValues.Nvar3 = RecNoToLong(a.Owner);
        MsgValues.Nvar4 = byteOf(a.OwnerKind);
        ReportPtrError(8, 62);
        ++count;
    }
    if (count == 0 || cancelled()) return;
    MsgValues.Nvar1 = count;
    ReportPtrError(0, 63);
    if (!RepairMode || cancelled()) return;
    std::vector<int32_t> taken;
    for (int32_t n = 1; n <= PV.AddrHighest; ++n) {
        const int mark = PV.AddressMarks[static_cast<size_t>(n)];
        if (mark == 0 || mark == MarkFree) taken.push_back(n);
    }
    for (size_t i = 0; i < taken.size(); ++i) {
        std::string rec = readAddr(taken[i]);
        ADRRec a = decodeADRRec(rec);
        a.Mark = byteText(AddrFree);
        a.Id = RecNoFromLong(taken[i]);
        a.Next = i + 1 < taken.size() ? RecNoFromLong(taken[i + 1]) : 0;
        encodeADRRec(rec, a);
        writeAddr(taken[i], rec);
    }
    const int head = taken.empty() ? 0 : RecNoFromLong(taken[0]);
    const int total = static_cast<int>(taken.size());
    if (head != AddrHeader.FreeHead || total != (AddrHeader.FreeCount & 0xFFFF)) {
        AddrHeader.FreeHead = head;
        AddrHeader.FreeCount = total;
        headerChanged(AddrHeader);
    }
}

void miscFreeChain() {
    ShowMsg("VLDTM007");
    int32_t link = RecNoToLong(MiscHeader.FreeHead);
    if (link > PV.MiscLimit) link = 0;
    int32_t newHead = link;
    const int32_t expected = RecNoToLong(MiscHeader.FreeCount);
    int32_t count = 0, prev = 0;
    auto cut = [&] {
        --count;
        if (count > 0) {
            if (!RepairMode) return;
            std::string rec = readMisc(prev);
            putU8(rec, 0, KindFree);
            putI16(rec, 6, 0);
            writeMisc(prev, rec);
        } else {
            newHead = 0;
        }
    };
    while (link != 0 && !cancelled()) {
        ++count;
        MsgValues.Nvar1 = count;
        if (link > PV.MiscLimit) {
            MsgValues.Nvar2 = link;
            ReportPtrError(9, 64);
            cut();
            break;
        }
        if (const int mark = getMark(link); mark != 0) {
            MsgValues.Nvar2 = mark;
            ReportPtrError(7, 65);
            cut();
            break;
        }
        putMark(link, MarkFree);
        prev = link;
        std::string rec = readMisc(link);
        if (RepairMode && (getU8(rec, 0) != KindFree || RecNoToLong(getI16(rec, 1)) != link)) {
            putU8(rec, 0, KindFree);
            writeMisc(link, rec);
        }
        link = RecNoToLong(getI16(rec, 6));
    }
    if (cancelled()) return;
    if (count != expected) {
        MsgValues.Nvar1 = count;
        MsgValues.Nvar2 = expected;
        ReportPtrError(9, 66);
    }
    if (RepairMode && (newHead != RecNoToLong(MiscHeader.FreeHead) || count != expected)) {
        MiscHeader.FreeHead = RecNoFromLong(newHead);
        MiscHeader.FreeCount = RecNoFromLong(count);
        headerChanged(MiscHeader);
    }
}

void marriagesAndUnreferenced() {
    ShowMsg("VLDTM008");
    int32_t count = 0;
    for (int32_t r = 1; r <= PV.MiscLimit && !cancelled(); ++r) {
        const std::string rec = readMisc(r);
        const int mark = getMark(r);
        if (mark != 0) {
            if (mark / 256 != KindFamily || (mark & 15) == 3) continue;
            const FamilyREC f = decodeFamilyREC(rec);
            if (f.Partner1 == 0 || f.Partner2 == 0) continue;
            MsgValues.Nvar1 = f.Partner1;
            MsgValues.Nvar2 = f.Partner2;
            MsgValues.Nvar3 = mark & 15;
            ReportPtrError(2, 67);
            continue;
        }
        // Every layout keeps an owner-kind byte and an owner at offsets 3 and 4, but a
        // marriage's owner is its first person, or its second when there is no first.
        const int kind = getU8(rec, 0);
        int owner = getI16(rec, 4);
        if (miscKindOf(kind) == KindFamily && owner == 0) owner = getI16(rec, 22);
        MsgValues.Nvar1 = r;
        MsgValues.Nvar2 = kind;
        MsgValues.Nvar3 = RecNoToLong(owner);
        MsgValues.Nvar4 = getU8(rec, 3);
        ReportPtrError(8, 68);
        ++count;
    }
    if (count == 0 || cancelled()) return;
    MsgValues.Nvar1 = count;
    ReportPtrError(0, 69);
    if (!RepairMode || cancelled()) return;
    std::vector<int32_t> taken;
    for (int32_t r = 1; r <= PV.MiscLimit; ++r) {
        const int mark = getMark(r);
        if (mark == 0 || mark == MarkFree) taken.push_back(r);
    }
    for (size_t i = 0; i < taken.size(); ++i) {
        std::string rec = readMisc(taken[i]);
        putU8(rec, 0, KindFree);
        putI16(rec, 6, i + 1 < taken.size() ? RecNoFromLong(taken[i + 1]) : 0);
        writeMisc(taken[i], rec);
    }
    MiscHeader.FreeHead = taken.empty() ? 0 : RecNoFromLong(taken[0]);
    MiscHeader.FreeCount = RecNoFromLong(static_cast<int32_t>(taken.size()));
    headerChanged(MiscHeader);
}

} // namespace

void runFileWidePhases() {
    ErrPerson = 0;
    using Phase = void (*)();
    for (Phase phase : {parentsChildChains, addressFreeChain, unreferencedAddresses, miscFreeChain,
                        marriagesAndUnreferenced}) {
        if (cancelled()) return;
        phase();
        ErrPerson = 0;
    }
}

} // namespace kv
