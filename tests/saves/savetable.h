// The driver of the table of saves: a row names a save, lays out its old state and runs it.
#pragma once

#include "support/session.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvtest {

struct SaveRow {
    const char* name;
    // Lays out the old state in a fresh session's start folder and returns the session.
    std::function<std::unique_ptr<Session>()> layOut;
    // The save from its start to its end, as a user runs it (in the child process).
    std::function<void(Session&)> save;
    // Files of the start folder whose bytes are the state the save changes, beside the
    // records of the family file's datasets; empty: just those.
    std::vector<std::string> files = {};
    // Faults of those files that the family file checker cannot see; empty when sound. It
    // runs in a child process: what it loads leaves the next run as it was.
    std::function<std::string(Session&)> faults = {};
    // A run of user steps that each land on their own: every sound state between the old
    // and the new one is allowed.
    bool steps = false;
    // The old state is a damaged family file (a repair's row): the checker is left out, and
    // the repair's own tests judge what it makes of the damage.
    bool oldIsDamaged = false;
};

// Adds rows to the one table; a file of rows calls it for its static `registered`. Each row
// becomes a test: the whole save once (its new state), then killed before each change on
// disk and failed at each write, each followed by the next start's open and the checks.
bool addSaveRows(const std::vector<SaveRow>& rows);

} // namespace kvtest
