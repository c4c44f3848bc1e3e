// A file exported in each dialect imports back with the same persons, names, dates, marks,
// places, events, notes and links as the family file it came from, but for what the README
// lists as the dialect's limits: the test family, the same with unknown sexes, whole names and
// marks without dates, and every public file of ../shared/gedcom after its own import.
#include "gedfix.h"
#include "importfix.h"

#include "base/state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/famrecords.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "support/familyfix.h"
#include "support/shipped.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

using namespace kv;

namespace {

// PAFV20 (column 3) carries a parent's children as the first child of each family and the
// next full sibling: the children of several families come back family by family, in
// another order. The words of their names are compared sorted.
std::string childrenInAnyOrder(const std::string& d, int column) {
    if (column != 3) return d;
    static const std::regex children(" children(.*?) (family\\(|note\\()");
    std::smatch m;
    if (!std::regex_search(d, m, children)) return d;
    // The words of the names, sorted.
    std::vector<std::string> words;
    std::istringstream in(m[1].str());
    for (std::string w; in >> w;)
        words.push_back(w);
    std::sort(words.begin(), words.end());
    std::string sorted;
    for (const auto& w : words)
        sorted += " " + w;
    return m.prefix().str() + " children" + sorted + " " + m[2].str() + m.suffix().str();
}

// Where two dumps part: the text around the first difference in each, empty when they are
// equal as far as the dialect carries them.
std::string difference(const std::string& got, const std::string& want, int column) {
    const std::string g = childrenInAnyOrder(got, column);
    const std::string w = childrenInAnyOrder(want, column);
    if (g == w) return "";
    size_t at = 0;
    while (at < g.size() && at < w.size() && g[at] == w[at])
        ++at;
    const size_t from = at > 40 ? at - 40 : 0;
    return "got ..." + g.substr(from, 100) + "\nwant ..." + w.substr(from, 100);
}

// The test family, changed by change after it is made, exported in every dialect and
// imported into a new family file.
void everyDialectImportsBack(const std::function<void()>& change) {
    for (int column = 1; column <= 5; ++column) {
        SCOPED_TRACE("column " + std::to_string(column));
        kvtest::ExportSession s;
        if (change) change();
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
            EXPECT_EQ(difference(after.at(name), d, column), "");
        }
        EXPECT_TRUE(kvtest::linkFaults().empty());
    }
}

} // namespace

TEST(GedcomRoundTrip, EveryDialectImportsBackWhatItExported) {
    everyDialectImportsBack({});
}

TEST(GedcomRoundTrip, PartnersOfUnknownSexNamesAndMarksWithoutDatesComeBack) {
    everyDialectImportsBack([] {
        OpenFamilyFile("WRITE");
        ASSERT_EQ(RetCode, -1);
        // René and Dora, of unknown sex, in a family record that names Dora first, engaged
        // on no known date; Gus is their son.
        for (int id : {kvtest::Rene, kvtest::Dora}) {
            GetNameRec(id);
            PersonBuf.Sex = " ";
            EXPECT_TRUE(PutNameRec());
        }
        const int f = kvtest::addFamily(kvtest::Dora, kvtest::Rene, 0, 0);
        GetMiscRec(f);
        FamilyBuf.MarrType = padTo("Engaged", 12);
        EXPECT_TRUE(PutMiscRec());
        // Bob: given names with three blanks inside, a surname with a comma, a birth marked
        // "?" without a date.
        GetNameRec(kvtest::Bob);
        PersonBuf.Given = padTo("Bob   Lee", 30);
        PersonBuf.Surname = padTo("Smith, Jr", 20);
        PersonBuf.BirthYear = 0;
        PersonBuf.Qualifier = chr(asc(PersonBuf.Qualifier) | 0x10);
        EXPECT_TRUE(PutNameRec());
        // Ann: an event marked "A" (about) without a date.
        MiscRecId.Kind = chr(KindEvent);
        MiscRecId.Id = 0;
        GetMiscRec(0);
        ASSERT_EQ(RetCode, -1);
        const int ev = MiscRecId.Id;
        EventBuf.OwnerKind = chr(1);
        EventBuf.Owner = kvtest::Ann;
        EventBuf.Code = padTo("GRAD", 8);
        EventBuf.DateMark = "A";
        EventBuf.Importance = chr(1);
        EXPECT_TRUE(PutMiscRec());
        GetNameRec(kvtest::Ann);
        PersonBuf.FirstEvent = ev;
        EXPECT_TRUE(PutNameRec());
        CloseFamilyFile();
    });
}

