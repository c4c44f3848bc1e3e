// A second copy of the program on the same start folder: a child process that does what it
// is given (opens the family file for change, starts a save) and then waits until the test
// lets it go on; its end frees what it held, as the end of a copy that quits or is killed
// does. And a run without the rights of root, for files and folders that cannot be written.
#pragma once

#include <functional>

namespace kvtest {

class OtherCopy {
  public:
    // until runs in the child before the parent goes on; then runs when finish() is called.
    // Both return false to mark a failure, which finish() reports.
    OtherCopy(const std::function<bool()>& until, const std::function<bool()>& then = {});
    ~OtherCopy();
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;
    // Lets the child go on and waits for its end; true when both steps went well.
    bool finish();
    // Ends the child at once, as a kill would.
    void kill();

  private:
    int pid_ = -1;
    int go_ = -1;
    bool ready_ = false;
};

// Runs check in a child process without the rights of root (as user nobody when the tests
// run as root, since root may write any file); the session's folders are opened to that
// user first. Returns what check returned.
bool withoutRootRights(const char* home, const std::function<bool()>& check);

} // namespace kvtest
