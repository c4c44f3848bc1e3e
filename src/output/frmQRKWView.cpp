// The report viewer's design and handlers: opening and indexing a report file, paging and
// shifting the view, the printer, font, size and style of the view, the symbol table, and
// printing pages of the file.
#include "output/frmQRKWView.h"

#include "base/formbits.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/familyfile.h"
#include "store/setupstore.h"
#include "store/texthelp.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWView> frmQRKWView;

void showReportFile() {
    frmQRKWView->ReportFIL();
}

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmVIEW";
constexpr int MinWidth = 11520, MinHeight = 3500;
constexpr int BarHeight = 315;

std::string hexDigit(int n) {
    return std::string(1, "0123456789ABCDEF"[n & 15]);
}

std::string shownNumber(long v) {
    return right(space(6) + numText(v), 6);
}

} // namespace

frmQRKWView::frmQRKWView() : Form("frmQRKWView") {
    setCaption("QRKWVIEW- View Report File");
    setClientSize(MinWidth - 120, MinHeight);

    const int top = 60;
    cmdPRINT.Move(60, top, 735, BarHeight);
    cmdPRINT.setCaption("Print");
    cboPrintWhat.Move(840, top, 1215, BarHeight);
    cboPrintWhat.setStyle(vbComboDropDownList);
    for (const char* item : {"All Pages", "ThisPage", "Pages"})
        cboPrintWhat.AddItem(item);
    fromPage.Move(2100, top, 615, BarHeight);
    toPage.Move(2760, top, 615, BarHeight);
    cboFONT.Move(3480, top, 2655, BarHeight);
    cboFONT.setStyle(vbComboDropDownList);
    cboFONT.setSorted(true);
    cmdSYMBOLS.Move(6180, top, 315, BarHeight);
    cmdSYMBOLS.setCaption("@");
    cboFontSize.Move(6540, top, 855, BarHeight);
    cboFontSize.setStyle(vbComboDropDownList);
    for (int size = 4; size <= 12; ++size)
        cboFontSize.AddItem((size < 10 ? "  " : "") + numText(size) + " pt");
    cmdSTYLE.Move(7440, top, 315, BarHeight);
    cmdSTYLE.setCaption("+");
    cmdPRINTER.Move(7800, top, 315, BarHeight);
    cmdPRINTER.setCaption(">");
    PrinterName.Move(8160, top, 2055, BarHeight);
    PrinterName.setLocked(true);
    PrinterName.setTabStop(false);
    cmdCANCEL.Move(10320, top, 855, BarHeight);
    cmdCANCEL.setCaption("Cancel");
    cmdCANCEL.setDefault(true);
    cmdCANCEL.setCancel(true);

    boxTEXT.Move(60, 480, MinWidth - 545, MinHeight - 1200);
    boxTEXT.setMultiLine(true);
    boxTEXT.setScrollBars(3);
    boxTEXT.setLocked(true);
    boxTEXT.setFontName("MS LineDraw");
    boxTEXT.setFontSize(8);
    boxTEXT.setBackColor(vbWindowBackground);

    ViewFileStats.Move(60, 0, 5535, BarHeight);
    PageOffset.Move(5640, 0, 615, BarHeight);
    PageOffset.setAlignment(vbRightJustify);
    OffsetScroll.Move(6300, 0, 1215, BarHeight);
    PageNumber.Move(7560, 0, 615, BarHeight);
    PageNumber.setAlignment(vbRightJustify);
    PageScroll.Move(8220, 0, 1215, BarHeight);
    LineNumber.Move(9480, 0, 1215, BarHeight);
    LineNumber.setLocked(true);
    LineNumber.setTabStop(false);

    Grid1.Move(3480, top + BarHeight, 3590, 4100);
    Grid1.setRows(17);
    Grid1.setCols(17);
    for (int c = 0; c < 17; ++c)
        Grid1.setColWidth(c, 200);
    Grid1.setVisible(false);

    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cmdPRINT.onClick = [this] { cmdPRINT_Click(); };
    cboPrintWhat.onClick = [this] { cboPrintWhat_Click(); };
    fromPage.onGotFocus = [this] { fromPage_GotFocus(); };
    fromPage.onLostFocus = [this] { fromPage_LostFocus(); };
    toPage.onGotFocus = [this] { toPage_GotFocus(); };
    toPage.onLostFocus = [this] { toPage_LostFocus(); };
    cboFONT.onClick = [this] { cboFONT_Click(); };
    cboFontSize.onClick = [this] { cboFontSize_Click(); };
    cmdSTYLE.onClick = [this] { cmdSTYLE_Click(); };
    cmdSYMBOLS.onClick = [this] { cmdSYMBOLS_Click(); };
    cmdPRINTER.onClick = [this] { cmdPRINTER_Click(); };
    cmdCANCEL.onClick = [this] { cmdCANCEL_Click(); };
    Grid1.onClick = [this] { Grid1_Click(); };
    PageNumber.onGotFocus = [this] { PageNumber_GotFocus(); };
    PageNumber.onLostFocus = [this] { PageNumber_LostFocus(); };
    PageNumber.onKeyPress = [this](int& k) { PageNumber_KeyPress(k); };
    PageOffset.onGotFocus = [this] { PageOffset_GotFocus(); };
    PageOffset.onLostFocus = [this] { PageOffset_LostFocus(); };
    PageOffset.onKeyPress = [this](int& k) { PageOffset_KeyPress(k); };
    PageScroll.onChange = [this] { PageScroll_Change(); };
    OffsetScroll.onChange = [this] { OffsetScroll_Change(); };
}

