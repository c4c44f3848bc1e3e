// The grid control: cells, sizes, current cell, selection, scrolling and its own handling
// of the mouse and the movement keys.
#include "platform/forms/grid.h"

#include "platform/errors.h"

#include <algorithm>

namespace kv {

namespace {
[[noreturn]] void badValue() {
    throw RunError(380, "invalid property value");
}
} // namespace

Grid::Grid(Form& f, std::string name, int index)
    : Control(&f, ControlKind::Grid, std::move(name), index) {
    setBackColor(vbWindowBackground);
    setWidth(2400);
    setHeight(1200);
    resize(2, 2);
}

// ---- size ----

void Grid::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    cells_.resize(static_cast<size_t>(rows));
    for (auto& r : cells_)
        r.resize(static_cast<size_t>(cols));
    rowHeight_.resize(static_cast<size_t>(rows), DefaultRowHeight);
    colWidth_.resize(static_cast<size_t>(cols), DefaultColWidth);
    colAlign_.resize(static_cast<size_t>(cols), vbLeftJustify);
    fixedAlign_.resize(static_cast<size_t>(cols), vbLeftJustify);
    clampCurrent();
    changed(Prop::Style);
}

// After the grid shrank or its fixed part grew, every position is put back inside it.
void Grid::clampCurrent() {
    auto inRows = [this](int r) { return std::clamp(r, 0, std::max(0, rows_ - 1)); };
    auto inCols = [this](int c) { return std::clamp(c, 0, std::max(0, cols_ - 1)); };
    const int oldRow = row_, oldCol = col_;
    const int s0 = SelStartRow(), s1 = SelEndRow(), c0 = SelStartCol(), c1 = SelEndCol();
    row_ = inRows(row_);
    col_ = inCols(col_);
    selRowA_ = inRows(selRowA_);
    rowSel_ = inRows(rowSel_);
    selColA_ = inCols(selColA_);
    colSel_ = inCols(colSel_);
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rows_ - 1));
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, cols_ - 1));
    if (row_ != oldRow || col_ != oldCol) raise(onRowColChange);
    if (s0 != SelStartRow() || s1 != SelEndRow() || c0 != SelStartCol() || c1 != SelEndCol())
        raise(onSelChange);
}

void Grid::setRows(int v) {
    if (v < fixedRows_) badValue();
    if (v != rows_) resize(v, cols_);
}

void Grid::setCols(int v) {
    if (v < fixedCols_) badValue();
    if (v != cols_) resize(rows_, v);
}

void Grid::setFixedRows(int v) {
    if (v < 0 || v > rows_) badValue();
    fixedRows_ = v;
    clampCurrent();
    changed(Prop::Style);
}

void Grid::setFixedCols(int v) {
    if (v < 0 || v > cols_) badValue();
    fixedCols_ = v;
    clampCurrent();
    changed(Prop::Style);
}

void Grid::checkRow(int r) const {
    if (r < 0 || r >= rows_) badValue();
}

void Grid::checkCol(int c) const {
    if (c < 0 || c >= cols_) badValue();
}

// ---- current cell and selection ----

void Grid::select(int rowA, int colA, int rowB, int colB) {
    const int s0 = SelStartRow(), s1 = SelEndRow(), c0 = SelStartCol(), c1 = SelEndCol();
    selRowA_ = rowA;
    selColA_ = colA;
    rowSel_ = rowB;
    colSel_ = colB;
    changed(Prop::Selection);
    if (s0 != SelStartRow() || s1 != SelEndRow() || c0 != SelStartCol() || c1 != SelEndCol())
        raise(onSelChange);
}

void Grid::setRow(int v) {
    checkRow(v);
    const bool moved = v != row_;
    row_ = v;
    select(row_, col_, row_, col_);
    if (moved) raise(onRowColChange);
}

void Grid::setCol(int v) {
    checkCol(v);
    const bool moved = v != col_;
    col_ = v;
    select(row_, col_, row_, col_);
    if (moved) raise(onRowColChange);
}

