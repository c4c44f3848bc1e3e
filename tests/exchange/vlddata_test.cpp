// The data check: the date test, every check on a family made to fail each once, the
// options that switch checks on alone, the counters and the persons flagged.
#include "exchange/vlddata.h"

#include "base/state.h"
#include "exchange/vldt.h"
#include "output/frmQRKWUPgm.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "support/reportfix.h"
#include "vldfix.h"

#include <gtest/gtest.h>

namespace {

using namespace kv;
using namespace kvtest;

TEST(DataCheck, DatesAreCheckedByTheCalendarAndTheCurrentYear) {
    VldtSession s; // today is 15 March 2024
    const struct {
        int md, year;
        bool valid;
    } cases[] = {
        {229, 2000, true},   {229, 1900, false}, {229, 2024, true},  {228, 1900, true},
        {1301, 1950, false}, {132, 1950, false}, {131, 1950, true},  {431, 1950, false},
        {430, 1950, true},   {100, 1950, true},  {30, 1950, true},   {31, 1950, false},
        {101, 2025, false},  {101, 9999, true},  {229, 9999, false}, {0, 0, true},
        {0, 1950, true},     {-5, 1950, false},  {1231, 2024, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.md) + " " + std::to_string(c.year));
        MsgValues.Mvar = padTo("", 50);
        CheckDate(c.md, c.year);
        EXPECT_EQ(RetCode, c.valid ? -1 : 0);
        if (!c.valid && c.md == 229) {
            EXPECT_EQ(rtrim(MsgValues.Mvar), "02-29-" + std::to_string(c.year));
        }
    }
}

enum Id : int {
    Adam = 1, // M 1900-2010: 110 years old
    Eve,      // F 1905-1980, Adam's wife
    Cain,     // M 1931, of Adam and Eve
    Abel,     // M 1935, of Adam and Eve, surname Jones
    Lilith,   // F 1870-1960, not married
    Seth,     // M 1950, of Adam and Lilith: she is 80 at his birth
    Leap,     // F 29 Feb 2000
    NoLeap,   // F 29 Feb 1900 - 1950
    Future,   // M 2030
    Unknown,  // M 1950, died in an unknown year (9999)
    Odd,      // sex code X, in an empty marriage record
    Oddson,   // M 1990, of Odd
    Tom,      // M 1960, married to Tim
    Tim,      // M 1962
};

void addFamilyOfData(VldtSession& s) {
    s.change([] {
        addPerson({"Adam", "Smith", 1900, 101, 0, 0, "M"});
        addPerson({"Eve", "Smith", 1905, 0, 0, 0, "F"});
        addPerson({"Cain", "Smith", 1931, 0, Adam, Eve, "M"});
        addPerson({"Abel", "Jones", 1935, 0, Adam, Eve, "M"});
        addPerson({"Lilith", "Night", 1870, 0, 0, 0, "F"});
        addPerson({"Seth", "Smith", 1950, 0, Adam, Lilith, "M"});
        addPerson({"Leap", "Day", 2000, 229, 0, 0, "F"});
        addPerson({"NoLeap", "Day", 1900, 229, 0, 0, "F"});
        addPerson({"Future", "Day", 2030, 0, 0, 0, "M"});
        addPerson({"Unknown", "Day", 1950, 0, 0, 0, "M"});
        addPerson({"Odd", "Day", 1960, 0, 0, 0, "X"});
        addPerson({"Oddson", "Day", 1990, 0, Odd, 0, "M"});
        addPerson({"Tom", "Pair", 1960, 0, 0, 0, "M"});
        addPerson({"Tim", "Pair", 1962, 0, 0, 0, "M"});
        addFamily(Adam, Eve, 1930);
        addFamily(Odd, 0, 0, 0);
        addFamily(Tom, Tim, 1990);
    });
    s.setPerson(Adam, [](NameREC& p) { p.DeathYear = 2010; });
    s.setPerson(Eve, [](NameREC& p) { p.DeathYear = 1980; });
    s.setPerson(Lilith, [](NameREC& p) { p.DeathYear = 1960; });
    s.setPerson(NoLeap, [](NameREC& p) { p.DeathYear = 1950; });
    s.setPerson(Unknown, [](NameREC& p) { p.DeathYear = 9999; });
    s.selectAll();
}

