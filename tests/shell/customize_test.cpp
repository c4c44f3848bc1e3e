// The date calculator, the system table viewer, the message viewer and the parameters form
// on the headless backend.
#include "dialogfix.h"

#include "base/config.h"
#include "base/dates.h"
#include "base/mainstate.h"
#include "base/state.h"
#include "dialogs/frmQRKWCUST.h"
#include "dialogs/frmQRKWDCLC.h"
#include "dialogs/frmQRKWMSGS.h"
#include "dialogs/frmQRKWTABL.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kvtest;

namespace {

DateRec dateOf(int day, int month, int year) {
    WorkDate = DateRec{};
    WorkDate.Year = year;
    WorkDate.Century = year / 100;
    WorkDate.YearInCentury = year % 100;
    WorkDate.Month = month;
    WorkDate.Day = day;
    SetLeap();
    NormalizeDate();
    DateToDays();
    return WorkDate;
}

std::vector<std::string> differences(forms::frmQRKWDCLC& f) {
    std::vector<std::string> out;
    for (int i : {10, 11, 12, 13, 15, 16, 18, 19})
        out.push_back(f.DataField[i].Text());
    return out;
}

class DateCalculator : public ::testing::Test {
  protected:
    DialogSession s;
    forms::frmQRKWDCLC& open() {
        frmQRKWDCLC.Show();
        return *frmQRKWDCLC;
    }
};

TEST_F(DateCalculator, DifferencesInTheFourWays) {
    struct Case {
        int d1, m1, y1, d2, m2, y2;
        std::vector<std::string> expected; // sign, y m d, y/d days, total, weeks, week days
    };
    const Case cases[] = {
        {15, 1, 2001, 10, 3, 2001, {"+", "0", "1", "23", "54", "54", "7", "5"}},
        {20, 5, 1990, 10, 3, 2001, {"+", "10", "9", "18", "294", "3947", "42", "0"}},
        {10, 3, 2001, 20, 5, 1990, {"-", "10", "9", "18", "294", "3947", "42", "0"}},
        {29, 2, 2000, 28, 2, 2001, {"+", "0", "11", "30", "365", "365", "52", "1"}},
        {29, 2, 2000, 29, 2, 2004, {"+", "4", "0", "0", "0", "1461", "0", "0"}},
        {31, 12, 1999, 1, 1, 2000, {"+", "0", "0", "1", "1", "1", "0", "1"}},
        // The borrowed month is shorter than the earlier day: counted from its last day.
        {31, 1, 2001, 1, 3, 2001, {"+", "0", "1", "1", "29", "29", "4", "1"}},
    };
    auto& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(numText(c.d1) + "." + numText(c.m1) + "." + numText(c.y1));
        f.setDate(0, dateOf(c.d1, c.m1, c.y1));
        f.setDate(1, dateOf(c.d2, c.m2, c.y2));
        EXPECT_EQ(differences(f), c.expected);
    }
}

TEST_F(DateCalculator, AnOffsetComputesDate2) {
    struct Case {
        const char* name;
        int field;
        std::string value;
        bool backward;
        int d, m, y;
    };
    const Case cases[] = {
        {"forward 1 month", 12, "1", false, 28, 2, 2001},
        {"backward 1 month", 12, "1", true, 31, 12, 2000},
        {"forward 100 days", 16, "100", false, 11, 5, 2001},
        {"backward 100 days", 16, "100", true, 23, 10, 2000},
        {"forward 2 weeks and 3 days", 19, "3", false, 17, 2, 2001},
    };
    auto& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.setDate(0, dateOf(31, 1, 2001));
        f.setDate(1, dateOf(31, 1, 2001));
        headless::focus(f.DataField[10]);
        headless::type(f.DataField[10], c.backward ? "-" : "+");
        if (c.field == 19) {
            headless::focus(f.DataField[18]);
            f.DataField[18].setText("2");
        }
        headless::focus(f.DataField[c.field]);
        f.DataField[c.field].setText(c.value);
        headless::click(f.cmdCOMPUTE);
        const DateRec& d2 = f.date(1);
        EXPECT_EQ(std::vector<int>({d2.Day, d2.Month, d2.Year}), std::vector<int>({c.d, c.m, c.y}));
    }
}

