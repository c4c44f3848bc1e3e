// The family file summary FSUM: the setup, the three datasets with their header values and
// sizes, the last changes, and a table of how many records of each kind exist and how many
// carry each kind of link, from one walk over the whole family file.
#include "reports/famsummary.h"

#include "base/msg.h"
#include "base/state.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/text.h"
#include "reports/linetext.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/famrecords.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/setupstore.h"
#include "store/texthelp.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

// The counts of one walk, in 32 bits.
struct Counts {
    long persons = 0, father = 0, mother = 0, both = 0, children = 0, addresses = 0, families = 0,
         places = 0, comments = 0, events = 0;
    std::array<long, 11> personKinds{}; // persons with a chain of kinds 7 to 10
    long addrLive = 0, addrFree = 0;
    std::array<long, 13> addrByOwner{}, addrWithComment{};
    long miscLive = 0, miscFree = 0;
    long famRecords = 0, famWithAddr = 0, famWithPlace = 0, famWithComment = 0;
    long shortPlaces = 0;
    std::array<long, 13> shortByOwner{};
    long commentRecords = 0;
    std::array<long, 13> commentByOwner{}, commentByAddrOwner{};
    std::array<long, 13> kindRecords{}, kindWithComment{}, kindWithAddr{};
    long longPlaces = 0;
    std::array<long, 13> longByOwner{};
    // Why a walk stopped early, per dataset (empty when it ran to its end).
    std::string stopped[3];
};

long highestOf(int stored) {
    return std::max<long>(RecNoToLong(stored), 0);
}

std::string whyStopped(long record, int error) {
    return "record " + numText(static_cast<long long>(record)) + ", error " + numText(error);
}

bool fits(int kind) {
    return kind >= 0 && kind <= 12;
}

void countPersons(Counts& c) {
    const long n = std::max(NameHeader.Highest, 0);
    for (long id = 1; id <= n; ++id) {
        try {
            GetNameRec(static_cast<int>(id));
        } catch (const RunError& e) {
            c.stopped[0] = whyStopped(id, e.Number);
            return;
        }
        if (RetCode != -1) {
            c.stopped[0] = whyStopped(id, 0);
            return;
        }
        const NameREC& p = PersonBuf;
        c.persons += 1;
        c.father += p.Father != 0;
        c.mother += p.Mother != 0;
        c.both += p.Father != 0 && p.Mother != 0;
        c.children += p.FirstChild != 0;
        c.addresses += p.FirstAddress != 0;
        c.families += p.FirstFamily != 0;
        c.places += p.PlaceChain != 0;
        c.comments += p.FirstComment != 0;
        c.events += p.FirstEvent != 0;
        c.personKinds[7] += p.FirstEducation != 0;
        c.personKinds[8] += p.FirstOccupation != 0;
        c.personKinds[9] += p.FirstMilitary != 0;
        c.personKinds[10] += p.FirstMedical != 0;
    }
}

void countAddresses(Counts& c, std::vector<int>& ownerOf) {
    const long n = highestOf(AddrHeader.Highest);
    ownerOf.assign(static_cast<size_t>(n) + 1, -1);
    for (long a = 1; a <= n; ++a) {
        try {
            GetAddressRec(RecNoFromLong(a));
        } catch (const RunError& e) {
            c.stopped[1] = whyStopped(a, e.Number);
            break;
        }
        if (RetCode != -1) {
            c.stopped[1] = whyStopped(a, 0);
            break;
        }
        if (AddrBuf.Mark == "\xff") continue;
        c.addrLive += 1;
        const int owner = asc(AddrBuf.OwnerKind);
        ownerOf[static_cast<size_t>(a)] = owner;
        if (fits(owner)) {
            c.addrByOwner[static_cast<size_t>(owner)] += 1;
            if (AddrBuf.FirstComment != 0) c.addrWithComment[static_cast<size_t>(owner)] += 1;
        }
    }
    // The free chain, at most one step per record.
    int next = AddrHeader.FreeHead;
    for (long steps = 0; next != 0 && steps < n; ++steps) {
        try {
            GetAddressRec(next);
        } catch (const RunError&) {
            break;
        }
        if (RetCode != -1 || AddrBuf.Mark != "\xff") break;
        c.addrFree += 1;
        next = AddrBuf.Next;
    }
}