// ---- opening and showing ------------------------------------------------------------

void frmQRKWView::ReportFIL() {
    ReplyKey = 0;
    int step = 1, fileNo = 0;
    bool failed = false;
    try {
        // The report folder as the report output resolved it, so that a folder relative to
        // the drive's current folder finds the file that was written.
        std::string path = ReportPath;
        if (path.empty() || path.back() != '\\') path += "\\";
        path += rtrim(OutDest.FileName);
        path_ = path;
        MsgValues.FileName = fixed(path, 100);
        step = 2;
        fileNo = freeFile();
        openFile(path, OpenMode::Binary, fileNo, Access::Read);
        Show();
        boxTEXT.setBoxDrawing(symbolsDrawBoxes());
        boxTEXT.setMousePointer(vbHourglass);
        offset_ = 0;
        step = 3;
        IndexReportFile(fileNo);
        fromPage.setText("1");
        toPage.setText(numText(index_.PageCount));
        if (index_.PageCount > 0) {
            ShowReportPage(1);
        } else {
            boxTEXT.setText("");
            currentPage_ = 0;
        }
    } catch (const RunError& e) {
        if (fileNo != 0) closeFile(fileNo);
        ShowErrMsg("XXXXM030", e.Number, step);
        ReplyKey = 27;
        LastReply = chr(27);
        RetCode = 0;
        failed = true;
    }
    CloseFamilyFile();
    if (Loaded()) boxTEXT.setMousePointer(vbDefault);
    if (failed && kv::frmQRKWView.Loaded()) kv::frmQRKWView.Unload();
}

void frmQRKWView::IndexReportFile(int fileNo) {
    try {
        index_.build(fileNo);
    } catch (const RunError&) {
        closeFile(fileNo);
        throw;
    }
    ViewFileStats.setCaption(index_.stats());
    closeFile(fileNo);
    filling_ = true;
    PageScroll.setMin(1);
    PageScroll.setMax(std::max(index_.PageCount, 1));
    PageScroll.setSmallChange(1);
    PageScroll.setLargeChange(5);
    PageScroll.setValue(1);
    OffsetScroll.setMin(0);
    OffsetScroll.setMax(index_.Widest);
    OffsetScroll.setSmallChange(10);
    OffsetScroll.setLargeChange(100);
    OffsetScroll.setValue(0);
    filling_ = false;
}

void frmQRKWView::ShowReportPage(int n) {
    if (n < 1 || n > index_.PageCount) return;
    std::string text;
    int32_t first = 0;
    int fileNo = 0;
    try {
        fileNo = freeFile();
        openFile(path_, OpenMode::Binary, fileNo, Access::Read);
        text = index_.pageText(fileNo, n, offset_, &first);
        closeFile(fileNo);
    } catch (const RunError& e) {
        // A file that can no longer be read leaves the page on view as it was.
        if (fileNo != 0) closeFile(fileNo);
        MsgValues.FileName = fixed(path_, 100);
        ShowErrMsg("XXXXM030", e.Number, 4);
        return;
    }
    boxTEXT.setText(text);
    currentPage_ = n;
    LineNumber.setText(shownNumber(first));
    PageNumber.setText(shownNumber(n));
    PageOffset.setText(shownNumber(offset_));
    if (PageScroll.Value() != n) {
        filling_ = true;
        PageScroll.setValue(n);
        filling_ = false;
    }
}

