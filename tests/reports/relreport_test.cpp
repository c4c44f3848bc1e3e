// The relationship detail report in its three forms, printed to a text file from the
// fixture family's work files and compared with expected files.
#include "support/relrfix.h"

#include "base/state.h"
#include "output/outstate.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reports/relr.h"
#include "forms/frmQRKWRelW.h"
#include "output/frmQRKWRPgm.h"
#include "platform/headless/headless.h"
#include "base/programentry.h"
#include "base/mainstate.h"
#include "store/setupstore.h"
#include "store/workfile.h"

#include <gtest/gtest.h>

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
        {"descendants in family order with lineage in front",
         2,
         Al,
         "DRPT",
         {"2", "1", "1"},
         0,
         0,
         "drpt_family.txt"},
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

void firstPage(const std::string& code, int page) {
    setOption(code, "BGNP", page);
}

bool hasLine(const std::string& report, const std::string& text) {
    for (const std::string& l : reportLines(report))
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TEST(RelationshipReport, BackReferencesPrintPageNumbersAbove999Whole) {
    {
        ReportSession s;
        s.buildWork(1, Gus);
        firstPage("ARPT", 1234);
        const std::string out = printReport(s, "ARPT", {"1"});
        EXPECT_TRUE(hasLine(out, "Al Lind                         (see page 1234 line 12)")) << out;
    }
    {
        ReportSession s;
        s.buildWork(3, Ed);
        firstPage("RRPT", 10000);
        const std::string out = printReport(s, "RRPT", {"1", "1"});
        EXPECT_TRUE(hasLine(out, "  >10000 5   ")) << out;
    }
}

TEST(RelationshipReport, EveryMarriageGetsASpouseLine) {
    ReportSession s;
    s.buildWork(2, Al);
    setOption("DRPT", "MARY", 4);
    setOption("DRPT", "AGE ", 1);
    expectFile(printReport(s, "DRPT", {"1", "1"}), "drpt_spouses.txt");
}

TEST(RelationshipReport, EscOnAQuestionPrintsNothing) {
    ReportSession s;
    s.buildWork(2, Al);
    s.reply("\x1b");
    ReportCode = "DRPT";
    RunRelativeReport("PRINT");
    EXPECT_EQ(s.out(), "");
    EXPECT_FALSE(s.wasShown("XXXXM015"));
}

// The shipped relationship reports follow the menu's style; a report's own rule (RRUL) holds
// for its run only, and the menu's style is back afterwards.
TEST(RelativeReports, TheMenusStyleHoldsUnlessTheReportSetsItsOwn) {
    ReportSession s;
    s.buildWork(1, Gus);
    RelStyleChoice = 3; // Latin
    const std::string latin = printReport(s, "ARPT", {"1"});
    EXPECT_TRUE(hasLine(latin, "Avus")) << latin;
    EXPECT_FALSE(hasLine(latin, "Gr-Father"));
    setOption("ARPT", "RRUL", 1); // Common for this report
    const std::string common = printReport(s, "ARPT", {"1"});
    EXPECT_TRUE(hasLine(common, "Gr-Father")) << common;
    EXPECT_EQ(SysState.RelStyleBits & 3, 2) << "the menu's Latin after the run";
}

// The work file form opened from a report's run form starts on the setup's base person
// when no file of its kind exists, and Create builds the file of that person.
TEST(RelativeReports, TheWorkFileFormOfAReportStartsOnTheBasePerson) {
    ReportSession s;
    WorkBaseId = 0;
    CurSetup.BaseId = Gus;
    ProgramCode = "RELR";
    ReportCode = "ARPT";
    s.reply(" "); // the session has no printer setups for the run form
    callProgramEntry("RELR", "INIT");
    RelKind = 1;
    ASSERT_TRUE(frmQRKWRPgm.Loaded());
    headless::expectModal("frmQRKWRelW", [](Form&) {
        auto& f = *frmQRKWRelW.get();
        EXPECT_EQ(trim(f.WFValue[2].Text()), std::to_string(Gus));
        EXPECT_EQ(f.WFValue[3].Text(), "Gus Lind");
        headless::click(f.cmdCREATE);
        EXPECT_FALSE(f.WFValue[10].Text().empty());
        headless::click(f.cmdOKAY);
    });
    headless::click(frmQRKWRPgm->cmdWorkFile);
    EXPECT_EQ(WorkBaseId, Gus);
    frmQRKWRPgm.Unload();
}

} // namespace
} // namespace kvtest
