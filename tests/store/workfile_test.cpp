// Relationship work files: opening and its refusals, creating, the kind of a file, and the
// walk over fixture files in both orders, written depth first or level by level, with the
// level arrays, person loading, reads by position, and damaged files refused.
#include "derivedfix.h"

#include "base/state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/workfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

using namespace kv;
using kvtest::rawI16;

namespace {

using Shown = std::vector<std::string>;
const char* const RelFile = "RELATIVE.WRK";

// ---- a writer of work files, independent of the program's encoders -------------------

void le(std::string& b, size_t off, long long v, int width) {
    for (int i = 0; i < width; ++i)
        b[off + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct Anc {
    int id;
    int flags = 0;
};
struct Node {
    int id;
    int flags = 0;
    std::vector<Node> kids = {};
};

struct AncRec {
    int32_t pos = 0, seq = 0, firstLevel = 0;
    int id = 0, flags = 0;
};
struct GenRec {
    int32_t pos = 0, entry = 0, prev = 0, next = 0;
    int gen = 0, level = 0, count = 0;
};
struct DesRec {
    int32_t pos = 0, levelRec = 0, parent = 0, nextOnLevel = 0, firstChild = 0;
    int id = 0, flags = 0, sibling = 0, children = 0;
};

// Lays out a work file: the base and its ancestors generation by generation, then, when
// trees are given, one descendant tree per ancestor entry, written depth first or level by
// level. Header fields the walk does not read are left 0.
struct WorkWriter {
    std::vector<AncRec> ancs;
    std::vector<GenRec> gens; // generation and level records
    std::vector<DesRec> des;
    int32_t end = 34;
    int highLevel = 0;
    std::map<int, int32_t> latest; // person -> latest descendant entry

    int32_t take(int len) {
        int32_t at = end;
        end += len;
        return at;
    }

    std::string build(const std::vector<std::vector<Anc>>& generations,
                      const std::vector<Node>& trees, bool depthFirst, int options) {
        std::vector<int> ancGen;
        int prevGen = -1;
        for (size_t g = 0; g < generations.size(); ++g) {
            GenRec r;
            r.gen = static_cast<int>(g);
            for (size_t i = 0; i < generations[g].size(); ++i) {
                AncRec a;
                a.pos = take(36);
                a.seq = static_cast<int32_t>(i + 1);
                a.id = generations[g][i].id;
                a.flags = generations[g][i].flags;
                if (i == 0) r.entry = a.pos;
                ancs.push_back(a);
                ancGen.push_back(static_cast<int>(g));
            }
            r.count = static_cast<int>(generations[g].size());
            r.pos = take(20);
            if (prevGen >= 0) {
                r.prev = gens[static_cast<size_t>(prevGen)].pos;
                gens[static_cast<size_t>(prevGen)].next = r.pos;
            }
            gens.push_back(r);
            prevGen = static_cast<int>(gens.size() - 1);
        }
        for (size_t t = 0; t < trees.size(); ++t)
            writeTree(trees[t], t, -ancGen[t], depthFirst);
        return serialize(options, static_cast<int>(generations.size()) - 1);
    }

    // Per tree: level record index and last entry index by level.
    std::vector<int> levelRecs, lastOnLevel;

    size_t writeEntry(const Node& n, int level, size_t anc, int gen, int parent, int sibling) {
        if (static_cast<size_t>(level) >= levelRecs.size()) {
            GenRec r;
            r.entry = ancs[anc].pos;
            r.gen = gen;
            r.level = level;
            r.pos = take(20);
            if (level > 0) {
                GenRec& up = gens[static_cast<size_t>(levelRecs[static_cast<size_t>(level - 1)])];
                r.prev = up.pos;
                up.next = r.pos;
            } else {
                ancs[anc].firstLevel = r.pos;
            }
            gens.push_back(r);
            levelRecs.push_back(static_cast<int>(gens.size() - 1));
            lastOnLevel.push_back(-1);
        }
        GenRec& lr = gens[static_cast<size_t>(levelRecs[static_cast<size_t>(level)])];
        lr.count += 1;
        DesRec d;
        d.pos = take(26);
        d.levelRec = lr.pos;
        d.parent = parent >= 0 ? des[static_cast<size_t>(parent)].pos : 0;
        d.id = n.id;
        d.flags = n.flags;
        d.sibling = sibling;
        d.children = n.id < 0 ? 1 : static_cast<int>(n.kids.size());
        if (n.id < 0) d.firstChild = latest.count(-n.id) ? latest[-n.id] : 0;
        latest[std::abs(n.id)] = d.pos;
        int& last = lastOnLevel[static_cast<size_t>(level)];
        if (last >= 0) des[static_cast<size_t>(last)].nextOnLevel = d.pos;
        des.push_back(d);
        last = static_cast<int>(des.size() - 1);
        if (parent >= 0 && sibling == 1) des[static_cast<size_t>(parent)].firstChild = d.pos;
        highLevel = std::max(highLevel, level);
        return des.size() - 1;
    }

    void writeDepthFirst(const Node& n, int level, size_t anc, int gen, int parent, int sibling) {
        size_t me = writeEntry(n, level, anc, gen, parent, sibling);
        for (size_t i = 0; i < n.kids.size(); ++i)
            writeDepthFirst(n.kids[i], level + 1, anc, gen, static_cast<int>(me),
                            static_cast<int>(i + 1));
    }

    void writeTree(const Node& root, size_t anc, int gen, bool depthFirst) {
        levelRecs.clear();
        lastOnLevel.clear();
        if (depthFirst) {
            writeDepthFirst(root, 0, anc, gen, -1, 1);
            return;
        }
        std::vector<std::pair<const Node*, size_t>> level{
            {&root, writeEntry(root, 0, anc, gen, -1, 1)}};
        for (int l = 1; !level.empty(); ++l) {
            std::vector<std::pair<const Node*, size_t>> below;
            for (auto& [node, at] : level)
                for (size_t i = 0; i < node->kids.size(); ++i)
                    below.emplace_back(&node->kids[i],
                                       writeEntry(node->kids[i], l, anc, gen, static_cast<int>(at),
                                                  static_cast<int>(i + 1)));
            level = below;
        }
    }

    std::string serialize(int options, int highGL) {
        std::string b(static_cast<size_t>(end), '\0');
        b[0] = 'W';
        b[1] = 3;
        b[2] = 3;
        b[3] = static_cast<char>(options);
        le(b, 4, NameHeader.CreateYear, 2);
        le(b, 6, NameHeader.CreateMD, 2);
        le(b, 8, NameHeader.CreateHM, 2);
        le(b, 10, 2024, 2);
        le(b, 12, 315, 2);
        b[18] = static_cast<char>(highGL);
        b[19] = static_cast<char>(highLevel);
        for (auto& a : ancs) {
            size_t o = static_cast<size_t>(a.pos);
            le(b, o + 0, a.seq, 4);
            le(b, o + 12, a.id, 2);
            le(b, o + 14, a.flags, 2);
            le(b, o + 16, a.firstLevel, 4);
        }
        for (auto& g : gens) {
            size_t o = static_cast<size_t>(g.pos);
            le(b, o + 0, g.entry, 4);
            le(b, o + 4, g.gen, 2);
            le(b, o + 6, g.level, 2);
            le(b, o + 8, g.prev, 4);
            le(b, o + 12, g.next, 4);
            le(b, o + 18, g.count, 2);
        }
        for (auto& d : des) {
            size_t o = static_cast<size_t>(d.pos);
            le(b, o + 0, d.levelRec, 4);
            le(b, o + 4, d.parent, 4);
            le(b, o + 8, d.nextOnLevel, 4);
            le(b, o + 12, d.id, 2);
            le(b, o + 14, d.flags, 2);
            le(b, o + 20, d.firstChild, 4);
            le(b, o + 24, d.sibling, 1);
            le(b, o + 25, d.children, 1);
        }
        return b;
    }
};

// The fixture family: base 1 with parents 2 and 3; grandparents 4 and 5 (father's side) and
// 4 again and 6 (mother's side, 6 through an adopted link). The base's tree holds children
// 7 and 8, grandchildren 9 and 12 (of 7, 12 adopted) and 11 (of 8); the father's tree
// holds the base again as a repeat and a child 10; 4's tree holds 2 as a repeat, 6's tree
// 3 as a repeat; the other trees are their roots alone.
const std::vector<std::vector<Anc>> Pedigree = {
    {{1}}, {{2, 16}, {3, 32}}, {{4, 16}, {5, 32}, {-4, 16}, {6, 33}}};

std::vector<Node> relativeTrees() {
    Node base{1, 0, {Node{7, 0, {Node{9}, Node{12, 1}}}, Node{8, 0, {Node{11}}}}};
    return {base,
            Node{2, 16, {Node{-1}, Node{10}}},
            Node{3, 32},
            Node{4, 0, {Node{-2}}},
            Node{5},
            Node{-4},
            Node{6, 1, {Node{-3}}}};
}

std::string relativeFile(bool depthFirst, int options) {
    return WorkWriter{}.build(Pedigree, relativeTrees(), depthFirst, options);
}

struct Step {
    int type, id;
    std::string path; // sibling numbers of the levels 1.. of the entry
    bool operator==(const Step&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Step& s) {
    return o << "{" << s.type << ", " << s.id << ", \"" << s.path << "\"}";
}

// Walks the open work file from BASE with the word given, at most 100 steps.
std::vector<Step> walk(const char* word = "WRKREC") {
    std::vector<Step> out;
    int type = 0;
    int32_t pos = 0;
    WalkWorkFile("BASE", type, pos);
    for (int n = 0; n < 100 && type >= 1 && type <= 8; ++n) {
        std::string path;
        for (int l = 1; l <= EntryLevelBuf.Level; ++l)
            path += (path.empty() ? "" : ".") +
                    std::to_string(LevelSibling[static_cast<size_t>(l)] & 0xFF);
        out.push_back({type, DescendantBuf.PersonId, path});
        WalkWorkFile(word, type, pos);
    }
    out.push_back({type, 0, ""});
    return out;
}

void openRelatives(kvtest::StoreSession& s, const std::string& file, int kind = 3) {
    s.writeFile(kind == 1 ? "ANCESTOR.WRK" : kind == 2 ? "DESCEND.WRK" : RelFile, file);
    OpenWorkFile("READ", kind);
    ASSERT_EQ(RetCode, -1);
}

} // namespace

TEST(WorkFileWalk, RelativesInFamilyAndGenerationsOrder) {
    const std::vector<Step> family = {
        {1, 1, ""}, {3, 7, "1"},  {3, 9, "1.1"}, {4, 12, "1.2"}, {4, 8, "2"}, {3, 11, "2.1"},
        {1, 2, ""}, {3, -1, "1"}, {4, 10, "2"},  {2, 3, ""},     {1, 4, ""},  {3, -2, "1"},
        {2, 5, ""}, {2, -4, ""},  {2, 6, ""},    {3, -3, "1"},   {0, 0, ""}};
    const std::vector<Step> generations = {
        {1, 1, ""}, {3, 7, "1"},  {4, 8, "2"},  {3, 9, "1.1"}, {4, 12, "1.2"}, {4, 11, "2.1"},
        {1, 2, ""}, {3, -1, "1"}, {4, 10, "2"}, {2, 3, ""},    {1, 4, ""},     {3, -2, "1"},
        {2, 5, ""}, {2, -4, ""},  {2, 6, ""},   {3, -3, "1"},  {0, 0, ""}};
    // Either layout of the file walks either way; the order comes from the header in memory.
    struct Case {
        bool depthFirst;
        int options;
        const std::vector<Step>* expected;
    };
    const Case cases[] = {
        {true, 2, &family},       {false, 2, &family},      {true, 1, &generations},
        {false, 1, &generations}, {false, 0, &generations}, {true, 64 + 1, &generations},
        {true, 64 + 2, &family},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.depthFirst ? "depth first" : "level by level") + ", options " +
                     std::to_string(c.options));
        kvtest::StoreSession s;
        kvtest::openFamilyWith(s, 12);
        openRelatives(s, relativeFile(c.depthFirst, c.options));
        EXPECT_EQ(walk(), *c.expected);
        EXPECT_TRUE(s.shown().empty());
    }
}

TEST(WorkFileWalk, BuffersOfADescendantStep) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 12);
    openRelatives(s, relativeFile(true, 2));
    int type = 0;
    int32_t pos = 0;
    WalkWorkFile("BASE", type, pos);
    for (int i = 0; i < 3; ++i)
        WalkWorkFile("WRKREC", type, pos); // 7, 9, then 12
    ASSERT_EQ(DescendantBuf.PersonId, 12);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(EntryLevelBuf.Level, 2);
    EXPECT_EQ(EntryLevelBuf.Gen, 0);
    EXPECT_EQ(LevelSibling[2], 2 + 256 * 1) << "the adopted link rides in the high byte";
    EXPECT_EQ(LevelChildren[1], 2);
    EXPECT_EQ(LevelParent[2], DescendantBuf.Parent);
    EXPECT_EQ(AncestorBuf.PersonId, 1);
    EXPECT_EQ(WalkLevelBuf.Gen, 0);
    int32_t at12 = pos;
    for (int i = 0; i < 7; ++i)
        WalkWorkFile("WRKREC", type, pos); // on to 4's tree: 4
    ASSERT_EQ(DescendantBuf.PersonId, 4);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(EntryLevelBuf.Gen, -2);
    EXPECT_EQ(AncestorBuf.Flags, 16);
    EXPECT_EQ(LevelSibling.size(), 4u) << "levels 0 to the highest level + 1";
    EXPECT_EQ(LevelSibling[2], 0) << "made anew for each ancestor entry";

    // RELREC takes a position back with its level record and the tree's ancestor entry.
    WalkWorkFile("RELREC", type, at12);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(DescendantBuf.PersonId, 12);
    EXPECT_EQ(EntryLevelBuf.Level, 2);
    EXPECT_EQ(AncestorBuf.PersonId, 1);
    int32_t again = at12;
    DescendantBuf = DescendantREC{};
    WalkWorkFile("PTRREC", type, again);
    EXPECT_EQ(DescendantBuf.PersonId, 12);
    EXPECT_EQ(again, at12) << "the position is kept";
}

