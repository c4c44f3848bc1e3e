// The GEDCOM export of the test family, run from the utility form as a user runs it: the
// whole LDSV55 file against an expected file written by hand, the same file read by an
// independent GEDCOM reader with its 5.5 grammar check, the lines that differ by dialect,
// mixed case, the selection kept, and an earlier file kept when the export fails.
#include "gedfix.h"

#include "base/langtables.h"
#include "base/programentry.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWMsgD.h"
#include "exchange/gedcom.h"
#include "output/frmQRKWUPgm.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "relations/workbuild.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/workfile.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kv;
using kvtest::ExportSession;

namespace {

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines that follow the first line equal to first, as many as given.
std::vector<std::string> after(const std::vector<std::string>& lines, const std::string& first,
                               size_t count) {
    auto it = std::find(lines.begin(), lines.end(), first);
    if (it == lines.end()) return {};
    ++it;
    std::vector<std::string> out;
    for (; it != lines.end() && out.size() < count; ++it)
        out.push_back(*it);
    return out;
}

TEST(GedcomExport, TheLdsv55FileOfTheFamilyIsTheExpectedOne) {
    ExportSession s;
    const std::vector<int> selection = SelFlags;
    const std::vector<std::string> months = MonthNames;
    s.exportAs(1);
    ASSERT_TRUE(s.exists("FAMILY.GED"));
    EXPECT_EQ(s.readFile("FAMILY.GED"), kvtest::exchangeFixture("family-ldsv55.ged"));
    EXPECT_EQ(s.shown(),
              (std::vector<std::string>{"GDCMM004", "GDCMM005", "GDCMM019", "GDCMM011", "GDCMM014",
                                        "GDCMM015", "GDCMM008", "GDCMM009"}));

    // The selection, the month names and the folder are as they were.
    EXPECT_EQ(SelFlags, selection);
    EXPECT_EQ(SelCount, kvtest::Gus - 1);
    EXPECT_EQ(MonthNames, months);
    EXPECT_FALSE(s.exists("QK$PTR1"));
    EXPECT_FALSE(s.exists("QK$PTR2"));
    EXPECT_FALSE(s.exists("FAMILY.GED$"));
    // The run ended its counters; they come back with the Counters button.
    forms::frmQRKWUPgm& f = *frmQRKWUPgm.get();
    EXPECT_FALSE(f.GCStats.Visible());
    EXPECT_TRUE(f.CMDButton[3].Enabled());
    EXPECT_EQ(f.GCValue[1].Text(), " 7");
    EXPECT_EQ(f.GCValue[3].Text(), " 2");
    EXPECT_EQ(f.GCValue[13].Text(), " 117"); // the lines of the file
}

TEST(GedcomExport, AnIndependentReaderReadsTheLdsv55File) {
    if (!kvtest::peerInstalled())
        GTEST_SKIP() << "the Perl module Gedcom (Debian libgedcom-perl) is not installed";
    ExportSession s;
    s.exportAs(1);
    const std::vector<std::string> read = kvtest::peerRead(s.start() + "/FAMILY.GED");
    // The grammar check has nothing to say (no WARN line): user tags (with "_") are all it
    // lets through. The reader puts a blank before the surname.
    const std::vector<std::string> expected = {
        "COUNT 7 2",
        "INDI I1|John Henry /Smith/|5 MAR 1950|Boston|2010|Salem||",
        "INDI I2|Mary /M\xFCller/|1952|Bremen||||",
        "INDI I3|Ann /Smith/|12 JUL 1975||||I1|I2",
        "INDI I4|Bob /Smith/|1977||||I1|I2",
        "INDI I5|Ren\xE9 /Dubois/|1920|||||",
        "INDI I6|Dora /Stra\xDF"
        "er/|1922|||||",
        "INDI I7|Gus /Dubois/|1945||||I5|I6",
        "FAM F1|I1|I2|I3,I4|1 JUN 1974|Boston",
        "FAM F2|I5|I6|I7||",
    };
    EXPECT_EQ(read, expected);
}

TEST(GedcomExport, EachDialectWritesItsOwnForms) {
    const struct {
        int column;
        std::vector<std::string> lines;                                     // lines the file holds
        std::vector<std::pair<std::string, std::vector<std::string>>> runs; // a line and its next
    } cases[] = {
        {2,
         {"1 NAME John Henry/Smith/", "1 FAMC @F1@", "1 DIV "},
         {{"1 CHIL @I3@", {"2 ADOP HUSB", "1 CHIL @I4@"}},
          {"1 MARR ",
           {"2 TYPE Married", "2 DATE 1 JUN 1974", "2 PLAC Boston", "1 DIV ", "2 TYPE Divorced",
            "2 DATE 3 MAR 1990"}},
          {"0 @F1@ FAM ", {"1 HUSB @I1@", "1 WIFE @I2@"}}}},
        // PAFV20: digit dates with "A" for "?", pointers on lines of their own, the child
        // chains reversed (the family lists Bob first, Bob's next sibling is Ann), the
        // adoptive father's line 56.
        {3,
         {"0 @1@INDI ", "2 DATE 19500305A", "0 @1@FAM ", "1 _NMR "},
         {{"1 FAMC ", {"2 RIN @1@", "2 ADOF "}},
          {"1 CHIL ", {"2 PTR @4@"}},
          {"1 SIBL ", {"2 RIN @3@"}},
          // The note's lines stay at the level of its first; a "?" also has its mark line.
          {"1 NOTE JOHN WAS A CARPENTER IN SALEM FOR MOST OF HIS LIFE AND BUILT THE CHURC",
           {"1 CONC H ON THE HILL.    SEE HIS TOOLS", "1 CONT IN C:\\TOOLS."}},
          {"2 DATE 19500305A", {"2 _MRK ?"}},
          {"1 HUSB ", {"2 PTR @1@", "1 WIFE ", "2 PTR @2@"}}}},
        // QRKV1: two-letter tags straight after the level, "Surname, Given", digit dates with
        // the mark, links on the persons, each line of a note whole.
        {4,
         {"0@1@IN ", "1NA Smith, John Henry", "1BD 19500305?", "1BT 0930", "1BP Boston",
          "1DD 20100000", "1CH @3@", "1FA @1@*", "1MO @2@", "1SF @4@", "0@M1@MA ", "1MT Married",
          "1MD 19740601", "1EN Divorced", "1EA 19900303"},
         {{"1NO JOHN WAS A CARPENTER IN SALEM FOR MOST OF HIS LIFE AND BUILT THE CHURCH ON THE "
           "HILL.    SEE HIS TOOLS",
           {"1NC IN C:\\TOOLS."}}}},
        // QRKV2: the own four-letter tags, the father's mark after his pointer.
        {5,
         {"0 @I1@INDI ", "1 FCHI @I3@", "1 FATH @I1@*", "1 MOTH @I2@", "1 NSBF @I4@", "1 FAMS @F1@",
          "1 MTYP Married", "1 ETYP Divorced", "2 DATE 5 Mar 1950"},
         {}},
    };
    for (const auto& c : cases) {
        ExportSession s;
        s.exportAs(c.column);
        const std::vector<std::string> lines = s.lines("FAMILY.GED");
        ASSERT_FALSE(lines.empty()) << "column " << c.column;
        for (const std::string& l : c.lines)
            EXPECT_TRUE(hasLine(lines, l)) << "column " << c.column << ": " << l;
        for (const auto& [first, next] : c.runs)
            EXPECT_EQ(after(lines, first, next.size()), next)
                << "column " << c.column << ": " << first;
        EXPECT_EQ(lines.back(), c.column == 4 ? "0TR " : "0 TRLR ");
    }
}

TEST(GedcomExport, AddressesShortAndLong) {
    const struct {
        bool longAddresses;
        int column;
        std::vector<std::string> lines; // the address, from its first line on
    } cases[] = {
        {false,
         4,
         {"1AD ", "2FR 19800101", "2A1 12 Elm Street", "2CY Salem", "2PR MA", "2PC 01970",
          "2PH 978-555-1234"}},
        {true,
         1,
         {"1 _ADR ", "2 DATE from 1 JAN 1980", "2 ADR1 12 Elm Street", "2 CITY Salem",
          "2 STAE Ontario", "2 POST 01970", "2 CTRY USA", "2 PHON +1 978 5551234"}},
    };
    for (const auto& c : cases) {
        ExportSession s(c.longAddresses);
        s.exportAs(c.column);
        const std::vector<std::string> lines = s.lines("FAMILY.GED");
        std::vector<std::string> got = after(lines, c.lines.front(), c.lines.size() - 1);
        got.insert(got.begin(), c.lines.front());
        EXPECT_EQ(got, c.lines) << "column " << c.column;
    }
}

TEST(GedcomExport, MixedCaseTurnsTextsInCapitals) {
    ExportSession s;
    s.exportAs(1, "1", true);
    const std::vector<std::string> lines = s.lines("FAMILY.GED");
    // Each line of a note is one text, whatever pieces it is written in; a new line starts
    // a new sentence.
    EXPECT_EQ(after(lines, "1 FAMS @F1@", 3),
              (std::vector<std::string>{
                  "1 NOTE John was a carpenter in salem for most of his life and built the churc",
                  "2 CONC h on the hill.    See his tools", "2 CONT In c:\\tools."}));
    EXPECT_TRUE(hasLine(lines, "1 NOTE Married in the church"));
    EXPECT_TRUE(hasLine(lines, "1 NAME Mary/M\xFCller/"));
}

TEST(GedcomExport, ANoteGoesOutAsTyped) {
    const std::string word70 = std::string(70, 'w');
    const struct {
        const char* name;
        std::string typed;
        std::vector<std::string> lines; // after "1 FAMS @F1@"
    } cases[] = {
        {"blanks inside are kept",
         "see    http://example.org/page",
         {"1 NOTE see    http://example.org/page"}},
        {"line breaks, an empty line, a typed backslash",
         "C:\\DOCS\r\n\r\nend",
         {"1 NOTE C:\\DOCS", "2 CONT ", "2 CONT end"}},
        {"a long line is cut inside a word, never beside a blank",
         "behaviour " + word70,
         {"1 NOTE behaviour " + word70.substr(0, 60), "2 CONC " + word70.substr(60)}},
        {"a line of one-letter words has no such place and goes out whole",
         "a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l",
         {"1 NOTE a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportSession s;
        OpenFamilyFile("WRITE");
        ASSERT_EQ(RetCode, -1);
        GetNameRec(kvtest::John);
        PersonBuf.FirstComment = kvtest::addCommentText(1, kvtest::John, c.typed);
        EXPECT_TRUE(PutNameRec());
        CloseFamilyFile();
        s.exportAs(1);
        const std::vector<std::string> lines = s.lines("FAMILY.GED");
        std::vector<std::string> expected = c.lines;
        expected.push_back("1 _ADR ");
        EXPECT_EQ(after(lines, "1 FAMS @F1@", expected.size()), expected);
    }
}

TEST(GedcomExport, AFailedWriteKeepsTheEarlierFile) {
    // A device error, and a full disk, which on a fixed drive ends the export too instead of
    // going on in FAMILY.G00.
    for (int error : {57, 61}) {
        SCOPED_TRACE(error);
        ExportSession s;
        s.writeFile("FAMILY.GED", "earlier");
        injectWriteFault(80, error); // in the person records, after the link passes
        s.exportAs(1, "1", false, "FAMILY", {"Y", "\r", "\r"});
        EXPECT_EQ(s.readFile("FAMILY.GED"), "earlier");
        EXPECT_FALSE(s.exists("FAMILY.GED$"));
        EXPECT_FALSE(s.exists("FAMILY.G00"));
        EXPECT_FALSE(s.exists("FAMILY.G00$"));
        const std::vector<std::string> shown = s.shown();
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), "GDCMM042") != shown.end());
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), "GDCMM010") != shown.end());
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), "GDCMM009") == shown.end());
    }
    ExportSession s;
    s.writeFile("FAMILY.GED", "earlier");

    // A no to "replace it?" ends before anything is written.
    s.msgs().log.clear();
    s.exportAs(1, "1", false, "FAMILY", {"N"});
    EXPECT_EQ(s.readFile("FAMILY.GED"), "earlier");
    EXPECT_TRUE(s.wasShown("GDCMM055"));
    EXPECT_FALSE(s.wasShown("GDCMM011"));
}

