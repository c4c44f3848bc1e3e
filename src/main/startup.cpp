// Main, step by step. A run-time failure up to the getting-started question shows the plain
// box "Error Code=n, Line=s", s being the number of the step that failed; a failure of the
// table or the message load ends the program without a further word, as their loaders have
// already said what went wrong.
#include "main/startup.h"

#include "base/config.h"
#include "base/dates.h"
#include "base/helppages.h"
#include "base/initfile.h"
#include "base/msg.h"
#include "base/msghost.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "main/mnuQRKWMain.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/loadfilesetups.h"

#include <vector>

namespace kv {

const char* const GettingStartedQuestion = "Would you like some help Getting Started?  (Y/N)";

namespace {

// The program ends: nothing may stay on the screen that would keep it running.
void endProgram() {
    closeAll();
    messageHost().close();
    std::vector<Form*> left = Forms();
    for (Form* f : left)
        if (f->Loaded()) f->Unload();
}

std::string workSample() {
    std::string s;
    for (int c = 32; c <= 255; ++c)
        s += static_cast<char>(c);
    return s;
}

std::string heightSample() {
    std::string s;
    for (int i = 1; i <= 19; ++i)
        s += (i % 2 == 1) ? 'x' : '\r';
    return s;
}

} // namespace

void Main() {
    int step = 1;
    bool menuShown = false;
    try {
        // 1. The init file must be in the current folder.
        int fn = freeFile();
        openFile(InitFileName, OpenMode::Input, fn, Access::Read);
        closeFile(fn);

        step = 2;
        FindInitSection("INIT");

        step = 3;
        DefaultWorkKind = 0;
        SysState.RefAllowed = 1;
        MsgValues.PgmName = fixed("QRKINIT", 8);
        SysState.Program = fixed("QRKINIT", 8);
        SysState.ProgSuffix = ".EXE";
        SysState.PrevPrintName = std::string(8, ' ');
        SysState.PrevFilesName = std::string(8, ' ');
        BaseDir = curDir();
        // At the root of a drive the folder already ends in its backslash.
        if (BaseDir.empty() || BaseDir.back() != '\\') BaseDir += '\\';
        SysState.LoadAllAtStart = -1;

        step = 4;
        ReadConfig(configName());

        step = 5;
        ApplyEnvironment();

        step = 6;
        BirthPlace = DeathPlace = MarriagePlace = std::string(41, ' ');
        LineBuf = std::string(255, ' ');
        TempText = " ";
        WidthSample = workSample();
        HeightSample = heightSample();

        step = 7;
        ReadFileNames();

        step = 8;
        LoadFileSetups();
        LoadPrinterSetups();

        step = 9;
        SysState.TdfPrefix = Config.TdfPrefix;
        LoadSysTables();
        if (RetCode != -1) {
            endProgram();
            return;
        }

        step = 10;
        setMsgGroups(readCodeSection("GROUPS"));
        LoadMsgs("INITIAL");
        if (RetCode != -1) {
            endProgram();
            return;
        }

        step = 11;
        setReportCodes(readCodeSection("REPORTS"));
        LoadRptDef("INITIAL");

        step = 12;
        InitDates(0, 0);

        step = 13;
        RetCode = -1;
        mnuQRKWMain.Show();
        menuShown = true;

        step = 14;
        if (FamilyValid == -1) return;
        ShowMsg(GettingStartedQuestion);
    } catch (const RunError& e) {
        messageHost().plainBox("Error Code=" + numText(e.Number) + ", Line=" + numText(step));
        if (!menuShown) endProgram();
        return;
    }
    // From here on every failure is ignored.
    try {
        if (ReplyKey == asc(answerKey(1))) openDocument(GettingStartedPage);
    } catch (const RunError&) {
    }
}

} // namespace kv