TEST(WorkFileWalk, AncestorFile) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 12);
    openRelatives(s, WorkWriter{}.build(Pedigree, {}, false, 1), 1);
    std::vector<std::pair<int, int>> seen; // type, person
    std::vector<int> gens, flags;
    int type = 0;
    int32_t pos = 0;
    WalkWorkFile("BASE", type, pos);
    while (type >= 1 && type <= 8 && seen.size() < 20) {
        seen.emplace_back(type, DescendantBuf.PersonId);
        gens.push_back(EntryLevelBuf.Gen);
        flags.push_back(DescendantBuf.Flags);
        EXPECT_EQ(EntryLevelBuf.Level, 0);
        EXPECT_EQ(DescendantBuf.PersonId, AncestorBuf.PersonId);
        WalkWorkFile("NEXT", type, pos);
    }
    EXPECT_EQ(type, 0);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                        {1, 1}, {1, 2}, {2, 3}, {1, 4}, {2, 5}, {2, -4}, {2, 6}}));
    EXPECT_EQ(gens, (std::vector<int>{0, -1, -1, -2, -2, -2, -2}));
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 0, 0, 0, 0, 1})) << "link flags masked with 15";

    // A position read back: its own generation, and the walk goes on after it.
    int32_t third = 0;
    WalkWorkFile("BASE", type, pos);
    for (int i = 0; i < 5; ++i)
        WalkWorkFile("WRKREC", type, pos);
    third = pos;
    ASSERT_EQ(DescendantBuf.PersonId, -4);
    WalkWorkFile("BASE", type, pos);
    WalkWorkFile("PTRREC", type, third);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(AncestorBuf.PersonId, -4);
    EXPECT_EQ(WalkLevelBuf.Gen, 2);
    EXPECT_EQ(EntryLevelBuf.Gen, -2);
    WalkWorkFile("WRKREC", type, pos);
    EXPECT_EQ(DescendantBuf.PersonId, 6);
    int32_t base = 34;
    WalkWorkFile("PTRREC", type, base);
    EXPECT_EQ(AncestorBuf.PersonId, 1);
    EXPECT_EQ(WalkLevelBuf.Gen, 0);
    EXPECT_TRUE(s.shown().empty());
}

