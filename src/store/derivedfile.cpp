// Request words, existence tests and stamp checks of the derived-file openers.
#include "store/derivedfile.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"

namespace kv {

DerivedRequest splitRequest(const std::string& request) {
    DerivedRequest r;
    r.word = ucase(rtrim(request));
    if (!r.word.empty() && r.word.back() == 'Q') {
        r.quiet = true;
        r.word.pop_back();
    }
    return r;
}

bool sameFamilyStamp(int year, int monthDay, int hhmm) {
    return year == NameHeader.CreateYear && monthDay == NameHeader.CreateMD &&
           hhmm == NameHeader.CreateHM;
}

} // namespace kv
