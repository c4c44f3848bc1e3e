// Test helpers of the shared dialogs: a session with the shipped messages, tables and file
// names loaded as start-up has them and the built-in setup current, small folder and file
// makers in the temporary home, and a family file written through the store.
#pragma once

#include "support/shipped.h"

#include <string>
#include <vector>

namespace kvtest {

class DialogSession : public Session {
  public:
    DialogSession();
    // Creates the Linux folder start/rel (and its parents); returns its classic path with
    // a trailing backslash.
    std::string folder(const std::string& rel) const;
    // An empty file start/rel.
    void touch(const std::string& rel) const;
    // Creates the family file of the current setup through INIT; leaves it closed.
    void makeFamily();
};

// One person as the name list reads it.
struct PersonSpec {
    std::string given, surname;
    std::string sex = "M";
    int birthYear = 0, deathYear = 0;
};
// Appends the persons in order (ids from 1) to the family file; closes it again.
void addPersons(const std::vector<PersonSpec>& persons);

} // namespace kvtest
