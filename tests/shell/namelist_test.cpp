// The name list on the headless backend, over a small family file written through the
// store: the three orders with life years, the relationship part, the pick and its cancels,
// the select list with its own order, and the rebuild after a person is written.
#include "dialogfix.h"

#include "base/langtables.h"
#include "base/state.h"
#include "dialogs/frmQRKWList.h"
#include "main/mnuQRKWMain.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "support/relationwords.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

using List = forms::frmQRKWList;
using Lines = std::vector<std::string>;

Lines lines() {
    Lines out;
    const ListBox& l = frmQRKWList->lstBOX;
    for (int i = 0; i < l.ListCount(); ++i)
        out.push_back(l.List(i));
    return out;
}

List& list() {
    return *frmQRKWList;
}

const std::vector<std::string>& Words = kvtest::shippedRelationWords();

class NameList : public ::testing::Test {
  protected:
    NameList() {
        s.makeFamily();
        kvtest::addPersons({
            {"John", "Smith", "M", 1900, 1970},
            {"Mary", "Brown", "F", 1905, 0},
            {"Anne", "Smith", "F", 0, 1990},
            {"Peter", "Adams", "M", 0, 0},
            {"Zoe", "Smith", "F", 1930, 9999},
        });
        RelationNames = Words;
    }
    kvtest::DialogSession s;
};

} // namespace

TEST_F(NameList, ThreeOrdersWithLifeYears) {
    ShowNames(0);
    EXPECT_TRUE(list().Visible());
    EXPECT_FALSE(list().modalShowing());
    EXPECT_EQ(list().Caption(), "QRKWLIST - Name List");
    EXPECT_EQ(list().NameCNT.Text(), "    5");
    EXPECT_EQ(lines(), (Lines{"    1 John Smith (1900-1970)", "    2 Mary Brown (1905-)",
                              "    3 Anne Smith (-1990)", "    4 Peter Adams",
                              "    5 Zoe Smith (1930-9999)"}));
    headless::pick(list().SortSEQ, "Last, First");
    EXPECT_EQ(lines(),
              (Lines{"Adams, Peter [4]", "Brown, Mary (1905-) [2]", "Smith, Anne (-1990) [3]",
                     "Smith, John (1900-1970) [1]", "Smith, Zoe (1930-9999) [5]"}));
    headless::pick(list().SortSEQ, "First Last");
    EXPECT_EQ(lines(),
              (Lines{"Anne Smith (-1990) [3]", "John Smith (1900-1970) [1]",
                     "Mary Brown (1905-) [2]", "Peter Adams [4]", "Zoe Smith (1930-9999) [5]"}));
    // The list closes the family file it opened for itself.
    EXPECT_EQ(SysState.FamilyOpen, 0);
    EXPECT_EQ(FormBits[2] & 0x01, 0x01);
}

TEST_F(NameList, RelationshipsShowInTheChosenStyle) {
    // Codes: generations up to the common ancestor in the high byte, down in the low 7 bits,
    // 128 for a line through a qualified link; 0 for the base person and the unrelated.
    RelCodes = {0, 0, 0x100, 0x101, 0x201, 0x82};
    RelCodesReady = -1;
    RelStyleChoice = 1;
    ShowNames(0);
    EXPECT_EQ(
        lines(),
        (Lines{"    1 John Smith (1900-1970)", "    2 Mary Brown (1905-) [Mother         ]",
               "    3 Anne Smith (-1990) [Sister         ]", "    4 Peter Adams [Uncle          ]",
               "    5 Zoe Smith (1930-9999) [*Gr-Daughter   ]"}));
    EXPECT_EQ(SysState.RelStyleBits & 3, 0);

    // A style change marks the list stale; Latin names the grand-daughter by its own word.
    RelStyleChoice = 3;
    NameListStale = -1;
    ShowNames(0);
    EXPECT_EQ(lines()[4], "    5 Zoe Smith (1930-9999) [*Neptis        ]");
    EXPECT_EQ(SysState.RelStyleBits & 3, 2);

    // "None", or codes not built for a base person, show no relationship.
    for (auto [choice, ready] : {std::pair{4, -1}, std::pair{1, 0}}) {
        RelStyleChoice = choice;
        RelCodesReady = ready;
        NameListStale = -1;
        ShowNames(0);
        EXPECT_EQ(lines()[1], "    2 Mary Brown (1905-)") << choice << " " << ready;
    }
}

