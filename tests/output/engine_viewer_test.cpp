// The report viewer: the page and line tables of report files (without form feeds and
// longer than one block, with a line longer than a block, with a trailing form feed,
// empty), the text of a page with a column offset, and the viewer window showing a screen
// report, paging, and printing a page as it is shown.
#include "engine_fixture.h"

#include "base/state.h"
#include "output/frmQRKWView.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "output/reportout.h"
#include "output/viewindex.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/headless/printer_headless.h"
#include "platform/text.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::flush;
using kvtest::runReport;

namespace {

ViewIndex indexOf(kvtest::Session& s, const std::string& bytes) {
    s.writeFile("VIEW.RPT", bytes);
    const int fn = freeFile();
    openFile(s.startDir() + "VIEW.RPT", OpenMode::Binary, fn, Access::Read);
    ViewIndex ix;
    ix.build(fn);
    closeFile(fn);
    return ix;
}

std::string pageOf(kvtest::Session& s, const ViewIndex& ix, int page, int offset) {
    const int fn = freeFile();
    openFile(s.startDir() + "VIEW.RPT", OpenMode::Binary, fn, Access::Read);
    std::string t = ix.pageText(fn, page, offset);
    closeFile(fn);
    return t;
}

std::string repeated(const std::string& line, int n) {
    std::string b;
    for (int i = 0; i < n; ++i)
        b += line;
    return b;
}

void viewInStartFolder(kvtest::Session& s) {
    const std::string dir = s.startDir();
    CurSetup.ReportDrive = dir.substr(0, 1);
    CurSetup.ReportFolder = padTo(dir.substr(2), 25);
}

} // namespace

TEST(ViewerIndex, PageAndLineTables) {
    struct Case {
        const char* name;
        std::string bytes;
        int pages;
        int32_t lines;
        std::vector<double> pageStarts; // with the end entry
        int widest;
        int32_t pageLength;
        int blocks;
    };
    const std::string hundred = std::string(100, 'x') + "\r\n";
    const std::vector<Case> cases = {
        {"short, no form feeds", "ab\r\ncde\r\n", 1, 2, {1, 9}, 3, 2, 1},
        // 321 whole lines fit a block; each further block begins a page.
        {"longer than a block",
         repeated(hundred, 700),
         3,
         700,
         {1, 32743, 65485, 71400},
         100,
         700,
         3},
        // Split at the block, so the indexing goes on.
        {"a line longer than a block",
         std::string(40000, 'x') + "\r\nend\r\n",
         2,
         3,
         {1, 32767, 40007},
         32766,
         3,
         2},
        {"form feeds, one at the end", "a\r\nb\r\n\fc\r\n\f", 2, 5, {1, 8, 11}, 1, 3, 1},
        {"empty", "", 0, 0, {0}, 0, 0, 0},
    };
    kvtest::Session s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewIndex ix = indexOf(s, c.bytes);
        EXPECT_EQ(ix.PageCount, c.pages);
        EXPECT_EQ(ix.LineCount, c.lines);
        EXPECT_EQ(std::vector<double>(ix.Pages.begin() + 1, ix.Pages.end()), c.pageStarts);
        EXPECT_EQ(ix.Widest, c.widest);
        EXPECT_EQ(ix.PageLength, c.pageLength);
        EXPECT_EQ(ix.Blocks, c.blocks);
        EXPECT_EQ(ix.FileLength, static_cast<int32_t>(c.bytes.size()));
    }
    const ViewIndex empty = indexOf(s, "");
    EXPECT_EQ(empty.stats(), "Total of:0 Lines, 0 Pages; Page Width=0, Page Length=0;  File "
                             "Size=0; #Buffers=0");
}

