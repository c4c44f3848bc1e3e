// The node work file builder on a family of four generations whose cousins Fay and Gus
// married: descendant and ancestor files with their repeats, lines rules and adoptions, the
// four alignments, a new layout of a finished file, and the family path between two cousins
// with and without siblings, to an ancestor, without a common ancestor and beyond 100 steps.
#include "support/familyfix.h"
#include "support/filesave.h"
#include "support/nodefix.h"
#include "support/reportfix.h"
#include "support/session.h"
#include "support/shipped.h"

#include "base/initfile.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/state.h"
#include "output/nodebuild.h"
#include "output/outstate.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/nodework.h"
#include "store/recaccess.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

enum : int { Al = 1, Bea, Carl, Cleo, Dan, Dora, Ed, Fay, Hugo, Gus, Ivy };

int person(const std::string& given, const std::string& sex, int born, int father, int mother,
           int qualifier = 0) {
    return addBorn(given, "Moor", sex, born, father, mother, qualifier);
}

// Al and Bea with Carl, Cleo and Dan (adopted by Al); Carl and Dora's Ed and Fay; Hugo and
// Cleo's Gus; Gus and Fay, cousins, have Ivy.
void makeFamily(Session& s) {
    newFamilyFile(s);
    person("Al", "M", 1850, 0, 0);
    person("Bea", "F", 1852, 0, 0);
    person("Carl", "M", 1875, Al, Bea);
    person("Cleo", "F", 1877, Al, Bea);
    person("Dan", "M", 1879, Al, Bea, 1);
    person("Dora", "F", 1876, 0, 0);
    person("Ed", "M", 1900, Carl, Dora);
    person("Fay", "F", 1902, Carl, Dora);
    person("Hugo", "M", 1874, 0, 0);
    person("Gus", "M", 1901, Hugo, Cleo);
    person("Ivy", "F", 1925, Gus, Fay);
    CloseFamilyFile();
}

class BuildSession : public NodeBuildSession {
  public:
    explicit BuildSession(void (*family)(Session&) = makeFamily) : NodeBuildSession(family) {}
};

struct Read {
    NodeHDR h;
    std::vector<NODEREC> nodes{NODEREC{}};
    std::vector<double> ahnen{0};
    std::vector<GLREC> gens;
};

Read readBack() {
    Read r;
    OpenNodeWork("READQ");
    EXPECT_EQ(RetCode, -1) << "the file is complete and sound";
    if (RetCode != -1) return r;
    r.h = NodeHeader;
    for (int g = 0; g <= r.h.LastGen; ++g) {
        GetNodeWork("GLREC", g);
        r.gens.push_back(NodeGenBuf);
    }
    for (int n = 1; n <= nodeTotal(r.h); ++n) {
        GetNodeWork("NODEREC", n);
        r.nodes.push_back(NodeBuf);
        r.ahnen.push_back(NodeAhnen);
    }
    closeFile(NodeFileNo);
    return r;
}

std::vector<int> persons(const Read& r) {
    std::vector<int> out;
    for (size_t n = 1; n < r.nodes.size(); ++n)
        out.push_back(r.nodes[n].Person);
    return out;
}

std::vector<int> positions(const Read& r) {
    std::vector<int> out;
    for (size_t n = 1; n < r.nodes.size(); ++n)
        out.push_back(r.nodes[n].Position);
    return out;
}

NodeBuildInput pathBetween(int id1, int id2, int siblings, int align) {
    NodeBuildInput in;
    in.kind = 3;
    in.baseId = id1;
    in.secondId = id2;
    in.siblingIndex = siblings;
    in.alignIndex = align;
    return in;
}

} // namespace