TEST(DataCheck, EachCheckReportsItsErrorOnceForItsPerson) {
    VldtSession s;
    addFamilyOfData(s);
    s.reply("\r"); // VLDTM019
    const std::vector<std::string> lines = VldtSession::errorLines(s.run("DVLD"));
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "    1  An age of 110 years is not plausible",
                  "       Child 4 does not bear the father's surname",
                  "       Child 6: the other parent (Mother) is none of the person's spouses",
                  "    5  Child 6: the other parent (Father) is none of the person's spouses",
                  "    6  Mother aged 80 at the person's birth",
                  "    8  Invalid date: birth date 02-29-1900",
                  "    9  Invalid date: birth date 00-00-2030",
                  "       An age of -6 years is not plausible",
                  "   11  The sex code \"X\" is not in the GENDER table",
                  "       Marriage 1 of the person holds nothing",
                  "   12  Father's sex code is \"X\"",
                  "   13  The spouse 14 has the same sex code",
              }));
    // Counters: by group, the total, persons examined and persons in error.
    const auto& f = *frmQRKWUPgm;
    const std::vector<std::string> groups = {"2", "2", "", "1", "2", "1", "1", "2", "1"};
    for (int g = 1; g <= 9; ++g)
        EXPECT_EQ(f.DVValue[g].Text(), groups[static_cast<size_t>(g - 1)]) << g;
    EXPECT_EQ(f.DVValue[10].Text(), "12");
    EXPECT_EQ(f.DVValue[11].Text(), "14");
    EXPECT_EQ(f.DVValue[12].Text(), "8");
    EXPECT_TRUE(f.DVStats.Visible());
    EXPECT_EQ(ErrorFlags[0], 8);
    EXPECT_EQ(ErrorFlags[Adam], 3);
    EXPECT_EQ(ErrorFlags[Tim], 0);
    EXPECT_TRUE(s.wasShown("VLDTM019"));
    EXPECT_FALSE(s.exists("QK$VDTMP"));
    EXPECT_EQ(openCount(), 0);

    // Save: every person in error is primary, whatever the number of errors.
    EXPECT_EQ(s.saveFlagged(), (std::vector<int>{1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0}));
    EXPECT_EQ(SelCount, 8);
}

const char* const CheckOptions[] = {"CKND", "CKMD", "CKAD", "CKOD", "CKAG", "CKMA", "CKSA", "CKAB",
                                    "CKUP", "CKBM", "CKFS", "CKSN", "CKSX", "CKPS", "CKSS"};

// Only the checks given are on, with their values (1 yes, 4 all).
void only(const std::vector<std::pair<std::string, int>>& on) {
    for (const char* o : CheckOptions) {
        int v = 2;
        for (const auto& [code, value] : on)
            if (code == o) v = value;
        setOption("DVLD", o, v);
    }
}

TEST(DataCheck, ChildrenAreCheckedWithoutAFamilyRecordAndSurnamesByTheirOwnOption) {
    // Karl has no family record; Kurt Brown sounds like Braun, Klaus is marked as not
    // Karl's own child (*), Kai Weiss is of another name.
    const struct {
        std::vector<std::pair<std::string, int>> options;
        std::vector<std::string> lines;
    } cases[] = {
        {{{"CKFS", 1}},
         {"    1  Child 2 does not bear the father's surname",
          "       Child 4 does not bear the father's surname"}},
        {{{"CKFS", 1}, {"CKSN", 1}}, {"    1  Child 4 does not bear the father's surname"}},
        {{{"CKUP", 4}},
         {"    1  Child 2: the other parent (Mother) is none of the person's spouses",
          "       Child 3: the other parent (Mother) is none of the person's spouses",
          "       Child 4: the other parent (Mother) is none of the person's spouses"}},
        {{{"CKUP", 1}}, {}},
        {{{"CKSN", 1}}, {}}, // Soundex alone compares nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.front().first + std::to_string(c.options.size()));
        VldtSession s;
        s.change([] {
            addPerson({"Karl", "Braun", 1900, 0, 0, 0, "M"});
            addPerson({"Kurt", "Brown", 1930, 0, 1, 0, "M"});
            addPerson({"Klaus", "Schwarz", 1932, 0, 1, 0, "M", 0x01});
            addPerson({"Kai", "Weiss", 1935, 0, 1, 0, "M"});
        });
        s.selectAll();
        only(c.options);
        if (!c.lines.empty()) s.reply("\r"); // VLDTM019
        EXPECT_EQ(VldtSession::errorLines(s.run("DVLD")), c.lines);
        EXPECT_EQ(frmQRKWUPgm->DVStats.Visible(), !c.lines.empty());
    }
}

// A person with a marriage, addresses, an education record and an event, each dated.
struct Dated {
    int marriageYear = 1980, familyFrom = 1980, familyTo = 1990, personFrom = 1990,
        personFromMD = 101, educationFrom = 1950, educationTo = 1955, educationAddrFrom = 1950,
        eventYear = 1985, eventMD = 101;
};

