// Record access: reads and writes by number, allocation from the free chains and their LIFO
// reuse, damaged chains, the change marks and counters, and the range checks.
#include "storefix.h"

#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::rawI16;
using kvtest::rawLE16;
using kvtest::rawU16;

namespace {

const char* const Nam = "KINVAULT.NAM";
const char* const Adr = "KINVAULT.ADR";
const char* const Oth = "KINVAULT.OTH";
using Shown = std::vector<std::string>;

void openNew(kvtest::StoreSession& s, bool longAddresses = false) {
    s.useDefaultSetup();
    s.makeFamily(false, longAddresses);
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
}

// Reopens after patching the closed set's files.
void reopen(kvtest::StoreSession& s) {
    CloseFamilyFile();
    OpenFamilyFile("VLDT");
    ASSERT_EQ(RetCode, -1);
    s.takeShown();
}

int32_t allocMisc(int kind) {
    MiscRecId.Kind = std::string(1, static_cast<char>(kind));
    GetMiscRec(0);
    EXPECT_EQ(RetCode, -1);
    return RecNoToLong(MiscRecId.Id);
}

int32_t allocAddress() {
    GetAddressRec(0);
    EXPECT_EQ(RetCode, -1);
    return RecNoToLong(AddrBuf.Id);
}

} // namespace

TEST(RecordAccess, FreedMiscRecordsAreReusedLastInFirstOut) {
    kvtest::StoreSession s;
    openNew(s);
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(allocMisc(KindComment), i);
    EXPECT_TRUE(FreeMiscRec(7));
    ASSERT_EQ(RetCode, -1);
    EXPECT_TRUE(FreeMiscRec(9));
    EXPECT_TRUE(FreeMiscRec(9)); // already free: nothing changes
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(RecNoToLong(MiscHeader.FreeHead), 9);
    EXPECT_EQ(RecNoToLong(MiscHeader.FreeCount), 2);
    CloseFamilyFile();
    std::string oth = s.readFile(Oth);
    EXPECT_EQ(static_cast<unsigned char>(oth[9 * 50]), 255);
    EXPECT_EQ(rawI16(oth, 9 * 50 + 6), 7); // next free record
    EXPECT_EQ(rawI16(oth, 7 * 50 + 6), 0);
    EXPECT_EQ(rawI16(oth, 15), 9);
    EXPECT_EQ(rawI16(oth, 17), 2);

    reopen(s);
    EXPECT_EQ(allocMisc(KindEvent), 9);
    EXPECT_EQ(allocMisc(KindFamily), 7);
    EXPECT_EQ(allocMisc(KindComment), 11);
    EXPECT_EQ(MiscHeader.FreeHead, 0);
    EXPECT_EQ(MiscHeader.FreeCount, 0);
    CloseFamilyFile();
    oth = s.readFile(Oth);
    // Reused records are written blank for their new kind.
    EXPECT_EQ(oth.substr(7 * 50, 50),
              std::string("\x03\x07\x00", 3) + std::string(23, '\0') + std::string(24, ' '));
    EXPECT_EQ(oth.substr(9 * 50, 50),
              std::string("\x06\x09\x00", 3) + std::string(16, '\0') + std::string(31, ' '));
}

TEST(RecordAccess, FreedAddressIsReusedAsABlankRecord) {
    kvtest::StoreSession s;
    openNew(s);
    for (int i = 1; i <= 6; ++i)
        ASSERT_EQ(allocAddress(), i);
    AddrShortBuf.City = padTo("Springfield", 15);
    GetAddressRec(5);
    AddrShortBuf.City = padTo("Springfield", 15);
    EXPECT_TRUE(PutAddressRec());
    EXPECT_TRUE(FreeAddressRec(5));
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(AddrHeader.FreeHead, 5);
    EXPECT_EQ(AddrHeader.FreeCount, 1);
    std::string adr = s.readFile(Adr);
    EXPECT_EQ(static_cast<unsigned char>(adr[5 * 108]), 255);
    EXPECT_EQ(rawI16(adr, 5 * 108 + 6), 0);
    EXPECT_EQ(adr.substr(5 * 108 + 84, 11), "Springfield"); // the detail stays

    EXPECT_EQ(allocAddress(), 5);
    EXPECT_EQ(AddrBuf.Mark, "\x02");
    EXPECT_EQ(AddrHeader.FreeCount, 0);
    CloseFamilyFile();
    adr = s.readFile(Adr);
    EXPECT_EQ(adr.size(), 7u * 108);
    EXPECT_EQ(adr.substr(5 * 108, 108),
              std::string("\x02\x05\x00", 3) + std::string(21, '\0') + std::string(84, ' '));
}

