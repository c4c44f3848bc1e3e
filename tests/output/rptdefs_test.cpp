// The report definition store: loading all, the global entries only or single setups,
// lookups by setup code, freeing, the language tables, and files that are refused.
#include "fixtures.h"

#include "base/langtables.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/rptdefs.h"
#include "output/rptfile.h"
#include "output/rptoptions.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "support/layoutcheck.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kv;

namespace {

const std::vector<std::string> GermanMonths = {
    "00",     "01Januar", "02Februar",   "03Maerz",   "04April",    "05Mai",      "06Juni",
    "07Juli", "08August", "09September", "10Oktober", "11November", "12Dezember", "13Ja"};

fx::Rdf sample() {
    fx::Rdf r;
    r.tables = {fx::table("MONTHS", GermanMonths),
                fx::table("GENDER", {"1MMann", "2FFrau", "3UUnbekannt"}),
                fx::table("OTHER", {"read past"}),
                fx::table("REFERENC", {"03Spouse", "00Nothing", "01Entry", "09Beyond"}),
                fx::table("RELATION", {"01NR Unrelated", "02SLFSelf"})};
    r.texts = {fx::text("COPYRITE", "global notice"), fx::text("BLANKPG", "blank page")};
    r.fields = {fx::field("01010", 20, "Nm", "Name", "NAME"),
                fx::field("09000", 5, "G", "Global", "GLB")};
    r.options = {fx::option("AREF", 2)};
    fx::Report a;
    a.code = "ARPT";
    a.title = "Ancestors";
    a.options = {fx::option("DWTH", 5)};
    a.lines = {fx::line("H01", "[DATE] heading"), fx::line("T49", "Title")};
    a.texts = {fx::text("COPYRITE", "own notice")};
    a.fields = {fx::field("01010", 30, "N", "Own name", "OWN")};
    fx::Report d;
    d.code = "DRPT";
    d.noRecord = true;
    fx::Report x;
    x.code = "XTRA";
    x.title = "Not in the init file";
    r.reports = {a, d, x};
    return r;
}

void start(kvtest::Session& s, const std::string& bytes, int loadAllAtStart) {
    Config.RdfPrefix = "QRK";
    s.writeFile("QRKRPTS.RDF", bytes);
    setReportCodes({"ARPT", "DRPT", "GRPT"});
    SysState.LoadAllAtStart = loadAllAtStart;
    AnswerKeys = {chr(2), "Y", "N"};
}

std::vector<std::string> lineTexts(int dirSlot) {
    std::vector<std::string> out;
    for (int s : chainSlots(ReportDir[dirSlot].LineHead, LineLinks))
        out.push_back(LineStore[s]);
    return out;
}

std::vector<std::string> optionCodes(int dirSlot) {
    std::vector<std::string> out;
    for (int s : chainSlots(ReportDir[dirSlot].OptionHead, OptionLinks))
        out.push_back(OptionStore[s].substr(0, 4) + "=" +
                      std::to_string(Chr2ToInt(OptionStore[s].substr(4, 2))));
    return out;
}

} // namespace

