// Access to the relationship work files (file 5): OpenWorkFile opens the ancestor,
// descendant or relative file and checks that it is complete and belongs to the family
// file; WalkWorkFile visits its entries one call at a time, leaving each in the shared
// buffers and the level arrays, and loads the entry's person while the family file is open.
#pragma once

#include "store/workrecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

constexpr int WorkFileNo = 5;

// The header of the work file last opened or built.
extern WorkHDR WorkHeader;
// The ancestor entry of the step (for a descendant step, the entry of the tree's root).
extern AncestorREC AncestorBuf;
// The entry of the step; in a file without descendant part it is filled from the ancestor
// entry, so that callers read the person id, link flags and level in one place.
extern DescendantREC DescendantBuf;
// The generation record that drives the walk; its Prev field counts the entries of the
// generation visited so far.
extern GenLevelREC WalkLevelBuf;
// The level record of the step's entry (Gen minus the generation, Level 0 for an ancestor).
extern GenLevelREC EntryLevelBuf;
// By level 0 to the highest level + 1, for the entries on the current path:
// sibling number + 256 * link flags, number of children, and offset of the parent entry.
extern std::vector<int> LevelSibling;
extern std::vector<int> LevelChildren;
extern std::vector<int32_t> LevelParent;
// Base person of the work file accepted on the work-file form.
extern int WorkBaseId;

// "READ", "WRITE" or "NEW", optional trailing "Q"; kind 1 ancestor, 2 descendant,
// 3 relative, 0 the kind of WorkHeader. RetCode -1 when the file is open as file 5. "NEW"
// opens a file beside the old one (files.h openBeside), which the builder commits.
void OpenWorkFile(const std::string& request, int kind);
// "BASE", "NEXT", "WRKREC", "PTRREC", "RELREC". type: 1 first entry of a generation, 2 a
// further one, 3 first descendant entry on its level, 4 a further one, 0 the end, 9 an
// unknown word or a work file that cannot be followed (shown with XXXXM031).
void WalkWorkFile(const std::string& request, int& type, int32_t& position);

// The relationship code of each person (0 to highest) on the entries of the open work file:
// the entry's level minus 256 times its generation field, plus 128 with markLinks when the
// entry's link flags have 1 or 4 set. The first entry of a person wins, except a later
// one of level 0 (an ancestor's own); 0 is no code.
std::vector<int> WorkFileRelCodes(int highest, bool markLinks);

} // namespace kv
