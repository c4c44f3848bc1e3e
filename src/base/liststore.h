// The in-memory list store shared by the message store, the table store and the setup,
// printer and option lists: entry texts in one array, link pairs in a parallel array, and a
// header with head, tail, current slot and a free chain. Slot 0 is never used.
#pragma once

#include <string>
#include <vector>

namespace kv {

struct ListLinkRec {
    int Next = 0;
    int Prev = 0;
};

struct ListHdr {
    std::string Name = std::string(8, ' ');
    int Loaded = 0;
    int Count = 0;
    int EntryLen = 0;
    int KeyPos = 0;
    int KeyLen = 0;
    std::string Heading = std::string(8, ' ');
    std::string KeyLabel = std::string(4, ' ');
    int LoadedLen = 0;
    int Head = 0;
    int Tail = 0;
    int Current = 0;
    int Free = 0;
};

// Links slots first..last into one chain (next = slot + 1, previous = slot - 1, first's
// previous and last's next 0). Does nothing when last is not greater than first.
void InitFreeList(std::vector<ListLinkRec>& links, int first, int last);

// "ADD" inserts the first free slot after the current slot; "DEL" moves the current slot
// to the front of the free chain. A full list shows XXXXM021 and leaves RetCode 0 and
// ReplyKey 27; success leaves RetCode unchanged.
void ListLink(const std::string& request, ListHdr& list, std::vector<ListLinkRec>& links);

} // namespace kv
