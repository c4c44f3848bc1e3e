// The grid control of the classic forms runtime: a table of text cells with fixed heading
// rows and columns, a current cell, a selected rectangle, scrolling by its first visible
// row and column, and the row and column events. Clicking a cell (fixed ones included)
// makes it current; dragging extends the selection; the arrow, Home, End and page keys move
// the current cell over the cells that are not fixed, Shift extending the selection. The
// grid never edits a cell itself: forms type into cells through KeyPress.
#pragma once

#include "platform/forms/control.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kv {

class Grid : public Control {
  public:
    explicit Grid(Form& f, std::string name, int index = -1);

    // Size. Rows and Cols never go below the fixed rows and columns (error 380); rows and
    // columns added get the default size and empty cells.
    int Rows() const { return rows_; }
    void setRows(int v);
    int Cols() const { return cols_; }
    void setCols(int v);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int v);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int v);

    // The current cell. Setting Row or Col makes the selection that cell; a different cell
    // fires RowColChange, a different selection SelChange. Error 380 outside the grid.
    int Row() const { return row_; }
    void setRow(int v);
    int Col() const { return col_; }
    void setCol(int v);

    // The selection: from the current cell to the corner RowSel, ColSel. SelStart/SelEnd
    // give it ordered; setting one of them moves that edge only.
    int RowSel() const { return rowSel_; }
    void setRowSel(int v);
    int ColSel() const { return colSel_; }
    void setColSel(int v);
    int SelStartRow() const { return std::min(selRowA_, rowSel_); }
    int SelEndRow() const { return std::max(selRowA_, rowSel_); }
    int SelStartCol() const { return std::min(selColA_, colSel_); }
    int SelEndCol() const { return std::max(selColA_, colSel_); }
    void setSelStartRow(int v);
    void setSelEndRow(int v);
    void setSelStartCol(int v);
    void setSelEndCol(int v);
    // Whether the selection is drawn highlighted.
    // 0: Tab moves on to the next control; 1: Tab reaches the grid's key events.
    int TabBehavior() const { return tabBehavior_; }
    void setTabBehavior(int v) { tabBehavior_ = v; }
    bool takesTab() const override { return tabBehavior_ == 1; }
    bool HighLight() const { return highLight_; }
    void setHighLight(bool v);

    // Cell texts.
    const std::string& Text() const;
    void setText(const std::string& v);
    const std::string& TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const std::string& v);
    // The selected cells, columns separated by Tab and rows by CR; setting fills the
    // selection from such a text (cells beyond it are left alone).
    std::string Clip() const;
    void setClip(const std::string& v);
    // Adds a row at index (at the end for -1) with its cells from a Tab-separated text;
    // error 380 for an index outside 0..Rows.
    void AddItem(const std::string& item, int index = -1);
    // Removes a row; error 380 for a row outside the grid.
    void RemoveItem(int index);

    // Column widths and row heights in twips.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // Alignment of a column's cells and of its fixed cells (vbLeftJustify, vbRightJustify,
    // vbCenter).
    int ColAlignment(int col) const;
    void setColAlignment(int col, int v);
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int v);

    // Scrolling: the first non-fixed row and column shown.
    int TopRow() const { return topRow_; }
    void setTopRow(int v);
    int LeftCol() const { return leftCol_; }
    void setLeftCol(int v);
    // Whether the row or column is shown whole in the grid's area.
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;
    // Distance in twips from the grid's left (top) edge to the column's (row's) edge, as it
    // is drawn with the current scrolling: to lay another control over a cell.
    int ColPos(int col) const;
    int RowPos(int row) const;
    // The cell under a point in twips relative to the grid; false outside every cell.
    bool cellAt(int x, int y, int& row, int& col) const;
    // The cell under the mouse at its last event over the grid (-1 before any).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    std::function<void()> onRowColChange, onSelChange;

    void defaultKeyDown(int keyCode, int shift) override;
    void beforeMouseDown(int button, int shift, int x, int y) override;
    void beforeMouseMove(int button, int shift, int x, int y) override;
    void copyFrom(const Control& other) override;

    static constexpr int DefaultColWidth = 960;
    static constexpr int DefaultRowHeight = 240;

  private:
    void checkRow(int r) const;
    void checkCol(int c) const;
    void resize(int rows, int cols);
    void clampCurrent();
    // Moves the current cell (and the selection's anchor) or, extending, only the corner.
    void moveTo(int r, int c, bool extend);
    void select(int rowA, int colA, int rowB, int colB);
    void scrollIntoView(int r, int c);
    int lastFullRow() const;
    int lastFullCol() const;

    std::vector<std::vector<std::string>> cells_;
    std::vector<int> colWidth_, rowHeight_, colAlign_, fixedAlign_;
    int rows_ = 0, cols_ = 0, fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1;
    // Anchor (the current cell when it was set) and corner of the selection.
    int selRowA_ = 1, selColA_ = 1, rowSel_ = 1, colSel_ = 1;
    int topRow_ = 1, leftCol_ = 1;
    int mouseRow_ = -1, mouseCol_ = -1;
    bool highLight_ = true, dragging_ = false;
    int tabBehavior_ = 0;
};

} // namespace kv
