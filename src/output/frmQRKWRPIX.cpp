// The report index form: the files the report index needs, checked when the form opens and
// whenever the user locates another one, and the hand-over to the report index program.
#include "output/frmQRKWRPIX.h"

#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/programentry.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "forms/frmQRKWRelW.h"
#include "output/reffile.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <cstdlib>

namespace kv {

FormRef<forms::frmQRKWRPIX> frmQRKWRPIX;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmRPIX";
constexpr int GridTop = 2280, GridWidth = 11400, FormWidth = 11640;

std::string rightIn(const std::string& text, int width) {
    return static_cast<int>(text.size()) >= width
               ? text
               : std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

} // namespace

frmQRKWRPIX::frmQRKWRPIX() : Form("frmQRKWRPIX") {
    setCaption("RPIX Report Index Preparation ");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(FormWidth, GridTop + 5 * 300 + 600);

    const int rowH = 300;
    Label[0].setCaption("Reference File");
    Label[0].Move(120, 150, 1500, 255);
    txtFILE[0].Move(1680, 120, 3600, rowH);
    cmdLOCATE.setCaption("Locate");
    cmdLOCATE.Move(5400, 120, 1000, rowH);
    const char* counts[4] = {"# Reports=", "# IDs=", "# Refs=", "Last Page="};
    for (int i = 0; i < 4; ++i) {
        Label[i + 1].setCaption(counts[i]);
        Label[i + 1].Move(6600 + i * 1260, 150, 780, 255);
        Label[i + 1].setAlignment(1);
        Data[i + 1].Move(7400 + i * 1260, 150, 440, 255);
    }
    Label[5].setCaption("Relation File");
    Label[5].Move(120, 570, 1500, 255);
    txtFILE[1].Move(1680, 540, 3600, rowH);
    cmdCREATE.setCaption("Create");
    cmdCREATE.Move(5400, 540, 1000, rowH);
    Label[6].setCaption("Relationships in the index report are relative to");
    Label[6].Move(120, 990, 4200, 255);
    Label[7].Move(4380, 990, 5400, 255);
    Label[8].setCaption("Index File");
    Label[8].Move(120, 1410, 1500, 255);
    txtFILE[2].Move(1680, 1380, 3600, rowH);
    cmdBROWSE.setCaption(">");
    cmdBROWSE.Move(5400, 1380, 375, rowH);
    IndexMSG.setCaption("Error Opening Index File");
    IndexMSG.Move(6000, 1410, 3000, 255);
    IndexMSG.setVisible(false);
    for (int i = 0; i < 3; ++i) {
        txtFILE[i].setLocked(true);
        txtFILE[i].setTabStop(false);
    }
    cmdCONTINUE.setCaption("Continue");
    cmdCONTINUE.Move(7800, 1800, 1500, 360);
    cmdCONTINUE.setDefault(true);
    cmdEXIT.setCaption("Exit");
    cmdEXIT.Move(9600, 1800, 1500, 360);
    cmdEXIT.setCancel(true);
    grdRL.Move(120, GridTop, GridWidth, 5 * 300);
    grdRL.setHighLight(false); // a list to read: no row is picked

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cmdLOCATE.onClick = [this] { cmdLOCATE_Click(); };
    cmdBROWSE.onClick = [this] { cmdBROWSE_Click(); };
    cmdCREATE.onClick = [this] { cmdCREATE_Click(); };
    cmdCONTINUE.onClick = [this] { cmdCONTINUE_Click(); };
    cmdEXIT.onClick = [this] { cmdEXIT_Click(); };
}

void frmQRKWRPIX::Form_Load() {
    setFormBit("frmQRKWRPIX", true);
    placeBelowMain(*this, Section, 1075);
    CheckRefFILE();
    LayoutReportGrid();
    if (RefFileOpen) ShowRptLIST();
    txtFILE[1].setText(rtrim(FileNames[7]));
    Label[7].setCaption("");
    OpenWorkFile("READQ", 3);
    RelFileOpen = RetCode == -1 ? -1 : 0;
    ShowRelBASE();
    CheckNdxFILE();
}

void frmQRKWRPIX::Form_Unload(int& Cancel) {
    (void)Cancel;
    setFormBit("frmQRKWRPIX", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    mainChangeEnable();
}

void frmQRKWRPIX::CheckRefFILE() {
    txtFILE[0].setText(rtrim(FileNames[9]));
    OpenRefFile("READQ");
    RefFileOpen = RetCode == -1 ? -1 : 0;
    if (RefFileOpen) {
        GridReports = ReferenceHeader.Reports;
        const int v[4] = {ReferenceHeader.Reports, ReferenceHeader.Persons,
                          static_cast<int>(ReferenceHeader.Refs), ReferenceHeader.LastPage};
        for (int i = 0; i < 4; ++i)
            Data[i + 1].setCaption(numText(v[i]));
    } else {
        GridReports = 0;
        for (int i = 1; i <= 4; ++i)
            Data[i].setCaption("");
    }
}

void frmQRKWRPIX::LayoutReportGrid() {
    const int rows = GridReports + 3;
    grdRL.setRows(rows);
    grdRL.setCols(9);
    grdRL.setFixedRows(1);
    grdRL.setFixedCols(1);
    const int widths[9] = {250, 700, GridWidth - 7450, 1200, 800, 700, 950, 550, 550};
    for (int c = 0; c < 9; ++c)
        grdRL.setColWidth(c, widths[c]);
    for (int r = 0; r < rows; ++r) {
        grdRL.setRowHeight(r, 286);
        for (int c = 0; c < 9; ++c)
            grdRL.setTextMatrix(r, c, "");
        if (r > 0) grdRL.setTextMatrix(r, 0, numText(r));
    }
    const char* heads[9] = {"",           " CODE", "          Report Title", "    Date  ",
                            "  Time    ", " #IDs", "  #Refs",                " Bgn",
                            " End"};
    for (int c = 1; c < 9; ++c)
        grdRL.setTextMatrix(0, c, heads[c]);
    grdRL.setTextMatrix(1, 1, " TOCR");
    grdRL.setTextMatrix(1, 2, "Table of Contents");
    grdRL.setHeight(rows * 300);
    setClientSize(FormWidth, GridTop + rows * 300 + 600);
}

void frmQRKWRPIX::ShowRptLIST() {
    IndexFirstPage = 0;
    int32_t next = 0;
    for (int i = 1; i <= GridReports; ++i) {
        const int row = i + 1;
        grdRL.setTextMatrix(row, 1, rightIn(rtrim(RefReport.Code), 5));
        grdRL.setTextMatrix(row, 2, rtrim(left(RefReport.Title, 55)));
        grdRL.setTextMatrix(row, 3, " " + DateFieldText(RefReport.MonthDay, RefReport.Year));
        grdRL.setTextMatrix(row, 4, " " + TimeText(RefReport.Time));
        grdRL.setTextMatrix(row, 5, rightIn(numText(RefReport.Persons), 5));
        grdRL.setTextMatrix(row, 6, rightIn(numText(RefReport.Refs), 7));
        grdRL.setTextMatrix(row, 7, rightIn(numText(RefReport.FirstPage), 4));
        grdRL.setTextMatrix(row, 8, rightIn(numText(RefReport.LastPage), 4));
        IndexFirstPage = RefReport.LastPage + 1;
        next = RefReport.End;
        // The open checked every report's bounds; a header past the data ends the list.
        if (i < GridReports) {
            if (next < RefFileHeaderLen || next + RefReportHeaderLen > ReferenceHeader.End) break;
            RefReport = decodeRefReportHeader(getBytesExact(
                RefFileNo, static_cast<long long>(next) + 1, RefReportHeaderLen));
        }
    }
}

void frmQRKWRPIX::ShowRelBASE() {
    RelBaseName.clear();
    if (RelFileOpen) {
        WorkBaseId = std::abs(AncestorBuf.PersonId);
        OpenFamilyFile("READ");
        if (RetCode == -1) {
            GetNameRec(WorkBaseId);
            if (RetCode == -1) RelBaseName = rtrim(FormatName(1));
        }
    }
    Label[7].setCaption(RelBaseName);
    const int row = GridReports + 2;
    grdRL.setTextMatrix(row, 1, rightIn("NDXR", 5));
    grdRL.setTextMatrix(row, 2, "Report Index produced for " + RelBaseName);
    if (RefFileOpen) grdRL.setTextMatrix(row, 7, rightIn(numText(IndexFirstPage), 4));
}

void frmQRKWRPIX::CheckNdxFILE() {
    txtFILE[2].setText(rtrim(FileNames[4]));
    OpenIndexFile("CHECKQ");
    IndexFileOk = RetCode == -1 ? -1 : 0;
    IndexMSG.setVisible(!IndexFileOk);
    grdRL.setRow(1);
    grdRL.setCol(2);
    grdRL.setEnabled(false);
    Show();
}

void frmQRKWRPIX::cmdLOCATE_Click() {
    LOCATE("RPTREF", "FILE");
    CheckRefFILE();
    LayoutReportGrid();
    if (RefFileOpen) ShowRptLIST();
    ShowRelBASE();
}

void frmQRKWRPIX::cmdBROWSE_Click() {
    LOCATE("INDEX", "FILE");
    CheckNdxFILE();
}

void frmQRKWRPIX::cmdCREATE_Click() {
    closeFile(WorkFileNo);
    BUILD(3);
    OpenWorkFile("READQ", 3);
    RelFileOpen = RetCode == -1 ? -1 : 0;
    txtFILE[1].setText(rtrim(FileNames[7]));
    ShowRelBASE();
}

void frmQRKWRPIX::cmdCONTINUE_Click() {
    if (!RefFileOpen) {
        ShowMsg("Cannot CONTINUE without Reference File");
        return;
    }
    if (!IndexFileOk) {
        ShowMsg("Cannot CONTINUE without Valid INDEX File");
        return;
    }
    closeAll();
    callProgramEntry("RPIX", "INIT");
}

void frmQRKWRPIX::cmdEXIT_Click() {
    closeAll();
    Unload();
}

} // namespace forms
} // namespace kv
