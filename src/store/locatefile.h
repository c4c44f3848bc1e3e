// The file locator as the store calls it for its requests that are not quiet.
#pragma once

#include <functional>
#include <string>

namespace kv {

// kind ("FDF", "PDF", "SELECT", ...) and option ("FILE", "PATH", "FULL"): shows the file
// locator; true when the user chose a file (the choice is then stored by the kind).
bool locateFile(const std::string& kind, const std::string& option);

// The file locator itself, installed by the dialogs' layer when the program is wired; while
// none is installed every request is cancelled.
extern std::function<void(const std::string& kind, const std::string& option)> FileLocator;

} // namespace kv
