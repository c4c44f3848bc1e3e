// The grid control on the headless backend: cells and rows, the current cell and the
// selection, positions under scrolling, and the events of clicks, drags and keys in the
// order the forms rely on (the cell moves before MouseDown, keys move it after KeyDown).
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "support/session.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

std::vector<std::string> events;

namespace forms {

class frmGrid : public Form {
  public:
    frmGrid() : Form("frmGrid") {
        setClientSize(6000, 4000);
        grdList.Move(100, 100, 4000, 1300);
        grdList.setCols(4);
        grdList.setRows(11);
        cmdOK.Move(4500, 100, 900, 375);
        auto cell = [this] {
            return std::to_string(grdList.Row()) + "," + std::to_string(grdList.Col());
        };
        grdList.onRowColChange = [cell] { events.push_back("RowColChange " + cell()); };
        grdList.onSelChange = [this] {
            events.push_back("SelChange " + std::to_string(grdList.SelStartRow()) + "-" +
                             std::to_string(grdList.SelEndRow()) + "," +
                             std::to_string(grdList.SelStartCol()) + "-" +
                             std::to_string(grdList.SelEndCol()));
        };
        grdList.onMouseDown = [cell](int b, int s, int x, int y) {
            events.push_back("MouseDown " + cell());
        };
        grdList.onMouseUp = [](int b, int s, int x, int y) { events.push_back("MouseUp"); };
        grdList.onClick = [] { events.push_back("Click"); };
        grdList.onDblClick = [] { events.push_back("DblClick"); };
        grdList.onKeyDown = [this, cell](int& k, int s) {
            events.push_back("KeyDown " + std::to_string(k) + " at " + cell());
            if (swallowKeys) k = 0;
        };
        grdList.onKeyPress = [](int& k) { events.push_back("KeyPress " + std::to_string(k)); };
        grdList.onGotFocus = [] { events.push_back("GotFocus"); };
        grdList.onLostFocus = [] { events.push_back("LostFocus"); };
    }
    Grid grdList{*this, "grdList"};
    CommandButton cmdOK{*this, "cmdOK"};
    bool swallowKeys = false;
};

} // namespace forms

FormRef<forms::frmGrid> frmGrid;

class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frmGrid.Show();
        events.clear();
    }
    Grid& g() { return frmGrid->grdList; }
    kvtest::Session s;
};

using Events = std::vector<std::string>;

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RunError& e) {
        return e.Number;
    }
    return 0;
}

std::vector<std::string> rowTexts(Grid& g, int row) {
    std::vector<std::string> out;
    for (int c = 0; c < g.Cols(); ++c)
        out.push_back(g.TextMatrix(row, c));
    return out;
}

} // namespace

TEST_F(GridTest, CellsFollowTheirRowsThroughAddRemoveAndResize) {
    Grid& grid = g();
    grid.setRows(3);
    grid.setTextMatrix(1, 1, "one");
    grid.setTextMatrix(2, 1, "two");
    // A row from tab-separated texts; texts beyond the last column are dropped.
    grid.AddItem(" 9\tnew\tY\tx\textra", 2);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(rowTexts(grid, 2), (Events{" 9", "new", "Y", "x"}));
    EXPECT_EQ(grid.TextMatrix(3, 1), "two");
    grid.AddItem("\tlast"); // at the end
    EXPECT_EQ(grid.TextMatrix(4, 1), "last");
    EXPECT_EQ(grid.RowHeight(4), Grid::DefaultRowHeight);
    grid.RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(1, 1), "new");
    // Growing keeps every cell; shrinking drops only the rows and columns cut off.
    grid.setCols(6);
    EXPECT_EQ(grid.TextMatrix(2, 1), "two");
    EXPECT_EQ(grid.TextMatrix(2, 5), "");
    grid.setRows(2);
    grid.setRows(5);
    EXPECT_EQ(grid.TextMatrix(1, 1), "new");
    EXPECT_EQ(grid.TextMatrix(2, 1), "");

    struct Case {
        const char* what;
        std::function<void()> call;
    } refused[] = {
        {"row past the end", [&] { grid.TextMatrix(5, 0); }},
        {"negative column", [&] { grid.setTextMatrix(0, -1, "x"); }},
        {"row index past Rows", [&] { grid.AddItem("x", 7); }},
        {"remove past the end", [&] { grid.RemoveItem(5); }},
        {"fewer rows than fixed", [&] { grid.setRows(0); }},
        {"top row in the fixed part", [&] { grid.setTopRow(0); }},
        {"current row outside", [&] { grid.setRow(5); }},
        {"negative width", [&] { grid.setColWidth(1, -1); }},
        {"bad alignment", [&] { grid.setColAlignment(1, 3); }},
    };
    for (const Case& c : refused)
        EXPECT_EQ(errorOf(c.call), 380) << c.what;
}

