// The node work file builder: the family path search between two persons, the node pass
// that writes the tree generation by generation from its top person, and the layout pass
// that gives every node its place across the chart. The node work file form runs it.
#pragma once

#include <functional>
#include <vector>

namespace kv {

struct NodeBuildInput {
    int kind = 2;         // 1 ancestors, 2 descendants, 3 family path
    int baseId = 0;       // ID1
    int secondId = 0;     // ID2 (family path)
    int alignIndex = 0;   // 0 None, 1 Father / First Child, 2 Mother / Last Child, 3 Between
    int siblingIndex = 0; // 0 "Y", 1 "N"
    int maxGen = 99;
    int changeBits = 0; // 1 file name, 2 a person id, 4 the maximum generation
};

// Builds (or only lays out again) the node work file FileNames(8) in WorkPath. showStats is
// called after the path search and after each pass with NodeHeader current. True when the
// build ended after a layout pass (the caller clears its change bits).
bool BuildNodeWork(const NodeBuildInput& in, const std::function<void()>& showStats);

// The alignment state of the layout for an alignment index and a file's flags.
int nodeAlignState(int alignIndex, int flags, int pathLen1, int pathLen2);

// The family path between two persons: the persons from the nearest common ancestor down to
// each of them (both lists start with the ancestor). False when they have no common
// ancestor. The family file open.
bool findFamilyPath(int id1, int id2, std::vector<int>& path1, std::vector<int>& path2);

} // namespace kv
