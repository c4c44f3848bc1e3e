// Option values of a report: where a value comes from (the report, the global list, the
// RPTOPTS default), the cached option record, values typed in the option grid, and saving
// them into the report definition file.
#include "engine_fixture.h"

#include "base/state.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/bytes.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// The report's option entry of a code, decoded and shown as the run form has it.
std::string& optionEntry(const std::string& code) {
    for (int s : chainSlots(ReportDir[SysState.ReportIndex].OptionHead, OptionLinks))
        if (OptionStore[s].substr(0, 4) == code) {
            FindOptDef(OptionStore[s]);
            FormatOptValue(OptionStore[s]);
            return OptionStore[s];
        }
    throw std::logic_error("no option " + code);
}

std::string shownValue(const std::string& entry) {
    return entry.substr(11, 5);
}

void type(std::string& entry, const std::string& text) {
    entry.replace(11, 5, padTo(text, 5));
}

} // namespace

TEST(ReportOptionValues, ReportThenGlobalThenDefault) {
    kvtest::EngineSession s;
    kvtest::ReportDef r;
    r.options = {{"HEAD", 2}, {"BGPP", 4}};
    s.useReports({r}, {{"FOOT", 2}, {"HEAD", 1}});
    LoadRptDef("TEST");
    ASSERT_EQ(RetCode, -1);
    BuildRptOptions();
    EXPECT_EQ(CurOptions.Built, -1);
    EXPECT_EQ(CurOptions.PrintHead, 0); // the report's own value over the global one
    EXPECT_EQ(CurOptions.PrintFoot, 0); // the global value over the RPTOPTS default yes
    EXPECT_EQ(CurOptions.Comments, 1);  // the RPTOPTS default
    EXPECT_EQ(OutDest.FirstPrinted, 4);

    struct Case {
        const char* code;
        int value, found;
    };
    for (const Case& c : {Case{"HEAD", 2, -1}, Case{"FOOT", 2, -1}, Case{"EVPG", 2, -1},
                          Case{"CMIN", 4, -1}, Case{"ZZZZ", 0, 0}}) {
        SCOPED_TRACE(c.code);
        CurOptions.EvenPages = 77;
        int v = -1;
        GetRptOption(c.code, v);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(Found, c.found);
        EXPECT_EQ(CurOptions.EvenPages, 77); // a default is not applied to the record
    }

    // The record is built once; later runs take it from the cache.
    CurOptions.PrintHead = -1;
    OptionCache[SysState.ReportIndex] = CurOptions;
    BuildRptOptions();
    EXPECT_EQ(CurOptions.PrintHead, -1);
}

TEST(ReportOptionValues, TypedValuesAreCheckedAndShown) {
    struct Case {
        const char* code;
        int before;
        const char* typed;
        bool accepted;
        int value;
        const char* shown;
        const char* mvar; // of the refusal
    };
    const std::vector<Case> cases = {
        {"CMIN", 2, "+3", true, -3, "   +3", ""},     {"CMIN", 2, "120", false, 2, "    2", "99"},
        {"CMIN", 2, "", true, 4, "    4", ""},    // the default
        {"CMIN", 2, "2.5", true, 2, "    2", ""}, // halves to even
        {"BGNP", 1, "+12", true, -12, "  +12", ""},   {"AGE ", 1, "b", true, 3, "    B", ""},
        {"AGE ", 1, "A", false, 1, "    Y", "Y,N,B"}, {"AGE ", 1, "", true, 2, "    N", ""},
        {"APST", 1, "A", true, 4, "    A", ""},
    };
    kvtest::EngineSession s;
    kvtest::ReportDef r;
    r.options = {{"CMIN", 2}, {"BGNP", 1}, {"AGE ", 2}, {"APST", 1}};
    s.useReports({r});
    LoadRptDef("TEST");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " '" + c.typed + "'");
        std::string& e = optionEntry(c.code);
        e.replace(4, 2, optValueText(c.before));
        type(e, c.typed);
        s.msgs().log.clear();
        if (!c.accepted) s.reply(" ");
        CheckOptValue(e);
        EXPECT_EQ(RetCode, c.accepted ? -1 : 0);
        EXPECT_EQ(Chr2ToInt(e.substr(4, 2)), c.value);
        EXPECT_EQ(shownValue(e), c.shown);
        if (!c.accepted) {
            EXPECT_TRUE(s.wasShown(c.code[0] == 'C' ? "XXXXM042" : "XXXXM041"));
            EXPECT_EQ(rtrim(MsgValues.Mvar), c.mvar);
        }
    }
    // The plus form is the negative value, low byte first.
    std::string& e = optionEntry("CMIN");
    type(e, "+3");
    CheckOptValue(e);
    EXPECT_EQ(e.substr(4, 2), std::string("\xfd\xff", 2));
}

TEST(ReportOptionValues, SavingWritesTheValuesInPlaceWithBgppOne) {
    kvtest::EngineSession s;
    kvtest::ReportDef r;
    r.options = {{"BGPP", 5}, {"CMIN", 2}, {"HEAD", 1}};
    r.lines = {{"H00", "heading"}};
    s.useReports({r});
    LoadRptDef("TEST");
    std::string& cmin = optionEntry("CMIN");
    type(cmin, "+3");
    CheckOptValue(cmin);
    ASSERT_EQ(RetCode, -1);
    const std::string before = s.readFile("QRKRPTS.RDF");
    SaveRptOptions();
    EXPECT_EQ(RetCode, -1);
    const std::string after = s.readFile("QRKRPTS.RDF");
    ASSERT_EQ(after.size(), before.size());

    const size_t rec = static_cast<size_t>(ReportDir[SysState.ReportIndex].FilePos - 1);
    EXPECT_EQ(getI16(after, rec + 4), getI16(before, rec + 4) + 1); // change count
    const size_t slots = rec + RptRecordLen;
    EXPECT_EQ(after.substr(slots, 6), std::string("BGPP\x01\x00", 6));
    EXPECT_EQ(after.substr(slots + 6, 6), std::string("CMIN\xfd\xff", 6));
    EXPECT_EQ(after.substr(slots + 12, 6), std::string("HEAD\x01\x00", 6));
    EXPECT_EQ(after.substr(slots + 18), before.substr(slots + 18)); // the lines are untouched

    // Loaded again, the plus form still shows as it was typed.
    SysState.RdfPrefix = "   ";
    LoadRptDef("TEST");
    EXPECT_EQ(shownValue(optionEntry("CMIN")), "   +3");
    EXPECT_EQ(shownValue(optionEntry("BGPP")), "    1");
}

TEST(ReportOptionValues, ARecordThatMovedOnDiskIsNotWritten) {
    kvtest::EngineSession s;
    kvtest::ReportDef r;
    r.options = {{"HEAD", 1}};
    s.useReports({r});
    LoadRptDef("TEST");
    ReportRecs[ReportDir[SysState.ReportIndex].RecSlot].Code = "ELSE";
    const std::string before = s.readFile("QRKRPTS.RDF");
    SaveRptOptions();
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.readFile("QRKRPTS.RDF"), before);
}
