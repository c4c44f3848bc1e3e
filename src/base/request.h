// The request words of the file openers: "READ", "WRITE", "INIT"... with a trailing "Q" when
// the request is quiet.
#pragma once

#include <string>

namespace kv {

struct RequestWord {
    std::string word; // without the trailing "Q" and the blanks around it
    bool quiet = false;
};
// Trailing blanks are ignored; a trailing "Q" marks the request as quiet. upper: the word in
// capitals.
RequestWord splitRequest(const std::string& request, bool upper = false);

} // namespace kv
