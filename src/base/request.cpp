// Request words with their quiet mark.
#include "base/request.h"

#include "platform/text.h"

namespace kv {

RequestWord splitRequest(const std::string& request, bool upper) {
    RequestWord r;
    r.word = rtrim(request);
    if (upper) r.word = ucase(r.word);
    if (!r.word.empty() && r.word.back() == 'Q') {
        r.quiet = true;
        r.word.pop_back();
        r.word = rtrim(r.word);
    }
    return r;
}

} // namespace kv
