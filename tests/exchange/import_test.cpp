// The GEDCOM import run: a small file of each kind read into a new family file.
#include "exchange/gedimport.h"
#include "exchange/importfix.h"

#include "platform/text.h"

using namespace kv;
using kvtest::ImportFix;

namespace {

const char* const SmallFile =
    "0 HEAD\n1 SOUR TEST\n1 GEDC\n2 VERS 5.5\n1 CHAR ANSI\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 12 JAN 1900\n"
    "2 PLAC Boston\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Paul /Smith/\n1 SEX M\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n"
    "2 DATE 1925\n0 TRLR\n";

} // namespace

TEST_F(ImportFix, ASmallFileImportsWithItsLinks) {
    newFamilyFile();
    import("SMALL.GED", SmallFile, {"1", "Y", "N", "\r"});
    ASSERT_EQ(highestPerson(), 3);
    NameREC john = person(1);
    EXPECT_EQ(rtrim(john.Surname), "Smith");
    EXPECT_EQ(rtrim(john.Given), "John");
    EXPECT_EQ(john.BirthYear, 1900);
    EXPECT_EQ(john.BirthMD, 112);
    EXPECT_EQ(john.FirstChild, 3);
    NameREC paul = person(3);
    EXPECT_EQ(paul.Father, 1);
    EXPECT_EQ(paul.Mother, 2);
    ASSERT_NE(john.FirstFamily, 0);
    FamilyREC f = family(john.FirstFamily);
    EXPECT_EQ(f.Partner1, 1);
    EXPECT_EQ(f.Partner2, 2);
    EXPECT_EQ(f.MarrYear, 1925);
    EXPECT_EQ(places(john.PlaceChain).first, "Boston");
}
