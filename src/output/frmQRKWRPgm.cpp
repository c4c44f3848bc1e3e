// The report run form: its design, the setup, printer setup and destination choices, the
// file name of the File destination, option editing in the grid, and Print, Return, Cancel.
// The grid's enabled state is the editing mode; turning it off while a grid event is handled
// keeps the grid's own events from re-entering.
#include "output/frmQRKWRPgm.h"

#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/programentry.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWFile.h"
#include "forms/frmQRKWRelW.h"
#include "output/frmQRKWView.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/bytes.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWRPgm> frmQRKWRPgm;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmRPGM";
const char* const BaseCaption = "QRKWRPT - Print Report/Chart";
const char* const NoPrinter = "\x01"; // equals no setup name
constexpr int ShownAt = 11;           // characters 12-16 of an option entry
constexpr int ShownLen = 5;
constexpr int TextFrom = 16; // the option's text from character 17 on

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

// Setups of the printer store along its list, each with its slot.
std::vector<std::pair<std::string, int>> printerSetups() {
    std::vector<std::pair<std::string, int>> out;
    const int size = static_cast<int>(std::min(PrinterRecs.size(), PrinterLinks.size()));
    for (int s = PrinterList.Head, steps = 0; s > 0 && s < size && steps < size;
         s = PrinterLinks[s].Next, ++steps)
        out.emplace_back(PrinterRecs[s].Name, s);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

int indexOfName(const ComboBox& list, const std::string& name) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == name) return i;
    return -1;
}

int reportIndex() {
    const int r = SysState.ReportIndex;
    return r >= 1 && r < static_cast<int>(ReportDir.size()) ? r : 0;
}

std::string rightIn5(const std::string& s) {
    return right(space(ShownLen) + s, ShownLen);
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
    PRTSetup.onClick = [this] {
        if (!quiet_) PRTSetup_Click();
    };
    PRTDest.onClick = [this] { PRTDest_Click(); };
    RFDest.onChange = [this] { RFDest_Change(); };
    RFDest.onKeyPress = [this](int& k) { RFDest_KeyPress(k); };
    RFDest.onGotFocus = [this] { RFDest_GotFocus(); };
    RFDest.onLostFocus = [this] { RFDest_LostFocus(); };
    cmdRFBrowse.onClick = [this] { cmdRFBrowse_Click(); };
    cmdRFView.onClick = [this] { cmdRFView_Click(); };
    cmdOptions.onClick = [this] { cmdOptions_Click(); };
    cmdWorkFile.onClick = [this] { cmdWorkFile_Click(); };
    cmdPrint.onClick = [this] { cmdPrint_Click(); };
    cmdRETURN.onClick = [this] { cmdRETURN_Click(); };
    cmdCANCEL.onClick = [this] { cmdCANCEL_Click(); };
    cmdCHANGE.onClick = [this] { cmdCHANGE_Click(); };
    grdOPTIONS.onRowColChange = [this] { grdOPTIONS_RowColChange(); };
    grdOPTIONS.onKeyPress = [this](int& k) { grdOPTIONS_KeyPress(k); };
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

    // Disabled while the printer setup form is open, and until that form exists.
    cmdCHANGE.setEnabled(false);
    showProgram();

    rememberedFile_ = rtrim(FileNames[14]);
    typed_.clear();
    rememberedPrinter_ = NoPrinter;
    fillPrinterList();
    const int at = indexOfName(PRTSetup, CurPrinter.Name);
    if (at >= 0)
        PRTSetup.setListIndex(at);
    else
        PRTSetup_Click();
}

void frmQRKWRPgm::showProgram() {
    const ProgramRow* p = programRow(ProgramCode);
    setCaption(p ? std::string("QRKWRPT - ") + p->title : BaseCaption);
    cmdWorkFile.setCaption(p && p->workFile ? p->workFile : "WorkFile");
    cmdWorkFile.setEnabled(p && p->workFile);
}

