// The printer setup form. Filling the controls from a setup runs under a fill guard, so that
// merely showing a setup changes nothing in it: the list handlers act on the user's choices
// only.
#include "output/frmQRKWPrinter.h"

#include "base/formbits.h"
#include "base/liststore.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWMsgD.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "output/prttable.h"
#include "platform/errors.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace kv {

FormRef<forms::frmQRKWPrinter> frmQRKWPrinter;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmPRNT";
constexpr int MaxInches = 327;

int& pageField(PrtSetup& p, int i) {
    int* f[6] = {&p.PaperWidth,   &p.PaperLength,  &p.TopMargin,
                 &p.BottomMargin, &p.InsideMargin, &p.OutsideMargin};
    return *f[i];
}

int slotNow() {
    const int s = SysState.PrinterIndex;
    return s >= 1 && s < static_cast<int>(PrinterRecs.size()) ? s : 0;
}

std::string fontOf(int slot) {
    return slot > 0 && slot < static_cast<int>(PrinterFonts.size())
               ? PrinterFonts[static_cast<size_t>(slot)]
               : "";
}

// Sets a printer property the device may refuse; false when it did.
template <typename F> bool tryPrinter(F f) {
    try {
        f();
        return true;
    } catch (const RunError&) {
        return false;
    }
}

} // namespace

