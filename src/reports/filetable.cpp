// The file table report: sections M (the definition file), D (the shared slots), then for
// each setup, in the order of the setup list, S (its folders) and F (its files).
#include "reports/filetable.h"

#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "output/frmQRKWRPgm.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "platform/text.h"
#include "reports/linetext.h"
#include "store/setupstore.h"

#include <algorithm>

namespace kv {

namespace {

void blankLine() {
    LineBuf = space(LineBuf.size());
}

void put(long column, const std::string& text, long width) {
    setMid(LineBuf, column, padTo(text, static_cast<size_t>(width)), width);
}

// The setups in the order of the setup list.
std::vector<int> setupOrder() {
    std::vector<int> out;
    int s = SetupList.Head;
    for (size_t guard = 0;
         s > 0 && s < static_cast<int>(SetupRecs.size()) && guard < SetupRecs.size(); ++guard) {
        out.push_back(s);
        s = s < static_cast<int>(SetupLinks.size()) ? SetupLinks[static_cast<size_t>(s)].Next : 0;
    }
    return out;
}

void printPass() {
    OutDest.Section = "0";
    const std::string labels[4] = {namedText("FAMFILE"), namedText("WORKFILE"),
                                   namedText("TRANSFER"), namedText("REPORT")};
    OutDest.Section = "M";
    MsgValues.FileName = fixed(padTo(Config.FilesName, 8) + ".FDF", 100);
    const int def = FamDefnHeader.DefaultSetup;
    if (def >= 1 && def < static_cast<int>(SetupRecs.size())) {
        MsgValues.SetupName = fixed(SetupRecs[static_cast<size_t>(def)].Name, 8);
        MsgValues.Subject = fixed(SetupRecs[static_cast<size_t>(def)].Description, 30);
    }
    // The first page begins with its heading and titles; the line itself is the blank one.
    blankLine();
    PrintLine();

    const int perSetup = std::clamp(FamDefnHeader.SetupFileCount, 0, 15);
    OutDest.Section = "D";
    StartSection();
    for (int slot = perSetup + 1; slot <= std::min(SysState.FileSlots, 15) && ReplyKey != 27;
         ++slot) {
        blankLine();
        put(2, FileKeys[static_cast<size_t>(slot)], 8);
        put(14, FileKinds[static_cast<size_t>(slot)], 1);
        put(18, FileNames[static_cast<size_t>(slot)], 12);
        FlushLine();
    }
    for (int s : setupOrder()) {
        if (ReplyKey == 27) break;
        const FamSetup& f = SetupRecs[static_cast<size_t>(s)];
        const std::string& text = SetupTexts[static_cast<size_t>(s)];
        OutDest.Section = "S";
        MsgValues.SetupName = fixed(left(text, 8), 8);
        MsgValues.Subject = fixed(text.size() > 8 ? text.substr(8) : "", 30);
        blankLine();
        PrintLine();
        StartSection();
        const std::string* drives[4] = {&f.FamilyDrive, &f.WorkDrive, &f.TransferDrive,
                                        &f.ReportDrive};
        const std::string* folders[4] = {&f.FamilyFolder, &f.WorkFolder, &f.TransferFolder,
                                         &f.ReportFolder};
        for (int i = 0; i < 4; ++i) {
            blankLine();
            setMid(LineBuf, 8, labels[i]);
            put(26, *drives[i], 1);
            put(34, *folders[i], 25);
            FlushLine();
        }
        OutDest.Section = "F";
        blankLine();
        PrintLine();
        StartSection();
        for (int j = 1; j <= perSetup; ++j) {
            blankLine();
            put(10, FileKeys[static_cast<size_t>(j)], 8);
            if (j <= 4) put(26, f.FileDrives.substr(static_cast<size_t>(j - 1), 1), 1);
            const size_t at = static_cast<size_t>(j + perSetup * (s - 1));
            if (at < SetupFiles.size()) put(34, SetupFiles[at], 12);
            FlushLine();
        }
    }
    EndPage();
    EndReport();
}

} // namespace

void RunFileTable(const std::string& request, const std::string&) {
    if (request != "PRINT") {
        SetProgram("QRKFILE");
        frmQRKWRPgm.Load();
        LoadRptDef("FILE");
        frmQRKWRPgm->RPSetup.Clear();
        frmQRKWRPgm->RPSetup.AddItem("FILE");
        frmQRKWRPgm->RPSetup_Click();
        frmQRKWRPgm.Show();
        return;
    }
    PrintFileTable();
}

void PrintFileTable() {
    BeginReport("FILE");
    if (RetCode != -1) {
        EndReport();
        return;
    }
    OpenReportOutput();
    if (RetCode != -1) return;
    int passes = 0;
    do {
        ReplyKey = 0;
        printPass();
    } while (OutDest.NextPass == -1 && ++passes < 1000);
}

} // namespace kv
