// The ancestor charts and the ancestor map printed to a text file from small families'
// ancestor work files: whole pages against expected files, the chain of charts with their
// continuation numbers, an unreadable person, the map's order and the ahnentafel helpers.
#include "support/relrfix.h"

#include "base/state.h"
#include "charts/acht.h"
#include "output/outstate.h"
#include "output/printerstore.h"
#include "output/prtsetup.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/familyfile.h"
#include "store/workfile.h"
#include "store/workrecords.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

// Six generations in the male line and their wives: Fred's father Eli and mother Eve, Eli's
// parents Dan and Dot, then Cal and Cat, Ben and Bea, Abe and Ada (parents of Ben only).
enum Line : int { Abe = 1, Ada, Ben, Bea, Cal, Cat, Dan, Dot, Eli, Eve, Fred };

void makeLineFamily(Session& s) {
    newFamilyFile(s);
    addPerson("Abe", "M", 1750, 1810, 0, 0, "Moor");
    addPerson("Ada", "F", 1755, 1820, 0, 0, "Moor");
    addPerson("Ben", "M", 1780, 1840, Abe, Ada, "Moor");
    addPerson("Bea", "F", 1782, 0, 0, 0, "Hill");
    addPerson("Cal", "M", 1810, 1870, Ben, Bea, "Moor");
    addPerson("Cat", "F", 1812, 1880, 0, 0, "Ross");
    addPerson("Dan", "M", 1840, 1900, Cal, Cat, "Moor");
    addPerson("Dot", "F", 1842, 1910, 0, 0, "Vane");
    addPerson("Eli", "M", 1870, 1930, Dan, Dot, "Moor");
    addPerson("Eve", "F", 1872, 1950, 0, 0, "Wood");
    addPerson("Fred", "M", 1900, 0, Eli, Eve, "Moor");
    addFamily(Abe, Ada, 1778);
    addFamily(Ben, Bea, 1808);
    addFamily(Cal, Cat, 1838);
    addFamily(Dan, Dot, 1868);
    addFamily(Eli, Eve, 1898);
    CloseFamilyFile();
}

// A session whose paper takes the whole 132-column chart page.
struct ChartSession : ReportSession {
    explicit ChartSession(void (*family)(Session&) = makeFixtureFamily, const char* symbols = "CP437")
        : ReportSession(family) {
        usePaper(140, 80);
        applySymbolPreset(CurPrinter, symbols);
    }
};

// Prints as the run form's Print does, with the replies to the questions.
std::string print(ReportSession& s, const std::string& code, const std::vector<std::string>& replies) {
    for (const std::string& r : replies)
        s.reply(r);
    ReportCode = code;
    RunAncestorChart("PRINT");
    return s.out();
}

std::vector<std::string> linesWith(const std::string& report, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& l : reportLines(report))
        if (l.find(text) != std::string::npos) found.push_back(l);
    return found;
}

