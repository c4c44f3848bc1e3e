// The kill test helper: fork, a change hook in the file layer that ends the child, and a
// pipe that brings the child's count of changes back.
#include "support/killtest.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace kvtest {

namespace {

constexpr int KilledExit = 71;
constexpr int FinishedExit = 72;

} // namespace

ChildEnd runInChild(int n, const std::function<void()>& change, int* changes) {
    int fds[2];
    if (::pipe(fds) != 0) return ChildEnd::Failed;
    fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return ChildEnd::Failed;
    if (pid == 0) {
        ::close(fds[0]);
        int count = 0;
        kv::setChangeHook([&count, n] {
            if (++count == n) ::_exit(KilledExit);
        });
        int code = FinishedExit;
        try {
            change();
        } catch (...) {
            code = 1;
        }
        kv::setChangeHook(nullptr);
        ssize_t w = ::write(fds[1], &count, sizeof count);
        ::_exit(w == sizeof count ? code : 1);
    }
    ::close(fds[1]);
    int count = 0;
    ssize_t got = ::read(fds[0], &count, sizeof count);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return ChildEnd::Failed;
    if (WEXITSTATUS(status) == KilledExit) return ChildEnd::Killed;
    if (WEXITSTATUS(status) != FinishedExit || got != sizeof count) return ChildEnd::Failed;
    if (changes) *changes = count;
    return ChildEnd::Finished;
}

int killAtEveryChange(const std::function<void()>& prepare, const std::function<void()>& change,
                      const std::function<void(int n, bool finished)>& check) {
    prepare();
    int total = 0;
    if (runInChild(0, change, &total) != ChildEnd::Finished || total == 0) {
        ADD_FAILURE() << "the change did not run to its end in the child, or changed nothing";
        return 0;
    }
    check(0, true);
    for (int n = 1; n <= total + 1; ++n) {
        prepare();
        ChildEnd end = runInChild(n, change);
        const bool finished = n > total;
        EXPECT_EQ(end, finished ? ChildEnd::Finished : ChildEnd::Killed) << "at change " << n;
        check(n, finished);
        if (::testing::Test::HasFatalFailure()) break;
    }
    return total;
}

} // namespace kvtest
