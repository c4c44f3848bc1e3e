// The second copy of the program as a forked child, and runs without root's rights.
#include "support/othercopy.h"

#include "platform/files.h"

#include <filesystem>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kvtest {

OtherCopy::OtherCopy(const std::function<bool()>& until, const std::function<bool()>& then) {
    int ready[2], go[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(go) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        // Another copy holds none of this copy's locks.
        kv::forgetLocks();
        char ok = until() ? 1 : 0;
        if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
        char c = 0;
        if (::read(go[0], &c, 1) != 1) ::_exit(3);
        if (then && !then()) ok = 0;
        ::_exit(ok ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(go[0]);
    pid_ = pid;
    go_ = go[1];
    char ok = 0;
    ready_ = pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 1;
    ::close(ready[0]);
}

OtherCopy::~OtherCopy() {
    if (pid_ > 0) finish();
}

bool OtherCopy::finish() {
    if (pid_ <= 0) return false;
    const char c = 1;
    const bool told = ::write(go_, &c, 1) == 1;
    ::close(go_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return told && ready_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void OtherCopy::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::close(go_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool withoutRootRights(const char* home, const std::function<bool()>& check) {
    if (::geteuid() == 0) {
        namespace fs = std::filesystem;
        for (fs::path p = home; !p.empty() && p != p.root_path(); p = p.parent_path()) {
            std::error_code ec;
            fs::permissions(p, fs::perms::others_read | fs::perms::others_exec,
                            fs::perm_options::add, ec);
        }
    }
    fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace kvtest
