// The index report of the list program: the fixture family in the order of an index by
// birth date and by given names, its repeat blanking, and the end of the list at a person
// the index names but the family file cannot give.
#include "support/relrfix.h"

#include "base/state.h"
#include "forms/selection.h"
#include "output/outstate.h"
#include "platform/text.h"
#include "relations/indexbuild.h"
#include "reports/listprog.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/selectfile.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

using namespace kv;

std::string printIndex(ReportSession& s) {
    SetSelection(0); // everybody
    ReportCode = "INDX";
    RunListProgram("PRINT");
    return s.out();
}

TEST(IndexReport, ListsTheSelectionInIndexOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> fields;
        int options;
        const char* file;
    };
    const Case cases[] = {
        {"by birth date, YMD", {{3, 1}}, 0, "indx_birth.txt"},
        {"by given names", {{2, 1}, {3, 2}}, 0, "indx_given.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSession s;
        s.buildIndex(c.fields, c.options);
        expectFile(printIndex(s), c.file);
        EXPECT_TRUE(s.wasShown("XXXXM015"));
    }
}

TEST(IndexReport, APersonTheFileCannotGiveEndsTheListWithAMessage) {
    ReportSession s;
    s.buildIndex({{3, 1}}, 0);
    // The index names one person more than the family file holds.
    const std::string path = rtrim(FileNames[4]);
    std::string b = s.readFile(path);
    b[14] = static_cast<char>(b[14] + 1);
    b += std::string("\x63\x00", 2); // person 99
    s.writeFile(path, b);
    OpenFamilyFile("WRITE");
    NameHeader.Highest += 1;
    CloseFamilyFile();
    s.reply(" ");
    const std::string out = printIndex(s);
    EXPECT_TRUE(s.wasShown("LISTM021"));
    EXPECT_NE(out.find("the list stops here"), std::string::npos) << out;
}

} // namespace
} // namespace kvtest
