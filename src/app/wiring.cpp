// Program entries by code, and the hooks of the lower layers: the file locator of the store's
// requests, the end of report output when the family file closes, the current report's
// surname style, the work file form's counters, the report file name of the locator, the
// selection form of the utility run form, and the main window's calls.
#include "app/wiring.h"

#include "base/formbits.h"
#include "base/programentry.h"
#include "charts/acht.h"
#include "charts/hbox.h"
#include "charts/vbox.h"
#include "dialogs/frmQRKWFile.h"
#include "exchange/gedcom.h"
#include "exchange/longaddr.h"
#include "exchange/mailmerge.h"
#include "exchange/tinytafel.h"
#include "exchange/vldt.h"
#include "forms/frmQRKWRelW.h"
#include "forms/frmQRKWSlct.h"
#include "main/mnuQRKWMain.h"
#include "output/frmQRKWUPgm.h"
#include "output/outstate.h"
#include "output/prttable.h"
#include "output/rptindex.h"
#include "output/rptoptions.h"
#include "relations/workbuild.h"
#include "reports/filetable.h"
#include "reports/grpr.h"
#include "reports/listprog.h"
#include "reports/regr.h"
#include "reports/relr.h"
#include "store/familyfile.h"
#include "store/locatefile.h"
#include "store/texthelp.h"

namespace kv {

namespace {

void registerPrograms() {
    registerProgramEntry("RELR", [](const std::string& request, const std::string& text) {
        RunRelativeReport(request, text);
    });
    registerProgramEntry(
        "LIST", [](const std::string& request, const std::string&) { RunListProgram(request); });
    registerProgramEntry("FILE", [](const std::string& request, const std::string& text) {
        RunFileTable(request, text);
    });
    registerProgramEntry("GRPR", [](const std::string& request, const std::string& text) {
        RunGroupReport(request, text);
    });
    registerProgramEntry("REGR", [](const std::string& request, const std::string& text) {
        RunRegisterReport(request, text);
    });
    registerProgramEntry(
        "ACHT", [](const std::string& request, const std::string&) { RunAncestorChart(request); });
    registerProgramEntry(
        "VBOX", [](const std::string& request, const std::string&) { RunVBoxChart(request); });
    registerProgramEntry(
        "HBOX", [](const std::string& request, const std::string&) { RunHBoxChart(request); });
    registerProgramEntry(
        "PRTC", [](const std::string& request, const std::string&) { RunPrinterTable(request); });
    registerProgramEntry(
        "RPIX", [](const std::string& request, const std::string&) { RunReportIndex(request); });
    registerProgramEntry(
        "GDCM", [](const std::string& request, const std::string&) { RunGedcomProgram(request); });
    registerProgramEntry("MLMG", [](const std::string& request, const std::string&) {
        RunMailMergeProgram(request);
    });
    registerProgramEntry("TTFL",
                         [](const std::string& request, const std::string&) { RunTTFL(request); });
    registerProgramEntry(
        "VLDT", [](const std::string& request, const std::string&) { RunValidation(request); });
    registerProgramEntry("LADR",
                         [](const std::string&, const std::string&) { ConvertToLongAddresses(); });
}

void installHooks() {
    FileLocator = [](const std::string& kind, const std::string& option) { LOCATE(kind, option); };
    FamilyFileClosed = [] { OutDest.OpenMark = std::string(1, '\0'); };
    ReportSurnameStyle = [] { return CurOptions.SurnameStyle; };
    ReportFileName = []() -> std::string& { return OutDest.FileName; };
    WorkBuildProgress = [] {
        if (forms::frmQRKWRelW* f = kv::frmQRKWRelW.get()) f->ShowStats();
    };
    ShowSelectionForm = [] { kv::frmQRKWSlct.Show(1); };
    MainWindow.changeEnable = [] {
        if (kv::mnuQRKWMain.Loaded()) kv::mnuQRKWMain->ChangeEnable();
    };
    MainWindow.setupsChanged = [] {
        if (kv::mnuQRKWMain.Loaded()) kv::mnuQRKWMain->BuildFAMSetup();
    };
    MainWindow.countsChanged = [] {
        if (kv::mnuQRKWMain.Loaded()) kv::mnuQRKWMain->RefreshCounts();
    };
}

} // namespace

void wireProgram() {
    registerPrograms();
    installHooks();
}

} // namespace kv