TEST_F(GridTest, TextAndClipWorkOnTheCurrentCellAndTheSelection) {
    Grid& grid = g();
    grid.setRow(2);
    grid.setCol(1);
    grid.setText("current");
    EXPECT_EQ(grid.TextMatrix(2, 1), "current");
    grid.setSelEndRow(3);
    grid.setSelEndCol(2);
    grid.setClip("a\tb\rc\td\te"); // "e" lies outside the selection
    EXPECT_EQ(rowTexts(grid, 2), (Events{"", "a", "b", ""}));
    EXPECT_EQ(rowTexts(grid, 3), (Events{"", "c", "d", ""}));
    EXPECT_EQ(grid.Clip(), "a\tb\rc\td");
    EXPECT_EQ(grid.Text(), "a");
    // A grid with only its heading row still answers Text.
    grid.setRows(1);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Text(), "");
}

TEST_F(GridTest, SettingTheCurrentCellCollapsesTheSelectionAndFiresOnChange) {
    Grid& grid = g();
    grid.setRow(1); // already current: nothing fires
    EXPECT_TRUE(events.empty());
    grid.setSelStartRow(2);
    grid.setSelEndRow(4);
    grid.setSelStartCol(1);
    grid.setSelEndCol(3);
    EXPECT_EQ(grid.Row(), 1); // the selection alone does not move the current cell
    events.clear();
    grid.setRow(3);
    EXPECT_EQ(events, (Events{"SelChange 3-3,1-1", "RowColChange 3,1"}));
    // RowSel and ColSel give the corner; the ordered edges come out sorted.
    grid.setRowSel(1);
    grid.setColSel(2);
    EXPECT_EQ(grid.SelStartRow(), 1);
    EXPECT_EQ(grid.SelEndRow(), 3);
    EXPECT_EQ(grid.SelEndCol(), 2);
    // Shrinking the grid under the current cell moves it inside.
    events.clear();
    grid.setRows(3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(events.front(), "RowColChange 2,1");
}

TEST_F(GridTest, AClickMovesTheCellBeforeMouseDownAndClicksOnRelease) {
    Grid& grid = g();
    headless::clickCell(grid, 3, 2);
    EXPECT_EQ(events, (Events{"SelChange 3-3,2-2", "RowColChange 3,2", "MouseDown 3,2", "MouseUp",
                              "Click"}));
    // A fixed cell is made current too: the forms turn row 0 and column 0 away themselves.
    events.clear();
    headless::clickCell(grid, 0, 0);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Col(), 0);
    headless::clickCell(grid, 2, 1);
    headless::clickCell(grid, 4, 3, vbShiftMask);
    EXPECT_EQ(grid.Row(), 2); // Shift+click extends from the current cell
    EXPECT_EQ(grid.SelEndRow(), 4);
    EXPECT_EQ(grid.SelEndCol(), 3);
    events.clear();
    headless::dblClickCell(grid, 1, 1);
    EXPECT_EQ(events.back(), "DblClick");
    EXPECT_EQ(grid.MouseRow(), 1);
}

TEST_F(GridTest, DraggingWidensTheSelectionOverCellsThatAreNotFixed) {
    Grid& grid = g();
    auto at = [&](int row, int col, int& x, int& y) {
        x = grid.ColPos(col) + 10;
        y = grid.RowPos(row) + 10;
    };
    int x, y;
    at(1, 1, x, y);
    headless::mouseDown(grid, vbLeftButton, 0, x, y);
    at(3, 2, x, y);
    headless::mouseMove(grid, vbLeftButton, 0, x, y);
    at(0, 0, x, y); // into the headings: stops at the first cells that are not fixed
    headless::mouseMove(grid, vbLeftButton, 0, x, y);
    EXPECT_EQ(grid.SelStartRow(), 1);
    EXPECT_EQ(grid.SelEndCol(), 1);
    at(4, 3, x, y);
    headless::mouseMove(grid, vbLeftButton, 0, x, y);
    headless::mouseUp(grid, vbLeftButton, 0, x, y);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.SelEndRow(), 4);
    EXPECT_EQ(grid.SelEndCol(), 3);
    // A move without a button changes nothing.
    at(2, 2, x, y);
    headless::mouseMove(grid, 0, 0, x, y);
    EXPECT_EQ(grid.SelEndRow(), 4);
}

