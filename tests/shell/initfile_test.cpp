// The init file: the section directory, positioning at sections, the reading of section
// FILES and the refusal of a broken file.
#include "fixtures.h"
#include "support/session.h"

#include "base/initfile.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

std::vector<std::string> filesSection() {
    std::vector<std::string> lines;
    for (int i = 0; i <= 14; ++i)
        lines.push_back(std::to_string(i) + ",KEY" + std::to_string(i) + ",W,FILE" +
                        std::to_string(i) + ".WRK");
    lines[1] = "1,NAMEFILE,D,AVERYLONGNAME.NAM"; // cut to 12
    lines[2] = "2, \"ADDRFILE\" ,D,A.ADR";       // quoted key, padded name
    return lines;
}

} // namespace

TEST(FindInitSection, DirectoryLookups) {
    kvtest::Session s;
    s.writeFile("QRKWINIT.DAT",
                kvtest::initFile(
                    {{"GROUPS", {"first"}}, {"TABLES  ", {"tables"}}, {"GROUPS", {"second"}}}));
    FindInitSection("INIT");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(SectionCount, 3);
    EXPECT_EQ(SectionNames[2], "TABLES") << "trailing blanks are dropped";
    EXPECT_EQ(openCount(), 0);

    FindInitSection("GROUPS");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(initLine(), "second") << "the later of two equal names wins";
    FindInitSection("TABLES");
    EXPECT_EQ(initLine(), "tables");

    s.reply("\r");
    FindInitSection("Tables");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.msgs().log.back().text, "Unable to Locate DATA for Tables...");
    EXPECT_EQ(initLine(), "3") << "a missing section leaves the file open at its beginning";
}

TEST(FindInitSection, ClosesEveryFileFirst) {
    kvtest::Session s;
    s.writeFile("QRKWINIT.DAT", kvtest::initFile({{"FILES", filesSection()}}));
    s.writeFile("OTHER.TXT", "x");
    FindInitSection("INIT");
    openFile("OTHER.TXT", OpenMode::Input, 7, Access::Read);
    FindInitSection("FILES");
    EXPECT_FALSE(isOpen(7));
    EXPECT_EQ(openCount(), 1);
}

TEST(FindInitSection, BrokenFilesAreReportedInAPlainBox) {
    struct Case {
        const char* name;
        std::string bytes; // empty: no file
    } cases[] = {
        {"missing file", ""},
        {"position beyond 16 bits", "1\r\nFILES,40000\r\n"},
        {"directory cut short", "3\r\nFILES,20\r\n"},
        {"negative count", "-2\r\n"},
    };
    for (auto& c : cases) {
        kvtest::Session s;
        if (!c.bytes.empty()) s.writeFile("QRKWINIT.DAT", c.bytes);
        FindInitSection("INIT");
        EXPECT_EQ(RetCode, 0) << c.name;
        ASSERT_FALSE(s.msgs().log.empty()) << c.name;
        EXPECT_TRUE(s.msgs().log.back().plainBox) << c.name;
        EXPECT_EQ(s.msgs().log.back().text, "Error Processing File QRKWINIT.DAT...") << c.name;
        EXPECT_EQ(openCount(), 0) << c.name;
    }
}

TEST(ReadFileNames, FillsSlotsZeroToFourteen) {
    kvtest::Session s;
    s.writeFile("QRKWINIT.DAT",
                kvtest::initFile({{"GROUPS", {"1", "XXXX"}}, {"FILES", filesSection()}}));
    FindInitSection("INIT");
    ReadFileNames();
    EXPECT_EQ(SysState.FileSlots, 14);
    EXPECT_EQ(FileKeys[1], "NAMEFILE");
    EXPECT_EQ(FileNames[1], "AVERYLONGNAM");
    EXPECT_EQ(FileKeys[2], "ADDRFILE");
    EXPECT_EQ(FileNames[2], "A.ADR       ");
    EXPECT_EQ(FileKinds[2], "D");
    EXPECT_EQ(FileNames[14], "FILE14.WRK  ");
    EXPECT_EQ(FileKeys[15], std::string(8, ' '));
    EXPECT_EQ(FileNames[15], std::string(12, ' '));
    EXPECT_EQ(openCount(), 0);

    EXPECT_EQ(readCodeSection("GROUPS"), std::vector<std::string>{"XXXX"});
}
