// The public GEDCOM files of other programs and test suites (../shared/gedcom): each imports
// every person it holds, with parent links that the parents' child chains match.
#include "importfix.h"

#include "platform/text.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using kvtest::ImportFix;

TEST_F(ImportFix, PublicFilesOfOtherProgramsImportEveryPerson) {
    if (kvtest::publicGedcomDir().empty())
        GTEST_SKIP() << "../shared/gedcom is missing: the public files cannot be read";
    const std::vector<std::string> files = kvtest::publicGedcomFiles();
    ASSERT_GT(files.size(), 30u);
    for (const std::string& p : files) {
        SCOPED_TRACE(p);
        const std::string bytes = kvtest::fileBytes(p);
        const kvtest::PublicFile f = kvtest::publicFileFacts(bytes);
        newFamilyFile(true, true);
        import("PUBLIC.GED", bytes, f.replies);
        EXPECT_EQ(static_cast<size_t>(highestPerson()), f.persons);
        const auto faults = kvtest::linkFaults();
        EXPECT_TRUE(faults.empty()) << faults.front();
        const auto findings = kvtest::pointerFindings(s);
        EXPECT_TRUE(findings.empty())
            << findings.size() << " findings, the first: " << findings.front();
        s.msgs().log.clear();
    }
}

TEST_F(ImportFix, TheTortureFileReadsItsAnselNamesAndFamilies) {
    const std::string dir = kvtest::publicGedcomDir();
    if (dir.empty()) GTEST_SKIP() << "../shared/gedcom is missing: the public files cannot be read";
    std::ifstream in(fs::path(dir) / "torture55" / "TGC55C.ged", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    newFamilyFile(true, true);
    import("TGC55C.GED", ss.str(), {"1", "Y", "\r"});
    const auto d = kvtest::familyDump();
    ASSERT_TRUE(d.count("Charlie Accented ANSEL"));
    EXPECT_NE(d.at("Charlie Accented ANSEL").find("born 1900/615/0 died 1974/705/0"),
              std::string::npos);
    EXPECT_NE(d.at("Charlie Accented ANSEL").find("family(Lucy Special ANSEL"), std::string::npos);
    // Its ANSEL notes hold letters with marks that Windows-1252 has no form for.
    EXPECT_NE(logText().find("have no Windows-1252 form"), std::string::npos);
}
