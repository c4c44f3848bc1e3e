// Node work files: where the records stand, the reads and writes of every record, the new
// file and its replacement, the values that do not fit a 16-bit field, and the refusals of a
// file of another kind, another family file or with damaged counts and links.
#include "derivedfix.h"
#include "support/nodefix.h"

#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/nodework.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::FixNode;
using kvtest::NodeFixture;
using kvtest::rawI16;
using kvtest::rawLE16;

namespace {

using Shown = std::vector<std::string>;
const char* const Nodes = "NODES.WRK";

// Person 1 with its father 2 and mother 3, and the father's father 4; generations 0 to 3.
NodeFixture ancestors() {
    NodeFixture s;
    s.kind = 1;
    s.layout = 7;
    s.lastGen = 3;
    s.nodes = {{0, 1}, {1, 2, 0, 1}, {1, 3, 0, 2}, {2, 4, 0, 1 + 1024}};
    return s;
}

// Person 1 with children 2 and 3; 3's children 4 and 5; 5 is 2 again (a repeat).
NodeFixture descendants() {
    NodeFixture s;
    s.kind = 2;
    s.layout = 3;
    s.nodes = {{0, 1, 3}, {1, 2, 1}, {1, 3, 5}, {3, 4, 3}, {3, 2, 7}};
    return s;
}

struct NodeSession : kvtest::StoreSession {
    NodeSession() {
        kvtest::openFamilyWith(*this, 0);
        for (int i = 1; i <= 12; ++i)
            kvtest::addPerson("P" + std::to_string(i), "Node", "M");
        CloseFamilyFile();
        msgs().log.clear();
    }
};

} // namespace

TEST(NodeWorkFile, RecordsStandWhereTheLayoutPutsThem) {
    NodeSession s;
    ASSERT_TRUE(kvtest::writeNodeFile(ancestors()));
    std::string b = s.readFile(Nodes);
    ASSERT_EQ(b.size(), 49u + 12 * 3 + 4 * 20);
    EXPECT_EQ(b.substr(0, 5), std::string("W\x06\x00\x17\x00", 5));
    EXPECT_EQ(rawI16(b, 13), NameHeader.CreateYear);
    EXPECT_EQ(rawI16(b, 15), NameHeader.CreateMD);
    EXPECT_EQ(rawI16(b, 17), NameHeader.CreateHM);
    EXPECT_EQ(rawI16(b, 25), 3); // LastGen
    EXPECT_EQ(rawI16(b, 27), 2); // HighGen
    EXPECT_EQ(rawI16(b, 29), 1); // TopPerson
    EXPECT_EQ(rawI16(b, 31), 3); // NodeCount: nodes less one
    const size_t table = 49 + 12 * 3;
    // The third node of an ancestor file starts 40 bytes into the node table.
    EXPECT_EQ(rawI16(b, table + 40), 1);         // ParentNode
    EXPECT_EQ(rawI16(b, table + 40 + 2) & 3, 2); // mother
    EXPECT_EQ(rawI16(b, table + 40 + 4), 3);     // Person
    // Generation 3 holds no nodes: only its number.
    EXPECT_EQ(b.substr(37 + 36, 12), rawLE16(3) + std::string(10, '\0'));

    ASSERT_TRUE(kvtest::writeNodeFile(descendants()));
    b = s.readFile(Nodes);
    const size_t dtable = 49 + 12 * 2;
    ASSERT_EQ(b.size(), dtable + 5 * 12);
    EXPECT_EQ(rawI16(b, dtable + 24 + 4), 3) << "a descendant file's third node at + 24";
    EXPECT_EQ(rawI16(b, dtable + 24 + 8), 4);  // FirstChild
    EXPECT_EQ(rawI16(b, dtable + 24 + 10), 2); // ChildCount
    EXPECT_EQ(rawI16(b, dtable + 48 + 8), -2) << "the repeat names the person's first node";

    NodeFixture alone;
    alone.nodes = {{0, 5}};
    ASSERT_TRUE(kvtest::writeNodeFile(alone));
    b = s.readFile(Nodes);
    ASSERT_EQ(b.size(), 49u + 12);
    EXPECT_EQ(rawI16(b, 49 + 4), 5) << "generation 0 alone: node 1 at byte 49";
}

