// The selection form on the headless backend as a user drives it: from the main menu, a
// search by rules typed into the fields, the selection saved and loaded back after the
// program started again, the rule slots, the secondary selections, and the forms that open
// it and are disabled while it is open.
#include "selfix.h"

#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/state.h"
#include "forms/frmQRKWRCLC.h"
#include "forms/frmQRKWSlct.h"
#include "forms/frmQRKWSpse.h"
#include "forms/frmQRKWUPDT.h"
#include "forms/selection.h"
#include "main/mnuQRKWMain.h"
#include "main/startup.h"
#include "output/frmQRKWRPgm.h"
#include "output/frmQRKWUPgm.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/familyfile.h"
#include "store/selectfile.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kv;
using namespace kvtest;

namespace {

using Slct = forms::frmQRKWSlct;

class SelectionForm : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* v : {"QRKCONFG", "QRKFILES", "QRKPRINT", "QRKLANG", "QRKDATE"})
            unsetenv(v);
        start();
    }
    // Start-up as the program does it, on the family file of the session.
    void start() {
        Main();
        ASSERT_TRUE(mnuQRKWMain.Loaded());
        ASSERT_EQ(FamilyValid, -1);
        s.takeShown();
    }
    forms::mnuQRKWMain& menu() { return *mnuQRKWMain; }
    Slct& bySearch() {
        headless::chooseMenu(menu().mnuQRKWMAINS[20]);
        EXPECT_TRUE(frmQRKWSlct.Loaded());
        return *frmQRKWSlct.get();
    }
    static std::vector<std::string> counts(Slct& f) {
        return {f.txtCount[0].Text(), f.txtCount[1].Text()};
    }
    // Types a date into a date field over its mask, as the keys do.
    static void typeDate(TextBox& box, const std::string& digits) {
        headless::focus(box);
        headless::type(digits);
    }

    SelectSession s;
};

