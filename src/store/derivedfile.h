// What the openers of the files derived from a family file share: the request word with its
// quiet mark, the existence test by opening for input, and the creation stamp of the NAME
// header that every derived file carries.
#pragma once

#include "base/request.h"

#include <string>

namespace kv {

// The request word in capitals without its quiet mark.
using DerivedRequest = RequestWord;
inline DerivedRequest splitDerivedRequest(const std::string& request) {
    return splitRequest(request, true);
}

// Asks XXXXM002 whether [FILENAME] may be replaced; true on yes.
bool askReplace();
// True when the stamp equals the creation stamp of the NAME header in memory.
bool sameFamilyStamp(int year, int monthDay, int hhmm);

} // namespace kv
