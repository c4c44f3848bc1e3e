// The generation summaries, the relationship table and the duplicate lists, printed to a
// text file from the fixture family's work files (a cousin marriage, so that the grandparents
// and the base are met twice) and compared with expected files.
#include "support/relrfix.h"

#include "base/state.h"
#include "output/outstate.h"
#include "output/rptdefs.h"
#include "reports/relr.h"
#include "reports/relsummary.h"
#include "store/familyfile.h"
#include "store/workfile.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

std::string printReport(ReportSession& s, const std::string& code,
                        const std::vector<std::string>& replies) {
    for (const std::string& r : replies)
        s.reply(r);
    ReportCode = code;
    RunRelativeReport("PRINT");
    return s.out();
}

struct Case {
    const char* name;
    int type, base, order; // order 1 generations, 2 family
    const char* code;
    std::vector<std::string> replies;
    const char* file;
};

TEST(CountingReports, EachReadsAsExpected) {
    const Case cases[] = {
        {"ancestor generations down", 1, Gus, 1, "ASUM", {"1"}, "asum_down.txt"},
        {"ancestor generations across", 1, Gus, 1, "ASUM", {"2"}, "asum_across.txt"},
        {"descendant generations of a family-order file", 2, Al, 2, "DSUM", {"1"}, "dsum_down.txt"},
        {"relative generations", 3, Ed, 1, "RSUM", {"1"}, "rsum_down.txt"},
        {"relationship table", 3, Ed, 1, "RELS", {}, "rels.txt"},
        {"ancestors met twice", 1, Gus, 1, "ADUP", {}, "adup.txt"},
        {"descendants met twice, generation order", 2, Al, 1, "DDUP", {}, "ddup.txt"},
        {"descendants met twice, family order", 2, Al, 2, "DDUP", {}, "ddup.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSession s;
        s.usePaper(132, 60);
        s.buildWork(c.type, c.base, c.order);
        expectFile(printReport(s, c.code, c.replies), c.file);
        EXPECT_TRUE(s.wasShown("XXXXM015"));
    }
}

// A table wider than the paper of a text file asks whether to print one wide page; the
// open output has already widened its page to the table by then.
TEST(CountingReports, ATableWiderThanThePaperAsksForOneWidePage) {
    struct Reply {
        const char* name;
        const char* key;
        bool printed;
    } replies[] = {{"one wide page", "2", true}, {"page unchanged", "1", true}, {"Esc", "\x1b", false}};
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.name);
        ReportSession s;
        s.usePaper(30, 60);
        s.buildWork(3, Ed);
        const std::string out = printReport(s, "RELS", {r.key});
        EXPECT_TRUE(s.wasShown("XXXXM070"));
        EXPECT_EQ(!out.empty(), r.printed);
    }
    ReportSession wide;
    wide.usePaper(132, 60);
    wide.buildWork(3, Ed);
    printReport(wide, "RELS", {});
    EXPECT_FALSE(wide.wasShown("XXXXM070"));
}

// Seven generations in a line and an uncle of the fifth ancestor: the relationship column
// is as wide as the longest words it may print.
void makeLongLine(Session& s) {
    newFamilyFile(s);
    int father = 0, first = 0;
    for (int g = 0; g < 7; ++g) {
        father = addPerson("G" + std::to_string(g), "M", 1700 + 25 * g, 0, father, 0);
        if (g == 0) first = father;
    }
    addPerson("Uncle", "M", 1730, 0, first, 0);
    CloseFamilyFile();
}

TEST(CountingReports, LongRelationshipWordsAreNotCut) {
    ReportSession s(makeLongLine);
    s.usePaper(180, 60);
    s.buildWork(3, 7);
    const std::string out = printReport(s, "RSUM", {"1"});
    EXPECT_NE(out.find("Gt-3Gr-Uncle/aunt "), std::string::npos) << out;
}

TEST(CountingReports, AFileWithoutRepeatsHasNoDuplicateList) {
    ReportSession s;
    s.buildWork(1, Ed);
    s.reply(" ");
    EXPECT_EQ(printReport(s, "ADUP", {}), "");
    EXPECT_TRUE(s.wasShown("RELRM017"));
}

TEST(CountingReports, EscOnTheOrientationPrintsNothing) {
    ReportSession s;
    s.buildWork(1, Gus);
    s.reply("\x1b");
    EXPECT_EQ(printReport(s, "ASUM", {}), "");
    EXPECT_FALSE(s.wasShown("XXXXM015"));
}

} // namespace
} // namespace kvtest
