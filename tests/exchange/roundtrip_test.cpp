// A file exported in each dialect imports back with the same persons, names, dates, marks,
// places, events, notes and links as the family file it came from.
#include "gedfix.h"
#include "importfix.h"

#include "base/state.h"
#include "platform/text.h"

#include <regex>

using namespace kv;

namespace {

// The dump as far as a GEDCOM file carries it: comment texts are joined with one blank
// where their records end, and the family that the export makes for parents without a
// family record comes back as a family record marked as made for parents (PARNTREC).
std::string carried(std::string d) {
    d = std::regex_replace(d, std::regex(" family\\([^()]* Parent REC end [^()]*note\\(\\)\\)"),
                           "");
    return std::regex_replace(d, std::regex("  +"), " ");
}

} // namespace

TEST(GedcomRoundTrip, EveryDialectImportsBackWhatItExported) {
    for (int column = 1; column <= 5; ++column) {
        SCOPED_TRACE("column " + std::to_string(column));
        kvtest::ExportSession s;
        s.exportAs(column, "1", false, "RT");
        ASSERT_TRUE(s.exists("RT.GED"));
        std::map<std::string, std::string> before = kvtest::familyDump();
        before.erase("Eve Smith"); // not selected, not exported
        for (auto& [name, d] : before)
            d = std::regex_replace(d, std::regex(" Eve Smith"), "");
        const bool longPlaces = SysState.LongPlaces == -1;

        kvtest::freshFamilyFile(s, longPlaces, false);
        std::vector<std::string> replies = {std::to_string(column), "Y"};
        if (!longPlaces && column != 4 && column != 5) replies.push_back("N");
        replies.push_back("\r");
        kvtest::runImport(s, "RT.GED", "", replies);
        const std::map<std::string, std::string> after = kvtest::familyDump();

        ASSERT_EQ(after.size(), before.size());
        for (const auto& [name, d] : before) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(after.count(name));
            EXPECT_EQ(carried(after.at(name)), carried(d));
        }
        EXPECT_TRUE(kvtest::linkFaults().empty());
    }
}
