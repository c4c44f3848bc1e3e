// What the openers of the files derived from a family file share: the request word with its
// quiet mark, the existence test by opening for input, and the creation stamp of the NAME
// header that every derived file carries.
#pragma once

#include <string>

namespace kv {

struct DerivedRequest {
    std::string word; // upper-case word without the trailing "Q"
    bool quiet = false;
};
// Trailing blanks are ignored; a trailing "Q" marks the request as quiet.
DerivedRequest splitRequest(const std::string& request);

// True when the stamp equals the creation stamp of the NAME header in memory.
bool sameFamilyStamp(int year, int monthDay, int hhmm);

} // namespace kv
