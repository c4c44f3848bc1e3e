// The report run form: its design, the setup choice, Print, Return and Cancel. The printer
// setup, the destination and the option grid are the run form parts it shares with the
// utility run form (runformparts.h).
#include "output/frmQRKWRPgm.h"

#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/programentry.h"
#include "base/state.h"
#include "forms/frmQRKWRelW.h"
#include "forms/frmQRKWSlct.h"
#include "output/frmQRKWNdWk.h"
#include "output/optvalues.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/setupstore.h"
#include "store/workfile.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWRPgm> frmQRKWRPgm;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmRPGM";
const char* const BaseCaption = "QRKWRPT - Print Report/Chart";

struct ProgramRow {
    const char* code;
    const char* title;
    const char* workFile; // nullptr: the button is disabled
};
const ProgramRow Programs[] = {
    {"RELR", "Ancestor/Descendant/Relative Report Program", "WorkFile"},
    {"GRPR", "Family Group Report Program", "Select"},
    {"REGR", "Register Report Program", "WorkFile"},
    {"ACHT", "Ancestor Chart Program", "WorkFile"},
    {"VBOX", "Vertical Box Chart Program", nullptr},
    {"HBOX", "Horizontal Box Chart Program", "NodeFile"},
    {"LIST", "Search/Select/LIST Program", "Select"},
    {"FILE", "File Setup Program", nullptr},
    {"PRTC", "Printer Setup Program", nullptr},
    {"RPIX", "Report Index Program", nullptr},
};

const ProgramRow* programRow(const std::string& code) {
    for (const ProgramRow& p : Programs)
        if (padTo(code, 4) == p.code) return &p;
    return nullptr;
}

int reportIndex() {
    const int r = SysState.ReportIndex;
    return r >= 1 && r < static_cast<int>(ReportDir.size()) ? r : 0;
}

} // namespace

frmQRKWRPgm::frmQRKWRPgm() : Form("frmQRKWRPgm") {
    setCaption(BaseCaption);
    setBorderStyle(vbFixedSingle);
    setMaxButton(false);
    setClientSize(7200, 5160);

    lblSetup.setCaption("Report Setup:");
    lblSetup.Move(120, 150, 1300, 255);
    RPSetup.setStyle(vbComboDropDownList);
    RPSetup.Move(1500, 120, 1100, 315);
    RPDesc.Move(2700, 120, 4380, 315);
    lblPrinter.setCaption("Printer Setup:");
    lblPrinter.Move(120, 570, 1300, 255);
    PRTSetup.setStyle(vbComboDropDownList);
    PRTSetup.setSorted(true);
    PRTSetup.Move(1500, 540, 2200, 315);
    cmdCHANGE.setCaption("Change");
    cmdCHANGE.Move(3800, 520, 1000, 360);
    PRTDesc.Move(1500, 930, 5580, 315);
    lblDest.setCaption("Destination:");
    lblDest.Move(120, 1380, 1300, 255);
    PRTDest.setStyle(vbComboDropDownList);
    PRTDest.Move(1500, 1350, 1100, 315);
    PRTDest.AddItem("Screen");
    PRTDest.AddItem("Printer");
    PRTDest.AddItem("File");
    RFDest.Move(2700, 1350, 2100, 315);
    cmdRFBrowse.setCaption("Browse");
    cmdRFBrowse.Move(4900, 1330, 1000, 360);
    cmdRFBrowse.setEnabled(false);
    cmdRFView.setCaption("View");
    cmdRFView.Move(6000, 1330, 1080, 360);
    grdOPTIONS.Move(120, 1800, 6960, 2700);
    grdOPTIONS.setFontName("MS LineDraw");
    grdOPTIONS.setCols(3);
    grdOPTIONS.setEnabled(false);
    grdOPTIONS.setHighLight(false);
    const char* const buttons[] = {"Options", "WorkFile", "Print", "Return", "Cancel"};
    CommandButton* row[] = {&cmdOptions, &cmdWorkFile, &cmdPrint, &cmdRETURN, &cmdCANCEL};
    for (int i = 0; i < 5; ++i) {
        row[i]->setCaption(buttons[i]);
        row[i]->Move(120 + i * 1400, 4620, 1280, 420);
    }
    cmdRETURN.setDefault(true);
    cmdCANCEL.setCancel(true);
    for (TextBox* t : {&RPDesc, &PRTDesc, &RFDest})
        t->setFontName("MS LineDraw");
    RPDesc.setLocked(true);
    PRTDesc.setLocked(true);
    RPDesc.setTabStop(false);
    PRTDesc.setTabStop(false);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onQueryUnload = [this](int& c, int m) { Form_QueryUnload(c, m); };
    onUnload = [this](int& c) { Form_Unload(c); };
    RPSetup.onClick = [this] {
        if (!quiet_) RPSetup_Click();
    };
    // The printer setup, destination and option grid handlers are those of the run form
    // parts.
    PRTSetup.onClick = [this] { output_.printerClick(); };
    PRTDest.onClick = [this] { output_.destClick(); };
    RFDest.onChange = [this] { output_.fileChange(); };
    RFDest.onKeyPress = [this](int& k) { output_.fileKeyPress(k); };
    RFDest.onGotFocus = [this] { output_.fileGotFocus(); };
    RFDest.onLostFocus = [this] { output_.fileLostFocus(); };
    cmdRFBrowse.onClick = [this] { output_.browse(); };
    cmdRFView.onClick = [this] { output_.view(); };
    cmdCHANGE.onClick = [this] { output_.change(); };
    cmdOptions.onClick = [this] { cmdOptions_Click(); };
    cmdWorkFile.onClick = [this] { cmdWorkFile_Click(); };
    cmdPrint.onClick = [this] { cmdPrint_Click(); };
    cmdRETURN.onClick = [this] { cmdRETURN_Click(); };
    cmdCANCEL.onClick = [this] { cmdCANCEL_Click(); };
    grdOPTIONS.onRowColChange = [this] { options_.rowColChange(); };
    grdOPTIONS.onKeyPress = [this](int& k) { options_.keyPress(k); };
    options_.locked = {&RPSetup,     &PRTSetup,  &PRTDest,     &cmdCANCEL, &cmdCHANGE,
                       &cmdRFBrowse, &cmdRFView, &cmdWorkFile, &cmdPrint};
    options_.cancel = [this] { cmdCANCEL_Click(); };
    output_.beforeAction = [this] { endEditing(); };
}

