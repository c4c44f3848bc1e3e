// Making a program current: its program id, its message group, and the freeing of the
// previous program's group.
#pragma once

#include <string>

namespace kv {

// The message group of a program id: characters 4 to 7, except for the ids whose letters
// do not name their group.
std::string programGroup(const std::string& programId);
// Makes the program current and loads its group. RetCode -1 done, 0 failed.
void SetProgram(const std::string& programId);

} // namespace kv
