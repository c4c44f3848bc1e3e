// The page engine on a text file: headings, footers and page numbers, form feeds and blank
// fill, the first page output (BGPP), duplex passes, page modes of footers, the blank page
// of option EVPG, and sections that find no room.
#include "engine_fixture.h"

#include "base/state.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "output/reportout.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "support/killtest.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::flush;
using kvtest::runReport;

namespace {

std::function<void()> numbered(int n) {
    return [n] {
        for (int i = 1; i <= n; ++i)
            flush("Line " + std::to_string(i));
    };
}

kvtest::ReportDef pagedReport() {
    kvtest::ReportDef r;
    r.lines = {{"H00", "Family<<Page [PAGE]>>"}, {"F00", "End of page [PAGE]"}};
    r.blanks[0] = 1; // after the heading
    r.blanks[3] = 1; // before the footer
    return r;
}

// The form a report is run from, with its Cancel button.
struct RunFrom : Form {
    RunFrom() : Form("frmRunFrom") {
        cmdCancel.Move(100, 100, 900, 375);
        cmdCancel.setCancel(true);
        cmdCancel.onClick = [this] { ++cancelled; };
    }
    CommandButton cmdCancel{*this, "cmdCancel"};
    int cancelled = 0;
};
FormRef<RunFrom> frmRunFrom;

} // namespace

TEST(PageEngine, EscPressedWhileAReportRunsEndsItAtItsNextLine) {
    kvtest::EngineSession s;
    s.useReports({pagedReport()});
    frmRunFrom.Show();
    // The user presses Esc on the form while the report prints.
    headless::atDoEvents([] { headless::pressKey(vbKeyEscape); });
    runReport("TEST", numbered(200));
    EXPECT_EQ(ReplyKey, 27);
    EXPECT_GE(headless::doEventsCalls(), 1) << "the keyboard was read while it printed";
    EXPECT_LT(s.out().size(), 200u * 8) << "the report stopped early";
    EXPECT_EQ(s.out().find("Line 20"), std::string::npos);
    ASSERT_TRUE(frmRunFrom.Loaded());
    EXPECT_EQ(frmRunFrom->cancelled, 0) << "the keys went to the report, not to the form";
    frmRunFrom.Unload();
}

TEST(PageEngine, PagesCarryHeadingsFootersAndFormFeeds) {
    kvtest::EngineSession s;
    s.useReports({pagedReport()});
    EXPECT_EQ(runReport("TEST", numbered(15)), 1);
    EXPECT_EQ(RetCode, -1);
    EXPECT_TRUE(s.msgs().unexpected.empty());

    // 12 lines a page: heading and blank, body up to line 10, blank and footer.
    std::vector<std::string> page1 = {"Family           Page 1", ""};
    for (int i = 1; i <= 8; ++i)
        page1.push_back("Line " + std::to_string(i));
    page1.insert(page1.end(), {"", "End of page 1"});
    std::vector<std::string> page2 = {"Family           Page 2", ""};
    for (int i = 9; i <= 15; ++i)
        page2.push_back("Line " + std::to_string(i));
    page2.insert(page2.end(), {"", "", "End of page 2"});
    const auto pages = s.outPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], page1);
    EXPECT_EQ(pages[1], page2);
    // Windows line ends, and each page closed by a form feed that no line end follows.
    EXPECT_EQ(s.out().substr(0, 25), "Family           Page 1\r\n");
    EXPECT_EQ(s.out().back(), '\f');
    EXPECT_EQ(OutDest.OpenMark, std::string(1, '\0'));
}

TEST(PageEngine, WithoutFormFeedsPagesAreFilledToThePaperLength) {
    kvtest::EngineSession s;
    s.usePaper(40, 12, PrtSingleSide);
    CurPrinter.BottomMargin = 34; // two lines
    s.useReports({pagedReport()});
    runReport("TEST", numbered(10));
    const std::string b = s.out();
    EXPECT_EQ(b.find('\f'), std::string::npos);
    const auto pages = s.outPages();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 24u); // two pages of 12 lines
    EXPECT_EQ(pages[0][7], "Line 6");
    EXPECT_EQ(pages[0][9], "End of page 1");
    EXPECT_EQ(pages[0][10], "");
    EXPECT_EQ(pages[0][12], "Family           Page 2");
    EXPECT_EQ(pages[0][21], "End of page 2");
}

TEST(PageEngine, PagesBeforeTheFirstPrintedAreCountedNotOutput) {
    kvtest::EngineSession s;
    auto r = pagedReport();
    r.options = {{"BGPP", 3}, {"BGNP", 1}};
    s.useReports({r});
    runReport("TEST", numbered(38)); // 8 body lines a page: five pages
    const auto pages = s.outPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0][0], "Family           Page 3");
    EXPECT_EQ(pages[0][2], "Line 17");
    EXPECT_EQ(pages[2][0], "Family           Page 5");
    EXPECT_EQ(pages[2][11], "End of page 5");
    EXPECT_EQ(CurPage.PageNo, 5);
}