TEST_F(GridTest, KeysMoveTheCellAfterKeyDownAndScrollItIntoView) {
    Grid& grid = g(); // 1300 twips high: the heading and four rows of 240 show
    headless::focus(grid);
    events.clear();
    headless::pressKey(vbKeyRight);
    EXPECT_EQ(events, (Events{"KeyDown 39 at 1,1", "SelChange 1-1,2-2", "RowColChange 1,2"}));
    for (int i = 0; i < 4; ++i)
        headless::pressKey(vbKeyDown);
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(grid.TopRow(), 2);
    EXPECT_TRUE(grid.RowIsVisible(5));
    EXPECT_FALSE(grid.RowIsVisible(1));
    headless::pressKey(vbKeyHome, vbCtrlMask);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.TopRow(), 1);
    headless::pressKey(vbKeyUp); // never into the headings
    headless::pressKey(vbKeyLeft);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    headless::pressKey(vbKeyEnd, vbCtrlMask);
    EXPECT_EQ(grid.Row(), 10);
    EXPECT_EQ(grid.Col(), 3);
    headless::pressKey(vbKeyPageUp);
    EXPECT_EQ(grid.Row(), 6);
    headless::pressKey(vbKeyDown, vbShiftMask);
    EXPECT_EQ(grid.Row(), 6); // Shift extends the selection only
    EXPECT_EQ(grid.SelEndRow(), 7);
    // A KeyDown that cancels the key keeps the grid's own handling from running; the
    // character still reaches KeyPress.
    frmGrid->swallowKeys = true;
    events.clear();
    headless::pressKey(vbKeyDown);
    headless::type("7");
    EXPECT_EQ(grid.Row(), 6);
    EXPECT_EQ(events, (Events{"KeyDown 40 at 6,3", "KeyDown 55 at 6,3", "KeyPress 55"}));
}

TEST_F(GridTest, PositionsFollowScrollingSoAControlCanBeLaidOverACell) {
    Grid& grid = g();
    grid.setColWidth(0, 250);
    grid.setColWidth(1, 1000);
    grid.setColWidth(2, 2000);
    grid.setRowHeight(0, 300);
    EXPECT_EQ(grid.ColPos(2), 1250);
    EXPECT_EQ(grid.RowPos(3), 300 + 2 * 240);
    grid.setTopRow(3);
    grid.setLeftCol(2);
    EXPECT_EQ(grid.RowPos(3), 300);
    EXPECT_EQ(grid.RowPos(1), 300 - 2 * 240); // scrolled out above
    EXPECT_EQ(grid.ColPos(2), 250);
    EXPECT_EQ(grid.ColPos(0), 0);
    int r, c;
    EXPECT_TRUE(grid.cellAt(260, 310, r, c));
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 2);
    EXPECT_FALSE(grid.cellAt(3999, 10, r, c)); // right of the last column
    EXPECT_FALSE(grid.ColIsVisible(1));        // scrolled out to the left
    EXPECT_TRUE(grid.ColIsVisible(3));         // 250 + 2000 + 960 fits in 4000
    EXPECT_THROW(headless::clickCell(grid, 1, 1), headless::HeadlessError);
    EXPECT_EQ(headless::failures().size(), 1u);
    headless::reset();
}

TEST_F(GridTest, ADisabledGridTakesNoClicksAndNoKeys) {
    Grid& grid = g();
    headless::focus(grid);
    events.clear();
    grid.setEnabled(false);
    int x = grid.ColPos(2) + 10, y = grid.RowPos(2) + 10;
    headless::mouseDown(grid, vbLeftButton, 0, x, y);
    headless::mouseUp(grid, vbLeftButton, 0, x, y);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(events, (Events{"LostFocus"})); // disabling took the focus away
    // Code still moves it, and its events still fire: the forms guard against re-entry.
    grid.setRow(2);
    EXPECT_EQ(events.back(), "RowColChange 2,1");
    EXPECT_THROW(headless::clickCell(grid, 3, 2), headless::HeadlessError);
    EXPECT_EQ(headless::failures().size(), 1u);
    headless::reset();
}
