// bytscop: the file display program. It starts in the current folder, on the windowed
// backend; without a display it says so and stops.
#include "bytscop/frmBYSCMAIN.h"
#include "platform/files.h"

#ifdef KV_HAVE_QT
#include "platform/qt/qtmain.h"
#endif

#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

[[maybe_unused]] std::string currentFolder() {
    std::string buf(4096, '\0');
    if (!getcwd(buf.data(), buf.size())) return "/";
    return buf.c_str();
}

} // namespace

int main(int argc, char** argv) {
#ifdef KV_HAVE_QT
    if (!kv::qtDisplayAvailable()) {
        std::cerr << "bytscop: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set), so the file display program cannot open its window.\n";
        return 1;
    }
    const char* home = std::getenv("HOME");
    kv::initDrives(home && *home ? home : "/root", currentFolder());
    return kv::runQt(argc, argv, [] { kv::frmBYSCMAIN.Show(); });
#else
    std::cerr << "bytscop: this build has no windowed backend (Qt 6 was not found), so the file "
                 "display program cannot open its window.\n";
    return 1;
#endif
}