TEST(ReportDefinitions, InitialLoadOfEverything) {
    kvtest::Session s;
    start(s, sample().bytes(), -1);
    s.reply(" "); // XXXXM038 for XTRA
    // A family file left open is closed by the load.
    SysState.FamilyOpen = -1;
    openFile("family.nam", OpenMode::Binary, 3);

    LoadRptDef("INITIAL");

    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(LoadAll, -1);
    EXPECT_EQ(SysState.ReportIndex, 0);
    EXPECT_EQ(SysState.RdfPrefix, "QRK");
    EXPECT_EQ(s.shown(), std::vector<std::string>{"XXXXM038"});
    EXPECT_EQ(rtrim(MsgValues.Mvar), "XTRA");
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(SysState.FamilyOpen, 0);

    EXPECT_EQ(ReportDir[1].Loaded, -1);
    EXPECT_EQ(rtrim(ReportRecs[ReportDir[1].RecSlot].Title), "Ancestors");
    EXPECT_EQ(lineTexts(1), (std::vector<std::string>{"H01[DATE] heading", "T49Title"}));
    EXPECT_EQ(optionCodes(1), std::vector<std::string>{"DWTH=5"});
    EXPECT_EQ(OptionStore[ReportDir[1].OptionHead].size(), 11u);
    EXPECT_EQ(optionCodes(0), std::vector<std::string>{"AREF=2"});
    EXPECT_EQ(OptionList.Count, 2);
    // A setup without a record is skipped, one missing from the file has no position.
    EXPECT_EQ(ReportDir[2].Loaded, 0);
    EXPECT_EQ(ReportDir[3].FilePos, 0);

    std::vector<std::string> months{"14"};
    months.insert(months.end(), GermanMonths.begin(), GermanMonths.end());
    EXPECT_EQ(MonthNames, months);
    EXPECT_EQ(GenderNames[2], "2FFrau");
    EXPECT_EQ(RelationNames[0], "2");
    // REFERENC entries land by their own numbers; 00 and numbers above the count are dropped.
    EXPECT_EQ(RefKindNames, (std::vector<std::string>{"4", "Entry", "", "Spouse", ""}));
}

TEST(ReportDefinitions, LookupsTakeTheReportsOwnEntryBeforeTheGlobalOne) {
    kvtest::Session s;
    start(s, sample().bytes(), -1);
    s.reply(" ");
    LoadRptDef("INITIAL");
    int i = 0;
    SysState.ReportIndex = 1;
    FindRptText("COPYRITE", i);
    EXPECT_EQ(Found, -1);
    EXPECT_EQ(NamedTexts[i], "own notice");
    FindRptText("BLANKPG", i);
    EXPECT_EQ(NamedTexts[i], "blank page");
    FindRptField("01010", i);
    EXPECT_EQ(fieldPart(i, 'L'), "Own name");
    EXPECT_EQ(FieldEntries[i].Width, 30);
    FindRptField("09000", i);
    EXPECT_EQ(fieldPart(i, 'A') + "|" + fieldPart(i, 'L') + "|" + fieldPart(i, 'H'),
              "G|Global|GLB");
    FindRptText("NOSUCH", i);
    EXPECT_EQ(Found, 0);
    EXPECT_EQ(i, 0);
    // Without a current report only the global chain counts.
    SysState.ReportIndex = 0;
    FindRptText("COPYRITE", i);
    EXPECT_EQ(NamedTexts[i], "global notice");
    FindRptField("01010", i);
    EXPECT_EQ(fieldPart(i, 'L'), "Name");
}