TEST(NodeWorkFile, ReadsBackEveryRecord) {
    NodeSession s;
    ASSERT_TRUE(kvtest::writeNodeFile(ancestors()));
    OpenNodeWork("READQ");
    ASSERT_EQ(RetCode, -1);
    EXPECT_TRUE(isOpen(NodeFileNo));
    EXPECT_EQ(NodeHeader.Flags, 0x17);
    EXPECT_EQ(NodeHeader.HighPos, 3);
    EXPECT_EQ(nodeTotal(NodeHeader), 4);
    GetNodeWork("GLREC", 1);
    EXPECT_EQ(NodeGenBuf.Gen, 1);
    EXPECT_EQ(NodeGenBuf.FirstNode, 2);
    EXPECT_EQ(NodeGenBuf.LastNode, 3);
    EXPECT_EQ(NodeGenBuf.LastPos, 3);
    struct Expect {
        int node, parent, person, position, firstChild, childCount;
        double ahnen;
    };
    const Expect expect[] = {
        {1, 0, 1, 1, 2, 2, 1}, {2, 1, 2, 1, 4, 1, 2}, {3, 1, 3, 3, 0, 0, 3}, {4, 2, 4, 1, 0, 0, 4}};
    for (const Expect& e : expect) {
        SCOPED_TRACE(e.node);
        GetNodeWork("NODEREC", e.node);
        EXPECT_EQ(NodeBuf.ParentNode, e.parent);
        EXPECT_EQ(NodeBuf.Person, e.person);
        EXPECT_EQ(NodeBuf.Position, e.position);
        EXPECT_EQ(NodeBuf.FirstChild, e.firstChild);
        EXPECT_EQ(NodeBuf.ChildCount, e.childCount);
        EXPECT_EQ(NodeAhnen, e.ahnen);
    }
    GetNodeWork("NODEREC", 4);
    EXPECT_EQ(NodeBuf.Flags, 1 + 1024 + NodeFirstMark + NodeLastMark) << "an only father";
    EXPECT_THROW(GetNodeWork("NODEREC", 5), RunError) << "past the last node";
    EXPECT_THROW(GetNodeWork("GLREC", 4), RunError) << "past LastGen";
    NodeBuf.Person = 99;
    GetNodeWork("SOMETHING", 1);
    EXPECT_EQ(NodeBuf.Person, 99) << "an unknown word does nothing";
    closeFile(NodeFileNo);
    EXPECT_TRUE(s.takeShown().empty());

    // The repeat counter of a person's third node counts on from its second.
    NodeFixture d = descendants();
    d.nodes.push_back({4, 2, 3});
    ASSERT_TRUE(kvtest::writeNodeFile(d));
    OpenNodeWork("READ");
    ASSERT_EQ(RetCode, -1);
    GetNodeWork("NODEREC", 6);
    EXPECT_EQ(NodeBuf.FirstChild, -5);
    EXPECT_EQ(NodeBuf.ChildCount, 1);
    GetNodeWork("NODEREC", 5);
    EXPECT_EQ(NodeBuf.ChildCount, 0);
    EXPECT_EQ(NodeBuf.Flags, 2 + NodeLastMark);
    closeFile(NodeFileNo);
}