TEST_F(NameList, APickReturnsThePersonAndACancelLeavesTheId) {
    int id = 3;
    headless::expectModal("frmQRKWList", [](Form&) {
        EXPECT_EQ(list().lstBOX.Text(), "    3 Anne Smith (-1990)");
        EXPECT_TRUE(list().modalShowing());
        headless::pick(list().lstBOX, "    5 Zoe Smith (1930-9999)");
    });
    SelectName(id);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(ReplyKey, 13);
    EXPECT_FALSE(list().Visible());
    EXPECT_TRUE(frmQRKWList.Loaded());

    // By keyboard: the list has the focus at once, the arrow and page keys only move the
    // selection, and Enter picks it.
    headless::expectModal("frmQRKWList", [](Form&) {
        EXPECT_EQ(Screen.ActiveControl(), &list().lstBOX);
        for (int key : {vbKeyUp, vbKeyUp, vbKeyPageUp, vbKeyPageDown, vbKeyHome, vbKeyDown})
            headless::pressKey(key);
        EXPECT_TRUE(list().modalShowing());
        EXPECT_EQ(list().lstBOX.Text(), "    2 Mary Brown (1905-)");
        headless::pressKey(vbKeyReturn);
    });
    SelectName(id);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(ReplyKey, 13);
    // Enter with nothing selected picks nothing; the list stays until a cancel.
    id = 77;
    headless::expectModal("frmQRKWList", [](Form&) {
        ASSERT_EQ(list().lstBOX.ListIndex(), -1);
        headless::pressKey(vbKeyReturn);
        EXPECT_TRUE(list().modalShowing());
        headless::pressKey(vbKeyEscape);
    });
    SelectName(id);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(ReplyKey, 27);

    const std::function<void()> cancels[] = {
        [] { headless::click(list().cmdCANCEL); },
        [] { headless::pressKey(vbKeyEscape); },
        [] { headless::closeBox(list()); },
    };
    for (const auto& cancel : cancels) {
        id = 2;
        headless::expectModal("frmQRKWList", [&](Form&) { cancel(); });
        SelectName(id);
        EXPECT_EQ(id, 2);
        EXPECT_EQ(ReplyKey, 27);
    }

    // An id that is not in the list preselects nothing.
    id = 77;
    headless::expectModal("frmQRKWList", [](Form&) {
        EXPECT_EQ(list().lstBOX.ListIndex(), -1);
        headless::click(list().cmdCANCEL);
    });
    SelectName(id);
    EXPECT_EQ(id, 77);
}

TEST_F(NameList, TheSelectListHasItsOwnOrder) {
    SelFlags = {0, 0, 1, 0, 2, 0};
    ShowNames(-1);
    EXPECT_EQ(list().Caption(), "QRKWLIST - Select List");
    EXPECT_EQ(lines(), (Lines{"    2 Mary Brown (1905-)", "    4 Peter Adams"}));
    EXPECT_EQ(list().NameCNT.Text(), "    2");
    headless::pick(list().SortSEQ, "Last, First");
    EXPECT_EQ(lines(), (Lines{"Adams, Peter [4]", "Brown, Mary (1905-) [2]"}));

    // Switching shows the name list in its own order, and back the select list in its own.
    headless::click(list().cmdSWITCH);
    EXPECT_EQ(list().Caption(), "QRKWLIST - Name List");
    EXPECT_EQ(list().SortSEQ.Text(), "ID Number");
    EXPECT_EQ(lines().size(), 5u);
    headless::click(list().cmdSWITCH);
    EXPECT_EQ(list().SortSEQ.Text(), "Last, First");
    EXPECT_EQ(lines(), (Lines{"Adams, Peter [4]", "Brown, Mary (1905-) [2]"}));

    SelFlags.assign(6, 0);
    ShowNames(-1);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(list().NameCNT.Text(), "    0");
}

TEST_F(NameList, AWrittenPersonShowsAnewAtTheNextShowing) {
    ShowNames(0);
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    GetNameRec(4);
    PersonBuf.Given = padTo("Paul", 30);
    PersonBuf.BirthYear = 1950;
    EXPECT_TRUE(PutNameRec());
    ASSERT_EQ(RetCode, -1);
    CloseFamilyFile();
    ShowNames(0);
    EXPECT_EQ(lines()[3], "    4 Paul Adams (1950-)");

    // The pick reads the new line too, and a list opened with the file open leaves it open.
    OpenFamilyFile("WRITE");
    GetNameRec(4);
    PersonBuf.Given = padTo("Peter", 30);
    EXPECT_TRUE(PutNameRec());
    headless::expectModal("frmQRKWList", [](Form&) {
        EXPECT_EQ(lines()[3], "    4 Peter Adams (1950-)");
        headless::click(list().cmdCANCEL);
    });
    int id = 0;
    SelectName(id);
    EXPECT_EQ(SysState.FamilyOpen, -1);
    CloseFamilyFile();
}