TEST(ReportDefinitions, SingleSetupsLoadOnRequest) {
    kvtest::Session s;
    start(s, sample().bytes(), 0);
    s.reply(" ");
    LoadRptDef("INITIAL");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(LoadAll, 0);
    EXPECT_EQ(ReportDir[1].Loaded, 0);
    EXPECT_NE(ReportDir[0].TextHead, 0);

    LoadRptDef("ARPT");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(SysState.ReportIndex, 1);
    EXPECT_EQ(rtrim(CurReport.Title), "Ancestors");
    EXPECT_EQ(CurReport.Msg1, "R001");

    // Asked again, the setup comes from memory: the file is not needed any more.
    killFile(rdfFileName());
    CurReport = RptRecord{};
    LoadRptDef("ARPT");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(rtrim(CurReport.Title), "Ancestors");

    // A directory entry without a record gives the built-in record.
    LoadRptDef("DRPT");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(SysState.ReportIndex, 2);
    EXPECT_EQ(rtrim(CurReport.Title), "*** DRPT ***");
    EXPECT_EQ(CurReport.Msg1 + CurReport.Msg2 + CurReport.Msg3 + CurReport.Msg4 + CurReport.Msg5,
              "M015M016M017M018M019");
    EXPECT_EQ(CurReport.OptionCount + CurReport.LineCount + CurReport.TextCount +
                  CurReport.FieldCount,
              0);

    s.reply(" ");
    LoadRptDef("ZZZZ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.wasShown("XXXXM039"));
    EXPECT_EQ(rtrim(MsgValues.Mvar), "ZZZZ");
    EXPECT_EQ(SysState.ReportIndex, 2);
}

TEST(ReportDefinitions, ChangedPrefixRebuildsTheStoreFromTheOtherFile) {
    kvtest::Session s;
    start(s, sample().bytes(), 0);
    s.reply(" ");
    LoadRptDef("INITIAL");
    fx::Rdf other = sample();
    other.reports[0].title = "Vorfahren";
    other.reports.pop_back();
    s.writeFile("DEURPTS.RDF", other.bytes());
    Config.RdfPrefix = "DEU";
    LoadRptDef("ARPT");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(SysState.RdfPrefix, "DEU");
    EXPECT_EQ(rtrim(CurReport.Title), "Vorfahren");
}

TEST(ReportDefinitions, FreedEntriesGoBackToTheFreeChainsForReuse) {
    kvtest::Session s;
    start(s, sample().bytes(), 0);
    s.reply(" ");
    LoadRptDef("INITIAL");
    LoadRptDef("ARPT");
    const std::vector<int> lines = chainSlots(ReportDir[1].LineHead, LineLinks);
    const int globalOptions = 1;

    ReportDir[1].ChangeCount = -1; // edited options not yet saved stay
    RetCode = 0;
    FreeRptDef("ARPT");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(ReportDir[1].Loaded, -1);

    ReportDir[1].ChangeCount = 0;
    FreeRptDef("ARPT");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(ReportDir[1].Loaded, 0);
    EXPECT_EQ(ReportDir[1].RecSlot, 0);
    EXPECT_EQ(ReportDir[1].LineHead + ReportDir[1].OptionHead + ReportDir[1].TextHead +
                  ReportDir[1].FieldHead,
              0);
    EXPECT_EQ(OptionList.Count, globalOptions);

    LoadRptDef("ARPT");
    std::vector<int> again = chainSlots(ReportDir[1].LineHead, LineLinks);
    std::sort(again.begin(), again.end());
    std::vector<int> before = lines;
    std::sort(before.begin(), before.end());
    EXPECT_EQ(again, before);
    EXPECT_EQ(lineTexts(1), (std::vector<std::string>{"H01[DATE] heading", "T49Title"}));

    // With everything loaded at start nothing is ever freed.
    SysState.LoadAllAtStart = -1;
    RetCode = 0;
    FreeRptDef("ARPT");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(ReportDir[1].Loaded, -1);
}

TEST(ReportDefinitions, VersionZeroIgnoresTheGlobalOptionWordAndReadsTheDirectoryAt22) {
    kvtest::Session s;
    fx::Rdf r = sample();
    r.version = 0;
    r.reports.pop_back();
    start(s, r.bytes(), -1);
    LoadRptDef("INITIAL");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(RdfHeader.GlobalOptions, 0);
    EXPECT_EQ(ReportDir[0].OptionHead, 0);
    EXPECT_EQ(rtrim(ReportRecs[ReportDir[1].RecSlot].Title), "Ancestors");
    EXPECT_EQ(GenderNames[1], "1MMann");
}

TEST(ReportDefinitions, RefusedFilesLeaveAnEmptyStoreWithBuiltInRecordsAndMonthNames) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> replies;
        std::vector<std::string> shown;
    };
    fx::Rdf one = sample();
    one.reports.pop_back();
    std::string good = one.bytes();
    std::string badMagic = good, negative = good, tooMany = good, newer = good;
    badMagic[0] = 'X';
    putI16(negative, 10, -1); // fields of all reports
    putI16(tooMany, 4, 500);  // directory entries the file cannot hold
    newer[3] = 2;
    const std::vector<Case> cases = {
        {"wrong magic", badMagic, {" "}, {"XXXXM085"}},
        {"negative total", negative, {" "}, {"XXXXM085"}},
        {"directory past the end", tooMany, {" "}, {"XXXXM085"}},
        {"newer version refused", newer, {"N"}, {"XXXXM037"}},
        {"missing file, Esc", "", {"\x1b"}, {"XXXXM030"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::Session s;
        start(s, c.bytes, -1);
        if (c.bytes.empty()) killFile(rdfFileName());
        for (auto& r : c.replies)
            s.reply(r);
        LoadRptDef("INITIAL");
        EXPECT_EQ(s.shown(), c.shown);
        EXPECT_EQ(RetCode, -1);
        EXPECT_EQ(RdfHeader.Magic, "NEW");
        EXPECT_EQ(ReportDir[1].FilePos, 0);
        EXPECT_EQ(openCount(), 0);
        ASSERT_EQ(MonthNames.size(), 15u);
        EXPECT_EQ(MonthNames[2], "01January");
        LoadRptDef("ARPT");
        EXPECT_EQ(rtrim(CurReport.Title), "*** ARPT ***");
    }
}

TEST(ReportDefinitions, NewerVersionAcceptedOnYes) {
    kvtest::Session s;
    fx::Rdf one = sample();
    one.reports.pop_back();
    std::string newer = one.bytes();
    newer[3] = 3;
    start(s, newer, -1);
    s.reply("Y");
    LoadRptDef("INITIAL");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(RdfHeader.Version, 3);
    EXPECT_EQ(ReportDir[1].Loaded, -1);
}

TEST(ReportDefinitions, FileCutShortInARecordLeavesThatReportUnloaded) {
    kvtest::Session s;
    fx::Rdf one = sample();
    one.reports.pop_back();
    std::string bytes = one.bytes();
    start(s, bytes.substr(0, bytes.size() - 5), -1);
    s.reply(" ");
    LoadRptDef("INITIAL");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.shown(), std::vector<std::string>{"XXXXM040"});
    EXPECT_EQ(MsgValues.Nvar1, ErrInputPastEnd);
    EXPECT_EQ(rtrim(MsgValues.Mvar), "INITIAL");
    EXPECT_EQ(ReportDir[1].Loaded, 0);
    EXPECT_EQ(ReportDir[1].LineHead + ReportDir[1].OptionHead + ReportDir[1].TextHead +
                  ReportDir[1].FieldHead,
              0);
    EXPECT_EQ(OptionList.Count, 1);
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(MonthNames.size(), 15u);
}

