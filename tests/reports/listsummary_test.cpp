// The summaries of the list program: ISUM per value of the name index's first key and YSUM
// per decade of birth, down and across, printed from the fixture family and compared with
// expected files; the index that starts with the record id, and a person that cannot be
// read in the middle of the decade count.
#include "support/relrfix.h"

#include "base/state.h"
#include "forms/selection.h"
#include "output/outstate.h"
#include "platform/headless/headless.h"
#include "platform/headless/printer_headless.h"
#include "platform/text.h"
#include "reports/listprog.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

std::string printSummary(ReportSession& s, const std::string& code) {
    SetSelection(0); // everybody
    ReportCode = code;
    RunListProgram("PRINT");
    return s.out();
}

TEST(ListSummary, EachReadsAsExpected) {
    struct Case {
        const char* name;
        const char* code;
        std::vector<std::pair<int, int>> index; // ISUM: the index's fields
        int options;                            // ISUM: the index's name and date forms
        std::vector<std::string> decades;       // YSUM: first year and count typed
        const char* orientation;                // YSUM: reply to XXXXM044
        const char* file;
    };
    const Case cases[] = {
        {"ISUM by sex", "ISUM", {{8, 1}, {2, 2}}, 0, {}, "", "isum_sex.txt"},
        {"ISUM by year and month of birth", "ISUM", {{3, 1}}, 3 * 4, {}, "", "isum_birth_ym.txt"},
        {"ISUM by surname", "ISUM", {{1, 1}, {2, 2}}, 0, {}, "", "isum_surname.txt"},
        // 1845 counts from 1840; a count of 0 becomes 10 decades.
        {"YSUM down", "YSUM", {}, 0, {"1845", "0"}, "1", "ysum_down.txt"},
        {"YSUM across", "YSUM", {}, 0, {"1850", "10"}, "2", "ysum_across.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSession s;
        s.usePaper(140, 40);
        if (!c.index.empty()) s.buildIndex(c.index, c.options);
        if (!c.decades.empty()) {
            s.decades(c.decades[0], c.decades[1]);
            s.reply(c.orientation);
        }
        expectFile(printSummary(s, c.code), c.file);
        EXPECT_TRUE(s.wasShown("XXXXM015"));
    }
}

TEST(ListSummary, AnIndexStartingWithTheRecordIdIsRefused) {
    ReportSession s;
    s.buildIndex({{9, 1}}, 0);
    s.reply(" ");
    EXPECT_EQ(printSummary(s, "ISUM"), "");
    EXPECT_TRUE(s.wasShown("LISTM025"));
}

// Both summaries print wider than the printer's paper in strips, and the document is ended
// after the last one.
TEST(ListSummary, StripsOnThePrinterEndTheDocument) {
    for (const char* code : {"YSUM", "ISUM"}) {
        SCOPED_TRACE(code);
        ReportSession s;
        s.usePaper(80, 40);
        s.toPrinter();
        if (std::string(code) == "ISUM") {
            s.buildIndex({{1, 1}, {2, 2}}, 0);
        } else {
            s.decades("1850", "10");
            s.reply("1");
        }
        s.reply("Y"); // wider than the paper
        s.reply("A"); // every strip
        printSummary(s, code);
        EXPECT_TRUE(s.wasShown("XXXXM007"));
        ASSERT_FALSE(headlessPrinter().docs.empty());
        const PrintedDoc& doc = headlessPrinter().lastDoc();
        EXPECT_TRUE(doc.Ended);
        EXPECT_EQ(doc.Pages.size(), 2u);
    }
}

TEST(ListSummary, EscOnTheDecadesPrintsNothing) {
    ReportSession s;
    headless::expectModal("frmQRKWMsgD", [](Form&) { headless::pressKey(vbKeyEscape); });
    EXPECT_EQ(printSummary(s, "YSUM"), "");
    EXPECT_FALSE(s.wasShown("XXXXM015"));
}

TEST(ListSummary, APersonThatCannotBeReadEndsTheDecadeCountOnThePage) {
    ReportSession s;
    s.usePaper(140, 40);
    s.decades("1850", "10");
    s.reply("1");
    s.reply(" "); // the read's own message
    // The NAME dataset fails from the seventh record on.
    const std::string nameFile = lcase(rtrim(FileNames[1]));
    setReadHook([nameFile](const std::string& native, long long pos) {
        if (lcase(native).ends_with(nameFile) && pos >= 7 * 100) throw RunError(57);
    });
    const std::string out = printSummary(s, "YSUM");
    setReadHook(nullptr);
    EXPECT_NE(out.find("The counts stop here: this person cannot be read: 7"), std::string::npos)
        << out;
    // The persons counted before it are on the page, with the report's footer.
    EXPECT_NE(out.find("Total         3        3        6"), std::string::npos) << out;
    EXPECT_NE(out.find("Decades  Page 1"), std::string::npos) << out;
    EXPECT_EQ(SysState.FamilyOpen, 0);
}

} // namespace
} // namespace kvtest