void frmQRKWRPgm::Form_Activate() {
    refreshPrinterList();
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
    if (RPSetup.ListIndex() < 0) {
        const int at = RPSetup.findExact(ReportCode);
        if (at >= 0 && RPSetup.List(at) == ReportCode) {
            quiet_ = true;
            RPSetup.setListIndex(at);
            quiet_ = false;
        }
    }
    ReportCode = RPSetup.ListIndex() >= 0 ? RPSetup.List(RPSetup.ListIndex()) : "";
    showProgram();
    if (rtrim(ReportCode).empty()) {
        RPDesc.setText("");
        return;
    }
    LoadRptDef(ReportCode);
    if (RetCode == 0) {
        RPDesc.setText("");
        return;
    }
    RPDesc.setText(left(CurReport.Title, 40));
    fillGrid();
}

void frmQRKWRPgm::fillGrid() {
    Grid& g = grdOPTIONS;
    g.setEnabled(false);
    const int r = reportIndex();
    const std::vector<int> chain =
        r ? chainSlots(ReportDir[r].OptionHead, OptionLinks) : std::vector<int>{};
    const int n = static_cast<int>(chain.size());
    g.setCols(3);
    g.setRows(1); // drops the previous setup's rows and their texts
    g.setRows(n + 1);
    g.setColWidth(0, 250);
    g.setColWidth(1, std::max(0, g.Width() - 1180));
    g.setColWidth(2, 600);
    const int height = std::max(0, (g.Height() - 100) / 8);
    for (int row = 0; row <= n; ++row)
        g.setRowHeight(row, height);
    g.setColAlignment(2, vbRightJustify);
    g.setTextMatrix(0, 0, "");
    g.setTextMatrix(0, 1, "         Option");
    g.setTextMatrix(0, 2, "Value");

    rowTable_.assign(static_cast<size_t>(n) + 1, 0);
    for (int k = 1; k <= n; ++k) {
        const int slot = chain[static_cast<size_t>(k - 1)];
        std::string entry = left(OptionStore[slot], TextFrom);
        FindOptDef(entry);
        FormatOptValue(entry);
        entry.resize(TextFrom, ' ');
        rowTable_[static_cast<size_t>(k)] = slot;
        const int defRow = getI16(entry, 6);
        const std::string text =
            defRow < 1 || defRow >= static_cast<int>(TableTexts.size())
                ? std::string("Unknown Option")
                : padTo(mid(TableTexts[static_cast<size_t>(defRow)], 10, 30), 30);
        OptionStore[slot] = entry + text;
        g.setTextMatrix(k, 0, numText(k));
        g.setTextMatrix(k, 1, text);
        g.setTextMatrix(k, 2, entry.substr(ShownAt, ShownLen));
    }
    BuildRptOptions();
}

// ---- printer setup ----

void frmQRKWRPgm::fillPrinterList() {
    quiet_ = true;
    PRTSetup.Clear();
    for (const auto& [name, slot] : printerSetups()) {
        PRTSetup.AddItem(name);
        PRTSetup.setItemData(PRTSetup.NewIndex(), slot);
    }
    quiet_ = false;
}

void frmQRKWRPgm::refreshPrinterList() {
    std::vector<std::string> now, shown;
    for (const auto& s : printerSetups())
        now.push_back(s.first);
    for (int i = 0; i < PRTSetup.ListCount(); ++i)
        shown.push_back(PRTSetup.List(i));
    if (now == shown) {
        if (CurPrinter.Name == rememberedPrinter_)
            PRTDesc.setText(left(CurPrinter.Description, 50));
        return;
    }
    if (editing_) endEditing();
    fillPrinterList();
    const int at = indexOfName(PRTSetup, CurPrinter.Name);
    if (at >= 0 && CurPrinter.Name == rememberedPrinter_) {
        // Still the setup in use: chosen again without touching the destination.
        quiet_ = true;
        PRTSetup.setListIndex(at);
        quiet_ = false;
        PRTDesc.setText(left(CurPrinter.Description, 50));
    } else if (at >= 0) {
        PRTSetup.setListIndex(at);
    } else if (PRTSetup.ListCount() > 0) {
        // The setup in use was deleted: the first one takes its place.
        PRTSetup.setListIndex(0);
    }
}

