// The utility run form: its design and counter frames, the setup choice with the processing
// setup first, the buttons by caption, the counters of ShowStats, and the select file of the
// persons a validation flagged. The printer setup, the destination and the option grid are
// the run form parts it shares with the report run form (runformparts.h).
#include "output/frmQRKWUPgm.h"

#include "base/formbits.h"
#include "base/msg.h"
#include "base/programentry.h"
#include "base/state.h"
#include "output/optvalues.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/selectfile.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWUPgm> frmQRKWUPgm;
std::function<void()> ShowSelectionForm;
std::vector<int> ErrorFlags;

namespace {
const bool registered = (registerStateReset([] { ErrorFlags.clear(); }), true);
} // namespace

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmUPGM";
const char* const BaseCaption = "QRKWUTIL - Utility Program";
constexpr int FormWidth = 7200, FormHeight = 4500, TallHeight = 4920;
constexpr int StatsTop = 1550, StatsLeft = 1440;

struct UtilityRow {
    const char* code;
    const char* title;
};
const UtilityRow Utilities[] = {
    {"GDCM", "GEDCOM Import/Export Program"},
    {"MLMG", "MailMerge Export Program"},
    {"TTFL", "Tiny Tafel Program"},
    {"VLDT", "File Validation Program"},
};

const UtilityRow* utilityRow(const std::string& code) {
    for (const UtilityRow& u : Utilities)
        if (padTo(code, 4) == u.code) return &u;
    return nullptr;
}

const char* const GedcomLabels[] = {"",
                                    "Name Records",
                                    "Places  (Birth, Marriage, Death)",
                                    "Spouse Records",
                                    "Education Records",
                                    "Work Records",
                                    "Military Records",
                                    "Medical Records",
                                    "Event Records",
                                    "Address Records",
                                    "Comment Records",
                                    "INDI",
                                    "FAMI",
                                    "Lines"};
const char* const MailLabels[] = {"MailMerge File Records",
                                  "Combined Records",
                                  "Name Records",
                                  "Marriages",
                                  "Dates     (Birth/Marriage/Death)",
                                  "Places    (Birth/Marriage/Death)",
                                  "Residence Address"};
const char* const PointerLabels[] = {"",
                                     "Name Record Errors",
                                     "Spouse Record Errors",
                                     "Address Record Errors",
                                     "Comment Record Errors",
                                     "Event Record Errors",
                                     "Miscellaneous Record Errors",
                                     "Duplicate References",
                                     "Unreferenced Records",
                                     "Other Errors",
                                     "TOTAL Errors",
                                     "# IDs",
                                     "in Err"};
const char* const DataLabels[] = {"",
                                  "Invalid Dates",
                                  "Age/Spouse Age",
                                  "Age at Marriage",
                                  "Age at Birth of Child",
                                  "Unmarried Parents",
                                  "Blank Marriage Record",
                                  "Father-Child Surname",
                                  "Sex Code/Spouse Sex Code",
                                  "Sex Code of Parent",
                                  "TOTAL Errors",
                                  "# IDs",
                                  "in Err"};
const char* const CompareLabels[] = {"",
                                     "Surname",
                                     "Given Name",
                                     "Sex Code",
                                     "Date: Birth",
                                     "Date: Marriage",
                                     "Date: Death",
                                     "Place: Birth",
                                     "Place: Death"};
const char* const GroupLabels[] = {
    "Group #1:", "Group #2:", "Minimum Matched Group Size:", "Matches:", "Groups:"};

constexpr int RowH = 285, BoxW = 650, FrameWidth = 5580;

// A counter: its label and its right-aligned box in a frame, at a row of a column.
void placeCounter(Label& label, TextBox& box, Frame& frame, const char* text, int x, int y,
                  int labelW, int labelH = 255) {
    label.setContainer(&frame);
    label.setCaption(text);
    label.setWordWrap(true);
    label.Move(x, y + 30, labelW, labelH);
    box.setContainer(&frame);
    box.setLocked(true);
    box.setTabStop(false);
    box.setAlignment(vbRightJustify);
    box.Move(x + labelW + 45, y, BoxW, RowH);
}

} // namespace

