// The page engine: report start, page metrics from the printer setup, page starts with
// headings and titles, sections, lines with margins and reference numbers, page ends with
// fill, footers and form feeds, and the prompt between pages.
#include "output/pageengine.h"

#include "base/mainstate.h"
#include "base/msg.h"
#include "base/state.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "output/rptvars.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kv {

PageState CurPage;
std::vector<std::string> TitleLines(1);
int TitleLineCount = 0;

namespace {

// Whole counts from measured lengths allow for the measurement's rounding.
constexpr double MeasureSlack = 1e-9;

// -1 while StartPage prints the page's headings: a page whose headings fill its body still
// gets one body line, so a page end never starts another page from inside a page start.
int g_inHeadings = 0;
bool g_stripHeadLine = false; // a heading or footer line placed over the strip

void resetAll() {
    CurPage = PageState{};
    TitleLines.assign(1, "");
    TitleLineCount = 0;
    g_inHeadings = 0;
}
const bool registered = (registerStateReset(resetAll), true);

// [PAGE], [LINE] and [RPTNAME] of the messages come from here.
const bool hooked = [] {
    auto& s = substSources();
    s.pageNo = [] { return static_cast<long>(CurPage.PageNo); };
    s.lineNo = [] { return static_cast<long>(CurPage.LineNo); };
    s.reportTitle = [] { return CurReport.Title; };
    return true;
}();

bool cancelled() {
    return ReplyKey == 27;
}

void blankLineBuf() {
    LineBuf.assign(LineBuf.size(), ' ');
}

} // namespace

bool symbolsDrawBoxes() {
    for (const std::string* s :
         {&CurPrinter.LineSymbols, &CurPrinter.BoxSymbols, &CurPrinter.HiBoxSymbols})
        for (char c : *s) {
            const int u = static_cast<unsigned char>(c);
            if (u >= 176 && u <= 223) return true;
        }
    return false;
}

