// Times the GEDCOM import of a file into a new family file, the export of that family file
// again, and a plain line-by-line read of the same file as the floor, and prints the three
// times with their ratios to the floor. Each time is the best of RUNS runs (3 by default).
//
//     gedbench FILE.ged [RUNS]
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace kv;

namespace {

// The export of every person of the family file in LDSV55 to a new file of that name.
double timedExport(const std::string& name) {
    frmQRKWUPgm.Unload();
    ReportCode = "GDEX";
    callProgramEntry("GDCM", "INIT");
    for (const char* r : {"1", "1", "N"})
        kvbench::answer(r);
    headless::expectModal("frmQRKWMsgD",
                          [](Form&) { headless::click(frmQRKWMsgD.get()->cmdOK[0]); });
    headless::expectModal("frmQRKWFile", [name](Form&) {
        frmQRKWFile->txtFileName.setText("");
        headless::type(frmQRKWFile->txtFileName, name);
        headless::click(frmQRKWFile->cmdButton[0]);
    });
    kvbench::answer("\r");
    auto t = std::chrono::steady_clock::now();
    callProgramEntry("GDCM", "PROCESS");
    return kvbench::secondsSince(t);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gedbench FILE.ged [RUNS]\n");
        return 2;
    }
    const fs::path source = fs::absolute(argv[1]);
    // Each figure is the best of its runs, so that other work on the machine counts less.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string home = kvbench::startSession("kvgedbench");
    const std::string start = home + "/start";
    fs::copy_file(source, fs::path(start) / "BENCH.GED");
    TransferPath = WorkPath = ReportPath = BaseDir;

    // The floor: every line of the file read once.
    double floor = 1e9;
    long lines = 0;
    for (int r = 0; r < runs + 2; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        lines = 0;
        std::ifstream in(source, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            ++lines;
        floor = std::min(floor, kvbench::secondsSince(t0));
    }

    // The same lines through the GEDCOM line reader (character set, fields), the reading
    // that both passes of the import do.
    GedcomPath = BaseDir + "BENCH.GED";
    GedcomTagTable.assign(GedcomSlots + 1, "");
    GedcomInValueWidth = 0;
    double reader = 1e9;
    for (int r = 0; r < runs; ++r) {
        auto tr = std::chrono::steady_clock::now();
        OpenGedcomFile("READQ");
        while (RetCode == -1 && !GedcomEnd)
            ReadGedcomLine();
        closeAll();
        reader = std::min(reader, kvbench::secondsSince(tr));
    }

    // The import, each time into a new family file.
    double import = 1e9;
    int persons = 0;
    bool imported = true;
    for (int r = 0; r < runs && imported; ++r) {
        kvbench::newFamilyFile();
        import = std::min(import, kvbench::timedImport("BENCH.GED"));
        OpenFamilyFile("READ");
        persons = NameHeader.Highest;
        CloseFamilyFile();
        imported = persons > 0 && scriptedMessages().replies.empty();
    }
    if (!imported)
        for (const auto& m : scriptedMessages().log)
            std::fprintf(stderr, "message: %s %s\n", m.code.c_str(), m.text.c_str());

    // The export of every person of the family file, each time to a new file.
    SelFlags.assign(static_cast<size_t>(persons) + 1, 1);
    SelFlags[0] = 0;
    SelCount = persons;
    SelLow = 1;
    SelHigh = persons;
    SelKind = 0;
    double exported = 1e9;
    bool wrote = imported;
    for (int r = 0; r < runs && wrote; ++r) {
        const std::string name = "AGAIN" + std::to_string(r);
        exported = std::min(exported, timedExport(name));
        wrote = fs::exists(fs::path(start) / (name + ".GED"));
    }

    std::printf("file %s: %ld lines, %d persons imported; best of %d runs\n",
                source.filename().c_str(), lines, persons, runs);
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
