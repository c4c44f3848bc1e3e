// Test helpers of family data entry: a session with the shipped messages, tables and file
// names loaded as start-up has them, a fixed clock, and a family file of the built-in setup
// made through INIT and filled through the store's own Put procedures and record chains.
#pragma once

#include "support/familyfix.h"
#include "support/shipped.h"

#include <string>
#include <vector>

namespace kvtest {

class EntrySession : public Session {
  public:
    // Makes the family file (long place names allowed or not, short or long addresses) and
    // leaves it open for writing.
    explicit EntrySession(bool longPlaces = false, bool longAddresses = false);
    // Closes the family file and opens it again, so that what follows reads from disk.
    void reopen();
};

// Chains read through the record access, in link order.
std::vector<int> childChain(int parent);
std::vector<int> familyChain(int person);
int fatherOf(int id);
int motherOf(int id);

} // namespace kvtest