TEST(GedcomExport, TheLinkPassesNumberEachFamilyOnceAndSkipPersonsNotExported) {
    // Mary marries Gus too: that family is met first through Mary, the wife, and later
    // through Gus.
    ExportSession s;
    kvtest::addMarriage(kvtest::Gus, kvtest::Mary, 2000);
    s.exportAs(1);
    std::vector<std::string> lines = s.lines("FAMILY.GED");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("0 @F", 0) == 0; }),
              3);
    // Mary's families in the order of her chain, which keeps the later marriage first.
    EXPECT_EQ(
        after(lines, "1 RIN 2", 7),
        (std::vector<std::string>{"1 NAME Mary/M\xFCller/", "1 SEX F", "1 BIRT ", "2 DATE 1952",
                                  "2 PLAC Bremen", "1 FAMS @F2@", "1 FAMS @F1@"}));
    EXPECT_EQ(after(lines, "0 @F2@ FAM ", 2),
              (std::vector<std::string>{"1 HUSB @I7@", "1 WIFE @I2@"}));
    EXPECT_EQ(after(lines, "2 DATE 1945", 2),
              (std::vector<std::string>{"1 FAMC @F3@", "1 FAMS @F2@"}));
    EXPECT_EQ(after(lines, "0 @F3@ FAM ", 1), std::vector<std::string>{"1 _NMR "});
    if (kvtest::peerInstalled()) {
        const std::vector<std::string> read = kvtest::peerRead(s.start() + "/FAMILY.GED");
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read.front(), "COUNT 7 3") << "no complaint of the grammar check comes first";
    }

    // Without Ann the first child of John and Mary is Bob, now @I3@; Bob's next sibling,
    // Eve, is not exported, so he has none.
    ExportSession t;
    SelFlags[kvtest::Ann] = 0;
    --SelCount;
    t.exportAs(5);
    lines = t.lines("FAMILY.GED");
    EXPECT_TRUE(hasLine(lines, "1 FCHI @I3@"));
    EXPECT_EQ(after(lines, "1 NAME Bob/Smith/", 5),
              (std::vector<std::string>{"1 SEX M", "1 BIRT ", "2 DATE 1977", "1 FATH @I1@",
                                        "1 MOTH @I2@"}));
    EXPECT_FALSE(hasLine(lines, "1 NAME Ann/Smith/"));
}