void Grid::setRowSel(int v) {
    checkRow(v);
    select(selRowA_, selColA_, v, colSel_);
}

void Grid::setColSel(int v) {
    checkCol(v);
    select(selRowA_, selColA_, rowSel_, v);
}

void Grid::setSelStartRow(int v) {
    checkRow(v);
    select(v, SelStartCol(), std::max(v, SelEndRow()), SelEndCol());
}

void Grid::setSelEndRow(int v) {
    checkRow(v);
    select(std::min(v, SelStartRow()), SelStartCol(), v, SelEndCol());
}

void Grid::setSelStartCol(int v) {
    checkCol(v);
    select(SelStartRow(), v, SelEndRow(), std::max(v, SelEndCol()));
}

void Grid::setSelEndCol(int v) {
    checkCol(v);
    select(SelStartRow(), std::min(v, SelStartCol()), SelEndRow(), v);
}

void Grid::setHighLight(bool v) {
    if (v == highLight_) return;
    highLight_ = v;
    changed(Prop::Selection);
}

// ---- cells ----

const std::string& Grid::Text() const {
    static const std::string none;
    return rows_ == 0 || cols_ == 0 ? none : cells_[row_][col_];
}

void Grid::setText(const std::string& v) {
    if (rows_ == 0 || cols_ == 0) badValue();
    setTextMatrix(row_, col_, v);
}

const std::string& Grid::TextMatrix(int row, int col) const {
    checkRow(row);
    checkCol(col);
    return cells_[row][col];
}

void Grid::setTextMatrix(int row, int col, const std::string& v) {
    checkRow(row);
    checkCol(col);
    if (cells_[row][col] == v) return;
    cells_[row][col] = v;
    changed(Prop::Text);
}

std::string Grid::Clip() const {
    std::string out;
    for (int r = SelStartRow(); r <= SelEndRow(); ++r) {
        if (r > SelStartRow()) out += '\r';
        for (int c = SelStartCol(); c <= SelEndCol(); ++c) {
            if (c > SelStartCol()) out += '\t';
            out += cells_[r][c];
        }
    }
    return out;
}

void Grid::setClip(const std::string& v) {
    int r = SelStartRow(), c = SelStartCol();
    std::string cell;
    auto put = [&] {
        if (r <= SelEndRow() && c <= SelEndCol()) cells_[r][c] = cell;
        cell.clear();
    };
    for (char ch : v) {
        if (ch == '\t') {
            put();
            ++c;
        } else if (ch == '\r' || ch == '\n') {
            if (ch == '\n' && !cell.empty() && cell.back() == '\r') cell.pop_back();
            put();
            ++r;
            c = SelStartCol();
        } else {
            cell += ch;
        }
    }
    put();
    changed(Prop::Text);
}

void Grid::AddItem(const std::string& item, int index) {
    if (index == -1) index = rows_;
    if (index < 0 || index > rows_) badValue();
    std::vector<std::string> row(static_cast<size_t>(cols_));
    size_t c = 0, start = 0;
    for (size_t i = 0; i <= item.size() && c < row.size(); ++i)
        if (i == item.size() || item[i] == '\t') {
            row[c++] = item.substr(start, i - start);
            start = i + 1;
        }
    cells_.insert(cells_.begin() + index, std::move(row));
    rowHeight_.insert(rowHeight_.begin() + index, DefaultRowHeight);
    ++rows_;
    changed(Prop::Style);
}

void Grid::RemoveItem(int index) {
    checkRow(index);
    cells_.erase(cells_.begin() + index);
    rowHeight_.erase(rowHeight_.begin() + index);
    --rows_;
    if (fixedRows_ > rows_) fixedRows_ = rows_;
    clampCurrent();
    changed(Prop::Style);
}

// ---- sizes and alignment ----

int Grid::ColWidth(int col) const {
    checkCol(col);
    return colWidth_[col];
}

void Grid::setColWidth(int col, int twips) {
    checkCol(col);
    if (twips < 0) badValue();
    colWidth_[col] = twips;
    changed(Prop::Style);
}

