// Node work files for chart and summary tests, written from a list of nodes through the
// program's own OpenNodeWork and PutNodeWork: generations, children ranges, repeats, ranks,
// ahnentafel numbers, family marks and the generation table are worked out from the parents.
#pragma once

#include "support/session.h"

#include "output/nodebuild.h"

#include <string>
#include <vector>

namespace kvtest {

struct FixNode {
    int parent = 0;   // index of the parent node in the list (1-based node number), 0 for node 1
    int person = 0;   // person id; a person met before gets a repeat node
    int position = 0; // 0: 1, 3, 5 ... across the node's generation
    int flags = 0;    // ancestors: 1 father, 2 mother (+ qualifier * 1024); else 0 for the rank
};

struct NodeFixture {
    int kind = 2;   // 1 ancestors, 2 descendants, 3 family path
    int layout = 2; // layout state of Flags' low bits (0 and 5: not laid out, no family marks)
    bool noSiblings = false; // Flags 0x40
    int rules = 0;
    int baseId = 0, secondId = 0; // family path files
    int pathLen1 = 0, pathLen2 = 0;
    int lastGen = -1; // -1: the highest generation that holds nodes
    // Node 1 first, then generation by generation, the children of one parent together and in
    // their parents' order.
    std::vector<FixNode> nodes;
};

// Writes FileNames(8) in WorkPath with the stamp of the current setup's family file (which
// must exist); an existing file is replaced. Returns true when written; a fix that breaks
// the order above fails the test.
bool writeNodeFile(const NodeFixture& fix);

// A session with the shipped definitions and the default setup, whose family file the given
// function makes; node work files go to the start folder.
class NodeBuildSession : public Session {
  public:
    explicit NodeBuildSession(void (*family)(Session&));
    // Builds anew (answering the question before an existing file is replaced).
    bool build(kv::NodeBuildInput in, const std::vector<std::string>& replies = {});
};

// The input of a descendant file of the person.
kv::NodeBuildInput descendantsOf(int id, int align = 1, int maxGen = 99);

} // namespace kvtest
