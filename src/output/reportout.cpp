// Opening and closing report output, line flushing, word wrapping, comment chains and the
// passes of strips and two-sided printing.
#include "output/reportout.h"

#include "base/mainstate.h"
#include "base/msg.h"
#include "base/msghost.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/frmQRKWView.h"
#include "output/labels.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reffile.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "output/rptvars.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "store/commenttext.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/setupstore.h"
#include "store/stampclock.h"
#include "store/texthelp.h"

#include <algorithm>
#include <set>

namespace kv {

std::string WrapBuf;

namespace {

// Kept from the opening for the passes: strips wanted (option APST 1 or 4), all strips
// without asking (APST 4), and the column offset of option FOFS.
bool g_stripsWanted = false;
bool g_allStrips = false;
int g_firstOffset = 0;
// The report file's path: it is written beside it and renamed over it at the close.
std::string g_outPath;

const bool registered = (registerStateReset([] {
                             WrapBuf.clear();
                             g_stripsWanted = g_allStrips = false;
                             g_firstOffset = 0;
                             g_outPath.clear();
                         }),
                         true);

bool cancelled() {
    return ReplyKey == 27;
}

void cancelOpen() {
    AbandonReportRef();
    CurOptions.RefsOn = 0;
    RetCode = 0;
    ReplyKey = 27;
    LastReply = chr(27);
}

bool isBreak(char c) {
    return c == ' ' || c == '.' || c == ',' || c == ';';
}

// Writes text into LineBuf from column col (from 1), growing it when needed.
void putAt(int col, const std::string& text) {
    if (col < 1 || text.empty()) return;
    const size_t at = static_cast<size_t>(col - 1);
    if (LineBuf.size() < at + text.size()) LineBuf.resize(at + text.size(), ' ');
    LineBuf.replace(at, text.size(), text);
}

char lineChar(int col) {
    return col >= 1 && col <= static_cast<int>(LineBuf.size())
               ? LineBuf[static_cast<size_t>(col - 1)]
               : ' ';
}

void showReportMessage(const std::string& id) {
    ShowMsg("XXXX" + padTo(id, 4));
}

// The comment text of one record with the braces handled by option BRKT; hiding carries an
// open "{" over to the following records. endsHidden tells that the record's end is hidden.
std::string braceText(const std::string& raw, bool& hiding, bool& endsHidden) {
    endsHidden = false;
    if (CurOptions.BracketsHide != 0) {
        std::string out;
        size_t k = 0;
        while (k < raw.size()) {
            if (hiding) {
                const size_t close = raw.find('}', k);
                if (close == std::string::npos) {
                    endsHidden = true;
                    break;
                }
                hiding = false;
                out += ' ';
                k = close + 1;
                continue;
            }
            if (raw[k] == '{') {
                hiding = true;
                ++k;
                continue;
            }
            out += raw[k++];
        }
        return out;
    }
    if (CurOptions.BracketsShow != 0) {
        std::string out = raw;
        for (char& c : out)
            if (c == '{' || c == '}') c = ' ';
        return out;
    }
    return raw;
}

// The name a PDF file of the report is proposed under: the report's title, without the
// characters a file name cannot hold.
std::string pdfFileName() {
    std::string name;
    for (char c : rtrim(CurReport.Title))
        name += std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos ? c : ' ';
    name = trim(name);
    if (name.empty()) name = trim(CurReport.Code);
    return (name.empty() ? std::string("Report") : name) + ".pdf";
}

} // namespace

void OpenReportOutput() {
    const DayStamp today = stampNow();
    MsgValues.Date = padTo(DateMonthText(today.MonthDay, today.Year, 1), 11);

    CurOptions.RefsOn = 0;
    if (SysState.RefAllowed != 0 && OutDest.Kind != OutScreen) {
        CurOptions.RefsOn = rptOption("AREF") == 1 ? -1 : 0;
        if (CurOptions.RefsOn != 0) {
            ShowMsg("XXXXM061");
            if (cancelled()) return cancelOpen();
            CurOptions.RefsOn = LastReply == answerKey(1) ? -1 : 0;
        }
        if (CurOptions.RefsOn != 0 && CurOptions.RefMode != 0) {
            ShowMsg("XXXXM063");
            if (cancelled()) return cancelOpen();
            const int mode = static_cast<int>(val(LastReply)) - 1;
            CurOptions.RefMode = mode >= 0 && mode <= 2 ? mode : 0;
        }
        if (CurOptions.RefsOn != 0) {
            OpenRefFile("WRITE");
            if (RetCode != -1 || cancelled()) return cancelOpen();
        }
    }

    InitPrinterPage();
    rptOption("CMIN");
    g_firstOffset = std::max(0, rptOption("FOFS"));
    OutDest.ColOffset = g_firstOffset;
    OutDest.Continuous = rptOption("CFRM") == 1 ? -1 : 0;
    const int apst = rptOption("APST");
    g_stripsWanted = apst == 1 || apst == 4;
    g_allStrips = apst == 4;
    OutDest.PassAll = g_allStrips ? -1 : 0;
    OutDest.NextPass = g_stripsWanted ? -1 : 0;

    CurPage.LineLen = 1;
    CurPage.ContIndent = 1;
    CurPage.LastLine = 0;
    CurPage.LastPage = 0;
    CurPage.WaitAtPageEnd = OutDest.PageWait;
    OutDest.AtEnd = 0;
    OutDest.WriteFailed = 0;

    const int margins = CurPage.InsideChars + CurPage.OutsideChars;
    if (CurPage.TextWidth <= 0) {
        CurPage.TotalWidth = OutDest.PageChars;
        CurPage.TextWidth = CurPage.TotalWidth - margins;
    } else {
        CurPage.TotalWidth = CurPage.TextWidth + margins;
    }
    CurPage.WrapWidth = CurPage.TextWidth;
    if (OutDest.Kind != OutPrinter) OutDest.PageChars = CurPage.TotalWidth;

    const int bufLen = CurPage.TotalWidth > 32711 ? 255 : std::max(CurPage.TotalWidth, 0) + 1;
    LineBuf = space(static_cast<size_t>(bufLen));
    WrapBuf = space(static_cast<size_t>(bufLen) + 55);
    rptOption("LREF");
    rptOption("REFL");

    if (OutDest.Duplex == -1) {
        if (CurOptions.RefPlacement & 1) {
            int p = CurOptions.RefPlacement;
            if (p & 8) p = (p & ~8) | 2;
            if (p & 16) p = (p & ~16) | 4;
            CurOptions.RefPlacement = p;
        }
    } else {
        ShowMsg("XXXXM072");
        if (cancelled()) return cancelOpen();
        OutDest.Duplex = LastReply == "1" ? 2 : LastReply == "2" ? 1 : 3;
    }

    if (OutDest.Kind == OutPrinter) {
        MsgValues.FileName = fixed(OutDest.FileName, 100);
        Printer().backend().proposePdfFile(ReportPath + pdfFileName());
        SetPrinterFont();
    } else {
        const std::string path = ReportPath + rtrim(OutDest.FileName);
        MsgValues.FileName = fixed(path, 100);
        try {
            closeFile(ReportFileNo);
            openBeside(path, ReportFileNo);
            // Held in memory and written a chunk at a time, not a system call a line.
            bufferFile(ReportFileNo);
            g_outPath = path;
        } catch (const RunError& e) {
            ShowErrMsg("XXXXM030", e.Number, 9);
            return cancelOpen();
        }
        if (OutDest.Kind == OutTextFile) FileNames[14] = fixed(rtrim(OutDest.FileName), 12);
    }
    RetCode = -1;
    OutDest.OpenMark = std::string(1, '\xff');
}

void FlushLine() {
    if (cancelled()) return;
    CurPage.LineLen = static_cast<int>(rtrimView(LineBuf).size());
    if (CurPage.LineLen > 0) {
        CurPage.LastPage = 0;
        CurPage.LastLine = 0;
        PrintLine();
        if (CurOptions.RefsOn != 0) {
            if (RefReport.FirstPage == 0) RefReport.FirstPage = CurPage.LastPage;
            FlushReferences();
        }
    }
    CurPage.LineLen = CurPage.ContIndent;
    CurPage.WrapWidth = CurPage.TextWidth;
}

void WrapText() {
    PageState& pg = CurPage;
    if (pg.LineLen > pg.WrapWidth + 1 ||
        (pg.LineLen == pg.WrapWidth && !WrapBuf.empty() && WrapBuf[0] == ' ')) {
        FlushLine();
        if (cancelled()) {
            WrapBuf.assign(WrapBuf.size(), ' ');
            return;
        }
    }
    if (CurOptions.RefsOn != 0 && pg.RefPerson > 0) QueueReference();
    if (pg.LineLen == 0) pg.LineLen = pg.ContIndent;
    if (pg.LineLen < 1) pg.LineLen = 1;
    std::string text = rtrim(WrapBuf);
    while (!text.empty() && !cancelled()) {
        size_t i = 0;
        const bool lineStart = pg.LineLen <= pg.ContIndent;
        if (lineStart) {
            while (i < text.size() && isBreak(text[i]))
                ++i;
            if (i == text.size()) break;
        }
        long room = static_cast<long>(pg.WrapWidth) - pg.LineLen + 1;
        // A continuation column beyond the wrap width still takes one character a line.
        if (room < 1 && lineStart) room = 1;
        const size_t rest = text.size() - i;
        if (static_cast<long>(rest) <= room) {
            putAt(pg.LineLen, text.substr(i));
            pg.LineLen += static_cast<int>(rest);
            break;
        }
        const size_t fit = room > 0 ? static_cast<size_t>(room) : 0;
        putAt(pg.LineLen, text.substr(i, fit));
        const std::string overflow = text.substr(i + fit);
        int last = pg.LineLen + static_cast<int>(fit) - 1; // last column written
        if (last < pg.WrapWidth) last = pg.WrapWidth;
        int cut = 0;
        for (int c = pg.WrapWidth; c >= pg.ContIndent && c >= 1; --c)
            if (isBreak(lineChar(c))) {
                cut = c;
                break;
            }
        if (cut == 0) cut = std::max(pg.WrapWidth, pg.LineLen);
        std::string moved;
        for (int c = cut + 1; c <= last; ++c) {
            moved += lineChar(c);
            if (c <= static_cast<int>(LineBuf.size())) LineBuf[static_cast<size_t>(c - 1)] = ' ';
        }
        text = moved + overflow;
        FlushLine();
    }
    WrapBuf.assign(WrapBuf.size(), ' ');
}

void PrintComments(int& chain, int& printed) {
    PageState& pg = CurPage;
    const int oldCont = pg.ContIndent, oldText = pg.TextWidth, oldWrap = pg.WrapWidth;
    pg.ContIndent += pg.CommentIndent;
    pg.TextWidth -= pg.CommentIndent;
    if (pg.LineLen == 0) pg.LineLen = oldCont;
    const std::string firstLabel = rtrim(labelText(1));
    const std::string prefix = (CurOptions.FreeForm != 0 || printed != 0) ? ";" : firstLabel;
    std::string pending = prefix + " ";
    auto onlyPrefix = [&](const std::string& t) {
        const std::string r = trim(t);
        return r.empty() || r == ";" || r == firstLabel;
    };
    auto wrapPending = [&] {
        if (onlyPrefix(pending)) return;
        WrapBuf = pending;
        WrapText();
        printed = 1;
        pending.clear();
    };
    bool hiding = false;
    std::set<int> seen; // a damaged chain that loops ends at the first repeat
    while (chain != 0 && !cancelled()) {
        if (!seen.insert(chain).second) {
            chain = 0;
            break;
        }
        GetMiscRec(chain);
        if (RetCode != -1 || asc(MiscRecId.Kind) != KindComment) {
            chain = 0;
            break;
        }
        const std::string raw = padTo(CommentBuf.Text, 38);
        const int next = CommentBuf.Next;
        bool endsHidden = false;
        std::string text = braceText(raw, hiding, endsHidden);
        size_t slash;
        while ((slash = text.find('\\')) != std::string::npos && !cancelled()) {
            pending += commentLineText(text.substr(0, slash));
            const int32_t before = pg.TotalLines;
            wrapPending();
            // The break starts a new line: the text before it is put out, or an empty line
            // when there was none.
            if (!cancelled() && (pg.TotalLines == before || !rtrim(LineBuf).empty())) {
                PrintLine();
                pg.LineLen = pg.ContIndent;
            }
            text = text.substr(slash + 1);
        }
        pending += commentLineText(rtrim(text));
        wrapPending();
        if (raw[37] == ' ' || endsHidden) pending += " ";
        chain = next;
    }
    if (cancelled()) chain = 0;
    pg.ContIndent = oldCont;
    pg.TextWidth = oldText;
    pg.WrapWidth = oldWrap;
}

void EndPageEven(const std::string& request) {
    const bool eof = request == "EOF";
    if (CurPage.PageNo % 2 != 0 && CurOptions.EvenPages != 0 && CurPage.TotalLines > 0) {
        EndPage();
        if (eof) OutDest.AtEnd = -1;
        const int blanks = static_cast<int>(roundHalfEven(CurPage.LastBodyLine / 3.0));
        for (int i = 0; i < blanks && !cancelled(); ++i) {
            LineBuf.assign(LineBuf.size(), ' ');
            PrintLine();
        }
        int index = 0;
        FindRptText("BLANKPG", index);
        std::string line = padTo(
            Found != 0 ? NamedTexts[index] : "",
            std::max<size_t>(LineBuf.size(), static_cast<size_t>(std::max(CurPage.TextWidth, 0))));
        FormatHeadLine(line, CurPage.TextWidth);
        LineBuf = padTo(line, LineBuf.size());
        PrintLine();
    } else if (eof) {
        OutDest.AtEnd = -1;
    }
    EndPage();
}

void EndReport() {
    ClearMsg();
    if (cancelled()) {
        showReportMessage(CurReport.Msg4);
        // The message wants no reply; the report stays cancelled.
        ReplyKey = 27;
        LastReply = chr(27);
        AbandonReportRef();
        CurOptions.RefsOn = 0;
    } else {
        EndPageEven("EOF");
        if (!rtrim(SysState.Title).empty()) SubstRptVars(SysState.Title, 1);
        if (CurOptions.RefsOn != 0) {
            CloseReportRef();
            CurOptions.RefsOn = 0;
        }
    }
    bool another = false;
    if (!cancelled()) {
        if (OutDest.NextPass != 0 && g_stripsWanted) {
            const bool stripDue = StripFollows();
            if (!stripDue) OutDest.PassAll = 0;
            if (stripDue) {
                OutDest.ColOffset += StripChars();
                if (OutDest.PassAll != 0) {
                    another = true;
                } else {
                    MsgValues.Nvar1 = OutDest.ColOffset;
                    ShowMsg("XXXXM007");
                    if (LastReply == answerKey(4) && !cancelled()) {
                        OutDest.PassAll = -1;
                        another = true;
                    } else if (LastReply == answerKey(1)) {
                        another = true;
                    }
                }
            }
        }
        // The even pages of a two-sided print are offered whatever option APST says.
        if (!another && OutDest.Duplex == 2 && !cancelled()) {
            ShowMsg("XXXXM081");
            if (LastReply == answerKey(1)) {
                another = true;
                OutDest.ColOffset = g_firstOffset;
                OutDest.Duplex = 1;
                OutDest.PassAll = g_allStrips ? -1 : 0;
            }
        }
    }
    OutDest.NextPass = another ? -1 : 0;
    if (!another) OutDest.PassAll = 0;
    if (another) {
        CurPage.PageNo = CurPage.FirstPage - 1;
        showReportMessage(CurReport.Msg1);
    } else {
        CloseReportOutput();
    }
    OutDest.AtEnd = 0;
}

void CloseReportOutput() {
    applyMenuRelStyle();
    if (messageHost().isOpen()) messageHost().close();
    if (refReportOpen()) AbandonReportRef();
    if (OutDest.OpenMark != std::string(1, '\xff')) return;
    if (OutDest.Kind == OutPrinter) {
        try {
            Printer().EndDoc();
        } catch (const RunError& e) {
            ShowErrMsg("XXXXM082", e.Number, 1);
        }
    } else {
        // What the memory copy holds is written back, asking again after a failure, and the
        // file beside is renamed over the old one; a write or write-back given up leaves the
        // old file.
        if (OutDest.WriteFailed != 0) discardBeside(ReportFileNo);
        while (isOpen(ReportFileNo)) {
            try {
                commitBeside(ReportFileNo);
            } catch (const RunError& e) {
                MsgValues.FileName = fixed(g_outPath, 100);
                // A failed rename has closed the file: nothing is left to try again.
                if (!isOpen(ReportFileNo)) {
                    ShowErrMsg("XXXXM083", e.Number, 0);
                    ReplyKey = 27;
                    break;
                }
                ShowErrMsg("XXXXM080", e.Number, 3);
                if (cancelled()) {
                    OutDest.WriteFailed = -1;
                    discardBeside(ReportFileNo);
                }
            }
        }
    }
    OutDest.OpenMark = std::string(1, '\0');
    if (OutDest.Kind == OutScreen && !cancelled()) showReportFile();
}

} // namespace kv
