// Report text variables: substitution in both modes, named texts, field parts, address lines,
// fills and column jumps, and the left, centre and right parts of heading lines.
#include "engine_fixture.h"
#include "fixtures.h"

#include "base/state.h"
#include "output/pageengine.h"
#include "output/rptdefs.h"
#include "output/rptvars.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

void loadVarsReport(kvtest::EngineSession& s) {
    kvtest::ReportDef r;
    r.title = "Test Report";
    r.texts = {{"NOTE", "by [SETUP]"}, {"LOOP", "[LOOP]"}, {"CHAIN", "[NOTE]!"}};
    r.fields = {fx::field("01010", 20, "Name", "Name of person", "NAME")};
    s.useReports({r});
    LoadRptDef("TEST");
    ASSERT_EQ(RetCode, -1);
    CurPage.TextWidth = 70;
    CurPage.PageNo = 7;
    CurPage.LineNo = 12;
    MsgValues.SetupName = fixed("SMITHS", 8);
    MsgValues.Nvar2 = -5;
    OwnerLines[1] = "Ann Smith";
}

} // namespace

TEST(ReportVariables, SubstitutionInBothModes) {
    struct Case {
        int mode;
        const char* text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {1, "[PAGE]/[LINE] of [RPTNAME]", "7/12 of Test Report"},
        {0, "[PAGE]/[LINE] of [RPTNAME]", "[PAGE]/[LINE] of Test Report"},
        {1, "[NVAR2] [SETUP] [WHAT]", "-5 SMITHS [WHAT]"},
        {1, "[.RS =]", std::string(70, '=')},
        {1, "[.RS ]|", "|"}, // an empty text fills nothing
        {1, "[.RS3 ab]|[.RS2 -=]", "ababab|-=-="},
        {1, "[.RSab]", "[.RSab]"},
        {1, "[.PP10]X", "         X"},
        {0, "[.PP10]X", "[.PP10]X"},
        {1, "[.AL1], [.AL9]", "Ann Smith, [.AL9]"},
        {1, "[.RFL 01010]/[.RFA 01010]/[.RFH 01010]", "Name of person/Name/NAME"},
        {1, "[.RFQ 01010] [.RFL 99999]", "[.RFQ 01010] [.RFL 99999]"},
        {0, "[.RV NOTE]", "by [SETUP]"},
        {1, "[.RV NOTE]", "by SMITHS"},
        {1, "[CHAIN]", "by SMITHS!"}, // named texts within named texts, pass after pass
        {0, "[NOTE]", "[NOTE]"},
        {1, "[LOOP]", "[LOOP]"},
        {1, "[PAGE] and [unclosed [PAGE]", "7 and [unclosed [PAGE]"},
    };
    kvtest::EngineSession s;
    loadVarsReport(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string t = padTo(c.text, 80);
        SubstRptVars(t, c.mode);
        EXPECT_EQ(t.size(), 80u);
        EXPECT_EQ(rtrim(t), c.expected);
    }
}

TEST(ReportVariables, HeadingLinesPlaceLeftCentreAndRight) {
    struct Case {
        const char* line;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Word<<[PAGE]>>", "Word     7"},
        {"Left<<Mid>>Right", "Left    Mid    Right"},
        {"Only left>>dropped", "Only left"},
        {"<<centre", "       centre"},
        {"AAAAAAAAAAAA<<BBBBBBBB>>", "AAAAABBBBBBBB"}, // the centre is placed last
        {"<<>>Right", "               Right"},
    };
    kvtest::EngineSession s;
    loadVarsReport(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = padTo(c.line, 40);
        FormatHeadLine(line, 20);
        EXPECT_EQ(line.size(), 20u);
        EXPECT_EQ(rtrim(line), c.expected);
    }
}
