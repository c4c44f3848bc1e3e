// The shipped help pages: Help > "GETStarted" and the start-up offer open a getting-started
// page with the first steps, the contents are a page of their own, and every link between
// the pages reaches a shipped page.
#include "support/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path Help = fs::path(kvtest::runDir()) / "QRKWIN-Help";

std::string page(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(HelpPages, GettingStartedTellsTheFirstStepsAndTheContentsAreAPageOfTheirOwn) {
    // Help > "GETStarted" opens Startup.html; the start-up offer GETSTARTED/Startup.html,
    // which leads to it.
    const std::string start = page(Help / "Startup.html");
    for (const char* step :
         {"File &gt; Family File Setup", "Initialize", "File &gt; Update Family Information",
          "Father ID", "Relationships &gt; Select Base", "Reports/Charts &gt; Relationship", "PDF",
          "strips"})
        EXPECT_NE(start.find(step), std::string::npos) << "no word of " << step;
    EXPECT_NE(page(Help / "GETSTARTED" / "Startup.html").find("../Startup.html"),
              std::string::npos);
    EXPECT_NE(page(Help / "Index.html").find("href=\"Startup.html\""), std::string::npos);
}

TEST(HelpPages, EveryLinkReachesAShippedPage) {
    const std::regex href("href=\"([^\"#:]+)\"");
    int links = 0;
    for (const auto& e : fs::recursive_directory_iterator(Help)) {
        if (e.path().extension() != ".html") continue;
        const std::string text = page(e.path());
        for (std::sregex_iterator m(text.begin(), text.end(), href), end; m != end; ++m) {
            ++links;
            EXPECT_TRUE(fs::exists(e.path().parent_path() / (*m)[1].str()))
                << e.path().filename() << " links to " << (*m)[1].str();
        }
    }
    EXPECT_GT(links, 0);
}

} // namespace