void frmQRKWView::PageScroll_Change() {
    if (filling_) return;
    const int v = PageScroll.Value();
    if (v >= 1 && v <= index_.PageCount)
        ShowReportPage(v);
    else
        PageNumber.setText(shownNumber(0));
}

void frmQRKWView::OffsetScroll_Change() {
    if (filling_) return;
    offset_ = OffsetScroll.Value();
    ShowReportPage(currentPage_);
}

// ---- the page and offset boxes ------------------------------------------------------

void frmQRKWView::buttonsAreDialogKeys(bool on) {
    cmdCANCEL.setDefault(on);
    cmdCANCEL.setCancel(on);
}

void frmQRKWView::digitsOnly(int& KeyAscii) {
    if (KeyAscii >= '0' && KeyAscii <= '9') return;
    if (KeyAscii < 32) return; // editing keys
    MsgPause(0);
}

void frmQRKWView::goToTypedPage() {
    const double v = val(PageNumber.Text());
    if (v >= 1 && v <= index_.PageCount) {
        const int page = static_cast<int>(v);
        if (PageScroll.Value() != page)
            PageScroll.setValue(page);
        else
            ShowReportPage(page);
    } else {
        PageNumber.setText(shownNumber(currentPage_));
    }
}

void frmQRKWView::takeTypedOffset() {
    // A value beyond the widest line is brought into range.
    const int v = static_cast<int>(
        std::clamp(val(PageOffset.Text()), 0.0, static_cast<double>(index_.Widest)));
    if (OffsetScroll.Value() != v)
        OffsetScroll.setValue(v);
    else
        PageOffset.setText(shownNumber(offset_));
}

void frmQRKWView::PageNumber_GotFocus() {
    buttonsAreDialogKeys(false);
}

void frmQRKWView::PageNumber_LostFocus() {
    goToTypedPage();
    buttonsAreDialogKeys(true);
}

void frmQRKWView::PageNumber_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) {
        goToTypedPage();
        KeyAscii = 0;
        return;
    }
    digitsOnly(KeyAscii);
}

void frmQRKWView::PageOffset_GotFocus() {
    buttonsAreDialogKeys(false);
}

void frmQRKWView::PageOffset_LostFocus() {
    buttonsAreDialogKeys(true);
}

void frmQRKWView::PageOffset_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) {
        takeTypedOffset();
        KeyAscii = 0;
        return;
    }
    digitsOnly(KeyAscii);
}

// ---- printing -----------------------------------------------------------------------

void frmQRKWView::cboPrintWhat_Click() {
    const bool range = cboPrintWhat.ListIndex() == 2;
    fromPage.setEnabled(range);
    toPage.setEnabled(range);
    if (range && fromPage.focusable()) fromPage.SetFocus();
}

void frmQRKWView::fromPage_GotFocus() {
    fromPage.setSelStart(0);
    fromPage.setSelLength(static_cast<int>(fromPage.Text().size()));
}

void frmQRKWView::fromPage_LostFocus() {
    if (val(fromPage.Text()) < 0) fromPage.setText("1");
    if (val(toPage.Text()) < val(fromPage.Text())) toPage.setText(rtrim(ltrim(fromPage.Text())));
}

void frmQRKWView::toPage_GotFocus() {
    toPage.setSelStart(0);
    toPage.setSelLength(static_cast<int>(toPage.Text().size()));
}

void frmQRKWView::toPage_LostFocus() {
    if (val(toPage.Text()) < 0) toPage.setText(rtrim(ltrim(fromPage.Text())));
    if (val(toPage.Text()) > index_.PageCount) toPage.setText(numText(index_.PageCount));
    if (val(fromPage.Text()) > val(toPage.Text())) fromPage.setText(rtrim(ltrim(toPage.Text())));
}

