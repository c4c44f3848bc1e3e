// A small family written by the program, read back from the raw bytes of its three
// datasets by this test's own readers, field by field at the documented offsets.
#include "storefix.h"

#include "base/state.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::rawI16;
using kvtest::rawU16;

namespace {
std::string text(const std::string& b, size_t off, size_t n) {
    return b.substr(off, n);
}
int byteAt(const std::string& b, size_t off) {
    return static_cast<unsigned char>(b.at(off));
}
} // namespace

TEST(FamilyLayout, WrittenFamilyDecodesByteForByte) {
    kvtest::StoreSession s;
    s.useDefaultSetup();
    s.makeFamily(true, true);
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);

    // Two persons: a father and his daughter.
    EXPECT_TRUE(AppendNameRec());
    PersonBuf.Surname = padTo("Lindqvist", 20);
    PersonBuf.Given = padTo("Per Anders", 30);
    PersonBuf.Sex = "M";
    PersonBuf.BirthYear = 1850;
    PersonBuf.BirthMD = 1224;
    PersonBuf.BirthHM = 615;
    PersonBuf.DeathYear = 9999;
    PersonBuf.Qualifier = "\x21";
    PersonBuf.FirstChild = 2;
    EXPECT_TRUE(PutNameRec());
    EXPECT_TRUE(AppendNameRec());
    PersonBuf.Surname = padTo("Lindqvist", 20);
    PersonBuf.Given = padTo("Anna Maria", 30);
    PersonBuf.Sex = "F";
    PersonBuf.Father = 1;
    EXPECT_TRUE(PutNameRec());

    // An address of the father (long format).
    GetAddressRec(0);
    AddrBuf.OwnerKind = "\x01";
    AddrBuf.Owner = 1;
    AddrBuf.FromYear = 1880;
    AddrBuf.FromMD = 501;
    AddrLongBuf.Line1 = padTo("Storgatan 12", 30);
    AddrLongBuf.City = padTo("Uppsala", 20);
    AddrLongBuf.Country = padTo("Sweden", 16);
    AddrLongBuf.Phone = padTo("+46 18 123", 14);
    EXPECT_TRUE(PutAddressRec());

    // A family, an event with a long place, a comment; then a freed record.
    MiscRecId.Kind = "\x03";
    GetMiscRec(0);
    FamilyBuf.OwnerKind = "\x01";
    FamilyBuf.Partner1 = 1;
    FamilyBuf.MarrYear = 1875;
    FamilyBuf.MarrMD = 612;
    FamilyBuf.MarrType = padTo("Church", 12);
    EXPECT_TRUE(PutMiscRec());
    MiscRecId.Kind = "\x0C";
    GetMiscRec(0);
    LongPlaceBuf.OwnerKind = "\x06";
    LongPlaceBuf.Owner = 3;
    LongPlaceBuf.Sort = "\x01";
    LongPlaceBuf.Place = padTo("Helga Trefaldighets kyrka, Uppsala", 41);
    EXPECT_TRUE(PutMiscRec());
    MiscRecId.Kind = "\x06";
    GetMiscRec(0);
    EventBuf.OwnerKind = "\x01";
    EventBuf.Owner = 1;
    EventBuf.LongPlace = 2;
    EventBuf.Importance = "\x05";
    EventBuf.Year = 1850;
    EventBuf.MD = 1226;
    EventBuf.DateMark = "?";
    EventBuf.Code = padTo("BAPTISM", 8);
    EXPECT_TRUE(PutMiscRec());
    MiscRecId.Kind = "\x05";
    GetMiscRec(0);
    CommentBuf.OwnerKind = "\x01";
    CommentBuf.Owner = 2;
    CommentBuf.LineCount = 1;
    CommentBuf.Text = padTo("Emigrated 1902", 38);
    EXPECT_TRUE(PutMiscRec());
    MiscRecId.Kind = "\x08";
    GetMiscRec(0);
    EXPECT_TRUE(FreeMiscRec(5));
    CloseFamilyFile();

    const std::string nam = s.readFile("KINVAULT.NAM");
    const std::string adr = s.readFile("KINVAULT.ADR");
    const std::string oth = s.readFile("KINVAULT.OTH");
    ASSERT_EQ(nam.size(), 300u);
    ASSERT_EQ(adr.size(), 2u * 152);
    ASSERT_EQ(oth.size(), 6u * 50);

    // NAME header.
    EXPECT_EQ(text(nam, 0, 1), "N");
    EXPECT_EQ(rawI16(nam, 1), 1); // long places, changed bit cleared by the close
    EXPECT_EQ(rawI16(nam, 3), 2);
    EXPECT_EQ(rawI16(nam, 5), kvtest::TodayYear);
    EXPECT_EQ(rawI16(nam, 7), kvtest::TodayMD);
    EXPECT_EQ(rawI16(nam, 9), kvtest::NowHM);
    EXPECT_EQ(rawI16(nam, 11), kvtest::TodayYear);
    EXPECT_EQ(rawI16(nam, 13), kvtest::TodayMD);
    EXPECT_EQ(rawI16(nam, 15), kvtest::TodayYear);
    EXPECT_EQ(rawI16(nam, 17), kvtest::TodayMD);
    EXPECT_EQ(rawI16(nam, 19), 2); // own data changed
    EXPECT_EQ(rawI16(nam, 21), 2); // changed in any way
    EXPECT_EQ(nam.substr(23, 77), std::string(77, '\0'));

    // Person 1 at byte 100.
    const std::string p = nam.substr(100, 100);
    EXPECT_EQ(byteAt(p, 0), 1);
    EXPECT_EQ(rawI16(p, 1), 1);
    EXPECT_EQ(rawI16(p, 3), 0);
    EXPECT_EQ(rawI16(p, 7), 2);
    for (size_t off = 9; off <= 31; off += 2)
        EXPECT_EQ(rawI16(p, off), 0) << off;
    EXPECT_EQ(byteAt(p, 33), 0x21);
    EXPECT_EQ(byteAt(p, 34), 0x40);
    EXPECT_EQ(rawU16(p, 35), 0);
    EXPECT_EQ(text(p, 37, 1), "M");
    EXPECT_EQ(rawI16(p, 38), 1850);
    EXPECT_EQ(rawI16(p, 40), 1224);
    EXPECT_EQ(rawI16(p, 42), 615);
    EXPECT_EQ(rawI16(p, 44), 9999);
    EXPECT_EQ(rawI16(p, 46), 0);
    EXPECT_EQ(text(p, 50, 20), "Lindqvist           ");
    EXPECT_EQ(text(p, 70, 30), "Per Anders                    ");
    // Person 2.
    const std::string q = nam.substr(200, 100);
    EXPECT_EQ(rawI16(q, 1), 2);
    EXPECT_EQ(rawI16(q, 3), 1);
    EXPECT_EQ(text(q, 37, 1), "F");
    EXPECT_EQ(byteAt(q, 34), 0x40);

    // ADDRESS header and record 1 (152 bytes each).
    EXPECT_EQ(text(adr, 0, 1), "A");
    EXPECT_EQ(rawI16(adr, 1), 1);
    EXPECT_EQ(rawI16(adr, 3), 1);
    EXPECT_EQ(rawI16(adr, 9), kvtest::NowHM);
    EXPECT_EQ(rawI16(adr, 15), 0);
    EXPECT_EQ(rawI16(adr, 17), 0);
    EXPECT_EQ(adr.substr(19, 133), std::string(133, '\0'));
    const std::string a = adr.substr(152, 152);
    EXPECT_EQ(byteAt(a, 0), 2);
    EXPECT_EQ(rawI16(a, 1), 1);
    EXPECT_EQ(byteAt(a, 3), 1);
    EXPECT_EQ(rawI16(a, 4), 1);
    EXPECT_EQ(rawI16(a, 6), 0);
    EXPECT_EQ(rawI16(a, 8), 0);
    EXPECT_EQ(rawI16(a, 10), 1880);
    EXPECT_EQ(rawI16(a, 12), 501);
    EXPECT_EQ(rawI16(a, 14), 0);
    EXPECT_EQ(text(a, 18, 14), "+46 18 123    ");
    EXPECT_EQ(text(a, 32, 30), padTo("Storgatan 12", 30));
    EXPECT_EQ(text(a, 62, 30), std::string(30, ' '));
    EXPECT_EQ(text(a, 92, 20), padTo("Uppsala", 20));
    EXPECT_EQ(text(a, 112, 24), std::string(24, ' '));
    EXPECT_EQ(text(a, 136, 16), padTo("Sweden", 16));

    // MISCINFO header: five records, record 5 freed onto the chain.
    EXPECT_EQ(text(oth, 0, 1), "M");
    EXPECT_EQ(rawI16(oth, 1), 0);
    EXPECT_EQ(rawI16(oth, 3), 5);
    EXPECT_EQ(rawI16(oth, 9), kvtest::NowHM);
    EXPECT_EQ(rawI16(oth, 15), 5);
    EXPECT_EQ(rawI16(oth, 17), 1);
    EXPECT_EQ(oth.substr(19, 31), std::string(31, '\0')); // written by the first record only

    const std::string f = oth.substr(50, 50);
    EXPECT_EQ(byteAt(f, 0), 3);
    EXPECT_EQ(rawI16(f, 1), 1);
    EXPECT_EQ(byteAt(f, 3), 1);
    EXPECT_EQ(rawI16(f, 4), 1);
    EXPECT_EQ(rawI16(f, 12), 1875);
    EXPECT_EQ(rawI16(f, 14), 612);
    EXPECT_EQ(rawI16(f, 22), 0);
    EXPECT_EQ(text(f, 26, 12), "Church      ");
    EXPECT_EQ(text(f, 38, 12), std::string(12, ' '));

    const std::string l = oth.substr(100, 50);
    EXPECT_EQ(byteAt(l, 0), 12);
    EXPECT_EQ(rawI16(l, 1), 2);
    EXPECT_EQ(byteAt(l, 3), 6);
    EXPECT_EQ(rawI16(l, 4), 3);
    EXPECT_EQ(rawI16(l, 6), 0);
    EXPECT_EQ(byteAt(l, 8), 1);
    EXPECT_EQ(text(l, 9, 41), padTo("Helga Trefaldighets kyrka, Uppsala", 41));

    const std::string e = oth.substr(150, 50);
    EXPECT_EQ(byteAt(e, 0), 6);
    EXPECT_EQ(rawI16(e, 1), 3);
    EXPECT_EQ(rawI16(e, 4), 1);
    EXPECT_EQ(rawI16(e, 8), 0);
    EXPECT_EQ(rawI16(e, 12), 2);
    EXPECT_EQ(byteAt(e, 14), 5);
    EXPECT_EQ(rawI16(e, 15), 1850);
    EXPECT_EQ(rawI16(e, 17), 1226);
    EXPECT_EQ(text(e, 19, 1), "?");
    EXPECT_EQ(text(e, 20, 8), "BAPTISM ");
    EXPECT_EQ(text(e, 28, 22), std::string(22, ' '));

    const std::string c = oth.substr(200, 50);
    EXPECT_EQ(byteAt(c, 0), 5);
    EXPECT_EQ(rawI16(c, 1), 4);
    EXPECT_EQ(rawI16(c, 4), 2);
    EXPECT_EQ(rawI16(c, 6), 0);
    EXPECT_EQ(rawI16(c, 8), 0);
    EXPECT_EQ(rawI16(c, 10), 1);
    EXPECT_EQ(text(c, 12, 38), padTo("Emigrated 1902", 38));

    // The freed occupation record: kind 255, link 0, the rest as it was.
    const std::string o = oth.substr(250, 50);
    EXPECT_EQ(byteAt(o, 0), 255);
    EXPECT_EQ(rawI16(o, 1), 5);
    EXPECT_EQ(o.substr(3, 17), std::string(17, '\0'));
    EXPECT_EQ(o.substr(20, 30), std::string(30, ' '));
}