TEST_F(SelectionForm, ANewUserSelectsByDecadeAndSoundSavesAndLoadsItAfterARestart) {
    Slct& f = bySearch();
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(f.modalShowing());
    EXPECT_EQ(FormBits[1] & 0x10, 0x10);
    EXPECT_FALSE(menu().mnuQRKWMainO[20].Enabled()); // the menus wait for the form
    EXPECT_EQ(counts(f), (std::vector<std::string>{"10", "0"}));
    EXPECT_EQ(f.cboBaseType.Text(), "Full File");
    EXPECT_FALSE(f.SearchRule.Visible());
    EXPECT_EQ(f.Height(), 1750);

    headless::click(f.cmdRule[0]);
    EXPECT_EQ(f.State, 3);
    EXPECT_TRUE(f.SearchRule.Visible());
    EXPECT_EQ(f.Height(), 5200);
    EXPECT_EQ(f.cmdRule[0].Caption(), "Apply Rules");
    EXPECT_EQ(f.cmdCancel.Caption(), "Cancel");
    EXPECT_FALSE(f.cmdFILE[0].Enabled());
    EXPECT_EQ(f.ActiveControl(), &f.txtRule[0]);
    EXPECT_EQ(f.txtRule[forms::RuleBirthFrom].Text(), "00-00-0000");
    EXPECT_EQ(f.txtRule[forms::RuleBirthTo].Text(), "99-99-9999");
    EXPECT_EQ(f.txtRulenum[0].Text(), "1");
    EXPECT_EQ(f.txtRulenum[1].Text(), "0");

    headless::type(f.txtRule[forms::RuleSurnameBox], "~Meyer");
    typeDate(f.txtRule[forms::RuleBirthFrom], "01011930");
    typeDate(f.txtRule[forms::RuleBirthTo], "12311939");
    EXPECT_EQ(f.txtRule[forms::RuleBirthFrom].Text(), "01-01-1930");
    EXPECT_EQ(f.txtRule[forms::RuleBirthTo].Text(), "12-31-1939");
    headless::click(f.cmdRule[0]);
    EXPECT_EQ(f.State, 0);
    EXPECT_FALSE(f.SearchRule.Visible());
    EXPECT_EQ(counts(f), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(SelFlags[Otto], 1);
    EXPECT_EQ(SelKind, 5);
    EXPECT_EQ(menu().MFName[1].Text(), "Search");
    EXPECT_EQ(menu().MFCount[1].Text(), "1");

    headless::click(f.cmdFILE[3]); // Save Results
    const std::string saved = s.selectFile();
    ASSERT_EQ(saved.size(), 32u + 159 + Otto);
    EXPECT_EQ(saved[18], 1);      // one rule
    headless::click(f.cmdCancel); // Return
    EXPECT_FALSE(frmQRKWSlct.Loaded());
    EXPECT_EQ(FormBits[1] & 0x10, 0);
    EXPECT_TRUE(menu().mnuQRKWMainO[20].Enabled());
    EXPECT_FALSE(GetSetting("QRKWIN", "frmSLCT", "Top").empty());

    // The program ends and starts again: the selection comes back from the file.
    ASSERT_TRUE(mnuQRKWMain.Unload());
    resetSharedState();
    headless::reset();
    setSelectLocator([](const std::string&, const std::string&) { return true; });
    loadShippedDefinitions();
    start();
    EXPECT_EQ(SelCount, SelPersons);
    Slct& g = bySearch();
    headless::pick(g.cboBaseType, "Select File");
    EXPECT_EQ(counts(g), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(SelFlags[Otto], 1);
    EXPECT_EQ(SelCount, 1);
    headless::click(g.cmdRule[0]);
    EXPECT_EQ(g.txtRule[forms::RuleSurnameBox].Text(), "~Meyer");
    EXPECT_EQ(g.txtRule[forms::RuleBirthTo].Text(), "12-31-1939");
    EXPECT_EQ(g.txtRulenum[1].Text(), "1");
    headless::click(g.cmdCancel);
    EXPECT_EQ(g.State, 0);
    headless::click(g.cmdCancel);
    EXPECT_FALSE(frmQRKWSlct.Loaded());
    EXPECT_EQ(menu().MFCount[1].Text(), "1");
}

TEST_F(SelectionForm, RuleSlotsScrollHoldAndClear) {
    Slct& f = bySearch();
    headless::click(f.cmdRule[0]);
    headless::type(f.txtRule[forms::RuleSurnameBox], "=Smith");
    f.nxtRULE.userScrolled(2);
    EXPECT_EQ(f.CurSlot, 2);
    EXPECT_EQ(f.txtRule[forms::RuleSurnameBox].Text(), "");
    EXPECT_EQ(f.txtRulenum[1].Text(), "1");
    // No further than one slot past the last rule in use.
    f.nxtRULE.userScrolled(5);
    EXPECT_EQ(f.CurSlot, 2);
    EXPECT_EQ(f.nxtRULE.Value(), 2);
    headless::type(f.txtRule[forms::RuleSurnameBox], "=Schmidt");
    headless::click(f.cmdRCHG[1]); // H: put aside
    headless::click(f.cmdRCHG[0]); // C: the empty rule
    EXPECT_EQ(f.txtRule[forms::RuleSurnameBox].Text(), "");
    headless::click(f.cmdRCHG[2]); // R: the rule put aside
    EXPECT_EQ(f.txtRule[forms::RuleSurnameBox].Text(), "=Schmidt");
    // A father link mark is typed as the mark it is; other characters are refused.
    headless::type(f.txtRule[forms::RuleFatherMark], "x");
    EXPECT_EQ(f.txtRule[forms::RuleFatherMark].Text(), "");
    headless::type(f.txtRule[forms::RuleFatherMark], "*");
    EXPECT_EQ(f.txtRule[forms::RuleFatherMark].Text(), "*");
    headless::type(f.txtRule[forms::RuleFatherMark], " ");
    headless::type(f.txtRule[forms::RuleMarried], "y");
    EXPECT_EQ(f.txtRule[forms::RuleMarried].Text(), "Y");
    headless::type("n ");
    EXPECT_EQ(f.txtRule[forms::RuleMarried].Text(), " ");
    // Back to slot 1 and apply both: Smith or Schmidt.
    f.nxtRULE.userScrolled(1);
    EXPECT_EQ(f.txtRulenum[1].Text(), "2");
    EXPECT_EQ(f.txtRule[forms::RuleSurnameBox].Text(), "=Smith");
    headless::click(f.cmdRule[0]);
    EXPECT_EQ(SelFlags, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(counts(f), (std::vector<std::string>{"2", "0"}));
}

TEST_F(SelectionForm, TheSelectFileMenuRepeatsUntilEscOrReturnsAfterOneOperation) {
    Slct& f = bySearch();
    setCodes({0, 1, 0, 2});
    s.reply("1"); // Save
    s.reply("7"); // no operation: asked again
    s.reply("\x1B");
    f.SelectFILE("");
    EXPECT_EQ(s.takeShown(), (std::vector<std::string>{"LISTM009", "LISTM009", "LISTM009"}));
    ASSERT_EQ(s.selectFile().size(), 32u + 4);

    // Any other request: one operation, then back; here Load into an emptied set.
    setCodes({});
    s.reply("2");
    f.SelectFILE("MENU");
    EXPECT_EQ(s.takeShown(), (std::vector<std::string>{"LISTM009"}));
    EXPECT_EQ(counts(f), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(SelKind, 4);
    // A cancelled locator ends the menu too.
    s.choose = false;
    s.reply("3");
    f.SelectFILE("");
    EXPECT_EQ(s.takeShown(), (std::vector<std::string>{"LISTM009"}));
}

TEST_F(SelectionForm, SecondarySelectionsAreAddedFromTheTickedBoxes) {
    Slct& f = bySearch();
    headless::click(f.cmdRule[0]);
    headless::type(f.txtRule[forms::RuleGivenBox], "=Karl");
    headless::click(f.cmdRule[0]);
    headless::click(f.cmdRule[1]);
    EXPECT_EQ(f.State, 4);
    EXPECT_TRUE(f.SecondSelect.Visible());
    EXPECT_FALSE(f.SearchRule.Visible());
    EXPECT_EQ(f.SecondSelect.Top(), 1200);
    EXPECT_EQ(f.Height(), 2950);
    EXPECT_EQ(f.cmdRule[0].Caption(), "Add Selections");
    headless::click(f.chk2ndSelect[0]); // parents
    headless::click(f.chk2ndSelect[3]); // spouse
    headless::click(f.cmdRule[0]);
    EXPECT_EQ(counts(f), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(f.Rules.SecondFlags, SecondParents | SecondSpouse);
    // Cancel in a layout applies nothing.
    headless::click(f.cmdRule[1]);
    headless::click(f.chk2ndSelect[2]);
    headless::click(f.cmdCancel);
    EXPECT_EQ(counts(f), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(f.cmdCancel.Caption(), "Return");
}

TEST_F(SelectionForm, TheFormsThatOpenItWaitForItAndGetTheirFileBack) {
    Updating = -1;
    frmQRKWUPDT.Load();
    auto& u = *frmQRKWUPDT.get();
    u.NRDisplay(Karl, 0);
    u.cmdSetup(1);
    headless::click(u.cmdNRMNU[2]);
    ASSERT_TRUE(frmQRKWSlct.Loaded());
    EXPECT_FALSE(u.Enabled());
    EXPECT_FALSE(SysState.FamilyOpen);
    headless::click(frmQRKWSlct->cmdCancel);
    EXPECT_FALSE(frmQRKWSlct.Loaded());
    EXPECT_TRUE(u.Enabled());
    EXPECT_TRUE(SysState.FamilyOpen);
    // The update form takes the selection form down with it.
    headless::click(u.cmdNRMNU[2]);
    frmQRKWUPDT.Unload();
    EXPECT_FALSE(frmQRKWSlct.Loaded());

    // From the spouse form: its Search and its calculator, with the spouse as ID #1.
    frmQRKWUPDT.Load();
    frmQRKWUPDT->NRDisplay(Karl, 0);
    frmQRKWUPDT->cmdSetup(1);
    headless::click(frmQRKWUPDT->cmdBUTTON[4]); // Spouse
    ASSERT_TRUE(frmQRKWSpse.Loaded());
    auto& sp = *frmQRKWSpse.get();
    headless::click(sp.cmdFRMNU[2]);
    ASSERT_TRUE(frmQRKWSlct.Loaded());
    EXPECT_FALSE(sp.Enabled());
    headless::click(frmQRKWSlct->cmdCancel);
    EXPECT_TRUE(sp.Enabled());
    EXPECT_TRUE(SysState.FamilyOpen);
    headless::click(sp.cmdFRMNU[3]);
    ASSERT_TRUE(frmQRKWRCLC.Loaded());
    EXPECT_EQ(frmQRKWRCLC->txtRID[0].Text(), "4"); // Lena
    EXPECT_FALSE(sp.Enabled());
    headless::click(frmQRKWRCLC->cmdRETURN);
    EXPECT_TRUE(sp.Enabled());
    frmQRKWUPDT.Unload();
    EXPECT_FALSE(frmQRKWSpse.Loaded());

    // The utility run form shows it modally.
    headless::expectModal("frmQRKWSlct", [](Form&) { headless::click(frmQRKWSlct->cmdCancel); });
    ShowSelectionForm();
    EXPECT_EQ(headless::pendingModals(), 0);
    EXPECT_FALSE(frmQRKWSlct.Loaded());

    ProgramCode = "LIST";
    frmQRKWRPgm.Load();
    frmQRKWRPgm.Show();
    auto& r = *frmQRKWRPgm.get();
    EXPECT_EQ(r.cmdWorkFile.Caption(), "Select");
    headless::click(r.cmdWorkFile);
    ASSERT_TRUE(frmQRKWSlct.Loaded());
    EXPECT_FALSE(r.Enabled());
    headless::click(frmQRKWSlct->cmdCancel);
    EXPECT_TRUE(r.Enabled());
    EXPECT_FALSE(SysState.FamilyOpen);
    frmQRKWRPgm.Unload();
}

} // namespace
