// Request words, existence tests and stamp checks of the derived-file openers.
#include "store/derivedfile.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"

namespace kv {

bool sameFamilyStamp(int year, int monthDay, int hhmm) {
    return year == NameHeader.CreateYear && monthDay == NameHeader.CreateMD &&
           hhmm == NameHeader.CreateHM;
}

} // namespace kv