TEST(GedcomExport, ChildrenOfParentsLeftOutStaySiblings) {
    // Without John and Mary, Ann and Bob (now @I1@ and @I2@) are children of a family without
    // partners, which keeps them siblings.
    ExportSession s;
    SelFlags[kvtest::John] = SelFlags[kvtest::Mary] = 0;
    SelCount -= 2;
    s.exportAs(1);
    const std::vector<std::string> lines = s.lines("FAMILY.GED");
    EXPECT_EQ(after(lines, "0 @F1@ FAM ", 3),
              (std::vector<std::string>{"1 _NMR ", "1 CHIL @I1@", "1 CHIL @I2@"}));
    EXPECT_EQ(after(lines, "2 DATE 1977", 1), std::vector<std::string>{"1 FAMC @F1@"});
    if (kvtest::peerInstalled()) {
        const std::vector<std::string> read = kvtest::peerRead(s.start() + "/FAMILY.GED");
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read.front(), "COUNT 5 2") << "no complaint of the grammar check comes first";
        EXPECT_TRUE(hasLine(read, "FAM F1|||I1,I2||"));
    }
}

TEST(GedcomExport, TheWorkFileOrderNumbersItsPersonsFirstThenTheOthersById) {
    ExportSession s;
    // René's descendants: René and Gus.
    WorkHeader.MaxGL = 0;
    WorkHeader.MaxLevel = 20;
    WorkHeader.Options = 1;
    RWRKBuild(2, kvtest::Rene, 0, 0);
    ASSERT_EQ(RetCode, -1) << "the work file was not built";
    s.msgs().log.clear();
    s.exportAs(1, "2");
    const std::vector<std::string> lines = s.lines("FAMILY.GED");
    const std::pair<const char*, const char*> numbers[] = {{"0 @I1@ INDI ", "1 RIN 6"},
                                                           {"0 @I2@ INDI ", "1 RIN 8"},
                                                           {"0 @I3@ INDI ", "1 RIN 1"},
                                                           {"0 @I7@ INDI ", "1 RIN 7"}};
    for (const auto& [record, id] : numbers)
        EXPECT_EQ(after(lines, record, 1), std::vector<std::string>{id}) << record;
    EXPECT_TRUE(s.wasShown("XXXXM064"));
}