frmQRKWUPgm::frmQRKWUPgm() : Form("frmQRKWUPgm") {
    setCaption(BaseCaption);
    setBorderStyle(vbFixedSingle);
    setMaxButton(false);
    Move(0, 0, FormWidth, FormHeight);
    setTakesInputWhileBusy(true); // Cancel and Return work while a utility runs

    lblSetup.setCaption("Setup:");
    lblSetup.Move(120, 120, 1250, 255);
    UPSetup.setStyle(vbComboDropDownList);
    UPSetup.Move(1440, 90, 1000, 315);
    RPDesc.Move(2520, 90, StatsLeft + FrameWidth - 2520, 315);
    lblPrinter.setCaption("Printer Setup:");
    lblPrinter.Move(120, 480, 1250, 255);
    PRTSetup.setStyle(vbComboDropDownList);
    PRTSetup.setSorted(true);
    PRTSetup.Move(1440, 450, 2000, 315);
    cmdCHANGE.setCaption("Change");
    cmdCHANGE.Move(3540, 430, 1000, 360);
    PRTDesc.Move(StatsLeft, 810, FrameWidth, 315);
    lblDest.setCaption("Destination:");
    lblDest.Move(120, 1200, 1250, 255);
    PRTDest.setStyle(vbComboDropDownList);
    PRTDest.Move(1440, 1170, 1000, 315);
    PRTDest.AddItem("Screen");
    PRTDest.AddItem("Printer");
    PRTDest.AddItem("File");
    RFDest.Move(2520, 1170, 1500, 315);
    cmdRFBrowse.setCaption("Browse");
    cmdRFBrowse.Move(4080, 1150, 850, 360);
    cmdRFBrowse.setEnabled(false);
    cmdRFView.setCaption("View");
    cmdRFView.Move(4980, 1150, 840, 360);
    grdOPTIONS.Move(StatsLeft, StatsTop, FrameWidth, 2430);
    grdOPTIONS.setFontName("MS LineDraw");
    grdOPTIONS.setCols(3);
    grdOPTIONS.setEnabled(false);
    grdOPTIONS.setHighLight(false);
    const char* const captions[] = {"Options", "Select", "Process", "Counters", "Return", "Save"};
    for (int i = 0; i < 6; ++i) {
        CMDButton[i].setCaption(captions[i]);
        CMDButton[i].Move(120, StatsTop + i * 420 + (i == 5 ? 420 : 0), 1200, 380);
    }
    CMDButton[3].setEnabled(false);
    CMDButton[5].setVisible(false);
    CMDButton[4].setDefault(true);
    cmdCANCEL.setCaption("Cancel");
    cmdCANCEL.Move(120, StatsTop + 5 * 420, 1200, 380);
    cmdCANCEL.setCancel(true);
    for (TextBox* t : {&RPDesc, &PRTDesc, &RFDest})
        t->setFontName("MS LineDraw");
    RPDesc.setLocked(true);
    PRTDesc.setLocked(true);
    RPDesc.setTabStop(false);
    PRTDesc.setTabStop(false);
    layoutCounters();

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onQueryUnload = [this](int& c, int m) { Form_QueryUnload(c, m); };
    onUnload = [this](int& c) { Form_Unload(c); };
    UPSetup.onClick = [this] {
        if (!quiet_) UPSetup_Click();
    };
    CMDButton.onClick = [this](int i) { CMDButton_Click(i); };
    cmdCANCEL.onClick = [this] { cmdCANCEL_Click(); };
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
    grdOPTIONS.onRowColChange = [this] { options_.rowColChange(); };
    grdOPTIONS.onKeyPress = [this](int& k) { options_.keyPress(k); };
    options_.locked = {&UPSetup,   &PRTSetup,     &cmdCHANGE,   &cmdRFBrowse,
                       &cmdRFView, &CMDButton[1], &CMDButton[2]};
    options_.cancel = [this] { cmdCANCEL_Click(); };
    options_.ended = [this] {
        if (CMDButton[2].Caption() == "Show Table") CMDButton[2].setCaption("Build Table");
    };
    output_.extension = ".RPT";
    output_.reselectResetsDest = false;
    output_.browseEnablesBox = true;
    output_.beforeAction = [this] { endEditing(); };
}

