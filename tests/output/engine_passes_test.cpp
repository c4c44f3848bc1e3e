// Passes over one open output: strips of a wide report on the printer, asked for or all at
// once, never on a text file; and word wrapping and comment chains of the report output.
#include "engine_fixture.h"

#include "base/state.h"
#include "output/labels.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "output/reportout.h"
#include "output/rptoptions.h"
#include "platform/headless/printer_headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::flush;
using kvtest::runReport;

namespace {

const std::string WideLine = std::string(80, 'A') + std::string(80, 'B') + std::string(40, 'C');

kvtest::ReportDef wideReport(int apst) {
    kvtest::ReportDef r;
    r.width = 200;
    r.options = {{"APST", apst}};
    return r;
}

std::vector<std::string> stripQuestions(kvtest::EngineSession& s) {
    std::vector<std::string> out;
    for (auto& m : s.msgs().log)
        if (m.code == "XXXXM007") out.push_back(m.text);
    return out;
}

} // namespace

TEST(ReportPasses, WideReportPrintsInStripsOnThePrinter) {
    struct Case {
        int apst;
        std::vector<std::string> replies;
        int passes;
        size_t questions;
    };
    for (const Case& c : {Case{1, {"Y", "Y"}, 3, 2}, Case{4, {}, 3, 0}, Case{1, {"A"}, 3, 1},
                          Case{1, {"N"}, 1, 1}}) {
        SCOPED_TRACE("APST " + std::to_string(c.apst) + ", " + std::to_string(c.passes));
        kvtest::EngineSession s;
        s.usePaper(80, 12);
        s.toPrinter();
        s.useReports({wideReport(c.apst)});
        for (auto& r : c.replies)
            s.reply(r);
        EXPECT_EQ(runReport("TEST", [] { flush(WideLine); }), c.passes);
        const auto questions = stripQuestions(s);
        ASSERT_EQ(questions.size(), c.questions);
        if (c.questions >= 1) {
            EXPECT_NE(questions[0].find("column 80?"), std::string::npos);
        }
        if (c.questions >= 2) {
            EXPECT_NE(questions[1].find("column 160?"), std::string::npos);
        }

        const PrintedDoc& doc = headlessPrinter().lastDoc();
        EXPECT_TRUE(doc.Ended);
        ASSERT_EQ(doc.Pages.size(), static_cast<size_t>(c.passes));
        const std::string strips[] = {std::string(80, 'A'), std::string(80, 'B'),
                                      std::string(40, 'C')};
        for (int p = 0; p < c.passes; ++p)
            EXPECT_EQ(doc.Pages[p].Lines.at(0), strips[p]) << "pass " << p + 1;
        EXPECT_EQ(OutDest.NextPass, 0);
        EXPECT_EQ(OutDest.OpenMark, std::string(1, '\0'));
    }
}

// With margins every strip keeps the left margin and prints the columns between the
// margins; the heading with its page number is placed over each strip, while title lines
// (column headings) run with the body.
TEST(ReportPasses, EveryStripKeepsTheMarginHeadingAndPageNumber) {
    kvtest::EngineSession s;
    s.usePaper(80, 12);
    CurPrinter.InsideMargin = CurPrinter.OutsideMargin = 50;
    s.toPrinter();
    kvtest::ReportDef r = wideReport(4);
    r.lines = {{"H00", "Wide<<Page [PAGE]>>"}, {"T00", WideLine}};
    s.useReports({r});
    const std::string body = std::string(70, 'a') + std::string(70, 'b') + std::string(60, 'c');
    EXPECT_EQ(runReport("TEST", [&] { flush(body); }), 3);
    const PrintedDoc& doc = headlessPrinter().lastDoc();
    ASSERT_EQ(doc.Pages.size(), 3u);
    const std::string margin(5, ' ');
    const std::string titles[] = {std::string(70, 'A'), std::string(10, 'A') + std::string(60, 'B'),
                                  std::string(20, 'B') + std::string(40, 'C')};
    for (size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE("strip " + std::to_string(p + 1));
        const auto& lines = doc.Pages[p].Lines;
        ASSERT_GE(lines.size(), 3u);
        // The page number centred over the strip.
        EXPECT_EQ(lines[0], margin + "Wide" + std::string(27, ' ') + "Page 1");
        EXPECT_EQ(lines[1], margin + titles[p]);
        EXPECT_EQ(lines[2], margin + body.substr(70 * p, 70));
        for (const std::string& l : lines)
            EXPECT_LE(l.size(), 75u) << l;
    }
}

