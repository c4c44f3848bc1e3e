// The file table report FILE: the family definition file's name and default setup, its
// shared FILES slots, and for every setup its four folders and its data files.
#pragma once

#include <string>

namespace kv {

// "PRINT" prints the report; any other word shows the run form with the setup FILE.
void RunFileTable(const std::string& request, const std::string& text = "");
void PrintFileTable();

} // namespace kv
