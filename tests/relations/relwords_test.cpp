// Relationship words in the three styles and forms, on the shipped English word table.
#include "base/state.h"
#include "base/tables.h"
#include "relations/relwords.h"
#include "support/relationwords.h"
#include "support/session.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

const std::vector<std::string>& Words = kvtest::shippedRelationWords();

enum Style { Common = 0, Civil = 1, Latin = 2 };

struct Case {
    Style style;
    const char* form;
    const char* sex;
    int a, b;
    const char* text;
};

class RelWords : public ::testing::Test {
  protected:
    RelWords() { GenderCodes = {"", "M", "F", "U"}; }
    kvtest::Session s;
};

} // namespace

TEST_F(RelWords, WordsOfEachLineStyleAndForm) {
    const Case cases[] = {
        // The worked results.
        {Common, "L", "M", -1, -1, "Father "},
        {Common, "L", "M", -4, -4, "2 Great Grand Father "},
        {Common, "L", "M", 0, 3, "Great Grand Son "},
        {Common, "L", "F", -3, -2, "Grand Aunt "},
        {Common, "L", "M", -2, 0, "1 Cousin "},
        {Common, "L", "M", -3, -1, "1 Cousin 1 Removed "},
        {Civil, "L", "M", -3, -1, "2 Cousin "},
        {Latin, "L", "M", -3, -3, "2 Avus "},
        {Latin, "L", "M", -2, -2, "Avus "},
        // No relationship, the same person, siblings and the nephew line.
        {Common, "L", "M", 0, -1, "Unrelated "},
        {Common, "S", "M", -2, -3, "NR "},
        {Common, "L", "F", 0, 0, "Self "},
        {Common, "L", "U", -1, 0, "Sibling "},
        {Common, "L", "F", -1, 1, "Niece "},
        {Common, "L", "M", -1, 3, "Great Grand Nephew "},
        // The short and the mixed forms join their pieces without blanks.
        {Common, "M", "M", -4, -4, "Gt-2Gr-Father "},
        {Common, "M", "M", -2, -2, "Gr-Father "},
        {Common, "M", "M", -3, -1, "1CZ1RMV "},
        {Common, "S", "M", -4, -4, "Gt-2Gr-FA "},
        {Common, "S", "F", 0, 2, "Gr-DA "},
        {Common, "S", "M", -3, -2, "Gr-UN "},
        // Civil cousins count both lines and tell no removal.
        {Civil, "L", "M", -2, 0, "1 Cousin "},
        {Civil, "L", "M", -3, 0, "3 Cousin "},
        {Civil, "M", "M", -4, -1, "4Cousin "},
        // Latin: numbered ancestor and descendant words and the suffix of the side lines;
        // the Latin style counts cousins as Civil does.
        {Latin, "L", "M", 0, 3, "2 Nepos "},
        {Latin, "L", "F", 0, 2, "Neptis "},
        {Latin, "L", "M", -1, 2, "Nephew Nepos "},
        {Latin, "L", "M", -1, 1, "Nephew "},
        {Latin, "L", "F", -4, -3, "2 Aunt Avia "},
        {Latin, "M", "M", -3, -1, "2Cousin "},
        {static_cast<Style>(3), "L", "M", -3, -1, "2 Cousin "},
        // The sex-neutral rows belong to the long form of the direct lines only.
        {Common, "L", "X", -1, -1, "Parent "},
        {Common, "L", "X", 0, 2, "Grand Child "},
        {Latin, "L", "X", -2, -2, "Avus/avia "},
        {Latin, "L", "X", 0, 2, "Nepos/neptis "},
        {Common, "S", "X", -1, -1, "PA "},
        {Common, "M", "X", 0, 1, "Child "},
        {Common, "L", "X", -1, 0, "Sibling "},
        // A number keeps only its first three digits.
        {Common, "L", "M", -1002, -1002, "100 Great Grand Father "},
    };
    for (const Case& c : cases) {
        SysState.RelStyleBits = 0x0C | c.style; // the line-type bits do not count
        EXPECT_EQ(RelationshipText(c.form, c.sex, c.a, c.b, Words), c.text)
            << "style " << c.style << " form " << c.form << " sex " << c.sex << " A=" << c.a
            << " B=" << c.b;
    }
}

TEST_F(RelWords, ASexOutsideTheGenderCodesTakesTheThirdRow) {
    GenderCodes = {"", "H", "W", "?"};
    EXPECT_EQ(RelationshipText("L", "H", -1, -1, Words), "Father ");
    EXPECT_EQ(RelationshipText("L", "W", -1, -1, Words), "Mother ");
    EXPECT_EQ(RelationshipText("L", "M", -1, -1, Words), "Parent ");
}

TEST_F(RelWords, ATableWithMissingOrBlankRowsGivesWhatItHolds) {
    // Rows beyond the table read as blank: the text is then the one closing blank.
    const std::vector<std::string> few = {"3", "01NR Unrelated", "02SLFSelf", "03FA Father"};
    EXPECT_EQ(RelationshipText("L", "M", -1, -1, few), "Father ");
    EXPECT_EQ(RelationshipText("L", "F", -1, -1, few), " ");
    // Words of a full column without blanks still end in one blank.
    std::vector<std::string> wide = Words;
    wide[3] = "03FA FATHERFATHERF";
    wide[20] = "20Gr-GRANDGRANDGR";
    wide[22] = "22Gt-GREATGREATGR";
    EXPECT_EQ(RelationshipText("L", "M", -4, -4, wide),
              "2 GREATGREATGR GRANDGRANDGR FATHERFATHER ");
}