void countMisc(Counts& c, const std::vector<int>& addrOwner) {
    const long n = highestOf(MiscHeader.Highest);
    for (long r = 1; r <= n; ++r) {
        try {
            GetMiscRec(RecNoFromLong(r));
        } catch (const RunError& e) {
            c.stopped[2] = whyStopped(r, e.Number);
            break;
        }
        if (RetCode != -1) {
            c.stopped[2] = whyStopped(r, 0);
            break;
        }
        const int kindByte = asc(MiscRecId.Kind);
        if (kindByte == KindFree) continue;
        c.miscLive += 1;
        const int kind = miscKindOf(kindByte);
        switch (kind) {
        case KindFamily:
            c.famRecords += 1;
            c.famWithAddr += FamilyBuf.FirstAddress != 0;
            c.famWithPlace += FamilyBuf.PlaceChain != 0;
            c.famWithComment += FamilyBuf.FirstComment != 0;
            break;
        case KindShortPlace: {
            c.shortPlaces += 1;
            const int owner = asc(PlacePairBuf.OwnerKind);
            if (fits(owner)) c.shortByOwner[static_cast<size_t>(owner)] += 1;
            break;
        }
        case KindComment: {
            c.commentRecords += 1;
            const int owner = asc(CommentBuf.OwnerKind);
            if (owner == 2) {
                const long a = RecNoToLong(CommentBuf.Owner);
                if (a >= 1 && a < static_cast<long>(addrOwner.size())) {
                    const int ao = addrOwner[static_cast<size_t>(a)];
                    if (fits(ao)) c.commentByAddrOwner[static_cast<size_t>(ao)] += 1;
                }
            } else if (fits(owner)) {
                c.commentByOwner[static_cast<size_t>(owner)] += 1;
            }
            break;
        }
        case KindEvent:
        case KindEventOld:
            c.kindRecords[static_cast<size_t>(kind)] += 1;
            c.kindWithComment[static_cast<size_t>(kind)] += EventBuf.FirstComment != 0;
            break;
        case KindEducation:
        case KindOccupation:
        case KindMilitary:
        case KindMedical:
            c.kindRecords[static_cast<size_t>(kind)] += 1;
            c.kindWithComment[static_cast<size_t>(kind)] += MiscItemBuf.FirstComment != 0;
            c.kindWithAddr[static_cast<size_t>(kind)] += MiscItemBuf.FirstAddress != 0;
            break;
        case KindLongPlace: {
            c.longPlaces += 1;
            const int owner = asc(LongPlaceBuf.OwnerKind);
            if (fits(owner)) c.longByOwner[static_cast<size_t>(owner)] += 1;
            break;
        }
        default:
            break;
        }
    }
    int next = MiscHeader.FreeHead;
    for (long steps = 0; next != 0 && steps < n; ++steps) {
        try {
            GetMiscRec(next);
        } catch (const RunError&) {
            break;
        }
        if (RetCode != -1 || asc(MiscRecId.Kind) != KindFree) break;
        c.miscFree += 1;
        next = MiscItemBuf.Next;
    }
}

void blank() {
    LineBuf = space(std::max<size_t>(LineBuf.size(), 80));
}

void num(long column, long value) {
    setMid(LineBuf, column, rightIn(numText(static_cast<long long>(value)), 5), 5);
}

