// The store's requests for a file, answered by the file locator dialog.
#include "store/locatefile.h"

#include "base/state.h"

namespace kv {

std::function<void(const std::string& kind, const std::string& option)> FileLocator;

bool locateFile(const std::string& kind, const std::string& option) {
    if (!FileLocator) return false;
    FileLocator(kind, option);
    return RetCode == -1;
}

} // namespace kv