void frmQRKWRPgm::PRTSetup_Click() {
    endEditing();
    std::string name = PRTSetup.ListIndex() >= 0 ? PRTSetup.List(PRTSetup.ListIndex()) : "";
    if (name != rememberedPrinter_) {
        if (PRTSetup.ListIndex() < 0) {
            name = rememberedPrinter_;
            const int at = indexOfName(PRTSetup, name);
            if (at >= 0) {
                quiet_ = true;
                PRTSetup.setListIndex(at);
                quiet_ = false;
            }
        }
        SelectPrtSetup(name);
        if (RetCode == -1) {
            PRTDesc.setText(left(CurPrinter.Description, 50));
            rememberedPrinter_ = CurPrinter.Name;
        } else {
            PRTDesc.setText("");
        }
    }
    destFromPrinter();
}

void frmQRKWRPgm::destFromPrinter() {
    const std::string dest = rtrim(CurPrinter.Dest);
    const int at = dest == "SCRN:" ? 0 : dest == "FILE" ? 2 : 1;
    if (PRTDest.ListIndex() == at)
        PRTDest_Click(); // the same entry again: its choice still runs
    else
        PRTDest.setListIndex(at);
}

void frmQRKWRPgm::cmdCHANGE_Click() {
    endEditing();
    // The printer setup form is shown here once it exists; afterwards the list is brought
    // up to date and the current setup chosen again.
    refreshPrinterList();
    const int at = indexOfName(PRTSetup, CurPrinter.Name);
    if (at >= 0 && at != PRTSetup.ListIndex())
        PRTSetup.setListIndex(at);
    else
        PRTSetup_Click();
}

// ---- destination ----

void frmQRKWRPgm::PRTDest_Click() {
    endEditing();
    RFDest.setEnabled(false);
    RFDest.setText("");
    cmdRFBrowse.setEnabled(false);
    cmdRFView.setEnabled(false);
    const int i = PRTDest.ListIndex();
    if (i < 0) return;
    OutDest.Kind = i + 1;
    if (i == 0)
        OutDest.FileName = padTo(ScreenFileName, 14);
    else if (i == 1)
        OutDest.FileName = padTo(CurPrinter.Dest, 14);
    else
        OutDest.FileName = padTo(rememberedFile_, 14);
    if (i == 2) {
        cmdRFBrowse.setEnabled(true);
        cmdRFView.setEnabled(true);
        RFDest.setEnabled(true);
        RFDest.setText(rememberedFile_);
    }
}

void frmQRKWRPgm::RFDest_KeyPress(int& KeyAscii) {
    KeyAscii = static_cast<unsigned char>(ucaseChar(static_cast<char>(KeyAscii)));
}

void frmQRKWRPgm::RFDest_Change() {
    const std::string& t = RFDest.Text();
    if (!RFDest.Enabled() || t.find('.') != std::string::npos) return;
    const int caret = RFDest.SelStart();
    RFDest.setText(rtrim(t) + ".TXT");
    RFDest.setSelStart(std::min(caret, static_cast<int>(RFDest.Text().size())));
}

void frmQRKWRPgm::RFDest_GotFocus() {
    RFDest.setSelStart(0);
    RFDest.setSelLength(static_cast<int>(RFDest.Text().size()));
}

void frmQRKWRPgm::RFDest_LostFocus() {
    rememberedFile_ = RFDest.Text();
    OutDest.FileName = padTo(left(rememberedFile_, 14), 14);
}