void frmQRKWUPgm::layoutCounters() {
    // The mail-merge frame fits the form's own height; the others have the taller form.
    for (Frame* f : {&GCStats, &MMStats, &PVStats, &DVStats, &DDStats}) {
        f->setCaption("Counters");
        f->Move(StatsLeft, StatsTop, FrameWidth, f == &MMStats ? 2700 : 2900);
        f->setVisible(false);
    }
    DDStats.setCaption("Duplicate Data Summary");

    // Two columns: counters 1 to 7 on the left (the places label on two lines), 8 to 13 on
    // the right.
    constexpr int Step = 330, Left = 90, Right = 2900;
    for (int i = 1; i <= 13; ++i) {
        if (i <= 7) {
            const int y = 300 + (i - 1) * Step + (i > 2 ? 150 : 0);
            placeCounter(GCLbl[i], GCValue[i], GCStats, GedcomLabels[i], Left, y, 2000,
                         i == 2 ? 420 : 240);
        } else {
            placeCounter(GCLbl[i], GCValue[i], GCStats, GedcomLabels[i], Right,
                         300 + (i - 8) * Step, 1900);
        }
    }
    for (int i = 0; i <= 6; ++i)
        placeCounter(MMLbl[i], MMValue[i], MMStats, MailLabels[i], Left, 300 + i * Step, 3900);
    // Two columns of six; the long validation labels take two lines.
    for (int i = 1; i <= 12; ++i) {
        const bool leftCol = i <= 6;
        const int y = 300 + (leftCol ? i - 1 : i - 7) * 430;
        const int x = leftCol ? Left : Right, w = leftCol ? 2000 : 1900;
        placeCounter(PVLbl[i], PVValue[i], PVStats, PointerLabels[i], x, y, w, 420);
        placeCounter(DVLbl[i], DVValue[i], DVStats, DataLabels[i], x, y, w, 420);
    }
    lblCompare.setContainer(&DDStats);
    lblCompare.setCaption("Compare Fields");
    lblCompare.Move(Left, 270, 3000, 255);
    for (int i = 1; i <= 8; ++i) {
        DDCheck[i].setContainer(&DDStats);
        DDCheck[i].setCaption(CompareLabels[i]);
        DDCheck[i].Move(Left + (i - 1) / 4 * 1760, 540 + (i - 1) % 4 * 300, 1700, 255);
        DDCheck[i].setEnabled(false);
    }
    lblGroupSize.setContainer(&DDStats);
    lblGroupSize.setCaption("Comparison Group Size");
    lblGroupSize.Move(3700, 270, 1850, 255);
    for (int i = 10; i <= 14; ++i) {
        if (i <= 11)
            placeCounter(DDLbl[i], DDValue[i], DDStats, GroupLabels[i - 10], 3700,
                         540 + (i - 10) * Step, 900);
        else
            placeCounter(DDLbl[i], DDValue[i], DDStats, GroupLabels[i - 10], Left,
                         1860 + (i - 12) * Step, 2700);
    }
}

// ---- loading and closing ----

void frmQRKWUPgm::Form_Load() {
    setFormBit("frmQRKWUPgm", true);
    int top = static_cast<int>(GetSettingInt(App, Section, "TOP", 0));
    int leftPos = static_cast<int>(GetSettingInt(App, Section, "Left", 0));
    if (top == 0) {
        // Below the main menu's top and centred on it.
        const Form* m = mainWindow();
        const int mTop = m ? m->Top() : 0, mLeft = m ? m->Left() : 0;
        const int mWidth = m ? m->Width() : Screen.Width();
        top = m ? mTop + 1075 : std::max(0, (Screen.Height() - FormHeight) / 2);
        leftPos = std::max(1, mLeft + (mWidth - FormWidth) / 2);
    }
    Move(leftPos, top, FormWidth, FormHeight);
    // Disabled while the printer setup form is open.
    cmdCHANGE.setEnabled(!formBitSet("frmQRKWPrinter"));
    output_.modalSetup = false;

    const UtilityRow* u = utilityRow(UtilityCode);
    setCaption(u ? std::string("QRKWUTIL - ") + u->title : BaseCaption);
    shown_ = 0;
    available_ = 0;
    output_.load();
}

void frmQRKWUPgm::Form_Activate() {
    output_.refresh();
}

void frmQRKWUPgm::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The close box commits a value being typed, as every other action does.
    endEditing();
}

