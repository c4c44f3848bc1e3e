// The vertical box charts of a three-generation family, printed to a text file through the
// page engine and compared with expected pages; box widths, strips, the marriage lines of a
// spouse, and the cancelled base-id question.
#include "support/familyfix.h"
#include "support/reportfix.h"
#include "support/session.h"
#include "support/shipped.h"

#include "base/initfile.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/state.h"
#include "charts/vbox.h"
#include "dialogs/frmQRKWMsgD.h"
#include "output/outstate.h"
#include "output/printerstore.h"
#include "output/prtsetup.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/headless/printer_headless.h"
#include "platform/text.h"
#include "reports/relr.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>


namespace kvtest {
namespace {

using namespace kv;

enum : int { Al = 1, Bea, Carl, Cleo, Dora, Ed };

int person(const std::string& given, const std::string& sex, int born, int died, int father,
           int mother) {
    NewPerson p;
    p.given = given;
    p.surname = "Lind";
    p.sex = sex;
    p.birthYear = born;
    p.birthMD = 512;
    p.father = father;
    p.mother = mother;
    const int id = addPerson(p);
    if (died) {
        GetNameRec(id);
        PersonBuf.DeathYear = died;
        PersonBuf.DeathMD = 1103;
        EXPECT_TRUE(PutNameRec());
    }
    return id;
}

// Al and Bea, their children Carl and Cleo, Carl's wife Dora (no birth place, a death date)
// and their son Ed.
void makeFamily(Session& s) {
    s.reply("N");
    s.reply("1");
    OpenFamilyFile("INIT");
    ASSERT_EQ(RetCode, -1);
    CloseFamilyFile();
    OpenFamilyFile("WRITE");
    person("Al", "M", 1850, 1920, 0, 0);
    person("Bea", "F", 1855, 1930, 0, 0);
    person("Carl", "M", 1880, 1950, Al, Bea);
    person("Cleo", "F", 1883, 0, Al, Bea);
    person("Dora", "F", 1882, 1960, 0, 0);
    person("Ed", "M", 1910, 0, Carl, Dora);
    addFamily(Al, Bea, 1875);
    addFamily(Carl, Dora, 1905);
    CloseFamilyFile();
}

// Pa's children: Ann, a son whose daughter Amy has a long box of two marriages; Bet, a
// daughter with a son Ben; and Cid, adopted by Pa.
void makeWalkFamily(Session& s) {
    s.reply("N");
    s.reply("1");
    OpenFamilyFile("INIT");
    ASSERT_EQ(RetCode, -1);
    CloseFamilyFile();
    OpenFamilyFile("WRITE");
    const int pa = person("Pa", "M", 1800, 0, 0, 0);
    const int ann = person("Ann", "M", 1820, 0, pa, 0);
    const int bet = person("Bet", "F", 1822, 0, pa, 0);
    NewPerson cid;
    cid.given = "Cid";
    cid.surname = "Lind";
    cid.sex = "M";
    cid.birthYear = 1824;
    cid.birthMD = 512;
    cid.father = pa;
    cid.qualifier = 1; // adopted by the father
    addPerson(cid);
    const int amy = person("Amy", "F", 1845, 0, ann, 0);
    person("Ben", "M", 1846, 0, 0, bet);
    addFamily(amy, 0, 1865);
    addFamily(amy, 0, 1870);
    CloseFamilyFile();
}

// A line of 70 generations: each Gen person the only child of the one before.
void makeLongLine(Session& s) {
    newFamilyFile(s);
    int father = 0;
    for (int g = 0; g < 70; ++g)
        father = person("Gen" + std::to_string(g), "M", 1000 + 20 * g, 0, father, 0);
    CloseFamilyFile();
}

class ChartSession : public Session {
  public:
    explicit ChartSession(void (*family)(Session&) = makeFamily) : Session(true) {
        loadShippedDefinitions();
        setReportCodes(readCodeSection("REPORTS"));
        LoadRptDef("INITIAL");
        EXPECT_EQ(RetCode, -1);
        closeAll();
        substSources().timeOfDay = [] { return std::string("12:30:00"); };
        useDefaultSetup();
        family(*this);
        ReportPath = WorkPath = startDir();
        usePaper(80, 60);
        toTextFile();
        msgs().log.clear();
    }
    ~ChartSession() { substSources().timeOfDay = nullptr; }

