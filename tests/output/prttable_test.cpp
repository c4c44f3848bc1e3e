// The printer table report: the current setup or every setup of a printer definition file of three,
// against expected pages, and the setup that was current before is current again.
#include "fixtures.h"

#include "base/state.h"
#include "output/printerstore.h"
#include "output/prttable.h"
#include "support/relrfix.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

std::vector<fx::Setup> threeSetups() {
    fx::Setup zeta = fx::setup("ZETA", "PDF file"), alpha = fx::setup("ALPHA", ""),
              middle = fx::setup("MIDDLE", "Office printer", "Arial");
    applySymbolPreset(zeta.rec, "TYPEWRIT");
    alpha.rec.FontStyle = 2;
    alpha.rec.Options = PrtPortrait | PrtFormFeed;
    middle.rec.FontStyle = 3;
    middle.rec.Options = PrtLandscape | 3;
    middle.rec.TopMargin = 75;
    middle.rec.InsideMargin = 100;
    for (fx::Setup* p : {&zeta, &alpha, &middle}) { // 80 characters by 60 lines
        p->rec.FontSize = 10;
        p->rec.PaperWidth = 800;
        p->rec.PaperLength = 1000;
    }
    return {zeta, alpha, middle};
}

TEST(PrinterTable, TheCurrentSetupOrEverySetupAgainstExpectedPages) {
    struct Case {
        const char* reply;
        const char* file;
    };
    for (const Case& c : {Case{"1", "prtc_current.txt"}, Case{"2", "prtc_every.txt"}}) {
        SCOPED_TRACE(c.reply);
        ReportSession s;
        Config.PrintName = padTo("MINE", 8);
        s.writeFile("MINE.PDF", fx::pdf(threeSetups(), 1));
        OpenPrtDefFile("INITQ");
        ASSERT_EQ(RetCode, -1);
        SelectPrtSetup("ALPHA");
        s.toTextFile();
        s.reply("3"); // asked again
        s.reply(c.reply);
        s.reply("3"); // ALPHA prints on both sides: every page
        RunPrinterTable("PRINT");
        expectFile(s.out(), c.file);
        EXPECT_EQ(SysState.PrinterIndex, 2);
        EXPECT_EQ(rtrim(CurPrinter.Name), "ALPHA");
    }
}

TEST(PrinterTable, EscPrintsNothing) {
    ReportSession s;
    s.reply(chr(27));
    RunPrinterTable("PRINT");
    EXPECT_EQ(s.out(), "");
}

TEST(PrinterTable, CodeListText) {
    EXPECT_EQ(rtrim(CodeListText(chr(3) + "+!" + chr(218))), "43,33,218");
    EXPECT_EQ(rtrim(CodeListText(chr(0))), "");
    EXPECT_EQ(CodeListText(chr(2) + "AB").size(), 124u);
}

} // namespace
} // namespace kvtest
