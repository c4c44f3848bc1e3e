// The kill test: a change runs in a child process that ends itself at once, with no
// clean-up, as a kill would, just before its n-th change on disk (a write, a rename, a
// delete, an open that makes or empties a file), for every n the change makes and once
// more to its end. The parent then reads what the files on disk say.
//
// The child has a copy of the parent's memory: queue the message replies the change wants
// inside the change itself, so the parent's queue stays as it was.
#pragma once

#include <functional>

namespace kvtest {

// How a run of the change in the child ended.
enum class ChildEnd { Killed, Finished, Failed };

// Runs change in a child stopped before its n-th change on disk (0: never stopped). With
// changes, the number of changes it made when it finished.
ChildEnd runInChild(int n, const std::function<void()>& change, int* changes = nullptr);

// For n = 1 to the number of changes of a whole run, and then for the whole run: prepare()
// lays out the old state in the parent, the change runs in a child killed at the n-th
// change, and check(n, finished) reads the disk. check(0, true) comes first, after a whole
// run, so that a test can take the new state from it. Returns the number of changes of a whole
// run (0 when the change made none or failed, which also fails the test).
int killAtEveryChange(const std::function<void()>& prepare, const std::function<void()>& change,
                      const std::function<void(int n, bool finished)>& check);

} // namespace kvtest
