// shellOpen: xdg-open started by posix_spawnp with the document as its one argument; a
// thread reaps the child so that no zombie is left behind.
#include "platform/shell.h"

#include "platform/errors.h"
#include "platform/files.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace kv {

namespace {

bool isAddress(const std::string& s) {
    for (const char* scheme : {"http://", "https://", "mailto:", "file://"})
        if (s.rfind(scheme, 0) == 0) return true;
    return false;
}

} // namespace

bool shellOpen(const std::string& target) {
    if (target.empty()) return false;
    std::string arg;
    if (isAddress(target)) {
        arg = target;
    } else {
        try {
            arg = nativePath(fullPath(target));
        } catch (const RunError&) {
            return false;
        }
    }
    // An absolute path or an address: the opener can not take it for an option.
    if (arg.empty() || arg[0] == '-') return false;
    std::vector<char*> argv{const_cast<char*>("xdg-open"), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace kv
