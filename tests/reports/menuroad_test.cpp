// The road a user takes to a relationship report on the headless backend: start-up, the
// main menu's Reports/Charts > Relationship > Ancestor, the run form, Print, and the report
// in the viewer; and reports printed with references on the way to the report index.
#include "support/relrfix.h"

#include "base/mainstate.h"
#include "base/msghost.h"
#include "base/state.h"
#include "main/mnuQRKWMain.h"
#include "main/startup.h"
#include "output/frmQRKWRPIX.h"
#include "output/frmQRKWRPgm.h"
#include "output/reffile.h"
#include "output/frmQRKWView.h"
#include "platform/headless/headless.h"
#include "platform/files.h"
#include "platform/text.h"
#include "relations/workbuild.h"
#include "reports/relr.h"
#include "store/setupstore.h"
#include "store/workfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace kvtest {
namespace {

using namespace kv;

void clearSettings() {
    for (const char* v : {"QRKCONFG", "QRKFILES", "QRKPRINT", "QRKLANG", "QRKDATE"})
        unsetenv(v);
}

// Start-up on a new home, then the fixture family as the family file.
void startOnFixture(Session& s) {
    s.reply("N"); // no help getting started: the family file does not exist yet
    Main();
    ASSERT_TRUE(mnuQRKWMain.Loaded());
    makeFixtureFamily(s);
}

TEST(ReportRoad, AncestorReportFromTheMenuShowsInTheViewer) {
    clearSettings();
    Session s(true);
    startOnFixture(s);
    ASSERT_TRUE(mnuQRKWMain.Loaded());
    WorkHeader.MaxGL = 20;
    WorkHeader.MaxLevel = 0;
    WorkHeader.Options = 1;
    RWRKBuild(1, Gus, 0, 0);
    ASSERT_EQ(RetCode, -1);
    mnuQRKWMain->BuildFAMSetup();
    scriptedMessages().log.clear();

    auto& m = *mnuQRKWMain;
    ASSERT_TRUE(m.mnuQRKWMainR10[10].Enabled());
    headless::chooseMenu(m.mnuQRKWMainR10[10]);
    ASSERT_TRUE(frmQRKWRPgm.Loaded());
    auto& r = *frmQRKWRPgm;
    EXPECT_EQ(r.RPSetup.Text(), "ARPT");
    ASSERT_EQ(r.RPSetup.ListCount(), 3);
    EXPECT_EQ(r.RPSetup.List(1), "ASUM");
    EXPECT_EQ(r.RPSetup.List(2), "ADUP");
    headless::pick(r.PRTDest, "Screen");
    s.reply("1"); // in columns
    headless::click(r.cmdPrint);
    EXPECT_TRUE(s.wasShown("RELRM013"));
    ASSERT_TRUE(frmQRKWView.Loaded());
    const std::string page = frmQRKWView->boxTEXT.Text();
    EXPECT_NE(page.find("Ancestors of Gus Lind"), std::string::npos) << page;
    EXPECT_NE(page.find("Gt-Gr-Father"), std::string::npos) << page;
    EXPECT_NE(page.find("(see page 1 line 16)"), std::string::npos) << page;
}

TEST(ReportRoad, RegisterOfDescendantsFromTheMenuShowsInTheViewer) {
    clearSettings();
    Session s(true);
    startOnFixture(s);
    ASSERT_TRUE(mnuQRKWMain.Loaded());
    WorkHeader.MaxGL = 0;
    WorkHeader.MaxLevel = 20;
    WorkHeader.Options = 1;
    RWRKBuild(2, Al, 0, 0);
    ASSERT_EQ(RetCode, -1);
    mnuQRKWMain->BuildFAMSetup();
    scriptedMessages().log.clear();

    auto& m = *mnuQRKWMain;
    ASSERT_TRUE(m.mnuQRKWMainR25[20].Enabled());
    headless::chooseMenu(m.mnuQRKWMainR25[20]);
    ASSERT_TRUE(frmQRKWRPgm.Loaded());
    auto& r = *frmQRKWRPgm;
    EXPECT_EQ(r.Caption(), "QRKWRPT - Register Report Program");
    ASSERT_EQ(r.RPSetup.ListCount(), 1);
    EXPECT_EQ(r.RPSetup.Text(), "REGR");
    headless::pick(r.PRTDest, "Screen");
    headless::click(r.cmdPrint);
    ASSERT_TRUE(frmQRKWView.Loaded());
    const std::string page = frmQRKWView->boxTEXT.Text();
    EXPECT_NE(page.find("Register of Al Lind"), std::string::npos) << page;
    EXPECT_NE(page.find("1. Al Lind, born 12 May 1850"), std::string::npos) << page;
}

TEST(ReportRoad, ListAndDecadesFromTheMenuShowInTheViewer) {
    clearSettings();
    Session s(true);
    startOnFixture(s);
    ASSERT_TRUE(mnuQRKWMain.Loaded());
    mnuQRKWMain->BuildFAMSetup();
    scriptedMessages().log.clear();

    auto& m = *mnuQRKWMain;
    headless::chooseMenu(m.mnuQRKWMAINS[5]); // All Records
    ASSERT_TRUE(m.mnuQRKWMainR[30].Enabled());
    headless::chooseMenu(m.mnuQRKWMainR[30]);
    ASSERT_TRUE(frmQRKWRPgm.Loaded());
    auto& r = *frmQRKWRPgm;
    ASSERT_EQ(r.RPSetup.ListCount(), 4);
    EXPECT_EQ(r.RPSetup.Text(), "LIST");
    EXPECT_EQ(r.RPSetup.List(3), "YSUM");
    headless::pick(r.PRTDest, "Screen");
    s.reply("1"); // in columns
    s.reply("2"); // by record id
    headless::click(r.cmdPrint);
    ASSERT_TRUE(frmQRKWView.Loaded());
    std::string page = frmQRKWView->boxTEXT.Text();
    EXPECT_NE(page.find("Persons of the family file"), std::string::npos) << page;
    EXPECT_NE(page.find("Gus Lind"), std::string::npos) << page;
    frmQRKWView.Unload();
    headless::click(r.cmdRETURN);

    ASSERT_TRUE(m.mnuQRKWMainR41[40].Enabled());
    headless::chooseMenu(m.mnuQRKWMainR41[40]);
    EXPECT_EQ(RelKind, 4);
    ASSERT_TRUE(frmQRKWRPgm.Loaded());
    auto& y = *frmQRKWRPgm;
    EXPECT_EQ(y.RPSetup.Text(), "YSUM");
    headless::pick(y.PRTDest, "Screen");
    headless::expectModal("frmQRKWMsgD", [](Form&) { headless::pressKey(vbKeyReturn); });
    s.reply("1"); // down the page
    s.reply("Y"); // wider than the paper
    headless::click(y.cmdPrint);
    ASSERT_TRUE(frmQRKWView.Loaded());
    page = frmQRKWView->boxTEXT.Text();
    EXPECT_NE(page.find("born 1900 to 2000"), std::string::npos) << page;
    EXPECT_TRUE(m.mnuQRKWMainR40[10].Enabled());
    EXPECT_TRUE(m.mnuQRKWMainR40[40].Enabled());
    frmQRKWView.Unload();
    headless::click(y.cmdRETURN);

    // Charts > Relationship Table is the relationship table of Summary > Relationships.
    ASSERT_TRUE(m.mnuQRKWMainR50[30].Enabled());
    headless::chooseMenu(m.mnuQRKWMainR50[30]);
    EXPECT_EQ(ProgramCode, "RELR");
    EXPECT_EQ(ReportCode, "RELS");
    EXPECT_EQ(RelKind, 3);

    // Charts > Family Path, Ancestor and Descendant > Horizontal Box: the horizontal box
    // chart program with its chart setup and the node work file summary.
    struct Item {
        Menu& item;
        int kind;
        const char* setup;
    };
    for (const Item& i : {Item{m.mnuQRKWMainR50[40], 3, "FPTH"}, Item{m.mnuQRKWMainR51[30], 1, "AHBX"},
                          Item{m.mnuQRKWMainR52[20], 2, "DHBX"}}) {
        SCOPED_TRACE(i.setup);
        frmQRKWRPgm.Unload();
        ASSERT_TRUE(i.item.Enabled());
        headless::chooseMenu(i.item);
        EXPECT_EQ(ProgramCode, "HBOX");
        EXPECT_EQ(ReportCode, i.setup);
        EXPECT_EQ(HBoxKind, i.kind);
        ASSERT_TRUE(frmQRKWRPgm.Loaded());
        EXPECT_EQ(frmQRKWRPgm->RPSetup.ListCount(), 2);
        EXPECT_EQ(frmQRKWRPgm->RPSetup.Text(), i.setup);
        EXPECT_EQ(frmQRKWRPgm->cmdWorkFile.Caption(), "NodeFile");
    }
}

// The run form's option grid offers "Record report references" for the reports that can
// record them; turned on, a report printed to a file is recorded for the report index.
TEST(ReportRoad, ReportsPrintedWithReferencesReachTheReportIndex) {
    clearSettings();
    Session s(true);
    startOnFixture(s);
    ASSERT_TRUE(mnuQRKWMain.Loaded());
    mnuQRKWMain->BuildFAMSetup();
    scriptedMessages().log.clear();
    auto& m = *mnuQRKWMain;

    auto printWithReferences = [&](Menu& item, const char* setup,
                                   const std::vector<std::string>& replies) {
        SCOPED_TRACE(setup);
        headless::chooseMenu(item);
        ASSERT_TRUE(frmQRKWRPgm.Loaded());
        auto& r = *frmQRKWRPgm;
        headless::pick(r.RPSetup, setup);
        int row = 0;
        for (int k = 1; k < r.grdOPTIONS.Rows(); ++k)
            if (rtrim(r.grdOPTIONS.TextMatrix(k, 1)) == "Record report references") row = k;
        ASSERT_GT(row, 0) << "no references option";
        EXPECT_EQ(trim(r.grdOPTIONS.TextMatrix(row, 2)), "N");
        headless::click(r.cmdOptions);
        for (int k = 1; k < row; ++k)
            headless::pressKey(vbKeyDown);
        headless::type("y");
        headless::click(r.cmdRETURN); // "End"
        EXPECT_EQ(trim(r.grdOPTIONS.TextMatrix(row, 2)), "Y");
        headless::pick(r.PRTDest, "File");
        for (const std::string& k : replies)
            s.reply(k);
        headless::click(r.cmdPrint);
        const std::vector<std::string> shown = s.takeShown();
        EXPECT_NE(std::find(shown.begin(), shown.end(), "XXXXM061"), shown.end());
        headless::click(r.cmdRETURN);
    };
    headless::chooseMenu(m.mnuQRKWMAINS[5]); // All Records
    // In columns, by record id; the references recorded.
    printWithReferences(m.mnuQRKWMainR[30], "LIST", {"1", "2", "Y"});
    OpenRefFile("READQ");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(ReferenceHeader.Reports, 1);
    EXPECT_EQ(ReferenceHeader.Persons, 9);
    closeAll();
    // Wider than the paper, printed anyway; the sheets in person id order, each on a page,
    // from the first person; the references recorded, a person named again listed each time,
    // added to the reference file as its second report; every sheet without asking.
    printWithReferences(m.mnuQRKWMainR20[20], "FXGR", {"Y", "1", "1", "Y", "Y", "1", "2", "A"});
    OpenRefFile("READQ");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(ReferenceHeader.Reports, 2);
    closeAll();

    // The report index form lists both reports.
    headless::chooseMenu(m.mnuQRKWMainR[60]);
    ASSERT_TRUE(frmQRKWRPIX.Loaded());
    EXPECT_EQ(frmQRKWRPIX->Data[1].Caption(), "2");
    EXPECT_EQ(trim(frmQRKWRPIX->grdRL.TextMatrix(2, 1)), "LIST");
    EXPECT_EQ(trim(frmQRKWRPIX->grdRL.TextMatrix(3, 1)), "FXGR");
    headless::click(frmQRKWRPIX->cmdEXIT);
}

} // namespace
} // namespace kvtest
