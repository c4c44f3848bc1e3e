// The shared family walk: chain order, the reverse order from the last family, and a stack
// that grows past its first ten places.
#include "support/relrfix.h"

#include "base/state.h"
#include "reports/reportblocks.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

std::vector<int> walkYears(int person, int spouseOrder, BlockState& st) {
    GetNameRec(person);
    EXPECT_EQ(RetCode, -1);
    st.Program = BlockProgram::Relation;
    st.SpouseOrder = spouseOrder;
    st.CurPerson = person;
    st.CurFamily = PersonBuf.FirstFamily;
    BuildSpouseList(st);
    std::vector<int> years;
    while (st.CurFamily != 0 && years.size() < 40) {
        GetMiscRec(st.CurFamily);
        EXPECT_EQ(RetCode, -1);
        NextSpouse(st);
        years.push_back(FamilyBuf.MarrYear);
    }
    return years;
}

TEST(FamilyWalk, InChainOrderOrFromTheLastFamilyBack) {
    ReportSession s;
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    std::vector<int> latestFirst;
    for (int k = 1; k <= 12; ++k)
        addFamily(Gus, 0, 1960 + k);
    for (int k = 12; k >= 1; --k)
        latestFirst.push_back(1960 + k);
    std::vector<int> earliestFirst(latestFirst.rbegin(), latestFirst.rend());

    BlockState st;
    resetFamilyStack(st);
    EXPECT_EQ(walkYears(Gus, 0, st), latestFirst);
    resetFamilyStack(st);
    EXPECT_EQ(walkYears(Gus, -1, st), earliestFirst);
    EXPECT_EQ(st.StackCapacity, 15);
    EXPECT_EQ(st.FamilyStack[0], 0);

    // A person without families leaves nothing to walk in either order.
    EXPECT_TRUE(AppendNameRec());
    ASSERT_EQ(RetCode, -1);
    EXPECT_TRUE(PutNameRec());
    const int single = PersonBuf.Id;
    for (int order : {0, -1}) {
        resetFamilyStack(st);
        EXPECT_TRUE(walkYears(single, order, st).empty());
        EXPECT_EQ(st.CurFamily, 0);
    }
    CloseFamilyFile();
}

} // namespace
} // namespace kvtest
