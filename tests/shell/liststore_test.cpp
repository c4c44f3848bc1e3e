// The list store: ADD after the current slot, DEL to the front of the free chain, reuse of
// freed slots and the full list.
#include "support/session.h"

#include "base/liststore.h"
#include "base/state.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

std::vector<int> chain(const ListHdr& h, const std::vector<ListLinkRec>& links) {
    std::vector<int> out;
    for (int s = h.Head; s > 0 && out.size() < links.size(); s = links[s].Next)
        out.push_back(s);
    return out;
}

std::vector<int> freeChain(const ListHdr& h, const std::vector<ListLinkRec>& links) {
    std::vector<int> out;
    for (int s = h.Free; s > 0 && out.size() < links.size(); s = links[s].Next)
        out.push_back(s);
    return out;
}

} // namespace

TEST(InitFreeList, LinksARange) {
    std::vector<ListLinkRec> links(6);
    InitFreeList(links, 2, 5);
    EXPECT_EQ(links[2].Prev, 0);
    EXPECT_EQ(links[2].Next, 3);
    EXPECT_EQ(links[4].Prev, 3);
    EXPECT_EQ(links[5].Next, 0);
    std::vector<ListLinkRec> one(2);
    InitFreeList(one, 1, 1);
    EXPECT_EQ(one[1].Next, 0) << "a single slot keeps its zero links";
}

TEST(ListLink, AddDelAndReuse) {
    kvtest::Session s;
    std::vector<ListLinkRec> links(4);
    InitFreeList(links, 1, 3);
    ListHdr h;
    h.Name = "FSETUPS ";
    h.Free = 1;

    ListLink("ADD", h, links); // 1
    ListLink("ADD", h, links); // 1 2
    h.Current = 1;
    ListLink("ADD", h, links); // 1 3 2
    EXPECT_EQ(chain(h, links), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(h.Tail, 2);
    EXPECT_EQ(h.Count, 3);
    EXPECT_EQ(h.Free, 0);

    RetCode = -1;
    s.reply("\r");
    ListLink("ADD", h, links);
    EXPECT_TRUE(s.wasShown("XXXXM021"));
    EXPECT_EQ(rtrim(MsgValues.Mvar), "FSETUPS");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(ReplyKey, 27);
    EXPECT_EQ(h.Count, 3);

    h.Current = 2; // the tail
    ListLink("DEL", h, links);
    EXPECT_EQ(chain(h, links), (std::vector<int>{1, 3}));
    EXPECT_EQ(h.Tail, 3);
    h.Current = 1; // the head
    ListLink("DEL", h, links);
    EXPECT_EQ(chain(h, links), (std::vector<int>{3}));
    EXPECT_EQ(h.Head, 3);
    EXPECT_EQ(freeChain(h, links), (std::vector<int>{1, 2}));
    EXPECT_EQ(links[1].Prev, 0);
    EXPECT_EQ(links[2].Prev, 1);
    EXPECT_EQ(h.Count, 1);

    h.Current = 3;
    ListLink("ADD", h, links); // reuses slot 1, the last freed
    EXPECT_EQ(chain(h, links), (std::vector<int>{3, 1}));
    EXPECT_EQ(freeChain(h, links), (std::vector<int>{2}));
}

TEST(ListLink, DeletingTheOnlyEntryEmptiesTheList) {
    kvtest::Session s;
    std::vector<ListLinkRec> links(3);
    InitFreeList(links, 1, 2);
    ListHdr h;
    h.Free = 1;
    ListLink("ADD", h, links);
    ListLink("DEL", h, links);
    EXPECT_EQ(h.Head, 0);
    EXPECT_EQ(h.Tail, 0);
    EXPECT_EQ(h.Count, 0);
    EXPECT_EQ(freeChain(h, links), (std::vector<int>{1, 2}));
}