TEST(WorkFileWalk, BaseOnlyAndUnknownWords) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 12);
    openRelatives(s, WorkWriter{}.build({{{5}}}, {}, false, 2));
    int type = -1;
    int32_t pos = 77;
    WalkWorkFile("BASE", type, pos);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(pos, 34);
    WalkWorkFile("NEXT", type, pos);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(RetCode, -1);
    WalkWorkFile("SIDEWAYS", type, pos);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(RetCode, 0);
}

TEST(WorkFileWalk, PersonsLoadOnlyWhileTheFamilyIsOpen) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 12);
    openRelatives(s, relativeFile(true, 2));
    int type = 0;
    int32_t pos = 0;
    WalkWorkFile("BASE", type, pos);
    EXPECT_EQ(PersonBuf.Id, 1);
    WalkWorkFile("NEXT", type, pos);
    EXPECT_EQ(PersonBuf.Id, 7);
    WalkWorkFile("WRKREC", type, pos);
    EXPECT_EQ(DescendantBuf.PersonId, 9);
    EXPECT_EQ(PersonBuf.Id, 7) << "WRKREC leaves the person alone";
    for (int i = 0; i < 4; ++i)
        WalkWorkFile("NEXT", type, pos); // 12, 8, 11, 2
    WalkWorkFile("NEXT", type, pos);
    ASSERT_EQ(DescendantBuf.PersonId, -1);
    EXPECT_EQ(PersonBuf.Id, 1) << "a repeat loads the person by its absolute id";

    // Closed: the walk goes on from the buffers, the person stays.
    closeFile(1);
    closeFile(2);
    closeFile(3);
    SysState.FamilyOpen = 0;
    WalkWorkFile("NEXT", type, pos);
    EXPECT_EQ(DescendantBuf.PersonId, 10);
    EXPECT_EQ(PersonBuf.Id, 1);
    EXPECT_TRUE(s.shown().empty());
}

