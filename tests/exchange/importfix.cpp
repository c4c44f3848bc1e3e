// Fixture of the GEDCOM import tests.
#include "exchange/importfix.h"

#include "base/initfile.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "exchange/gedcom.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/setupstore.h"
#include "support/shipped.h"

#include <filesystem>

namespace kvtest {

using namespace kv;

void ImportFix::SetUp() {
    loadShippedDefinitions();
    setReportCodes(readCodeSection("REPORTS"));
    LoadRptDef("INITIAL");
    LoadPrinterSetups();
    useDefaultSetup();
    TransferPath = WorkPath = ReportPath = s.startDir();
}

void ImportFix::newFamilyFile(bool longPlaces, bool longAddresses) {
    closeAll();
    for (int slot = 1; slot <= 3; ++slot)
        if (fileExists(setupFilePath(slot))) killFile(setupFilePath(slot));
    makeFamilyFile(s, longPlaces, longAddresses);
}

void ImportFix::import(const std::string& name, const std::string& bytes,
                       const std::vector<std::string>& replies) {
    if (!bytes.empty()) s.writeFile(name, bytes);
    for (const auto& r : replies)
        s.reply(r);
    headless::expectModal("frmQRKWFile", [name](Form&) {
        frmQRKWFile->txtFileName.setText(name);
        headless::click(frmQRKWFile->cmdButton[0]);
    });
    ReportCode = "GDIM";
    RunGedcomProgram("INIT");
    RunGedcomProgram("PROCESS");
}

int ImportFix::highestPerson() {
    OpenFamilyFile("READ");
    EXPECT_EQ(RetCode, -1);
    const int h = NameHeader.Highest;
    CloseFamilyFile();
    return h;
}

NameREC ImportFix::person(int id) {
    OpenFamilyFile("READ");
    GetNameRec(id);
    EXPECT_EQ(RetCode, -1) << "person " << id;
    NameREC p = PersonBuf;
    CloseFamilyFile();
    return p;
}

FamilyREC ImportFix::family(int stored) {
    OpenFamilyFile("READ");
    GetMiscRec(stored);
    EXPECT_EQ(RetCode, -1) << "family " << stored;
    FamilyREC f = FamilyBuf;
    CloseFamilyFile();
    return f;
}

std::string ImportFix::comments(int head) {
    OpenFamilyFile("READ");
    std::string text;
    for (int n = head, guard = 0; n != 0 && guard < 1000; ++guard) {
        GetMiscRec(n);
        if (RetCode != -1) break;
        text += CommentBuf.Text;
        n = CommentBuf.Next;
    }
    CloseFamilyFile();
    return rtrim(text);
}

std::pair<std::string, std::string> ImportFix::places(int head) {
    OpenFamilyFile("READ");
    std::pair<std::string, std::string> out;
    if (head != 0) {
        GetMiscRec(head);
        if (asc(MiscRecId.Kind) == KindShortPlace) {
            out = {rtrim(PlacePairBuf.Place1), rtrim(PlacePairBuf.Place2)};
        } else {
            for (int n = head, guard = 0; n != 0 && guard < 4; ++guard) {
                GetMiscRec(n);
                const int sort = asc(LongPlaceBuf.Sort);
                (sort % 2 == 1 ? out.first : out.second) = rtrim(LongPlaceBuf.Place);
                n = LongPlaceBuf.Next;
            }
        }
    }
    CloseFamilyFile();
    return out;
}

std::string ImportFix::logText() {
    return s.readFile("$PRTSCRN.RPT");
}

std::string publicGedcomDir() {
    const std::filesystem::path p = std::filesystem::path(sourceDir()) / ".." / "shared" / "gedcom";
    return std::filesystem::is_directory(p) ? std::filesystem::canonical(p).string() : "";
}

} // namespace kvtest