void addDated(VldtSession& s, const Dated& d) {
    s.change([&] {
        addPerson({"Rita", "Dated", 9999, 0, 0, 0, "F"});
        addPerson({"Rolf", "Dated", 1950, 0, 0, 0, "M"});
        const int fam = addFamily(1, 2, d.marriageYear, 0);
        auto address = [](int ownerKind, int owner, int from, int fromMD, int to) {
            GetAddressRec(0);
            AddrBuf.OwnerKind = chr(ownerKind);
            AddrBuf.Owner = owner;
            AddrBuf.FromYear = from;
            AddrBuf.FromMD = fromMD;
            AddrBuf.ToYear = to;
            EXPECT_TRUE(PutAddressRec());
            return AddrBuf.Id;
        };
        const int familyAddress = address(3, fam, d.familyFrom, 0, d.familyTo);
        GetMiscRec(fam);
        FamilyBuf.FirstAddress = familyAddress;
        EXPECT_TRUE(PutMiscRec());
        const int personAddress = address(1, 1, d.personFrom, d.personFromMD, 0);
        MiscRecId.Kind = chr(KindEducation);
        GetMiscRec(0);
        const int education = MiscRecId.Id;
        const int educationAddress = address(10, education, d.educationAddrFrom, 0, 0);
        GetMiscRec(education);
        MiscItemBuf.OwnerKind = chr(1);
        MiscItemBuf.Owner = 1;
        MiscItemBuf.FromYear = d.educationFrom;
        MiscItemBuf.ToYear = d.educationTo;
        MiscItemBuf.FirstAddress = educationAddress;
        EXPECT_TRUE(PutMiscRec());
        MiscRecId.Kind = chr(KindEvent);
        GetMiscRec(0);
        EventBuf.OwnerKind = chr(1);
        EventBuf.Owner = 1;
        EventBuf.Year = d.eventYear;
        EventBuf.MD = d.eventMD;
        EventBuf.Code = padTo("CENSUS", 8);
        EXPECT_TRUE(PutMiscRec());
        const int event = MiscRecId.Id;
        GetNameRec(1);
        PersonBuf.FirstAddress = personAddress;
        PersonBuf.FirstEducation = education;
        PersonBuf.FirstEvent = event;
        EXPECT_TRUE(PutNameRec());
    });
    s.selectAll();
}

TEST(DataCheck, RecordDatesAreCheckedByTheirOptions) {
    Dated bad;
    bad.marriageYear = 9999; // a start year unknown
    bad.familyTo = 1970;     // before its From date
    bad.personFromMD = 431;  // 31 April
    bad.educationTo = 1940;  // before its start
    bad.educationAddrFrom = 9999;
    bad.eventMD = 230; // 30 February
    const struct {
        std::vector<std::pair<std::string, int>> options;
        Dated dated;
        std::vector<std::string> lines;
    } cases[] = {
        {{{"CKMD", 1}, {"CKAD", 1}},
         bad,
         {"    1  Invalid date: Marriage start date 00-00-9999",
          "       Invalid date: Marriage address end date 00-00-1970",
          "       Invalid date: Person address start date 04-31-1990",
          // the marriage again, for the other partner
          "    2  Invalid date: Marriage start date 00-00-9999",
          "       Invalid date: Marriage address end date 00-00-1970"}},
        {{{"CKOD", 1}},
         bad,
         {"    1  Invalid date: Education end date 00-00-1940",
          "       Invalid date: Event start date 02-30-1985"}},
        {{{"CKOD", 1}, {"CKAD", 1}},
         bad,
         {"    1  Invalid date: Marriage address end date 00-00-1970",
          "       Invalid date: Person address start date 04-31-1990",
          "       Invalid date: Education end date 00-00-1940",
          "       Invalid date: Education address start date 00-00-9999",
          "       Invalid date: Event start date 02-30-1985",
          "    2  Invalid date: Marriage address end date 00-00-1970"}},
        // Rita's birth year is not known: no age is worked out from it.
        {{{"CKND", 1},
          {"CKMD", 1},
          {"CKAD", 1},
          {"CKOD", 1},
          {"CKAG", 1},
          {"CKMA", 1},
          {"CKSA", 1}},
         Dated{},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.size());
        VldtSession s;
        addDated(s, c.dated);
        only(c.options);
        if (!c.lines.empty()) s.reply("\r"); // VLDTM019
        EXPECT_EQ(VldtSession::errorLines(s.run("DVLD")), c.lines);
    }
}

TEST(DataCheck, EveryWayOutEndsTheReportAndClosesItsFiles) {
    const struct {
        const char* name;
        bool workFileFails;
        const char* reply;
        const char* shown;
        bool errorList, counters;
    } cases[] = {
        // QK$VDTMP cannot be made: the report's head is there, ended.
        {"work file", true, "\r", "VLDTM040", false, false},
        // Esc at the count of errors: the error list without the summary, ended as stopped.
        {"esc", false, "\x1b", "XXXXM018", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VldtSession s;
        addFamilyOfData(s);
        if (c.workFileFails) WorkPath = s.startDir() + "MISSING\\";
        s.reply(c.reply);
        const std::vector<std::string> report = s.run("DVLD");
        EXPECT_TRUE(s.wasShown(c.shown));
        ASSERT_FALSE(report.empty());
        EXPECT_NE(report.front().find("Family Data Validation"), std::string::npos);
        EXPECT_EQ(VldtSession::errorLines(report).size(), c.errorList ? 12u : 0u);
        bool summary = false;
        for (const std::string& l : report)
            summary = summary || l.find("Errors by kind") != std::string::npos;
        EXPECT_FALSE(summary);
        EXPECT_EQ(openCount(), 0);
        EXPECT_FALSE(s.exists("QK$VDTMP"));
        EXPECT_EQ(frmQRKWUPgm->DVStats.Visible(), c.counters);
    }
}

} // namespace
