// The system table viewer's design, its list rows and the table layouts.
#include "dialogs/frmQRKWTABL.h"

#include "base/formbits.h"
#include "base/liststore.h"
#include "base/mainstate.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/viewergrid.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWTABL> frmQRKWTABL;

namespace forms {

namespace {

const char* const Section = "frmTABL";
constexpr int GridW = 9720;

struct Field {
    const char* heading;
    int length; // 255: the rest of the entry
};
struct Layout {
    const char* table;
    std::vector<Field> fields;
    std::vector<int> widths; // of columns 1 on; negative: GridW less that many twips
    std::string alignment;   // of columns 1 on: c, r or l
};

// W - n is written as -n.
const std::vector<Layout>& layouts() {
    static const std::vector<Layout> all = {
        {"TABLES", {{"TABLE", 8}, {"Description", 255}}, {1500, -2000}, "ll"},
        {"MONTHS", {{"  SEQ", 2}, {"    Description", 255}}, {800, -1300}, "cl"},
        {"GENDER",
         {{"SEQ", 1}, {"CODE", 1}, {"LABEL", 7}, {"   Description", 255}},
         {600, 500, 1200, -2300},
         "cccl"},
        {"DATEFMT", {{"CODE", 3}, {"MASK", 10}}, {700, 1500, -2700}, "ccl"},
        {"EVENTS", {{"CODE", 8}, {"TAG", 4}, {"   Description", 255}}, {1200, 700, -2400}, "ccl"},
        {"GROUPS", {{"CODE", 4}, {"       Description", 255}}, {800, -1300}, "cl"},
        {"REPORTS", {{"CODE", 4}, {"       Description", 255}}, {800, -1300}, "cl"},
        {"SINGLKEY", {{"SEQ", 2}, {"KEY", 1}, {"    Meaning", 255}}, {700, 700, -1900}, "ccl"},
        {"SOUNDEX", {{"CHR", 1}, {"KEY", 1}}, {700, 700, -1900}, "ccl"},
        {"UCTRAN", {{"CHR", 1}, {"UCTRAN", 1}}, {700, 700, -1900}, "ccl"},
        {"RELCODES",
         {{"SEQ", 2}, {"ABR", 3}, {"LABEL", 12}, {"   Description", 255}},
         {600, 800, 1300, -3200},
         "rccl"},
        {"RELRULES", {{"SEQ", 2}, {"   Description", 255}}, {800, -1300}, "cl"},
        {"PRINTERS",
         {{"PRINTER", 8},
          {"CODEBASE", 8},
          {"SYMBOLS", 8},
          {"FORMBASE", 8},
          {"   Description", 255}},
         {1200, 1200, 1200, 1200, -5300},
         "ccccl"},
        {"DATASETS",
         {{"CODE", 8}, {"GRP", 1}, {"    Description", 255}},
         {1200, 500, -2200},
         "ccl"},
        {"RPTFIELD",
         {{"CODE", 5}, {"G/F", 1}, {"LTH", 2}, {"USERNAME", 8}, {"   Description", 255}},
         {800, 600, 600, 1200, -3700},
         "ccccl"},
        {"RPTTABLE",
         {{"NAME", 8}, {"UserName", 8}, {"    Description", 255}},
         {1200, 1200, -2900},
         "ccl"},
        {"RPTOPTS",
         {{"CODE", 4}, {"EDIT", 2}, {"DEF", 3}, {"    Description", 255}},
         {1000, 800, 800, -3100},
         "cccl"},
        {"REFERENC", {{"SEQ", 2}, {"Imp", 2}, {"    Description", 255}}, {800, 800, -2100}, "ccl"},
        {"ALIGN",
         {{"SEQ", 1}, {"Abr", 1}, {"Label", 8}, {"    Description", 255}},
         {700, 700, 1200, -3100},
         "cccl"},
        {"GEDCOM",
         {{"CODE", 4},
          {"QRK", 2},
          {"2.0", 4},
          {"2.1", 4},
          {"5.0", 4},
          {"CUST", 4},
          {"    Description", 255}},
         {700, 500, 700, 700, 700, 700, -4500},
         "ccccccl"},
        {"MAILMERG", {{"CODE", 4}, {"TYPE", 4}, {"    Label", 255}}, {800, 800, -2100}, "ccl"},
        {"ERRMSGS", {{"CODE", 3}, {"   Error Description", 255}}, {800, -1300}, "cl"},
        {"WORKTYPE",
         {{"SEQ", 2}, {"File TYPE", 12}, {"    Description", 255}},
         {800, 1500, -2800},
         "ccl"},
        {"FILESTAT",
         {{"SEQ", 1}, {"File STATUS", 12}, {"    Description", 255}},
         {800, 1500, -2800},
         "ccl"},
        {"SORTSEQ", {{"Char", 1}, {"Seq", 255}}, {800, -1300}, "cl"},
    };
    return all;
}

const Layout& layoutOf(const std::string& name) {
    static const Layout other{"", {{"   TABLE DATA", 255}}, {-500}, "l"};
    for (const Layout& l : layouts())
        if (rtrim(name) == l.table) return l;
    return other;
}

int alignOf(char c) {
    return c == 'c' ? vbCenter : c == 'r' ? vbRightJustify : vbLeftJustify;
}

std::string rightNumber(long v, int width) {
    std::string t = numText(v);
    return t.size() >= static_cast<size_t>(width) ? t : std::string(width - t.size(), ' ') + t;
}

// The entries of a table slot in chain order.
std::vector<std::string> entriesOf(int slot) {
    if (slot < 1 || slot > TableCount) return {};
    return tableEntries(slot);
}

} // namespace

frmQRKWTABL::frmQRKWTABL() : Form("frmQRKWTABL") {
    setCaption("QRKWTABL - QRK Customization");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(10200, 4650);

    frameTABLES.setCaption("System TABLES");
    frameTABLES.Move(200, 120, 9960, 4380);
    frameTABLES.setVisible(false);
    const char* const labels[] = {"TABLE Definition File: ", "TABLE.TDF", "ENTRIES:", "File Size:"};
    const int lefts[] = {120, 3120, 4320, 6600}, widths[] = {2280, 1080, 960, 960};
    for (int i = 0; i < 4; ++i) {
        lblT[i].setContainer(&frameTABLES);
        lblT[i].setCaption(labels[i]);
        lblT[i].Move(lefts[i], 330, widths[i], 255);
    }
    TDFPFX.setContainer(&frameTABLES);
    TDFPFX.Move(2400, 300, 660, 300);
    TDFPFX.setAlignment(vbRightJustify);
    TDFPFX.setLocked(true);
    for (int i = 0; i < 2; ++i) {
        TDATA[i].setContainer(&frameTABLES);
        TDATA[i].Move(i == 0 ? 5280 : 7560, 300, 1000, 300);
        TDATA[i].setLocked(true);
    }
    grdTABLS.setContainer(&frameTABLES);
    grdTABLS.Move(120, 720, GridW, 2880);
    const char* const buttons[] = {"LOAD", "SAVE", "Print", "RETURN"};
    for (int i = 0; i < 4; ++i) {
        TCMD[i].setContainer(&frameTABLES);
        TCMD[i].setCaption(buttons[i]);
        TCMD[i].Move(120 + i * 1500, 3780, 1320, 420);
    }
    TCMD[3].setCancel(true);

    frameTABLE.setCaption("System TABLE");
    frameTABLE.Move(200, 120, 9960, 4380);
    frameTABLE.setVisible(false);
    const char* const labels2[] = {"Processing TABLE:", "# ENTRIES:", "Description:"};
    const int lefts2[] = {120, 3600, 120}, tops2[] = {330, 330, 690};
    for (int i = 0; i < 3; ++i) {
        lblT[4 + i].setContainer(&frameTABLE);
        lblT[4 + i].setCaption(labels2[i]);
        lblT[4 + i].Move(lefts2[i], tops2[i], 1560, 255);
    }
    TableNM.setContainer(&frameTABLE);
    TableNM.Move(1740, 300, 1320, 300);
    TableNM.setEnabled(false);
    TDATA[2].setContainer(&frameTABLE);
    TDATA[2].Move(5220, 300, 900, 300);
    TDATA[3].setContainer(&frameTABLE);
    TDATA[3].Move(1740, 660, 8040, 300);
    for (int i : {2, 3})
        TDATA[i].setLocked(true);
    grdTABL.setContainer(&frameTABLE);
    grdTABL.Move(120, 1080, GridW, 2580);
    TCMD[4].setContainer(&frameTABLE);
    TCMD[4].setCaption("RETURN");
    TCMD[4].Move(120, 3780, 1320, 420);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    grdTABLS.onDblClick = [this] { grdTABLS_DblClick(); };
    TCMD.onClick = [this](int i) { TCMD_Click(i); };
}

void frmQRKWTABL::Form_Load() {
    placeBelowMain(*this, Section, 1075);
    SetProgram("QRKTABL");
    if (CustomizeKind == "TABLS") {
        frameTABLES.setVisible(true);
        frameTABLES.setEnabled(true);
    }
    buildRows();
    ShowTABLES();
}

void frmQRKWTABL::Form_Unload(int& Cancel) {
    (void)Cancel;
    SaveSetting("QRKWIN", Section, "Top", numText(Top()));
    SaveSetting("QRKWIN", Section, "Left", numText(Left()));
}

void frmQRKWTABL::buildRows() {
    LoadTable("ALL", 0);
    const std::vector<std::string> descriptions = entriesOf(1);
    rows_.assign(static_cast<size_t>(std::max(TableCount, 0)) + 1, "");
    for (int i = 1; i <= TableCount; ++i) {
        const TableDirRec& d = TableDir[static_cast<size_t>(i)];
        std::string desc;
        for (const std::string& e : descriptions)
            if (left(e, 8) == padTo(TableDesc[static_cast<size_t>(i)].Name, 8)) {
                desc = e.size() > 8 ? e.substr(8) : "";
                break;
            }
        std::string row = padTo(TableDesc[static_cast<size_t>(i)].Name, 8);
        row += rightNumber(d.Flags & 127, 3);
        row += (d.Flags & 128) ? "+" : " ";
        row += rightNumber(TableDesc[static_cast<size_t>(i)].Count, 3);
        row += rtrim(desc);
        rows_[static_cast<size_t>(i)] = row;
    }
}

void frmQRKWTABL::ShowTABLES() {
    setUpViewerGrid(grdTABLS, 26, 250, vbRightJustify,
                    {{"TABLE", 1000, vbCenter},
                     {"CHG", 600, vbCenter},
                     {"SIZE", 700, vbCenter},
                     {"DESCRIPTION", GridW - 2550, vbLeftJustify}});
    grdTABLS.setFixedAlignment(4, vbCenter);
    TDFPFX.setText(rtrim(Config.TdfPrefix));
    TDATA[0].setText(numText(TableFileHdr.EntryCount));
    TDATA[1].setText(numText(TableFileHdr.FileLen));
    const int n = TableCount >= 1 ? TableDesc[1].Count : 0;
    if (grdTABLS.Rows() < n + 1) grdTABLS.setRows(n + 1);
    for (int r = 1; r <= n && r < static_cast<int>(rows_.size()); ++r) {
        const std::string& row = rows_[static_cast<size_t>(r)];
        grdTABLS.setTextMatrix(r, 0, numText(r));
        grdTABLS.setTextMatrix(r, 1, rtrim(mid(row, 1, 8)));
        grdTABLS.setTextMatrix(r, 2, trim(mid(row, 9, 3)));
        grdTABLS.setTextMatrix(r, 3, trim(mid(row, 12, 4)));
        grdTABLS.setTextMatrix(r, 4, rtrim(mid(row, 16, 45)));
    }
    grdTABLS.setEnabled(true);
}

void frmQRKWTABL::grdTABLS_DblClick() {
    const int r = grdTABLS.MouseRow() > 0 ? grdTABLS.MouseRow() : grdTABLS.Row();
    const int c = grdTABLS.MouseRow() > 0 ? grdTABLS.MouseCol() : grdTABLS.Col();
    if (r < 1 || c != 1 || r > TableCount) return;
    chosen_ = r;
    chosenDesc_ = rtrim(grdTABLS.TextMatrix(r, 4));
    ShowTABLE();
}

void frmQRKWTABL::ShowTABLE() {
    if (chosen_ < 1 || chosen_ > TableCount) return;
    frameTABLES.setVisible(false);
    frameTABLE.setVisible(true);
    const ListHdr desc = TableDesc[static_cast<size_t>(chosen_)];
    TableNM.setText(rtrim(desc.Name));
    TDATA[2].setText(numText(desc.Count));
    TDATA[3].setText(chosenDesc_);
    const Layout& l = layoutOf(desc.Name);
    std::vector<GridColumn> columns;
    for (size_t i = 0; i < l.widths.size(); ++i) {
        const int w = l.widths[i] < 0 ? GridW + l.widths[i] : l.widths[i];
        columns.push_back({i < l.fields.size() ? l.fields[i].heading : "", w,
                           alignOf(i < l.alignment.size() ? l.alignment[i] : 'l')});
    }
    setUpViewerGrid(grdTABL, desc.Count + 1, 500, vbCenter, columns);
    int r = 1;
    for (const std::string& e : entriesOf(chosen_)) {
        if (r >= grdTABL.Rows()) break;
        size_t at = 0;
        for (size_t f = 0; f < l.fields.size(); ++f) {
            const size_t len = l.fields[f].length == 255 ? std::string::npos
                                                         : static_cast<size_t>(l.fields[f].length);
            std::string part = at < e.size() ? e.substr(at, len) : "";
            grdTABL.setTextMatrix(r, static_cast<int>(f) + 1, rtrim(part));
            if (len == std::string::npos) break;
            at += len;
        }
        ++r;
    }
    grdTABL.setEnabled(true);
}

void frmQRKWTABL::TCMD_Click(int Index) {
    if (Index == 3) {
        if (Form* m = mainWindow())
            if (m->Visible() && m->Enabled()) m->SetFocus();
        kv::frmQRKWTABL.Unload();
    } else if (Index == 4) {
        frameTABLE.setVisible(false);
        frameTABLES.setVisible(true);
    }
}

} // namespace forms
} // namespace kv