frmQRKWPrinter::frmQRKWPrinter() : Form("frmQRKWPrinter") {
    setCaption("QRKWPRNT - Printer/Page Setup Parameters");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(7800, 4680);
    const int rowH = 300;

    lblDriver.setCaption("Windows Driver:");
    lblDriver.Move(120, 150, 1440, 255);
    PrinterName.Move(1620, 120, 3600, rowH);
    PrinterName.setLocked(true);
    PrinterName.setTabStop(false);
    lblSetup.setCaption("Printer Setup:");
    lblSetup.Move(120, 570, 1440, 255);
    PRTSetup.Move(1620, 540, 2100, rowH);
    PRTSetup.setStyle(2);
    PRTSetup.setSorted(true);
    chkDefault.setCaption("Default Setup");
    chkDefault.Move(3900, 540, 1700, rowH);
    lblDest.setCaption("Dest:");
    lblDest.Move(5700, 570, 600, 255);
    cboPRTDest.Move(6300, 540, 1380, rowH);
    cboPRTDest.setStyle(2);
    for (const char* d : {"Screen", "Printer", "File"})
        cboPRTDest.AddItem(d);
    PRTDesc.Move(120, 960, 7560, rowH);
    PRTDesc.setMaxLength(50);
    lblFont.setCaption("Font:");
    lblFont.Move(120, 1410, 600, 255);
    cboFONT.Move(720, 1380, 2340, rowH);
    cboFONT.setStyle(2);
    cboFONT.setSorted(true);
    cmdSYMBOLS.setCaption("@");
    cmdSYMBOLS.Move(3120, 1380, 360, rowH);
    cboFontSize.Move(3540, 1380, 1020, rowH);
    for (const char* s :
         {"  4 pt", "  5 pt", "  6 pt", "  7 pt", "  8 pt", "  9 pt", "10 pt", "11 pt", "12 pt"})
        cboFontSize.AddItem(s);
    cboFontStyle.Move(4680, 1380, 1500, rowH);
    cboFontStyle.setStyle(2);
    for (const char* s : {"Normal", "Bold", "Italics", "Bold Italics"})
        cboFontStyle.AddItem(s);
    cboORIENT.Move(6300, 1380, 1380, rowH);
    cboORIENT.setStyle(2);
    for (const char* s : {"Portrait", "Landscape", "Unsupported"})
        cboORIENT.AddItem(s);
    lblSymbols.setCaption("Line Symbols:");
    lblSymbols.Move(120, 1830, 1440, 255);
    cboLineSymbols.Move(1620, 1800, 2700, rowH);
    cboLineSymbols.setStyle(2);
    for (const char* s : {"Typewriter Symbols", "Graphic Symbols", "Graphic Symbols #2", "Custom"})
        cboLineSymbols.AddItem(s);
    cmdCHGSYMB.setCaption("Show");
    cmdCHGSYMB.Move(4440, 1800, 900, rowH);

    framePageParm.setCaption("Page Parameters");
    framePageParm.Move(120, 2220, 7560, 1740);
    const char* names[6] = {"Width", "Length", "Top", "Bottom", "Inside", "Outside"};
    for (int i = 0; i < 6; ++i) {
        const int col = i % 2, row = i / 2;
        const int x = 120 + col * 3720, y = 300 + row * 360;
        lblPP[i].setContainer(&framePageParm);
        lblPP[i].setCaption(names[i]);
        lblPP[i].Move(x, y + 30, 900, 255);
        PPValue[i].setContainer(&framePageParm);
        PPValue[i].Move(x + 960, y, 720, rowH);
        PPValue[i].setMaxLength(6);
        lblUnit[i].setContainer(&framePageParm);
        lblUnit[i].Move(x + 1740, y + 30, 480, 255);
        PPValue[i + 6].setContainer(&framePageParm);
        PPValue[i + 6].Move(x + 2460, y, 600, rowH);
        PPValue[i + 6].setLocked(true);
        PPValue[i + 6].setTabStop(false);
    }
    cboUNIT.setContainer(&framePageParm);
    cboUNIT.Move(1800, 300, 600, rowH);
    cboUNIT.setStyle(2);
    for (const char* u : {"in", "cm", "mm"})
        cboUNIT.AddItem(u);
    lblUnit[0].setVisible(false);
    const char* opts[4] = {"", "Single Side", "Form Feed", "Page Wait"};
    for (int i = 1; i <= 3; ++i) {
        chkOpt[i].setContainer(&framePageParm);
        chkOpt[i].setCaption(opts[i]);
        chkOpt[i].Move(120 + (i - 1) * 1680, 1380, 1560, rowH);
    }
    chkOpt[0].setVisible(false);
    cmdRESHOW.setContainer(&framePageParm);
    cmdRESHOW.setCaption("Reshow");
    cmdRESHOW.Move(6240, 1320, 1140, 360);

    const std::pair<CommandButton*, const char*> buttons[7] = {
        {&cmdRETURN, "Return"}, {&cmdCANCEL, "Cancel"}, {&cmdSAVE, "Save"},    {&cmdLOAD, "Load"},
        {&cmdADD, "Add"},       {&cmdDEL, "Del"},       {&cmdREPORT, "Report"}};
    for (int i = 0; i < 7; ++i) {
        buttons[i].first->setCaption(buttons[i].second);
        buttons[i].first->Move(120 + i * 1080, 4140, 1000, 360);
    }
    cmdRETURN.setDefault(true);
    cmdCANCEL.setCancel(true);

    frameSYMBOLS.Move(120, 2280, 7560, 1740);
    frameSYMBOLS.setVisible(false);
    LSFLbl[0].setContainer(&frameSYMBOLS);
    LSFLbl[0].Move(120, 300, 4200, 255);
    LSFLbl[6].setVisible(false);
    LSFValue[0].setVisible(false);
    LSFValue[6].setVisible(false);
    for (int b = 1, k = 0; b <= 12; ++b) {
        if (b == 6) continue;
        const int x = 120 + k++ * 660;
        LSFLbl[b].setContainer(&frameSYMBOLS);
        LSFLbl[b].setFontName("MS LineDraw");
        LSFLbl[b].setBoxDrawing(true);
        LSFLbl[b].Move(x, 660, 540, 255);
        LSFLbl[b].setAlignment(vbCenter);
        LSFValue[b].setContainer(&frameSYMBOLS);
        LSFValue[b].Move(x, 960, 540, rowH);
    }
    cmdPREV.setContainer(&frameSYMBOLS);
    cmdPREV.setCaption("<");
    cmdPREV.Move(120, 1320, 480, 330);
    cmdNEXT.setContainer(&frameSYMBOLS);
    cmdNEXT.setCaption(">");
    cmdNEXT.Move(660, 1320, 480, 330);
    cmdHEX.setContainer(&frameSYMBOLS);
    cmdHEX.Move(1320, 1320, 1000, 330);

    Grid1.setVisible(false);
    Grid1.setRows(17);
    Grid1.setCols(17);
    Grid1.setFixedRows(1);
    Grid1.setFixedCols(1);
    Grid1.setHighLight(false);
    Grid1.Move(720, 1700, 3590, 4100);
    const char* digits = "0123456789ABCDEF";
    for (int i = 0; i < 17; ++i) {
        Grid1.setColWidth(i, 200);
        Grid1.setRowHeight(i, 240);
        Grid1.setColAlignment(i, vbCenter);
    }
    for (int i = 1; i <= 16; ++i) {
        Grid1.setTextMatrix(0, i, std::string(1, digits[i - 1]));
        Grid1.setTextMatrix(i, 0, std::string(1, digits[i - 1]));
    }
    for (int c = 1; c <= 16; ++c)
        for (int r = 1; r <= 16; ++r) {
            const int code = (c - 1) * 16 + (r - 1);
            // Control characters and the codes Windows-1252 leaves out have no glyph: their
            // cells stay blank.
            const bool glyph = code >= 32 && code != 127 && code != 0x81 && code != 0x8D &&
                               code != 0x8F && code != 0x90 && code != 0x9D;
            Grid1.setTextMatrix(r, c, glyph ? std::string(1, static_cast<char>(code)) : "");
        }
    setKeyPreview(true);

    // Tab moves in reading order: the rows of the form, then the panel shown, then the buttons.
    std::vector<Control*> order = {&PRTSetup,  &chkDefault,     &cboPRTDest,  &PRTDesc,
                                   &cboFONT,   &cmdSYMBOLS,     &cboFontSize, &cboFontStyle,
                                   &cboORIENT, &cboLineSymbols, &cmdCHGSYMB,  &PPValue[0],
                                   &cboUNIT};
    for (int i = 1; i < 6; ++i)
        order.push_back(&PPValue[i]);
    for (int i = 1; i <= 3; ++i)
        order.push_back(&chkOpt[i]);
    order.push_back(&cmdRESHOW);
    for (int b = 1; b <= 12; ++b)
        if (b != 6) order.push_back(&LSFValue[b]);
    for (Control* c :
         std::initializer_list<Control*>{&cmdPREV, &cmdNEXT, &cmdHEX, &cmdRETURN, &cmdCANCEL,
                                         &cmdSAVE, &cmdLOAD, &cmdADD, &cmdDEL, &cmdREPORT, &Grid1})
        order.push_back(c);
    int tab = 0;
    for (Control* c : order)
        c->setTabIndex(tab++);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    PRTSetup.onClick = [this] { PRTSetup_Click(); };
    cboPRTDest.onClick = [this] { cboPRTDest_Click(); };
    cboFONT.onClick = [this] { cboFONT_Click(); };
    cboFontSize.onClick = [this] { cboFontSize_Click(); };
    cboFontSize.onLostFocus = [this] { cboFontSize_LostFocus(); };
    cboFontStyle.onClick = [this] { cboFontStyle_Click(); };
    cboLineSymbols.onClick = [this] { cboLineSymbols_Click(); };
    cboORIENT.onClick = [this] { cboORIENT_Click(); };
    cboUNIT.onClick = [this] { cboUNIT_Click(); };
    chkOpt.onClick = [this](int i) { chkOpt_Click(i); };
    PPValue.onGotFocus = [this](int i) { PPValue_GotFocus(i); };
    PPValue.onLostFocus = [this](int i) { PPValue_LostFocus(i); };
    PPValue.onChange = [this](int i) {
        if (!filling_ && i < 6) cmdRESHOW.setDefault(true);
    };
    PRTDesc.onGotFocus = [this] { PRTDesc_GotFocus(); };
    PRTDesc.onLostFocus = [this] { PRTDesc_LostFocus(); };
    cmdRESHOW.onClick = [this] { cmdRESHOW_Click(); };
    cmdRETURN.onClick = [this] { cmdRETURN_Click(); };
    cmdCANCEL.onClick = [this] { cmdCANCEL_Click(); };
    cmdSAVE.onClick = [this] { cmdSAVE_Click(); };
    cmdLOAD.onClick = [this] { cmdLOAD_Click(); };
    cmdADD.onClick = [this] { cmdADD_Click(); };
    cmdDEL.onClick = [this] { cmdDEL_Click(); };
    cmdREPORT.onClick = [this] { cmdREPORT_Click(); };
    cmdSYMBOLS.onClick = [this] { cmdSYMBOLS_Click(); };
    cmdCHGSYMB.onClick = [this] { cmdCHGSYMB_Click(); };
    cmdHEX.onClick = [this] { cmdHEX_Click(); };
    cmdPREV.onClick = [this] { cmdPREV_Click(); };
    cmdNEXT.onClick = [this] { cmdNEXT_Click(); };
    Grid1.onClick = [this] { Grid1_Click(); };
    LSFValue.onKeyPress = [this](int i, int& k) { LSFValue_KeyPress(i, k); };
    LSFValue.onGotFocus = [this](int i) { LSFValue_GotFocus(i); };
    LSFValue.onLostFocus = [this](int i) { LSFValue_LostFocus(i); };
    onKeyPress = [this](int& k) { Form_KeyPress(k); };
}

