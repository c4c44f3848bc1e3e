// The start of a windowed program's main().
#include "windowed.h"

#include "platform/files.h"

#ifdef KV_HAVE_QT
#include "platform/qt/qtmain.h"
#endif

#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

namespace kv {

namespace {

[[maybe_unused]] std::string currentFolder() {
    std::string buf(4096, '\0');
    if (!getcwd(buf.data(), buf.size())) return "/";
    return buf.c_str();
}

} // namespace

int runWindowed(const char* program, const char* windows, int argc, char** argv,
                const std::function<void()>& start) {
#ifdef KV_HAVE_QT
    if (!qtDisplayAvailable()) {
        std::cerr << program << ": no display is available (neither DISPLAY nor WAYLAND_DISPLAY "
                  << "is set), so " << windows << ".\n";
        return 1;
    }
    const char* home = std::getenv("HOME");
    initDrives(home && *home ? home : "/root", currentFolder());
    return runQt(argc, argv, start);
#else
    std::cerr << program << ": this build has no windowed backend (Qt 6 was not found), so "
              << windows << ".\n";
    return 1;
#endif
}

} // namespace kv