TEST_F(DateCalculator, TheCalendarOfAMonthAndTheJulianCalendar) {
    auto& f = open();
    f.setDate(0, dateOf(15, 10, 1582));
    headless::click(f.cmdSHOW[0]);
    ASSERT_TRUE(f.frameCalendar2.Visible());
    // October 1582 (Gregorian) starts on a Friday.
    EXPECT_EQ(f.gridCalendar.TextMatrix(0, 0), "S");
    EXPECT_EQ(f.gridCalendar.TextMatrix(1, 5), "1");
    const double days = f.date(0).DayNumber;
    headless::pick(f.cboCalendarType, "Julian (OS)");
    EXPECT_EQ(f.date(0).Day, 5) << "the same day in the other calendar";
    EXPECT_EQ(f.date(0).DayNumber, days);
    // 1900 is a leap year in the Julian calendar only.
    f.setDate(1, dateOf(29, 2, 1900));
    EXPECT_EQ(f.date(1).Month, 2);
    headless::pick(f.cboCalendarType, "Gregorian");
    f.setDate(1, dateOf(29, 2, 1900));
    EXPECT_EQ(f.date(1).Month, 3) << "29 February 1900 carries into March";
    headless::click(f.cmdRETURN);
    EXPECT_FALSE(frmQRKWDCLC.Loaded());
}

TEST(TableViewer, ListsEveryTableAndSplitsEntriesByTheirLayout) {
    DialogSession s;
    CustomizeKind = "TABLS";
    frmQRKWTABL.Show();
    auto& f = *frmQRKWTABL;
    EXPECT_TRUE(f.frameTABLES.Visible());
    EXPECT_EQ(f.grdTABLS.TextMatrix(0, 1), "TABLE");
    int events = 0;
    for (int r = 1; r < f.grdTABLS.Rows(); ++r)
        if (f.grdTABLS.TextMatrix(r, 1) == "EVENTS") events = r;
    ASSERT_GT(events, 0);
    EXPECT_NE(f.grdTABLS.TextMatrix(events, 4), "") << "its description from TABLES";
    for (int r = 1; r < f.grdTABLS.Rows(); ++r) { // names of 8 letters too
        const std::string d = f.grdTABLS.TextMatrix(r, 4);
        EXPECT_TRUE(!d.empty() && d[0] != ' ') << f.grdTABLS.TextMatrix(r, 1) << ": \"" << d << "\"";
    }
    f.grdTABLS.setRow(events);
    f.grdTABLS.setCol(1);
    f.grdTABLS.onDblClick();
    ASSERT_TRUE(f.frameTABLE.Visible());
    EXPECT_EQ(f.TableNM.Text(), "EVENTS");
    EXPECT_EQ(f.grdTABL.Cols(), 4);
    EXPECT_EQ(f.grdTABL.TextMatrix(0, 2), "TAG");
    bool birth = false;
    for (int r = 1; r < f.grdTABL.Rows(); ++r)
        if (f.grdTABL.TextMatrix(r, 1) == "BIRTH") birth = f.grdTABL.TextMatrix(r, 2) == "BIRT";
    EXPECT_TRUE(birth) << "code and GEDCOM tag in their own columns";
    headless::click(f.TCMD[4]);
    EXPECT_TRUE(f.frameTABLES.Visible());
    headless::click(f.TCMD[3]);
    EXPECT_FALSE(frmQRKWTABL.Loaded());
}