TEST(WorkFileWalk, DamagedFilesAreNotFollowed) {
    // Offsets of the depth-first relative file: base 34, GL0 record 70, GL1 entries 90 and
    // 126, GL1 record 162, GL2 entries 182.., GL2 record 326; the base's tree: level 0
    // record 346, root 366, level 1 record 392, 7 at 412, level 2 record 438, 9 at 458,
    // 12 at 484, 8 at 510, 11 at 536.
    struct Case {
        const char* name;
        size_t offset;
        long long value;
        int width;
        int options;
        int stepsBefore; // entries returned before the damage shows
    };
    const Case cases[] = {
        {"next on level beyond the end", 458 + 8, 999999, 4, 1, 4},
        {"next on level back to an entry", 484 + 8, 458, 4, 1, 5},
        {"next on level into the ancestor part", 412 + 8, 90, 4, 1, 2},
        {"next generation record backwards", 162 + 12, 70, 4, 2, 10},
        {"generation count past the end", 326 + 18, 5000, 2, 2, 10},
        {"first child on another level", 366 + 20, 458, 4, 2, 1},
        {"parent link outside the file", 458 + 4, -5, 4, 2, 2},
        {"highest level below the levels", 19, 1, 1, 2, 2},
        {"level record of the wrong level", 392 + 6, 3, 2, 1, 1},
        {"first level record missing", 34 + 16, 0, 4, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::StoreSession s;
        kvtest::openFamilyWith(s, 12);
        std::string file = relativeFile(true, c.options);
        ASSERT_EQ(file.size() > 536u, true);
        le(file, c.offset, c.value, c.width);
        openRelatives(s, file);
        s.reply("\r");
        std::vector<Step> steps = walk();
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().type, 9);
        EXPECT_EQ(static_cast<int>(steps.size()) - 1, c.stepsBefore);
        EXPECT_EQ(RetCode, 0);
        EXPECT_EQ(s.takeShown(), Shown{"XXXXM031"});
    }
}

