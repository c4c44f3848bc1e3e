// Building the relationship work files of the fixture family: the ancestor part record by
// record with its pedigree collapse, the ancestor rules, relative files in both orders read
// back through the store's walk, the base standing again in its parents' trees, the
// descendant rules, and builds that make no file or stop half-way.
#include "workfix.h"
#include "support/filesave.h"

#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "relations/workbuild.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/workfile.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kvtest;

namespace {

using Gens = std::vector<std::vector<std::string>>;
using Walk = std::vector<std::string>;

constexpr int AncestorFile = 1, DescendantFile = 2, RelativeFile = 3;
constexpr int Generations = WorkOrderGenerations, Family = WorkOrderFamily;
constexpr int MaleOnly = 1, FemaleOnly = 2;

// Rewrites one person through the store.
template <class F> void changePerson(int id, F change) {
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    GetNameRec(id);
    change(PersonBuf);
    EXPECT_TRUE(PutNameRec());
    ASSERT_EQ(RetCode, -1);
    CloseFamilyFile();
}

class WorkBuild : public ::testing::Test {
  protected:
    WorkSession s;
};

TEST_F(WorkBuild, AncestorFileHoldsEachGenerationBehindItsRecordWithRepeatsChained) {
    ASSERT_EQ(buildWork(AncestorFile, Ian, 53, 0, workOptions(Family)), -1);
    EXPECT_TRUE(s.takeShown().empty());
    const std::string b = workBytes(s, AncestorFile);
    ASSERT_EQ(b.size(), 474u);

    const WorkHDR h = headerOf(b);
    EXPECT_EQ(h.Magic, "W");
    EXPECT_EQ(h.Kind, 3);
    EXPECT_EQ(h.State, 3);
    EXPECT_EQ(h.Options, Family);
    EXPECT_EQ(h.StampYear, NameHeader.CreateYear);
    EXPECT_EQ(h.StampMonthDay, NameHeader.CreateMD);
    EXPECT_EQ(h.StampTime, NameHeader.CreateHM);
    EXPECT_EQ(h.BuiltYear, TodayYear);
    EXPECT_EQ(h.BuiltMonthDay, TodayMD);
    EXPECT_EQ(h.MaxGL, 53);
    EXPECT_EQ(h.MaxLevel, 0);
    EXPECT_EQ(h.HighGL, 3);
    EXPECT_EQ(h.HighLevel, 0);
    EXPECT_EQ(h.DeepestGen, 0);
    EXPECT_EQ(h.Ancestors, 7); // the repeats of Adam and Eve are not counted
    EXPECT_EQ(h.Persons, 7);
    EXPECT_EQ(h.Records, 15);

    // Generation records: entry, GL, previous, next, linked, count.
    struct GenRow {
        int32_t at, entry;
        int gen;
        int32_t prev, next;
        int linked, count;
    };
    const GenRow gens[] = {{70, 34, 0, 0, 162, 0, 1},
                           {162, 90, 1, 70, 290, 1, 2},
                           {290, 182, 2, 162, 454, 2, 3},
                           {454, 310, 3, 290, 0, 2, 4}};
    for (const GenRow& g : gens) {
        SCOPED_TRACE(g.at);
        const GenLevelREC r = levelAt(b, g.at);
        EXPECT_EQ(r.Entry, g.entry);
        EXPECT_EQ(r.Gen, g.gen);
        EXPECT_EQ(r.Level, 0);
        EXPECT_EQ(r.Prev, g.prev);
        EXPECT_EQ(r.Next, g.next);
        EXPECT_EQ(r.Linked, g.linked);
        EXPECT_EQ(r.Count, g.count);
    }

    struct AncRow {
        int32_t at;
        int seq, id;
        double ahnentafel;
        int flags;
        int32_t child, firstParent, prev, next;
    };
    const AncRow ancs[] = {
        {34, 1, Ian, 1, 0, 0, 90, 0, 0},
        {90, 1, Dan, 2, 16, 34, 182, 0, 0},
        {126, 2, Gina, 3, 32, 34, 218, 0, 0},
        {182, 1, Bob, 4, 16, 90, 310, 0, 0}, // Fay, Dan's adoptive mother, is left out
        {218, 2, Hal, 6, 16, 126, 0, 0, 0},
        {254, 3, Cara, 7, 32, 126, 382, 0, 0},
        {310, 1, Adam, 8, 16, 182, 0, 0, 382},
        {346, 2, Eve, 9, 32, 182, 0, 0, 418},
        {382, 3, -Adam, 14, 16, 254, 0, 310, 0},
        {418, 4, -Eve, 15, 32, 254, 0, 346, 0},
    };
    for (const AncRow& a : ancs) {
        SCOPED_TRACE(a.at);
        const AncestorREC r = ancestorAt(b, a.at);
        EXPECT_EQ(r.Seq, a.seq);
        EXPECT_EQ(r.PersonId, a.id);
        EXPECT_EQ(r.Ahnentafel, a.ahnentafel);
        EXPECT_EQ(r.Flags, a.flags);
        EXPECT_EQ(r.Child, a.child);
        EXPECT_EQ(r.FirstParent, a.firstParent);
        EXPECT_EQ(r.PrevOccur, a.prev);
        EXPECT_EQ(r.NextOccur, a.next);
        EXPECT_EQ(r.FirstLevel, 0);
    }

    // The store's walk reads the same generations, the link flags masked to their low bits.
    EXPECT_EQ(walkEntries(AncestorFile),
              (Walk{"10@0/0", "8@-1/0", "9@-1/0", "3@-2/0", "7@-2/0", "4@-2/0", "1@-3/0", "2@-3/0",
                    "-1@-3/0", "-2@-3/0"}));
}

TEST_F(WorkBuild, AncestorRulesChooseWhoPassesParentsOn) {
    struct Case {
        const char* name;
        int base, maxGL, options;
        Gens expected;
        int ancestors;
    };
    const Case cases[] = {
        {"adoptive mother followed, the bit 4 carried above her",
         Ian,
         53,
         workOptions(Family, 0, 0, true),
         {{"10:1:0"},
          {"8:2:16", "9:3:32"},
          {"3:4:16", "6:5:33", "7:6:16", "4:7:32"},
          {"1:8:16", "2:9:32", "5:10:20", "-1:14:16", "-2:15:32"}},
         9},
        {"male line: only the father passes his parents on",
         Ian,
         53,
         workOptions(Family, MaleOnly),
         {{"10:1:0"}, {"8:2:16", "9:3:32"}, {"3:4:16"}, {"1:8:16", "2:9:32"}},
         5},
        {"female line: Adam and Eve come first through Cara",
         Ian,
         53,
         workOptions(Family, FemaleOnly),
         {{"10:1:0"}, {"8:2:16", "9:3:32"}, {"7:6:16", "4:7:32"}, {"1:14:16", "2:15:32"}},
         6},
        {"max GL cuts the generations",
         Ian,
         1,
         workOptions(Family),
         {{"10:1:0"}, {"8:2:16", "9:3:32"}},
         2},
        {"a base without parents", Adam, 53, workOptions(Family), {{"1:1:0"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(buildWork(AncestorFile, c.base, c.maxGL, 0, c.options), -1);
        s.reply("Y"); // the next build replaces the file
        const std::string b = workBytes(s, AncestorFile);
        EXPECT_EQ(ancestorPart(b), c.expected);
        const WorkHDR h = headerOf(b);
        EXPECT_EQ(h.HighGL, static_cast<int>(c.expected.size()) - 1);
        EXPECT_EQ(h.Ancestors, c.ancestors);
        EXPECT_EQ(h.Persons, c.ancestors);
    }
    s.msgs().replies.clear();
}

TEST_F(WorkBuild, RelativeFilesReadBackInTheOrderTheyWereWritten) {
    // Pia is Ned's daughter (level 3 under Jack) and Lea's (level 2): the order decides which
    // line carries her first.
    const Walk trees = {"8@-1/0",   "-10@-1/1", "11@-1/1", "9@-1/0",  "-10@-1/1",
                        "-11@-1/1", "3@-2/0",   "-8@-2/1", "7@-2/0",  "-9@-2/1",
                        "4@-2/0",   "-9@-2/1",  "1@-3/0",  "-3@-3/1", "-4@-3/1",
                        "2@-3/0",   "-3@-3/1",  "-4@-3/1", "-1@-3/0", "-2@-3/0"};
    struct Case {
        const char* name;
        int order;
        Walk base;
        int32_t piaFirst; // where Pia's first entry lies
    };
    const Case cases[] = {
        {"family order, depth first",
         Family,
         {"10@0/0", "13@0/1", "16@0/2", "18@0/3", "14@0/1", "-18@0/2"},
         632},
        {"generations order, level by level",
         Generations,
         {"10@0/0", "13@0/1", "14@0/1", "16@0/2", "18@0/2", "-18@0/3"},
         638},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(buildWork(RelativeFile, Ian, 53, 99, workOptions(c.order)), -1);
        s.reply("Y");
        const std::string b = workBytes(s, RelativeFile);
        const WorkHDR h = headerOf(b);
        EXPECT_EQ(h.Options, c.order);
        EXPECT_EQ(h.HighGL, 3);
        EXPECT_EQ(h.HighLevel, 3);
        EXPECT_EQ(h.DeepestGen, 3);
        EXPECT_EQ(h.Ancestors, 7);
        EXPECT_EQ(h.Persons, 12); // the ancestors, Jack, Lea, Ned, Pia and Max
        EXPECT_EQ(h.Records, 61);
        EXPECT_EQ(b.size(), 1550u);

        Walk expected = c.base;
        expected.insert(expected.end(), trees.begin(), trees.end());
        EXPECT_EQ(walkEntries(RelativeFile), expected);

        // The base's tree starts right after the ancestor part; its level records count
        // the parents with children and the entries of each level.
        EXPECT_EQ(ancestorAt(b, BaseEntryPos).FirstLevel, 474);
        const DescendantREC pia = descendantAt(b, c.piaFirst);
        EXPECT_EQ(pia.PersonId, Pia);
        EXPECT_NE(pia.NextOccur, 0);
        const DescendantREC again = descendantAt(b, pia.NextOccur);
        EXPECT_EQ(again.PersonId, -Pia);
        EXPECT_EQ(again.FirstChild, c.piaFirst);
        EXPECT_EQ(again.Children, 1);
        const int expectLinked[] = {0, 1, 2, 1}, expectCount[] = {1, 2, 2, 1};
        int32_t level = 474;
        for (int n = 0; n <= 3; ++n) {
            SCOPED_TRACE(n);
            ASSERT_NE(level, 0);
            const GenLevelREC r = levelAt(b, level);
            EXPECT_EQ(r.Entry, BaseEntryPos);
            EXPECT_EQ(r.Gen, 0);
            EXPECT_EQ(r.Level, n);
            EXPECT_EQ(r.Linked, expectLinked[n]);
            EXPECT_EQ(r.Count, expectCount[n]);
            level = r.Next;
        }
        EXPECT_EQ(level, 0);
    }
    s.msgs().replies.clear();
}

TEST_F(WorkBuild, TheBaseStandsAgainInItsParentsTreesAsChainedRepeats) {
    ASSERT_EQ(buildWork(RelativeFile, Ian, 53, 99, workOptions(Family)), -1);
    const std::string b = workBytes(s, RelativeFile);
    auto rootOf = [&](int32_t ancestor) {
        const int32_t level = ancestorAt(b, ancestor).FirstLevel;
        EXPECT_EQ(levelAt(b, level).Entry, ancestor);
        return level + GenLevelRecLen;
    };
    const int32_t own = rootOf(BaseEntryPos), dan = rootOf(90), gina = rootOf(126);

    const DescendantREC danRoot = descendantAt(b, dan);
    EXPECT_EQ(danRoot.PersonId, Dan);
    EXPECT_EQ(danRoot.Children, 2);
    const DescendantREC inFather = descendantAt(b, danRoot.FirstChild);
    EXPECT_EQ(inFather.PersonId, -Ian);
    EXPECT_EQ(inFather.Children, 1);     // the second entry of Ian
    EXPECT_EQ(inFather.FirstChild, own); // points at the root of his own tree
    EXPECT_EQ(inFather.SiblingNo, 1);
    EXPECT_EQ(inFather.Parent, dan);
    const DescendantREC max = descendantAt(b, inFather.NextOnLevel);
    EXPECT_EQ(max.PersonId, Max);
    EXPECT_EQ(max.SiblingNo, 2);

    const DescendantREC inMother = descendantAt(b, descendantAt(b, gina).FirstChild);
    EXPECT_EQ(inMother.PersonId, -Ian);
    EXPECT_EQ(inMother.Children, 2);
    EXPECT_EQ(inMother.FirstChild, danRoot.FirstChild);
    EXPECT_EQ(descendantAt(b, own).NextOccur, danRoot.FirstChild);
    EXPECT_EQ(inFather.NextOccur, descendantAt(b, gina).FirstChild);
    EXPECT_EQ(inMother.NextOccur, 0);

    // A repeated ancestor's tree is its root alone, a repeat of the first tree's root.
    const DescendantREC adamAgain = descendantAt(b, rootOf(382));
    EXPECT_EQ(adamAgain.PersonId, -Adam);
    EXPECT_EQ(adamAgain.FirstChild, rootOf(310));
    EXPECT_EQ(adamAgain.Children, 1);
}

TEST_F(WorkBuild, DescendantRulesChooseWhoseChildrenAreWritten) {
    struct Case {
        const char* name;
        int options;
        Walk expected;
        int persons, highLevel;
    };
    const Case cases[] = {
        {"adopted Rex left out with his son",
         workOptions(Family),
         {"10@0/0", "13@0/1", "16@0/2", "18@0/3", "14@0/1", "-18@0/2"},
         4,
         3},
        {"adoptions followed",
         workOptions(Family, 0, 0, true),
         {"10@0/0", "13@0/1", "16@0/2", "18@0/3", "14@0/1", "-18@0/2", "15@0/1", "17@0/2"},
         6,
         3},
        {"male line: Lea's children are not followed",
         workOptions(Family, 0, MaleOnly),
         {"10@0/0", "13@0/1", "16@0/2", "18@0/3", "14@0/1"},
         4,
         3},
        {"female line under a male base: the root alone",
         workOptions(Family, 0, FemaleOnly),
         {"10@0/0"},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(buildWork(DescendantFile, Ian, 0, 99, c.options), -1);
        s.reply("Y");
        const std::string b = workBytes(s, DescendantFile);
        const WorkHDR h = headerOf(b);
        EXPECT_EQ(h.HighGL, 0);
        EXPECT_EQ(h.Ancestors, 0);
        EXPECT_EQ(h.Persons, c.persons);
        EXPECT_EQ(h.HighLevel, c.highLevel);
        // Only the base entry and the record of GL 0 stand before the base's tree.
        EXPECT_EQ(ancestorPart(b), (Gens{{"10:1:0"}}));
        EXPECT_EQ(ancestorAt(b, BaseEntryPos).FirstLevel, FirstGenRecPos + GenLevelRecLen);
        EXPECT_EQ(walkEntries(DescendantFile), c.expected);
    }

    // With adoptions followed, the adopted link and every line below it are marked.
    ASSERT_EQ(buildWork(DescendantFile, Ian, 0, 99, workOptions(Family, 0, 0, true)), -1);
    const std::string b = workBytes(s, DescendantFile);
    const DescendantREC jack = descendantAt(b, descendantAt(b, 110).FirstChild);
    const DescendantREC lea = descendantAt(b, jack.NextOnLevel);
    const DescendantREC rex = descendantAt(b, lea.NextOnLevel);
    EXPECT_EQ(rex.PersonId, Rex);
    EXPECT_EQ(rex.Flags, 1);
    EXPECT_EQ(rex.SiblingNo, 3);
    EXPECT_EQ(rex.NextOnLevel, 0);
    EXPECT_EQ(descendantAt(b, rex.FirstChild).Flags, 4);
    EXPECT_EQ(jack.Flags, 0);
}

TEST_F(WorkBuild, NothingIsBuiltWhenTheBaseOrTheReplacementIsRefused) {
    ASSERT_EQ(buildWork(RelativeFile, Ian, 53, 99, workOptions(Family)), -1);
    const std::string before = workBytes(s, RelativeFile);
    const WorkHDR kept = WorkHeader;

    // A base outside the family file.
    s.reply("\r");
    EXPECT_EQ(buildWork(RelativeFile, 99, 53, 99, workOptions(Family)), 0);
    EXPECT_EQ(s.takeShown(), (Walk{"XXXXM050"}));
    EXPECT_EQ(workBytes(s, RelativeFile), before);

    // The old file is kept, and so is its header in memory.
    s.reply("N");
    EXPECT_EQ(buildWork(RelativeFile, Adam, 53, 99, workOptions(Family)), 0);
    EXPECT_EQ(s.takeShown(), (Walk{"XXXXM002"}));
    EXPECT_EQ(workBytes(s, RelativeFile), before);
    EXPECT_EQ(WorkHeader.Persons, kept.Persons);
    EXPECT_EQ(WorkHeader.HighLevel, kept.HighLevel);
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(SysState.FamilyOpen, 0);

    s.reply("Y");
    EXPECT_EQ(buildWork(RelativeFile, Adam, 53, 99, workOptions(Family)), -1);
    EXPECT_EQ(s.takeShown(), (Walk{"XXXXM002"}));
    EXPECT_EQ(ancestorAt(workBytes(s, RelativeFile), BaseEntryPos).PersonId, Adam);
}

struct FaultCase {
    const char* name;
    void (*arrange)();
    int error;
};

class WorkBuildFault : public ::testing::TestWithParam<FaultCase> {
  protected:
    WorkSession s;
};

TEST_P(WorkBuildFault, StopsTheBuildAndKeepsTheEarlierFile) {
    ASSERT_EQ(buildWork(RelativeFile, Adam, 53, 99, workOptions(Family)), -1);
    const std::string before = workBytes(s, RelativeFile);
    GetParam().arrange();
    s.reply("Y");
    s.reply("\r");
    EXPECT_EQ(buildWork(RelativeFile, Ian, 53, 99, workOptions(Family)), 0);
    injectWriteFault(0, 0);
    EXPECT_EQ(s.takeShown(), (Walk{"XXXXM002", "XXXXM032"}));
    EXPECT_EQ(MsgValues.Nvar1, GetParam().error);
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(workBytes(s, RelativeFile), before);

    OpenFamilyFile("READ");
    OpenWorkFile("READ", RelativeFile);
    EXPECT_EQ(RetCode, -1) << "the earlier file is whole";
    EXPECT_EQ(AncestorBuf.PersonId, Adam);
    CloseFamilyFile();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WorkBuildFault,
    ::testing::Values(
        FaultCase{"DiskFull", [] { injectWriteFault(20, ErrDiskFull); }, ErrDiskFull},
        FaultCase{"FatherOutsideTheFamilyFile",
                  [] { changePerson(Hal, [](NameREC& p) { p.Father = 99; }); }, ErrSubscript},
        // Rex is skipped with adoptions off, so only the length of the chain can end it.
        FaultCase{"ChildChainInALoop",
                  [] { changePerson(Rex, [](NameREC& p) { p.NextFatherChild = Rex; }); },
                  ErrBadRecordNumber}),
    [](const ::testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.name); });

} // namespace

TEST(KilledSave, WorkFileBuildLeavesTheOldFileOrTheNewOne) {
    WorkSession s;
    checkFileSave(s, {"relative work file", rtrim(FileNames[RelativeFile + 4]), [&s](int v) {
                          if (s.exists(rtrim(FileNames[RelativeFile + 4]))) s.reply("Y");
                          s.reply("\x1b");
                          return buildWork(RelativeFile, v ? Ian : Adam, 2, 1,
                                           workOptions(Family)) == -1
                                     ? Saved
                                     : Failed;
                      }});
}