TEST(MessageViewer, ShowsAGroupsMessagesSplitIntoTheirParts) {
    DialogSession s;
    CustomizeKind = "MSGS";
    frmQRKWMSGS.Show();
    auto& f = *frmQRKWMSGS;
    int cust = 0;
    for (int r = 1; r < f.grdGROUPS.Rows(); ++r)
        if (f.grdGROUPS.TextMatrix(r, 1) == "CUST") cust = r;
    ASSERT_GT(cust, 0);
    f.grdGROUPS.setRow(cust);
    f.grdGROUPS.setCol(1);
    f.grdGROUPS.onDblClick();
    ASSERT_TRUE(f.frameGROUP.Visible());
    // CUSTM001 wants a reply with N as its default; CUSTM003 any key.
    std::map<std::string, std::string> flags;
    for (int r = 1; r < f.grdMSGS.Rows(); ++r)
        flags[f.grdMSGS.TextMatrix(r, 1)] = f.grdMSGS.TextMatrix(r, 2) + f.grdMSGS.TextMatrix(r, 3);
    EXPECT_EQ(flags["M001"], "RN");
    EXPECT_EQ(flags["M003"], "R\r") << "Enter, the default of any key";
    // The chosen message's whole text shows below the grid, however long it is.
    EXPECT_EQ(f.MsgText.Text().substr(0, 6), "M001: ");
    int longest = 1;
    for (int r = 1; r < f.grdMSGS.Rows(); ++r)
        if (f.grdMSGS.TextMatrix(r, 5).size() > f.grdMSGS.TextMatrix(longest, 5).size()) longest = r;
    f.grdMSGS.setRow(longest);
    EXPECT_EQ(f.MsgText.Text(), f.grdMSGS.TextMatrix(longest, 1) + ": " +
                                    f.grdMSGS.TextMatrix(longest, 5));
    EXPECT_TRUE(f.MsgText.MultiLine() && f.MsgText.Locked());
}

class Parameters : public ::testing::Test {
  protected:
    DialogSession s;
    forms::frmQRKWCUST& open() {
        CustomizeKind = "PARMS";
        frmQRKWCUST.Show();
        return *frmQRKWCUST;
    }
};

TEST_F(Parameters, ASavedCopyLoadsBackAndNoWritesNothing) {
    auto& f = open();
    EXPECT_EQ(f.cmdRETURN.Caption(), "RETURN");
    f.Data[1].setText("SMITH");
    f.Data1[1].setText("Jane Smith");
    EXPECT_EQ(f.cmdRETURN.Caption(), "RESTORE");
    s.reply("N");
    headless::click(f.cmdSAVE);
    EXPECT_FALSE(s.exists("SMITH.CFG")) << "no means nothing written";
    EXPECT_EQ(f.cmdRETURN.Caption(), "RESTORE") << "the edits are still unsaved";
    s.reply("Y");
    headless::click(f.cmdSAVE);
    ASSERT_TRUE(s.exists("SMITH.CFG"));
    EXPECT_EQ(s.readFile("SMITH.CFG").substr(0, 8), "QRKCONFG");
    EXPECT_FALSE(s.exists("SMITH.CF$"));
    headless::click(f.cmdRETURN);
    ASSERT_FALSE(frmQRKWCUST.Loaded());
    // Start-up would read it: the owner line is there.
    ReadConfig("SMITH");
    EXPECT_EQ(OwnerLines[1], "Jane Smith");
}

TEST_F(Parameters, BadFilesAndNamesAreRefused) {
    s.writeFile("JUNK.CFG", std::string(100, 'x'));
    auto& f = open();
    const ConfigRec before = f.ConfigCopy;
    f.Data[1].setText("JUNK");
    s.reply(" ");
    headless::click(f.cmdLOAD);
    EXPECT_TRUE(s.wasShown("XXXXM033"));
    EXPECT_EQ(f.ConfigCopy.FilesName, before.FilesName) << "the copy is kept";
    f.Data[1].setText("../x");
    s.reply(" ");
    headless::click(f.cmdSAVE);
    EXPECT_TRUE(s.wasShown("CUSTM004"));
    EXPECT_FALSE(fileExists("../x.CFG"));
}

TEST_F(Parameters, LongOwnerLinesAreCutAndEmptyLinesLoadEmpty) {
    auto& f = open();
    f.Data[1].setText("LONG");
    f.Data1[2].setText(std::string(300, 'a'));
    f.Data1[3].setText("");
    s.reply("Y");
    s.reply(" ");
    headless::click(f.cmdSAVE);
    EXPECT_TRUE(s.wasShown("CUSTM003"));
    f.Data1[3].setText("left over");
    ASSERT_TRUE(f.LoadConfigCopy("LONG"));
    EXPECT_EQ(f.OwnerLinesCopy[2].size(), 255u);
    EXPECT_EQ(f.OwnerLinesCopy[3], "") << "a line of length 0 loads empty";
}

} // namespace
