// The get-data dialog on the headless backend: each request with its presets and answers,
// Esc and the close box, the other ways of closing, the name list behind "<", the header
// frames for editing and for display only, and the dialog's place on the screen.
#include "dialogfix.h"

#include "base/state.h"
#include "dialogs/frmQRKWMsgD.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/stampclock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kv;

namespace {

using Dialog = forms::frmQRKWMsgD;

void expectDialog(std::function<void(Dialog&)> script) {
    headless::expectModal("frmQRKWMsgD", [script](Form&) { script(*frmQRKWMsgD.get()); });
}

void enter() {
    headless::pressKey(vbKeyReturn);
}
void esc() {
    headless::pressKey(vbKeyEscape);
}

class GetData : public ::testing::Test {
  protected:
    GetData() {
        setStampClock([] { return DayStamp{2024, 315, 1230}; });
    }
    kvtest::DialogSession s;
};

} // namespace

TEST_F(GetData, TheSetupNameIsTypedInCapitalsUpToFifteen) {
    std::string name = "old";
    expectDialog([](Dialog& d) {
        EXPECT_TRUE(d.frameGetSETUP.Visible());
        EXPECT_FALSE(d.frameGetBRID.Visible());
        EXPECT_EQ(d.Height(), d.frameGetSETUP.Height() + 450);
        EXPECT_EQ(d.Width(), d.frameGetSETUP.Width() + 100);
        EXPECT_EQ(d.Left(), d.DialogCentre - d.Width() / 2);
        EXPECT_EQ(d.ActiveControl(), &d.txtSETUP);
        headless::type("smith family and more");
        enter();
    });
    GetSETUP(name);
    EXPECT_EQ(name, "SMITH FAMILY AN");
    EXPECT_EQ(ReplyKey, 13);
    EXPECT_EQ(RetCode, -1);
    EXPECT_FALSE(frmQRKWMsgD.Loaded());

    // Esc still hands back the box; the callers stop on ReplyKey 27.
    expectDialog([](Dialog&) {
        headless::type("new");
        esc();
    });
    GetSETUP(name);
    EXPECT_EQ(name, "NEW");
    EXPECT_EQ(ReplyKey, 27);
    EXPECT_EQ(RetCode, 0);

    expectDialog([](Dialog& d) {
        headless::type("new");
        headless::closeBox(d);
    });
    GetSETUP(name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(ReplyKey, 27);
}

TEST_F(GetData, TheBaseIdComesBackUnlessTheQuestionWasCancelled) {
    struct Case {
        const char* name;
        int in;
        std::function<void(Dialog&)> script;
        int out, replyKey, retCode;
    };
    const Case cases[] = {
        {"the offered id", 42,
         [](Dialog& d) {
             EXPECT_EQ(d.txtBRID.Text(), "   42");
             EXPECT_EQ(d.txtBRID.SelLength(), 5);
             enter();
         },
         42, 13, -1},
        {"a typed id", 42, [](Dialog&) { headless::type("17\r"); }, 17, 13, -1},
        {"Esc after typing", 42, [](Dialog&) { headless::type("17\x1b"); }, 0, 27, 0},
        {"Esc with nothing typed", 0, [](Dialog&) { esc(); }, 0, 27, 0},
        {"the close box", 42, [](Dialog& d) { headless::closeBox(d); }, 0, 27, 0},
        {"not a number", 42, [](Dialog&) { headless::type("ab\r"); }, 0, 13, -1},
        {"beyond the person ids", 42, [](Dialog&) { headless::type("40000\r"); }, 0, 13, -1},
        // A click on the prompt takes an id above 0, as does a press on the frame.
        {"prompt click", 42, [](Dialog& d) { headless::click(d.Label[0]); }, 42, 13, 0},
        {"press on the frame", 42,
         [](Dialog& d) { headless::mouseDown(d.frameGetBRID, vbLeftButton, 0, 60, 60); }, 42, 27,
         0},
    };
    for (const Case& c : cases) {
        int x = c.in;
        expectDialog(c.script);
        GetBRID(x);
        EXPECT_EQ(x, c.out) << c.name;
        EXPECT_EQ(ReplyKey, c.replyKey) << c.name;
        EXPECT_EQ(RetCode, c.retCode) << c.name;
        EXPECT_FALSE(frmQRKWMsgD.Loaded()) << c.name;
    }

    // Without an id the prompt and the frame do not close the question.
    int x = 0;
    expectDialog([](Dialog& d) {
        headless::click(d.Label[0]);
        headless::mouseDown(d.frameGetBRID, vbLeftButton, 0, 60, 60);
        EXPECT_TRUE(d.Visible());
        headless::type("9\r");
    });
    GetBRID(x);
    EXPECT_EQ(x, 9);
}

TEST_F(GetData, RangesDecadesAndYears) {
    int id1 = 7, id2 = 8;
    expectDialog([](Dialog& d) {
        EXPECT_EQ(d.txtID1.Text(), "");
        EXPECT_EQ(d.txtID2.Text(), "");
        headless::type("25");
        headless::pressKey(vbKeyTab);
        headless::type("12345\r"); // four characters at most
    });
    GetIDRange(id1, id2);
    EXPECT_EQ(id1, 25);
    EXPECT_EQ(id2, 1234);
    EXPECT_EQ(RetCode, -1);
    expectDialog([](Dialog&) { enter(); });
    GetIDRange(id1, id2);
    EXPECT_EQ(id1, 0);
    EXPECT_EQ(id2, 0);

    std::string first = "1850 ", count = "15";
    expectDialog([](Dialog& d) {
        EXPECT_EQ(d.txtDECADE[0].Text(), "1850 ");
        // Entering a box selects its text without the trailing blanks.
        EXPECT_EQ(d.txtDECADE[0].SelLength(), 4);
        headless::type("1700");
        headless::pressKey(vbKeyTab);
        headless::type("30");
        // A double click on the frame closes with 27 but counts as done.
        headless::dblClick(d.frameGetDECADE);
    });
    GetDECADES(first, count);
    EXPECT_EQ(first, "1700 ");
    EXPECT_EQ(count, "30");
    EXPECT_EQ(ReplyKey, 27);
    EXPECT_EQ(RetCode, -1);
    expectDialog([](Dialog& d) { headless::closeBox(d); });
    GetDECADES(first, count);
    EXPECT_EQ(first, "1900");
    EXPECT_EQ(count, "100");

    struct Years {
        int byr, eyr;
        const char *shown1, *shown2;
        int out1, out2;
    };
    for (const Years& y :
         {Years{0, 0, "1824", "2024", 1824, 2024}, Years{0, 150, "0000", "0150", 0, 150},
          Years{1700, 1800, "1700", "1800", 1700, 1800}}) {
        int byr = y.byr, eyr = y.eyr;
        expectDialog([&](Dialog& d) {
            EXPECT_EQ(d.txtYEAR1.Text(), y.shown1);
            EXPECT_EQ(d.txtYEAR2.Text(), y.shown2);
            // A click on the prompt accepts the years.
            headless::click(d.Label[1]);
        });
        GetTLYears(byr, eyr);
        EXPECT_EQ(byr, y.out1) << y.shown1;
        EXPECT_EQ(eyr, y.out2) << y.shown2;
        EXPECT_EQ(ReplyKey, 13);
        EXPECT_EQ(RetCode, 0);
    }
}

TEST_F(GetData, TheBaseIdCanBePickedFromTheNameList) {
    s.makeFamily();
    kvtest::addPersons({{"John", "Smith"}, {"Mary", "Brown", "F"}});
    int x = 0;
    expectDialog([](Dialog& d) { headless::click(d.cmdLIST); });
    headless::expectModal("frmQRKWList", [](Form& f) {
        auto& list = static_cast<ListBox&>(*f.control("lstBOX"));
        EXPECT_EQ(list.ListCount(), 2);
        headless::pick(list, "    2 Mary Brown");
    });
    GetBRID(x);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(ReplyKey, 13);

    // Cancelled in the name list, the question stays open.
    expectDialog([](Dialog& d) {
        headless::click(d.cmdLIST);
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(d.txtBRID.Text(), "    2");
        headless::type(d.txtBRID, "1\r");
    });
    headless::expectModal("frmQRKWList", [](Form&) { headless::pressKey(vbKeyEscape); });
    GetBRID(x);
    EXPECT_EQ(x, 1);
}

TEST_F(GetData, HeadersAreEditedOrShownForDisplay) {
    std::vector<std::string> tt = {
        "", "Ann Lee", "1 Elm St", "Springfield", "", "555-0100", "CIS", "", "Remark one", "", ""};
    expectDialog([](Dialog& d) {
        EXPECT_TRUE(d.TTHdrFrame.Visible());
        EXPECT_EQ(d.Height(), d.TTHdrFrame.Height() + 370);
        EXPECT_EQ(d.TTHdrTxt[0].Text(), "Ann Lee");
        EXPECT_EQ(d.TTHdrTxt[7].Text(), "Remark one");
        headless::focus(d.TTHdrTxt[9]);
        headless::type("Last line");
        headless::click(d.cmdOK[1]);
    });
    GetTTHdrInfo(tt, "GET");
    EXPECT_EQ(tt[10], "Last line");
    EXPECT_EQ(tt[1], "Ann Lee");
    EXPECT_EQ(ReplyKey, 13);
    EXPECT_EQ(RetCode, -1);

    // Esc copies the boxes back too; the close box leaves the header as it was.
    std::vector<std::string> gc(9, "");
    gc[1] = "Ann Lee";
    expectDialog([](Dialog& d) {
        EXPECT_TRUE(d.GEDCOMHeader.Visible());
        headless::focus(d.GCHText[4]);
        headless::type("Kinvault");
        esc();
    });
    GetGCHdrInfo(gc, "GET");
    EXPECT_EQ(gc[5], "Kinvault");
    EXPECT_EQ(ReplyKey, 27);
    expectDialog([](Dialog& d) {
        headless::focus(d.GCHText[0]);
        headless::type("Someone else");
        headless::closeBox(d);
    });
    GetGCHdrInfo(gc, "GET");
    EXPECT_EQ(gc[1], "Ann Lee");

    // For display only the dialog stays open, modeless, until its caller unloads it.
    GetGCHdrInfo(gc, "SHOW");
    ASSERT_TRUE(frmQRKWMsgD.Loaded());
    EXPECT_TRUE(frmQRKWMsgD->Visible());
    EXPECT_FALSE(frmQRKWMsgD->modalShowing());
    EXPECT_EQ(frmQRKWMsgD->GCHText[4].Text(), "Kinvault");
    EXPECT_EQ(FormBits[9] & 0x02, 0x02);
    frmQRKWMsgD.Unload();
    EXPECT_EQ(FormBits[9] & 0x02, 0);
}

TEST_F(GetData, EnterEscAndADoubleClickOnTheFormClose) {
    std::string name;
    expectDialog([](Dialog& d) {
        // The setup prompt takes a name that is not blank.
        headless::click(d.Label[3]);
        EXPECT_TRUE(d.Visible());
        headless::type("A");
        headless::dblClick(d);
    });
    GetSETUP(name);
    EXPECT_EQ(name, "A");
    EXPECT_EQ(ReplyKey, 13);
    EXPECT_EQ(RetCode, -1);
    expectDialog([](Dialog& d) {
        headless::type("B");
        headless::click(d.Label[3]);
    });
    GetSETUP(name);
    EXPECT_EQ(name, "B");
    EXPECT_EQ(ReplyKey, 13);
    EXPECT_EQ(RetCode, 0);
}

TEST_F(GetData, TheFirstUseOpensLowOnTheScreenThenWhereItWasLeft) {
    headless::setScreenSize(15360, 11520);
    std::string name;
    expectDialog([](Dialog& d) {
        EXPECT_EQ(d.Top(), 8640);
        EXPECT_EQ(d.DialogCentre, 7680);
        EXPECT_EQ(d.Left() + d.Width() / 2, 7680);
        d.Move(1000, 2000);
        esc();
    });
    GetSETUP(name);
    expectDialog([](Dialog& d) {
        EXPECT_EQ(d.Top(), 2000);
        EXPECT_EQ(d.Left(), 1000);
        esc();
    });
    GetSETUP(name);
}