TEST(NodeBuild, DescendantsWithTheirRepeatAndLayouts) {
    BuildSession s;
    ASSERT_TRUE(s.build(descendantsOf(Al)));
    Read r = readBack();
    // Dan, adopted by Al, is left out; Ivy stands under Fay and again, as a repeat, under Gus.
    EXPECT_EQ(persons(r), (std::vector<int>{Al, Carl, Cleo, Ed, Fay, Gus, Ivy, Ivy}));
    EXPECT_EQ(r.h.Flags, 2);
    EXPECT_EQ(r.h.State, 0);
    EXPECT_EQ(r.h.LastGen, 99);
    EXPECT_EQ(r.h.HighGen, 3);
    EXPECT_EQ(r.h.NodeCount, 7);
    EXPECT_EQ(r.h.TopPerson, Al);
    EXPECT_EQ(r.h.Rules, 0);
    EXPECT_EQ(r.nodes[8].FirstChild, -7);
    EXPECT_EQ(r.nodes[8].ChildCount, 0);
    EXPECT_EQ(r.nodes[8].ParentNode, 6);
    EXPECT_EQ(r.nodes[2].FirstChild, 4);
    EXPECT_EQ(r.nodes[2].ChildCount, 2);
    EXPECT_EQ(r.nodes[5].Flags, 2 | NodeLastMark) << "Fay, second child of Carl";
    EXPECT_EQ(r.nodes[6].Flags, 1 | NodeFirstMark | NodeLastMark) << "an only child";
    EXPECT_EQ(r.nodes[1].Flags, 0);
    EXPECT_EQ(r.gens[2].FirstNode, 4);
    EXPECT_EQ(r.gens[2].LastNode, 6);
    EXPECT_EQ(r.gens[4].FirstNode, 0) << "generations past the last node stay empty";

    struct Layout {
        int align, state, highPos;
        std::vector<int> positions;
    };
    const Layout layouts[] = {
        {1, 2, 5, {1, 1, 5, 1, 3, 5, 3, 5}}, // over the first child
        {3, 3, 5, {4, 2, 5, 1, 3, 5, 3, 5}}, // centred: 1 and 5 give 3, halves to even
        {2, 4, 5, {5, 3, 5, 1, 3, 5, 3, 5}}, // over the last child
        {0, 1, 5, {1, 1, 5, 1, 3, 5, 3, 5}}, // none: moved only onto the family's span
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.align);
        ASSERT_TRUE(s.build(descendantsOf(Al, l.align)));
        r = readBack();
        EXPECT_EQ(nodeLayout(r.h), l.state);
        EXPECT_EQ(r.h.HighPos, l.highPos);
        EXPECT_EQ(positions(r), l.positions);
        EXPECT_EQ(r.gens[1].FirstPos, r.nodes[2].Position);
        EXPECT_EQ(r.gens[1].LastPos, 5);
    }
    EXPECT_FALSE(s.wasShown("XXXXM030"));
}

TEST(NodeBuild, NewLayoutOfAFinishedFile) {
    BuildSession s;
    ASSERT_TRUE(s.build(descendantsOf(Al, 1)));
    const Read before = readBack();
    NodeBuildInput again = descendantsOf(Al, 3);
    again.changeBits = 0;
    s.reply("2");
    ASSERT_TRUE(BuildNodeWork(again, nullptr));
    EXPECT_TRUE(s.wasShown("HBOXM004"));
    EXPECT_EQ(rtrim(MsgValues.FileName), s.startDir() + "NODES.WRK");
    EXPECT_FALSE(s.wasShown("XXXXM002")) << "the nodes stay; only the positions change";
    const Read after = readBack();
    EXPECT_EQ(persons(after), persons(before));
    EXPECT_EQ(nodeLayout(after.h), 3);
    EXPECT_EQ(positions(after), (std::vector<int>{4, 2, 5, 1, 3, 5, 3, 5}));
    s.takeShown();

    // Esc leaves the file as it was; another reply builds anew.
    const std::string file = s.readFile("NODES.WRK");
    s.reply("\x1b");
    EXPECT_FALSE(BuildNodeWork(again, nullptr));
    EXPECT_EQ(s.readFile("NODES.WRK"), file);
    s.takeShown();
    s.reply("1");
    s.reply("Y");
    EXPECT_TRUE(BuildNodeWork(again, nullptr));
    EXPECT_EQ(s.takeShown().at(1), "XXXXM002") << "after HBOXM004";
    // A file of another kind is not offered a new layout.
    NodeBuildInput anc = again;
    anc.kind = 1;
    anc.baseId = Ivy;
    s.reply("Y");
    EXPECT_TRUE(BuildNodeWork(anc, nullptr));
    EXPECT_FALSE(s.wasShown("HBOXM004"));
}