TEST(FamilyLayout, ForeignWriterFilesOpenAndRead) {
    // A set written byte by byte here, as any writer following the layouts would.
    kvtest::StoreSession s;
    s.useDefaultSetup();
    auto le = kvtest::rawLE16;
    std::string nam(100, '\0');
    nam.replace(0, 23,
                "N" + le(0) + le(1) + le(1999) + le(1231) + le(2359) + le(2000) + le(101) +
                    le(1999) + le(1231) + le(0) + le(0));
    std::string person(100, '\0');
    person.replace(0, 3, "1" + le(1)); // older files hold the character "1"
    person[37] = 'F';
    person.replace(50, 50, padTo("Older", 20) + padTo("Record", 30));
    s.writeFile("KINVAULT.NAM", nam + person);
    std::string adr =
        "A" + le(0) + le(0) + le(1999) + le(1231) + le(2359) + le(2000) + le(101) + le(0) + le(0);
    adr.resize(108, '\0');
    s.writeFile("KINVAULT.ADR", adr);
    std::string oth = "M" + le(0) + le(-25535) + le(1999) + le(1231) + le(2359) + le(2000) +
                      le(101) + le(0) + le(0);
    oth.resize(40000 * 50, '\0');
    oth += std::string("A") + le(-25535) + std::string(17, '\0') + padTo("Nurse   Retired", 30);
    s.writeFile("KINVAULT.OTH", oth);

    OpenFamilyFile("READ");
    ASSERT_EQ(RetCode, -1);
    EXPECT_TRUE(s.shown().empty());
    GetNameRec(1);
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(rtrim(PersonBuf.Given), "Record");
    GetMiscRec(-25535);
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(RecNoToLong(MiscRecId.Id), 40000);
    EXPECT_EQ(rtrim(MedicalBuf), "Nurse   Retired");
    CloseFamilyFile();
}
