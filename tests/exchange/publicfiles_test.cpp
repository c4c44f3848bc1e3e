// The public GEDCOM files of other programs and test suites (../shared/gedcom): each imports
// every person it holds, with parent links that the parents' child chains match.
#include "importfix.h"

#include "platform/text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using kvtest::ImportFix;

namespace {

struct Facts {
    size_t persons = 0;
    bool header = false, trailer = false;
};

// What a file holds, from its bytes (UTF-16 read as its low bytes).
Facts factsOf(const std::string& bytes) {
    std::string t;
    for (char c : bytes)
        if (c != '\0') t += c;
    if (t.rfind("\xEF\xBB\xBF", 0) == 0) t = t.substr(3);
    if (t.rfind("\xFF\xFE", 0) == 0 || t.rfind("\xFE\xFF", 0) == 0) t = t.substr(2);
    std::vector<std::string> lines;
    std::string line;
    for (char c : t) {
        if (c == '\r' || c == '\n') {
            if (!kv::trim(line).empty()) lines.push_back(kv::trim(line));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!kv::trim(line).empty()) lines.push_back(kv::trim(line));
    Facts f;
    f.header = !lines.empty() && lines.front().rfind("0 HEAD", 0) == 0;
    f.trailer = !lines.empty() && lines.back() == "0 TRLR";
    static const std::regex indi(R"(^0\s+@([^@]+)@\s+INDI\b.*)");
    std::set<std::string> xrefs;
    std::smatch m;
    for (const auto& l : lines)
        if (std::regex_match(l, m, indi)) xrefs.insert(kv::ucase(m[1].str()));
    f.persons = xrefs.size();
    return f;
}

} // namespace

TEST_F(ImportFix, PublicFilesOfOtherProgramsImportEveryPerson) {
    const std::string dir = kvtest::publicGedcomDir();
    if (dir.empty()) GTEST_SKIP() << "../shared/gedcom is missing: the public files cannot be read";
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && kv::ucase(e.path().extension().string()) == ".GED")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 30u);
    for (const fs::path& p : files) {
        SCOPED_TRACE(p.string());
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const Facts f = factsOf(ss.str());
        newFamilyFile(true, true);
        std::vector<std::string> replies = {"1"};
        if (!f.header) replies.push_back("Y");
        replies.push_back("Y");
        if (f.persons > 0 && !f.trailer) replies.push_back("Y");
        replies.push_back("\r");
        import("PUBLIC.GED", ss.str(), replies);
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
