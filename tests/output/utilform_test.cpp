// The utility run form on the headless backend: opened by the GEDCOM program's INIT with its
// processing setup first, the buttons by caption, the counters of ShowStats, Process and
// Print calling the utility's entry, and Cancel hiding the counters before it closes.
#include "output/frmQRKWUPgm.h"

#include "base/formbits.h"
#include "base/initfile.h"
#include "base/msgstore.h"
#include "base/programentry.h"
#include "base/state.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "support/session.h"
#include "support/shipped.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

std::vector<std::string> calls;
bool escapeRun = false;

// A mail-merge entry as the utilities have it: INIT opens the form, PROCESS shows and ends
// its counters.
void MailEntry(const std::string& request, const std::string&) {
    if (request != "PROCESS" && request != "PRINT") {
        frmQRKWUPgm.Load();
        frmQRKWUPgm->UPSetup.AddItem("MMEX");
        frmQRKWUPgm->UPSetup.AddItem("MMLS");
        frmQRKWUPgm->UPSetup_Click();
        frmQRKWUPgm.Show();
        return;
    }
    calls.push_back(request + " " + ReportCode);
    if (request == "PROCESS") {
        frmQRKWUPgm->ShowStats("MAILMERG", -1, "");
        frmQRKWUPgm->ShowStats("MAILMERG", 2, " 17");
        frmQRKWUPgm->ShowStats("MAILMERG", 99, "");
        ReplyKey = escapeRun ? 27 : 0;
    }
}

class UtilForm : public ::testing::Test {
  protected:
    kvtest::Session s{true};
    void SetUp() override {
        kvtest::loadShippedDefinitions();
        setReportCodes(readCodeSection("REPORTS"));
        LoadRptDef("INITIAL");
        LoadPrinterSetups();
        calls.clear();
        escapeRun = false;
        registerProgramEntry("MLMG", MailEntry);
        s.msgs().log.clear();
    }
    void TearDown() override { registerProgramEntry("MLMG", nullptr); }
    forms::frmQRKWUPgm& f() { return *frmQRKWUPgm.get(); }
    void open(const std::string& utility, const std::string& setup) {
        UtilityCode = utility;
        ReportCode = setup;
        callProgramEntry(utility, "INIT");
        ASSERT_TRUE(frmQRKWUPgm.Loaded());
    }
    std::vector<std::string> setups() {
        std::vector<std::string> out;
        for (int i = 0; i < f().UPSetup.ListCount(); ++i)
            out.push_back(f().UPSetup.List(i));
        return out;
    }
};

TEST_F(UtilForm, TheGedcomProgramOpensItWithTheProcessingSetupFirst) {
    open("GDCM", "GDEX");
    EXPECT_EQ(f().Caption(), "QRKWUTIL - GEDCOM Import/Export Program");
    EXPECT_EQ(setups(), (std::vector<std::string>{"GDEX", "GDLS"}));
    EXPECT_EQ(f().UPSetup.Text(), "GDEX");
    EXPECT_EQ(rtrim(f().RPDesc.Text()), "GEDCOM Export");
    EXPECT_EQ(f().CMDButton[2].Caption(), "Process");
    EXPECT_TRUE(f().CMDButton[1].Enabled()) << "Select shows the selection form";
    EXPECT_FALSE(f().CMDButton[3].Enabled()) << "no counters yet";
    EXPECT_FALSE(f().CMDButton[5].Visible());
    Grid& g = f().grdOPTIONS;
    EXPECT_EQ(g.Rows(), 11); // GD00 to GD09
    EXPECT_EQ(rtrim(g.TextMatrix(2, 1)), "Places");
    EXPECT_EQ(g.TextMatrix(2, 2), "    Y");
    EXPECT_EQ(g.RowHeight(1), (g.Height() - 100) / 9);
    EXPECT_TRUE(formBitSet("frmQRKWUPgm"));

    headless::pick(f().UPSetup, "GDLS");
    EXPECT_EQ(f().CMDButton[2].Caption(), "Print");
    EXPECT_FALSE(f().CMDButton[3].Enabled());
    EXPECT_EQ(ReportCode, "GDLS");

    // The import from the menu while the form is open: its own processing setup heads the list.
    open("GDCM", "GDIM");
    EXPECT_EQ(setups(), (std::vector<std::string>{"GDIM", "GDLS"}));
    EXPECT_EQ(f().UPSetup.Text(), "GDIM");
    EXPECT_EQ(f().CMDButton[2].Caption(), "Process");

    headless::click(f().CMDButton[4]); // Return
    EXPECT_FALSE(frmQRKWUPgm.Loaded());
    EXPECT_EQ(UtilityCode, "");
    EXPECT_FALSE(formBitSet("frmQRKWUPgm"));
}