TEST(NodeBuild, LinesRulesAdoptionsAndGenerations) {
    struct Case {
        const char* name;
        int lines, adopt, maxGen;
        std::vector<int> persons;
        int rules;
    };
    const Case cases[] = {
        {"adoptions followed", 1, 1, 99, {Al, Carl, Cleo, Dan, Ed, Fay, Gus, Ivy, Ivy}, 0x10},
        // Node 1's children all appear; only the sons have children below them.
        {"male line", 2, 2, 99, {Al, Carl, Cleo, Ed, Fay}, 1},
        {"female line", 3, 2, 99, {Al, Carl, Cleo, Gus}, 2},
        {"a maximum generation of 1", 1, 2, 1, {Al, Carl, Cleo}, 0},
        {"a maximum generation of 0", 1, 2, 0, {Al}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildSession s;
        setOption("DHBX", "DLNS", c.lines);
        setOption("DHBX", "ADOP", c.adopt);
        ASSERT_TRUE(s.build(descendantsOf(Al, 1, c.maxGen)));
        const Read r = readBack();
        EXPECT_EQ(persons(r), c.persons);
        EXPECT_EQ(r.h.Rules, c.rules);
        EXPECT_EQ(r.h.LastGen, c.maxGen);
        EXPECT_EQ(s.readFile("NODES.WRK").size(),
                  49 + 12 * static_cast<size_t>(c.maxGen) + 12 * c.persons.size());
    }
}

TEST(NodeBuild, AncestorsWithPedigreeCollapse) {
    BuildSession s;
    NodeBuildInput in;
    in.kind = 1;
    in.baseId = Ivy;
    in.alignIndex = 3;
    in.siblingIndex = 1;
    ASSERT_TRUE(s.build(in));
    Read r = readBack();
    EXPECT_EQ(persons(r),
              (std::vector<int>{Ivy, Gus, Fay, Hugo, Cleo, Carl, Dora, Al, Bea, Al, Bea}));
    EXPECT_EQ(r.ahnen, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13}));
    EXPECT_EQ(r.h.Flags, NodeAncestorFile | NodeNoSiblings | 7);
    EXPECT_EQ(r.nodes[10].FirstChild, -8) << "Al's second node repeats his first";
    EXPECT_EQ(r.nodes[11].FirstChild, -9);
    EXPECT_EQ(r.nodes[2].Flags & 3, 1);
    EXPECT_EQ(r.nodes[3].Flags & 3, 2);
    EXPECT_EQ(s.readFile("NODES.WRK").size(), 49 + 12 * 99 + 20 * 11u);

    // Dan's father link is an adoption: with ADOP other than 1 his mother hangs alone.
    in.baseId = Dan;
    ASSERT_TRUE(s.build(in));
    r = readBack();
    EXPECT_EQ(persons(r), (std::vector<int>{Dan, Bea}));
    EXPECT_EQ(r.nodes[2].Flags & 0x3FF & ~(NodeFirstMark | NodeLastMark), 2);
    setOption("AHBX", "ADOP", 1);
    ASSERT_TRUE(s.build(in));
    r = readBack();
    EXPECT_EQ(persons(r), (std::vector<int>{Dan, Al, Bea}));
    EXPECT_EQ(r.nodes[2].Flags & ~(NodeFirstMark | NodeLastMark), 1 + 1024) << "qualifier *";
}