void frmQRKWPrinter::Form_Load() {
    setFormBit("frmQRKWPrinter", true);
    placeBelowMain(*this, Section, 400);
    cmdREPORT.setEnabled(!formBitSet("frmQRKWRPgm") && !formBitSet("frmQRKWUPgm"));
    PrinterName.setText(Printer().DeviceName());
    FillFontList();
    BoxFont = LSFValue[1].FontName();
    FillSetupList();
    SymbolView = 2;
    {
        FillGuard g(filling_);
        const long unit = GetSettingInt(App, Section, "UnitMeas", 0);
        cboUNIT.setListIndex(unit >= 0 && unit <= 2 ? static_cast<int>(unit) : 0);
    }
    cboUNIT_Click();
    ShowPrinterSetup();
}

void frmQRKWPrinter::Form_Unload(int& Cancel) {
    (void)Cancel;
    setFormBit("frmQRKWPrinter", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    SaveSetting(App, Section, "UnitMeas", numText(std::max(0, cboUNIT.ListIndex())));
    mainChangeEnable();
}

// ---- units ----

std::string frmQRKWPrinter::UnitText(int v) const {
    const int u = cboUNIT.ListIndex();
    const double x = u == 1 ? std::floor(v * 2.54) : u == 2 ? std::floor(v * 25.4) : v;
    std::string s = numText(static_cast<long long>(x) / 100);
    const long long frac = static_cast<long long>(x) % 100;
    if (frac != 0) {
        std::string f = numText(frac + 100).substr(1);
        if (f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return s;
}

int frmQRKWPrinter::UnitValue(const std::string& text, bool& capped) const {
    const int u = cboUNIT.ListIndex();
    double inches = val(text);
    if (u == 1) inches /= 2.54;
    if (u == 2) inches /= 25.4;
    capped = inches > MaxInches;
    if (capped) inches = MaxInches;
    if (inches < 0) inches = 0;
    return static_cast<int>(std::floor(inches * 100 + 1e-9));
}

// ---- showing ----

void frmQRKWPrinter::FillSetupList() {
    FillGuard g(filling_);
    PRTSetup.Clear();
    int s = PrinterList.Head;
    for (size_t guard = 0;
         s > 0 && s < static_cast<int>(PrinterRecs.size()) && guard < PrinterRecs.size(); ++guard) {
        PRTSetup.AddItem(padTo(PrinterRecs[static_cast<size_t>(s)].Name, 15));
        PRTSetup.setItemData(PRTSetup.NewIndex(), s);
        s = s < static_cast<int>(PrinterLinks.size()) ? PrinterLinks[static_cast<size_t>(s)].Next
                                                      : 0;
    }
    for (int i = 0; i < PRTSetup.ListCount(); ++i)
        if (PRTSetup.ItemData(i) == SysState.PrinterIndex) PRTSetup.setListIndex(i);
}

void frmQRKWPrinter::FillFontList() {
    FillGuard g(filling_);
    cboFONT.Clear();
    for (int i = 0; i < Printer().FontCount(); ++i) {
        cboFONT.AddItem(Printer().Fonts(i));
        cboFONT.setItemData(cboFONT.NewIndex(), i);
    }
    cboFONT.setListIndex(cboFONT.findExact(Printer().FontName()));
}

void frmQRKWPrinter::ShowPrinterSetup() {
    FillGuard g(filling_);
    PrtSetup& p = CurPrinter;
    const int want = (p.Options & 0x30) == PrtLandscape ? kLandscape : kPortrait;
    const bool ok = tryPrinter([&] { Printer().setOrientation(want); });
    cboORIENT.setListIndex(ok ? Printer().Orientation() - 1 : 2);
    tryPrinter([&] { Printer().setFontName(fontOf(slotNow())); });
    const int f = cboFONT.findExact(Printer().FontName());
    if (f != cboFONT.ListIndex()) cboFONT.setListIndex(f);
    tryPrinter([&] {
        if (p.FontSize > 0) Printer().setFontSize(p.FontSize);
    });
    Printer().setFontBold((p.FontStyle & 1) != 0);
    Printer().setFontItalic((p.FontStyle & 2) != 0);
    cboFontSize.setText(numText(p.FontSize));
    cboFontStyle.setListIndex(std::clamp(p.FontStyle, 0, 3));
    PRTDesc.setText(rtrim(p.Description));
    const std::string dest = rtrim(p.Dest);
    cboPRTDest.setListIndex(dest == "SCRN:" ? 0 : dest == "FILE" ? 2 : 1);
    const std::string set = rtrim(p.SymbolSet);
    const int preset = set == "TYPEWRIT" ? 0 : set == "CP437" ? 1 : set == "CP850" ? 2 : 3;
    cboLineSymbols.setListIndex(preset);
    if (preset < 3) lastPreset_ = preset;
    chkDefault.setValue(slotNow() != 0 && slotNow() == PrtDefnHeader.EntryCount ? vbChecked
                                                                                : vbUnchecked);
    if (frameSYMBOLS.Visible())
        ShowSymbols();
    else
        ShowPageValues();
}

void frmQRKWPrinter::ShowPageValues() {
    FillGuard g(filling_);
    PrtSetup& p = CurPrinter;
    const int o = cboORIENT.ListIndex();
    if ((o == 0 && p.PaperLength < p.PaperWidth) || (o == 1 && p.PaperWidth < p.PaperLength))
        std::swap(p.PaperWidth, p.PaperLength);
    for (int i = 0; i < 6; ++i)
        PPValue[i].setText(UnitText(pageField(p, i)));
    for (int i = 1; i <= 3; ++i)
        chkOpt[i].setValue((p.Options & (1 << (i - 1))) ? vbChecked : vbUnchecked);
    showCounts();
    if (frameSYMBOLS.Visible()) {
        frameSYMBOLS.setVisible(false);
        framePageParm.setVisible(true);
        cmdCHGSYMB.setCaption("Show");
        cmdCANCEL.setCancel(true);
        cmdRETURN.setDefault(true);
        cmdRETURN.SetFocus();
    }
}

void frmQRKWPrinter::showCounts() {
    PrtSetup& p = CurPrinter;
    PPValue[6].setText(numText(PrinterChars(p.PaperWidth)));
    PPValue[7].setText(numText(PrinterLines(p.PaperLength)));
    PPValue[8].setText(numText(PrinterLines(p.TopMargin)));
    PPValue[9].setText(numText(PrinterLines(p.BottomMargin)));
    PPValue[10].setText(numText(PrinterChars(p.InsideMargin)));
    PPValue[11].setText(numText(PrinterChars(p.OutsideMargin)));
}

void frmQRKWPrinter::KeepSetupEdits() {
    const int s = slotNow();
    if (s == 0) return;
    if (chkDefault.Value() == vbChecked) PrtDefnHeader.EntryCount = s;
    PrinterRecs[static_cast<size_t>(s)] = CurPrinter;
    if (s < static_cast<int>(PrinterDevices.size()))
        PrinterDevices[static_cast<size_t>(s)] = PrinterName.Text();
    // The printer's font is kept when the stored name is one the printer lacks.
    const std::string f = Printer().FontName();
    tryPrinter([&] { Printer().setFontName(fontOf(s)); });
    if (Printer().FontName() != f && s < static_cast<int>(PrinterFonts.size()))
        PrinterFonts[static_cast<size_t>(s)] = f;
    tryPrinter([&] { Printer().setFontName(f); });
}

// ---- the user's choices ----

void frmQRKWPrinter::PRTSetup_Click() {
    if (filling_) return;
    const std::string chosen = rtrim(PRTSetup.Text());
    if (chosen == rtrim(CurPrinter.Name)) return;
    if (chosen.empty()) {
        FillSetupList();
        return;
    }
    KeepSetupEdits();
    SelectPrtSetup(padTo(chosen, 15));
    if (RetCode == -1)
        ShowPrinterSetup();
    else
        PRTDesc.setText("");
}

void frmQRKWPrinter::cboPRTDest_Click() {
    if (filling_) return;
    const int i = cboPRTDest.ListIndex();
    CurPrinter.Dest = i == 0 ? "SCRN:" : i == 2 ? "FILE " : "LPT1:";
}

void frmQRKWPrinter::cboFONT_Click() {
    if (filling_) return;
    tryPrinter([&] { Printer().setFontName(cboFONT.Text()); });
    tryPrinter([&] {
        if (CurPrinter.FontSize > 0) Printer().setFontSize(CurPrinter.FontSize);
    });
    Printer().setFontBold((CurPrinter.FontStyle & 1) != 0);
    Printer().setFontItalic((CurPrinter.FontStyle & 2) != 0);
    {
        FillGuard g(filling_);
        cboFontSize.setText(numText(static_cast<long long>(Printer().FontSize())));
    }
    if (Grid1.Visible()) Grid1.setFontName(Printer().FontName());
    if (SymbolView == 2)
        for (int b = 1; b <= 12; ++b)
            LSFValue[b].setFontName(Printer().FontName());
    showCounts();
}

void frmQRKWPrinter::cboFontSize_Click() {
    if (filling_) return;
    const int size = static_cast<int>(val(cboFontSize.Text()));
    if (size <= 0) return;
    CurPrinter.FontSize = size;
    tryPrinter([&] { Printer().setFontSize(size); });
    showCounts();
}

// A typed size is tried on the printer when the box is left, and not stored in the setup.
void frmQRKWPrinter::cboFontSize_LostFocus() {
    const double size = val(cboFontSize.Text());
    if (size <= 0) return;
    tryPrinter([&] { Printer().setFontSize(size); });
    const double took = Printer().FontSize();
    if (took != size) {
        FillGuard g(filling_);
        cboFontSize.setText(numText(static_cast<long long>(took)));
    }
    showCounts();
}

void frmQRKWPrinter::cboFontStyle_Click() {
    if (filling_) return;
    CurPrinter.FontStyle = std::max(0, cboFontStyle.ListIndex());
    Printer().setFontBold((CurPrinter.FontStyle & 1) != 0);
    Printer().setFontItalic((CurPrinter.FontStyle & 2) != 0);
}

void frmQRKWPrinter::cboLineSymbols_Click() {
    if (filling_) return;
    const int i = cboLineSymbols.ListIndex();
    if (i < 0 || i > 2) {
        FillGuard g(filling_);
        cboLineSymbols.setListIndex(lastPreset_);
        return;
    }
    const char* presets[3] = {"TYPEWRIT", "CP437", "CP850"};
    applySymbolPreset(CurPrinter, presets[i]);
    lastPreset_ = i;
    if (frameSYMBOLS.Visible()) ShowSymbols();
}

void frmQRKWPrinter::cboORIENT_Click() {
    if (filling_) return;
    const int i = cboORIENT.ListIndex();
    if (i == 0 || i == 1) {
        if (!tryPrinter([&] { Printer().setOrientation(i + 1); })) {
            FillGuard g(filling_);
            cboORIENT.setListIndex(2);
        }
    }
    const bool landscape = Printer().Orientation() == kLandscape;
    CurPrinter.Options = (CurPrinter.Options & 0xCF) | (landscape ? PrtLandscape : PrtPortrait);
    ShowPageValues();
}

void frmQRKWPrinter::cboUNIT_Click() {
    const std::string u = cboUNIT.Text();
    for (int i = 1; i < 6; ++i)
        lblUnit[i].setCaption(u);
    ShowPageValues();
}

void frmQRKWPrinter::chkOpt_Click(int Index) {
    if (filling_ || Index < 1 || Index > 3) return;
    const int b = 1 << (Index - 1);
    CurPrinter.Options =
        (CurPrinter.Options & (255 - b)) + (chkOpt[Index].Value() == vbChecked ? b : 0);
}

void frmQRKWPrinter::PPValue_GotFocus(int Index) {
    if (Index >= 6) return;
    PPValue[Index].setSelStart(0);
    PPValue[Index].setSelLength(static_cast<int>(PPValue[Index].Text().size()));
    focusPage_ = Index;
    focusText_ = PPValue[Index].Text();
}

void frmQRKWPrinter::takePageValue(int index) {
    const std::string text = PPValue[index].Text();
    const std::string t = trim(text);
    const bool number = !t.empty() && t.find_first_not_of("0123456789.") == std::string::npos &&
                        std::count(t.begin(), t.end(), '.') <= 1 && t != ".";
    if (!number) { // not a number: the value stays
        FillGuard g(filling_);
        PPValue[index].setText(focusText_);
        return;
    }
    bool capped = false;
    pageField(CurPrinter, index) = UnitValue(text, capped);
    if (capped) {
        MsgValues.Nvar1 = MaxInches;
        ShowMsg("PRTCM020");
        FillGuard g(filling_);
        PPValue[index].setText(UnitText(pageField(CurPrinter, index)));
    }
    showCounts();
}

void frmQRKWPrinter::PPValue_LostFocus(int Index) {
    if (Index >= 6 || filling_) return;
    if (Index == focusPage_ && PPValue[Index].Text() != focusText_) takePageValue(Index);
    cmdRETURN.setDefault(true);
}

void frmQRKWPrinter::PRTDesc_GotFocus() {
    PRTDesc.setSelStart(0);
    PRTDesc.setSelLength(static_cast<int>(rtrim(PRTDesc.Text()).size()));
}

void frmQRKWPrinter::PRTDesc_LostFocus() {
    if (filling_) return;
    CurPrinter.Description = padTo(PRTDesc.Text(), 50);
}

void frmQRKWPrinter::cmdRESHOW_Click() {
    if (focusPage_ >= 0 && focusPage_ < 6 && PPValue[focusPage_].Text() != focusText_) {
        takePageValue(focusPage_);
        focusText_ = PPValue[focusPage_].Text();
    }
    cmdRETURN.setDefault(true);
    cmdRETURN.SetFocus();
}

// ---- buttons ----

void frmQRKWPrinter::cmdRETURN_Click() {
    PRTDesc_LostFocus();
    KeepSetupEdits();
    Unload();
}

void frmQRKWPrinter::cmdCANCEL_Click() {
    const int s = slotNow();
    if (s == 0) {
        Unload();
        return;
    }
    const PrtSetup& stored = PrinterRecs[static_cast<size_t>(s)];
    PrtSetup& p = CurPrinter;
    if (p.SymbolSet != stored.SymbolSet || p.LineSymbols != stored.LineSymbols ||
        p.BoxSymbols != stored.BoxSymbols || p.HiBoxSymbols != stored.HiBoxSymbols) {
        p.SymbolSet = stored.SymbolSet;
        p.LineSymbols = stored.LineSymbols;
        p.BoxSymbols = stored.BoxSymbols;
        p.HiBoxSymbols = stored.HiBoxSymbols;
        ShowPrinterSetup();
        return;
    }
    const std::string before = Printer().FontName();
    tryPrinter([&] { Printer().setFontName(fontOf(s)); });
    bool differs = Printer().FontName() != before || p.Description != stored.Description ||
                   p.Options != stored.Options;
    for (int i = 0; i < 6; ++i)
        differs = differs || pageField(p, i) != pageField(const_cast<PrtSetup&>(stored), i);
    if (differs) {
        CurPrinter = stored;
        ShowPrinterSetup();
        return;
    }
    Unload();
}

void frmQRKWPrinter::cmdSAVE_Click() {
    PRTDesc_LostFocus();
    KeepSetupEdits();
    savePrinterSetups("NEW");
    if (RetCode == -1) {
        FillSetupList();
        ShowPrinterSetup();
    }
}

void frmQRKWPrinter::cmdLOAD_Click() {
    OpenPrtDefFile("INIT");
    if (RetCode == -1) {
        FillSetupList();
        ShowPrinterSetup();
    }
}

void frmQRKWPrinter::cmdADD_Click() {
    PRTDesc_LostFocus();
    KeepSetupEdits();
    std::string name;
    for (;;) {
        name.clear();
        GetSETUP(name);
        if (ReplyKey == 27 || trim(name).empty()) return;
        name = padTo(ucase(left(trim(name), 15)), 15);
        bool used = false;
        for (int s = PrinterList.Head, guard = 0;
             s > 0 && s < static_cast<int>(PrinterRecs.size()) && guard <= PrinterSlots; ++guard) {
            used = used || PrinterRecs[static_cast<size_t>(s)].Name == name;
            s = PrinterLinks[static_cast<size_t>(s)].Next;
        }
        if (!used) break;
        ShowMsg("Setup Name Already Exists...");
        if (ReplyKey == 27) return;
    }
    if (PrinterList.Free == 0) {
        ++PrinterSlots;
        PrinterRecs.resize(static_cast<size_t>(PrinterSlots) + 1);
        PrinterLinks.resize(static_cast<size_t>(PrinterSlots) + 1);
        PrinterDevices.resize(static_cast<size_t>(PrinterSlots) + 1);
        PrinterFonts.resize(static_cast<size_t>(PrinterSlots) + 1);
        PrinterLinks[static_cast<size_t>(PrinterSlots)] = ListLinkRec{};
        PrinterList.Free = PrinterSlots;
    }
    const int oldSlot = slotNow();
    const int fresh = PrinterList.Free;
    PrinterList.Current = oldSlot;
    ReplyKey = 0;
    ListLink("ADD", PrinterList, PrinterLinks);
    if (ReplyKey == 27) return;
    CurPrinter.Name = name;
    CurPrinter.Description = std::string(50, ' ');
    PrinterFonts[static_cast<size_t>(fresh)] = fontOf(oldSlot);
    SysState.PrinterIndex = fresh;
    PrtDefnHeader.DirCount += 1;
    {
        FillGuard g(filling_);
        PRTDesc.setText("");
        chkDefault.setValue(vbUnchecked);
    }
    KeepSetupEdits();
    FillSetupList();
    PRTDesc.SetFocus();
}

void frmQRKWPrinter::cmdDEL_Click() {
    SetProgram("QRKPRTC");
    const int s = slotNow();
    if (s == PrtDefnHeader.EntryCount) {
        ShowMsg("PRTCM004");
        ReplyKey = 27;
        RetCode = 0;
        return;
    }
    if (PrtDefnHeader.DirCount <= 1) {
        ShowMsg("Cannot Delete the Only Setup...");
        return;
    }
    MsgValues.Mvar = fixed(rtrim(CurPrinter.Name), 50);
    ShowMsg("PRTCM006");
    if (LastReply != answerKey(1)) {
        RetCode = 0;
        ReplyKey = 27;
        return;
    }
    PrinterList.Current = s;
    ReplyKey = 0;
    ListLink("DEL", PrinterList, PrinterLinks);
    if (ReplyKey == 27) return;
    PrtDefnHeader.Status = 255;
    PrtDefnHeader.DirCount -= 1;
    SelectPrtSetup("DEFAULT");
    FillSetupList();
    ShowPrinterSetup();
}

void frmQRKWPrinter::cmdREPORT_Click() {
    PRTDesc_LostFocus();
    KeepSetupEdits();
    ProgramCode = "PRTC";
    ReportCode = "PRTC";
    RunPrinterTable("INIT");
}

// ---- symbols ----

std::string frmQRKWPrinter::HexText(int code) {
    const char* digits = "0123456789ABCDEF";
    const int c = std::clamp(code, 0, 255);
    return {digits[c / 16], digits[c % 16]};
}

int frmQRKWPrinter::HexValue(const std::string& text) {
    if (text.size() != 2) return 0;
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
    };
    return digit(text[0]) * 16 + digit(text[1]);
}

// The symbol string of the page shown; box b holds position b, or b - 1 from box 7 on.
std::string& frmQRKWPrinter::symbolString() {
    return SymbolPage == 1   ? CurPrinter.BoxSymbols
           : SymbolPage == 2 ? CurPrinter.HiBoxSymbols
                             : CurPrinter.LineSymbols;
}

namespace {
int symbolPos(int box) {
    return box < 7 ? box : box - 1;
}
int nextBox(int box, int page) {
    if (box == 5) return 7;
    return box >= (page == 0 ? 12 : 11) ? 1 : box + 1;
}
} // namespace

// The code a symbol box's text stands for in the current view.
int frmQRKWPrinter::symbolCode(int box) const {
    const std::string& t = LSFValue[box].Text();
    if (SymbolView == 0) return static_cast<int>(val(t));
    if (SymbolView == 1) return HexValue(t);
    return t.empty() ? 0 : static_cast<unsigned char>(t[0]);
}

void frmQRKWPrinter::showSymbolBox(int box) {
    FillGuard g(filling_);
    const std::string& str = symbolString();
    const size_t pos = static_cast<size_t>(symbolPos(box)) - 1;
    const int code = pos < str.size() ? static_cast<unsigned char>(str[pos]) : 32;
    TextBox& t = LSFValue[box];
    const int lens[3] = {3, 2, 1};
    t.setMaxLength(lens[SymbolView]);
    t.setFontName(SymbolView == 2 ? Printer().FontName() : BoxFont);
    t.setText(SymbolView == 0   ? numText(code)
              : SymbolView == 1 ? HexText(code)
                                : std::string(1, static_cast<char>(code)));
}

void frmQRKWPrinter::ShowSymbols() {
    FillGuard g(filling_);
    const char* titles[3] = {"Line Drawing Symbols", "Regular Box Drawing Symbols",
                             "Hilited Box Drawing Symbols"};
    LSFLbl[0].setCaption(titles[SymbolPage]);
    PrtSetup sample;
    applySymbolPreset(sample, "CP437");
    const std::string& glyphs = SymbolPage == 1   ? sample.BoxSymbols
                                : SymbolPage == 2 ? sample.HiBoxSymbols
                                                  : sample.LineSymbols;
    for (int b = 1; b <= 12; ++b) {
        if (b == 6) continue;
        const bool shown = b != 12 || SymbolPage == 0;
        LSFLbl[b].setVisible(shown);
        LSFValue[b].setVisible(shown);
        const size_t pos = static_cast<size_t>(symbolPos(b)) - 1;
        LSFLbl[b].setCaption(pos < glyphs.size() ? std::string(1, glyphs[pos]) : "");
        showSymbolBox(b);
    }
    const char* views[3] = {"ASCII", "HEX", "CHAR"};
    cmdHEX.setCaption(views[SymbolView]);
    if (!frameSYMBOLS.Visible()) {
        framePageParm.setVisible(false);
        frameSYMBOLS.setVisible(true);
        cmdCHGSYMB.setCaption("Hide");
        cmdCANCEL.setCancel(false);
        cmdRETURN.setDefault(true);
        cmdHEX.SetFocus();
    }
}

void frmQRKWPrinter::cmdCHGSYMB_Click() {
    if (frameSYMBOLS.Visible())
        ShowPageValues();
    else
        ShowSymbols();
}

void frmQRKWPrinter::cmdPREV_Click() {
    SymbolPage = (SymbolPage + 2) % 3;
    ShowSymbols();
}

void frmQRKWPrinter::cmdNEXT_Click() {
    SymbolPage = (SymbolPage + 1) % 3;
    ShowSymbols();
}

void frmQRKWPrinter::cmdHEX_Click() {
    FillGuard g(filling_);
    const int next = (SymbolView + 1) % 3;
    for (int b = 1; b <= 12; ++b) {
        if (b == 6) continue;
        TextBox& t = LSFValue[b];
        const std::string text = t.Text();
        const int lens[3] = {3, 2, 1};
        t.setMaxLength(lens[next]);
        if (next == 0) {
            t.setFontName(BoxFont);
            t.setText(numText(text.empty() ? 0 : static_cast<unsigned char>(text[0])));
        } else if (next == 1) {
            t.setText(HexText(static_cast<int>(val(text))));
        } else {
            t.setFontName(Printer().FontName());
            t.setText(std::string(1, static_cast<char>(HexValue(text))));
        }
    }
    SymbolView = next;
    const char* views[3] = {"ASCII", "HEX", "CHAR"};
    cmdHEX.setCaption(views[SymbolView]);
}

void frmQRKWPrinter::LSFValue_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii < 32) return;
    if (SymbolView == 0) {
        if (KeyAscii < '0' || KeyAscii > '9') KeyAscii = 0;
        return;
    }
    if (SymbolView != 1) return;
    const char k = static_cast<char>(KeyAscii >= 'a' && KeyAscii <= 'f' ? KeyAscii - 32 : KeyAscii);
    KeyAscii = 0;
    if (!((k >= '0' && k <= '9') || (k >= 'A' && k <= 'F'))) return;
    TextBox& t = LSFValue[Index];
    std::string text = t.Text();
    // The first digit typed into a box is its first digit wherever a click left the caret.
    const size_t pos = freshSymbol_ ? 0 : std::min<size_t>(static_cast<size_t>(t.SelStart()), 1);
    freshSymbol_ = false;
    if (pos < text.size())
        text[pos] = k;
    else
        text.append(pos - text.size(), '0').push_back(k);
    t.setText(text.substr(0, 2));
    t.setSelStart(static_cast<int>(pos) + 1);
    if (pos == 1) LSFValue[nextBox(Index, SymbolPage)].SetFocus();
}