TEST_F(UtilForm, ShowStatsPutsEachCounterInItsBox) {
    open("MLMG", "MMEX");
    struct Case {
        const char* group;
        int x;
        TextBox* box;
    } cases[] = {{"MAILMERG", 2, &f().MMValue[2]},  {"MAILMERG", 0, &f().MMValue[0]},
                 {"GEDCOM", 2, &f().GCValue[2]},    {"GEDCOM", 13, &f().GCValue[13]},
                 {"PTRVLDT", 12, &f().PVValue[12]}, {"DATVLDT", 1, &f().DVValue[1]},
                 {"DUPVLDT", 14, &f().DDValue[14]}};
    for (const Case& c : cases) {
        f().ShowStats(c.group, c.x, " 42");
        EXPECT_EQ(c.box->Text(), " 42") << c.group << " " << c.x;
    }
    EXPECT_EQ(rtrim(f().GCLbl[2].Caption()), "Places  (Birth, Marriage, Death)");
    f().ShowStats("DUPVLDT", 3, "");
    EXPECT_EQ(f().DDCheck[3].Value(), vbChecked);

    // A validation's counters stay on view with Save after a run that found errors.
    ReportCode = "PVLD";
    f().ShowStats("PTRVLDT", -1, "");
    EXPECT_EQ(f().PVValue[12].Text(), "");
    EXPECT_TRUE(f().PVStats.Visible());
    EXPECT_FALSE(f().grdOPTIONS.Visible());
    EXPECT_TRUE(f().CMDButton[5].Visible());
    EXPECT_EQ(f().Height(), 4920);
    f().ShowStats("PTRVLDT", 99, "errors");
    EXPECT_TRUE(f().PVStats.Visible());
    f().ShowStats("NOSUCH", 99, "");
    EXPECT_TRUE(f().PVStats.Visible()) << "another word changes nothing";
    f().ShowStats("PTRVLDT", 99, "");
    EXPECT_FALSE(f().PVStats.Visible());
    EXPECT_FALSE(f().CMDButton[5].Visible());
    EXPECT_TRUE(f().grdOPTIONS.Visible());
    EXPECT_EQ(f().Height(), 4500);

    // Save with nobody flagged says so.
    f().ShowStats("PTRVLDT", -1, "");
    ErrorFlags.assign(3, 0);
    s.reply("\r");
    headless::click(f().CMDButton[5]);
    EXPECT_EQ(s.takeShown(), std::vector<std::string>{"VLDTM022"});
}

TEST_F(UtilForm, ProcessAndPrintCallTheEntryAndTheCountersComeBack) {
    open("MLMG", "MMEX");
    headless::click(f().CMDButton[2]);
    EXPECT_EQ(calls, std::vector<std::string>{"PROCESS MMEX"});
    EXPECT_FALSE(f().MMStats.Visible()) << "the run hid its counters at its end";
    ASSERT_TRUE(f().CMDButton[3].Enabled());

    headless::click(f().CMDButton[3]); // Counters
    EXPECT_TRUE(f().MMStats.Visible());
    EXPECT_EQ(f().MMValue[2].Text(), " 17");
    EXPECT_EQ(f().Height(), 4500) << "the mail-merge counters fit the form";
    headless::pressKey(vbKeyEscape); // Cancel hides the counters first
    EXPECT_FALSE(f().MMStats.Visible());
    EXPECT_TRUE(frmQRKWUPgm.Loaded());

    // A print setup hides shown counters and runs with "PRINT".
    headless::click(f().CMDButton[3]);
    headless::pick(f().UPSetup, "MMLS");
    EXPECT_FALSE(f().MMStats.Visible());
    headless::click(f().CMDButton[2]);
    EXPECT_EQ(calls.back(), "PRINT MMLS");

    // A run ended with Esc leaves the Counters button off until a setup is chosen again.
    headless::pick(f().UPSetup, "MMEX");
    escapeRun = true;
    headless::click(f().CMDButton[2]);
    EXPECT_FALSE(f().CMDButton[3].Enabled());

    headless::pressKey(vbKeyEscape);
    EXPECT_FALSE(frmQRKWUPgm.Loaded());
}

TEST_F(UtilForm, OptionEditingLocksTheChoicesButNotTheCounters) {
    open("GDCM", "GDEX");
    headless::click(f().CMDButton[0]);
    EXPECT_TRUE(f().editing());
    EXPECT_EQ(f().CMDButton[0].Caption(), "Save Options");
    EXPECT_EQ(f().CMDButton[4].Caption(), "End");
    for (Control* c : std::initializer_list<Control*>{
             &f().UPSetup, &f().PRTSetup, &f().CMDButton[1], &f().CMDButton[2], &f().cmdRFBrowse})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_TRUE(f().PRTDest.Enabled());
    EXPECT_TRUE(f().cmdCANCEL.Enabled());

    headless::type(f().grdOPTIONS, "N"); // GD00
    headless::pressKey(vbKeyReturn);
    headless::click(f().CMDButton[4]); // End
    EXPECT_FALSE(f().editing());
    EXPECT_EQ(f().CMDButton[4].Caption(), "Return");
    EXPECT_TRUE(f().CMDButton[2].Enabled());
    EXPECT_TRUE(f().UPSetup.Enabled());
}

} // namespace