TEST(NodeBuild, FamilyPathBetweenTwoCousins) {
    struct Case {
        const char* name;
        int id1, id2, siblings, align;
        std::vector<int> persons;
        int flags, len1, len2;
    };
    const Case cases[] = {
        {"without siblings", Ed, Gus, 1, 3, {Al, Carl, Cleo, Ed, Gus}, 0x60 | 3, 2, 2},
        // Every child of a path person, Dan the adopted one too; only path persons go on.
        {"with siblings", Ed, Gus, 0, 1, {Al, Carl, Cleo, Dan, Ed, Fay, Gus}, 0x20 | 2, 2, 2},
        // ID2 an ancestor of ID1: one line down from it, and no layout to choose.
        {"to an ancestor", Ed, Al, 1, 3, {Al, Carl, Ed}, 0x60 | 1, 2, 0},
        {"the same person", Fay, Fay, 1, 1, {Fay}, 0x60 | 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildSession s;
        ASSERT_TRUE(s.build(pathBetween(c.id1, c.id2, c.siblings, c.align), {"\r"}));
        EXPECT_TRUE(s.wasShown("HBOXM013"));
        const Read r = readBack();
        EXPECT_EQ(persons(r), c.persons);
        EXPECT_EQ(r.h.Flags, c.flags);
        EXPECT_EQ(r.h.BaseId, c.id1);
        EXPECT_EQ(r.h.SecondId, c.id2);
        EXPECT_EQ(r.h.PathLen1, c.len1);
        EXPECT_EQ(r.h.PathLen2, c.len2);
        EXPECT_EQ(r.h.LastGen, std::max(c.len1, c.len2));
        EXPECT_EQ(r.h.Rules, 0);
    }
}

TEST(NodeBuild, FamilyPathRefusals) {
    BuildSession s;
    NodeBuildInput in;
    in.kind = 3;
    in.baseId = Ed;
    in.secondId = Hugo;
    EXPECT_FALSE(s.build(in, {"\r"}));
    EXPECT_TRUE(s.wasShown("HBOXM012")) << "no common ancestor";
    EXPECT_FALSE(s.exists("NODES.WRK")) << "no file is left";
    EXPECT_FALSE(s.exists("NODES.WRK$"));
    s.takeShown();

    in.secondId = Gus;
    EXPECT_FALSE(s.build(in, {"\x1b"}));
    EXPECT_TRUE(s.wasShown("HBOXM013"));
    EXPECT_FALSE(s.wasShown("HBOXM005")) << "Esc at the common ancestor builds nothing";
}

TEST(NodeBuild, EscDuringTheNodePassKeepsTheEarlierFile) {
    BuildSession s;
    NodeBuildInput small = descendantsOf(Al);
    small.maxGen = 1;
    ASSERT_TRUE(s.build(small));
    const std::string before = s.readFile("NODES.WRK");
    headless::atDoEvents([] { ReplyKey = 27; });
    EXPECT_FALSE(s.build(descendantsOf(Al)));
    headless::atDoEvents(nullptr);
    EXPECT_EQ(s.readFile("NODES.WRK"), before);
    EXPECT_FALSE(s.exists("NODES.WRK$"));
    EXPECT_EQ(readBack().h.LastGen, 1);
}

// A line of 102 generations down from Root to Far, and Root's other child Near.
void makeLongLine(Session& s) {
    newFamilyFile(s);
    int parent = person("Root", "M", 1000, 0, 0);
    for (int g = 1; g <= 102; ++g)
        parent = person("Line" + std::to_string(g), "M", 1000 + g, parent, 0);
    person("Near", "F", 1001, 1, 0);
    CloseFamilyFile();
}

TEST(NodeBuild, APathLongerThanAPathFileHoldsIsRefused) {
    BuildSession s(makeLongLine);
    NodeBuildInput in;
    in.kind = 3;
    in.baseId = 103; // 102 steps below Root
    in.secondId = 104;
    s.reply("\r");
    EXPECT_FALSE(s.build(in));
    EXPECT_TRUE(s.wasShown("HBOXM014"));
    EXPECT_EQ(MsgValues.Nvar2, 102);
    EXPECT_EQ(MsgValues.Nvar3, 100);
    s.takeShown();

    // One hundred steps still fit.
    in.baseId = 101;
    ASSERT_TRUE(s.build(in, {"\r"}));
    const Read r = readBack();
    EXPECT_EQ(r.h.PathLen1, 100);
    EXPECT_EQ(r.h.PathLen2, 1);
    EXPECT_EQ(nodeTotal(r.h), 102);
}

} // namespace kvtest

// ---- the summary --------------------------------------------------------------------------

#include "charts/hbox.h"
#include "reports/linetext.h"
#include "support/nodefix.h"

namespace kvtest {
namespace {

struct SummarySession : BuildSession {
    SummarySession() {
        substSources().timeOfDay = [] { return std::string("12:30:00"); };
        ReportPath = startDir();
        usePaper(80, 60);
        toTextFile();
    }
    ~SummarySession() { substSources().timeOfDay = nullptr; }

