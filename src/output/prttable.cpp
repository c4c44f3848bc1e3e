// The printer table report: section 0 holds the default line and each setup's name, device
// and font lines, section F its paper and options, section S its symbol codes.
#include "output/prttable.h"

#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/frmQRKWRPgm.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

namespace {

void put(long column, const std::string& text) {
    if (column < 1 || column > static_cast<long>(LineBuf.size())) return;
    const size_t n = std::min(text.size(), LineBuf.size() - static_cast<size_t>(column - 1));
    LineBuf.replace(static_cast<size_t>(column - 1), n, text, 0, n);
}

void blankLine() {
    LineBuf = space(std::max<size_t>(LineBuf.size(), 255));
}

std::string inches(int hundredths) {
    std::string s = numText(hundredths / 100);
    if (hundredths % 100 != 0) {
        std::string f = numText(std::abs(hundredths % 100) + 100).substr(1);
        if (f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return " " + s + " inches";
}

std::string yesNo(int options, int bit) {
    return answerKey((options & bit) != 0 ? 1 : 2);
}

void textLine(long column, const std::string& text) {
    blankLine();
    put(column, text);
    FlushLine();
}

void pairLine(const std::string& first, const std::string& second) {
    blankLine();
    put(8, first);
    put(40, second);
    FlushLine();
}

void printSetup(int slot) {
    const PrtSetup& p = PrinterRecs[static_cast<size_t>(slot)];
    CurPrinter = p;
    SysState.PrinterIndex = slot;
    OutDest.Section = "0";
    textLine(1, namedText("SETUP") + " " + padTo(p.Name, 15) + "  " + namedText("DESCRIPT") + " " +
                    rtrim(p.Description));
    const std::string device = slot < static_cast<int>(PrinterDevices.size())
                                   ? PrinterDevices[static_cast<size_t>(slot)]
                                   : "";
    textLine(1, ltrim(namedText("DEST")) + " " + padTo(p.Dest, 5) + "   Printer: " + device);
    const std::string font =
        slot < static_cast<int>(PrinterFonts.size()) ? PrinterFonts[static_cast<size_t>(slot)] : "";
    std::string style = (p.FontStyle & 1) ? "Bold " : "Normal ";
    if (p.FontStyle & 2) style += "Italic";
    textLine(1, "Font: " + font + "     Font Size: " + " " + numText(p.FontSize) +
                    "     Font Style: " + style);
    OutDest.Section = "F";
    StartSection();
    textLine(8, std::string("Orientation: ") +
                    ((p.Options & PrtLandscape) ? "Landscape" : "Portrait"));
    pairLine(namedText("WIDTH") + inches(p.PaperWidth), namedText("LENGTH") + inches(p.PaperLength));
    pairLine(namedText("TOPMGN") + inches(p.TopMargin), namedText("BOTMGN") + inches(p.BottomMargin));
    pairLine(namedText("INSMGN") + inches(p.InsideMargin),
             namedText("OUTMGN") + inches(p.OutsideMargin));
    textLine(8, namedText("OPTIONS") + "   " + namedText("OPTSSIDE") + " " +
                    yesNo(p.Options, PrtSingleSide) + "  " + namedText("OPTFRMFD") + " " +
                    yesNo(p.Options, PrtFormFeed) + "  " + namedText("OPTPGWT") + " " +
                    yesNo(p.Options, PrtPageWait));
    OutDest.Section = "S";
    StartSection();
    const std::pair<std::string, std::string> symbols[3] = {
        {left(namedText("LINESYMB"), 12), chr(11) + padTo(p.LineSymbols, 12).substr(0, 11)},
        {left(namedText("REGBOX"), 11), chr(10) + padTo(p.BoxSymbols, 10)},
        {left(namedText("HIBOX"), 11), chr(10) + padTo(p.HiBoxSymbols, 10)},
    };
    for (const auto& [label, counted] : symbols) {
        blankLine();
        put(8, label);
        put(25, rtrim(CodeListText(counted)));
        FlushLine();
    }
    blankLine();
    PrintLine();
    blankLine();
    PrintLine();
}

} // namespace

std::string CodeListText(const std::string& counted) {
    std::string work = space(124);
    const int n = counted.empty() ? 0 : static_cast<unsigned char>(counted[0]);
    size_t p = 0;
    for (int i = 1; i <= n && i < static_cast<int>(counted.size()); ++i) {
        std::string code = numText(static_cast<unsigned char>(counted[static_cast<size_t>(i)]));
        if (i > 1) code = "," + code;
        if (p + code.size() > work.size()) break;
        work.replace(p, code.size(), code);
        p += code.size();
    }
    return work;
}

void RunPrinterTable(const std::string& request) {
    LoadRptDef("PRTC");
    if (request != "PRINT") {
        SetProgram("QRKPRTC");
        frmQRKWRPgm.Load();
        frmQRKWRPgm->RPSetup.Clear();
        frmQRKWRPgm->RPSetup.AddItem("PRTC");
        frmQRKWRPgm->RPSetup_Click();
        frmQRKWRPgm.Show();
        return;
    }
    PrintPrinterTable();
}

void PrintPrinterTable() {
    const int remembered = SysState.PrinterIndex;
    const std::string rememberedName =
        remembered >= 1 && remembered < static_cast<int>(PrinterRecs.size())
            ? PrinterRecs[static_cast<size_t>(remembered)].Name
            : CurPrinter.Name;
    bool every = false;
    for (;;) {
        ShowMsg("PRTCM015");
        if (ReplyKey == 27) return;
        if (LastReply == "1" || LastReply == "2") {
            every = LastReply == "2";
            break;
        }
    }
    BeginReport("PRTC");
    if (RetCode == -1) OpenReportOutput();
    if (RetCode == -1) {
        int passes = 0;
        do {
            ReplyKey = 0;
            OutDest.Section = "0";
            MsgValues.FileName = fixed(rtrim(Config.PrintName) + ".PDF", 100);
            const int def = PrtDefnHeader.EntryCount;
            const PrtSetup d =
                def >= 1 && def < static_cast<int>(PrinterRecs.size())
                    ? PrinterRecs[static_cast<size_t>(def)]
                    : PrtSetup{};
            textLine(1, namedText("DEFAULT") + " " + padTo(d.Name, 15) + "  " +
                            namedText("DESCRIPT") + " " + padTo(d.Description, 50));
            blankLine();
            PrintLine();
            int s = PrinterList.Head;
            for (size_t guard = 0; s > 0 && s < static_cast<int>(PrinterRecs.size()) &&
                                   guard < PrinterRecs.size() && ReplyKey != 27;
                 ++guard) {
                if (every || PrinterRecs[static_cast<size_t>(s)].Name == rememberedName)
                    printSetup(s);
                s = s < static_cast<int>(PrinterLinks.size()) ? PrinterLinks[static_cast<size_t>(s)].Next
                                                               : 0;
            }
            EndReport();
        } while (OutDest.NextPass == -1 && ++passes < 1000);
    }
    CloseReportOutput();
    SelectPrtSetup(rememberedName);
}

} // namespace kv
