// GEDCOM value parsers: dates in the free and the fixed form, times, names and phones.
#include "exchange/gedvalues.h"

#include "base/langtables.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "support/session.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

class GedValues : public ::testing::Test {
  protected:
    void SetUp() override {
        MonthNames.clear();
        const std::string table =
            " 0    1JAN 2FEB 3MAR 4APR 5MAY 6JUN 7JUL 8AUG 9SEP10OCT11NOV12DEC13???";
        MonthNames.push_back("14");
        for (size_t k = 0; k < 14; ++k)
            MonthNames.push_back(table.substr(k * 5, 5));
    }
    kvtest::Session session;
};

struct DateCase {
    const char* text;
    int dialect;
    int presetYear;
    bool ok;
    int year, monthDay;
    char mark;
};

} // namespace

TEST_F(GedValues, DatesTable) {
    const DateCase cases[] = {
        // Free form (LDSV55 1, PAFV21 2, QRKV2 5).
        {"12 JAN 1900", 1, 0, true, 1900, 112, ' '},
        {"12 Jan 1900", 1, 0, true, 1900, 112, ' '},
        {"JAN 1900", 2, 0, true, 1900, 100, ' '},
        {"1900", 5, 0, true, 1900, 0, ' '},
        {"ABT 1900", 1, 0, true, 1900, 0, 'A'},
        {"ABT 12 JAN 1900", 1, 0, true, 1900, 112, 'A'},
        {"BEF JAN 1900", 1, 0, true, 1900, 100, 'A'},
        {"AFT 3 MAR 1950", 1, 0, true, 1950, 303, 'A'},
        {"EST 1850", 1, 0, true, 1850, 0, 'A'},
        {"CAL 1850", 1, 0, true, 1850, 0, 'A'},
        {"Abt 1900", 1, 0, true, 1900, 0, 'A'},
        {"BET 1900 AND 1910", 1, 0, true, 1900, 0, 'A'},
        {"FROM 5 MAY 1901 TO 1910", 1, 0, true, 1901, 505, 'A'},
        {"INT 1900 (about then)", 1, 0, true, 1900, 0, ' '},
        {"12/25/1900", 1, 0, true, 1900, 1225, ' '},
        {"25/12/1900", 1, 0, true, 1900, 1225, ' '},
        {"@#DGREGORIAN@ 2 FEB 1700", 1, 0, true, 1700, 202, ' '},
        {"1699/00", 1, 0, true, 1699, 0, ' '},
        {"", 1, 9999, true, 9999, 0, '-'},
        {"   ", 1, 0, true, 0, 0, '-'},
        {"(no date known)", 1, 9999, false, 9999, 0, '-'},
        // Out of range: refused, year and mark untouched.
        {"40 JAN 1900", 1, 0, false, 0, 0, '-'},
        {"13/13/1900", 1, 0, false, 0, 0, '-'},
        {"12 JAN 99999", 1, 9999, false, 9999, 0, '-'},
        {"@#DHEBREW@ 1 TSH 5760", 1, 0, false, 0, 0, '-'},
        // Fixed form (PAFV20 3, QRKV1 4).
        {"19001231?", 3, 0, true, 1900, 1231, '?'},
        {"19001231", 4, 0, true, 1900, 1231, ' '},
        {"18500000!", 4, 0, true, 1850, 0, '!'},
        {"D     19001231A", 3, 0, true, 1900, 1231, 'A'},
        {"99990000", 4, 9999, true, 9999, 0, ' '},
        {"19001399", 4, 0, false, 0, 0, '-'},
        {"12 JAN 1900", 3, 0, true, 1900, 112, ' '}, // a free date in a fixed dialect
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " dialect " + std::to_string(c.dialect));
        int year = c.presetYear, md = -1;
        char mark = '-';
        EXPECT_EQ(ParseGedcomDate(c.text, year, md, mark, c.dialect), c.ok);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(md, c.monthDay);
        EXPECT_EQ(mark, c.mark);
    }
}

TEST_F(GedValues, TimesTable) {
    struct Case {
        const char* text;
        bool ok;
        int hhmm;
    };
    const Case cases[] = {
        {"14:30", true, 1430}, {"9:05", true, 905},      {"1430", true, 1430},
        {"14:", true, 1400},   {"14:30:15", true, 1430}, {"13:57:24.80", true, 1357},
        {"", true, 0},         {"999:99", false, 0},     {"25:00", false, 0},
        {"12:75", false, 0},   {"9999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int hhmm = -1;
        EXPECT_EQ(ParseGedcomTime(c.text, hhmm), c.ok);
        EXPECT_EQ(hhmm, c.hhmm);
    }
}

TEST_F(GedValues, NamesTable) {
    struct Case {
        const char* text;
        const char* surname;
        const char* given;
    };
    const Case cases[] = {
        {"John /Smith/", "Smith", "John"},
        {"John Paul /van_Dyke/ Jr", "van Dyke", "John Paul"},
        {"/Smith/", "Smith", ""},
        {"John /Smith", "Smith", "John"},
        {"Smith, John", "Smith", "John"},
        {"Smith,J", "Smith", ""},
        {"Smith,Jo", "Smith", "Jo"},
        {",John", "", "John"},
        {"Madonna", "", "Madonna"},
        {"J", "", ""},
        {"", "", ""},
        {"Maximilian Alexander Friedrich Wilhelm /Hohenzollern-Sigmaringen-X/",
         "Hohenzollern-Sigmari", "Maximilian Alexander Friedrich"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string sur = "x", giv = "y";
        const bool cut = SplitGedcomName(c.text, sur, giv);
        // Only the long name has a part longer than its field.
        EXPECT_EQ(cut, std::string(c.text).rfind("Maximilian", 0) == 0);
        EXPECT_EQ(sur.size(), 20u);
        EXPECT_EQ(giv.size(), 30u);
        EXPECT_EQ(rtrim(sur), c.surname);
        EXPECT_EQ(rtrim(giv), c.given);
    }
}

TEST_F(GedValues, PhonesTable) {
    struct Case {
        const char* text;
        int area, exchange, number;
    };
    const Case cases[] = {
        {"(201) 555-1212", 201, 555, 1212}, {"555-1212", 555, 1212, 0},
        {"+44 99999 1", 44, 0, 1},          {"", 0, 0, 0},
        {"ask the operator", 0, 0, 0},      {"1-2-3-4", 1, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AddrShortBuf.AreaCode = AddrShortBuf.Exchange = AddrShortBuf.Number = 77;
        ParsePhoneNumber(c.text);
        EXPECT_EQ(AddrShortBuf.AreaCode, c.area);
        EXPECT_EQ(AddrShortBuf.Exchange, c.exchange);
        EXPECT_EQ(AddrShortBuf.Number, c.number);
    }
}
