// Opening, creating and loading the family definition file named by Config.FilesName in the
// current folder.
#pragma once

#include <string>

namespace kv {

constexpr int FdfFileNo = 1;

// "INIT", "READ", "WRITE" or "NEW", optional trailing "Q" (no file locator first).
// "INIT" loads the whole setup store and selects the default setup; "READ" and "WRITE"
// leave the file open as file 1 after its header; "NEW" leaves an empty file open as file 1
// for the caller to write, which the caller then puts in place with commitFdfFile().
void OpenFdfFile(const std::string& request);

// Ends a "NEW": closes file 1 and puts the new file in place of the old one, which stays
// untouched until the new one is complete. RetCode -1 when done, else 0 after XXXXM030.
void commitFdfFile();

// Ends a "NEW" that failed: closes file 1 and removes the unfinished new file.
void discardFdfFile();

// The definition file's name: the 8 characters of Config.FilesName as held, then ".FDF".
std::string fdfFileName();

} // namespace kv