TEST(GedcomExport, TheFullFileIsEveryPersonAlsoThoseEnteredSinceItWasChosen) {
    ExportSession s;
    SelFlags.assign(1, 0); // the full file, chosen while the family file was empty
    SelCount = 0;
    SelKind = 0;
    s.exportAs(1);
    EXPECT_TRUE(hasLine(s.lines("FAMILY.GED"), "1 _IND 8"));
    EXPECT_EQ(SelCount, 0);
}

TEST(GedcomExport, EscAtAnyQuestionEndsTheRunWithoutAFile) {
    // The replies up to the Esc; the order question asks again after a 4.
    const std::vector<std::vector<std::string>> cases = {
        {"4", "\x1B"}, {"1", "\x1B"}, {"1", "1", "\x1B"}};
    for (const auto& replies : cases) {
        ExportSession s;
        const std::vector<std::string> months = MonthNames;
        UtilityCode = "GDCM";
        ReportCode = "GDEX";
        callProgramEntry("GDCM", "INIT");
        for (const std::string& r : replies)
            s.reply(r);
        headless::click(frmQRKWUPgm->CMDButton[2]);
        EXPECT_FALSE(s.exists("FAMILY.GED"));
        EXPECT_FALSE(s.exists("QK$PTR1"));
        EXPECT_EQ(MonthNames, months);
        EXPECT_FALSE(frmQRKWUPgm->CMDButton[3].Enabled()) << "a run ended with Esc";
    }
    // Esc in the header dialog and Cancel in the file locator.
    for (int which = 0; which < 2; ++which) {
        ExportSession s;
        UtilityCode = "GDCM";
        ReportCode = "GDEX";
        callProgramEntry("GDCM", "INIT");
        for (const char* r : {"1", "1", "N"})
            s.reply(r);
        headless::expectModal("frmQRKWMsgD", [which](Form&) {
            if (which == 0)
                headless::pressKey(vbKeyEscape);
            else
                headless::click(frmQRKWMsgD->cmdOK[0]);
        });
        if (which == 1)
            headless::expectModal("frmQRKWFile",
                                  [](Form&) { headless::click(frmQRKWFile->cmdButton[1]); });
        headless::click(frmQRKWUPgm->CMDButton[2]);
        EXPECT_FALSE(s.exists("FAMILY.GED"));
        EXPECT_FALSE(s.exists("FAMILY.GED$"));
        EXPECT_FALSE(s.exists("QK$PTR2"));
    }
}

TEST(GedcomExport, NoSelectionWritesNothing) {
    ExportSession s;
    SelFlags.assign(kvtest::Gus + 1, 0);
    SelCount = 0;
    UtilityCode = "GDCM";
    ReportCode = "GDEX";
    callProgramEntry("GDCM", "INIT");
    s.reply("\r");
    headless::click(frmQRKWUPgm->CMDButton[2]);
    EXPECT_EQ(s.shown(), std::vector<std::string>{"No records have been selected..."});
    EXPECT_FALSE(s.exists("FAMILY.GED"));
}

} // namespace