namespace {

// The widest line of a page's text (lines end in CR LF).
int widestLine(const std::string& text) {
    size_t widest = 0, from = 0;
    while (from < text.size()) {
        size_t end = text.find("\r\n", from);
        if (end == std::string::npos) end = text.size();
        widest = std::max(widest, end - from);
        from = end + 2;
    }
    return static_cast<int>(widest);
}

// Columns first to first + width - 1 (0-based) of every line of a page's text.
std::string stripOf(const std::string& text, int first, int width) {
    std::string out;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find("\r\n", from);
        const bool ended = end != std::string::npos;
        if (!ended) end = text.size();
        const std::string line = text.substr(from, end - from);
        if (static_cast<size_t>(first) < line.size())
            out += line.substr(static_cast<size_t>(first), static_cast<size_t>(width));
        if (ended) out += "\r\n";
        from = end + 2;
    }
    return out;
}

} // namespace

void frmQRKWView::cmdPRINT_Click() {
    ReplyKey = 0;
    const int keptKind = OutDest.Kind;
    OutDest.Kind = OutPrinter;
    SetPrinterFont();
    const int remembered = static_cast<int>(val(PageNumber.Text()));
    int from = 1, to = index_.PageCount;
    if (cboPrintWhat.ListIndex() == 1) {
        from = to = remembered;
    } else if (cboPrintWhat.ListIndex() == 2) {
        from = static_cast<int>(val(fromPage.Text()));
        to = static_cast<int>(val(toPage.Text()));
    }
    // Only pages of the file are printed, never the text of another page left on view.
    from = std::max(from, 1);
    to = std::min(to, index_.PageCount);
    auto& p = Printer();
    // Pages wider than the paper are printed in strips of the paper's width, as the report
    // output prints them, each strip after the other; the next strip is asked for.
    const int paperChars = PrinterChars(CurPrinter.PaperWidth);
    int widest = 0;
    if (paperChars > 0)
        for (int page = from; page <= to; ++page) {
            ShowReportPage(page);
            widest = std::max(widest, widestLine(boxTEXT.Text()));
        }
    const bool strips = paperChars > 0 && widest > paperChars;
    try {
        bool allStrips = false;
        for (int strip = 0;; strip += paperChars) {
            for (int page = from; page <= to; ++page) {
                ShowReportPage(page);
                p.Print(strips ? stripOf(boxTEXT.Text(), strip, paperChars) : boxTEXT.Text(), true);
                p.NewPage();
                DoEvents();
                if (ReplyKey == 27) break;
            }
            if (!strips || ReplyKey == 27 || strip + paperChars >= widest) break;
            if (!allStrips) {
                MsgValues.Nvar1 = offset_ + strip + paperChars;
                ShowMsg("XXXXM007");
                if (ReplyKey == 27) break;
                if (LastReply == answerKey(4))
                    allStrips = true;
                else if (LastReply != answerKey(1))
                    break;
            }
        }
        p.EndDoc();
    } catch (const RunError& e) {
        p.KillDoc();
        ShowErrMsg("XXXXM082", e.Number, 1);
    }
    OutDest.Kind = keptKind;
    ShowReportPage(remembered);
}

// ---- printer, font and symbols ------------------------------------------------------

void frmQRKWView::fillFontList() {
    auto& p = Printer();
    cboFONT.Clear();
    for (int i = 0; i < p.FontCount(); ++i) {
        cboFONT.AddItem(p.Fonts(i));
        cboFONT.setItemData(cboFONT.NewIndex(), i);
    }
    const int current = cboFONT.findExact(p.FontName());
    if (current >= 0) cboFONT.setListIndex(current);
}

void frmQRKWView::setSizeList() {
    const double size = Printer().FontSize() > 0 ? Printer().FontSize() : 8;
    const int index = std::clamp(static_cast<int>(roundHalfEven(size)) - 4, 0, 8);
    if (cboFontSize.ListIndex() == index)
        cboFontSize_Click();
    else
        cboFontSize.setListIndex(index);
}

void frmQRKWView::takePrinterFont() {
    auto& p = Printer();
    boxTEXT.setFontBold(p.FontBold());
    boxTEXT.setFontItalic(p.FontItalic());
    if (p.FontSize() > 0) boxTEXT.setFontSize(p.FontSize());
}

void frmQRKWView::cboFONT_Click() {
    if (cboFONT.ListIndex() < 0) return;
    auto& p = Printer();
    const std::string name = cboFONT.List(cboFONT.ListIndex());
    p.setFontName(name);
    boxTEXT.setFontName(name);
    if (Grid1.Visible()) Grid1.setFontName(name);
    if (cboFontSize.ListIndex() >= 0) cboFontSize_Click();
}