    std::string summary(int kind, std::vector<std::string> replies) {
        for (const std::string& r : replies)
            reply(r);
        HBoxKind = kind;
        ReportCode = "HSUM";
        if (exists("OUT.TXT")) killFile(startDir() + "OUT.TXT");
        RunHBoxChart("PRINT");
        return exists("OUT.TXT") ? readFile("OUT.TXT") : std::string();
    }
};

// A line of the generation map.
std::string mapLine(int gen, int first, int last, int nodes, const std::string& cells) {
    auto r5 = [](int v) { return rightIn(std::to_string(v), 5); };
    return " " + r5(gen) + " " + r5(first) + " " + r5(last) + " " + r5(nodes) + "      " + cells +
           "\n";
}

std::string linesOf(const std::string& report) {
    std::string all;
    for (const std::string& l : reportLines(report))
        all += l + "\n";
    return all;
}

} // namespace

TEST(NodeFileSummary, SummariesOfBuiltFiles) {
    SummarySession s;
    ASSERT_TRUE(s.build(descendantsOf(Al, 3)));
    expectReportFile(s.summary(2, {"1", "2"}), "charts", "hsum_desc.txt");

    NodeBuildInput path = pathBetween(Ed, Gus, 1, 1);
    ASSERT_TRUE(s.build(path, {"\r"}));
    const std::string without = linesOf(s.summary(3, {"2", "1"}));
    expectReportFile(s.readFile("OUT.TXT"), "charts", "hsum_path.txt");
    EXPECT_NE(without.find("Family path without siblings"), std::string::npos);
    EXPECT_NE(without.find("Nodes: 5 "), std::string::npos) << "every node, not NodeCount";
    path.siblingIndex = 0;
    ASSERT_TRUE(s.build(path, {"\r"}));
    const std::string with = linesOf(s.summary(3, {"1", "1"}));
    EXPECT_NE(with.find("Family path with siblings"), std::string::npos);
    EXPECT_NE(with.find("Nodes: 7 "), std::string::npos);

    // Every alignment's text stands whole in its line.
    const int stateOf[] = {1, 2, 4, 3};
    for (int align = 0; align <= 3; ++align) {
        ASSERT_TRUE(s.build(descendantsOf(Al, align)));
        const std::string out = linesOf(s.summary(2, {"1", "1"}));
        LoadRptDef("HSUM");
        const std::string text = namedText("ALIGN" + std::to_string(stateOf[align]));
        EXPECT_NE(out.find("Alignment: " + text + ".\n"), std::string::npos) << out;
    }
}

// On 60-character paper every shipped line stands whole, the chart's width and the pages
// across among them.
TEST(NodeFileSummary, TheTextsFitSixtyColumns) {
    SummarySession s;
    usePaper(60, 60);
    ASSERT_TRUE(s.build(descendantsOf(Al, 3)));
    const std::string raw = s.summary(2, {"1", "2"});
    const std::string out = linesOf(raw);
    EXPECT_NE(out.find("The chart is 57 characters wide."), std::string::npos) << out;
    EXPECT_NE(out.find("The chart takes 1 page(s) across."), std::string::npos) << out;
    EXPECT_NE(out.find("Order: eldest children on the right."), std::string::npos) << out;
    for (const std::string& l : reportLines(raw))
        EXPECT_LE(rtrim(l).size(), 60u) << l;
}

TEST(NodeFileSummary, MapCellsAndQuestions) {
    SummarySession s;
    // One column: no mirroring question.
    NodeFixture one;
    one.kind = 2;
    one.layout = 2;
    one.nodes = {{0, Al}, {1, Carl}};
    ASSERT_TRUE(writeNodeFile(one));
    std::string out = linesOf(s.summary(2, {"1"}));
    EXPECT_FALSE(s.wasShown("HBOXM024"));
    EXPECT_NE(out.find(mapLine(1, 1, 1, 1, "o")), std::string::npos) << out;

    // 100 columns on a page of 80 characters: 50 cells of two columns each; a repeat shows
    // as "x" even where a node shares its cell.
    NodeFixture wide;
    wide.kind = 2;
    wide.layout = 3;
    wide.nodes = {{0, Al, 100}};
    for (int i = 0; i < 100; ++i)
        wide.nodes.push_back({1, 20 + i, 2 * i + 1});
    wide.nodes[100].person = 20; // the last node repeats the first
    OpenFamilyFile("WRITE");
    for (int i = 0; i < 120; ++i)
        person("More", "M", 1900, 0, 0);
    CloseFamilyFile();
    ASSERT_TRUE(writeNodeFile(wide));
    s.takeShown();
    out = linesOf(s.summary(2, {"1", "1"}));
    const std::string cells = std::string(49, 'o') + "x";
    EXPECT_NE(out.find(mapLine(1, 1, 100, 100, cells)), std::string::npos) << out;
    EXPECT_EQ(out.find("strip(s)"), std::string::npos) << "Between alignment: no section I";
    // Mirrored, the repeat's cell is the first.
    out = linesOf(s.summary(2, {"1", "2"}));
    EXPECT_NE(out.find(mapLine(1, 1, 100, 100, "x" + std::string(49, 'o'))), std::string::npos)
        << out;

    // A file not laid out says so; Esc at a question prints nothing.
    wide.layout = 5;
    ASSERT_TRUE(writeNodeFile(wide));
    EXPECT_TRUE(s.summary(2, {"\r"}).empty());
    EXPECT_TRUE(s.wasShown("HBOXM002") || s.wasShown("HBOXM021"));
    wide.layout = 2;
    ASSERT_TRUE(writeNodeFile(wide));
    EXPECT_TRUE(s.summary(2, {"\x1b"}).empty());
}

} // namespace kvtest