TEST(ReportDefinitions, ShortMonthTableFallsBackToEnglish) {
    kvtest::Session s;
    fx::Rdf r;
    r.tables = {fx::table("MONTHS", {"00", "01Jan", "02Feb"})};
    start(s, r.bytes(), -1);
    LoadRptDef("INITIAL");
    EXPECT_EQ(RetCode, -1);
    ASSERT_EQ(MonthNames.size(), 15u);
    EXPECT_EQ(MonthNames[0], "14");
    EXPECT_EQ(MonthNames[13], "12December");
    EXPECT_EQ(MonthNames[14], "13Yes");
}

TEST(ReportDefinitions, ARecordStartingPastByte32767Loads) {
    kvtest::Session s;
    fx::Rdf r = sample();
    // The first report's texts push the next record's start beyond the signed 16-bit range.
    for (int i = 0; i < 200; ++i)
        r.reports[0].texts.push_back(fx::text("T" + std::to_string(i), std::string(200, 'x')));
    fx::Report g;
    g.code = "GRPT";
    g.title = "Far into the file";
    r.reports.push_back(g);
    const std::string bytes = r.bytes();
    ASSERT_GT(bytes.size(), 40000u);
    start(s, bytes, 0);
    s.reply(" ");
    LoadRptDef("INITIAL");
    ASSERT_EQ(RetCode, -1);
    LoadRptDef("GRPT");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(rtrim(CurReport.Title), "Far into the file");
}

TEST(ReportDefinitions, EveryRecordTableOfTheFileKeepsItsFieldsBothWays) {
    kvtest::expectRoundTrip(RptFileHeaderLayout, "RptFileHeader");
    kvtest::expectRoundTrip(RptDirEntryLayout, "RptDirEntry");
    kvtest::expectRoundTrip(RptTableHeadLayout, "RptTableHead");
    kvtest::expectRoundTrip(RptRecordLayout, "RptRecord");
    kvtest::expectRoundTrip(RptTextLayout, "RptText");
    kvtest::expectRoundTrip(RptFieldLayout, "RptField");
}
