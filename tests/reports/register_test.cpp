// The register report: numbering and bypassing, the two sections of a relative file, the
// line of descent at any depth, Roman numerals, and the selection left as it was.
#include "regrfix.h"

#include "base/mainstate.h"
#include "base/state.h"
#include "output/outstate.h"
#include "output/rptdefs.h"
#include "output/optvalues.h"
#include "output/rptoptions.h"
#include "platform/text.h"
#include "reports/linetext.h"
#include "reports/regr.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/workfile.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

// Runs the register of the work file kind as the run form's Print does.
std::string printRegister(ReportSession& s, int kind, const std::vector<std::string>& replies = {}) {
    for (const std::string& r : replies)
        s.reply(r);
    LoadRptDef("REGR");
    BuildRptOptions();
    ReportCode = "REGR";
    RelKind = kind;
    RunRegisterReport("PRINT");
    return s.out();
}

std::vector<int> numbers(const std::vector<int>& ids) {
    std::vector<int> out;
    for (int id : ids)
        out.push_back(RegNumbers[static_cast<size_t>(id)]);
    return out;
}

TEST(RegisterReport, DescendantsOfAManWithTwoWivesAndAnAdoptedSon) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> options;
        const char* file;
    };
    const Case cases[] = {
        {"as shipped", {}, "regr_descendants.txt"},
        {"with ids, relationships and capital numerals",
         {{"PRID", 1}, {"RELA", 1}, {"URMN", 1}},
         "regr_descendants_ids.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSession s(makeRegisterFamily);
        s.buildWork(2, Olaf, 1 + 64);
        for (const auto& [option, value] : c.options)
            setOption("REGR", option, value);
        expectFile(printRegister(s, 2), c.file);
        EXPECT_TRUE(s.wasShown("XXXXM015"));
        EXPECT_FALSE(s.wasShown("REGRM004")) << "a descendant file has one section";
    }
}