TEST(PageEngine, FirstPageNumberComesFromBgnp) {
    for (int bgnp : {0, 5}) {
        SCOPED_TRACE(bgnp);
        kvtest::EngineSession s;
        auto r = pagedReport();
        r.options = {{"BGNP", bgnp}};
        s.useReports({r});
        runReport("TEST", numbered(3));
        EXPECT_EQ(s.outPages().at(0).at(0),
                  "Family           Page " + std::to_string(bgnp ? bgnp : 1));
    }
}

TEST(PageEngine, OddPagesPassLeavesEvenPagesOutAndOffersThemAfterwards) {
    kvtest::EngineSession s;
    s.usePaper(40, 12, 0); // two-sided, blank fill
    auto r = pagedReport();
    r.options = {{"APST", 2}}; // no strips: the even pages must still be offered
    s.useReports({r});
    s.reply("1"); // odd pages first
    s.reply("Y"); // then the even pages
    EXPECT_EQ(runReport("TEST", numbered(20)), 2);
    EXPECT_TRUE(s.wasShown("XXXXM072"));
    EXPECT_TRUE(s.wasShown("XXXXM081"));
    const auto lines = s.outPages().at(0);
    // Pages 1 and 3 of the first pass, then page 2: 12 lines each, nothing of page 2 before.
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[0], "Family           Page 1");
    EXPECT_EQ(lines[11], "End of page 1");
    EXPECT_EQ(lines[12], "Family           Page 3");
    EXPECT_EQ(lines[23], "End of page 3");
    EXPECT_EQ(lines[24], "Family           Page 2");
    EXPECT_EQ(lines[26], "Line 9");
    EXPECT_EQ(lines[35], "End of page 2");
}

TEST(PageEngine, ModeOneFooterPassesOverOddAndEvenLinesOnTheFirstPage) {
    kvtest::EngineSession s;
    kvtest::ReportDef r;
    r.lines = {{"F01", "First [PAGE]"},
               {"F03", "Odd [PAGE]"},
               {"F04", "Even [PAGE]"},
               {"F00", "Every [PAGE]"},
               {"F03", "Odd again [PAGE]"}};
    s.useReports({r});
    runReport("TEST", numbered(20));
    const auto pages = s.outPages();
    ASSERT_EQ(pages.size(), 3u);
    auto tail = [](const std::vector<std::string>& p, size_t n) {
        return std::vector<std::string>(p.end() - static_cast<long>(n), p.end());
    };
    // The mode-0 line ends the stretch: the odd line after it prints again.
    EXPECT_EQ(tail(pages[0], 4),
              (std::vector<std::string>{"Line 9", "First 1", "Every 1", "Odd again 1"}));
    EXPECT_EQ(tail(pages[1], 2), (std::vector<std::string>{"Even 2", "Every 2"}));
    EXPECT_EQ(tail(pages[2], 3), (std::vector<std::string>{"Odd 3", "Every 3", "Odd again 3"}));
}

TEST(PageEngine, EvenPagesOptionAddsABlankPageWithItsText) {
    kvtest::EngineSession s;
    auto r = pagedReport();
    r.options = {{"EVPG", 1}};
    r.texts = {{"BLANKPG", "<<This page is blank>>"}};
    s.useReports({r});
    runReport("TEST", numbered(20)); // three pages
    const auto pages = s.outPages();
    ASSERT_EQ(pages.size(), 4u);
    // No heading; the text a third down the body of 10 lines; the footer.
    EXPECT_EQ(pages[3], (std::vector<std::string>{"", "", "", "           This page is blank", "",
                                                  "", "", "", "", "", "", "End of page 4"}));
}

TEST(PageEngine, SectionWithoutRoomStartsANewPageWithItsTitles) {
    kvtest::EngineSession s;
    kvtest::ReportDef r;
    r.lines = {{"H00", "Head"}, {"TM0", "Marriages"}};
    s.useReports({r});
    runReport("TEST", [] {
        numbered(9)();
        OutDest.Section = "M";
        StartSection(); // 2 lines left of 12: the title and two lines do not fit
        flush("Spouse");
        OutDest.Section = "0";
    });
    const auto pages = s.outPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 12u);
    EXPECT_EQ(pages[0][9], "Line 9");
    EXPECT_EQ(pages[1][0], "Head");
    EXPECT_EQ(pages[1][1], "Marriages");
    EXPECT_EQ(pages[1][2], "Spouse");
}

TEST(PageEngine, LineNumbersStandInsideOrOutsideByTheSide) {
    struct Case {
        const char* name;
        int options;
        int refl;
        std::string page1, page2; // line 10 of each page
    };
    const std::vector<Case> cases = {
        {"inside, two-sided", 0, 8, "  10> Line 10", padTo("    Line 22", 35) + "<10  "},
        {"outside, two-sided", 0, 9, "      Line 10" + std::string(24, ' ') + "<10", "10> Line 22"},
        {"inside, single side", PrtSingleSide, 8, "  10> Line 10", "  10> Line 22"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::EngineSession s;
        s.usePaper(40, 12, c.options | PrtFormFeed);
        CurPrinter.InsideMargin = 60; // 6 characters
        CurPrinter.OutsideMargin = 40;
        kvtest::ReportDef r;
        r.options = {{"LREF", 1}, {"REFL", c.refl}};
        s.useReports({r});
        if (!(c.options & PrtSingleSide)) s.reply("3"); // both sides in one pass
        runReport("TEST", numbered(24));
        const auto pages = s.outPages();
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0][9], c.page1);
        EXPECT_EQ(pages[1][9], c.page2);
        EXPECT_EQ(pages[0][8], "      Line 9");
    }
}

