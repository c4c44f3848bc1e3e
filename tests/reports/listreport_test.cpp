// The person list of the list program, printed from the fixture family (with addresses
// added for the residence line) in its three forms and compared with expected files; the
// column layout's fitting steps on pages ever narrower.
#include "regrfix.h"
#include "support/relrfix.h"

#include "base/state.h"
#include "forms/selection.h"
#include "output/labels.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/rptoptions.h"
#include "platform/text.h"
#include "reports/listprog.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/stampclock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvtest {
namespace {

using namespace kv;

// An address of a person (kind 1) or family (kind 3) from the year given.
int addAddress(int kind, int owner, int fromYear, int fromMD, const std::string& line1,
               const std::string& city, int area) {
    GetAddressRec(0);
    EXPECT_EQ(RetCode, -1);
    AddrBuf.OwnerKind = chr(kind);
    AddrBuf.Owner = owner;
    AddrBuf.FromYear = fromYear;
    AddrBuf.FromMD = fromMD;
    AddrShortBuf.Line1 = padTo(line1, 30);
    AddrShortBuf.City = padTo(city, 15);
    AddrShortBuf.State = padTo("MA", 4);
    AddrShortBuf.Zip = "01970";
    AddrShortBuf.AreaCode = area;
    AddrShortBuf.Exchange = area ? 555 : 0;
    AddrShortBuf.Number = area ? 1234 : 0;
    EXPECT_TRUE(PutAddressRec());
    EXPECT_EQ(RetCode, -1);
    return AddrBuf.Id;
}

// The fixture family with addresses: Gus his own only; Ed his own of 1950 and the later one
// of his marriage to Fern; Al his own and his marriage's of the same date, which wins.
void familyWithAddresses(Session& s) {
    makeFixtureFamily(s);
    OpenFamilyFile("WRITE");
    auto own = [](int person, int address) {
        GetNameRec(person);
        PersonBuf.FirstAddress = address;
        EXPECT_TRUE(PutNameRec());
    };
    auto family = [](int person, int address) {
        GetNameRec(person);
        GetMiscRec(PersonBuf.FirstFamily);
        FamilyBuf.FirstAddress = address;
        EXPECT_TRUE(PutMiscRec());
    };
    own(Gus, addAddress(1, Gus, 1960, 101, "4 Oak Lane", "Salem", 0));
    own(Ed, addAddress(1, Ed, 1950, 101, "1 Mill Road", "Lynn", 978));
    family(Ed, addAddress(3, 0, 1970, 101, "9 Bay Street", "Salem", 978));
    own(Al, addAddress(1, Al, 1900, 101, "2 Old Road", "Dover", 0));
    family(Al, addAddress(3, 0, 1900, 101, "3 Farm Lane", "Dover", 0));
    CloseFamilyFile();
}

std::string printList(ReportSession& s, const std::vector<std::string>& replies) {
    SetSelection(0); // everybody
    for (const std::string& r : replies)
        s.reply(r);
    ReportCode = "LIST";
    RunListProgram("PRINT");
    return s.out();
}

TEST(ListReport, EachFormReadsAsExpected) {
    struct Case {
        const char* name;
        std::vector<std::string> replies; // form, order
        std::vector<std::pair<std::string, int>> options;
        int first, last; // LifeLine years, 0 none
        const char* file;
        void (*family)(Session&) = familyWithAddresses;
        int workType = 1, workBase = Gus; // the ancestors of Gus
    };
    const Case cases[] = {
        // Relationships from the ancestors of Gus: his parents and grandparents by name.
        {"columns by record id with relationships and residences",
         {"1", "2"},
         {{"LRES", 1}, {"#CH ", 1}},
         0,
         0,
         "list_columns.txt"},
        {"columns in index order with a line per marriage",
         {"1", "1"},
         {{"MARY", 4}, {"AGE ", 1}, {"RELA", 2}, {"LRES", 1}, {"PLAC", 2}},
         0,
         0,
         "list_spouses.txt"},
        {"running text with the first marriage",
         {"2", "2"},
         {{"MARY", 1}, {"AGE ", 1}, {"#CH ", 1}},
         0,
         0,
         "list_free.txt"},
        {"LifeLine bars", {"3", "2"}, {{"RELA", 2}}, 1840, 2000, "list_lifeline.txt"},
        // Descendants of the grandparents are cousins, aunts and uncles: minus the generations
        // up and the level down; the grandparents met again below keep their own words.
        {"relationships from the relatives of Ed",
         {"1", "2"},
         {{"DATE", 2}, {"PLAC", 2}},
         0,
         0,
         "list_relatives.txt",
         familyWithAddresses,
         3,
         Ed},
        // No work file: the relationship column is left out.
        {"two wives, comments and events",
         {"1", "2"},
         {{"MARY", 4}, {"COMM", 1}, {"EVNT", 1}, {"PRID", 2}},
         0,
         0,
         "list_events.txt",
         makeRegisterFamily},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSession s(c.family);
        setStampClock([] { return DayStamp{2000, 101, 1200}; }); // ages of the living
        s.usePaper(100, 60);
        if (c.family == familyWithAddresses) s.buildWork(c.workType, c.workBase);
        s.buildIndex({{3, 1}}, 0);
        for (auto& [option, value] : c.options)
            setOption("LIST", option, value);
        if (c.first) s.timeLine(c.first, c.last);
        expectFile(printList(s, c.replies), c.file);
        EXPECT_TRUE(s.wasShown("XXXXM015"));
        EXPECT_EQ(SysState.FamilyOpen, 0);
    }
}

// A family without a partner: "(Unknown)" on the spouse line and on the person line, and no
// spouse id "0" beside it.
TEST(ListReport, AFamilyWithoutAPartnerShowsNoSpouseId) {
    for (int mary : {1, 4}) {
        SCOPED_TRACE(mary);
        ReportSession s;
        OpenFamilyFile("WRITE");
        addFamily(Gus, 0, 1965);
        CloseFamilyFile();
        s.usePaper(132, 60);
        s.buildIndex({{3, 1}}, 0);
        setOption("LIST", "MARY", mary);
        setOption("LIST", "PRID", 1);
        const std::string out = printList(s, {"1", "2"});
        for (const std::string& l : reportLines(out)) {
            if (l.find("Gus Lind") == std::string::npos && l.find("nknown") == std::string::npos)
                continue;
            EXPECT_EQ(l.find("    0 "), std::string::npos) << l << "\n" << out;
        }
    }
}

TEST(ListReport, EscOnTheFormQuestionPrintsNothing) {
    ReportSession s;
    EXPECT_EQ(printList(s, {"\x1b"}), "");
    EXPECT_FALSE(s.wasShown("XXXXM015"));
}

// The layout of an index whose first key is field, with ids, sex, dates and places, on a page
// of chars.
struct Fit {
    std::vector<int> slots;
    int placesBelow = 0, showIds = 0, retCode = 0;
};
Fit layoutOn(ReportSession& s, int field, int chars, bool printer) {
    s.usePaper(chars, 60);
    if (printer) s.toPrinter();
    setOption("LIST", "PRID", 1);
    setOption("LIST", "RELA", 2);
    BeginReport("LIST");
    EXPECT_EQ(RetCode, -1);
    IndexOrder = -1;
    KeyCount = 1;
    IndexKeys.assign(MaxIndexKeys + 1, 0);
    IndexKeys[1] = field * 256 + 15;
    LayoutListColumns();
    Fit f;
    f.retCode = RetCode;
    for (int i = 1; i <= CurPage.LabelCount; ++i)
        if (ListColumns[static_cast<size_t>(i)] > 0)
            f.slots.push_back(ListColumns[static_cast<size_t>(i)]);
    f.placesBelow = CurOptions.PlacesBelow;
    f.showIds = CurOptions.ShowIds;
    return f;
}

TEST(ListLayout, ANarrowPageMovesPlacesThenIdsBeforeItAsks) {
    struct Case {
        const char* name;
        int field, chars;
        bool printer;
        std::vector<int> slots;
        int placesBelow, showIds, retCode;
    };
    // Name, id, sex, birth and death dates, the places; below: dates with their places.
    const std::vector<int> all{5, 6, 10, 12, 19, 13, 20};
    const std::vector<int> below{5, 6, 10, 14, 21};
    const std::vector<int> idsMoved{5, 10, 14, 21};
    const Case cases[] = {
        {"wide enough", 1, 160, false, all, 0, 1, -1},
        {"places under their dates", 1, 100, false, below, -1, 1, -1},
        {"then the ids onto their own line", 1, 80, false, idsMoved, -1, 2, -1},
        {"still too wide for a file: the line grows", 1, 60, false, idsMoved, -1, 2, -1},
        {"still too wide for the printer: asked", 1, 60, true, idsMoved, -1, 0, 0},
        // The birth date is the key column before the name: the places never move.
        {"birth date key", 3, 100, false, {12, 5, 6, 10, 19, 13, 20}, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSession s;
        if (c.printer) s.reply("N");
        const Fit f = layoutOn(s, c.field, c.chars, c.printer);
        EXPECT_EQ(f.slots, c.slots);
        EXPECT_EQ(f.placesBelow, c.placesBelow);
        if (c.retCode == -1) {
            EXPECT_EQ(f.showIds, c.showIds);
        }
        EXPECT_EQ(f.retCode, c.retCode);
        EXPECT_EQ(s.wasShown("XXXXM009"), c.printer);
    }
}

} // namespace
} // namespace kvtest
