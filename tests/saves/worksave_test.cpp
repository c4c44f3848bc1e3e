// The rows of the table of saves that build work files, each of which replaces the earlier
// file whole: the relationship work file, the node work file and a new layout of one.
#include "saves/savetable.h"

#include "relations/workfix.h"
#include "support/familyfix.h"
#include "support/nodefix.h"

#include "base/msghost.h"
#include "store/familyfile.h"
#include "store/workrecords.h"

namespace kvtest {

namespace {

// Al and Bea with Carl and Cleo; Carl's Ed.
void smallFamily(Session& s) {
    newFamilyFile(s);
    addBorn("Al", "Moor", "M", 1850, 0, 0);
    addBorn("Bea", "Moor", "F", 1852, 0, 0);
    addBorn("Carl", "Moor", "M", 1875, 1, 2);
    addBorn("Cleo", "Moor", "F", 1877, 1, 2);
    addBorn("Ed", "Moor", "M", 1900, 3, 0);
    kv::CloseFamilyFile();
}

// Al's descendants to the generation given.
std::unique_ptr<Session> nodesOfAl(int maxGen) {
    auto s = std::make_unique<NodeBuildSession>(smallFamily);
    s->build(descendantsOf(1, 1, maxGen));
    return std::unique_ptr<Session>(std::move(s));
}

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
    {"node work file build", [] { return nodesOfAl(1); },
     [](Session& s) { static_cast<NodeBuildSession&>(s).build(descendantsOf(1, 1, 2)); },
     {"NODES.WRK"}},
    {"node work file laid out again", [] { return nodesOfAl(2); },
     [](Session& s) {
         s.reply("2"); // lay the nodes out again
         kv::BuildNodeWork(descendantsOf(1, 2, 2), nullptr);
     },
     {"NODES.WRK"}},
});

} // namespace

} // namespace kvtest
