// The Tiny Tafel surname table's design and handlers. The grid never edits by itself: every
// key is consumed, and in edit mode the handlers put the allowed characters into the DEL,
// AIL and DIL cells and move between those three columns only.
#include "output/frmQRKWTTFL.h"

#include "base/formbits.h"
#include "base/state.h"
#include "output/frmQRKWUPgm.h"
#include "platform/forms/keys.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWTTFL> frmQRKWTTFL;

void ShowTABLE(std::vector<std::string>& TDATA, int TMAX, int& TCHG) {
    frmQRKWTTFL->ShowTABLE(TDATA, TMAX, TCHG);
}

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmTTFL";
const char* const Levels = " .:*";

struct Column {
    int width;
    const char* heading;
    int from, len; // in the row, from 0
};
const Column Columns[] = {
    {500, "", 0, 0},      {400, " DEL", 1, 1},    {600, "      #", 2, 4}, {600, "   ABY", 6, 4},
    {400, " AIL", 10, 1}, {600, "   DBY", 11, 4}, {400, " DIL", 15, 1},   {3000, "", 16, 20},
};
constexpr int FormWidth = 6900, FormHeight = 4080;

bool editable(int col) {
    return col == 1 || col == 4 || col == 6;
}

} // namespace

frmQRKWTTFL::frmQRKWTTFL() : Form("frmQRKWTTFL") {
    setCaption("Tiny Tafel Surname Table");
    setBorderStyle(vbFixedSingle);
    setMaxButton(false);
    Move(0, 0, FormWidth, FormHeight);
    grdTTFLTable.Move(120, 120, 6600, 2640);
    grdTTFLTable.setFontName("MS LineDraw");
    grdTTFLTable.setCols(8);
    grdTTFLTable.setRows(2);
    grdTTFLTable.setFixedRows(1);
    grdTTFLTable.setFixedCols(1);
    lblLevels.setCaption("Interest levels: 0 = blank, 1 = \".\", 2 = \":\", 3 = \"*\"");
    lblLevels.Move(120, 2880, 6600, 255);
    cmdButton[0].setCaption("Change Table");
    cmdButton[0].Move(1800, 3240, 1500, 380);
    cmdButton[1].setCaption("Return");
    cmdButton[1].Move(3600, 3240, 1500, 380);
    cmdButton[1].setDefault(true);
    int tab = 0;
    for (Control* c : std::initializer_list<Control*>{&grdTTFLTable, &cmdButton[0], &cmdButton[1]})
        c->setTabIndex(tab++);

    onLoad = [this] { Form_Load(); };
    onQueryUnload = [this](int& c, int m) { Form_QueryUnload(c, m); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cmdButton.onClick = [this](int i) { cmdButton_Click(i); };
    grdTTFLTable.onKeyPress = [this](int& k) { grdTTFLTable_KeyPress(k); };
    grdTTFLTable.onKeyDown = [this](int& k, int s) { grdTTFLTable_KeyDown(k, s); };
    grdTTFLTable.onRowColChange = [this] { grdTTFLTable_RowColChange(); };
}

void frmQRKWTTFL::Form_Load() {
    setFormBit("frmQRKWTTFL", true);
    const long top = GetSettingInt(App, Section, "Top", -1);
    if (top >= 0) {
        Move(static_cast<int>(GetSettingInt(App, Section, "Left", 0)), static_cast<int>(top),
             FormWidth, FormHeight);
        return;
    }
    int left = 1, y = 835;
    if (kv::frmQRKWUPgm.Loaded()) {
        const Form& u = *kv::frmQRKWUPgm;
        y = u.Top() + 835;
        left = std::max(1, u.Left() + (u.Width() - FormWidth) / 2);
    }
    Move(left, y, FormWidth, FormHeight);
}

void frmQRKWTTFL::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    if (Visible()) {
        // The close box during a show: the edits are dropped.
        Cancel = 1;
        EndTableEdit();
        discard_ = true;
        Hide();
    }
}