void frmQRKWPrinter::LSFValue_GotFocus(int Index) {
    TextBox& t = LSFValue[Index];
    t.setSelStart(0);
    t.setSelLength(static_cast<int>(t.Text().size()));
    focusSymbol_ = Index;
    focusSymbolText_ = t.Text();
    freshSymbol_ = true;
}

void frmQRKWPrinter::LSFValue_LostFocus(int Index) {
    const int code = symbolCode(Index);
    std::string& str = symbolString();
    const size_t pos = static_cast<size_t>(symbolPos(Index)) - 1;
    if (code >= 1 && code <= 255 && pos < str.size()) str[pos] = static_cast<char>(code);
    if (LSFValue[Index].Text() != focusSymbolText_) {
        lastPreset_ = 3;
        FillGuard g(filling_);
        cboLineSymbols.setListIndex(3);
    }
    focusSymbol_ = 0;
}

void frmQRKWPrinter::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != 27 && KeyAscii != 13) return;
    if (KeyAscii == 27 && focusSymbol_ != 0 && LSFValue[focusSymbol_].Text() != focusSymbolText_) {
        FillGuard g(filling_);
        LSFValue[focusSymbol_].setText(focusSymbolText_);
        LSFValue[focusSymbol_].setSelLength(static_cast<int>(focusSymbolText_.size()));
    } else {
        cmdCHGSYMB_Click();
    }
    KeyAscii = 0;
}

void frmQRKWPrinter::cmdSYMBOLS_Click() {
    const bool show = !Grid1.Visible();
    if (show) Grid1.setFontName(Printer().FontName());
    Grid1.setVisible(show);
    setClientSize(7800, show ? 6330 : 4680);
}

void frmQRKWPrinter::Grid1_Click() {
    Grid1.setVisible(false);
    setClientSize(7800, 4680);
    cmdSYMBOLS.SetFocus();
}

} // namespace forms
} // namespace kv