// A new record of each kind reaches its buffer blank, with its own number, whatever the
// buffer held from the record before.
TEST(RecordAccess, NewRecordsAreBlankWhateverTheBufferHeld) {
    kvtest::StoreSession s;
    openNew(s);
    const int kinds[] = {KindFamily, KindShortPlace, KindComment, KindEvent, KindLongPlace,
                         KindOccupation};
    std::vector<std::pair<int, int32_t>> fresh;
    for (int kind : kinds) {
        allocMisc(kind);
        FamilyBuf.Partner1 = 5;
        FamilyBuf.MarrType = "Civil";
        PlacePairBuf.Owner = 5;
        PlacePairBuf.Place1 = "Uppsala";
        CommentBuf.Text = "a note";
        EventBuf.Code = "CENS";
        EventBuf.Year = 1901;
        LongPlaceBuf.Place = "Uppsala domkyrkoforsamling";
        MiscItemBuf.Owner = 5;
        OccupationBuf = "Smith";
        ASSERT_TRUE(PutMiscRec()) << kind;
        const int32_t id = allocMisc(kind);
        ASSERT_TRUE(PutMiscRec()) << kind; // the buffer as it came
        fresh.push_back({kind, id});
    }
    CloseFamilyFile();
    const std::string oth = s.readFile(Oth);
    for (const auto& [kind, id] : fresh)
        EXPECT_EQ(oth.substr(static_cast<size_t>(id) * 50, 50),
                  blankMiscRecord(kind, RecNoFromLong(id)))
            << kind;
}

TEST(RecordAccess, HighRecordNumbersUseTheStoredForm) {
    kvtest::StoreSession s;
    s.useDefaultSetup();
    s.makeFamily();
    kvtest::patchFile(s, Oth, 3, rawLE16(RecNoFromLong(39999)));
    OpenFamilyFile("WRITE");
    EXPECT_EQ(allocMisc(KindLongPlace), 40000);
    EXPECT_EQ(MiscRecId.Id & 0xFFFF, 0x9C41);
    LongPlaceBuf.Place = padTo("Saint-Jean-sur-Richelieu, Quebec", 41);
    LongPlaceBuf.Sort = "\x03";
    EXPECT_TRUE(PutMiscRec());
    ASSERT_EQ(RetCode, -1);
    GetMiscRec(RecNoFromLong(40000));
    EXPECT_EQ(rtrim(MarriagePlace), "Saint-Jean-sur-Richelieu, Quebec");
    CloseFamilyFile();
    std::string oth = s.readFile(Oth);
    ASSERT_EQ(oth.size(), 40001u * 50);
    EXPECT_EQ(oth.substr(40000 * 50 + 1, 2), "\x41\x9C");
    EXPECT_EQ(rawU16(oth, 3), 0x9C41); // the highest record number in the header
}