int Grid::RowHeight(int row) const {
    checkRow(row);
    return rowHeight_[row];
}

void Grid::setRowHeight(int row, int twips) {
    checkRow(row);
    if (twips < 0) badValue();
    rowHeight_[row] = twips;
    changed(Prop::Style);
}

int Grid::ColAlignment(int col) const {
    checkCol(col);
    return colAlign_[col];
}

void Grid::setColAlignment(int col, int v) {
    checkCol(col);
    if (v < 0 || v > 2) badValue();
    colAlign_[col] = v;
    changed(Prop::Style);
}

int Grid::FixedAlignment(int col) const {
    checkCol(col);
    return fixedAlign_[col];
}

void Grid::setFixedAlignment(int col, int v) {
    checkCol(col);
    if (v < 0 || v > 2) badValue();
    fixedAlign_[col] = v;
    changed(Prop::Style);
}

// ---- scrolling and positions ----

void Grid::setTopRow(int v) {
    if (v < fixedRows_ || v >= std::max(rows_, fixedRows_ + 1)) badValue();
    if (v == topRow_) return;
    topRow_ = v;
    changed(Prop::Selection);
}

void Grid::setLeftCol(int v) {
    if (v < fixedCols_ || v >= std::max(cols_, fixedCols_ + 1)) badValue();
    if (v == leftCol_) return;
    leftCol_ = v;
    changed(Prop::Selection);
}

int Grid::RowPos(int row) const {
    checkRow(row);
    int y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r)
            y += rowHeight_[r];
        return y;
    }
    for (int r = 0; r < fixedRows_; ++r)
        y += rowHeight_[r];
    for (int r = topRow_; r < row; ++r)
        y += rowHeight_[r];
    for (int r = row; r < topRow_; ++r)
        y -= rowHeight_[r];
    return y;
}

int Grid::ColPos(int col) const {
    checkCol(col);
    int x = 0;
    if (col < fixedCols_) {
        for (int c = 0; c < col; ++c)
            x += colWidth_[c];
        return x;
    }
    for (int c = 0; c < fixedCols_; ++c)
        x += colWidth_[c];
    for (int c = leftCol_; c < col; ++c)
        x += colWidth_[c];
    for (int c = col; c < leftCol_; ++c)
        x -= colWidth_[c];
    return x;
}

bool Grid::RowIsVisible(int row) const {
    if (row < 0 || row >= rows_) return false;
    if (row >= fixedRows_ && row < topRow_) return false;
    return RowPos(row) + rowHeight_[row] <= Height();
}

bool Grid::ColIsVisible(int col) const {
    if (col < 0 || col >= cols_) return false;
    if (col >= fixedCols_ && col < leftCol_) return false;
    return ColPos(col) + colWidth_[col] <= Width();
}

// The last non-fixed row (column) shown whole; the top row when none is.
int Grid::lastFullRow() const {
    int last = topRow_;
    for (int r = topRow_; r < rows_ && RowIsVisible(r); ++r)
        last = r;
    return last;
}

int Grid::lastFullCol() const {
    int last = leftCol_;
    for (int c = leftCol_; c < cols_ && ColIsVisible(c); ++c)
        last = c;
    return last;
}

bool Grid::cellAt(int x, int y, int& row, int& col) const {
    row = col = -1;
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    for (int r = 0; r < rows_; ++r) {
        if (r >= fixedRows_ && r < topRow_) continue;
        const int top = RowPos(r);
        if (y >= top && y < top + rowHeight_[r]) {
            row = r;
            break;
        }
    }
    for (int c = 0; c < cols_; ++c) {
        if (c >= fixedCols_ && c < leftCol_) continue;
        const int left = ColPos(c);
        if (x >= left && x < left + colWidth_[c]) {
            col = c;
            break;
        }
    }
    return row >= 0 && col >= 0;
}

