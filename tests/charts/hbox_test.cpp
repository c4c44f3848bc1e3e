// The horizontal box charts of a three-generation family, printed from node work files to a
// text file through the page engine and compared with expected pages: a descendant chart
// wider than the paper in column strips and page strips, an ancestor chart, the family path
// between two cousins, and the check of the node work file's kind.
#include "support/familyfix.h"
#include "support/nodefix.h"
#include "support/relrfix.h"
#include "support/reportfix.h"
#include "support/session.h"
#include "support/shipped.h"

#include "base/initfile.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/state.h"
#include "charts/hbox.h"
#include "output/outstate.h"
#include "output/printerstore.h"
#include "output/prtsetup.h"
#include "output/reffile.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "platform/headless/printer_headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

enum : int { Al = 1, Bea, Carl, Cleo, Dan, Dora, Ed, Fay, Gus, Hal, Ivy };

int person(const std::string& given, const std::string& sex, int born, int father, int mother) {
    return addBorn(given, "Lind", sex, born, father, mother);
}

// Al and Bea; their children Carl, Cleo and Dan; Carl's wife Dora and their children Ed and
// Fay; Cleo's son Gus; Dan's children Hal and Ivy. Ed and Gus are cousins.
void makeFamily(Session& s) {
    newFamilyFile(s);
    person("Al", "M", 1850, 0, 0);
    person("Bea", "F", 1855, 0, 0);
    person("Carl", "M", 1880, Al, Bea);
    person("Cleo", "F", 1883, Al, Bea);
    person("Dan", "M", 1885, Al, Bea);
    person("Dora", "F", 1882, 0, 0);
    person("Ed", "M", 1910, Carl, Dora);
    person("Fay", "F", 1912, Carl, Dora);
    person("Gus", "M", 1911, 0, Cleo);
    person("Hal", "M", 1915, Dan, 0);
    person("Ivy", "F", 1917, Dan, 0);
    addFamily(Al, Bea, 1875);
    addFamily(Carl, Dora, 1905);
    CloseFamilyFile();
}

class HBoxSession : public ReportSession {
  public:
    HBoxSession() : ReportSession(makeFamily) {}

    // Prints the node work file as the run form's Print does, with the replies queued.
    std::string print(int kind, std::vector<std::string> replies) {
        for (const std::string& r : replies)
            reply(r);
        HBoxKind = kind;
        ReportCode = kind == 1 ? "AHBX" : kind == 2 ? "DHBX" : "FPTH";
        if (exists("OUT.TXT")) killFile(startDir() + "OUT.TXT");
        RunHBoxChart("PRINT");
        return exists("OUT.TXT") ? readFile("OUT.TXT") : std::string();
    }
};

// Al's descendants laid out on their first children: three columns of children, five of
// grandchildren (95 characters at DWTH 15 and BSEP 2).
NodeFixture descendants() {
    NodeFixture f;
    f.kind = 2;
    f.layout = 2;
    f.nodes = {{0, Al, 1},  {1, Carl, 1}, {1, Cleo, 5}, {1, Dan, 7}, {2, Ed, 1},
               {2, Fay, 3}, {3, Gus, 5},  {4, Hal, 7},  {4, Ivy, 9}};
    return f;
}

// Ed's parents and grandparents, fathers aligned.
NodeFixture ancestors() {
    NodeFixture f;
    f.kind = 1;
    f.layout = 6;
    f.nodes = {{0, Ed, 1, 0}, {1, Carl, 1, 1}, {1, Dora, 3, 2}, {2, Al, 1, 1}, {2, Bea, 3, 2}};
    return f;
}

// The path from Al down to the cousins Ed and Gus, without their siblings.
NodeFixture cousins() {
    NodeFixture f;
    f.kind = 3;
    f.layout = 3;
    f.noSiblings = true;
    f.baseId = Ed;
    f.secondId = Gus;
    f.pathLen1 = f.pathLen2 = 2;
    f.nodes = {{0, Al, 2}, {1, Carl, 1}, {1, Cleo, 3}, {2, Ed, 1}, {3, Gus, 3}};
    return f;
}