TEST(ViewerIndex, PageTextFromTheColumnOffset) {
    kvtest::Session s;
    const std::string wide = std::string(10, 'a') + std::string(590, 'b');
    const ViewIndex ix =
        indexOf(s, std::string("one\r\nt\0o\r\n\fshort\r\n", 18) + wide + "\r\n\f");
    ASSERT_EQ(ix.PageCount, 2);
    EXPECT_EQ(pageOf(s, ix, 1, 0), std::string("one\r\nt o\r\n"));
    EXPECT_EQ(pageOf(s, ix, 1, 2), "e\r\no\r\n");
    EXPECT_EQ(pageOf(s, ix, 1, 3), "\r\n\r\n");
    // A line of 5 characters shows empty from offset 10; a line of 600 shows 11 to 522.
    EXPECT_EQ(pageOf(s, ix, 2, 10), "\r\n" + std::string(512, 'b') + "\r\n");
    EXPECT_EQ(pageOf(s, ix, 3, 0), "");
}

TEST(Viewer, AScreenReportIsShownPageByPage) {
    kvtest::EngineSession s;
    kvtest::ReportDef r;
    r.lines = {{"H00", "Page [PAGE]"}};
    s.useReports({r});
    viewInStartFolder(s);
    OutDest.Kind = OutScreen;
    OutDest.FileName = padTo(ScreenFileName, 14);
    runReport("TEST", [] {
        for (int i = 1; i <= 30; ++i)
            flush("Line " + std::to_string(i));
    });
    ASSERT_TRUE(frmQRKWView.Loaded());
    auto& v = *frmQRKWView;
    EXPECT_TRUE(v.Visible());
    EXPECT_EQ(v.index().PageCount, 3);
    EXPECT_EQ(v.ViewFileStats.Caption(), "Total of:39 Lines, 3 Pages; Page Width=7, Page "
                                         "Length=14;  File Size=294; #Buffers=1");
    EXPECT_EQ(v.boxTEXT.Text().substr(0, 16), "Page 1\r\nLine 1\r\n");
    EXPECT_EQ(v.PageNumber.Text(), "     1");
    EXPECT_EQ(v.toPage.Text(), "3");
    EXPECT_EQ(FormBits[1] & 8, 8);

    headless::focus(v.PageNumber);
    v.PageNumber.setText("3");
    headless::pressKey(vbKeyReturn);
    EXPECT_EQ(v.currentPage(), 3);
    EXPECT_EQ(v.boxTEXT.Text().substr(0, 17), "Page 3\r\nLine 23\r\n");
    EXPECT_EQ(v.LineNumber.Text(), "    27");
    v.PageNumber.setText("4"); // beyond the last page: the current one comes back
    headless::pressKey(vbKeyReturn);
    EXPECT_EQ(v.PageNumber.Text(), "     3");
    EXPECT_EQ(v.currentPage(), 3);
    v.PageScroll.userScrolled(2);
    EXPECT_EQ(v.currentPage(), 2);

    headless::click(v.cmdCANCEL);
    EXPECT_FALSE(frmQRKWView.Loaded());
    EXPECT_EQ(FormBits[1] & 8, 0);
}

TEST(Viewer, PrintingThisPageWithAnOffsetPrintsItAsShown) {
    kvtest::EngineSession s;
    viewInStartFolder(s);
    s.writeFile("SHOWN.RPT", "first page\r\n\fsecond page\r\nmore\r\n\f");
    OutDest.Kind = OutTextFile;
    OutDest.FileName = padTo("SHOWN.RPT", 14);
    frmQRKWView->ReportFIL();
    auto& v = *frmQRKWView;
    ASSERT_EQ(v.index().PageCount, 2);
    v.PageScroll.userScrolled(2);
    v.OffsetScroll.userScrolled(7);
    EXPECT_EQ(v.boxTEXT.Text(), "page\r\n\r\n");
    headless::click(v.cmdPRINT); // "ThisPage" is the start choice
    const PrintedDoc& doc = headlessPrinter().lastDoc();
    EXPECT_TRUE(doc.Ended);
    ASSERT_EQ(doc.Pages.size(), 1u);
    EXPECT_EQ(doc.Pages[0].Lines.at(0), "page");
    EXPECT_EQ(v.currentPage(), 2);
    EXPECT_EQ(v.boxTEXT.Text(), "page\r\n\r\n");
    EXPECT_EQ(OutDest.Kind, OutTextFile);

    headless::pick(v.cboPrintWhat, "All Pages");
    headless::click(v.cmdPRINT);
    const PrintedDoc& all = headlessPrinter().lastDoc();
    ASSERT_EQ(all.Pages.size(), 2u);
    EXPECT_EQ(all.Pages[0].Lines.at(0), "age"); // "first page" from column 8
    EXPECT_EQ(all.Pages[1].Lines.at(0), "page");
}

