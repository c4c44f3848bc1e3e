// The report reference file across reports: entries and chains of a first and a second
// report, merged references, a report cancelled with Esc, a full file and a damaged one.
#include "engine_fixture.h"
#include "support/filesave.h"

#include "base/state.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reffile.h"
#include "output/reportout.h"
#include "output/rptoptions.h"
#include "platform/bytes.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "support/layoutcheck.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::flush;
using kvtest::refLine;
using kvtest::useRefs;
using kvtest::runReport;

namespace {

std::string refFile(kvtest::EngineSession& s) {
    return s.readFile("REPORTS.REF");
}

RefEntry entryAt(const std::string& b, size_t off) {
    return decodeRefEntry(b.substr(off, RefEntryLen));
}

// The first report: person 3 on line 2, persons 5 and 3 on line 3 of page 1.
void firstReport(kvtest::EngineSession& s) {
    s.reply("Y"); // record references
    ASSERT_EQ(runReport("ARPT",
                        [] {
                            refLine("Anna", {{3, 1}});
                            refLine("Bert and Anna", {{5, 2}, {3, 4}});
                        }),
              1);
}

} // namespace

TEST(ReferenceFile, TwoReportsChainEveryPersonsEntries) {
    kvtest::EngineSession s;
    useRefs(s);
    firstReport(s);
    std::string b = refFile(s);
    RefFileHeader h = decodeRefFileHeader(b);
    EXPECT_EQ(h.Magic, "W");
    EXPECT_EQ(h.Kind, 4);
    EXPECT_EQ(h.State, 0);
    EXPECT_EQ(h.Reports, 1);
    EXPECT_EQ(h.StampYear, 2020);
    EXPECT_EQ(h.Year, kvtest::TodayYear);
    EXPECT_EQ(h.Persons, 2);
    EXPECT_EQ(h.Refs, 3);
    EXPECT_EQ(h.LastPage, 1);
    EXPECT_EQ(h.End, 186);
    RefReportHeader r = decodeRefReportHeader(b.substr(26, RefReportHeaderLen));
    EXPECT_EQ(r.Flags, 3);
    EXPECT_EQ(r.Code, "ARPT");
    EXPECT_EQ(rtrim(r.Title), "Ancestors");
    EXPECT_EQ(r.FirstPage, 1);
    EXPECT_EQ(r.NewPersons, 2);
    EXPECT_EQ(r.Persons, 2);
    EXPECT_EQ(r.Refs, 3);
    EXPECT_EQ(r.End, 186);
    struct Want {
        size_t at;
        int person, page;
        double line;
        int kind, next;
    };
    for (const Want& w :
         {Want{126, 3, 1, 2, 1, 166}, Want{146, 5, 1, 3, 2, 0}, Want{166, 3, 1, 3, 4, 0}}) {
        SCOPED_TRACE(w.at);
        RefEntry e = entryAt(b, w.at);
        EXPECT_EQ(e.Person, w.person);
        EXPECT_EQ(e.Page, w.page);
        EXPECT_EQ(e.Line, w.line);
        EXPECT_EQ(e.Flags, w.kind);
        EXPECT_EQ(e.Next, w.next);
    }

    // The second report is added with a label; its pages go on after the first one's.
    s.reply("Y");
    s.reply("2"); // add to the file
    RefText = "Second";
    ASSERT_EQ(runReport("ARPT", [] { refLine("Anna and Carl", {{3, 1}, {7, 1}}); }), 1);
    EXPECT_EQ(s.outPages().at(0).at(0), "Page 2");
    b = refFile(s);
    h = decodeRefFileHeader(b);
    EXPECT_EQ(h.Reports, 2);
    EXPECT_EQ(h.Persons, 3);
    EXPECT_EQ(h.Refs, 5);
    EXPECT_EQ(h.LastPage, 2);
    EXPECT_EQ(h.End, 186 + 100 + 7 + 40);
    r = decodeRefReportHeader(b.substr(186, RefReportHeaderLen));
    EXPECT_EQ(r.Flags, 3 + 128);
    EXPECT_EQ(b.substr(286, 7), "\x06Second");
    EXPECT_EQ(r.FirstPage, 2);
    EXPECT_EQ(r.NewPersons, 1);
    EXPECT_EQ(r.Persons, 2);
    EXPECT_EQ(entryAt(b, 166).Next, 293); // Anna's chain runs on into the second report
    EXPECT_EQ(entryAt(b, 293).Person, 3);
    EXPECT_EQ(entryAt(b, 293).Page, 2);
    EXPECT_EQ(entryAt(b, 313).Person, 7);
}

TEST(ReferenceFile, MergeModesOfAPersonNamedAgain) {
    struct Case {
        const char* reply; // to XXXXM063: the merge mode plus one
        std::vector<std::pair<int, int>> persons;
        int entries, kind;
    };
    const std::vector<Case> cases = {
        {"1", {{3, 3}, {3, 2}}, 2, 3}, // each kept
        {"2", {{3, 2}, {3, 5}}, 1, 5}, // the later kind
        {"3", {{3, 3}, {3, 2}}, 1, 2}, // the kind of the better rank
        {"3", {{3, 2}, {3, 5}}, 1, 2},
        // A group sheet's own person outranks the same person named as a parent-in-law or a
        // child's spouse later on, and a kind the table does not rank comes last.
        {"3", {{3, 2}, {3, 7}}, 1, 2},
        {"3", {{3, 2}, {3, 9}}, 1, 2},
        {"3", {{3, 9}, {3, 40}}, 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.reply);
        kvtest::EngineSession s;
        useRefs(s);
        s.reply("Y");
        s.reply(c.reply);
        runReport(
            "ARPT", [&] { refLine("Anna twice", c.persons); }, [] { CurOptions.RefMode = -1; });
        const std::string b = refFile(s);
        EXPECT_EQ(decodeRefFileHeader(b).End, 126 + 20 * c.entries);
        EXPECT_EQ(entryAt(b, 126).Flags, c.kind);
        EXPECT_EQ(decodeRefReportHeader(b.substr(26, 100)).Refs, 2);
    }
}

