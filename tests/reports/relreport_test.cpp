// The relationship detail report in its three forms, printed to a text file from the
// fixture family's work files and compared with expected files.
#include "relrfix.h"

#include "output/outstate.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reports/relr.h"
#include "shell/state.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kvtest {
namespace {

using namespace kv;

// Runs the report of a setup as the run form's Print does, with the replies to its questions.
std::string printReport(ReportSession& s, const std::string& code,
                        const std::vector<std::string>& replies) {
    for (const std::string& r : replies)
        s.reply(r);
    ReportCode = code;
    RunRelativeReport("PRINT");
    return s.out();
}

void expectFile(const std::string& actual, const std::string& name) {
    const std::string expected = fixtureText(name);
    if (expected.empty()) {
        std::ofstream("/tmp/kv-reports-" + name, std::ios::binary) << actual;
        ADD_FAILURE() << "no expected file " << name;
        return;
    }
    EXPECT_EQ(reportLines(actual), reportLines(expected)) << name;
}

struct FormCase {
    const char* name;
    int type, base;
    const char* code;
    std::vector<std::string> replies;
    int first, last; // LifeLine years, 0 none
    const char* file;
};

TEST(RelationshipReport, EachFormReadsAsExpected) {
    const FormCase cases[] = {
        {"ancestors in columns", 1, Gus, "ARPT", {"1"}, 0, 0, "arpt_columns.txt"},
        {"ancestors as running text", 1, Gus, "ARPT", {"2"}, 0, 0, "arpt_free.txt"},
        {"ancestors with LifeLine bars", 1, Gus, "ARPT", {"3"}, 1840, 2000, "arpt_lifeline.txt"},
        {"descendants in family order with lineage in front", 2, Al, "DRPT", {"2", "1", "1"}, 0,
         0, "drpt_family.txt"},
        {"relatives in generation order", 3, Ed, "RRPT", {"1", "1"}, 0, 0, "rrpt_columns.txt"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSession s;
        s.usePaper(80, 40);
        s.buildWork(c.type, c.base);
        if (c.first) s.timeLine(c.first, c.last);
        expectFile(printReport(s, c.code, c.replies), c.file);
        EXPECT_TRUE(s.wasShown("XXXXM015"));
    }
}

} // namespace
} // namespace kvtest
