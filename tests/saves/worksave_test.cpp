// The row of the table of saves that builds a relationship work file, which replaces the
// earlier file whole.
#include "saves/savetable.h"

#include "relations/workfix.h"

#include "base/msghost.h"
#include "store/workrecords.h"

namespace kvtest {

namespace {

const bool registered = addSaveRows({
    {"relationship work file build",
     [] {
         auto s = std::make_unique<WorkSession>();
         buildWork(3, Adam, 2, 1, workOptions(kv::WorkOrderFamily));
         return std::unique_ptr<Session>(std::move(s));
     },
     [](Session&) {
         kv::scriptedMessages().replies.push_back("Y");
         buildWork(3, Ian, 2, 1, workOptions(kv::WorkOrderFamily));
     },
     {"RELATIVE.WRK"}},
});

} // namespace

} // namespace kvtest
