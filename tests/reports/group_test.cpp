// The group report: a family group sheet of a man with two marriages and three children,
// blank forms, the separator lines and the underscore fill, the count options, and the
// selection left as it was after a run in work file order.
#include "regrfix.h"

#include "base/mainstate.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWList.h"
#include "output/pageengine.h"
#include "platform/headless/printer_headless.h"
#include "output/rptdefs.h"
#include "output/optvalues.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "reports/grpr.h"
#include "reports/linetext.h"
#include "store/chains.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kvtest {
namespace {

using namespace kv;

void select(const std::vector<std::pair<int, int>>& persons) {
    SelFlags.assign(11, 0);
    SelCount = 0;
    for (const auto& [id, flag] : persons) {
        SelFlags[static_cast<size_t>(id)] = flag;
        SelCount += 1;
    }
    SelFlags[0] = persons.front().first;
    SelLow = persons.front().first;
    SelHigh = persons.back().first;
    SelKind = 5;
}

// Runs a setup as the run form's Print does.
std::string printGroup(ReportSession& s, const std::string& setup,
                       const std::vector<std::string>& replies = {}) {
    for (const std::string& r : replies)
        s.reply(r);
    LoadRptDef(setup);
    BuildRptOptions();
    ReportCode = setup;
    RunGroupReport("PRINT");
    return s.out();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n += 1;
    return n;
}

// The line that starts with the text (after blanks), empty when none.
std::string lineStarting(const std::string& text, const std::string& start) {
    for (const std::string& l : linesOf(text))
        if (ltrim(l).rfind(start, 0) == 0) return l;
    return "";
}

// A child line numbered n (Nils, the third, is adopted: "3*").
bool hasChildLine(const std::string& text, int n) {
    const std::string number = "\n" + rightIn(numText(n), 2);
    return text.find(number + ". ") != std::string::npos ||
           text.find(number + "* ") != std::string::npos;
}

TEST(GroupSheet, ManWithTwoMarriagesAndThreeChildren) {
    ReportSession s(makeRegisterFamily);
    s.usePaper(132, 66);
    select({{Olaf, 1}});
    expectFile(printGroup(s, "FXGR"), "grpr_fixed.txt");
    EXPECT_FALSE(s.wasShown("GRPRM006")) << "one person needs no order";
}

TEST(GroupSheet, AnEducationRecordShowsEachOfItsFieldsWhole) {
    ReportSession s(makeRegisterFamily);
    addEducation(Erik);
    s.usePaper(132, 66);
    select({{Erik, 1}});
    const std::string out = printGroup(s, "FXGR");
    for (const char* field : {"UNIV", "CHEMISTRY", "PHYSICS", "PHD"})
        EXPECT_NE(out.find(field), std::string::npos) << field << "\n" << out;
}

TEST(GroupSheet, AChildsCommentsLeaveTheChildsPlacesStanding) {
    ReportSession s(makeRegisterFamily);
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    MiscRecId.Kind = chr(KindComment);
    GetMiscRec(0);
    ASSERT_EQ(RetCode, -1);
    CommentBuf.OwnerKind = chr(1);
    CommentBuf.Owner = Erik;
    CommentBuf.Text = padTo("Smith in the valley, as his father was", 38);
    EXPECT_TRUE(PutMiscRec());
    const int comment = MiscRecId.Id;
    int places = 0;
    BirthPlace = "Bergen";
    DeathPlace = "Oslo";
    NewBirthPlace = NewDeathPlace = "";
    SavePlaces(places, 1, Erik);
    GetNameRec(Erik);
    PersonBuf.FirstComment = comment;
    PersonBuf.PlaceChain = places;
    EXPECT_TRUE(PutNameRec());
    CloseFamilyFile();
    s.usePaper(132, 66);
    select({{Olaf, 1}});
    const std::string out = printGroup(s, "FXGR");
    for (const char* text : {"Bergen", "Oslo", "Greta Dahl", "Smith", "father was"})
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

TEST(GroupSheet, FreeFormatOnAnEightyColumnPage) {
    ReportSession s(makeRegisterFamily);
    select({{Erik, 1}});
    expectFile(printGroup(s, "FFGR"), "grpr_free.txt");
    EXPECT_FALSE(s.wasShown("XXXXM009")) << "free format fits any width";
}

TEST(GroupSheet, NarrowPageAsksBeforePrintingTheFixedLayout) {
    ReportSession s(makeRegisterFamily);
    select({{Olaf, 1}});
    printGroup(s, "FXGR", {"N"});
    EXPECT_TRUE(s.wasShown("XXXXM009"));
    EXPECT_EQ(MsgValues.Nvar2 - MsgValues.Nvar1, 125 - CurPage.TextWidth);
    EXPECT_EQ(s.out(), "") << "declined: nothing printed";
}

TEST(BlankForm, SixChildrenAndTwoCopies) {
    ReportSession s(makeRegisterFamily);
    s.usePaper(132, 80);
    const std::string out = printGroup(s, "BLGR", {"2", "1"});
    EXPECT_TRUE(s.wasShown("GRPRM004")) << "the setup prints an address";
    expectFile(out, "grpr_blank.txt");
    EXPECT_EQ(count(out, "\n 6. _  "), 2) << "six child lines on each of the two forms";
    EXPECT_EQ(count(out, "\n 7. "), 0);
}

TEST(BlankForm, EscOrZeroPrintsNothing) {
    for (const char* reply : {"\x1b", "0"}) {
        ReportSession s(makeRegisterFamily);
        s.usePaper(132, 80);
        EXPECT_EQ(printGroup(s, "BLGR", {reply}), "") << int(reply[0]);
        EXPECT_FALSE(s.wasShown("GRPRM004"));
    }
}

TEST(GroupSheet, SeparatorLines) {
    const std::string sep1(125, '='), sep2(125, '-'), sep3(125, '.');
    {
        // Erik (addresses, an occupation) and Nils (military service) one after the other.
        ReportSession s(makeRegisterFamily);
        s.usePaper(132, 200);
        select({{Erik, 1}, {Nils, 1}});
        const std::string out = printGroup(s, "FXGR", {"1", "2"});
        EXPECT_EQ(count(out, sep1), 1) << "one line between the two sheets";
        EXPECT_EQ(count(out, sep2), 3) << "before Erik's addresses and occupations, Nils's service";
        EXPECT_EQ(count(out, sep3), 0);
    }
    {
        ReportSession s(makeRegisterFamily);
        s.usePaper(132, 200);
        setOption("FXGR", "NMWK", 2);
        select({{Erik, 1}});
        const std::string out = printGroup(s, "FXGR");
        EXPECT_EQ(count(out, sep1), 0) << "a sheet on its own page";
        EXPECT_EQ(count(out, sep3), 1) << "between the occupation and the empty one after it";
    }
}

TEST(GroupSheet, UnderscoreFillOfBlankFields) {
    struct Case {
        int ulbf;
        const char* fatherLine; // Olaf has no parents; the father's name field
        const char* name;       // Olaf's name field
    };
    const Case cases[] = {
        {1, "Father: ____________________", "Name: Olaf Berg            "},
        {2, "Father:", "Name: Olaf Berg"},
        {4, "Father: ____________________", "Name: Olaf_Berg___________"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ulbf);
        ReportSession s(makeRegisterFamily);
        s.usePaper(132, 66);
        setOption("FXGR", "ULBF", c.ulbf);
        select({{Olaf, 1}});
        const std::string line = lineStarting(printGroup(s, "FXGR"), "Name:");
        EXPECT_NE(line.find(c.fatherLine), std::string::npos) << line;
        EXPECT_NE(line.find(c.name), std::string::npos) << line;
    }
}

TEST(GroupSheet, CountOptions) {
    struct Case {
        int value;
        int lastChild; // Olaf has three children
    };
    const Case cases[] = {{0, 3}, {2, 3}, {5, 5}, {-2, 5}, {-12, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ReportSession s(makeRegisterFamily);
        s.usePaper(132, 120);
        setOption("FXGR", "NMCH", c.value);
        select({{Olaf, 1}});
        const std::string out = printGroup(s, "FXGR");
        EXPECT_TRUE(hasChildLine(out, c.lastChild));
        EXPECT_FALSE(hasChildLine(out, c.lastChild + 1));
        EXPECT_EQ(sectionCount(2).n, std::abs(c.value)) << "the whole number is kept";
        EXPECT_EQ(sectionCount(2).plus, c.value < 0);
    }
}

TEST(GroupSheet, WorkFileOrderLeavesTheSelection) {
    ReportSession s(makeRegisterFamily);
    s.usePaper(132, 400);
    s.buildWork(2, Olaf, 1 + 64);
    RelKind = 2;
    // Per is outside the descendant file; Greta and Sofia only secondary.
    select({{Erik, 1}, {Greta, 2}, {Sofia, 2}, {Per, 1}});
    SelFlags[Olaf] = 1;
    SelFlags[0] = Olaf;
    SelLow = Olaf;
    SelCount = 5;
    const std::vector<int> before = SelFlags;
    headless::expectModal("frmQRKWFile", [](Form&) { headless::click(frmQRKWFile->cmdButton[0]); });
    const std::string out = printGroup(s, "FXGR", {"2", "2"});
    EXPECT_EQ(SelFlags, before);
    EXPECT_EQ(SelCount, 5);
    // Work file order (Olaf, Erik, Sofia, ... Greta as a spouse is not in it), then Greta
    // and Per in id order.
    std::vector<int> order(GroupOrder.begin() + 1, GroupOrder.begin() + 1 + GroupOrderCount);
    EXPECT_EQ(order, (std::vector<int>{Olaf, Erik, Sofia, Greta, Per}));
    EXPECT_LT(out.find("Name: Olaf"), out.find("Name: Erik"));
    EXPECT_LT(out.find("Name: Sofia"), out.find("Name: Per"));
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

TEST(GroupSheet, RelationshipLineFromTheWorkFile) {
    struct Case {
        int person;
        const char* line;
    };
    // Sofia is the second child of Olaf's first child; Olaf adopted Nils, his third.
    const Case cases[] = {
        {Sofia, "Relationship: Gr-Daughter    Line: ( 1, 2)"},
        {Nils, "Relationship: *Son            Line: ( 3*)"},
        {Olaf, ""}, // the base: level 0 of generation 0 codes as 0, no line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.person);
        ReportSession s(makeRegisterFamily);
        s.usePaper(132, 66);
        s.buildWork(2, Olaf, 1 + 64);
        RelKind = 2;
        setOption("FXGR", "PLIN", 1);
        select({{c.person, 1}});
        headless::expectModal("frmQRKWFile",
                              [](Form&) { headless::click(frmQRKWFile->cmdButton[0]); });
        EXPECT_EQ(rtrim(lineStarting(printGroup(s, "FXGR"), "Relationship:")), c.line);
    }
}

// Sheets wider than the printer's paper print in strips; each strip numbers its pages from the
// report's first page, so that the strips of one sheet carry the same page number.
TEST(GroupSheet, EveryStripNumbersItsPagesFromTheFirst) {
    ReportSession s(makeRegisterFamily);
    s.usePaper(80, 66);
    s.toPrinter();
    select({{Erik, 1}, {Nils, 1}});
    // Wider than the paper: printed; id order, a page per sheet, from the first person, all
    // sheets, all strips.
    printGroup(s, "FXGR", {"Y", "1", "1", "Y", "A", "A"});
    EXPECT_TRUE(s.wasShown("XXXXM007"));
    const PrintedDoc& doc = headlessPrinter().lastDoc();
    std::vector<std::string> numbers;
    for (const PrintedPage& page : doc.Pages) {
        std::string last;
        for (const std::string& l : page.Lines)
            if (l.find("Page ") != std::string::npos) last = trim(l.substr(l.find("Page ")));
        numbers.push_back(last);
    }
    ASSERT_EQ(numbers.size() % 2, 0u);
    ASSERT_GE(numbers.size(), 4u);
    const std::vector<std::string> first(numbers.begin(), numbers.begin() + numbers.size() / 2);
    const std::vector<std::string> second(numbers.begin() + numbers.size() / 2, numbers.end());
    EXPECT_EQ(first.front(), "Page 1");
    EXPECT_EQ(second, first);
}

TEST(GroupSheet, PassesStartAfterAPersonPickedFromTheNameList) {
    ReportSession s(makeRegisterFamily);
    s.usePaper(132, 66);
    select({{Erik, 1}, {Nils, 1}, {Per, 1}});
    headless::expectModal("frmQRKWList", [](Form&) {
        ListBox& list = frmQRKWList->lstBOX;
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.ItemData(i) == Nils) {
                headless::pick(list, i);
                break;
            }
    });
    // Id order, a page per sheet, not from the first person; all sheets without asking.
    const std::string out = printGroup(s, "FXGR", {"1", "1", "N", "A"});
    EXPECT_TRUE(s.wasShown("GRPRM011"));
    EXPECT_EQ(out.find("Name: Erik"), std::string::npos);
    EXPECT_EQ(out.find("Name: Nils"), std::string::npos);
    EXPECT_NE(out.find("Name: Per"), std::string::npos);
}

} // namespace
} // namespace kvtest