void frmQRKWTTFL::Form_Unload(int& Cancel) {
    (void)Cancel;
    setFormBit("frmQRKWTTFL", false);
    if (!discard_) {
        SaveSetting(App, Section, "Top", numText(Top()));
        SaveSetting(App, Section, "Left", numText(Left()));
    }
    if (kv::frmQRKWUPgm.Loaded()) {
        kv::frmQRKWUPgm->setEnabled(true);
        if (kv::frmQRKWUPgm->Visible()) kv::frmQRKWUPgm->SetFocus();
    }
}

void frmQRKWTTFL::ShowTABLE(std::vector<std::string>& TDATA, int TMAX, int& TCHG) {
    discard_ = false;
    grdTTFLTable.setEnabled(false);
    edit_ = false;
    const int rows = std::max(TMAX, 0);
    grdTTFLTable.setCols(8);
    grdTTFLTable.setRows(rows + 1);
    for (int c = 0; c < 8; ++c) {
        grdTTFLTable.setColWidth(c, Columns[c].width);
        if (c >= 1 && c <= 6) grdTTFLTable.setColAlignment(c, 2);
        grdTTFLTable.setTextMatrix(0, c, Columns[c].heading);
    }
    for (int r = 1; r <= rows && r < static_cast<int>(TDATA.size()); ++r) {
        const std::string row = padTo(TDATA[static_cast<size_t>(r)], 37);
        grdTTFLTable.setTextMatrix(r, 0, numText(r));
        for (int c = 1; c < 8; ++c)
            grdTTFLTable.setTextMatrix(r, c,
                                       row.substr(static_cast<size_t>(Columns[c].from),
                                                  static_cast<size_t>(Columns[c].len)));
    }
    grdTTFLTable.setEnabled(true);
    Show(1);
    if (discard_) {
        if (kv::frmQRKWTTFL.get() == this) kv::frmQRKWTTFL.Unload();
        return;
    }
    grdTTFLTable.setEnabled(false);
    edit_ = false;
    TCHG = 0;
    for (int r = 1; r <= rows && r < static_cast<int>(TDATA.size()); ++r) {
        std::string row = padTo(TDATA[static_cast<size_t>(r)], 37);
        int changed = 0;
        for (int c : {1, 4, 6}) {
            const std::string cell = padTo(grdTTFLTable.TextMatrix(r, c), 1).substr(0, 1);
            const size_t at = static_cast<size_t>(Columns[c].from);
            if (row.substr(at, 1) != cell) {
                row.replace(at, 1, cell);
                ++changed;
            }
        }
        row[0] = static_cast<char>(changed);
        TDATA[static_cast<size_t>(r)] = row;
        TCHG += changed;
    }
    if (kv::frmQRKWTTFL.get() == this) kv::frmQRKWTTFL.Unload();
}

void frmQRKWTTFL::BeginTableEdit() {
    if (edit_) return;
    grdTTFLTable.setEnabled(false);
    cmdButton[0].setCaption("Save Changes");
    cmdButton[1].setCaption("End");
    curRow_ = std::max(grdTTFLTable.TopRow(), 1);
    curCol_ = 1;
    if (grdTTFLTable.Rows() > 1) {
        grdTTFLTable.setRow(curRow_);
        grdTTFLTable.setCol(curCol_);
    }
    edit_ = true;
    grdTTFLTable.setEnabled(true);
    grdTTFLTable.SetFocus();
}

void frmQRKWTTFL::EndTableEdit() {
    if (!edit_) return;
    grdTTFLTable.setEnabled(false);
    cmdButton[0].setCaption("Change Table");
    cmdButton[1].setCaption("Return");
    edit_ = false;
    grdTTFLTable.setEnabled(true);
}

void frmQRKWTTFL::cmdButton_Click(int Index) {
    const std::string caption = cmdButton[Index].Caption();
    if (caption == "Change Table") {
        BeginTableEdit();
    } else if (caption == "Save Changes") {
        EndTableEdit();
        Hide();
    } else if (caption == "Return") {
        Hide();
    } else if (caption == "End") {
        EndTableEdit();
    }
}