TEST(Viewer, AMissingFileClosesTheViewer) {
    kvtest::EngineSession s;
    viewInStartFolder(s);
    OutDest.FileName = padTo("NONE.RPT", 14);
    s.reply(" ");
    frmQRKWView->ReportFIL();
    EXPECT_TRUE(s.wasShown("XXXXM030"));
    EXPECT_FALSE(frmQRKWView.Loaded());
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(ReplyKey, 27);
    EXPECT_EQ(rtrim(MsgValues.FileName), s.startDir() + "NONE.RPT");
}

TEST(Viewer, PagesWiderThanThePaperArePrintedInStrips) {
    kvtest::EngineSession s;
    viewInStartFolder(s);
    SetPrinterFont();
    const int chars = PrinterChars(CurPrinter.PaperWidth);
    ASSERT_GT(chars, 10);
    // Two pages whose lines run half a paper width past its edge: "Died / place" and the
    // death columns of a wide report.
    auto line = [&](char c) { return std::string(static_cast<size_t>(chars), c) + "Died / place"; };
    s.writeFile("WIDE.RPT", line('a') + "\r\n" + line('b') + "\r\n\f" + line('c') + "\r\n\f");
    OutDest.Kind = OutTextFile;
    OutDest.FileName = padTo("WIDE.RPT", 14);
    frmQRKWView->ReportFIL();
    auto& v = *frmQRKWView;
    ASSERT_EQ(v.index().PageCount, 2);
    headless::pick(v.cboPrintWhat, "All Pages");

    // Every column reaches the paper: the first strip of both pages, then the rest.
    s.reply("Y");
    headless::click(v.cmdPRINT);
    EXPECT_EQ(s.takeShown(), std::vector<std::string>{"XXXXM007"});
    EXPECT_EQ(MsgValues.Nvar1, chars);
    const PrintedDoc& doc = headlessPrinter().lastDoc();
    ASSERT_EQ(doc.Pages.size(), 4u);
    EXPECT_EQ(doc.Pages[0].Lines.at(0), std::string(static_cast<size_t>(chars), 'a'));
    EXPECT_EQ(doc.Pages[1].Lines.at(0), std::string(static_cast<size_t>(chars), 'c'));
    EXPECT_EQ(doc.Pages[2].Lines.at(0), "Died / place");
    EXPECT_EQ(doc.Pages[2].Lines.at(1), "Died / place");
    EXPECT_EQ(doc.Pages[3].Lines.at(0), "Died / place");

    // "No" at the question ends the print after the first strip; a page that fits the
    // paper prints unchanged without a question.
    s.reply("N");
    headless::click(v.cmdPRINT);
    EXPECT_EQ(headlessPrinter().lastDoc().Pages.size(), 2u);
    v.OffsetScroll.userScrolled(chars);
    headless::pick(v.cboPrintWhat, "ThisPage");
    s.takeShown();
    headless::click(v.cmdPRINT);
    EXPECT_TRUE(s.takeShown().empty());
    ASSERT_EQ(headlessPrinter().lastDoc().Pages.size(), 1u);
    EXPECT_EQ(headlessPrinter().lastDoc().Pages[0].Lines.at(0), "Died / place");
}
