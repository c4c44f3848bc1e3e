// Times the GEDCOM import of a file into a new family file, the export of that family file
// again, and a plain line-by-line read of the same file as the floor, and prints the three
// times with their ratios to the floor.
//
//     gedbench FILE.ged
#include "base/config.h"
#include "base/initfile.h"
#include "base/msghost.h"
#include "base/msgstore.h"
#include "base/programentry.h"
#include "base/state.h"
#include "base/tables.h"
#include "benchsession.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWMsgD.h"
#include "exchange/gedcom.h"
#include "exchange/gedcomfile.h"
#include "output/frmQRKWUPgm.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/selectfile.h"
#include "store/setupstore.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace kv;

namespace {

void pickFile(const std::string& name) {
    headless::expectModal("frmQRKWFile", [name](Form&) {
        frmQRKWFile->txtFileName.setText(name);
        headless::click(frmQRKWFile->cmdButton[0]);
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gedbench FILE.ged\n");
        return 2;
    }
    const fs::path source = fs::absolute(argv[1]);
    const std::string home = kvbench::startSession("kvgedbench");
    const std::string start = home + "/start";
    fs::copy_file(source, fs::path(start) / "BENCH.GED");
    TransferPath = WorkPath = ReportPath = BaseDir;

    // A new family file with long places and long addresses.
    kvbench::answer("Y");
    kvbench::answer("2");
    OpenFamilyFile("INIT");
    CloseFamilyFile();

    // The floor: every line of the file read once.
    auto t0 = std::chrono::steady_clock::now();
    long lines = 0;
    {
        std::ifstream in(source, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            ++lines;
    }
    const double floor = kvbench::secondsSince(t0);

    // The same lines through the GEDCOM line reader (character set, fields), the reading
    // that both passes of the import do.
    GedcomPath = BaseDir + "BENCH.GED";
    GedcomTagTable.assign(GedcomSlots + 1, "");
    GedcomInValueWidth = 0;
    auto tr = std::chrono::steady_clock::now();
    OpenGedcomFile("READQ");
    while (RetCode == -1 && !GedcomEnd)
        ReadGedcomLine();
    closeAll();
    const double reader = kvbench::secondsSince(tr);

    // The import, as the utility form's Process button runs it.
    UtilityCode = "GDCM";
    ReportCode = "GDIM";
    callProgramEntry("GDCM", "INIT");
    pickFile("BENCH.GED");
    for (const char* r : {"1", "Y", "\r"})
        kvbench::answer(r);
    auto t1 = std::chrono::steady_clock::now();
    callProgramEntry("GDCM", "PROCESS");
    const double import = kvbench::secondsSince(t1);
    OpenFamilyFile("READ");
    const int persons = NameHeader.Highest;
    CloseFamilyFile();
    const bool imported = persons > 0 && scriptedMessages().replies.empty();
    if (!imported)
        for (const auto& m : scriptedMessages().log)
            std::fprintf(stderr, "message: %s %s\n", m.code.c_str(), m.text.c_str());

    // The export of every person of the family file, in LDSV55.
    SelFlags.assign(static_cast<size_t>(persons) + 1, 1);
    SelFlags[0] = 0;
    SelCount = persons;
    SelLow = 1;
    SelHigh = persons;
    SelKind = 0;
    frmQRKWUPgm.Unload();
    ReportCode = "GDEX";
    callProgramEntry("GDCM", "INIT");
    for (const char* r : {"1", "1", "N"})
        kvbench::answer(r);
    headless::expectModal("frmQRKWMsgD",
                          [](Form&) { headless::click(frmQRKWMsgD.get()->cmdOK[0]); });
    headless::expectModal("frmQRKWFile", [](Form&) {
        frmQRKWFile->txtFileName.setText("");
        headless::type(frmQRKWFile->txtFileName, "AGAIN");
        headless::click(frmQRKWFile->cmdButton[0]);
    });
    kvbench::answer("\r");
    auto t2 = std::chrono::steady_clock::now();
    callProgramEntry("GDCM", "PROCESS");
    const double exported = kvbench::secondsSince(t2);
    const bool wrote = fs::exists(fs::path(start) / "AGAIN.GED");

    std::printf("file %s: %ld lines, %d persons imported\n", source.filename().c_str(), lines,
                persons);
    std::printf("read the lines (floor): %.3f s; through the GEDCOM line reader: %.3f s\n", floor,
                reader);
    std::printf("import into a new family file: %.3f s, %.1f times the floor, %.1f times the "
                "line reader%s\n",
                import, floor > 0 ? import / floor : 0.0, reader > 0 ? import / reader : 0.0,
                imported ? "" : " (FAILED)");
    if (wrote)
        std::printf("export of the family file: %.3f s, %.1f times the floor, %.1f times the "
                    "line reader\n",
                    exported, floor > 0 ? exported / floor : 0.0,
                    reader > 0 ? exported / reader : 0.0);
    else
        std::printf("export: not measured (no export was written)\n");
    closeAll();
    fs::remove_all(home);
    return imported ? 0 : 1;
}