TEST(PageEngine, ContinuousFormsBreakOnlyWhereASectionFindsNoRoom) {
    kvtest::EngineSession s;
    kvtest::ReportDef r;
    r.options = {{"CFRM", 1}};
    r.lines = {{"H00", "Head"}};
    s.useReports({r});
    runReport("TEST", [] {
        numbered(20)();
        OutDest.Section = "M";
        StartSection();
        flush("After");
    });
    const std::string b = s.out();
    EXPECT_EQ(b.find('\f'), std::string::npos);
    const auto lines = s.outPages().at(0);
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0], "Head");
    EXPECT_EQ(lines[20], "Line 20");
    EXPECT_EQ(lines[21], "Head");
    EXPECT_EQ(lines[22], "After");
}

TEST(PageEngine, AReportFileHeldInMemoryIsWrittenBackAtTheCloseAskingAgainAfterAFailure) {
    kvtest::EngineSession s;
    s.useReports({pagedReport()});
    bool armed = false;
    runReport("TEST", [&] {
        bufferFile(ReportFileNo);
        flush("Line 1");
        flush("Line 2");
        // Nothing reaches the disk before the write-back at the close: its first write fails.
        setChangeHook([&armed] {
            if (armed) return;
            armed = true;
            injectWriteFault(1, ErrDiskFull);
        });
        s.reply(" ");
    });
    setChangeHook(nullptr);
    EXPECT_TRUE(s.wasShown("XXXXM080"));
    EXPECT_FALSE(fileBuffered(ReportFileNo));
    const auto page = s.outPages().at(0);
    ASSERT_EQ(page.size(), 12u);
    EXPECT_EQ(page[2], "Line 1");
    EXPECT_EQ(page[3], "Line 2");
    EXPECT_EQ(page[11], "End of page 1");
}

// The report file is written beside its name and renamed over the earlier one at the close.
TEST(PageEngine, AWriteBackGivenUpKeepsTheEarlierReportFile) {
    kvtest::EngineSession s;
    s.useReports({pagedReport()});
    const std::string earlier = "Earlier report\r\n";
    s.writeFile("OUT.TXT", earlier);
    bool armed = false;
    runReport("TEST", [&] {
        flush("Line 1");
        setChangeHook([&armed] {
            if (armed) return;
            armed = true;
            injectWriteFault(1, ErrDiskFull);
        });
        s.reply("\x1b");
    });
    setChangeHook(nullptr);
    EXPECT_TRUE(s.wasShown("XXXXM080"));
    EXPECT_EQ(s.out(), earlier);
    EXPECT_FALSE(s.exists("OUT.TXT$"));
    EXPECT_EQ(openCount(), 0);
}

TEST(PageEngine, AReportKilledAtAnyChangeLeavesTheEarlierFileOrTheWholeNewOne) {
    kvtest::EngineSession s;
    s.useReports({pagedReport()});
    const std::string earlier = "Earlier report\r\n";
    std::string whole;
    const int changes = kvtest::killAtEveryChange(
        [&] { s.writeFile("OUT.TXT", earlier); }, [] { runReport("TEST", numbered(30)); },
        [&](int n, bool finished) {
            const std::string now = s.out();
            if (n == 0) {
                whole = now;
                EXPECT_EQ(s.outPages().size(), 4u);
            } else if (finished) {
                EXPECT_EQ(now, whole);
            } else {
                EXPECT_TRUE(now == earlier || now == whole) << "killed at change " << n;
            }
        });
    EXPECT_GE(changes, 3); // the open beside, the write-back, the rename
}

TEST(PageEngine, AFailedWriteIsAskedAgainOrGivenUp) {
    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "give up");
        kvtest::EngineSession s;
        s.useReports({pagedReport()});
        runReport("TEST", [&] {
            flush("Line 1");
            injectWriteFault(1, ErrDiskFull);
            s.reply(retry ? " " : "\x1b");
            flush("Line 2");
            flush("Line 3");
        });
        EXPECT_TRUE(s.wasShown("XXXXM080"));
        EXPECT_EQ(MsgValues.Nvar1, ErrDiskFull);
        if (retry) {
            const auto page = s.outPages().at(0);
            EXPECT_EQ(page.size(), 12u);
            EXPECT_EQ(page[3], "Line 2");
            EXPECT_EQ(page[4], "Line 3");
        } else {
            // Esc ends the report, says so, and puts no part of it in place.
            EXPECT_FALSE(s.exists("OUT.TXT"));
            EXPECT_FALSE(s.exists("OUT.TXT$"));
            EXPECT_TRUE(s.wasShown("XXXXM018"));
        }
        EXPECT_EQ(OutDest.OpenMark, std::string(1, '\0'));
    }
}