TEST(AncestorChart, FiveGenerationChartReadsAsExpected) {
    struct Case {
        const char* symbols;
        const char* file;
    } cases[] = {{"CP437", "acht5_cp437.txt"}, {"TYPEWRIT", "acht5_typewrit.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbols);
        ChartSession s(makeLineFamily, c.symbols);
        s.buildWork(1, Fred);
        // Filled chart, five generations: the base chart, then Ben's continued one.
        expectReportFile(print(s, "ACHT", {"2", "2", "Y", "Y", "N"}), "charts", c.file);
    }
}

TEST(AncestorChart, FourGenerationChartReadsAsExpected) {
    ChartSession s;
    s.buildWork(1, Gus);
    expectReportFile(print(s, "ACHT", {"2", "1", "Y"}), "charts", "acht4_cp437.txt");
}

TEST(AncestorChart, ChainedChartsCarryTheirContinuationNumbers) {
    struct Case {
        const char* name;
        bool byPage;
        const char* baseRef; // Ben's line on Fred's chart
        const char* heading; // the continuation line of Ben's chart
    } cases[] = {{"by chart key", false, ">4-1", "Continued from chart 0-1"},
                 {"by page", true, "> 2", "Continued from page 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSession s(makeLineFamily);
        s.buildWork(1, Fred);
        setOption("ACHT", "LKPG", c.byPage ? 1 : 2);
        // Four generations, all charts without asking.
        const std::string out = print(s, "ACHT", {"2", "1", "A"});
        const auto pages = reportPages(out);
        ASSERT_EQ(pages.size(), 3u) << out;
        EXPECT_FALSE(linesWith(out, c.baseRef).empty());
        EXPECT_FALSE(linesWith(out, c.heading).empty());
        // The three charts: the base, Ben (4-1) with his parents, Bea (4-2) alone.
        EXPECT_NE(pages[0][0].find("0-1 for Fred Moor"), std::string::npos);
        EXPECT_NE(pages[1][0].find("4-1 for Fred Moor"), std::string::npos);
        EXPECT_NE(pages[2][0].find("4-2 for Fred Moor"), std::string::npos);
        std::string ben;
        for (const std::string& l : pages[1])
            ben += l + "\n";
        EXPECT_NE(ben.find("Abe Moor"), std::string::npos);
        EXPECT_NE(ben.find("Ada Moor"), std::string::npos);
        EXPECT_TRUE(s.wasShown("ACHTM006"));
    }
}

// A repeated fourth-generation node points to its first occurrence by the chart and the node
// number, directly after the ">", by page as by chart key.
TEST(AncestorChart, ARepeatedContinuationNodeNamesItsFirstOccurrence) {
    for (bool byPage : {true, false}) {
        SCOPED_TRACE(byPage);
        ChartSession s;
        OpenFamilyFile("WRITE");
        const int kid = addPerson("Kid", "M", 1965, 0, Gus, 0);
        CloseFamilyFile();
        s.buildWork(1, kid);
        setOption("ACHT", "LKPG", byPage ? 1 : 2);
        const std::string out = print(s, "ACHT", {"2", "1", "Y", "N", "N"});
        const auto refs = linesWith(out, "(1)");
        ASSERT_FALSE(refs.empty()) << out;
        for (const std::string& l : refs)
            EXPECT_EQ(l.find("> "), std::string::npos) << l;
    }
}

TEST(AncestorChart, NoSkipsAChartButUsesItsNumber) {
    ChartSession s(makeLineFamily);
    s.buildWork(1, Fred);
    setOption("ACHT", "LKPG", 1);
    const std::string out = print(s, "ACHT", {"2", "1", "N", "Y", "Y"});
    const auto pages = reportPages(out);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0][0].find("4-1 for"), std::string::npos);
    EXPECT_EQ(MsgValues.Nvar2, 3);
}

// Puts a person id beyond the family file into the work-file entry of ahnentafel number a.
void breakEntry(Session& s, int person, double a) {
    std::string bytes = s.readFile("ANCESTOR.WRK");
    for (size_t at = BaseEntryPos; at + AncestorRecLen <= bytes.size(); ++at) {
        AncestorREC e = decodeAncestorREC(bytes.substr(at, AncestorRecLen));
        if (e.PersonId == person && e.Ahnentafel == a && e.Seq >= 1 && e.Seq < 100) {
            e.PersonId = 999;
            bytes.replace(at, AncestorRecLen, encodeAncestorREC(e));
            s.writeFile("ANCESTOR.WRK", bytes);
            return;
        }
    }
    ADD_FAILURE() << "no entry of person " << person;
}

TEST(AncestorChart, AnUnreadablePersonLeavesABlankNode) {
    ChartSession s;
    s.buildWork(1, Gus);
    breakEntry(s, Dora, 5);
    // The last reply answers the store's message about the person who is not there.
    const std::string out = print(s, "ACHT", {"2", "2", "Y", " "});
    ASSERT_FALSE(out.empty());
    // Dora is node 5 (Ed's mother); her node shows its number and nothing of Carl before it.
    const auto five = linesWith(out, " 5.");
    ASSERT_EQ(five.size(), 1u);
    const std::string after = five[0].substr(five[0].find(" 5.") + 3, 30);
    EXPECT_EQ(trim(after).find("Lind"), std::string::npos) << five[0];
    EXPECT_EQ(linesWith(out, "Carl Lind").size(), 1u);
    EXPECT_TRUE(s.wasShown("XXXXM050"));
}

// Kim has no recorded father; her mother Meg's parents are Tom and Ann.
enum Motherline : int { Tom = 1, Ann, Meg, Kim };
void makeMotherLine(Session& s) {
    newFamilyFile(s);
    addPerson("Tom", "M", 1880, 1950, 0, 0, "Ash");
    addPerson("Ann", "F", 1882, 1960, 0, 0, "Ash");
    addPerson("Meg", "F", 1910, 1990, Tom, Ann, "Ash");
    addPerson("Kim", "F", 1935, 0, 0, Meg, "Ash");
    addFamily(Tom, Ann, 1905);
    CloseFamilyFile();
}

