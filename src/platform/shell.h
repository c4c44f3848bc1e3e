// The shell's "open": hands a document (a help page, a web address) to the desktop's
// opener, started with an argument vector and never through a command shell.
#pragma once

#include <string>

namespace kv {

// Opens a classic path (relative names from the current folder) or a web address with
// xdg-open; true when the opener started. Whether it found the document is not known here.
bool shellOpen(const std::string& classicPathOrAddress);

} // namespace kv
