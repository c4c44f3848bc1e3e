// The pattern test of the search rules, case by case: plain, "#", "^", "=", "~" and the
// doubled "^", with the values a surname or place field holds.
#include "support/shipped.h"

#include "base/state.h"
#include "forms/textsearch.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kvtest;

TEST(TextSearch, PrefixesMatchAsTheRulesSay) {
    Session s(true);
    loadShippedDefinitions();                                     // the SOUNDEX table
    const std::string far30 = std::string(29, 'x') + "Meyer";     // M at position 30
    const std::string past30 = std::string(29, 'x') + "Mo Meyer"; // M at 30 fails, then 33
    const struct {
        const char *pattern, *value;
        bool match;
    } cases[] = {
        {"Mey", "Meyerhoff", true},
        {"mey", "Meyer", false}, // case-sensitive
        {"^Mey", "meyer", true}, // the first letter also in lower case
        {"^mey", "Meyer", false},
        {"^[ab", "{ab", false}, // only A-Z are folded
        {"#Mey", "Smith", true},
        {"#Mey", "Meyer", false},
        {"=Meyer", "Meyer", true},
        {"=Meyer", "Meyerhoff", false},
        {"=Meyer", "meyer", false},
        {"~Meyer", "Meier", true},
        {"~Meyer", "Mayer", true},
        {"~Meyer", "Meyerhoff", true}, // the value over the pattern's length
        {"~Meyer", "von Maier", true}, // from a later occurrence of the letter
        {"~Meyer", "Miller", false},
        {"~Meyer", "meier", false},
        {"^~Meyer", "meier", true},
        {"~Mey", "Miller", false},
        {"^^~Mey", "Miller", true}, // only the significant "M" counts
        {"#~Meyer", "Smith", true},
        {"#~Meyer", "Meier", false},
        {"~Meyer", far30.c_str(), true},
        {"~Meyer", past30.c_str(), false},
        {"Meyer   ", "Meyer", true}, // trailing blanks do not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.value);
        EXPECT_EQ(TEXTSearch(c.pattern, c.value), c.match ? -1 : 0);
        EXPECT_EQ(RetCode, c.match ? -1 : 0);
    }
}