// ---- loading and closing ----

void frmQRKWRPgm::Form_Load() {
    setFormBit("frmQRKWRPgm", true);
    int top = static_cast<int>(GetSettingInt(App, Section, "TOP", 0));
    int leftPos = static_cast<int>(GetSettingInt(App, Section, "Left", 0));
    if (top == 0) {
        // Below the main menu's top and centred on it.
        const Form* m = mainWindow();
        const int mTop = m ? m->Top() : 0, mLeft = m ? m->Left() : 0;
        const int mWidth = m ? m->Width() : Screen.Width();
        top = m ? mTop + 1075 : std::max(0, (Screen.Height() - Height()) / 2);
        leftPos = std::max(1, mLeft + (mWidth - Width()) / 2);
    }
    Move(leftPos, top);

    // Disabled while the printer setup form is open.
    cmdCHANGE.setEnabled(!formBitSet("frmQRKWPrinter"));

    showProgram();

    output_.load();
}

void frmQRKWRPgm::showProgram() {
    const ProgramRow* p = programRow(ProgramCode);
    setCaption(p ? std::string("QRKWRPT - ") + p->title : BaseCaption);
    cmdWorkFile.setCaption(p && p->workFile ? p->workFile : "WorkFile");
    cmdWorkFile.setEnabled(p && p->workFile);
}

void frmQRKWRPgm::Form_Activate() {
    output_.refresh();
}

void frmQRKWRPgm::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The close box commits a value being typed, as every other action does.
    endEditing();
}

void frmQRKWRPgm::Form_Unload(int& Cancel) {
    for (int i = 0; i < RPSetup.ListCount(); ++i)
        FreeRptDef(RPSetup.List(i));
    ProgramCode = "";
    ReportCode = "";
    setFormBit("frmQRKWRPgm", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    Form* next = nullptr;
    for (const char* name : {"frmQRKWINDX", "frmQRKWPrinter", "frmQRKWFFDF"})
        if (formBitSet(name) && (next = loadedForm(name))) break;
    if (next) next->setEnabled(true);
    if (!next) next = mainWindow();
    if (next && next != this && next->Visible() && next->Enabled()) next->SetFocus();
}

void frmQRKWRPgm::closeForm() {
    kv::frmQRKWRPgm.Unload();
}

// ---- report setup ----

void frmQRKWRPgm::RPSetup_Click() {
    endEditing();
    pickReportCode(RPSetup, quiet_);
    showProgram();
    options_.showSetup(RPDesc);
}

void frmQRKWRPgm::RptOptUPDATE() {
    options_.update();
}

void frmQRKWRPgm::cmdOptions_Click() {
    if (options_.editing()) {
        endEditing();
        SaveRptOptions();
        return;
    }
    options_.start();
}

// ---- the buttons ----

void frmQRKWRPgm::cmdWorkFile_Click() {
    endEditing();
    // The selection form and the node work file form disable this form while they are open.
    if (cmdWorkFile.Caption() == "WorkFile") {
        // A report works from the setup's base person until the form names another.
        if (WorkBaseId <= 0) WorkBaseId = CurSetup.BaseId;
        BUILD(RelKind);
    }
    else if (cmdWorkFile.Caption() == "Select")
        kv::frmQRKWSlct.Show();
    else if (cmdWorkFile.Caption() == "NodeFile")
        kv::frmQRKWNdWk.Show();
}

void frmQRKWRPgm::cmdPrint_Click() {
    endEditing();
    if (!programRow(ProgramCode)) return;
    // The setup chosen here is the current report, whatever ran since.
    const int r = reportIndex();
    if (!rtrim(ReportCode).empty() && (r == 0 || ReportDir[r].Code != padTo(ReportCode, 4))) {
        LoadRptDef(ReportCode);
        BuildRptOptions();
    }
    callProgramEntry(ProgramCode, "PRINT");
}

void frmQRKWRPgm::cmdRETURN_Click() {
    if (options_.editing()) {
        endEditing();
        return;
    }
    closeForm();
}

void frmQRKWRPgm::cmdCANCEL_Click() {
    ReplyKey = 27;
    LastReply = std::string(1, '\x1B');
    if (!options_.editing()) {
        closeForm();
        return;
    }
    if (options_.hasTyped()) {
        options_.dropTyped();
        return;
    }
    endEditing();
}

} // namespace forms
} // namespace kv
