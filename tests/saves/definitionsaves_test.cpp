// The rows of the table of saves that write a definition file: the setup editor's Save, the
// printer setups' save and the parameters form's save. The family file is there as a user's
// would be, and must come through each untouched.
#include "saves/savetable.h"

#include "entry/formfix.h"

#include "dialogs/frmQRKWCUST.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWMsgD.h"
#include "forms/frmQRKWFFDF.h"
#include "output/printerstore.h"
#include "store/openfdf.h"

namespace kvtest {

namespace {

std::unique_ptr<Session> withSetups() {
    auto s = std::make_unique<UpdateSession>();
    OpenFdfFile("INITQ");
    LoadPrinterSetups();
    scriptedMessages().log.clear();
    return s;
}

const bool registered = addSaveRows({
    {"setup editor save of a new setup", withSetups,
     [](Session&) {
         kv::frmQRKWFFDF.Show();
         forms::frmQRKWFFDF& f = *kv::frmQRKWFFDF.get();
         hl::expectModal("frmQRKWMsgD", [](Form&) {
             hl::type("ADAMS");
             hl::pressKey(vbKeyReturn);
         });
         hl::click(f.cmdADD);
         hl::expectModal("frmQRKWFile", [](Form&) { hl::click(frmQRKWFile.get()->cmdButton[0]); });
         scriptedMessages().replies.push_back("Y");
         hl::click(f.cmdSAVE);
     },
     {"QRKFILES.FDF"},
     // The next start loads the setups.
     [](Session&) {
         OpenFdfFile("INITQ");
         return RetCode == -1 ? std::string() : std::string("the setups do not load");
     }},
    {"printer setups save", withSetups,
     [](Session&) {
         PrinterRecs[1].TopMargin = 99;
         scriptedMessages().replies.push_back("Y");
         savePrinterSetups("NEWQ");
     },
     {"QRKPRINT.PDF"},
     [](Session&) {
         LoadPrinterSetups();
         return PrinterSlots > 1 ? std::string() : std::string("only the built-in printer setup");
     }},
    {"parameters form save",
     [] {
         auto s = withSetups();
         s->writeFile("SMITH.CFG", "an earlier file");
         return s;
     },
     [](Session&) {
         CustomizeKind = "PARMS";
         frmQRKWCUST.Show();
         forms::frmQRKWCUST& f = *frmQRKWCUST;
         f.Data[1].setText("SMITH");
         f.Data1[1].setText("Jane Smith");
         scriptedMessages().replies.push_back("Y");
         scriptedMessages().replies.push_back("Y"); // replace the earlier file
         hl::click(f.cmdSAVE);
     },
     {"SMITH.CFG"},
     [](Session& s) {
         const std::string b = s.readFile("SMITH.CFG");
         return b == "an earlier file" || b.rfind("QRKCONFG", 0) == 0 ? std::string()
                                                                     : std::string("a third file");
     }},
});

} // namespace

} // namespace kvtest
