// Persons and family records for the fixture families of the tests.
#include "support/familyfix.h"

#include "support/session.h"

#include "base/state.h"
#include "platform/text.h"
#include "store/chains.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"

#include <gtest/gtest.h>

namespace kvtest {

using namespace kv;

int addPerson(const NewPerson& p) {
    EXPECT_TRUE(AppendNameRec());
    EXPECT_EQ(RetCode, -1);
    PersonBuf.Given = padTo(p.given, 30);
    PersonBuf.Surname = padTo(p.surname, 20);
    PersonBuf.Sex = padTo(p.sex, 1);
    PersonBuf.BirthYear = p.birthYear;
    PersonBuf.BirthMD = p.birthMD;
    PersonBuf.Father = p.father;
    PersonBuf.Mother = p.mother;
    PersonBuf.Qualifier = chr(p.qualifier);
    PersonSave = PersonBuf;
    if (p.father > 0) ChainChild("ADD", p.father);
    if (p.mother > 0) ChainChild("ADD", p.mother);
    PersonBuf = PersonSave;
    EXPECT_TRUE(PutNameRec());
    EXPECT_EQ(RetCode, -1);
    return PersonBuf.Id;
}

int addFamily(int partner1, int partner2, int year, int md) {
    MiscRecId.Kind = chr(KindFamily);
    GetMiscRec(0);
    EXPECT_EQ(RetCode, -1);
    FamilyBuf.OwnerKind = chr(1);
    FamilyBuf.Partner1 = partner1;
    FamilyBuf.Partner2 = partner2;
    FamilyBuf.MarrYear = year;
    FamilyBuf.MarrMD = md;
    EXPECT_TRUE(PutMiscRec());
    EXPECT_EQ(RetCode, -1);
    const int f = MiscRecId.Id;
    if (partner1 > 0) ChainMarriage("ADD", partner1, f);
    if (partner2 > 0) ChainMarriage("ADD", partner2, f);
    return f;
}

void newFamilyFile(Session& s) {
    s.reply("N"); // no long place names
    s.reply("1"); // short addresses
    OpenFamilyFile("INIT");
    EXPECT_EQ(RetCode, -1) << "the family file was not made";
    CloseFamilyFile();
    OpenFamilyFile("WRITE");
    EXPECT_EQ(RetCode, -1);
}

int addBorn(const std::string& given, const std::string& surname, const std::string& sex, int year,
            int father, int mother, int qualifier) {
    NewPerson p;
    p.given = given;
    p.surname = surname;
    p.sex = sex;
    p.birthYear = year;
    p.birthMD = 512;
    p.father = father;
    p.mother = mother;
    p.qualifier = qualifier;
    return addPerson(p);
}

} // namespace kvtest