TEST(WorkFileOpen, ChecksAndKinds) {
    struct Case {
        const char* name;
        size_t offset;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"not finished", 2, "\xFF", "XXXXM085"},
        {"another kind", 1, "\x05", "XXXXM085"},
        {"no letter", 0, "w", "XXXXM085"},
        {"another family file", 4, std::string("\xCF\x07", 2), "XXXXM034"},
    };
    for (const auto& c : cases) {
        for (bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? " quiet" : ""));
            kvtest::StoreSession s;
            kvtest::openFamilyWith(s, 12);
            std::string file = relativeFile(true, 2);
            file.replace(c.offset, c.bytes.size(), c.bytes);
            s.writeFile(RelFile, file);
            WorkHeader.MaxGL = 7;
            if (!quiet) s.reply("N");
            OpenWorkFile(quiet ? "READQ" : "READ", 3);
            EXPECT_EQ(RetCode, 0);
            EXPECT_EQ(s.takeShown(), quiet ? Shown{} : Shown{c.message});
            EXPECT_TRUE(isOpen(WorkFileNo)) << "the caller closes the file";
            EXPECT_EQ(WorkHeader.MaxGL, 7) << "a refused header is not taken";
        }
    }

    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 12);
    std::string file = relativeFile(true, 2);
    s.writeFile(RelFile, file.substr(0, 80));
    s.reply("N");
    OpenWorkFile("READ", 3);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM085"}) << "a file cut short";

    s.writeFile(RelFile, file);
    OpenWorkFile("READ", 3);
    ASSERT_EQ(RetCode, -1) << "a file left open by a refused call does not stand in the way";
    EXPECT_EQ(WorkHeader.HighLevel, 2);
    EXPECT_EQ(WorkHeader.HighGL, 2);
    EXPECT_EQ(AncestorBuf.PersonId, 1);
    EXPECT_EQ(rtrim(MsgValues.FileName), s.startDir() + RelFile);
    EXPECT_EQ(rtrim(MsgValues.Mvar), ".WRK");

    s.reply("\x1b");
    OpenWorkFile("READ", 1);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM030"});
    EXPECT_EQ(MsgValues.Nvar1, 53);
    EXPECT_EQ(MsgValues.Nvar2, 0);
    OpenWorkFile("READQ", 2);
    EXPECT_TRUE(s.takeShown().empty());

    // Kind 0 follows the header in memory; any other kind means relatives.
    struct Kind {
        int highGL, highLevel, kind;
        const char* file;
    };
    const Kind kinds[] = {{3, 0, 0, "ANCESTOR.WRK"}, {0, 4, 0, "DESCEND.WRK"},
                          {3, 4, 0, "RELATIVE.WRK"}, {0, 0, 0, "RELATIVE.WRK"},
                          {0, 0, 7, "RELATIVE.WRK"}, {0, 0, -1, "RELATIVE.WRK"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.file);
        WorkHeader.HighGL = k.highGL;
        WorkHeader.HighLevel = k.highLevel;
        OpenWorkFile("READQ", k.kind);
        EXPECT_EQ(rtrim(MsgValues.FileName), s.startDir() + k.file);
    }
}

