// What the benchmarks share: a start folder in a temporary home with the shipped definition
// files, the program's start-up loads and the built-in setup, the scripted answers to its
// messages, and a stopwatch.
#pragma once

#include <chrono>
#include <string>

namespace kvbench {

// Makes the temporary home (prefix names it) with its start folder, copies the shipped files
// into it and loads them as start-up does; returns the home's Linux path.
std::string startSession(const std::string& prefix);
// Queues the answer to the next message that wants one.
void answer(const char* reply);
double secondsSince(std::chrono::steady_clock::time_point since);

// Scripts the file locator's next showing to take the name and OK.
void pickFile(const std::string& name);
// A new family file with long places and long addresses, in place of any earlier one.
void newFamilyFile();
// The import of the GEDCOM file of that name in the start folder, as the utility form's
// Process button runs it; the seconds taken.
double timedImport(const std::string& name);

} // namespace kvbench
