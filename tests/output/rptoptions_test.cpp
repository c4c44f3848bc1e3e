// Option definitions decoded from RPTOPTS rows, and the default option record that a load
// builds and then overrides with the file's global options.
#include "fixtures.h"

#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/bytes.h"
#include "support/session.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(ReportOptions, DefinitionRowsDecodeToTypeAndDefault) {
    struct Case {
        const char* row;
        int type, def;
    };
    // Two keyword groups are defined (see fx::loadOptionRows): 1 yes/no, 2 yes/no/all.
    const std::vector<Case> cases = {
        {"NONE-1   no value", OptTypeNone, 0},
        {"CHAR 0Q  one character", OptTypeChar, 'Q'},
        {"BLNK 0   blank default", OptTypeChar, ' '},
        {"KEY1 1N  answer by its key", 1, 2},
        {"KEY2 2Z  key of no answer: first member", 2, 1},
        {"KEY3 3Y  a group that does not exist", OptTypeChar, 'Y'},
        {"PLUS22+3 plus form", 22, -3},
        {"BIG 21120 more digits than allowed", 21, 0},
        {"HALF232.5 halves to even", 23, 2},
    };
    std::vector<std::string> rows;
    for (auto& c : cases)
        rows.push_back(c.row);
    kvtest::Session s;
    fx::loadOptionRows(rows);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].row);
        std::string entry = newOptEntry(std::string(cases[i].row, 4), 0);
        FindOptDef(entry);
        EXPECT_EQ(getI16(entry, 6), static_cast<int>(i) + 1);
        EXPECT_EQ(getU8(entry, 8), cases[i].type);
        EXPECT_EQ(getI16(entry, 9), cases[i].def);
    }
    std::string unknown = newOptEntry("ZZZZ", 0);
    FindOptDef(unknown);
    EXPECT_EQ(getI16(unknown, 6), 0);
    EXPECT_EQ(getI16(unknown, 9), 32);
}

TEST(ReportOptions, DefaultRecordSkipsTheWfStretchAndTakesTheGlobalOptions) {
    kvtest::Session s;
    fx::loadOptionRows({"AREF 1Y  references", "HEAD 1Y  heading", "-WF-",
                        "SEX  1Y  not in the record", "COMM 1Y  not either", "-END",
                        "LREF 1Y  line references", "SURU 1Y  capitals", "RRUL 2N  rule"});
    fx::Rdf r;
    r.options = {fx::option("AREF", 2), fx::option("REFL", 10)};
    Config.RdfPrefix = "QRK";
    s.writeFile("QRKRPTS.RDF", r.bytes());
    setReportCodes({"ARPT"});
    SysState.LoadAllAtStart = -1;
    SysState.RelStyleBits = 4 + 3;
    LoadRptDef("INITIAL");
    ASSERT_EQ(RetCode, -1);
    const RptOptions& d = OptionCache[0];
    EXPECT_EQ(d.Built, -1);
    EXPECT_EQ(d.RefsOn, 0); // the global option wins over the default yes
    EXPECT_EQ(d.PrintHead, -1);
    EXPECT_EQ(d.ShowSex, 0);
    EXPECT_EQ(d.Comments, 0);
    EXPECT_EQ(d.RefPlacement, 7); // REFL 10 (left and right) with LREF yes
    EXPECT_EQ(d.SurnameStyle, 2);
    EXPECT_EQ(SysState.RelStyleBits, 4 + 1); // line type kept, rule Civil (answer 2, less 1)
    EXPECT_EQ(OptionCache[1].Built, 0);
}

TEST(ReportOptions, RelationshipRuleTakesOnlyTheThreeRules) {
    kvtest::Session s;
    fx::loadOptionRows({"RRUL21  1rule"});
    struct Case {
        int value, bits;
    } cases[] = {{1, 4 + 0}, {3, 4 + 2}, {0, 4 + 1}, {4, 4 + 1}, {9, 4 + 1}};
    for (const Case& c : cases) {
        SysState.RelStyleBits = 4 + 1; // matrilineal, Civil
        std::string entry = newOptEntry("RRUL", c.value);
        FindOptDef(entry);
        RptOptions rec;
        ApplyRptOption(entry, rec);
        EXPECT_EQ(SysState.RelStyleBits, c.bits) << "value " << c.value;
    }
}