TEST(NodeWorkFile, NewFileAndItsReplacement) {
    NodeSession s;
    setStampClock([] { return DayStamp{2026, 1229, 1015}; });
    OpenNodeWork("NEW");
    ASSERT_EQ(RetCode, -1);
    EXPECT_TRUE(isOpen(NodeFileNo));
    // Written beside its name until the writer commits it.
    const std::string beside = std::string(Nodes) + "$";
    EXPECT_FALSE(s.exists(Nodes));
    std::string b = s.readFile(beside);
    ASSERT_EQ(b.size(), 37u);
    EXPECT_EQ(b.substr(0, 4), std::string("W\x06\xFF\x00", 4));
    EXPECT_EQ(rawI16(b, 9), 2026);
    EXPECT_EQ(rawI16(b, 11), 1229);
    EXPECT_EQ(rawI16(b, 13), NameHeader.CreateYear);

    // A write changes the change date in memory; the header on disk keeps its own until the
    // next header write.
    setStampClock([] { return DayStamp{2027, 315, 900}; });
    NodeHeader.LastGen = 0;
    NodeGenBuf = GLREC{};
    PutNodeWork("GLREC", 0);
    EXPECT_EQ(NodeHeader.ChangeYear, 2027);
    EXPECT_EQ(NodeHeader.ChangeMonthDay, 315);
    EXPECT_EQ(rawI16(s.readFile(beside), 9), 2026);
    PutNodeWork("HDR", 0);
    EXPECT_EQ(rawI16(s.readFile(beside), 9), 2027);
    closeFile(NodeFileNo);
    EXPECT_FALSE(s.exists(Nodes)) << "a file not committed is dropped";
    EXPECT_FALSE(s.exists(beside));

    // Anything but yes leaves the file as it is; yes replaces it.
    ASSERT_TRUE(kvtest::writeNodeFile(descendants()));
    const std::string before = s.readFile(Nodes);
    s.reply("N");
    OpenNodeWork("NEWQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM002"}) << "asked even when quiet";
    EXPECT_FALSE(isOpen(NodeFileNo));
    EXPECT_EQ(s.readFile(Nodes), before);
    s.reply("Y");
    OpenNodeWork("NEW");
    ASSERT_EQ(RetCode, -1);
    commitBeside(NodeFileNo);
    EXPECT_EQ(s.readFile(Nodes).size(), 37u);
    // The new file is still being built: every reader refuses it.
    s.reply("\r");
    OpenNodeWork("READ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM002", "XXXXM085"}));
}

TEST(NodeWorkFile, ValuesBeyondSixteenBitsAreNotWritten) {
    NodeSession s;
    OpenNodeWork("NEW");
    ASSERT_EQ(RetCode, -1);
    const std::string before = s.readFile(Nodes);
    NodeHeader.NodeCount = 40000;
    try {
        PutNodeWork("HDR", 0);
        ADD_FAILURE() << "a count above 32767 was written";
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number, ErrOverflow);
    }
    EXPECT_EQ(s.readFile(Nodes), before);
    NodeHeader.NodeCount = 0;
    NodeHeader.LastGen = 0;
    NodeBuf = NODEREC{};
    NodeBuf.Position = 32768;
    EXPECT_THROW(PutNodeWork("NODEREC", 1), RunError);
    NodeBuf.Position = 32767;
    EXPECT_NO_THROW(PutNodeWork("NODEREC", 1));
    EXPECT_THROW(PutNodeWork("NODEREC", 40000), RunError) << "a node number beyond the field";
    NodeHeader.PathLen1 = 256;
    EXPECT_THROW(PutNodeWork("HDR", 0), RunError);
    closeFile(NodeFileNo);
}