void frmQRKWRPgm::cmdRFBrowse_Click() {
    endEditing();
    const std::string before = OutDest.FileName;
    OutDest.FileName = padTo(left(rememberedFile_, 14), 14);
    LOCATE("REPORT", "FULL");
    if (RetCode != 0) {
        rememberedFile_ = rtrim(OutDest.FileName);
        RFDest.setText(rememberedFile_);
        rememberedFile_ = RFDest.Text();
    } else {
        OutDest.FileName = before;
    }
    if (RFDest.focusable()) RFDest.SetFocus();
}

void frmQRKWRPgm::cmdRFView_Click() {
    endEditing();
    showReportFile();
}

// ---- option editing ----

void frmQRKWRPgm::saveControlStates() {
    savedStates_.clear();
    for (Control* c :
         std::initializer_list<Control*>{&RPSetup, &PRTSetup, &PRTDest, &cmdCANCEL, &cmdCHANGE,
                                         &cmdRFBrowse, &cmdRFView, &cmdWorkFile, &cmdPrint}) {
        savedStates_.emplace_back(c, c->Enabled());
        c->setEnabled(false);
    }
}

void frmQRKWRPgm::restoreControlStates() {
    for (auto& [c, on] : savedStates_)
        c->setEnabled(on);
    savedStates_.clear();
}

void frmQRKWRPgm::cmdOptions_Click() {
    if (editing_) {
        endEditing();
        SaveRptOptions();
        return;
    }
    startEditing();
}

void frmQRKWRPgm::startEditing() {
    if (grdOPTIONS.Rows() < 2 || rowTable_.size() < 2) {
        // A setup without options has nothing to edit.
        ShowMsg("XXXXM125");
        return;
    }
    typed_.clear();
    oldText_.clear();
    cmdOptions.setCaption("Save Options");
    cmdRETURN.setCaption("End");
    cmdRETURN.setDefault(false);
    BuildRptOptions();
    grdOPTIONS.setTopRow(1);
    grdOPTIONS.setRow(1);
    grdOPTIONS.setCol(2);
    grdOPTIONS.setHighLight(true);
    curRow_ = 1;
    loadRowState();
    editing_ = true;
    saveControlStates();
    grdOPTIONS.setEnabled(true);
    grdOPTIONS.SetFocus();
}

void frmQRKWRPgm::endEditing() {
    if (!editing_) return;
    grdOPTIONS.setEnabled(false);
    grdOPTIONS.setHighLight(false);
    RptOptUPDATE();
    editing_ = false;
    if (const int r = reportIndex(); r < static_cast<int>(OptionCache.size()))
        OptionCache[r] = CurOptions;
    if (grdOPTIONS.Rows() > 1) grdOPTIONS.setTopRow(1);
    cmdOptions.setCaption("Options");
    cmdRETURN.setCaption("Return");
    cmdRETURN.setDefault(true);
    restoreControlStates();
}

void frmQRKWRPgm::loadRowState() {
    curSlot_ = curRow_ >= 1 && curRow_ < static_cast<int>(rowTable_.size())
                   ? rowTable_[static_cast<size_t>(curRow_)]
                   : 0;
    if (curSlot_ >= static_cast<int>(OptionStore.size())) curSlot_ = 0;
    const std::string entry = curSlot_ > 0 ? OptionStore[static_cast<size_t>(curSlot_)] : "";
    curType_ = entry.size() > 8 ? static_cast<unsigned char>(entry[8]) : OptTypeChar;
    maxChars_ = curType_ == OptTypeNone ? 0 : curType_ >= 21 && curType_ <= 25 ? curType_ - 20 : 1;
    oldText_ = curType_ == OptTypeNone ? "" : ltrim(rtrim(grdOPTIONS.TextMatrix(curRow_, 2)));
    typed_.clear();
}

void frmQRKWRPgm::showValue(const std::string& text) {
    grdOPTIONS.setTextMatrix(curRow_, 2, rightIn5(text));
}