namespace {

// The three datasets of the family file, kept aside and put back by copies.
class DatasetCopies {
  public:
    void keep(const std::string& as) {
        closeAll();
        for (int slot = 1; slot <= 3; ++slot)
            std::filesystem::copy_file(nativePath(setupFilePath(slot)),
                                       nativePath(setupFilePath(slot)) + as,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    void putBack(const std::string& as) {
        closeAll();
        for (int slot = 1; slot <= 3; ++slot)
            std::filesystem::copy_file(nativePath(setupFilePath(slot)) + as,
                                       nativePath(setupFilePath(slot)),
                                       std::filesystem::copy_options::overwrite_existing);
        // The headers in memory are those of the file put back.
        OpenFamilyFile("READ");
        CloseFamilyFile();
    }
};

} // namespace

// The folders of the public files, one test each so that they run side by side; one empty
// name when the files are missing.
std::vector<std::string> publicFolders() {
    std::set<std::string> folders;
    const std::string dir = kvtest::publicGedcomDir();
    for (const std::string& path : kvtest::publicGedcomFiles())
        folders.insert(std::filesystem::relative(std::filesystem::path(path).parent_path(), dir)
                           .begin()
                           ->string());
    if (folders.empty()) return {""};
    return {folders.begin(), folders.end()};
}

class PublicFilesRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(PublicFilesRoundTrip, EveryFileComesBackInEveryDialect) {
    if (kvtest::publicGedcomDir().empty())
        GTEST_SKIP() << "../shared/gedcom is missing: the public files cannot be read";
    kvtest::Session s(true);
    kvtest::loadRunSetups(s);
    kvtest::freshFamilyFile(s, true, true);
    DatasetCopies copies;
    copies.keep(".EMPTY");
    const std::string folder =
        (std::filesystem::path(kvtest::publicGedcomDir()) / GetParam()).string() + "/";
    for (const std::string& path : kvtest::publicGedcomFiles()) {
        if (path.rfind(folder, 0) != 0) continue;
        SCOPED_TRACE(path);
        const std::string bytes = kvtest::fileBytes(path);
        copies.putBack(".EMPTY");
        kvtest::runImport(s, "PUBLIC.GED", bytes, kvtest::publicFileFacts(bytes).replies);
        s.msgs().replies.clear();
        const auto before = kvtest::personDumps();
        if (before.empty()) continue;
        copies.keep(".ORIG");
        for (int column = 1; column <= 5; ++column) {
            SCOPED_TRACE("column " + std::to_string(column));
            copies.putBack(".ORIG");
            SelFlags.assign(1, 0);
            SelCount = 0;
            SelKind = 0;
            if (s.exists("RT.GED")) killFile(s.startDir() + "RT.GED");
            kvtest::runExport(s, column, "1", false, "RT");
            ASSERT_TRUE(s.exists("RT.GED"));
            copies.putBack(".EMPTY");
            kvtest::runImport(s, "RT.GED", "", {std::to_string(column), "Y", "\r"});
            s.msgs().replies.clear();
            const auto after = kvtest::personDumps();
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                EXPECT_EQ(after[i].first, before[i].first);
                EXPECT_EQ(difference(after[i].second, before[i].second, column), "")
                    << "column " << column << " " << before[i].first;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, PublicFilesRoundTrip, ::testing::ValuesIn(publicFolders()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name.empty() ? std::string("none") : name;
                         });
