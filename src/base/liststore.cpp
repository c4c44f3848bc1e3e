// List store operations.
#include "base/liststore.h"

#include "base/msg.h"
#include "base/state.h"

namespace kv {

void InitFreeList(std::vector<ListLinkRec>& links, int first, int last) {
    if (last <= first) return;
    if (static_cast<int>(links.size()) <= last) links.resize(static_cast<size_t>(last) + 1);
    for (int s = first; s <= last; ++s) {
        links[s].Next = s + 1;
        links[s].Prev = s - 1;
    }
    links[first].Prev = 0;
    links[last].Next = 0;
}

static bool inRange(const std::vector<ListLinkRec>& links, int s) {
    return s > 0 && s < static_cast<int>(links.size());
}

void ListLink(const std::string& request, ListHdr& list, std::vector<ListLinkRec>& links) {
    if (request == "ADD") {
        if (!inRange(links, list.Free)) {
            MsgValues.Mvar = fixed(list.Name, 50);
            ShowMsg("XXXXM021");
            RetCode = 0;
            ReplyKey = 27;
            return;
        }
        int s = list.Free;
        list.Free = links[s].Next;
        if (inRange(links, list.Free)) links[list.Free].Prev = 0;
        if (list.Head == 0 || !inRange(links, list.Current)) {
            if (list.Head == 0) {
                links[s] = ListLinkRec{0, 0};
                list.Head = list.Tail = s;
            } else { // no current slot: append at the tail
                links[s].Prev = list.Tail;
                links[s].Next = 0;
                links[list.Tail].Next = s;
                list.Tail = s;
            }
        } else {
            int c = list.Current;
            links[s].Prev = c;
            links[s].Next = links[c].Next;
            if (inRange(links, links[s].Next)) links[links[s].Next].Prev = s;
            links[c].Next = s;
            if (list.Tail == c) list.Tail = s;
        }
        list.Current = s;
        list.Count += 1;
    } else if (request == "DEL") {
        int d = list.Current;
        if (!inRange(links, d)) return;
        int prev = links[d].Prev, next = links[d].Next;
        if (inRange(links, prev)) links[prev].Next = next;
        if (inRange(links, next)) links[next].Prev = prev;
        if (list.Head == d) list.Head = next > 0 ? next : 0;
        if (list.Tail == d) list.Tail = prev > 0 ? prev : 0;
        if (list.Head == 0) list.Tail = 0;
        links[d].Next = list.Free;
        links[d].Prev = 0;
        if (inRange(links, list.Free)) links[list.Free].Prev = d;
        list.Free = d;
        list.Count -= 1;
    }
    ShowMsg("");
}

} // namespace kv