TEST(RegisterReport, NumbersFollowTheBypassRules) {
    struct Case {
        const char* name;
        int byps, ngsa;
        std::vector<int> expected; // Olaf, Erik, Karin, Nils, Lars, Sofia
    };
    const Case cases[] = {
        {"no bypassing", 0, 1, {1, 2, 3, 4, 5, 6}},
        {"rule A, bypassed keep their numbers", 11, 1, {1, 2, -3, 4, -5, 6}},
        {"rule A, numbers close up", 11, 2, {1, 2, 0, 3, 0, 4}},
        {"rule B alone bypasses no child", 12, 2, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSession s(makeRegisterFamily);
        s.buildWork(2, Olaf, 1 + 64);
        setOption("REGR", "BYPS", c.byps);
        setOption("REGR", "NGSA", c.ngsa);
        printRegister(s, 2);
        EXPECT_EQ(numbers({Olaf, Erik, Karin, Nils, Lars, Sofia}), c.expected);
    }
}

TEST(RegisterReport, RelativeFilePrintsAncestorsThenTheirTrees) {
    ReportSession s(makeRegisterFamily);
    s.buildWork(3, Lars, 1 + 64);
    setOption("REGR", "NGSA", 2);
    expectFile(printRegister(s, 3, {"3"}), "regr_relatives.txt");
    EXPECT_TRUE(s.wasShown("REGRM004"));
    // Greta and Anna are wives whose husbands are numbered and whose children are all his.
    EXPECT_EQ(numbers({Greta, Anna}), (std::vector<int>{0, 0}));
}

TEST(RegisterReport, EscOnTheSectionQuestionPrintsNothing) {
    ReportSession s(makeRegisterFamily);
    s.buildWork(3, Lars, 1 + 64);
    EXPECT_EQ(printRegister(s, 3, {"\x1b"}), "");
    EXPECT_TRUE(s.wasShown("REGRM004"));
    EXPECT_FALSE(s.wasShown("XXXXM015"));
}

TEST(RegisterReport, AncestorFilePrintsFullEntriesByAhnentafelNumber) {
    ReportSession s(makeRegisterFamily);
    s.buildWork(1, Sofia, 1 + 64);
    expectFile(printRegister(s, 1), "regr_ancestors.txt");
    EXPECT_FALSE(s.wasShown("REGRM004"));
}

TEST(RegisterReport, SelectionIsTheSameAfterTheReport) {
    ReportSession s(makeRegisterFamily);
    s.buildWork(2, Olaf, 1 + 64);
    SelFlags.assign(11, 0);
    SelFlags[0] = Mary;
    SelFlags[Mary] = 1;
    SelFlags[Greta] = 2;
    SelCount = 2;
    SelLow = Mary;
    SelHigh = Greta;
    SelKind = 5;
    const std::vector<int> before = SelFlags;
    ASSERT_NE(printRegister(s, 2), "");
    EXPECT_EQ(SelFlags, before);
    EXPECT_EQ(SelCount, 2);
    EXPECT_EQ(SelLow, Mary);
    EXPECT_EQ(SelHigh, Greta);
    EXPECT_EQ(SelKind, 5);
}

TEST(RegisterReport, AWorkFileThatCannotBeOpenedIsReported) {
    ReportSession s(makeRegisterFamily);
    // Started with a work file that is gone by the time the report opens it.
    s.reply(" ");
    LoadRptDef("REGR");
    BuildRptOptions();
    RelKind = 2;
    PrintRegisterReport();
    EXPECT_TRUE(s.wasShown("REGRM002"));
    EXPECT_FALSE(s.wasShown("XXXXM015"));
    EXPECT_FALSE(s.exists("OUT.TXT"));
}

size_t occurrences(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST(RegisterReport, AnEducationRecordShowsEachOfItsFieldsWhole) {
    ReportSession s(makeRegisterFamily);
    addEducation(Erik);
    s.buildWork(2, Olaf, 1 + 64);
    const std::string out = printRegister(s, 2);
    for (const char* field : {"UNIV", "CHEMISTRY", "PHYSICS", "PHD"})
        EXPECT_EQ(occurrences(out, field), 1u) << field << "\n" << out;
}

TEST(RegisterReport, ChainsThatLoopPrintEachRecordOnce) {
    ReportSession s(makeRegisterFamily);
    s.buildWork(2, Olaf, 1 + 64);
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    GetNameRec(Erik);
    const int first = PersonBuf.FirstAddress, occupation = PersonBuf.FirstOccupation;
    GetAddressRec(first);
    const int second = AddrBuf.Next;
    GetAddressRec(second);
    AddrBuf.Next = first; // back to the start of the chain
    EXPECT_TRUE(PutAddressRec());
    GetMiscRec(occupation);
    MiscItemBuf.Next = occupation; // onto itself
    EXPECT_TRUE(PutMiscRec());
    ASSERT_EQ(RetCode, -1);
    CloseFamilyFile();
    const std::string out = printRegister(s, 2);
    EXPECT_EQ(occurrences(out, "Strandgata"), 1u) << out;
    EXPECT_EQ(occurrences(out, "Storgata"), 1u);
    EXPECT_EQ(occurrences(out, "Blacksmith"), 1u);
    EXPECT_NE(out.find("6. Sofia Berg"), std::string::npos) << "the report goes on after them";
}

TEST(RegisterReport, RomanNumeralsInUpperAndLowerCase) {
    const std::string first40 = "I II III IV V VI VII VIII IX X XI XII XIII XIV XV XVI XVII XVIII "
                                "XIX XX XXI XXII XXIII XXIV XXV XXVI XXVII XXVIII XXIX XXX XXXI "
                                "XXXII XXXIII XXXIV XXXV XXXVI XXXVII XXXVIII XXXIX XL";
    std::vector<std::pair<int, std::string>> cases;
    size_t at = 0;
    for (int n = 1; n <= 40; ++n) {
        const size_t blank = first40.find(' ', at);
        cases.emplace_back(n, first40.substr(at, blank - at));
        at = blank + 1;
    }
    for (auto c : std::vector<std::pair<int, std::string>>{
             {49, "XLIX"}, {80, "LXXX"}, {88, "LXXXVIII"}, {99, "XCIX"}, {100, "C"},
             {188, "CLXXXVIII"}, {199, "CXCIX"}})
        cases.push_back(c);
    for (const auto& [n, upper] : cases) {
        std::string lower = upper;
        for (char& ch : lower)
            ch = static_cast<char>(ch - 'A' + 'a');
        UpperRoman = true;
        EXPECT_EQ(ToRomanNumeral(n), rightIn(upper, 9)) << n;
        UpperRoman = false;
        EXPECT_EQ(ToRomanNumeral(n), rightIn(lower, 9)) << n;
    }
    EXPECT_EQ(ToRomanNumeral(0), std::string(9, ' '));
}

// The pieces of the line of descent of a person, as the report built its numbers.
std::vector<std::string> descentOf(int person) {
    OpenFamilyFile("READ");
    EXPECT_EQ(RetCode, -1);
    OpenWorkFile("READ", 2);
    EXPECT_EQ(RetCode, -1);
    int type = 0;
    int32_t pos = RegWorkPos[static_cast<size_t>(person)];
    WalkWorkFile("RELREC", type, pos);
    GetNameRec(person);
    RegrBlocks.CurPerson = person;
    DescentRoman = DescentRegNo = DescentNames = true;
    BuildDescentLine("BUILD");
    CloseFamilyFile();
    return std::vector<std::string>(DescentPieces.begin() + 1,
                                    DescentPieces.begin() + 1 + DescentCount);
}

TEST(RegisterReport, LineOfDescentAtAnyDepth) {
    ReportSession s(makeDeepFamily);
    s.usePaper(80, 60000);
    s.buildWork(2, 1, 1, 200);
    const std::string out = printRegister(s, 2);
    EXPECT_EQ(RegRelCode[DeepLevels + 1].Level, DeepLevels) << "a level above 127 is kept whole";

    EXPECT_EQ(descentOf(4), (std::vector<std::string>{"(i.3 L2", ",i.2 L1", ",i.1 L0)"}));
    for (int level : {120, DeepLevels}) {
        SCOPED_TRACE(level);
        const std::vector<std::string> pieces = descentOf(level + 1);
        ASSERT_EQ(static_cast<int>(pieces.size()), level);
        EXPECT_EQ(pieces.front(), "(i." + numText(level) + " L" + numText(level - 1));
        EXPECT_EQ(pieces[59], ",i." + numText(level - 59) + " L" + numText(level - 60));
        EXPECT_EQ(pieces.back(), ",i.1 L0)");
    }
    // The entry of L120 prints its whole line of descent after the name.
    const size_t entry = out.find("121. L120 Deep (i.120 L119,i.119 L118,");
    ASSERT_NE(entry, std::string::npos) << out.substr(0, 4000);
    EXPECT_NE(out.find(",i.1 L0)", entry), std::string::npos);
}

} // namespace
} // namespace kvtest
