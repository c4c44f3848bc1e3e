// The horizontal box charts of a three-generation family, printed from node work files to a
// text file through the page engine and compared with expected pages: a descendant chart
// wider than the paper in column strips and page strips, an ancestor chart, the family path
// between two cousins, and the check of the node work file's kind.
#include "support/familyfix.h"
#include "support/nodefix.h"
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
#include "output/rptdefs.h"
#include "platform/files.h"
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
    NewPerson p;
    p.given = given;
    p.surname = "Lind";
    p.sex = sex;
    p.birthYear = born;
    p.birthMD = 512;
    p.father = father;
    p.mother = mother;
    return addPerson(p);
}

// Al and Bea; their children Carl, Cleo and Dan; Carl's wife Dora and their children Ed and
// Fay; Cleo's son Gus; Dan's children Hal and Ivy. Ed and Gus are cousins.
void makeFamily(Session& s) {
    s.reply("N");
    s.reply("1");
    OpenFamilyFile("INIT");
    ASSERT_EQ(RetCode, -1);
    CloseFamilyFile();
    OpenFamilyFile("WRITE");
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

class HBoxSession : public Session {
  public:
    HBoxSession() : Session(true) {
        loadShippedDefinitions();
        setReportCodes(readCodeSection("REPORTS"));
        LoadRptDef("INITIAL");
        EXPECT_EQ(RetCode, -1);
        closeAll();
        substSources().timeOfDay = [] { return std::string("12:30:00"); };
        useDefaultSetup();
        makeFamily(*this);
        ReportPath = WorkPath = startDir();
        usePaper(80, 60);
        toTextFile();
        msgs().log.clear();
    }
    ~HBoxSession() { substSources().timeOfDay = nullptr; }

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
NodeFileSpec descendants() {
    NodeFileSpec f;
    f.kind = 2;
    f.layout = 2;
    f.nodes = {{0, Al, 1},   {1, Carl, 1}, {1, Cleo, 5}, {1, Dan, 7}, {2, Ed, 1},
               {2, Fay, 3},  {3, Gus, 5},  {4, Hal, 7},  {4, Ivy, 9}};
    return f;
}

// Ed's parents and grandparents, fathers aligned.
NodeFileSpec ancestors() {
    NodeFileSpec f;
    f.kind = 1;
    f.layout = 6;
    f.nodes = {{0, Ed, 1, 0}, {1, Carl, 1, 1}, {1, Dora, 3, 2}, {2, Al, 1, 1}, {2, Bea, 3, 2}};
    return f;
}

// The path from Al down to the cousins Ed and Gus, without their siblings.
NodeFileSpec cousins() {
    NodeFileSpec f;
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
        NodeFileSpec (*file)();
        std::vector<std::string> replies;
        const char* expected;
        const char* symbols = "TYPEWRIT";
        int spbx = 2;
    };
    const Case cases[] = {
        // Full boxes, base at the top, not mirrored, strips cut on the text file, every strip.
        {"descendants in column strips", descendants, {"2", "1", "1", "1", "A"},
         "hbox_desc_strips.txt"},
        {"descendants in page strips", descendants, {"2", "1", "1", "1", "A"},
         "hbox_desc_pages.txt", "TYPEWRIT", 1},
        {"ancestors, mothers on the left", ancestors, {"2", "1", "2"}, "hbox_anc.txt", "CP437"},
        {"the path between two cousins, base at the bottom", cousins, {"2", "2", "1"},
         "hbox_path.txt", "CP437"},
        {"compact descendant boxes", descendants, {"1", "1", "1"}, "hbox_desc_compact.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HBoxSession s;
        applySymbolPreset(CurPrinter, c.symbols);
        setOption(c.file().kind == 1 ? "AHBX" : c.file().kind == 2 ? "DHBX" : "FPTH", "SPBX",
                  c.spbx);
        ASSERT_TRUE(writeNodeFile(c.file()));
        expectReportFile(s.print(c.file().kind, c.replies), "charts", c.expected);
        EXPECT_FALSE(s.wasShown("HBOXM002"));
    }
}

} // namespace
} // namespace kvtest
