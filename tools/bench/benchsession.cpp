// The benchmarks' session.
#include "benchsession.h"

#include "app/wiring.h"
#include "base/config.h"
#include "base/initfile.h"
#include "base/msghost.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/settings.h"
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

} // namespace kvbench
