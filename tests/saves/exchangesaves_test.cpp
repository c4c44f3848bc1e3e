// The rows of the table of saves that are runs of the exchange programs over the family
// file: the GEDCOM import into a family file that holds persons and the Tiny Tafel levels.
#include "saves/savetable.h"

#include "exchange/gedfix.h"
#include "exchange/importfix.h"

#include "base/programentry.h"
#include "base/state.h"
#include "output/frmQRKWUPgm.h"
#include "store/familyfile.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "support/reportfix.h"
#include "exchange/tinytafel.h"
#include "output/frmQRKWTTFL.h"
#include "platform/headless/headless.h"
#include "relations/indexbuild.h"
#include "store/indexfile.h"
#include "support/shipped.h"

namespace kvtest {

namespace {

using namespace kv;
namespace hl = kv::headless;

const char* const SmallGedcom =
    "0 HEAD\n1 SOUR TEST\n1 GEDC\n2 VERS 5.5\n1 CHAR ANSI\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE ABT 12 JAN 1900\n"
    "2 PLAC Boston\n1 FAMS @F1@\n1 NOTE A note long enough to take two comment records, "
    "and then some more words\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Paul /Smith/\n1 SEX M\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n"
    "2 DATE 1925\n0 TRLR\n";

const bool registered = addSaveRows({
    {"GEDCOM import into a family file that holds persons",
     [] {
         auto s = std::make_unique<Session>(true);
         loadRunSetups(*s);
         makeFamilyFile(*s);
         runImport(*s, "SMALL.GED", SmallGedcom, {"1", "Y", "N", "\r"});
         scriptedMessages().log.clear();
         return s;
     },
     [](Session& s) { runImport(s, "SMALL.GED", "", {"\r", "1", "Y", "N", "\r"}); }},
    {"Tiny Tafel interest levels",
     [] {
         auto s = std::make_unique<ExportSession>();
         SortSpec.assign(10, 0);
         SortSpec[1] = 1 * 256 + 15;
         SortSpec[2] = 2 * 256 + 15;
         SysState.IndexOptions = 32;
         ReportCode = "TTFL";
         s->reply(" ");
         BuildIndex();
         scriptedMessages().log.clear();
         return std::unique_ptr<Session>(std::move(s));
     },
     [](Session&) {
         hl::expectModal("frmQRKWTTFL", [](Form&) {
             forms::frmQRKWTTFL& f = *frmQRKWTTFL;
             hl::click(f.cmdButton[0]); // Change Table
             Grid& g = f.grdTTFLTable;
             for (int row = 1; row <= 2; ++row) {
                 hl::clickCell(g, row, 4);
                 hl::type(g, "2");
                 hl::clickCell(g, row, 6);
                 hl::type(g, "*");
             }
             hl::click(f.cmdButton[1]); // End
             hl::click(f.cmdButton[1]); // Return
         });
         scriptedMessages().replies.push_back("Y"); // save the levels
         RunTTFL("BUILD");
     }},
    {"pointer-check repair",
     [] {
         auto s = std::make_unique<ExportSession>();
         SelFlags.assign(Gus + 1, 1);
         SelFlags[0] = John;
         SelCount = Gus;
         SelKind = 0;
         // Bob's link leads back to Ann: John's child chain runs in a circle.
         OpenFamilyFile("WRITE");
         GetNameRec(Bob);
         PersonBuf.NextFatherChild = Ann;
         EXPECT_TRUE(PutNameRec());
         CloseFamilyFile();
         scriptedMessages().log.clear();
         return std::unique_ptr<Session>(std::move(s));
     },
     [](Session&) {
         UtilityCode = "VLDT";
         ReportCode = "PVLD";
         callProgramEntry("VLDT", "INIT");
         usePaper(110, 60);
         toTextFile();
         scriptedMessages().replies.push_back("Y"); // repair
         scriptedMessages().replies.push_back("\r");
         hl::click(frmQRKWUPgm->CMDButton[2]);
     },
     {},
     // A kill while the copy for the user is made may leave part of it: the next repair
     // takes a name of its own.
     {},
     false,
     true},
});

} // namespace

} // namespace kvtest