    // Prints the chart of base as the run form's Print does: the base id typed into the
    // question, then the replies (full boxes, pages through the page engine unless told).
    std::string print(int kind, int base, std::vector<std::string> replies = {"2", "1"}) {
        for (const std::string& r : replies)
            reply(r);
        RelKind = kind;
        ReportCode = kind == 1 ? "AVBX" : "DVBX";
        headless::expectModal("frmQRKWMsgD", [base](Form&) {
            headless::type(numText(base) + "\r");
        });
        RunVBoxChart("PRINT");
        return exists("OUT.TXT") ? readFile("OUT.TXT") : std::string();
    }
};

std::string allLines(const std::string& report) {
    std::string all;
    for (const std::string& l : reportLines(report))
        all += l + "\n";
    return all;
}

TEST(VerticalBoxChart, ChartsReadAsExpected) {
    struct Case {
        const char* name;
        int kind, base, width;
        const char* file;
        bool cut; // texts were cut to the box: said once at the end
    };
    const Case cases[] = {
        {"descendants of the grandfather", 2, Al, 20, "dvbx_al.txt", false},
        {"ancestors of the grandson", 1, Ed, 20, "avbx_ed.txt", false},
        {"narrow descendant boxes", 2, Al, 12, "dvbx_al_narrow.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSession s;
        setOption(c.kind == 1 ? "AVBX" : "DVBX", "DWTH", c.width);
        std::vector<std::string> replies = {"2", "1"};
        if (c.cut) replies.push_back("\r");
        expectReportFile(s.print(c.kind, c.base, replies), "charts", c.file);
        EXPECT_FALSE(s.wasShown("VBOXM004"));
        EXPECT_EQ(s.wasShown("VBOXM005"), c.cut);
    }
}

// Who the walk shows: adoptive children with ADOP, the male line with DLNS 2 (the base
// expanded whatever its sex, a daughter's children left out).
TEST(VerticalBoxChart, TheWalkFollowsTheLineRulesAndAdoptions) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> options;
        std::vector<const char*> shown, missing;
    };
    const Case cases[] = {
        {"every line, adoptions left out", {}, {"1.Ann", "2.Bet", "1.Amy", "1.Ben"}, {"Cid"}},
        {"adoptions followed", {{"ADOP", 1}}, {"3*.Cid", "1.Ben"}, {}},
        {"the male line", {{"DLNS", 2}}, {"1.Ann", "2.Bet", "1.Amy"}, {"Ben"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSession s(makeWalkFamily);
        for (const auto& [code, value] : c.options)
            setOption("DVBX", code, value);
        const std::string chart = allLines(s.print(2, 1));
        for (const char* t : c.shown)
            EXPECT_NE(chart.find(t), std::string::npos) << t << "\n" << chart;
        for (const char* t : c.missing)
            EXPECT_EQ(chart.find(t), std::string::npos) << t << "\n" << chart;
    }
}

// With NEST a child with nothing to show beside it starts after its elder sibling's box,
// beside the long box of that sibling's child; without it, after that box.
TEST(VerticalBoxChart, NestedBoxesStartBesideTheLongerLinesOfDescent) {
    auto lineOf = [](bool nest) {
        ChartSession s(makeWalkFamily);
        setOption("DVBX", "DLNS", 2);
        if (nest) setOption("DVBX", "NEST", 1);
        const std::vector<std::string> lines = reportLines(s.print(2, 1));
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find("2.Bet") != std::string::npos) return static_cast<int>(i);
        ADD_FAILURE() << "no box of Bet";
        return -1;
    };
    const int nested = lineOf(true), plain = lineOf(false);
    EXPECT_LT(nested, plain);
}

// With LREF every tenth chart line carries its number in the margin.
TEST(VerticalBoxChart, LineNumbersMarkEveryTenthChartLine) {
    ChartSession s;
    setOption("DVBX", "LREF", 1);
    // The margin leaves room for two generations: the third strip is declined.
    const std::vector<std::string> lines = reportLines(s.print(2, Al, {"2", "1", "N"}));
    // The page heading, a blank and the generation line come before chart line 1.
    ASSERT_GT(lines.size(), 13u);
    EXPECT_EQ(lines[12].substr(0, 6), "   10>") << lines[12];
    EXPECT_EQ(lines[11].substr(0, 6), "      ");
}

// Boxes wider than the old 60-character buffers keep their whole borders and names, and a
// chart wider than the paper prints in strips that each keep the margin, the heading, the
// page number and the generation line, which tells the strips apart; the run leaves the
// report's titles as they were.
TEST(VerticalBoxChart, WideBoxesPrintInStripsThatKeepTheirMarginAndTitles) {
    ChartSession s;
    CurPrinter.InsideMargin = CurPrinter.OutsideMargin = 50; // 5 characters
    toPrinter();
    setOption("DVBX", "DWTH", 70);
    s.print(2, Al, {"2", "Y", "Y"});
    EXPECT_TRUE(s.wasShown("VBOXM004"));
    const PrintedDoc& doc = headlessPrinter().lastDoc();
    // One column a strip: three generations, three strips of one page each.
    ASSERT_EQ(doc.Pages.size(), 3u);
    const std::string margin(5, ' ');
    const std::string top = "+" + std::string(70, '-') + "+";
    const char* const names[] = {"Al Lind", "Carl Lind", "Ed Lind"};
    for (size_t p = 0; p < doc.Pages.size(); ++p) {
        SCOPED_TRACE("strip " + std::to_string(p + 1));
        const std::vector<std::string>& lines = doc.Pages[p].Lines;
        std::string page;
        for (const std::string& l : lines)
            page += l + "\n";
        ASSERT_GE(lines.size(), 4u) << page;
        EXPECT_EQ(lines[0], margin + "Descendants of Al Lind") << page;
        // The generation line names the strip's generation.
        EXPECT_EQ(trim(lines[2]).substr(0, 5), "+----") << page;
        EXPECT_NE(lines[2].find("-" + std::to_string(p) + "-"), std::string::npos) << page;
        EXPECT_NE(page.find(margin + top), std::string::npos) << page;
        EXPECT_NE(page.find(names[p]), std::string::npos) << page;
        EXPECT_NE(page.find(margin + "Descendant Vertical Box Chart  Page 1"), std::string::npos)
            << page;
        for (const std::string& l : lines) {
            EXPECT_LE(l.size(), 80u) << l;
            if (!l.empty()) {
                EXPECT_EQ(l.substr(0, 5), margin) << l;
            }
        }
    }

    toTextFile();
    setOption("DVBX", "DWTH", 20);
    const std::string again = s.print(2, Al);
    EXPECT_NE(allLines(again).find("Descendants of Al Lind"), std::string::npos) << again;
    EXPECT_NE(allLines(again).find("Page 1"), std::string::npos) << again;
}

// Dora has no birth place and her death date fits beside her birth date: her marriage to
// Carl still shows its date.
TEST(VerticalBoxChart, ASpouseWithoutBirthPlaceKeepsTheMarriageLines) {
    ChartSession s;
    setOption("DVBX", "DWTH", 30);
    const std::string chart = allLines(s.print(2, Carl));
    const size_t dora = chart.find("Dora Lind");
    ASSERT_NE(dora, std::string::npos) << chart;
    EXPECT_NE(chart.find("on 1 Jun 1905", dora), std::string::npos) << chart;
    EXPECT_NE(chart.find("d.3 Nov 1960", dora), std::string::npos) << chart;
}

// Without borders a name with a next generation is joined to its child's column by a run
// of horizontal lines from one blank after the name.
TEST(VerticalBoxChart, UnboxedNamesLeadToTheirChildrenByALine) {
    ChartSession s;
    setOption("DVBX", "NBOX", 2);
    const std::string chart = allLines(s.print(2, Al));
    const size_t al = chart.find("--Al Lind");
    ASSERT_NE(al, std::string::npos) << chart;
    const std::string line = chart.substr(al - 1, chart.find('\n', al) - al + 1);
    // The base's lead-in, and the first child's link as its sister follows.
    EXPECT_EQ(line.substr(0, 43), "---Al Lind " + std::string(14, '-') + "+--1.Carl Lind ---")
        << chart;
    EXPECT_NE(line.find("Carl Lind -------------1.Ed Lind"), std::string::npos) << chart;
}

// A death date that moves up beside the birth date takes its place along when the line has
// room for it.
TEST(VerticalBoxChart, AMovedUpDeathDateTakesItsPlaceAlong) {
    ChartSession s;
    OpenFamilyFile("WRITE");
    MiscRecId.Kind = chr(KindShortPlace);
    GetMiscRec(0);
    PlacePairBuf.OwnerKind = chr(1);
    PlacePairBuf.Owner = Al;
    PlacePairBuf.Place2 = padTo("Springfield", 22);
    ASSERT_TRUE(PutMiscRec());
    const int place = MiscRecId.Id;
    GetNameRec(Al);
    PersonBuf.PlaceChain = place;
    ASSERT_TRUE(PutNameRec());
    CloseFamilyFile();
    setOption("DVBX", "DWTH", 50);
    const std::string chart = allLines(s.print(2, Al, {"2", "1", "N"}));
    EXPECT_NE(chart.find("b.12 May 1850 d.3 Nov 1920 in Springfield"), std::string::npos) << chart;
}

// The compact box holds the child number, its "." and the id whole.
TEST(VerticalBoxChart, CompactBoxesHoldThePrefixAndTheId) {
    ChartSession s;
    setOption("DVBX", "PRID", 1);
    const std::string chart = allLines(s.print(2, Al, {"1", "1"}));
    EXPECT_EQ(chart.find("+Al Lind"), std::string::npos) << "no names in compact boxes";
    for (const char* box : {"+1 ", "+1.3", "+2.4", "+1.6"})
        EXPECT_NE(chart.find(box), std::string::npos) << box << "\n" << chart;
    EXPECT_FALSE(s.wasShown("VBOXM005"));
}

// A text file can take the chart whole: one pass, lines as wide as the chart, no strips.
TEST(VerticalBoxChart, TheTextFileFormWritesTheWholeChart) {
    ChartSession s;
    setOption("DVBX", "DWTH", 70);
    const std::string out = s.print(2, Al, {"2", "2"});
    EXPECT_FALSE(s.wasShown("VBOXM004"));
    size_t widest = 0;
    for (const std::string& l : reportLines(out))
        widest = std::max(widest, rtrim(l).size());
    EXPECT_GE(widest, 3u * 75u - 1u) << out;
    EXPECT_NE(out.find("1.Ed Lind"), std::string::npos);
}

// Esc at the page-end prompt that follows the generation heading ends the run as a
// cancelled report: the output is closed, no chart line is printed, and the next run prints.
TEST(VerticalBoxChart, EscDuringTheGenerationHeadingEndsTheOutput) {
    ChartSession s;
    // Heading, blank and generation line fill the page body; the page waits at its end.
    usePaper(80, 5, PrtSingleSide | PrtFormFeed | PrtPageWait);
    const std::string out = s.print(2, Al, {"2", "1", "\x1b"});
    EXPECT_EQ(out.find("Al Lind  "), std::string::npos) << out;
    EXPECT_TRUE(s.wasShown("XXXXM018")) << "the report was not ended as cancelled";
    EXPECT_EQ(OutDest.OpenMark, std::string(1, '\0'));

    usePaper(80, 60);
    EXPECT_NE(allLines(s.print(2, Al)).find("1.Carl Lind"), std::string::npos);
}

// Every depth the option takes is walked; a depth limit that leaves generations out says so.
TEST(VerticalBoxChart, DeepLinesGoAsDeepAsTheOptionAndACutIsReported) {
    struct Case {
        int depth;
        const char* deepest; // last box shown
        const char* missing;
        bool cut;
    };
    for (const Case& c : {Case{99, "Gen69 Lind", nullptr, false}, Case{64, "Gen64 Lind", "Gen65", true}}) {
        SCOPED_TRACE(c.depth);
        ChartSession s(makeLongLine);
        setOption("DVBX", "MXDL", c.depth);
        std::vector<std::string> replies = {"2", "2"};
        if (c.cut) replies.push_back("\r");
        const std::string chart = allLines(s.print(2, 1, replies));
        EXPECT_NE(chart.find(c.deepest), std::string::npos);
        if (c.missing) {
            EXPECT_EQ(chart.find(c.missing), std::string::npos);
        }
        EXPECT_EQ(s.wasShown("VBOXM010"), c.cut);
    }
}

// The base id question starts on the setup's base person when no chart named one.
TEST(VerticalBoxChart, TheBaseIdQuestionStartsOnTheBasePerson) {
    ChartSession s;
    ChartBaseId = 0;
    CurSetup.BaseId = Carl;
    RelKind = 2;
    ReportCode = "DVBX";
    s.reply("2");
    s.reply("1");
    headless::expectModal("frmQRKWMsgD", [](Form& f) {
        EXPECT_EQ(trim(static_cast<forms::frmQRKWMsgD&>(f).txtBRID.Text()), "3");
        headless::type("\r");
    });
    RunVBoxChart("PRINT");
    EXPECT_NE(allLines(s.readFile("OUT.TXT")).find("Descendants of Carl Lind"), std::string::npos);
}

TEST(VerticalBoxChart, EscAtTheBaseIdPrintsNothing) {
    struct Case {
        const char* name;
        std::function<void(Form&)> script;
    };
    const Case cases[] = {
        {"Esc with nothing typed", [](Form&) { headless::pressKey(vbKeyEscape); }},
        {"Esc after typing an id", [](Form&) { headless::type("1\x1b"); }},
        // The question closes with Esc's key but keeps the id offered in its box.
        {"a press on the frame with an id", [](Form& f) {
             headless::mouseDown(static_cast<forms::frmQRKWMsgD&>(f).frameGetBRID,
                                 vbLeftButton, 0, 60, 60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSession s;
        ChartBaseId = Al;
        RelKind = 2;
        ReportCode = "DVBX";
        headless::expectModal("frmQRKWMsgD", c.script);
        RunVBoxChart("PRINT");
        EXPECT_FALSE(s.exists("OUT.TXT"));
        EXPECT_FALSE(s.wasShown("VBOXM002"));
    }
}

} // namespace
} // namespace kvtest
