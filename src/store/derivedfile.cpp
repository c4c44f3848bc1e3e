// Request words, existence tests and stamp checks of the derived-file openers.
#include "store/derivedfile.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"

namespace kv {

bool askReplace() {
    LastReply.clear();
    ReplyKey = 0;
    ShowMsg("XXXXM002");
    return replyIsYes();
}

bool sameFamilyStamp(int year, int monthDay, int hhmm) {
    return year == NameHeader.CreateYear && monthDay == NameHeader.CreateMD &&
           hhmm == NameHeader.CreateHM;
}

} // namespace kv