TEST(RecordAccess, ChangeMarksAndCounters) {
    // P person write, A address write, M MISCINFO write, F MISCINFO free.
    struct Case {
        const char* steps;
        int status, own, any;
    };
    const Case cases[] = {
        {"P", 0x40, 1, 1},   {"PP", 0x40, 1, 1}, {"AP", 0x20, 0, 1}, {"APP", 0x60, 1, 1},
        {"PAP", 0x60, 1, 1}, {"MP", 0x20, 0, 1}, {"FP", 0x20, 0, 1}, {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        kvtest::StoreSession s;
        openNew(s);
        EXPECT_TRUE(AppendNameRec());
        allocAddress();
        allocMisc(KindComment);
        allocMisc(KindComment);
        EXPECT_EQ(FileChanged, 0); // appends and allocations do not count as changes
        for (const char* p = c.steps; *p; ++p) {
            if (*p == 'P') {
                GetNameRec(1);
                EXPECT_TRUE(PutNameRec());
                EXPECT_EQ(AttachChange, 0);
            } else if (*p == 'A') {
                GetAddressRec(1);
                EXPECT_TRUE(PutAddressRec());
            } else if (*p == 'M') {
                GetMiscRec(1);
                EXPECT_TRUE(PutMiscRec());
            } else {
                EXPECT_TRUE(FreeMiscRec(2));
            }
            ASSERT_EQ(RetCode, -1);
        }
        EXPECT_EQ(FileChanged, *c.steps ? -1 : 0);
        GetNameRec(1);
        EXPECT_EQ(static_cast<unsigned char>(PersonBuf.Status[0]), c.status);
        EXPECT_EQ(NameHeader.OwnChanged, c.own);
        EXPECT_EQ(NameHeader.AnyChanged, c.any);
        CloseFamilyFile();
        std::string nam = s.readFile(Nam);
        EXPECT_EQ(rawI16(nam, 19), c.own);
        EXPECT_EQ(rawI16(nam, 21), c.any);
        EXPECT_EQ(static_cast<unsigned char>(nam[100 + 34]), c.status);
    }
}

TEST(RecordAccess, NumbersOutOfRange) {
    kvtest::StoreSession s;
    s.useDefaultSetup();
    s.makeFamily();
    kvtest::patchFile(s, Nam, 3, rawLE16(100));
    OpenFamilyFile("WRITE");
    allocAddress();
    allocMisc(KindComment);
    PersonBuf.Surname = padTo("Keep", 20);
    for (int n : {-1, 0, 101}) {
        s.reply("\r");
        GetNameRec(n);
        EXPECT_EQ(RetCode, 0);
    }
    EXPECT_EQ(rtrim(MsgValues.Mvar), "101");
    EXPECT_EQ(rtrim(PersonBuf.Surname), "Keep");
    s.reply("\r");
    GetAddressRec(2);
    EXPECT_EQ(rtrim(MsgValues.Mvar), "2");
    s.reply("\r");
    GetMiscRec(-1);
    EXPECT_EQ(rtrim(MsgValues.Mvar), "65534");
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM050", "XXXXM050", "XXXXM050", "XXXXM052", "XXXXM054"}));
    s.reply("\r");
    GetNameRec(-1);
    EXPECT_EQ(rtrim(MsgValues.Mvar), "65534");
    s.takeShown();

    // A write with a bad own number is reported too, and writes nothing.
    std::string before = s.readFile(Nam) + s.readFile(Adr) + s.readFile(Oth);
    PersonBuf.Id = 101;
    AddrBuf.Id = 0;
    MiscRecId.Id = 2;
    for (int i = 0; i < 3; ++i)
        s.reply("\r");
    EXPECT_FALSE(PutNameRec());
    EXPECT_EQ(RetCode, 0);
    EXPECT_FALSE(PutAddressRec());
    EXPECT_EQ(RetCode, 0);
    EXPECT_FALSE(PutMiscRec());
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM050", "XXXXM052", "XXXXM054"}));
    EXPECT_FALSE(FreeAddressRec(3));
    EXPECT_EQ(RetCode, 0);
    EXPECT_FALSE(FreeMiscRec(0));
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.readFile(Nam) + s.readFile(Adr) + s.readFile(Oth), before);
    EXPECT_EQ(FileChanged, 0);

    CloseFamilyFile();
    GetNameRec(1); // the set is closed: nothing read, nothing shown
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.shown().empty());
}

TEST(RecordAccess, PersonLimitAndBlankPerson) {
    kvtest::StoreSession s;
    s.useDefaultSetup();
    s.makeFamily();
    OpenFamilyFile("WRITE");
    EXPECT_TRUE(AppendNameRec());
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(PersonBuf.Id, 1);
    CloseFamilyFile();
    std::string nam = s.readFile(Nam);
    EXPECT_EQ(nam.substr(100), std::string("\x01\x01\x00", 3) + std::string(34, '\0') + " " +
                                   std::string(12, '\0') + std::string(50, ' '));

    kvtest::patchFile(s, Nam, 3, rawLE16(32767));
    reopen(s);
    long long size = fileLen(s.startDir() + Nam);
    EXPECT_FALSE(AppendNameRec());
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(NameHeader.Highest, 32767);
    EXPECT_EQ(fileLen(s.startDir() + Nam), size);
}

TEST(RecordAccess, OlderKindCharactersReadButAreNotWritten) {
    kvtest::StoreSession s;
    openNew(s);
    allocMisc(KindComment);
    CloseFamilyFile();
    std::string text = padTo("An old comment line", 38);
    kvtest::patchFile(s, Oth, 50, "F");
    kvtest::patchFile(s, Oth, 50 + 12, text);
    reopen(s);
    GetMiscRec(1);
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(CommentBuf.Text, text);
    std::string before = s.readFile(Oth);
    EXPECT_FALSE(PutMiscRec()); // kind "F" must be turned into 5 first
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.readFile(Oth), before);
    MiscRecId.Kind = "\x05";
    EXPECT_TRUE(PutMiscRec());
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(s.readFile(Oth)[50], '\x05');

    // A kind the store does not know is refused on reading, naming the kind.
    CloseFamilyFile();
    kvtest::patchFile(s, Oth, 50, "\x02");
    reopen(s);
    GetMiscRec(1);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(rtrim(MsgValues.Mvar), "2");
    EXPECT_TRUE(s.shown().empty());
}