void frmQRKWRPgm::RptOptUPDATE() {
    if (curSlot_ < 1 || curSlot_ >= static_cast<int>(OptionStore.size())) return;
    if (typed_.empty() || typed_ == oldText_) {
        typed_.clear();
        return;
    }
    std::string& entry = OptionStore[static_cast<size_t>(curSlot_)];
    if (entry.size() < TextFrom) entry.resize(TextFrom, ' ');
    entry.replace(ShownAt, ShownLen, rightIn5(typed_));
    typed_.clear();
    CheckOptValue(entry);
    if (RetCode == -1) {
        applyCurOption(entry);
        if (const int r = reportIndex()) ReportDir[static_cast<size_t>(r)].ChangeCount = -1;
        if (RdfHeader.Magic == "RDF") RdfHeader.Magic = "CHG";
        grdOPTIONS.setTextMatrix(curRow_, 2, entry.substr(ShownAt, ShownLen));
        oldText_ = ltrim(entry.substr(ShownAt, ShownLen));
    } else {
        showValue(oldText_);
        entry.replace(ShownAt, ShownLen, rightIn5(oldText_));
    }
}

// A move to another cell while editing: commit, then the new row's value column.
void frmQRKWRPgm::enterRow() {
    if (!editing_ || !grdOPTIONS.Enabled()) return;
    grdOPTIONS.setEnabled(false);
    if (grdOPTIONS.Row() == 0) grdOPTIONS.setRow(1);
    RptOptUPDATE();
    curRow_ = grdOPTIONS.Row();
    loadRowState();
    grdOPTIONS.setCol(2);
    grdOPTIONS.setEnabled(true);
    grdOPTIONS.SetFocus();
}

void frmQRKWRPgm::grdOPTIONS_RowColChange() {
    enterRow();
}

void frmQRKWRPgm::grdOPTIONS_KeyPress(int& KeyAscii) {
    if (!editing_ || !grdOPTIONS.Enabled()) return;
    const char key = ucaseChar(static_cast<char>(KeyAscii));
    KeyAscii = 0;
    LastReply = std::string(1, key);
    ReplyKey = static_cast<unsigned char>(key);
    if (ReplyKey == 13) {
        bool accepted = true;
        if (!typed_.empty()) {
            const bool commits = typed_ != oldText_;
            RptOptUPDATE();
            accepted = !commits || RetCode == -1;
        }
        if (!accepted) return; // the row keeps its old value and stays current
        const int n = static_cast<int>(rowTable_.size()) - 1;
        if (curRow_ >= n) {
            enterRow();
            return;
        }
        const int next = curRow_ + 1;
        if (!grdOPTIONS.RowIsVisible(next) && grdOPTIONS.TopRow() + 1 < grdOPTIONS.Rows())
            grdOPTIONS.setTopRow(grdOPTIONS.TopRow() + 1);
        grdOPTIONS.setRow(next); // its RowColChange loads the row
        return;
    }
    if (ReplyKey == 27) {
        cmdCANCEL_Click();
        enterRow();
        return;
    }
    if (curType_ == OptTypeNone) return;
    const bool numeric = curType_ >= 21 && curType_ <= 25;
    const bool takes =
        numeric ? (key >= '0' && key <= '9') || key == '+' : static_cast<unsigned char>(key) >= 32;
    if (!takes || static_cast<int>(typed_.size()) >= maxChars_) return;
    typed_ += key;
    showValue(typed_);
}

// ---- the buttons ----

void frmQRKWRPgm::cmdWorkFile_Click() {
    endEditing();
    // "Select" opens the selection form and "NodeFile" the node work file form; those forms
    // come with their programs.
    if (cmdWorkFile.Caption() == "WorkFile") BUILD(RelKind);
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
    if (editing_) {
        endEditing();
        return;
    }
    closeForm();
}

void frmQRKWRPgm::cmdCANCEL_Click() {
    ReplyKey = 27;
    LastReply = std::string(1, '\x1B');
    if (!editing_) {
        closeForm();
        return;
    }
    if (!typed_.empty()) {
        showValue(oldText_);
        typed_.clear();
        return;
    }
    endEditing();
}

} // namespace forms
} // namespace kv
