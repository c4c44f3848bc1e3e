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
    EXPECT_EQ(lines, (std::vector<std::string>{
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
}

} // namespace
