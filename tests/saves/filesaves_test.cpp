// The rows of the table of saves that replace one file beside the family file: the select
// file, the name index and the GEDCOM and mail-merge exports (the relationship work file in
// worksave_test.cpp, the node work files there too, the reference file in
// reffilesave_test.cpp). The file must be the old one or the new one after every kill and
// write fault, and the family file untouched.
#include "saves/savetable.h"

#include "entry/entryfix.h"
#include "exchange/gedfix.h"
#include "support/familyfix.h"
#include "support/reportfix.h"

#include "base/programentry.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "output/frmQRKWUPgm.h"
#include "output/optvalues.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/selectfile.h"
#include "store/setupstore.h"

#include <algorithm>

namespace kvtest {

namespace {

using namespace kv;
namespace hl = kv::headless;

// A family file of three persons, open for nothing.
std::unique_ptr<EntrySession> threePersons() {
    auto s = std::make_unique<EntrySession>();
    for (const char* given : {"Ann", "Bo", "Cy"})
        addPerson({given, "Lee", 1900, 101});
    CloseFamilyFile();
    return s;
}

void saveSelection(const std::vector<int>& ids) {
    setSelectLocator([](const std::string&, const std::string&) {
        FileNames[10] = padTo("CHOSEN.SEL", 12);
        return true;
    });
    OpenFamilyFile("VLDT");
    if (fileExists(WorkPath + "CHOSEN.SEL")) scriptedMessages().replies.push_back("Y");
    WriteSelectFile(ids, static_cast<int>(ids.size()) - 1, 1);
}

void buildIndex(const std::vector<int>& order) {
    OpenFamilyFile("VLDT");
    SortSpec.assign(10, 0);
    SortSpec[1] = 1 * 256 + 10;
    BuildIndexKeys();
    OrderList = order;
    if (fileExists(setupFilePath(4))) scriptedMessages().replies.push_back("Y");
    OpenIndexFile("CREATE");
    CloseFamilyFile();
}

// The mail-merge export from the utility form, the columns of the options given.
void mailMerge(Session& s, const std::vector<std::string>& on) {
    for (const char* o : {"00MM", "01MM", "02MM", "03MM"})
        setOption("MMEX", o, std::find(on.begin(), on.end(), o) != on.end() ? 1 : 2);
    UtilityCode = "MLMG";
    ReportCode = "MMEX";
    callProgramEntry("MLMG", "INIT");
    s.reply("N");
    s.reply("1");
    hl::expectModal("frmQRKWFile", [](Form&) {
        frmQRKWFile->txtFileName.setText("");
        hl::type(frmQRKWFile->txtFileName, "PEOPLE");
        hl::click(frmQRKWFile->cmdButton[0]);
    });
    if (s.exists("PEOPLE.CSV")) s.reply("Y");
    s.reply("\r");
    hl::click(frmQRKWUPgm->CMDButton[2]);
}

const bool registered = addSaveRows({
    {"select file save",
     [] {
         auto s = threePersons();
         saveSelection({0, 1});
         return std::unique_ptr<Session>(std::move(s));
     },
     [](Session&) { saveSelection({0, 2, 3}); }, {"CHOSEN.SEL"}},
    {"name index build",
     [] {
         auto s = threePersons();
         buildIndex({0, 1, 2, 3});
         return std::unique_ptr<Session>(std::move(s));
     },
     [](Session&) { buildIndex({0, 3, 2, 1}); }, {"KINVAULT.NDX"}},
    {"GEDCOM export",
     [] {
         auto s = std::make_unique<ExportSession>();
         s->exportAs(1);
         return std::unique_ptr<Session>(std::move(s));
     },
     [](Session& s) {
         static_cast<ExportSession&>(s).exportAs(5, "1", false, "FAMILY", {"Y", "\r", "\r"});
     },
     {"FAMILY.GED"}},
    {"mail-merge export",
     [] {
         auto s = std::make_unique<ExportSession>();
         mailMerge(*s, {"00MM"});
         return std::unique_ptr<Session>(std::move(s));
     },
     [](Session& s) { mailMerge(s, {"00MM", "01MM"}); }, {"PEOPLE.CSV"}},
});

} // namespace

} // namespace kvtest