TEST(NodeWorkFile, RefusesFilesOfAnotherKindOrDamaged) {
    struct Case {
        const char* name;
        size_t offset; // from the start of the file; past 1000: into the node table
        std::string bytes;
        const char* message;
    };
    const size_t T = 1000 + 49 + 12 * 2; // the descendant fixture's node table
    const Case cases[] = {
        {"not finished", 2, "\xFF", "XXXXM085"},
        {"another kind", 1, "\x03", "XXXXM085"},
        {"no letter", 0, "w", "XXXXM085"},
        {"another family file", 13, rawLE16(1999), "XXXXM034"},
        {"LastGen beyond the file", 25, rawLE16(30000), "XXXXM085"},
        {"LastGen negative", 25, rawLE16(-1), "XXXXM085"},
        {"HighGen above LastGen", 27, rawLE16(3), "XXXXM085"},
        {"NodeCount beyond the file", 31, rawLE16(5), "XXXXM085"},
        {"NodeCount negative", 31, rawLE16(-2), "XXXXM085"},
        {"TopPerson not node 1's person", 29, rawLE16(2), "XXXXM085"},
        {"a generation's number", 37 + 12, rawLE16(7), "XXXXM085"},
        {"a generation's first node", 37 + 12 + 2, rawLE16(3), "XXXXM085"},
        {"a generation's last node", 37 + 24 + 4, rawLE16(9), "XXXXM085"},
        {"a person beyond the highest id", T + 12 + 4, rawLE16(13), "XXXXM085"},
        {"a negative person id", T + 12 + 4, rawLE16(-4), "XXXXM085"},
        {"a parent beyond the file", T + 12, rawLE16(900), "XXXXM085"},
        {"a parent of the same generation", T + 36, rawLE16(2), "XXXXM085"},
        {"a first child beyond the file", T + 8, rawLE16(32000), "XXXXM085"},
        {"a child count beyond its generation", T + 24 + 10, rawLE16(3), "XXXXM085"},
        {"a child count of a node without children", T + 12 + 10, rawLE16(2), "XXXXM085"},
        {"a repeat naming a later node", T + 48 + 8, rawLE16(-5), "XXXXM085"},
        {"a repeat naming another person", T + 48 + 8, rawLE16(-3), "XXXXM085"},
        {"a position beyond HighPos", T + 6, rawLE16(40), "XXXXM085"},
    };
    for (const auto& c : cases) {
        for (bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? " quiet" : ""));
            NodeSession s;
            ASSERT_TRUE(kvtest::writeNodeFile(descendants()));
            const size_t at = c.offset >= 1000 ? c.offset - 1000 : c.offset;
            kvtest::patchFile(s, Nodes, at, c.bytes);
            NodeHeader.HighPos = 77;
            if (!quiet) s.reply("\r");
            OpenNodeWork(quiet ? "READQ" : "READ");
            EXPECT_EQ(RetCode, 0);
            EXPECT_EQ(s.takeShown(), quiet ? Shown{} : Shown{c.message});
            EXPECT_FALSE(isOpen(NodeFileNo)) << "a refused file is closed";
            EXPECT_EQ(NodeHeader.HighPos, 77) << "a refused header is not taken";
        }
    }

    NodeSession s;
    ASSERT_TRUE(kvtest::writeNodeFile(descendants()));
    const std::string whole = s.readFile(Nodes);
    s.writeFile(Nodes, whole.substr(0, whole.size() - 1));
    s.reply("\r");
    s.reply("\r");
    OpenNodeWork("WRITE");
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM085"}) << "a file cut short";
    s.writeFile(Nodes, whole.substr(0, 20));
    OpenNodeWork("UPDT");
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM085"}) << "a header cut short";
    s.writeFile(Nodes, whole);
    OpenNodeWork("WRITEQ");
    EXPECT_EQ(RetCode, -1);
    closeFile(NodeFileNo);
    OpenNodeWork("SHOW");
    EXPECT_EQ(RetCode, 0) << "an unknown word";
    EXPECT_TRUE(s.takeShown().empty());
}

TEST(NodeWorkFile, StampOfTheCurrentFamilyFile) {
    NodeSession s;
    ASSERT_TRUE(kvtest::writeNodeFile(descendants()));
    // The NAME header in memory may be another family file's (the one opened last): the file
    // is checked against the current setup's family file on disk.
    NameHeader.CreateYear = 1901;
    OpenNodeWork("READ");
    EXPECT_EQ(RetCode, -1) << "the current family file made it";
    closeFile(NodeFileNo);

    // The current setup's family file made again: another stamp, though the header in memory
    // still carries the old one.
    EXPECT_EQ(s.takeShown(), Shown{});
    OpenFamilyFile("READ");
    EXPECT_EQ(s.takeShown(), Shown{});
    const NameHDR old = NameHeader;
    CloseFamilyFile();
    kvtest::setStampLater();
    for (int slot = 1; slot <= 3; ++slot)
        killFile(setupFilePath(slot));
    s.makeFamily();
    NameHeader = old;
    s.reply("Y");
    OpenNodeWork("READ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM034"});

    // Open, the family file's header in memory is the current one.
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    for (int i = 1; i <= 4; ++i)
        kvtest::addPerson("Q", "Node", "F");
    ASSERT_TRUE(kvtest::writeNodeFile(descendants()));
    OpenNodeWork("READ");
    EXPECT_EQ(RetCode, -1);
    EXPECT_TRUE(s.takeShown().empty());
    CloseFamilyFile();
}

TEST(NodeWorkFile, MissingFile) {
    NodeSession s;
    OpenNodeWork("READQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.takeShown().empty());
    // Asked again until Esc.
    s.reply("Y");
    s.reply("\x1b");
    OpenNodeWork("READ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM029", "XXXXM029"}));
    EXPECT_EQ(rtrim(MsgValues.FileName), s.startDir() + Nodes);
}