TEST(ReportPasses, ATextFileNeverRepeatsForStrips) {
    kvtest::EngineSession s;
    s.usePaper(80, 12);
    s.useReports({wideReport(4)});
    EXPECT_EQ(runReport("TEST", [] { flush(WideLine); }), 1);
    std::string fill;
    for (int i = 0; i < 11; ++i)
        fill += "\r\n";
    EXPECT_EQ(s.out(), WideLine + "\r\n" + fill + "\f");
    EXPECT_EQ(rtrim(FileNames[14]), "OUT.TXT");
}

TEST(ReportPasses, WrappedTextBreaksAtBlanksAndPunctuation) {
    struct Case {
        int cont;
        const char* text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {5, "Anna Maria, born in Springfield.", {"Anna Maria, born in", "    Springfield."}},
        {1, "Supercalifragilisticexpialidocious", {"Supercalifragilistic", "expialidocious"}},
        {1, "aaaa bbbb cccc dddd,eeee", {"aaaa bbbb cccc dddd,", "eeee"}},
        {1, "  ,;. ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        kvtest::EngineSession s;
        s.usePaper(20, 12);
        s.useReports({kvtest::ReportDef{}});
        runReport("TEST", [&] {
            CurPage.LineLen = 1;
            CurPage.ContIndent = c.cont;
            WrapBuf = padTo(c.text, WrapBuf.size());
            WrapText();
            FlushLine();
        });
        auto page = s.outPages().at(0);
        page.resize(c.lines.size());
        EXPECT_EQ(page, c.lines);
    }
}

namespace {

// Comment records of a new family file, chained in order; the first one's number.
int commentChain(const std::vector<std::string>& texts) {
    std::vector<int> ids;
    for (size_t i = 0; i < texts.size(); ++i) {
        MiscRecId.Kind = chr(KindComment);
        GetMiscRec(0);
        ids.push_back(MiscRecId.Id);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        GetMiscRec(ids[i]);
        CommentBuf.Text = padTo(texts[i], 38);
        CommentBuf.Next = i + 1 < ids.size() ? ids[i + 1] : 0;
        EXPECT_TRUE(PutMiscRec());
    }
    return ids.empty() ? 0 : ids[0];
}

} // namespace

TEST(ReportPasses, CommentChainsJoinRecordsAndHandleBracesAndBreaks) {
    struct Case {
        const char* name;
        int brkt; // 0 as stored, 1 braces blanked, 2 braced text hidden
        std::vector<std::string> records;
        std::vector<std::string> lines;
    };
    const std::string filler = "Family papers: see the blue box: Genea"; // 38 characters
    const std::vector<Case> cases = {
        {"joined", 0, {filler, "logy notes."}, {"Notes: " + filler + "logy notes."}},
        {"blank at 38", 0, {"Two words", "apart"}, {"Notes: Two words apart"}},
        {"hidden", 2, {"word1 {secret} word2"}, {"Notes: word1   word2"}},
        {"shown", 1, {"word1 {secret} word2"}, {"Notes: word1  secret  word2"}},
        {"hidden over records", 2, {"keep {this goes", "and this} back"}, {"Notes: keep   back"}},
        {"break", 0, {"Short\\Next line"}, {"Notes: Short", "Next line"}},
        {"typed backslash", 0, {"In C:\x81" "FAMILY\\Next line"}, {"Notes: In C:\\FAMILY", "Next line"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::EngineSession s;
        s.usePaper(80, 20);
        s.useReports({kvtest::ReportDef{}});
        buildDefaultSetup();
        SelectSetup("DEFAULT");
        s.reply("N");
        s.reply("1");
        OpenFamilyFile("INIT");
        ASSERT_EQ(RetCode, -1);
        const int first = commentChain(c.records);
        CloseFamilyFile();
        LabelTexts = {"", "Notes:"};
        int chain = first, printed = 0;
        runReport("TEST", [&] {
            OpenFamilyFile("READ"); // loading the report definition closed every file
            CurOptions.BracketsHide = c.brkt == 2 ? -1 : 0;
            CurOptions.BracketsShow = c.brkt == 1 ? -1 : 0;
            CurPage.LineLen = 1;
            PrintComments(chain, printed);
            FlushLine();
        });
        EXPECT_EQ(chain, 0);
        EXPECT_EQ(printed, 1);
        auto page = s.outPages().at(0);
        page.resize(c.lines.size());
        EXPECT_EQ(page, c.lines);
    }
}
