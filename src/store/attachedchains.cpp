// Comment and address chains: bounded walks and freeing.
#include "store/attachedchains.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/recno.h"

#include <unordered_set>

namespace kv {

namespace {

const char* const DamagedChainMsg = "XXXXM095";

bool isComment() {
    const int k = asc(MiscRecId.Kind);
    return k == KindComment || k == 'F';
}

struct AddressLink {
    int id, firstComment;
};

// The addresses of a chain in link order; RetCode 0 when it is damaged (reported).
std::vector<AddressLink> addressChain(int head) {
    std::vector<AddressLink> out;
    std::unordered_set<int> seen;
    const int32_t limit = addressChainLimit();
    for (int r = head; r != 0;) {
        if (static_cast<int32_t>(out.size()) >= limit || !seen.insert(r).second) {
            reportDamagedChain("address", head, r);
            RetCode = 0;
            return out;
        }
        GetAddressRec(r);
        if (RetCode != -1) return out;
        if (AddrBuf.Mark != "\x02") {
            reportDamagedChain("address", head, r);
            RetCode = 0;
            return out;
        }
        out.push_back({r, AddrBuf.FirstComment});
        r = AddrBuf.Next;
    }
    RetCode = -1;
    return out;
}

// A record whose free failed may be marked free on disk all the same (the header write after
// it failed): it is then gone from every chain.
bool isFree(int r) {
    const int rc = RetCode;
    GetMiscRec(r);
    const bool free = RetCode == -1 && asc(MiscRecId.Kind) == KindFree;
    RetCode = rc;
    return free;
}
bool addressIsFree(int r) {
    const int rc = RetCode;
    GetAddressRec(r);
    const bool free = RetCode == -1 && AddrBuf.Mark == "\xff";
    RetCode = rc;
    return free;
}

// Stores a new comment head in address a; RetCode as the write left it.
void setAddressComments(int a, int head) {
    GetAddressRec(a);
    if (RetCode != -1) return;
    AddrBuf.FirstComment = head;
    (void)PutAddressRec(); // RetCode tells the caller
}

} // namespace

int32_t miscChainLimit() {
    return RecNoToLong(MiscHeader.Highest);
}

int32_t addressChainLimit() {
    return RecNoToLong(AddrHeader.Highest);
}

void reportDamagedChain(const std::string& chain, int head, int record) {
    MsgValues.Mvar = fixed(chain, 50);
    MsgValues.Nvar1 = RecNoToLong(head);
    MsgValues.Nvar2 = RecNoToLong(record);
    ShowMsg(DamagedChainMsg);
}

void walkCommentChain(int head, std::vector<int>& records,
                      const std::function<void(int record)>& each) {
    records.clear();
    std::unordered_set<int> seen;
    const int32_t limit = miscChainLimit();
    for (int r = head; r != 0;) {
        if (static_cast<int32_t>(records.size()) >= limit || !seen.insert(r).second) {
            reportDamagedChain("comment", head, r);
            RetCode = 0;
            return;
        }
        GetMiscRec(r);
        if (RetCode != -1) return;
        if (!isComment()) {
            reportDamagedChain("comment", head, r);
            RetCode = 0;
            return;
        }
        records.push_back(r);
        const int next = CommentBuf.Next;
        if (each) each(r);
        r = next;
    }
    RetCode = -1;
}

int FreeCommentChain(int head) {
    std::vector<int> records;
    walkCommentChain(head, records);
    if (RetCode != -1) return head;
    for (size_t i = 0; i < records.size(); ++i) {
        if (FreeMiscRec(records[i])) continue;
        // The rest of the chain stays whole and starts here, or after the record when it
        // was marked free before the failing header write.
        size_t from = i;
        if (isFree(records[i])) ++from;
        const int left = from < records.size() ? records[from] : 0;
        if (left == 0) {
            RetCode = 0;
            return 0;
        }
        if (from > 0) {
            GetMiscRec(left);
            if (RetCode == -1) {
                CommentBuf.Prev = 0;
                (void)PutMiscRec(); // the chain is cut short either way
            }
        }
        RetCode = 0;
        return left;
    }
    RetCode = -1;
    return 0;
}

int FreeAddressChain(int head) {
    const std::vector<AddressLink> chain = addressChain(head);
    if (RetCode != -1) return head;
    for (const AddressLink& a : chain) {
        if (a.firstComment != 0) {
            const int left = FreeCommentChain(a.firstComment);
            if (RetCode != -1) {
                if (left != a.firstComment) setAddressComments(a.id, left);
                RetCode = 0;
                return a.id;
            }
        }
        if (!FreeAddressRec(a.id)) {
            const size_t i = static_cast<size_t>(&a - chain.data());
            if (addressIsFree(a.id)) {
                RetCode = 0;
                return i + 1 < chain.size() ? chain[i + 1].id : 0;
            }
            if (a.firstComment != 0) setAddressComments(a.id, 0);
            RetCode = 0;
            return a.id;
        }
    }
    RetCode = -1;
    return 0;
}

} // namespace kv