void frmQRKWUPgm::Form_Unload(int& Cancel) {
    for (int i = 0; i < UPSetup.ListCount(); ++i)
        FreeRptDef(UPSetup.List(i));
    UtilityCode = "";
    ReportCode = "";
    available_ = 0;
    setFormBit("frmQRKWUPgm", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    Form* m = mainWindow();
    if (m && m != this && m->Visible() && m->Enabled()) m->SetFocus();
}

void frmQRKWUPgm::closeForm() {
    if (running_) {
        // The window stays live during a pass: stop it first and close once it has ended.
        ReplyKey = 27;
        LastReply = std::string(1, '\x1B');
        closeAfterRun_ = true;
        return;
    }
    kv::frmQRKWUPgm.Unload();
}

void frmQRKWUPgm::runProgram(const char* request) {
    if (running_) return; // a click while the run goes on
    running_ = true;
    closeAfterRun_ = false;
    callProgramEntry(UtilityCode, request);
    running_ = false;
    if (closeAfterRun_ && kv::frmQRKWUPgm.get() == this) {
        closeAfterRun_ = false;
        kv::frmQRKWUPgm.Unload();
    }
}

// ---- setups ----

void frmQRKWUPgm::UPSetup_Click() {
    endEditing();
    if (shown_) hideCounters();
    pickReportCode(UPSetup, quiet_);
    if (UPSetup.ListIndex() <= 0) {
        CMDButton[1].setEnabled(static_cast<bool>(ShowSelectionForm));
        CMDButton[2].setCaption("Process");
        CMDButton[3].setEnabled(available_ != 0);
    } else {
        CMDButton[1].setEnabled(false);
        CMDButton[2].setCaption("Print");
        CMDButton[3].setEnabled(false);
    }
    options_.showSetup(RPDesc);
}

void frmQRKWUPgm::RptOptUPDATE() {
    options_.update();
}

// ---- buttons ----

void frmQRKWUPgm::CMDButton_Click(int Index) {
    const std::string caption = CMDButton[Index].Caption();
    if (caption == "Save Options") {
        endEditing();
        SaveRptOptions();
        return;
    }
    if (caption == "End") {
        endEditing();
        return;
    }
    endEditing();
    if (caption == "Options") {
        if (shown_) hideCounters();
        options_.start();
    } else if (caption == "Select") {
        if (ShowSelectionForm) ShowSelectionForm();
        if (rtrim(UtilityCode) == "TTFL") {
            CMDButton[2].setCaption("Build Table");
            CMDButton[2].setEnabled(true);
            CMDButton[3].setEnabled(false);
        }
    } else if (caption == "Process" || caption == "Print") {
        if (running_ || !utilityRow(UtilityCode)) return;
        // The setup chosen here is the current report, whatever ran since.
        const int r = SysState.ReportIndex;
        if (!rtrim(ReportCode).empty() &&
            (r < 1 || r >= static_cast<int>(ReportDir.size()) ||
             ReportDir[static_cast<size_t>(r)].Code != padTo(ReportCode, 4))) {
            LoadRptDef(ReportCode);
            BuildRptOptions();
        }
        if (caption == "Print") {
            callProgramEntry(UtilityCode, "PRINT");
            return;
        }
        CMDButton[3].setEnabled(false);
        runProgram("PROCESS");
        if (kv::frmQRKWUPgm.get() == this && ReplyKey != 27) CMDButton[3].setEnabled(true);
    } else if (caption == "Counters") {
        if (shown_)
            hideCounters();
        else
            showCounters();
    } else if (caption == "Build Table") {
        runProgram("BUILD");
        if (kv::frmQRKWUPgm.get() == this) CMDButton[3].setEnabled(true);
    } else if (caption == "Show Table") {
        callProgramEntry(UtilityCode, "SHOW");
    } else if (caption == "Save") {
        saveFlagged();
    } else if (caption == "Return") {
        closeForm();
    }
}

void frmQRKWUPgm::cmdCANCEL_Click() {
    ReplyKey = 27;
    LastReply = std::string(1, '\x1B');
    if (options_.editing()) {
        if (options_.hasTyped())
            options_.dropTyped();
        else
            endEditing();
        return;
    }
    if (shown_)
        hideCounters();
    else
        closeForm();
}

void frmQRKWUPgm::saveFlagged() {
    if (ErrorFlags.empty() || ErrorFlags[0] == 0) {
        ShowMsg("VLDTM022");
        return;
    }
    const int highest = NameHeader.Highest;
    SelKind = 4;
    SelCount = 0;
    SelFlags.assign(static_cast<size_t>(std::max(highest, 0)) + 1, 0);
    // The duplicate search marks its two record sets 1 and 2 (primary and secondary); the
    // other passes count error lines, and every person they flagged is primary.
    const bool marks = rtrim(ReportCode) == "MDAT";
    for (int id = 1; id <= highest && id < static_cast<int>(ErrorFlags.size()); ++id)
        if (const int e = ErrorFlags[static_cast<size_t>(id)]; e != 0) {
            SelFlags[static_cast<size_t>(id)] = marks && (e & 3) != 0 ? (e & 3) : 1;
            ++SelCount;
        }
    // The select file holds selection codes, so it is written from SelFlags (the error
    // counts would read as primary and secondary marks).
    WriteSelectFile(SelFlags, highest, 0);
    hideCounters();
}

// ---- counters ----

Frame* frmQRKWUPgm::statsFrame() {
    const std::string code = rtrim(ReportCode);
    if (code == "GDEX" || code == "GDIM") return &GCStats;
    if (code == "MMEX") return &MMStats;
    if (code == "PVLD") return &PVStats;
    if (code == "DVLD") return &DVStats;
    if (code == "MDAT") return &DDStats;
    return nullptr;
}

void frmQRKWUPgm::showCounters() {
    grdOPTIONS.setVisible(false);
    Frame* f = statsFrame();
    if (f) {
        f->Move(StatsLeft, StatsTop);
        f->setVisible(true);
        if (f != &MMStats) setHeight(TallHeight);
        if (f == &PVStats || f == &DVStats || f == &DDStats) CMDButton[5].setVisible(true);
    }
    shown_ = -1;
}

void frmQRKWUPgm::hideCounters() {
    if (Frame* f = statsFrame()) f->setVisible(false);
    CMDButton[5].setVisible(false);
    setHeight(FormHeight);
    shown_ = 0;
    grdOPTIONS.setVisible(true);
    available_ = -1;
}

TextBox* frmQRKWUPgm::counterBox(const std::string& group, int X) {
    if (group == "GEDCOM" && GCValue.has(X)) return &GCValue[X];
    if (group == "MAILMERG" && MMValue.has(X)) return &MMValue[X];
    if (group == "PTRVLDT" && PVValue.has(X)) return &PVValue[X];
    if (group == "DATVLDT" && DVValue.has(X)) return &DVValue[X];
    if (group == "DUPVLDT" && DDValue.has(X)) return &DDValue[X];
    return nullptr;
}

void frmQRKWUPgm::clearGroup(const std::string& group) {
    auto clear = [](ControlArray<TextBox>& boxes) {
        boxes.forEach([](TextBox& t) { t.setText(""); });
    };
    if (group == "GEDCOM") clear(GCValue);
    if (group == "MAILMERG") clear(MMValue);
    if (group == "PTRVLDT") clear(PVValue);
    if (group == "DATVLDT") clear(DVValue);
    if (group == "DUPVLDT") {
        clear(DDValue);
        DDCheck.forEach([](CheckBox& c) { c.setValue(vbUnchecked); });
    }
}

void frmQRKWUPgm::ShowStats(const std::string& sTYPE, int X, const std::string& Y) {
    if (sTYPE == "SHOW") {
        showCounters();
        return;
    }
    if (sTYPE == "HIDE") {
        hideCounters();
        return;
    }
    if (sTYPE != "GEDCOM" && sTYPE != "MAILMERG" && sTYPE != "PTRVLDT" && sTYPE != "DATVLDT" &&
        sTYPE != "DUPVLDT")
        return;
    if (X < 0) {
        clearGroup(sTYPE);
        showCounters();
        return;
    }
    if (X == 99) {
        if (Y.empty()) hideCounters();
        return;
    }
    if (sTYPE == "DUPVLDT" && DDCheck.has(X)) {
        DDCheck[X].setValue(vbChecked);
        return;
    }
    if (TextBox* box = counterBox(sTYPE, X)) {
        box->setText(Y);
        box->Refresh();
    }
}

} // namespace forms
} // namespace kv
