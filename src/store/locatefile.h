// The file locator as the store calls it. Until the locator dialog exists, every call goes
// on as if the user had cancelled it.
#pragma once

#include <string>

namespace kv {

// kind ("FDF", ...) and option ("FILE", "PATH"); true when the user chose a file.
bool locateFile(const std::string& kind, const std::string& option);

} // namespace kv