namespace {

std::string printerFontName() {
    const int i = SysState.PrinterIndex;
    std::string name =
        i >= 1 && i < static_cast<int>(PrinterFonts.size()) ? rtrim(PrinterFonts[i]) : "";
    return name.empty() ? std::string("Courier New") : name;
}

// Font name, size, bold and italic of the current printer setup.
void setSetupFont() {
    auto& p = Printer();
    p.setFontName(printerFontName());
    if (CurPrinter.FontSize > 0) {
        try {
            p.setFontSize(CurPrinter.FontSize);
        } catch (const RunError&) {
            // A size the printer cannot take leaves the font's own size.
        }
    }
    p.setFontBold((CurPrinter.FontStyle & 1) != 0);
    p.setFontItalic((CurPrinter.FontStyle & 2) != 0);
    p.setBoxDrawing(symbolsDrawBoxes());
}

void setOrientationQuietly(int orientation) {
    try {
        Printer().setOrientation(orientation);
    } catch (const RunError&) {
        // A driver that refuses the orientation keeps its own.
    }
}

void setPaper(bool landscape) {
    const double w = CurPrinter.PaperWidth / 100.0, h = CurPrinter.PaperLength / 100.0;
    if (w <= 0 || h <= 0) return;
    try {
        // The setup gives the paper as printed; the printer takes it in portrait.
        if (landscape)
            Printer().setPaperSize(std::min(w, h), std::max(w, h));
        else
            Printer().setPaperSize(w, h);
    } catch (const RunError&) {
    }
}

// Writes to the destination, asking again after a failure: false when
// the user gave up with Esc.
template <typename Write> bool writeOut(Write write, int step) {
    // Nothing goes out while no report output is open (never opened, or already closed).
    if (OutDest.OpenMark.size() != 1 || OutDest.OpenMark[0] != '\xff') return false;
    for (;;) {
        try {
            write();
            return true;
        } catch (const RunError& e) {
            ShowErrMsg("XXXXM080", e.Number, step);
            if (cancelled()) {
                OutDest.WriteFailed = -1;
                return false;
            }
        }
    }
}

void outputLine(const std::string& text) {
    writeOut(
        [&] {
            if (OutDest.Kind == OutPrinter)
                Printer().Print(text, true);
            else
                printText(ReportFileNo, text, true);
        },
        1);
}

void outputPageBreak() {
    writeOut(
        [&] {
            if (OutDest.Kind == OutPrinter)
                Printer().NewPage();
            else
                printText(ReportFileNo, std::string(1, '\x0c'), false);
        },
        2);
}

bool modeAllows(int mode) {
    switch (mode) {
    case 0:
        return true;
    case 1:
        return CurPage.PageNo == CurPage.FirstPage;
    case 2:
        return CurPage.PageNo != CurPage.FirstPage;
    case 3:
        return CurPage.PageNo % 2 != 0;
    case 4:
        return CurPage.PageNo % 2 == 0;
    default:
        return false;
    }
}

void printBlankLines(int n) {
    for (int i = 0; i < n && !cancelled(); ++i) {
        blankLineBuf();
        PrintLine();
    }
}

void placeNumber(std::string& line, size_t at, std::string_view text) {
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

} // namespace

void addTitleLine(const std::string& line) {
    ++TitleLineCount;
    TitleLines.resize(static_cast<size_t>(TitleLineCount) + 1);
    TitleLines[static_cast<size_t>(TitleLineCount)] = line;
}

bool pageInPass() {
    const int side = (CurPage.PageNo % 2 == 0) ? 1 : 2;
    return (side & OutDest.Duplex) != 0;
}

int PrinterLines(int hundredths) {
    auto& p = Printer();
    p.setScaleMode(ScaleInches);
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += i == 0 ? "x" : "\r\nx";
    const double line = p.TextHeight(ten) / 10;
    if (line <= 0 || hundredths <= 0) return 0;
    return static_cast<int>(std::floor(hundredths / 100.0 / line + MeasureSlack));
}

int PrinterChars(int hundredths) {
    auto& p = Printer();
    p.setScaleMode(ScaleInches);
    std::string sample;
    for (int c = 32; c <= 255; ++c)
        sample += static_cast<char>(c);
    double width = p.TextWidth(sample) / 224;
    if (width <= 0) width = 1;
    if (hundredths <= 0) return 0;
    return static_cast<int>(std::floor(hundredths / (100.0 * width) + MeasureSlack));
}

void InitPrinterPage() {
    auto& p = Printer();
    try {
        p.EndDoc();
    } catch (const RunError&) {
    }
    const bool landscape = (CurPrinter.Options & PrtLandscape) != 0;
    setOrientationQuietly(landscape ? kLandscape : kPortrait);
    setPaper(landscape);
    setSetupFont();
    if (CurPage.FirstPage < 1) CurPage.FirstPage = 1;
    CurPage.TotalLines = 0;
    CurPage.AtPageTop = 0;
    CurPage.LineNo = 0;
    CurPage.PageNo = CurPage.FirstPage - 1;
    CurPage.TopLines = PrinterLines(CurPrinter.TopMargin);
    CurPage.BottomLines = PrinterLines(CurPrinter.BottomMargin);
    CurPage.InsideChars = PrinterChars(CurPrinter.InsideMargin);
    CurPage.OutsideChars = PrinterChars(CurPrinter.OutsideMargin);
    OutDest.PageChars = PrinterChars(CurPrinter.PaperWidth);
    OutDest.PageLines = PrinterLines(CurPrinter.PaperLength);
    OutDest.Duplex = (CurPrinter.Options & PrtSingleSide) ? -1 : 0;
    OutDest.FormFeed = (CurPrinter.Options & PrtFormFeed) ? -1 : 0;
    OutDest.PageWait = (CurPrinter.Options & PrtPageWait) ? -1 : 0;
}

void SetPrinterFont() {
    const int o = (CurPrinter.Options & 0x30) / 16;
    setOrientationQuietly(o == 2 ? kLandscape : kPortrait);
    setPaper(o == 2);
    setSetupFont();
}

void BeginReport(const std::string& code) {
    ReplyKey = 0;
    if (!code.empty()) {
        LoadRptDef(code);
        if (RetCode == 0 || cancelled()) {
            RetCode = 0;
            closeAll();
            return;
        }
        BuildRptOptions();
    }
    // Relationship words: the report's own rule (option RRUL) holds for its run, the menu's
    // style for every report without one; the output's close puts the menu's back.
    applyMenuRelStyle();
    if (const int rule = rptOption("RRUL"); rule >= 1 && rule <= 3)
        SysState.RelStyleBits = (SysState.RelStyleBits & ~3) | (rule - 1);
    const int r = SysState.ReportIndex;
    if (r != 0) {
        CurPage.FirstPage = rptOption("BGNP");
        InitPrinterPage();
        CurPage.DirectFile = 0;
        CurPage.BlankAfterHead = std::max(0, CurReport.BlankAfterHead);
        CurPage.BlankAfterTitle = std::max(0, CurReport.BlankAfterTitle);
        CurPage.BlankSpare = CurReport.BlankSpare;
        CurPage.BlankBeforeFoot = std::max(0, CurReport.BlankBeforeFoot);
        CurPage.TextWidth = CurReport.Width > 0
                                ? CurReport.Width
                                : OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars;
    }
    const std::string reportCode = padTo(code.empty() ? CurReport.Code : code, 4);
    if (reportCode != "4PRT") SysState.Title = fixed(CurReport.Title, 72);
    TitleLines.assign(1, "");
    TitleLineCount = 0;
    if (r >= 1 && r < static_cast<int>(ReportDir.size())) {
        for (int s : chainSlots(ReportDir[r].LineHead, LineLinks)) {
            const std::string line = rtrim(LineStore[s]);
            if (left(line, 3) == "T49")
                SysState.Title = fixed(mid(line, 4), 72);
            else
                addTitleLine(line);
        }
    }
    if (CurOptions.PrintNotice != 0) {
        int index = 0;
        FindRptText("COPYRITE", index);
        if (Found != 0) {
            std::string text =
                padTo(NamedTexts[index], static_cast<size_t>(std::max(CurPage.TextWidth, 0)));
            SubstRptVars(text, 0);
            addTitleLine("F00" + text);
        }
    }
    // The first page that is output is the report's own, not one left by an earlier report.
    OutDest.FirstPrinted = rptOption("BGPP");
    CurOptions.RefMode = 0;
    RetCode = -1;
}

void StartPage() {
    if (cancelled()) return;
    CurPage.PageNo += 1;
    if (CurPage.PageNo % 2 == 0 && OutDest.Duplex >= 0) {
        CurPage.LeftMargin = CurPage.OutsideChars;
        CurPage.RightMargin = CurPage.InsideChars;
    } else {
        CurPage.LeftMargin = CurPage.InsideChars;
        CurPage.RightMargin = CurPage.OutsideChars;
    }
    if (OutDest.AtEnd == -1) return;
    const std::string kept = LineBuf;
    blankLineBuf();
    PrintHeadLines("FC");
    CurPage.LastBodyLine = OutDest.PageLines - CurPage.BottomLines -
                           (CurOptions.PrintFoot != 0 ? CurPage.FootCount : 0);
    CurPage.AtPageTop = -1;
    if (CurOptions.PrintHead != 0) {
        // The headings are not the line whose page and line the references record.
        const int lastPage = CurPage.LastPage;
        const double lastLine = CurPage.LastLine;
        const int outer = g_inHeadings;
        g_inHeadings = -1;
        PrintHeadLines("H");
        PrintHeadLines("T");
        g_inHeadings = outer;
        CurPage.LastPage = lastPage;
        CurPage.LastLine = lastLine;
    }
    LineBuf = kept;
}

bool PrintingStrips() {
    return OutDest.Kind == OutPrinter && CurPage.TotalWidth > OutDest.PageChars;
}

int StripChars() {
    return std::max(1, OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars);
}

bool StripFollows() {
    if (!PrintingStrips()) return false;
    const int text = CurPage.TotalWidth - CurPage.InsideChars - CurPage.OutsideChars;
    return OutDest.ColOffset + StripChars() < text;
}

void PrintHeadLines(const std::string& request) {
    const char kind = request.empty() ? ' ' : request[0];
    const bool counting = request.size() > 1 && request[1] == 'C';
    if (kind != 'H' && kind != 'T' && kind != 'F') return;
    std::vector<std::string> taken;
    bool afterModeOne = false;
    for (int i = 1; i <= TitleLineCount && i < static_cast<int>(TitleLines.size()); ++i) {
        const std::string& line = TitleLines[static_cast<size_t>(i)];
        if (line.size() < 3 || line[0] != kind) continue;
        const std::string section = line.substr(1, 1);
        if (section != "0" && section != padTo(OutDest.Section, 1)) continue;
        const int mode = line[2] >= '0' && line[2] <= '9' ? line[2] - '0' : 9;
        if (afterModeOne && mode >= 2) continue;
        if (!modeAllows(mode)) continue;
        if (mode == 1) afterModeOne = true;
        if (mode == 0) afterModeOne = false;
        taken.push_back(mid(line, 4));
    }
    const int lines = static_cast<int>(taken.size());
    const int before = kind == 'H'                ? CurPage.TopLines
                       : kind == 'F' && lines > 0 ? CurPage.BlankBeforeFoot
                                                  : 0;
    const int after = lines == 0    ? 0
                      : kind == 'H' ? CurPage.BlankAfterHead
                      : kind == 'T' ? CurPage.BlankAfterTitle
                                    : 0;
    if (kind == 'H') CurPage.HeadCount = lines > 0 ? lines + after : 0;
    if (kind == 'T') CurPage.TitleCount = lines > 0 ? lines + after : 0;
    if (kind == 'F') CurPage.FootCount = before + lines;
    if (counting) return;
    const std::string kept = LineBuf;
    printBlankLines(before);
    const size_t room =
        std::max<size_t>(LineBuf.size(), static_cast<size_t>(std::max(CurPage.TextWidth, 0)));
    // Title lines (column headings among them) run with the body; headings and footers
    // are placed over each printed strip.
    const bool overStrip = kind != 'T' && PrintingStrips();
    for (const std::string& text : taken) {
        if (cancelled()) break;
        std::string line = padTo(text, room);
        FormatHeadLine(line, overStrip ? StripChars() : CurPage.TextWidth);
        LineBuf = line;
        g_stripHeadLine = overStrip;
        PrintLine();
        g_stripHeadLine = false;
    }
    printBlankLines(after);
    LineBuf = kept;
}

void StartSection() {
    if (CurPage.LineNo == 0) return;
    PrintHeadLines("TC");
    PrintHeadLines("FC");
    CurPage.LastBodyLine = OutDest.PageLines - CurPage.FootCount - CurPage.BottomLines;
    if (CurPage.LastBodyLine - CurPage.LineNo < CurPage.TitleCount + 2) {
        EndPage();
        StartPage();
    } else {
        PrintHeadLines("T");
    }
}

void PrintLine() {
    ReadEscapeKey(); // Esc pressed while the report runs ends it
    if (cancelled()) return;
    if (CurPage.LineNo == 0 && CurPage.AtPageTop == 0) StartPage();
    if (cancelled()) return;
    CurPage.LineNo += 1;
    CurPage.TotalLines += 1;
    const std::string_view used = rtrimView(LineBuf);
    CurPage.LineLen = static_cast<int>(used.size());
    if (CurPage.PageNo >= OutDest.FirstPrinted) {
        const int leftMargin = std::max(CurPage.LeftMargin, 0);
        // The outermost line keeps its room from line to line (a line printed while one
        // is being built, from an error message, gets its own).
        static std::string kept;
        static int building = 0;
        std::string own;
        std::string& line = building == 0 ? kept : own;
        struct Building {
            Building() { ++building; }
            ~Building() { --building; }
        } mark;
        line.assign(static_cast<size_t>(std::max(CurPage.TotalWidth, 0)), ' ');
        placeNumber(line, static_cast<size_t>(leftMargin), used);
        int printed = CurPage.LineLen + leftMargin;
        const int placement = CurOptions.RefPlacement;
        if ((placement & 1) && CurPage.LineNo % 10 == 0 && CurPage.AtPageTop == 0 &&
            CurPage.InFooter == 0) {
            const bool odd = CurPage.PageNo % 2 != 0;
            const std::string number = numText(CurPage.LineNo);
            if (((placement & 2) || ((placement & 8) && odd) || ((placement & 16) && !odd)) &&
                CurPage.LeftMargin > 3)
                placeNumber(line, static_cast<size_t>(CurPage.LeftMargin - 4), number + ">");
            if (((placement & 4) || ((placement & 16) && odd) || ((placement & 8) && !odd)) &&
                CurPage.RightMargin > 3) {
                const int at = CurPage.TotalWidth - CurPage.RightMargin + 1;
                if (at >= 0) {
                    placeNumber(line, static_cast<size_t>(at), "<" + number);
                    printed = CurPage.TotalWidth;
                }
            }
        }
        if (static_cast<int>(line.size()) < printed) line.resize(static_cast<size_t>(printed), ' ');
        if (PrintingStrips()) {
            // The margin, then this strip's columns of the text (a heading or footer line
            // was placed over the strip already).
            const size_t margin = static_cast<size_t>(std::min(leftMargin, printed));
            const size_t from = g_stripHeadLine ? margin : margin + static_cast<size_t>(std::max(OutDest.ColOffset, 0));
            std::string out = line.substr(0, margin);
            if (from < line.size()) out += line.substr(from, static_cast<size_t>(StripChars()));
            line = out;
            printed = static_cast<int>(rtrimView(line).size());
        }
        const int skip = PrintingStrips() ? 0 : OutDest.ColOffset;
        int length = std::min(printed - skip, OutDest.PageChars);
        if (pageInPass()) {
            // The line cut to its printed columns in place.
            if (length > 0) {
                const size_t from = static_cast<size_t>(skip);
                if (from > line.size()) throw std::out_of_range("PrintLine");
                line.resize(std::min(line.size(), from + static_cast<size_t>(length)));
                line.erase(0, from);
            } else {
                line.clear();
            }
            outputLine(line);
        }
    }
    blankLineBuf();
    CurPage.LineLen = 0;
    CurPage.AtPageTop = 0;
    if (CurPage.LastPage == 0) {
        CurPage.LastPage = CurPage.PageNo;
        CurPage.LastLine = CurPage.LineNo;
    }
    if (CurPage.LineNo >= CurPage.LastBodyLine && OutDest.Continuous == 0 &&
        CurPage.InPageEnd == 0 && g_inHeadings == 0)
        EndPage();
}

void EndPage() {
    if (cancelled() || CurPage.LineNo == 0) return;
    if (OutDest.Continuous != 0 || CurPage.PageNo < OutDest.FirstPrinted) {
        CurPage.LineNo = 0;
        return;
    }
    const std::string kept = LineBuf;
    blankLineBuf();
    CurPage.InPageEnd = -1;
    while (CurPage.LineNo < CurPage.LastBodyLine && !cancelled()) {
        blankLineBuf();
        PrintLine();
    }
    CurPage.InFooter = -1;
    if (CurOptions.PrintFoot != 0) PrintHeadLines("F");
    if (!cancelled() && pageInPass()) {
        if (OutDest.FormFeed != 0) {
            outputPageBreak();
        } else {
            for (int32_t n = CurPage.LineNo; n < OutDest.PageLines && !cancelled(); ++n)
                outputLine("");
        }
    }
    CurPage.InFooter = 0;
    LineBuf = kept;
    if (CurPage.WaitAtPageEnd != 0 && pageInPass()) PageWaitPrompt();
    CurPage.InPageEnd = 0;
    CurPage.LineNo = 0;
}

void PageWaitPrompt() {
    if (cancelled()) return;
    const std::string id = OutDest.AtEnd == -1      ? CurReport.Msg5
                           : CurPage.InPageEnd != 0 ? CurReport.Msg3
                                                    : CurReport.Msg2;
    ShowMsg("XXXX" + padTo(id, 4));
    if (OutDest.PageWait == 0) CurPage.WaitAtPageEnd = 0;
    if (!cancelled()) ShowMsg("XXXX" + padTo(CurReport.Msg1, 4));
}

} // namespace kv
