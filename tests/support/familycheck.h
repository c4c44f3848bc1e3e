// An independent reader of a family file on disk: every chain of every person, family,
// event, address and item record, both free chains and the three headers, read from the
// bytes of the datasets without the store's record access.
#pragma once

#include <string>

namespace kvtest {

class Session;

// What is wrong with the family file of the built-in setup in the start folder; empty when
// every record in use is reached exactly once from a person, every other record is on its
// free chain, the free counts match and no header names a record past the end of its file.
std::string familyFileFaults(const Session& s);

} // namespace kvtest
