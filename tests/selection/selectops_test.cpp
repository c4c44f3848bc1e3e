// The select-file operations of the selection form: the set saved with its rules and read
// back, the combinations with a saved set as truth tables, and the files that are refused
// without touching the set or the rules.
#include "selfix.h"

#include "base/state.h"
#include "forms/searchrules.h"
#include "forms/selection.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/selectfile.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kvtest;

namespace {

using Codes = std::vector<int>;

class SelectOps : public ::testing::Test {
  protected:
    void writeSelect(const std::string& bytes) { s.writeFile(rtrim(FileNames[10]), bytes); }
    SelectSession s;
    SearchRules rules;
};

TEST_F(SelectOps, CombinationsFollowTheirTruthTables) {
    // Current code s and file code c over the ten persons, by pairs (s, c).
    const Codes current = {0, 0, 0, 1, 1, 1, 2, 2, 2, 1};
    const Codes file = {0, 1, 2, 0, 1, 2, 0, 1, 2, 1};
    const struct {
        const char* op;
        Codes expected;
        int primary, secondary, low, high;
    } cases[] = {
        {"LOAD", {0, 1, 2, 0, 1, 2, 0, 1, 2, 1}, 4, 3, 2, 10},
        {"MERG", {0, 1, 2, 1, 1, 1, 2, 1, 2, 1}, 6, 3, 2, 10},
        {"AND", {0, 0, 0, 0, 1, 0, 0, 0, 2, 1}, 2, 1, 5, 10},
        {"EXCL", {0, 0, 0, 1, 0, 0, 2, 0, 0, 0}, 1, 1, 4, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        writeSelect(selectFileBytes(file));
        setCodes(current);
        ASSERT_TRUE(selectFileOperation(c.op, rules));
        EXPECT_EQ(codes(), c.expected);
        EXPECT_EQ(SelPrimary, c.primary);
        EXPECT_EQ(SelSecondary, c.secondary);
        EXPECT_EQ(SelCount, c.primary + c.secondary);
        EXPECT_EQ(SelLow, c.low);
        EXPECT_EQ(SelHigh, c.high);
        EXPECT_EQ(SelFlags[0], c.low);
    }
}

TEST_F(SelectOps, AFileEndingBelowTheSetLimitsAndOnlyAndClearsAboveIt) {
    // The file selects ids 1 to 4 only; the set reaches up to 9.
    const Codes file = {1, 1, 2, 1};
    const Codes current = {1, 0, 2, 0, 1, 2, 0, 0, 1, 0};
    const struct {
        const char* op;
        Codes expected;
    } cases[] = {
        {"AND", {1, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"MERG", {1, 1, 2, 1, 1, 2, 0, 0, 1, 0}},
        {"EXCL", {0, 0, 0, 0, 1, 2, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        writeSelect(selectFileBytes(file));
        setCodes(current);
        ASSERT_TRUE(selectFileOperation(c.op, rules));
        EXPECT_EQ(codes(), c.expected);
    }
    // An empty file (lowest 32767, highest 0) excludes nobody and loads nobody.
    writeSelect(selectFileBytes({0, 0, 0}));
    setCodes(current);
    ASSERT_TRUE(selectFileOperation("EXCL", rules));
    EXPECT_EQ(codes(), current);
    EXPECT_EQ(SelCount, 5);
    ASSERT_TRUE(selectFileOperation("LOAD", rules));
    EXPECT_EQ(codes(), Codes(SelPersons, 0));
    EXPECT_EQ(SelCount, 0);
    EXPECT_EQ(SelLow, 32767);
    EXPECT_EQ(SelHigh, 0);
}

TEST_F(SelectOps, CodesOfIdsTheFamilyFileDoesNotHaveAreNotRead) {
    Codes file(SelPersons + 5, 0);
    file[1] = 1;
    file[SelPersons + 2] = 1; // id 13: not a person of this family file
    writeSelect(selectFileBytes(file));
    setCodes({});
    ASSERT_TRUE(selectFileOperation("MERG", rules));
    EXPECT_EQ(SelFlags.size(), static_cast<size_t>(SelPersons) + 1);
    EXPECT_EQ(SelCount, 1);
    EXPECT_EQ(SelHigh, 2);
}

TEST_F(SelectOps, TheSetIsSavedWithItsRulesAndLoadedBackWithThem) {
    setCodes({1, 0, 2, 1, 0, 0, 2, 0, 0, 1});
    SysState.Program = padTo("QRKSLCT", 8);
    rules.Slots[1].Surname = padTo("~Meyer", 20);
    rules.Slots[2].BirthFromYear = 1930;
    rules.Slots[2].BirthToYear = 1939;
    rules.InUse = 2;
    rules.SecondFlags = SecondParents | SecondSpouse;
    ASSERT_TRUE(selectFileOperation("SAVE", rules));

    const std::string b = s.selectFile();
    ASSERT_EQ(b.size(), 32u + 2 * 159 + 10);
    const SelectHDR h = decodeSelectHDR(b.substr(0, 32));
    EXPECT_EQ(h.State, 2);
    EXPECT_EQ(h.Program, "SLCT");
    EXPECT_EQ(h.RuleCount, 2);
    EXPECT_EQ(h.SecondFlags, 18);
    EXPECT_EQ(h.Primary, 3);
    EXPECT_EQ(h.Secondary, 2);
    EXPECT_EQ(h.Total, 5);
    EXPECT_EQ(h.Lowest, 1);
    EXPECT_EQ(h.Highest, 10);
    EXPECT_EQ(b.substr(32 + 6, 6), "~Meyer");                             // rule 1's surname
    EXPECT_EQ(static_cast<unsigned char>(b[32 + 159 + 58]), 1930 & 0xFF); // rule 2's year
    EXPECT_EQ(b.substr(32 + 318, 4), std::string("\x01\x00\x02\x01", 4));

    // Another session of the program: nothing in memory but the file.
    SearchRules loaded;
    loaded.Slots[5].Given = padTo("Old", 30);
    loaded.InUse = 5;
    setCodes({});
    ASSERT_TRUE(selectFileOperation("LOAD", loaded));
    EXPECT_EQ(codes(), (Codes{1, 0, 2, 1, 0, 0, 2, 0, 0, 1}));
    EXPECT_EQ(SelPrimary, 3);
    EXPECT_EQ(SelSecondary, 2);
    EXPECT_EQ(loaded.InUse, 2);
    EXPECT_EQ(loaded.Slots[1], rules.Slots[1]);
    EXPECT_EQ(loaded.Slots[2], rules.Slots[2]);
    EXPECT_EQ(loaded.Slots[5], SelectRuleREC{});
    EXPECT_EQ(loaded.Masks[1], RuleSurname);
    EXPECT_EQ(loaded.Masks[2], RuleBirthDates);
    EXPECT_EQ(loaded.SecondFlags, 18);
}

TEST_F(SelectOps, AFileThatCannotBeTheFormsIsRefusedAndNothingChanges) {
    const Codes before = {1, 1, 0, 2, 0, 0, 0, 0, 0, 0};
    std::string tooMany = selectFileBytes({1, 1, 1}, 10);
    std::string claims255 = selectFileBytes({1, 1, 1});
    claims255[18] = static_cast<char>(255);
    std::string cut = selectFileBytes({1, 1, 1, 1, 1, 1, 1, 1});
    cut.resize(cut.size() - 4); // the header names id 8, the codes end at id 4
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"10 rules", tooMany, "XXXXM085"},
        {"255 rules", claims255, "XXXXM085"},
        {"codes cut short", cut, "XXXXM030"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSelect(c.bytes);
        setCodes(before);
        rules.clear();
        rules.Slots[1].Sex = "F";
        rules.InUse = 1;
        for (const char* op : {"LOAD", "MERG", "AND", "EXCL"}) {
            s.takeShown();
            s.reply(c.message == std::string("XXXXM030") ? "\x1B" : "N");
            EXPECT_FALSE(selectFileOperation(op, rules)) << op;
            EXPECT_TRUE(s.wasShown(c.message)) << op;
            EXPECT_EQ(codes(), before) << op;
            EXPECT_EQ(rules.InUse, 1);
            EXPECT_EQ(rules.Slots[1].Sex, "F");
        }
    }
    // The base set by select file refuses them too, and leaves an empty set.
    writeSelect(tooMany);
    s.reply("N");
    SetSelection(4);
    EXPECT_TRUE(s.wasShown("XXXXM085"));
    EXPECT_EQ(SelCount, 0);
}

TEST_F(SelectOps, ASaveThatFailsLeavesAFileNoLoadTakes) {
    setCodes({1, 2, 1});
    rules.Slots[1].Sex = "M";
    rules.InUse = 1;
    injectWriteFault(2, 61); // the fresh header goes down, the rules and codes fail
    s.reply("\x1B");
    EXPECT_FALSE(selectFileOperation("SAVE", rules));
    EXPECT_TRUE(s.wasShown("XXXXM030"));
    EXPECT_EQ(SelCount, 3);
    injectWriteFault(0, 0);
    s.takeShown();
    setCodes({0, 0, 0, 1});
    s.reply("N");
    SearchRules loaded;
    EXPECT_FALSE(selectFileOperation("LOAD", loaded));
    EXPECT_EQ(codes(), (Codes{0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(loaded.InUse, 0);
}

TEST_F(SelectOps, ACancelledPickWritesAndReadsNothing) {
    setCodes({1, 1});
    s.choose = false;
    EXPECT_FALSE(selectFileOperation("SAVE", rules));
    EXPECT_FALSE(s.exists(rtrim(FileNames[10])));
    EXPECT_FALSE(selectFileOperation("LOAD", rules));
    EXPECT_EQ(SelCount, 2);
}

} // namespace
