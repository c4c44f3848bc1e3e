// The store's requests for a file, answered by the file locator dialog.
#include "store/locatefile.h"

#include "shell/frmQRKWFile.h"
#include "shell/state.h"

namespace kv {

bool locateFile(const std::string& kind, const std::string& option) {
    LOCATE(kind, option);
    return RetCode == -1;
}

} // namespace kv
