// The row of the table of saves that adds a report to the report reference file, which is
// written beside and replaces the earlier file whole.
#include "saves/savetable.h"

#include "output/engine_fixture.h"
#include "support/familyfix.h"
#include "support/shipped.h"

#include "base/state.h"
#include "store/familyfile.h"
#include "store/setupstore.h"

namespace kvtest {

namespace {

// The report with references, line by line; add: to the earlier file (else a new file).
void reportWithRefs(Session& s, bool add) {
    refStamp(); // the next start's open of the family file reads its own header
    s.reply("Y"); // record references
    if (add) s.reply("2"); // add to the file
    runReport("ARPT", [add] {
        refLine("Anna", {{3, 1}});
        if (add) refLine("Bert and Carl", {{5, 2}, {7, 1}});
    });
}

const bool registered = addSaveRows({
    {"report added to the reference file",
     [] {
         auto s = std::make_unique<EngineSession>();
         useDefaultSetup();
         newFamilyFile(*s);
         kv::CloseFamilyFile();
         kv::ReportPath = kv::WorkPath = s->startDir();
         s->usePaper(40, 12);
         s->toTextFile();
         useRefs(*s);
         reportWithRefs(*s, false);
         return std::unique_ptr<Session>(std::move(s));
     },
     [](Session& s) { reportWithRefs(s, true); }, {"REPORTS.REF"}},
});

} // namespace

} // namespace kvtest
