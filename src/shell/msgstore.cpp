// Message store: the definition-file header and group directory encoders, the group list
// of section GROUPS, and message lookup.
#include "shell/msgstore.h"

#include "platform/bytes.h"
#include "platform/text.h"
#include "shell/state.h"

namespace kv {

int GroupCount = 0;
std::vector<MsgGroup> MsgGroups(1);
int MsgSlots = 0;
std::vector<std::string> MsgTexts(1);
std::vector<ListLinkRec> MsgLinks(1);
int MsgFree = 0;

namespace {
struct ResetMsgStore {
    ResetMsgStore() {
        registerStateReset([] {
            GroupCount = 0;
            MsgGroups.assign(1, MsgGroup{});
            MsgSlots = 0;
            MsgTexts.assign(1, "");
            MsgLinks.assign(1, ListLinkRec{});
            MsgFree = 0;
        });
    }
} resetMsgStore;
} // namespace

DefFileHdr decodeDefFileHdr(const std::string& b) {
    DefFileHdr h;
    h.Signature = getText(b, 0, 3);
    h.Status = getU8(b, 3);
    h.DirCount = getI16(b, 4);
    h.EntryCount = getI16(b, 6);
    h.FileLen = getI16(b, 8);
    return h;
}

std::string encodeDefFileHdr(const DefFileHdr& h) {
    std::string b(DefFileHdrLen, '\0');
    putText(b, 0, 3, h.Signature);
    putU8(b, 3, h.Status);
    putI16(b, 4, h.DirCount);
    putI16(b, 6, h.EntryCount);
    putI16(b, 8, h.FileLen);
    return b;
}

MsgDirRec decodeMsgDirRec(const std::string& b) {
    MsgDirRec d;
    d.Code = getText(b, 0, 4);
    d.Flags = getI16(b, 4);
    d.Count = getI16(b, 6);
    d.DataPos = getI16(b, 8);
    return d;
}

std::string encodeMsgDirRec(const MsgDirRec& d) {
    std::string b(MsgDirRecLen, '\0');
    putText(b, 0, 4, d.Code);
    putI16(b, 4, d.Flags);
    putI16(b, 6, d.Count);
    putI16(b, 8, d.DataPos);
    return b;
}

void setMsgGroups(const std::vector<std::string>& codes) {
    GroupCount = static_cast<int>(codes.size());
    MsgGroups.assign(codes.size() + 1, MsgGroup{});
    for (size_t i = 0; i < codes.size(); ++i) MsgGroups[i + 1].Code = padTo(codes[i], 4);
}

int findGroup(const std::string& code) {
    std::string c = padTo(code, 4);
    for (int g = 1; g <= GroupCount && g < static_cast<int>(MsgGroups.size()); ++g)
        if (MsgGroups[g].Code == c) return g;
    return 0;
}

int FindMsg(const std::string& code) {
    Found = 0;
    int g = findGroup(left(code, 4));
    if (g == 0) return 0;
    std::string id = padTo(mid(code, 5, 4), 4);
    int s = MsgGroups[g].Head;
    // A chain never has more links than the store has slots; a longer walk is a loop.
    for (int steps = 0; s > 0 && s < static_cast<int>(MsgTexts.size()) &&
                        steps < static_cast<int>(MsgTexts.size());
         ++steps) {
        if (left(MsgTexts[s], 4) == id) {
            Found = -1;
            return s;
        }
        s = MsgLinks[s].Next;
    }
    return 0;
}

} // namespace kv