void frmQRKWTTFL::moveTo(int row, int col) {
    const int last = grdTTFLTable.Rows() - 1;
    if (last < 1) return;
    curRow_ = std::clamp(row, 1, last);
    curCol_ = col;
    grdTTFLTable.setRow(curRow_);
    grdTTFLTable.setCol(curCol_);
    if (!grdTTFLTable.RowIsVisible(curRow_)) grdTTFLTable.setTopRow(std::max(1, curRow_ - 9));
}

void frmQRKWTTFL::grdTTFLTable_KeyPress(int& KeyAscii) {
    int key = KeyAscii;
    KeyAscii = 0;
    if (!edit_ || grdTTFLTable.Rows() < 2) return;
    edit_ = false;
    if (key >= 'a' && key <= 'z') key -= 32;
    const int col = grdTTFLTable.Col(), row = grdTTFLTable.Row();
    std::string cell;
    if (col == 1 && (key == ' ' || key == 'X')) {
        cell = std::string(1, static_cast<char>(key));
    } else if (col == 4 || col == 6) {
        if (key >= '0' && key <= '3') key = Levels[key - '0'];
        if (key == ' ' || key == '.' || key == ':' || key == '*')
            cell = std::string(1, static_cast<char>(key));
    }
    if (!cell.empty() && row >= 1) grdTTFLTable.setTextMatrix(row, col, cell);
    edit_ = true;
}

void frmQRKWTTFL::grdTTFLTable_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    const int key = KeyCode;
    KeyCode = 0;
    if (!edit_ || grdTTFLTable.Rows() < 2) return;
    edit_ = false;
    const int last = grdTTFLTable.Rows() - 1;
    int row = grdTTFLTable.Row(), col = grdTTFLTable.Col();
    bool leave = false;
    switch (key) {
    case vbKeyReturn:
    case vbKeyDown:
        if (row < last) ++row;
        break;
    case vbKeyEscape:
        leave = true;
        break;
    case vbKeyTab:
    case vbKeyRight:
        if (col == 1)
            col = 4;
        else if (col == 4)
            col = 6;
        else if (row < last) {
            col = 1;
            ++row;
        }
        break;
    case vbKeyLeft:
        if (col == 6)
            col = 4;
        else if (col == 4)
            col = 1;
        else if (row > 1) {
            col = 6;
            --row;
        }
        break;
    case vbKeyUp:
        if (row > 1) --row;
        break;
    case vbKeyPageDown: {
        const int top = grdTTFLTable.TopRow();
        if (grdTTFLTable.Rows() - top < 20)
            grdTTFLTable.setTopRow(top <= 10 ? 1 : std::max(1, grdTTFLTable.Rows() - 10));
        else
            grdTTFLTable.setTopRow(top + 10);
        if (row < grdTTFLTable.TopRow()) row = grdTTFLTable.TopRow();
        break;
    }
    case vbKeyPageUp: {
        const int top = std::max(1, grdTTFLTable.TopRow() - 10);
        grdTTFLTable.setTopRow(top);
        row = top + 9 <= last ? top + 9 : top;
        break;
    }
    default:
        break;
    }
    if (!editable(col)) col = curCol_;
    moveTo(row, col);
    if (leave) {
        edit_ = true;
        EndTableEdit();
        return;
    }
    edit_ = true;
    grdTTFLTable_RowColChange();
}

void frmQRKWTTFL::grdTTFLTable_RowColChange() {
    if (!edit_ || grdTTFLTable.Rows() < 2) return;
    edit_ = false;
    int row = grdTTFLTable.Row(), col = grdTTFLTable.Col();
    if (row == 0) row = 1;
    if (!editable(col)) {
        row = curRow_;
        col = curCol_;
    }
    moveTo(row, col);
    grdTTFLTable.SetFocus();
    edit_ = true;
}

} // namespace forms
} // namespace kv