// ---- the form -----------------------------------------------------------------------------

#include "dialogs/frmQRKWList.h"
#include "output/frmQRKWNdWk.h"
#include "platform/forms/keys.h"
#include "platform/headless/headless.h"
#include "platform/settings.h"

namespace kvtest {
namespace {

using NdWk = forms::frmQRKWNdWk;

std::vector<std::string> statsOf(NdWk& f) {
    return {f.NFValue[5].Text(), f.NFValue[6].Text(), f.NFValue[7].Text()};
}

void enter(TextBox& box, const std::string& text, Control& next) {
    headless::focus(box);
    headless::type(box, text);
    headless::focus(next);
}

} // namespace

TEST(NodeWorkForm, APathFileShowsItsCommonAncestorAndKeepsItsPersons) {
    BuildSession s;
    ASSERT_TRUE(s.build(pathBetween(Ed, Gus, 1, 2), {"\r"}));
    HBoxKind = 3;
    frmQRKWNdWk.Show();
    NdWk& f = *frmQRKWNdWk;
    EXPECT_EQ(FormBits[1] & 0x20, 0x20);
    EXPECT_EQ(f.NFType.Text(), "Family Path");
    EXPECT_FALSE(f.NFType.Enabled());
    EXPECT_EQ(f.NFValue[0].Text(), "NODES.WRK");
    EXPECT_EQ(f.NFValue[1].Text(), "1") << "the common ancestor in the base fields";
    EXPECT_EQ(f.NFValue[2].Text(), "Al Moor");
    EXPECT_EQ(f.FormBaseId, Ed);
    EXPECT_EQ(f.NFValue[3].Text(), "10");
    EXPECT_EQ(f.NFValue[4].Text(), "Gus Moor");
    EXPECT_EQ(f.cboAlign.Text(), "Last Child");
    EXPECT_EQ(f.NFValue[8].Text(), "2");
    // Five nodes (the header says four), three positions across.
    EXPECT_EQ(statsOf(f), (std::vector<std::string>{"2", "5", "2"}));
    EXPECT_TRUE(f.cboSIBLING.Enabled());

    // 0 puts the id back; a number above the highest id becomes the highest.
    enter(f.NFValue[3], "0", f.NFValue[8]);
    EXPECT_EQ(f.NFValue[3].Text(), "10");
    EXPECT_EQ(f.ChangeBits, 0);
    enter(f.NFValue[3], "999", f.NFValue[8]);
    EXPECT_EQ(f.NFValue[3].Text(), "11");
    EXPECT_EQ(f.NFValue[4].Text(), "Ivy Moor");
    EXPECT_EQ(f.FormSecondId, Ivy);
    EXPECT_EQ(f.ChangeBits, 2);
    EXPECT_EQ(statsOf(f), (std::vector<std::string>{"", "", ""}));

    // Enter in Max GL applies it and keeps the form open.
    headless::focus(f.NFValue[8]);
    headless::type(f.NFValue[8], "5");
    headless::pressKey(vbKeyReturn);
    EXPECT_TRUE(frmQRKWNdWk.Loaded());
    EXPECT_EQ(f.MaxGen, 5);
    EXPECT_EQ(f.ChangeBits, 6);

    // The path from Ed to Ivy, his sister's daughter: Carl, then Ed and Fay, then Ivy.
    s.reply("Y");
    s.reply("\r");
    headless::click(f.cmdCREATE);
    EXPECT_EQ(f.ChangeBits, 0);
    EXPECT_EQ(statsOf(f), (std::vector<std::string>{"2", "4", "2"}));
    EXPECT_EQ(NodeHeader.TopPerson, Carl);
    headless::click(f.cmdOKAY);
    EXPECT_FALSE(frmQRKWNdWk.Loaded());
    EXPECT_EQ(FormBits[1] & 0x20, 0);
    EXPECT_EQ(GetSetting("QRKWIN", "frmNDWK", "Align"), "2");
    EXPECT_EQ(GetSetting("QRKWIN", "frmNDWK", "MaxGL"), "5");
    EXPECT_EQ(GetSetting("QRKWIN", "frmNDWK", "Siblings"), "0");
}

TEST(NodeWorkForm, BuildsADescendantFileFromTheNameList) {
    BuildSession s;
    HBoxKind = 2;
    frmQRKWNdWk.Show();
    NdWk& f = *frmQRKWNdWk;
    // A file not built yet keeps its name.
    EXPECT_EQ(f.NFValue[0].Text(), "NODES.WRK");
    EXPECT_EQ(rtrim(FileNames[8]), "NODES.WRK");
    EXPECT_EQ(f.cboAlign.Text(), "None");
    EXPECT_EQ(f.NFValue[8].Text(), "99");
    EXPECT_FALSE(f.cboSIBLING.Enabled());
    EXPECT_FALSE(f.NFValue[3].Enabled());
    s.reply("\r");
    headless::click(f.cmdCREATE);
    EXPECT_TRUE(s.wasShown("Base Record(s) have not been selected..."));

    headless::expectModal("frmQRKWList", [](Form&) {
        ListBox& list = frmQRKWList->lstBOX;
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.ItemData(i) == Carl) {
                headless::pick(list, i);
                break;
            }
    });
    headless::click(f.cmdLIST[0]);
    EXPECT_EQ(f.NFValue[1].Text(), "3");
    EXPECT_EQ(f.NFValue[2].Text(), "Carl Moor");
    headless::pick(f.cboAlign, "Between");
    headless::click(f.cmdCREATE);
    EXPECT_EQ(statsOf(f), (std::vector<std::string>{"2", "4", "2"}));
    EXPECT_EQ(nodeLayout(NodeHeader), 3);
    // Nothing changed: only a new layout is offered; Esc keeps the file and its statistics.
    s.reply("\x1b");
    headless::click(f.cmdCREATE);
    EXPECT_TRUE(s.wasShown("HBOXM004"));
    EXPECT_EQ(statsOf(f), (std::vector<std::string>{"2", "4", "2"}));
    headless::click(f.cmdCANCEL);
    EXPECT_FALSE(frmQRKWNdWk.Loaded());
    EXPECT_EQ(ReplyKey, 27);

