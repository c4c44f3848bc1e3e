// Copies of datasets kept for the user by a run that rewrites them (the pointer check's
// repair, the long-address conversion): each run keeps its copy under a name of its own, so
// that a later run never writes over the copy of an earlier one.
#pragma once

#include <string>

namespace kv {

// The first of `first` and its numbered neighbours (the last character replaced by 2 to 9)
// that names no file; empty when every one of them is taken.
std::string freeCopyName(const std::string& first);
// Copies the file from over to, written beside to and put in place by one rename. RunError
// on failure, with nothing left under to.
void keepCopy(const std::string& from, const std::string& to);

} // namespace kv