void Grid::scrollIntoView(int r, int c) {
    if (r >= fixedRows_) {
        if (r < topRow_) {
            setTopRow(r);
        } else {
            while (topRow_ < r && !RowIsVisible(r))
                setTopRow(topRow_ + 1);
        }
    }
    if (c >= fixedCols_) {
        if (c < leftCol_) {
            setLeftCol(c);
        } else {
            while (leftCol_ < c && !ColIsVisible(c))
                setLeftCol(leftCol_ + 1);
        }
    }
}

// ---- the user's handling ----

void Grid::moveTo(int r, int c, bool extend) {
    scrollIntoView(r, c);
    if (extend) {
        select(selRowA_, selColA_, r, c);
        return;
    }
    const bool moved = r != row_ || c != col_;
    row_ = r;
    col_ = c;
    select(r, c, r, c);
    if (moved) raise(onRowColChange);
}

void Grid::defaultKeyDown(int keyCode, int shift) {
    if (rows_ <= fixedRows_ || cols_ <= fixedCols_) return;
    const bool extend = (shift & vbShiftMask) != 0, ctrl = (shift & vbCtrlMask) != 0;
    // Keys move from the selection's corner when extending, else from the current cell,
    // and never into the fixed part.
    int r = extend ? rowSel_ : row_, c = extend ? colSel_ : col_;
    r = std::max(r, fixedRows_);
    c = std::max(c, fixedCols_);
    const int page = std::max(1, lastFullRow() - topRow_ + 1);
    switch (keyCode) {
    case vbKeyUp:
        r = std::max(fixedRows_, r - 1);
        break;
    case vbKeyDown:
        r = std::min(rows_ - 1, r + 1);
        break;
    case vbKeyLeft:
        c = std::max(fixedCols_, c - 1);
        break;
    case vbKeyRight:
        c = std::min(cols_ - 1, c + 1);
        break;
    case vbKeyHome:
        c = fixedCols_;
        if (ctrl) r = fixedRows_;
        break;
    case vbKeyEnd:
        c = cols_ - 1;
        if (ctrl) r = rows_ - 1;
        break;
    case vbKeyPageUp:
        r = std::max(fixedRows_, r - page);
        break;
    case vbKeyPageDown:
        r = std::min(rows_ - 1, r + page);
        break;
    default:
        return;
    }
    moveTo(r, c, extend);
}

void Grid::beforeMouseDown(int button, int shift, int x, int y) {
    int r, c;
    const bool hit = cellAt(x, y, r, c);
    mouseRow_ = r;
    mouseCol_ = c;
    if (button != vbLeftButton || !hit) return;
    dragging_ = true;
    const bool extend = (shift & vbShiftMask) != 0 && r >= fixedRows_ && c >= fixedCols_;
    if (extend) {
        select(selRowA_, selColA_, r, c);
        return;
    }
    const bool moved = r != row_ || c != col_;
    row_ = r;
    col_ = c;
    select(r, c, r, c);
    if (moved) raise(onRowColChange);
}

void Grid::beforeMouseMove(int button, int shift, int x, int y) {
    int r, c;
    const bool hit = cellAt(x, y, r, c);
    mouseRow_ = r;
    mouseCol_ = c;
    if (!(button & vbLeftButton)) {
        dragging_ = false;
        return;
    }
    // Dragging widens the selection over the cells that are not fixed.
    if (!dragging_ || !hit) return;
    r = std::max(r, fixedRows_);
    c = std::max(c, fixedCols_);
    if (r != rowSel_ || c != colSel_) select(selRowA_, selColA_, r, c);
}

void Grid::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& g = static_cast<const Grid&>(other);
    fixedRows_ = 0;
    fixedCols_ = 0;
    resize(g.rows_, g.cols_);
    fixedRows_ = g.fixedRows_;
    fixedCols_ = g.fixedCols_;
    colWidth_ = g.colWidth_;
    rowHeight_ = g.rowHeight_;
    colAlign_ = g.colAlign_;
    fixedAlign_ = g.fixedAlign_;
    highLight_ = g.highLight_;
    clampCurrent();
}

} // namespace kv