TEST(WorkFileOpen, NewFileKeepsTheRulesAndAsksBeforeReplacing) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 12);
    WorkHeader = WorkHDR{};
    WorkHeader.MaxGL = 5;
    WorkHeader.MaxLevel = 3;
    WorkHeader.Options = 2 + 64;
    OpenWorkFile("NEWQ", 2);
    ASSERT_EQ(RetCode, -1);
    EXPECT_TRUE(isOpen(WorkFileNo));
    // Written beside its name until the builder commits it.
    EXPECT_FALSE(s.exists("DESCEND.WRK"));
    commitBeside(WorkFileNo);
    std::string b = s.readFile("DESCEND.WRK");
    ASSERT_EQ(b.size(), 34u);
    EXPECT_EQ(b.substr(0, 4), std::string("W\x03\xFF\x42", 4));
    EXPECT_EQ(rawI16(b, 4), NameHeader.CreateYear);
    EXPECT_EQ(rawI16(b, 6), NameHeader.CreateMD);
    EXPECT_EQ(rawI16(b, 8), NameHeader.CreateHM);
    EXPECT_EQ(rawI16(b, 10), kvtest::TodayYear);
    EXPECT_EQ(rawI16(b, 12), kvtest::TodayMD);
    EXPECT_EQ(rawI16(b, 14), 5);
    EXPECT_EQ(rawI16(b, 16), 3);

    s.reply("N");
    OpenWorkFile("NEWQ", 2); // asked even when quiet
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM002"});
    s.reply("Y");
    WorkHeader.MaxGL = 9;
    OpenWorkFile("NEW", 2);
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(rawI16(s.readFile("DESCEND.WRK$"), 14), 9);
    // A build that does not finish leaves the earlier file.
    closeFile(WorkFileNo);
    EXPECT_EQ(s.readFile("DESCEND.WRK"), b);
    EXPECT_FALSE(s.exists("DESCEND.WRK$"));

    // A file still being built is refused.
    s.reply("N");
    OpenWorkFile("READ", 2);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM002", "XXXXM085"}));
}