TEST(AncestorChart, AMotherWithoutAFatherIsTheOddNode) {
    ChartSession s(makeMotherLine);
    s.buildWork(1, Kim);
    const std::string out = print(s, "ACHT", {"2", "1", "Y"});
    EXPECT_EQ(linesWith(out, " 3.Meg Ash").size(), 1u) << out;
    EXPECT_EQ(linesWith(out, " 6.Tom Ash").size(), 1u);
    EXPECT_EQ(linesWith(out, " 7.Ann Ash").size(), 1u);
    const auto two = linesWith(out, " 2.");
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].find("Ash"), std::string::npos) << "node 2 must stay blank";
    // Tom's marriage is the one with Meg's mother.
    EXPECT_EQ(linesWith(out, "Married:  1 Jun 1905").size(), 1u);
}

TEST(AncestorChart, ALayoutWithANodeOffThePageIsRefused) {
    ChartSession s;
    s.buildWork(1, Gus);
    std::string init = s.readFile("QRKWINIT.DAT");
    const size_t at = init.find("114,3");
    ASSERT_NE(at, std::string::npos);
    init.replace(at, 3, "914"); // same length: the section directory stays right
    s.writeFile("QRKWINIT.DAT", init);
    const std::string out = print(s, "ACHT", {" "});
    EXPECT_TRUE(s.wasShown("ACHTM008"));
    EXPECT_TRUE(out.empty());
}

TEST(AncestorChart, BlankChartsEndTheOutputWhenNoCopyIsWanted) {
    ChartSession s;
    s.buildWork(1, Gus);
    const std::string out = print(s, "ACHT", {"1", "1", "2"});
    EXPECT_EQ(reportPages(out).size(), 2u); // two copies
    EXPECT_FALSE(linesWith(out, "Date prepared:").empty());
    EXPECT_TRUE(linesWith(out, "Gus").empty());
    ChartSession none;
    print(none, "ACHT", {"1", "1", "0"});
    EXPECT_EQ(OutDest.OpenMark, std::string(1, '\0')) << "the output was left open";
}

TEST(AncestorMap, PersonsStandInTheTreeOrder) {
    ChartSession s;
    s.buildWork(1, Gus);
    setOption("AMAP", "PDTE", 2);
    setOption("AMAP", "PPLC", 2);
    const std::string out = print(s, "AMAP", {});
    std::vector<std::string> order;
    for (const std::string& l : reportLines(out))
        for (const char* n : {"Al ", "Bea", "Carl", "Dora", "Ed ", "Gus", "Hank", "Cleo", "Fern"})
            if (l.find(std::string(n)) != std::string::npos &&
                l.find("Map of") == std::string::npos)
                order.push_back(trim(n));
    // Fathers above, mothers below: Al and Bea again as Cleo's parents.
    const std::vector<std::string> want = {"Al",  "Carl", "Bea", "Ed",  "Dora", "Gus",
                                           "Hank", "Fern", "Al", "Cleo", "Bea"};
    EXPECT_EQ(order, want) << out;
    expectReportFile(out, "charts", "amap_cp437.txt");
}

TEST(AncestorMap, DetailsFollowTheNameOrStandOnTheirOwnLines) {
    struct Case {
        int lines;
        std::vector<std::string> al; // Al's lines, from his name on
    } cases[] = {{1, {"Al Lind, b.12 May 1850, d.3 Nov 1920"}},
                 {2, {"Al Lind", "b.12 May 1850, d.3 Nov 1920"}},
                 {3, {"Al Lind", "b.12 May 1850", "d.3 Nov 1920"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        ChartSession s;
        s.buildWork(1, Gus);
        setOption("AMAP", "PPLC", 2);
        setOption("AMAP", "NDLN", c.lines);
        const std::vector<std::string> lines = reportLines(print(s, "AMAP", {}));
        size_t at = 0;
        while (at < lines.size() && lines[at].find("Al Lind") == std::string::npos)
            ++at;
        ASSERT_LT(at + c.al.size(), lines.size());
        for (size_t i = 0; i < c.al.size(); ++i)
            EXPECT_EQ(trim(lines[at + i].substr(lines[at].find("Al Lind"))), c.al[i]);
    }
}

TEST(AncestorChart, AhnentafelHelpers) {
    EXPECT_EQ(AhnenToStr(21), " 21");
    EXPECT_EQ(AhnenToStr(1e15), " 1E+15");
    EXPECT_EQ(AhnenIsOdd(6), 0);
    EXPECT_EQ(AhnenIsOdd(7), 1);
    // The text of these shows 15 digits only; the parity is the number's own.
    EXPECT_EQ(AhnenIsOdd(1000000000000001.0), 1);
    EXPECT_EQ(AhnenIsOdd(4503599627370497.0), 1);
    EXPECT_EQ(FormatChartKey(0, 1), "0-1");
    EXPECT_EQ(FormatChartKey(4, 21), "4-6");
    EXPECT_EQ(FormatChartKey(4, 31), "4-16");
}

} // namespace
} // namespace kvtest