void frmQRKWView::cboFontSize_Click() {
    const int index = cboFontSize.ListIndex();
    if (index < 0) return;
    try {
        Printer().setFontSize(index + 4);
    } catch (const RunError&) {
        // A size the printer does not take leaves the one it has.
    }
    takePrinterFont();
}

void frmQRKWView::cmdSTYLE_Click() {
    styleStep_ = (styleStep_ + 1) % 4;
    auto& p = Printer();
    p.setFontBold((styleStep_ & 1) != 0);
    p.setFontItalic((styleStep_ & 2) != 0);
    takePrinterFont();
}

void frmQRKWView::cmdSYMBOLS_Click() {
    if (Grid1.Visible()) {
        Grid1.setVisible(false);
        return;
    }
    Grid1.setFontName(boxTEXT.FontName());
    Grid1.setFontSize(boxTEXT.FontSize());
    for (int i = 1; i <= 16; ++i) {
        Grid1.setTextMatrix(0, i, hexDigit(i - 1));
        Grid1.setTextMatrix(i, 0, hexDigit(i - 1));
    }
    for (int c = 1; c <= 16; ++c)
        for (int r = 1; r <= 16; ++r)
            Grid1.setTextMatrix(r, c, std::string(1, static_cast<char>((c - 1) * 16 + (r - 1))));
    Grid1.setVisible(true);
}

void frmQRKWView::Grid1_Click() {
    Grid1.setVisible(false);
}

void frmQRKWView::cmdPRINTER_Click() {
    if (!Printer().ShowPrinter()) return;
    PrinterName.setText(Printer().DeviceName());
    fillFontList();
    setSizeList();
}

// ---- loading and closing ------------------------------------------------------------

void frmQRKWView::Form_Load() {
    setFormBit("frmQRKWView", true);
    setTop(static_cast<int>(GetSettingInt(App, Section, "Top", 2000)));
    setLeft(static_cast<int>(GetSettingInt(App, Section, "Left", 500)));
    setHeight(static_cast<int>(GetSettingInt(App, Section, "Height", 3060)));
    setWidth(static_cast<int>(GetSettingInt(App, Section, "Width", 9945)));
    const int state = static_cast<int>(GetSettingInt(App, Section, "State", vbMaximized));
    if (state == vbNormal || state == vbMaximized) setWindowState(state);
    PrinterName.setText(Printer().DeviceName());
    fillFontList();
    setSizeList();
    cboPrintWhat.setListIndex(1);
    Form_Resize();
}

void frmQRKWView::Form_Resize() {
    if (WindowState() == vbMinimized) return;
    if (WindowState() == vbNormal) {
        if (Width() < MinWidth) setWidth(MinWidth);
        if (Height() < MinHeight) setHeight(MinHeight);
    }
    const int w = std::max(Width(), MinWidth), h = std::max(Height(), MinHeight);
    boxTEXT.Move(60, 480, w - 425, h - 1200);
    const int row = boxTEXT.Top() + boxTEXT.Height() + 60;
    for (Control* c : std::initializer_list<Control*>{&ViewFileStats, &PageOffset, &OffsetScroll,
                                                      &PageNumber, &PageScroll, &LineNumber})
        c->setTop(row);
    // The page boxes keep to the right edge.
    const int shift = w - 425 + 60 - (LineNumber.Left() + LineNumber.Width());
    for (Control* c : std::initializer_list<Control*>{&PageOffset, &OffsetScroll, &PageNumber,
                                                      &PageScroll, &LineNumber})
        c->setLeft(c->Left() + shift);
    ViewFileStats.setWidth(std::max(PageOffset.Left() - 105, 600));
}

void frmQRKWView::cmdCANCEL_Click() {
    kv::frmQRKWView.Unload();
}

void frmQRKWView::Form_Unload(int&) {
    closeAll();
    setFormBit("frmQRKWView", false);
    if (WindowState() != vbMaximized) {
        SaveSetting(App, Section, "Top", numText(Top()));
        SaveSetting(App, Section, "Left", numText(Left()));
        SaveSetting(App, Section, "Height", numText(Height()));
        SaveSetting(App, Section, "Width", numText(Width()));
    }
    SaveSetting(App, Section, "State", numText(WindowState()));
}

} // namespace forms
} // namespace kv