TEST(HorizontalBoxChart, ChartsReadAsExpected) {
    struct Case {
        const char* name;
        NodeFixture (*file)();
        std::vector<std::string> replies;
        const char* expected;
        const char* symbols = "TYPEWRIT";
        int spbx = 2;
    };
    const Case cases[] = {
        // Full boxes, base at the top, not mirrored, strips cut on the text file, every strip.
        {"descendants in column strips",
         descendants,
         {"2", "1", "1", "1", "A"},
         "hbox_desc_strips.txt"},
        {"descendants in page strips",
         descendants,
         {"2", "1", "1", "1", "A"},
         "hbox_desc_pages.txt",
         "TYPEWRIT",
         1},
        {"ancestors, mothers on the left", ancestors, {"2", "1", "2"}, "hbox_anc.txt", "CP437"},
        {"the path between two cousins, base at the bottom",
         cousins,
         {"2", "2", "1"},
         "hbox_path.txt",
         "CP437"},
        {"compact descendant boxes", descendants, {"1", "1", "1"}, "hbox_desc_compact.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HBoxSession s;
        applySymbolPreset(CurPrinter, c.symbols);
        setOption(c.file().kind == 1   ? "AHBX"
                  : c.file().kind == 2 ? "DHBX"
                                       : "FPTH",
                  "SPBX", c.spbx);
        ASSERT_TRUE(writeNodeFile(c.file()));
        expectReportFile(s.print(c.file().kind, c.replies), "charts", c.expected);
        EXPECT_FALSE(s.wasShown("HBOXM002"));
    }
}

// On short pages a band of boxes is never split by a page end: going up from any side or
// stem of a box reaches its top edge or a connector on the same page; and no page of a strip
// is only its heading and ruler.
TEST(HorizontalBoxChart, BandsStayOnOnePageAndNoPageIsEmpty) {
    for (int spbx : {1, 2}) {
        SCOPED_TRACE("SPBX " + std::to_string(spbx));
        HBoxSession s;
        usePaper(80, 24);
        setOption("DHBX", "SPBX", spbx);
        ASSERT_TRUE(writeNodeFile(descendants()));
        const auto pages = reportPages(s.print(2, {"2", "1", "1", "1", "A"}));
        ASSERT_GE(pages.size(), 3u);
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const std::vector<std::string>& lines = pages[p];
            bool person = false;
            for (size_t i = 0; i < lines.size(); ++i) {
                person = person || lines[i].find("Lind") != std::string::npos;
                for (size_t k = 0; k < lines[i].size(); ++k) {
                    if (lines[i][k] != '!') continue;
                    size_t up = i;
                    while (up > 0 && k < lines[up - 1].size() && lines[up - 1][k] == '!')
                        --up;
                    const bool closed = up > 0 && k < lines[up - 1].size() && lines[up - 1][k] == '+';
                    EXPECT_TRUE(closed) << "line " << i + 1 << " column " << k + 1;
                }
            }
            EXPECT_TRUE(person) << "a page without a box";
        }
    }
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

std::string allLines(const std::string& report) {
    std::string all;
    for (const std::string& l : reportLines(report))
        all += l + "\n";
    return all;
}

// One check of the node work file for every kind: a file of another kind, one not laid out,
// or none at all prints nothing and says why.
TEST(HorizontalBoxChart, ANodeFileOfAnotherKindIsRefusedWithItsMessage) {
    struct Case {
        const char* name;
        NodeFixture (*file)();
        int layout; // -1 keeps the file's
        int kind;
        const char* message;
        std::vector<std::string> replies = {"\r"};
        int pathLen = 0; // 0 keeps the file's
    };
    const Case cases[] = {
        {"a family path chart on an ancestor file", ancestors, -1, 3, "HBOXM002"},
        {"an ancestor chart on a descendant file", descendants, -1, 1, "HBOXM002"},
        {"a family path chart on a descendant file", descendants, -1, 3, "HBOXM002"},
        {"a file that was never laid out", descendants, 0, 2, "HBOXM002"},
        // Full boxes asked first, then the layout found unfinished.
        {"a file whose layout did not finish", descendants, 5, 2, "HBOXM021", {"2", "\r"}},
        {"no node work file", nullptr, -1, 2, "HBOXM002"},
        // A path beyond the 100 steps that a path file holds is refused, not cut short.
        {"a family path of more than 100 steps", cousins, -1, 3, "HBOXM002", {"\r"}, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HBoxSession s;
        if (c.file) {
            NodeFixture f = c.file();
            if (c.layout >= 0) f.layout = c.layout;
            if (c.pathLen > 0) f.pathLen1 = c.pathLen;
            ASSERT_TRUE(writeNodeFile(f));
        }
        const std::string out = s.print(c.kind, c.replies);
        EXPECT_TRUE(s.wasShown(c.message));
        EXPECT_EQ(allLines(out).find("Lind"), std::string::npos) << out;
        EXPECT_EQ(OutDest.OpenMark, std::string(1, '\0'));
    }
}

// A family path file is a descendant tree from its common ancestor: the descendant chart
// draws it.
TEST(HorizontalBoxChart, ADescendantChartDrawsAFamilyPathFile) {
    HBoxSession s;
    ASSERT_TRUE(writeNodeFile(cousins()));
    const std::string chart = allLines(s.print(2, {"2", "1", "1"}));
    EXPECT_FALSE(s.wasShown("HBOXM002"));
    for (const char* name : {"Al Lind", "Ed Lind", "Gus Lind"})
        EXPECT_NE(chart.find(name), std::string::npos) << name << "\n" << chart;
}

// The strip question: skip one, only the odd or the even ones, or Esc.
TEST(HorizontalBoxChart, TheStripQuestionChoosesTheStripsPrinted) {
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        bool first, second;
    };
    const Case cases[] = {
        {"both", {"Y", "Y"}, true, true},
        {"the first skipped", {"N", "Y"}, false, true},
        {"only the odd strips", {"O"}, true, false},
        {"only the even strips", {"E"}, false, true},
        {"Esc", {"\x1b"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HBoxSession s;
        ASSERT_TRUE(writeNodeFile(descendants()));
        std::vector<std::string> replies = {"2", "1", "1", "1"};
        replies.insert(replies.end(), c.replies.begin(), c.replies.end());
        const std::string chart = allLines(s.print(2, replies));
        EXPECT_EQ(chart.find("1.Carl Lind") != std::string::npos, c.first) << chart;
        EXPECT_EQ(chart.find("2.Ivy Lind") != std::string::npos, c.second) << chart;
        EXPECT_EQ(OutDest.OpenMark, std::string(1, '\0'));
    }
}

// A person who stands twice gets a full box the first time and a reference to it the second;
// the margin numbers every fifth chart line; a text cut to the box is said once at the end.
TEST(HorizontalBoxChart, RepeatsLineNumbersAndCutTexts) {
    HBoxSession s;
    NodeFixture f;
    f.kind = 2;
    f.layout = 2;
    f.nodes = {{0, Al, 1}, {1, Carl, 1}, {1, Cleo, 3}, {2, Ed, 1}, {3, Ed, 3}};
    ASSERT_TRUE(writeNodeFile(f));
    setOption("DHBX", "LREF", 1);
    const std::string out = s.print(2, {"2", "1", "1"});
    const std::vector<std::string> lines = reportLines(out);
    std::vector<std::string> ed;
    for (const std::string& l : lines)
        if (l.find("Ed Lind") != std::string::npos) ed.push_back(l);
    ASSERT_EQ(ed.size(), 1u) << out;
    // Ed's first box has its top edge on chart line 23, in column 1.
    EXPECT_NE(out.find("<see 1-23:1>"), std::string::npos) << out;
    EXPECT_NE(out.find("   5>"), std::string::npos) << out;
    EXPECT_NE(out.find("  20>"), std::string::npos) << out;
    EXPECT_FALSE(s.wasShown("HBOXM030"));
    // The shipped setup lets the numbers move to the right.
    setOption("DHBX", "REFL", 7);
    const std::string right = s.print(2, {"2", "1", "1"});
    EXPECT_EQ(right.find("   5>"), std::string::npos) << right;
    EXPECT_NE(right.find(" <5"), std::string::npos) << right;
    setOption("DHBX", "REFL", 6);

    setOption("DHBX", "DWTH", 9);
    const std::string narrow = allLines(s.print(2, {"2", "1", "1", "\r"}));
    EXPECT_TRUE(s.wasShown("HBOXM030"));
    EXPECT_NE(narrow.find("!1.Carl Li!"), std::string::npos) << narrow;
}

// A chart of one column is not asked about mirroring; a Between layout on even positions is
// its columns plus the left half of one more wide, and the ruler ends on that half column.
TEST(HorizontalBoxChart, TheWidthFollowsTheHighestPosition) {
    {
        HBoxSession s;
        NodeFixture f = ancestors();
        f.nodes.resize(1);
        ASSERT_TRUE(writeNodeFile(f));
        const std::string chart = allLines(s.print(1, {"2", "1"}));
        EXPECT_NE(chart.find("Ed Lind"), std::string::npos) << chart;
        EXPECT_FALSE(s.wasShown("HBOXM023"));
    }
    HBoxSession s;
    NodeFixture f;
    f.kind = 2;
    f.layout = 3;
    f.nodes = {{0, Al, 6}, {1, Carl, 4}, {1, Cleo, 6}, {1, Dan, 8}};
    ASSERT_TRUE(writeNodeFile(f));
    setOption("DHBX", "BSEP", 4);
    // 4 columns of 21 and half a column: wider than the paper; the text file takes it whole.
    const std::vector<std::string> lines = reportLines(s.print(2, {"2", "1", "1", "2"}));
    ASSERT_GT(lines.size(), 2u);
    const std::string ruler = lines[2];
    EXPECT_EQ(rtrim(ruler).size(), 94u) << ruler;
    EXPECT_EQ(rtrim(ruler).substr(84), "--:-------") << ruler;
    EXPECT_TRUE(s.wasShown("XXXXM070"));
}

// With AREF the first strip records every box's person and the spouses shown, once.
TEST(HorizontalBoxChart, ReferencesAreRecordedDuringTheFirstStripOnly) {
    HBoxSession s;
    ASSERT_TRUE(writeNodeFile(descendants()));
    setOption("DHBX", "AREF", 1);
    SysState.RefAllowed = 1;
    const std::string chart = allLines(s.print(2, {"2", "1", "1", "Y", "1", "A"}));
    EXPECT_NE(chart.find("2.Ivy Lind"), std::string::npos) << chart;
    const std::string b = s.readFile("REPORTS.REF");
    ASSERT_GE(b.size(), static_cast<size_t>(RefFileHeaderLen));
    const RefFileHeader h = decodeRefFileHeader(b);
    EXPECT_EQ(h.Reports, 1);
    // Nine boxes and the two wives.
    EXPECT_EQ(h.Persons, 11);
    EXPECT_EQ(h.Refs, 11);
    // Al's box: generation 0, its page, chart line and column as the entry's label.
    const RefEntry al = decodeRefEntry(b.substr(126, RefEntryLen));
    EXPECT_EQ(al.Person, Al);
    EXPECT_EQ(al.Flags & RefKindMask, 1);
    EXPECT_NE(al.Flags & RefEntryLabelFlag, 0);
    EXPECT_EQ(al.Info2, 0);
    EXPECT_EQ(b.substr(146, 6), "\x05"
                                "1-1:1");
}

// However the strips are cut, with or without line numbers, no line is wider than the paper;
// column strips keep every box whole.
TEST(HorizontalBoxChart, EveryStripLineFitsThePaper) {
    for (int spbx : {1, 2})
        for (int lref : {1, 2}) {
            SCOPED_TRACE("SPBX " + std::to_string(spbx) + " LREF " + std::to_string(lref));
            HBoxSession s;
            ASSERT_TRUE(writeNodeFile(descendants()));
            setOption("DHBX", "SPBX", spbx);
            setOption("DHBX", "LREF", lref);
            const std::string out = s.print(2, {"2", "1", "1", "1", "A"});
            for (const std::string& l : reportLines(out))
                EXPECT_LE(l.size(), 80u) << l;
            const std::string chart = allLines(out);
            if (spbx == 1) continue; // page strips may cut a box at the page edge
            for (const char* name :
                 {"Al Lind", "Carl", "Cleo", "Dan", "Ed", "Fay", "Gus", "Hal", "Ivy"})
                EXPECT_NE(chart.find(name), std::string::npos) << name;
        }
}

// The chart takes over the page's margins: headings stand at the inside margin, the chart
// centred in the room left or cut into column strips that keep the margin.
TEST(HorizontalBoxChart, HeadingsKeepThePageMargin) {
    struct Case {
        const char* name;
        NodeFixture (*file)();
        std::vector<std::string> replies;
        const char* heading;
    };
    const Case cases[] = {
        {"a chart that fits", ancestors, {"2", "1", "1"}, "     Ancestors of Ed Lind"},
        {"column strips", descendants, {"2", "1", "1", "1", "A"}, "     Descendants of Al Lind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HBoxSession s;
        CurPrinter.InsideMargin = CurPrinter.OutsideMargin = 50; // 5 characters
        ASSERT_TRUE(writeNodeFile(c.file()));
        const std::vector<std::string> lines = reportLines(s.print(c.file().kind, c.replies));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.heading);
        for (const std::string& l : lines)
            EXPECT_LE(l.size(), 80u) << l;
    }
}

// Page strips of a chart wider than the paper each keep the margin, the heading and the page
// number; laid side by side after their margins they give back every box whole.
TEST(HorizontalBoxChart, PageStripsKeepTheMarginHeadingAndPageNumber) {
    HBoxSession s;
    CurPrinter.InsideMargin = CurPrinter.OutsideMargin = 50; // 5 characters
    s.toPrinter();
    setOption("DHBX", "SPBX", 1);
    ASSERT_TRUE(writeNodeFile(descendants()));
    s.print(2, {"2", "1", "1", "A"});
    const PrintedDoc& doc = headlessPrinter().lastDoc();
    ASSERT_EQ(doc.Pages.size(), 2u);
    const std::string margin(5, ' ');
    std::vector<std::string> joined;
    for (size_t p = 0; p < doc.Pages.size(); ++p) {
        SCOPED_TRACE("strip " + std::to_string(p + 1));
        const std::vector<std::string>& lines = doc.Pages[p].Lines;
        std::string page;
        for (const std::string& l : lines)
            page += l + "\n";
        ASSERT_GE(lines.size(), 3u) << page;
        EXPECT_EQ(lines[0], margin + "Descendants of Al Lind") << page;
        EXPECT_NE(page.find(margin + "Descendant Horizontal Box Chart  Page 1"), std::string::npos)
            << page;
        joined.resize(std::max(joined.size(), lines.size()));
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            EXPECT_LE(l.size(), 75u) << l;
            if (l.empty()) continue;
            EXPECT_EQ(l.substr(0, 5), margin) << l;
            if (p == 0)
                joined[i] = padTo(l.substr(5), 70);
            else
                joined[i] += l.substr(5);
        }
    }
    std::string chart;
    for (const std::string& l : joined)
        chart += l + "\n";
    for (const char* name : {"Al Lind", "1.Carl Lind", "2.Cleo Lind", "3.Dan Lind", "1.Ed Lind",
                             "2.Fay Lind", "1.Gus Lind", "1.Hal Lind", "2.Ivy Lind"})
        EXPECT_NE(chart.find(name), std::string::npos) << name << "\n" << chart;
}

// On short pages every page starts with the ruler, and a back reference names the page on
// which the earlier box begins.
TEST(HorizontalBoxChart, EveryPageHasItsRulerAndReferencesNameThePage) {
    HBoxSession s;
    usePaper(80, 24);
    NodeFixture f;
    f.kind = 2;
    f.layout = 2;
    f.nodes = {{0, Al, 1}, {1, Carl, 1}, {1, Cleo, 3}, {2, Ed, 1}, {3, Ed, 3}};
    ASSERT_TRUE(writeNodeFile(f));
    const std::string out = s.print(2, {"2", "1", "1"});
    const auto pages = reportPages(out);
    ASSERT_GE(pages.size(), 2u) << out;
    for (size_t p = 0; p < 2; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // The heading, a blank line, the ruler.
        ASSERT_GE(pages[p].size(), 3u);
        EXPECT_EQ(trim(pages[p][2]), ":-------1----------:-------2---------") << pages[p][2];
    }
    // Ed's boxes begin on chart line 23, the first on page 2: the second points back to it.
    EXPECT_NE(out.find("<see 2-23:1>"), std::string::npos) << out;
}

} // namespace
} // namespace kvtest
