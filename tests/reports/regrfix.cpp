// Register report test families.
#include "regrfix.h"

#include "base/state.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"

#include <gtest/gtest.h>

namespace kvtest {

using namespace kv;

namespace {

// A short address of the person, put in front of its chain.
void addAddress(int person, int fromYear, const std::string& line1, const std::string& city,
                const std::string& zip) {
    GetAddressRec(0);
    ASSERT_EQ(RetCode, -1);
    const int id = AddrBuf.Id;
    GetNameRec(person);
    AddrBuf.OwnerKind = chr(1);
    AddrBuf.Owner = person;
    AddrBuf.Next = PersonBuf.FirstAddress;
    AddrBuf.FromYear = fromYear;
    AddrBuf.FromMD = 101;
    AddrShortBuf = AddrShort{};
    AddrShortBuf.Line1 = padTo(line1, 30);
    AddrShortBuf.City = padTo(city, 15);
    AddrShortBuf.Zip = padTo(zip, 5);
    EXPECT_TRUE(PutAddressRec());
    ASSERT_EQ(RetCode, -1);
    PersonBuf.FirstAddress = id;
    EXPECT_TRUE(PutNameRec());
}

// A MISCINFO record of the kind with its 30-character detail; returns its number.
int addMisc(int kind, int owner, const std::string& detailText, int from, int to) {
    MiscRecId.Kind = chr(kind);
    GetMiscRec(0);
    EXPECT_EQ(RetCode, -1);
    MiscItemBuf = MiscKindREC{};
    MiscItemBuf.OwnerKind = chr(1);
    MiscItemBuf.Owner = owner;
    MiscItemBuf.FromYear = from;
    MiscItemBuf.ToYear = to;
    const std::string d = padTo(detailText, 30);
    if (kind == KindOccupation) OccupationBuf = d;
    if (kind == KindMilitary) MilitaryBuf = d;
    if (kind == KindEducation) EducationBuf = d;
    EXPECT_TRUE(PutMiscRec());
    EXPECT_EQ(RetCode, -1);
    return MiscRecId.Id;
}

void addEvent(int person, const std::string& code, int year, const std::string& place) {
    MiscRecId.Kind = chr(KindEvent);
    GetMiscRec(0);
    ASSERT_EQ(RetCode, -1);
    EventBuf.OwnerKind = chr(1);
    EventBuf.Owner = person;
    EventBuf.Code = padTo(code, 8);
    EventBuf.Year = year;
    EventBuf.MD = 610;
    EventBuf.Place = padTo(place, 22);
    EventBuf.Importance = chr(2);
    EXPECT_TRUE(PutMiscRec());
    ASSERT_EQ(RetCode, -1);
    const int id = MiscRecId.Id;
    GetNameRec(person);
    PersonBuf.FirstEvent = id;
    EXPECT_TRUE(PutNameRec());
}

void addComment(int person, const std::string& text) {
    MiscRecId.Kind = chr(KindComment);
    GetMiscRec(0);
    ASSERT_EQ(RetCode, -1);
    CommentBuf.OwnerKind = chr(1);
    CommentBuf.Owner = person;
    CommentBuf.Text = padTo(text, 38);
    EXPECT_TRUE(PutMiscRec());
    ASSERT_EQ(RetCode, -1);
    const int id = MiscRecId.Id;
    GetNameRec(person);
    PersonBuf.FirstComment = id;
    EXPECT_TRUE(PutNameRec());
}

} // namespace

void makeRegisterFamily(Session& s) {
    newFamilyFile(s);
    addPerson("Olaf", "M", 1850, 1920, 0, 0, "Berg");
    addPerson("Anna", "F", 1852, 1890, 0, 0, "Holm");
    addPerson("Mary", "F", 1860, 1930, 0, 0, "Lund");
    addPerson("Erik", "M", 1875, 1950, Olaf, Anna, "Berg");
    addPerson("Karin", "F", 1878, 1899, Olaf, Anna, "Berg");
    addPerson("Nils", "M", 1895, 0, Olaf, Mary, "Berg");
    addPerson("Greta", "F", 1880, 1955, 0, 0, "Dahl");
    addPerson("Lars", "M", 1905, 0, Erik, Greta, "Berg");
    addPerson("Sofia", "F", 1907, 0, Erik, Greta, "Berg");
    addPerson("Per", "M", 1903, 0, 0, 0, "Sand");
    // Olaf is Nils's adoptive father.
    GetNameRec(Nils);
    PersonBuf.Qualifier = chr(1);
    EXPECT_TRUE(PutNameRec());
    addFamily(Olaf, Anna, 1874);
    addFamily(Olaf, Mary, 1893);
    addFamily(Erik, Greta, 1904);
    addFamily(Per, Sofia, 1928);
    addComment(Olaf, "He came to the valley in 1872.");
    addEvent(Olaf, "BAPTISM", 1850, "Mora");
    // Chained oldest first; printed newest first.
    addAddress(Erik, 1920, "Strandgata 4", "Bergen", "5013");
    addAddress(Erik, 1900, "Storgata 12", "Oslo", "0155");
    GetNameRec(Erik);
    PersonBuf.FirstOccupation = addMisc(KindOccupation, Erik, "Blacksmith", 1895, 1940);
    EXPECT_TRUE(PutNameRec());
    GetNameRec(Nils);
    PersonBuf.FirstMilitary = addMisc(KindMilitary, Nils, "Navy", 1914, 1918);
    EXPECT_TRUE(PutNameRec());
    CloseFamilyFile();
}

// An education record of the person as the form stores it: level, first and second major
// subject, degree.
void addEducation(int person) {
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    const int rec = addMisc(
        KindEducation, person,
        padTo("UNIV", 8) + padTo("CHEMISTRY", 9) + padTo("PHYSICS", 9) + padTo("PHD", 4), 1890, 0);
    GetNameRec(person);
    PersonBuf.FirstEducation = rec;
    EXPECT_TRUE(PutNameRec());
    CloseFamilyFile();
}

void makeDeepFamily(Session& s) {
    newFamilyFile(s);
    for (int level = 0; level <= DeepLevels; ++level)
        addPerson("L" + numText(level), "M", 0, 0, level, 0, "Deep");
    CloseFamilyFile();
}

} // namespace kvtest
