// The file locator stand-in: always cancelled.
#include "store/locatefile.h"

namespace kv {

bool locateFile(const std::string&, const std::string&) {
    return false;
}

} // namespace kv