TEST(RecordAccess, DamagedFreeChainsAreRefused) {
    struct Case {
        const char* name;
        bool address;
        int head, count;
        int allocations; // the last one is refused
    };
    const Case cases[] = {
        {"MISCINFO head names a record in use", false, 2, 1, 1},
        {"MISCINFO head outside the dataset", false, 9, 1, 1},
        {"MISCINFO chain that loops", false, 3, 2, 2},
        {"ADDRESS head names a record in use", true, 2, 1, 1},
        {"ADDRESS head outside the dataset", true, 30, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::StoreSession s;
        openNew(s);
        for (int i = 0; i < 4; ++i)
            c.address ? allocAddress() : allocMisc(KindComment);
        if (!c.address) {
            EXPECT_TRUE(FreeMiscRec(3));
        }
        CloseFamilyFile();
        const char* file = c.address ? Adr : Oth;
        if (!c.address) kvtest::patchFile(s, Oth, 3 * 50 + 6, rawLE16(3)); // 3 links to itself
        kvtest::patchFile(s, file, 15, rawLE16(c.head) + rawLE16(c.count));
        reopen(s);
        for (int i = 1; i < c.allocations; ++i)
            c.address ? allocAddress() : allocMisc(KindComment);
        std::string before = s.readFile(file);
        s.reply("\r");
        if (c.address) {
            GetAddressRec(0);
        } else {
            MiscRecId.Kind = "\x05";
            GetMiscRec(0);
        }
        EXPECT_EQ(RetCode, 0);
        EXPECT_EQ(s.takeShown(), (Shown{"XXXXM091"}));
        EXPECT_EQ(s.readFile(file), before);
    }
}

TEST(RecordAccess, CountWithoutAHeadAllocatesAtTheEnd) {
    for (bool address : {false, true}) {
        SCOPED_TRACE(address);
        kvtest::StoreSession s;
        openNew(s);
        for (int i = 0; i < 3; ++i)
            address ? allocAddress() : allocMisc(KindComment);
        CloseFamilyFile();
        kvtest::patchFile(s, address ? Adr : Oth, 15, rawLE16(0) + rawLE16(4));
        reopen(s);
        EXPECT_EQ(address ? allocAddress() : allocMisc(KindComment), 4);
        EXPECT_TRUE(s.shown().empty());
    }
}

TEST(RecordAccess, FailedWritesChangeNothing) {
    kvtest::StoreSession s;
    openNew(s);
    for (int i = 0; i < 4; ++i)
        allocMisc(KindComment);
    EXPECT_TRUE(PutMiscRec());
    // Freeing: the record write fails, so the chain must not name it.
    injectWriteFault(1, ErrDiskFull);
    s.reply("\r");
    EXPECT_FALSE(FreeMiscRec(2));
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM030"}));
    EXPECT_EQ(MiscHeader.FreeHead, 0);
    EXPECT_EQ(allocMisc(KindComment), 5);
    // Allocating: the header write fails, so nothing is handed out.
    injectWriteFault(1, ErrDiskFull);
    s.reply("\r");
    MiscRecId.Kind = "\x05";
    GetMiscRec(0);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(RecNoToLong(MiscHeader.Highest), 5);
    EXPECT_EQ(allocMisc(KindComment), 6);
    s.takeShown();
}

TEST(RecordAccess, PlaceRecordsFillThePlaceTexts) {
    struct Case {
        int kind, ownerKind, sort;
        std::string* first;
        std::string* second;
    };
    const Case cases[] = {
        {KindShortPlace, 1, 0, &BirthPlace, &DeathPlace},
        {KindShortPlace, 3, 0, &MarriagePlace, &EndPlace},
        {KindLongPlace, 1, 1, &BirthPlace, nullptr},
        {KindLongPlace, 1, 2, &DeathPlace, nullptr},
        {KindLongPlace, 3, 3, &MarriagePlace, nullptr},
        {KindLongPlace, 3, 4, &EndPlace, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.ownerKind) + "/" +
                     std::to_string(c.sort));
        kvtest::StoreSession s;
        openNew(s);
        allocMisc(c.kind);
        if (c.kind == KindShortPlace) {
            PlacePairBuf.OwnerKind = std::string(1, static_cast<char>(c.ownerKind));
            PlacePairBuf.Place1 = padTo("First", 22);
            PlacePairBuf.Place2 = padTo("Second", 22);
        } else {
            LongPlaceBuf.OwnerKind = std::string(1, static_cast<char>(c.ownerKind));
            LongPlaceBuf.Sort = std::string(1, static_cast<char>(c.sort));
            LongPlaceBuf.Place = padTo("First", 41);
        }
        EXPECT_TRUE(PutMiscRec());
        for (std::string* t : {&BirthPlace, &DeathPlace, &MarriagePlace, &EndPlace})
            *t = std::string(41, ' ');
        GetMiscRec(1);
        ASSERT_EQ(RetCode, -1);
        EXPECT_EQ(*c.first, padTo("First", 41));
        if (c.second) {
            EXPECT_EQ(*c.second, padTo("Second", 41));
        }
        int filled = 0;
        for (std::string* t : {&BirthPlace, &DeathPlace, &MarriagePlace, &EndPlace})
            filled += !rtrim(*t).empty();
        EXPECT_EQ(filled, c.second ? 2 : 1);
    }
}