// One line of the table: a label at its column and up to four numbers at 35, 45, 55, 65
// (a negative number leaves its place empty).
void row(long labelAt, const std::string& label, long a, long b = -1, long c = -1, long d = -1) {
    blank();
    setMid(LineBuf, labelAt, label, labelAt <= 2 ? 32 : 30);
    const long at[4] = {35, 45, 55, 65};
    const long v[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        if (v[i] >= 0) num(at[i], v[i]);
    FlushLine();
}

void printTable(const Counts& c) {
    auto t = [](int k) { return namedText("RTYPE" + numText(k)); };
    row(2, "1 " + t(1), c.persons, c.persons);
    row(6, namedText("FATHER"), c.father);
    row(6, namedText("MOTHER"), c.mother);
    row(6, namedText("BOTHPAR"), c.both);
    row(6, namedText("CHILDREN"), c.children);
    row(6, t(4), c.places, -1, -1, c.shortByOwner[1] + c.longByOwner[1]);
    row(6, t(5), c.comments, -1, -1, c.commentByOwner[1]);
    row(2, "2 " + t(2), c.addresses, -1, c.addrByOwner[1]);
    row(6, t(5), c.addrWithComment[1], -1, -1, c.commentByAddrOwner[1]);
    row(2, "3 " + t(3), c.families, -1, -1, c.famRecords);
    row(6, t(4), c.famWithPlace, -1, -1, c.shortByOwner[3] + c.longByOwner[3]);
    row(6, t(5), c.famWithComment, -1, -1, c.commentByOwner[3]);
    row(6, t(2), c.famWithAddr, -1, c.addrByOwner[3]);
    row(8, t(5), c.addrWithComment[3], -1, -1, c.commentByAddrOwner[3]);
    row(2, "4 " + t(4), c.shortPlaces);
    row(2, "5 " + t(5), c.commentRecords);
    for (int k = 6; k <= 11 && ReplyKey != 27; ++k) {
        const size_t ks = static_cast<size_t>(k);
        blank();
        setMid(LineBuf, 1, rightIn(numText(k), 2)); // " 6" to "11", as " 1" to " 5" above
        setMid(LineBuf, 4, t(k), 30);
        num(35, k >= 7 && k <= 10 ? c.personKinds[ks] : k == 6 ? c.events : 0);
        num(65, c.kindRecords[ks]);
        FlushLine();
        if (k == 6 || k == 11) {
            row(6, t(12), -1, -1, -1, c.longByOwner[ks]);
        } else {
            row(6, t(5), c.kindWithComment[ks], -1, -1, c.commentByOwner[ks]);
            row(6, t(2), c.kindWithAddr[ks], -1, c.addrByOwner[ks]);
            row(8, t(5), c.addrWithComment[ks], -1, -1, c.commentByAddrOwner[ks]);
        }
    }
    blank();
    setMid(LineBuf, 1, "12 " + t(12), 33);
    num(35, c.longPlaces);
    FlushLine();
    blank();
    PrintLine();
    row(4, namedText("TOTAL1"), -1, c.persons, c.addrLive, c.miscLive);
    row(4, namedText("TOTAL2"), -1, -1, c.addrFree, c.miscFree);
}

// The dataset lines: key, flags, last update, highest record, free count, size on disk.
void printDatasets(const Counts& c) {
    const ADRHDR* sets[3] = {nullptr, &AddrHeader, &MiscHeader};
    for (int d = 0; d < 3 && ReplyKey != 27; ++d) {
        blank();
        setMid(LineBuf, 3, padTo(FileKeys[static_cast<size_t>(d + 1)], 8), 8);
        const int flags = d == 0 ? NameHeader.Flags : sets[d]->Flags;
        const int upY = d == 0 ? NameHeader.UpdateYear : sets[d]->UpdateYear;
        const int upMD = d == 0 ? NameHeader.UpdateMD : sets[d]->UpdateMD;
        const long highest = d == 0   ? std::max(NameHeader.Highest, 0)
                             : d == 1 ? highestOf(AddrHeader.Highest)
                                      : highestOf(MiscHeader.Highest);
        setMid(LineBuf, 14, rightIn(numText(flags), 3), 3);
        setMid(LineBuf, 21, DateFieldText(upMD, upY), 10);
        num(36, highest);
        if (d == 1) num(45, AddrHeader.FreeCount);
        if (d == 2) num(45, highestOf(MiscHeader.FreeCount));
        long long size = 0;
        try {
            size = fileLen(setupFilePath(d + 1));
        } catch (const RunError&) {
        }
        setMid(LineBuf, 55, rightIn(numText(size), 12), 12);
        FlushLine();
        if (!c.stopped[d].empty()) {
            // The counts of this dataset stop where a record could not be read.
            blank();
            setMid(LineBuf, 5, namedText("STOPPED") + " " + c.stopped[d]);
            FlushLine();
        }
    }
}

} // namespace

void PrintFamilySummary() {
    OpenFamilyFile("READ");
    if (RetCode != -1) return;
    Screen.setMousePointer(vbHourglass);
    Counts c;
    std::vector<int> addrOwner;
    countPersons(c);
    countAddresses(c, addrOwner);
    countMisc(c, addrOwner);
    CloseFamilyFile();

    BeginReport("FSUM");
    if (RetCode == -1) OpenReportOutput();
    if (RetCode != -1) {
        Screen.setMousePointer(vbDefault);
        return;
    }
    int passes = 0;
    do {
        ReplyKey = 0;
        OutDest.Section = "0";
        blank();
        PrintLine();
        blank();
        setMid(LineBuf, 1, namedText("FFSETUP"), 25);
        const std::string setup = trim(CurSetup.Name) + ", " + trim(CurSetup.Description);
        setMid(LineBuf, static_cast<long>(namedText("FFSETUP").size()) + 2, setup, 50);
        PrintLine();
        OutDest.Section = "F";
        StartSection();
        printDatasets(c);
        blank();
        PrintLine();
        blank();
        const std::string changes = namedText("CHANGES");
        setMid(LineBuf, 3, changes);
        const long col = blanksAt(LineBuf, 3, 2) + 3;
        const std::string chgDate = namedText("CHGDATE");
        setMid(LineBuf, col, chgDate);
        setMid(LineBuf, col + static_cast<long>(chgDate.size()) + 1,
               DateFieldText(NameHeader.ChangeMD, NameHeader.ChangeYear), 10);
        FlushLine();
        for (const auto& [key, value] : {std::pair{"CHGNAME", NameHeader.OwnChanged},
                                         std::pair{"CHGXNAME", NameHeader.AnyChanged}}) {
            blank();
            setMid(LineBuf, col, namedText(key));
            setMid(LineBuf, blanksAt(LineBuf, col, 2), rightIn(" " + numText(value), 6), 6);
            FlushLine();
        }
        blank();
        PrintLine();
        OutDest.Section = "D";
        StartSection();
        printTable(c);
        EndReport();
    } while (OutDest.NextPass == -1 && ++passes < 1000);
    Screen.setMousePointer(vbDefault);
}

} // namespace kv
