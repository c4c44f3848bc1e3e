// The builder of the relationship work files: from a base person, its ancestors generation
// by generation with their ahnentafel numbers, then for every ancestor entry the tree of
// that person's descendants, written in one forward pass with links patched in place.
#pragma once

#include <functional>

namespace kv {

// The highest generation or level the one-byte fields of a work file hold.
constexpr int WorkLevelLimit = 255;

// Builds the work file of kind WTYPE (1 ancestor, 2 descendant, 3 relative; the kind only
// chooses the file) for base person BRID, by the rules the caller put into WorkHeader
// (MaxGL, MaxLevel, Options). FMTA and FMTSTAT are not used. RetCode -1 after a finished
// build, 0 when nothing was built; every file is closed on return.
void RWRKBuild(int WTYPE, int BRID, int FMTA = 0, int FMTSTAT = 0);

// Shows the build's counts as they change; the work file form installs it when the program
// is wired.
extern std::function<void()> WorkBuildProgress;

} // namespace kv
