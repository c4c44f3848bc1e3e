// The file locator as the store calls it for its requests that are not quiet.
#pragma once

#include <string>

namespace kv {

// kind ("FDF", "PDF", "SELECT", ...) and option ("FILE", "PATH", "FULL"): shows the file
// locator; true when the user chose a file (the choice is then stored by the kind).
bool locateFile(const std::string& kind, const std::string& option);

} // namespace kv
