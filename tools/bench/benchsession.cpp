// The benchmarks' session.
#include "benchsession.h"

#include "app/wiring.h"
#include "base/config.h"
#include "base/initfile.h"
#include "base/msghost.h"
#include "base/msgstore.h"
#include "base/programentry.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWFile.h"
#include "output/frmQRKWUPgm.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/settings.h"
#include "store/familyfile.h"
#include "store/setupstore.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kvbench {

using namespace kv;

std::string startSession(const std::string& prefix) {
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
    const std::string home = tmpl, start = home + "/start";
    fs::create_directories(start);
    for (auto& e : fs::directory_iterator(KV_RUN_DIR))
        if (e.path().filename() != ".stamp")
            fs::copy(e.path(), start / e.path().filename(), fs::copy_options::recursive);
    resetSharedState();
    wireProgram();
    headless::reset();
    setSettingsFolder(home + "/settings");
    initDrives(home, start);
    BaseDir = classicPath(start) + "\\";
    Config.TdfPrefix = Config.MdfPrefix = Config.RdfPrefix = "QRK";
    Config.DateDigit = "0";
    Config.FilesName = "QRKFILES";
    Config.PrintName = "QRKPRINT";
    SysState.TdfPrefix = "QRK";
    FindInitSection("INIT");
    FindInitSection("FILES");
    ReadFileNames();
    setMsgGroups(readCodeSection("GROUPS"));
    LoadSysTables();
    LoadMsgs("ALL");
    closeAll();
    setReportCodes(readCodeSection("REPORTS"));
    LoadRptDef("INITIAL");
    LoadPrinterSetups();
    buildDefaultSetup();
    SelectSetup("DEFAULT");
    return home;
}

void answer(const char* reply) {
    scriptedMessages().replies.push_back(reply);
}

double secondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void pickFile(const std::string& name) {
    headless::expectModal("frmQRKWFile", [name](Form&) {
        frmQRKWFile->txtFileName.setText(name);
        headless::click(frmQRKWFile->cmdButton[0]);
    });
}

void newFamilyFile() {
    closeAll();
    for (int slot = 1; slot <= 3; ++slot)
        if (fileExists(setupFilePath(slot))) killFile(setupFilePath(slot));
    answer("Y");
    answer("2");
    OpenFamilyFile("INIT");
    CloseFamilyFile();
}

double timedImport(const std::string& name) {
    frmQRKWUPgm.Unload();
    UtilityCode = "GDCM";
    ReportCode = "GDIM";
    callProgramEntry("GDCM", "INIT");
    pickFile(name);
    for (const char* r : {"1", "Y", "\r"})
        answer(r);
    auto t = std::chrono::steady_clock::now();
    callProgramEntry("GDCM", "PROCESS");
    return secondsSince(t);
}

} // namespace kvbench