    // The ancestor form on that descendant file shows no settings and no statistics.
    HBoxKind = 1;
    frmQRKWNdWk.Show();
    EXPECT_EQ(frmQRKWNdWk->NFValue[1].Text(), "");
    EXPECT_EQ(frmQRKWNdWk->cboAlign.Text(), "Between") << "the saved setting";
    EXPECT_EQ(statsOf(*frmQRKWNdWk), (std::vector<std::string>{"", "", ""}));
    frmQRKWNdWk.Unload();
}

} // namespace kvtest

namespace kvtest {

TEST(KilledSave, NodeWorkBuildAndNewLayoutLeaveTheOldFileOrTheNewOne) {
    BuildSession s;
    auto fresh = [&s](int v) {
        return s.build(descendantsOf(Al, 1, v ? 2 : 1), {"\x1b"}) ? Saved : Failed;
    };
    checkFileSave(s, {"node work file", "NODES.WRK", fresh});
    checkFileSave(s, {"node work file laid out again", "NODES.WRK", [&](int v) {
                          if (v == 0) return fresh(1);
                          NodeBuildInput in = descendantsOf(Al, 2, 2);
                          s.reply("2"); // lay the nodes out again
                          s.reply("\x1b");
                          return BuildNodeWork(in, nullptr) ? Saved : Failed;
                      }});
}

} // namespace kvtest