TEST(ReferenceFile, ACancelledReportLeavesTheFileAsItWas) {
    kvtest::EngineSession s;
    useRefs(s);
    firstReport(s);
    const std::string before = refFile(s);

    // Esc at the first page end of a report that named Anna again.
    s.usePaper(40, 12, PrtSingleSide | PrtFormFeed | PrtPageWait);
    s.reply("Y");
    s.reply("2");
    s.reply("\x1b");
    runReport("ARPT", [] {
        for (int i = 0; i < 15; ++i)
            refLine("Anna again", {{3, 1}});
    });
    EXPECT_TRUE(s.wasShown("XXXXM018"));
    const std::string after = refFile(s);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(entryAt(after, 166).Next, 0);

    // The next report is added as if the cancelled one had never been.
    s.usePaper(40, 12);
    s.reply("Y");
    s.reply("2");
    runReport("ARPT", [] { refLine("Anna", {{3, 1}}); });
    const std::string last = refFile(s);
    EXPECT_EQ(decodeRefFileHeader(last).Reports, 2);
    EXPECT_EQ(entryAt(last, 166).Next, 186 + 100);
}

TEST(ReferenceFile, AFullFileRefusesAFurtherReport) {
    kvtest::EngineSession s;
    useRefs(s);
    RefFileHeader h;
    h.State = 0;
    h.Reports = 255;
    h.StampYear = 2020;
    h.StampMonthDay = 101;
    h.StampTime = 900;
    h.LastPage = 255;
    std::string b;
    for (int i = 0; i < 255; ++i) {
        RefReportHeader r;
        r.Code = "ARPT";
        r.FirstPage = r.LastPage = i + 1;
        r.End = 26 + 100 * (i + 1);
        b += encodeRefReportHeader(r);
    }
    h.End = 26 + static_cast<int32_t>(b.size());
    s.writeFile("REPORTS.REF", encodeRefFileHeader(h) + b);
    const std::string before = refFile(s);
    s.reply("Y");
    s.reply("2"); // add, which the one-byte count cannot hold
    s.reply(" ");
    EXPECT_EQ(runReport("ARPT", [] { refLine("Anna", {{3, 1}}); }), 0);
    EXPECT_TRUE(s.wasShown("XXXXM094"));
    EXPECT_EQ(ReplyKey, 27);
    EXPECT_EQ(refFile(s), before);

    // Starting the file anew is still possible.
    s.reply("Y");
    s.reply("1");
    EXPECT_EQ(runReport("ARPT", [] { refLine("Anna", {{3, 1}}); }), 1);
    EXPECT_EQ(decodeRefFileHeader(refFile(s)).Reports, 1);
}

TEST(ReferenceFile, ADamagedOrForeignFileIsReplacedOnlyWhenTheUserAgrees) {
    struct Case {
        const char* name;
        int end, stampYear;
    };
    for (const Case& c :
         {Case{"offsets beyond the file", 5000, 2020}, Case{"another family", 26, 1999}}) {
        SCOPED_TRACE(c.name);
        kvtest::EngineSession s;
        useRefs(s);
        RefFileHeader h;
        h.State = 0;
        h.StampYear = c.stampYear;
        h.StampMonthDay = 101;
        h.StampTime = 900;
        h.End = c.end;
        s.writeFile("REPORTS.REF", encodeRefFileHeader(h));
        s.reply("Y");
        s.reply("N"); // keep it: the report is cancelled
        EXPECT_EQ(runReport("ARPT", [] { refLine("Anna", {{3, 1}}); }), 0);
        EXPECT_TRUE(s.wasShown("XXXXM002"));
        EXPECT_EQ(refFile(s), encodeRefFileHeader(h));
        s.reply("Y");
        s.reply("Y"); // replace it
        EXPECT_EQ(runReport("ARPT", [] { refLine("Anna", {{3, 1}}); }), 1);
        EXPECT_EQ(decodeRefFileHeader(refFile(s)).StampYear, 2020);
        EXPECT_EQ(decodeRefFileHeader(refFile(s)).Reports, 1);
    }
}

TEST(ReferenceFile, EveryRecordTableKeepsItsFieldsBothWays) {
    kvtest::expectRoundTrip(RefFileHeaderLayout, "RefFileHeader");
    kvtest::expectRoundTrip(RefReportHeaderLayout, "RefReportHeader");
    kvtest::expectRoundTrip(RefEntryLayout, "RefEntry");
}

TEST(KilledSave, AReportLeavesTheOldReferenceFileOrTheNewOne) {
    kvtest::EngineSession s;
    useRefs(s);
    kvtest::checkFileSave(s, {"reference file", "REPORTS.REF", [&s](int v) {
                                  s.takeShown();
                                  s.reply("Y"); // record references
                                  if (v == 1) s.reply("2"); // add to the file
                                  s.reply("\x1b");
                                  const int passes = runReport("ARPT", [v] {
                                      refLine("Anna", {{3, 1}});
                                      if (v == 1) refLine("Bert and Carl", {{5, 2}, {7, 1}});
                                  });
                                  if (s.wasShown("XXXXM080")) return kvtest::Other;
                                  return passes == 1 && !s.wasShown("XXXXM030")
                                             ? kvtest::Saved
                                             : kvtest::Failed;
                              }});
}
