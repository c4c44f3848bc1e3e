// Saves that replace one file whole (select, index, work, node work, reference, GEDCOM and
// mail-merge files): each is killed before every change it makes on disk, then made to meet
// a failing write at each of its writes in turn. The file must always be the old one or the
// new one whole, a save reported as done must have left the new one, and a failed one the
// old one.
#pragma once

#include "support/session.h"

#include <functional>
#include <string>

namespace kvtest {

enum SaveEnd : int { Failed = 0, Saved = 1, Other = 2 };

struct FileSave {
    const char* name;
    std::string file; // in the start folder
    // Saves variant 0 (the old state) or 1 (the new one), queuing the replies it wants
    // itself: Saved or Failed as the save reported it, or Other when another file of the
    // run failed (either whole state may then stand).
    std::function<int(int variant)> run;
};

void checkFileSave(Session& s, const FileSave& save);

} // namespace kvtest
