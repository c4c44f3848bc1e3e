// The relationship calculator on the headless backend, with the work-file fixture family
// (a cousin marriage, full siblings, grandparents and cousins several lines apart): the
// common ancestors step by step, the words in each rule, the line types, and the forms it
// disables while it is open.
#include "workfix.h"

#include "base/formbits.h"
#include "base/state.h"
#include "dialogs/frmQRKWList.h"
#include "forms/frmQRKWRCLC.h"
#include "forms/frmQRKWUPDT.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/settings.h"
#include "store/familyfile.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kvtest;

namespace {

using Calc = forms::frmQRKWRCLC;
using Shown = std::vector<std::string>;

class Calculator : public ::testing::Test {
  protected:
    Calc& open(int id1, int id2) {
        RelCALC(id1);
        Calc& c = *frmQRKWRCLC.get();
        headless::type(c.txtRID[1], std::to_string(id2));
        return c;
    }
    // Hit number, words, RGL, ancestor id and name, AGL1, lineage 1, AGL2, lineage 2.
    static Shown result(Calc& c) {
        Shown out;
        for (int i : {2, 3, 4, 5, 6, 9, 10, 11, 12})
            out.push_back(c.txtValue[i].Text());
        return out;
    }
    WorkSession s;
};

TEST_F(Calculator, FullSiblingsMeetAtTheirFatherThenTheirMother) {
    Calc& c = open(Bob, Cara);
    EXPECT_TRUE(c.Visible());
    EXPECT_FALSE(c.modalShowing());
    EXPECT_EQ(c.txtValue[0].Text(), "Bob Fixture");
    EXPECT_EQ(c.txtValue[1].Text(), "Cara Fixture");
    headless::click(c.cmdSEARCH);
    EXPECT_EQ(result(c), (Shown{"1", "Sister", "0", "1", "Adam Fixture", "-1", "2", "-1", "2"}));
    headless::click(c.cmdNEXT);
    EXPECT_EQ(result(c), (Shown{"2", "Sister", "0", "2", "Eve Fixture", "-1", "3", "-1", "3"}));
    // Nobody else: ">" and ">>" stay on the mother, "<" and "<<" go back.
    headless::click(c.cmdNEXT);
    headless::click(c.cmdLAST);
    EXPECT_EQ(c.shownHit(), 2);
    EXPECT_TRUE(c.searchComplete());
    headless::click(c.cmdPREV);
    EXPECT_EQ(c.txtValue[5].Text(), "1");
    headless::click(c.cmdLAST);
    headless::click(c.cmdFIRST);
    EXPECT_EQ(c.txtValue[5].Text(), "1");
}

TEST_F(Calculator, ADirectLineAndTheSamePersonHaveOneCommonAncestor) {
    // Bob is Ian's father's father.
    Calc& c = open(Ian, Bob);
    headless::click(c.cmdLAST);
    EXPECT_EQ(c.hitCount(), 1);
    EXPECT_EQ(result(c),
              (Shown{"1", "Grand Father", "-2", "3", "Bob Fixture", "-2", "4", "0", "1"}));
    // The rule box words the same hit anew; nothing else changes.
    headless::pick(c.cboRULE, "Latin");
    EXPECT_EQ(c.txtValue[3].Text(), "Avus");
    EXPECT_EQ(SysState.RelStyleBits & 3, 2);
    EXPECT_EQ(c.shownHit(), 1);

    headless::type(c.txtRID[1], "10");
    EXPECT_EQ(result(c), (Shown{"", "", "", "", "", "", "", "", ""}));
    headless::click(c.cmdSEARCH);
    EXPECT_EQ(c.hitCount(), 1);
    EXPECT_EQ(c.txtValue[3].Text(), "Self");
    EXPECT_EQ(c.txtValue[5].Text(), "10");
}

TEST_F(Calculator, CousinsAreNamedInEachRule) {
    // Dan and Gina are first cousins (Bob and Cara are siblings); Ned and a child of his
    // cousin Sam are first cousins once removed.
    OpenFamilyFile("WRITE");
    const int zoe = addPerson("Zoe", "F", 2030, Sam, 0);
    CloseFamilyFile();
    Calc& c = open(Dan, Gina);
    headless::click(c.cmdSEARCH);
    EXPECT_EQ(result(c), (Shown{"1", "1 Cousin", "0", "1", "Adam Fixture", "-2", "4", "-2", "6"}));
    headless::pick(c.cboRULE, "Civil");
    EXPECT_EQ(c.txtValue[3].Text(), "1 Cousin");

    headless::pick(c.cboRULE, "Common");
    headless::type(c.txtRID[0], "16");
    headless::type(c.txtRID[1], std::to_string(zoe));
    headless::click(c.cmdSEARCH);
    EXPECT_EQ(c.txtValue[6].Text(), "Ian Fixture");
    EXPECT_EQ(c.txtValue[3].Text(), "1 Cousin 1 Removed");
    EXPECT_EQ(c.txtValue[4].Text(), "1");
    headless::pick(c.cboRULE, "Civil");
    EXPECT_EQ(c.txtValue[3].Text(), "2 Cousin");
}

TEST_F(Calculator, TheLineTypeFollowsOnlyMothersOrOnlyFathersAndRestarts) {
    Calc& c = open(Bob, Cara);
    headless::click(c.cmdLAST);
    EXPECT_EQ(c.txtValue[5].Text(), "2");
    headless::pick(c.cboTYPE, "Patrilineal");
    EXPECT_EQ(SysState.RelStyleBits >> 2 & 3, 2);
    EXPECT_EQ(c.shownHit(), 1);
    EXPECT_EQ(c.txtValue[5].Text(), "1");
    headless::click(c.cmdLAST);
    EXPECT_EQ(c.hitCount(), 1);
    headless::pick(c.cboTYPE, "Matrilineal");
    EXPECT_EQ(c.txtValue[5].Text(), "2");
    headless::click(c.cmdLAST);
    EXPECT_EQ(c.hitCount(), 1);
    // Ian and Max through mothers only: Gina, then her mother Cara, then Eve.
    headless::type(c.txtRID[0], "10");
    headless::type(c.txtRID[1], "11");
    headless::click(c.cmdLAST);
    EXPECT_EQ(c.hitCount(), 1);
    EXPECT_EQ(c.txtValue[5].Text(), "9");
}

TEST_F(Calculator, PersonsWithoutACommonAncestorAreUnrelated) {
    Calc& c = open(Tom, Hal);
    for (CommandButton* b : {&c.cmdSEARCH, &c.cmdNEXT, &c.cmdLAST}) {
        headless::click(*b);
        EXPECT_EQ(result(c), (Shown{"", "Unrelated", "", "", "", "", "", "", ""}));
    }
    // An id that is no person blanks its name and the result and searches nothing.
    headless::type(c.txtRID[1], "99");
    EXPECT_EQ(c.txtValue[1].Text(), "");
    headless::click(c.cmdSEARCH);
    EXPECT_EQ(result(c), (Shown{"", "", "", "", "", "", "", "", ""}));
}

TEST_F(Calculator, TheNameListFillsAnIdAndTheFormRemembersItsPlace) {
    RelCALC(0);
    Calc& c = *frmQRKWRCLC.get();
    EXPECT_EQ(FormBits[2] & 8, 8);
    EXPECT_EQ(c.txtRID[0].Text(), "");
    headless::expectModal("frmQRKWList", [](Form&) {
        auto& l = *frmQRKWList.get();
        for (int i = 0; i < l.lstBOX.ListCount(); ++i)
            if (l.lstBOX.ItemData(i) == Ian) headless::pick(l.lstBOX, i);
    });
    headless::click(c.cmdLIST[0]);
    EXPECT_EQ(c.txtRID[0].Text(), "10");
    EXPECT_EQ(c.txtValue[0].Text(), "Ian Fixture");
    c.Move(300, 400);
    headless::click(c.cmdRETURN);
    EXPECT_FALSE(frmQRKWRCLC.Loaded());
    EXPECT_EQ(FormBits[2] & 8, 0);
    EXPECT_FALSE(SysState.FamilyOpen);
    EXPECT_EQ(GetSetting("QRKWIN", "frmRCLC", "Top"), "400");
}

TEST_F(Calculator, TheUpdateFormIsDisabledWhileItsCalculatorIsOpen) {
    frmQRKWUPDT.Load();
    auto& u = *frmQRKWUPDT.get();
    u.NRDisplay(Dan, 0);
    u.cmdSetup(1);
    headless::click(u.cmdNRMNU[3]);
    ASSERT_TRUE(frmQRKWRCLC.Loaded());
    Calc& c = *frmQRKWRCLC.get();
    EXPECT_EQ(c.txtRID[0].Text(), "8");
    EXPECT_FALSE(u.Enabled());
    headless::type(c.txtRID[1], "9");
    headless::click(c.cmdSEARCH);
    EXPECT_EQ(c.txtValue[3].Text(), "1 Cousin");
    headless::click(c.cmdRETURN);
    EXPECT_TRUE(u.Enabled());
    EXPECT_TRUE(SysState.FamilyOpen); // the update form's file stays open
    EXPECT_TRUE(u.cmdNRMNU[2].effectiveEnabled());
    frmQRKWUPDT.Unload();
}

} // namespace
