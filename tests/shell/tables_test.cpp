// The table store: start-up's copies of the system tables, loads by name and reloads,
// missing and damaged tables and files, and the fall back to the earlier table prefix.
#include "fixtures.h"
#include "support/session.h"

#include "base/initfile.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::GroupSpec;

namespace {

const std::string Eacute = "\xE9", Sharp = "\xDF";

std::vector<GroupSpec> sampleTables() {
    return {{"SINGLKEY", {"01YYes", "02NNo", "03BBoth", "04AAll"}},
            {"RPTOPTS", {"AREF 1N  Record report references"}},
            {"ERRMSGS", {"000Unexpected error", "053File not found"}},
            {"RELRULES", {"01Common", "02Civil", "07Beyond the count"}},
            {"RELCODES", {"02SLFSelf        ", "01NR Unrelated   "}},
            {"GENDER", {"1MMale", "2FFemale", "3UUnknown"}},
            {"REFERENC", {"01 5Main", "02 3Spouse"}},
            {"UCTRAN",
             {Sharp + "SS", "\xE6"
                            "AE"}},
            {"SOUNDEX",
             {Eacute + "0", "B9x",
              "\xD1"
              "5"}},
            {"EVENTS", {"BIRTH   BIRTBirth", "DEATH   DEATDeath"}}};
}

std::vector<std::string> tablesSection(const std::vector<GroupSpec>& tables, int lenOverride = 0) {
    std::vector<std::string> lines{std::to_string(tables.size())};
    for (auto& t : tables)
        lines.push_back(t.code + ",0," +
                        std::to_string(t.code == "SOUNDEX" ? 3
                                       : lenOverride       ? lenOverride
                                                           : 40));
    return lines;
}

void writeFiles(kvtest::Session& s, const std::vector<GroupSpec>& listed,
                const std::vector<GroupSpec>& inFile, bool withSkegtab = true) {
    std::vector<kvtest::SectionSpec> sections{{"TABLES", tablesSection(listed)}};
    if (withSkegtab) sections.push_back({"SKEGTAB", {"4", "1", "3,5", "1,2"}});
    s.writeFile("QRKWINIT.DAT", kvtest::initFile(sections));
    s.writeFile("QRKTABLE.TDF", kvtest::defFile("TDF", inFile));
    FindInitSection("INIT");
    Config.TdfPrefix = "QRK";
    SysState.TdfPrefix = "QRK";
}

int freeSlots() {
    int n = 0;
    for (int s = TableFree; s > 0 && n <= TableSlots; s = TableLinks[s].Next)
        ++n;
    return n;
}

int loadedSlots() {
    return TableSlots - freeSlots();
}

} // namespace

TEST(LoadSysTables, FillsEveryCopy) {
    kvtest::Session s;
    writeFiles(s, sampleTables(), sampleTables());
    LoadSysTables();
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(AnswerKeys, (std::vector<std::string>{chr(4), "Y", "N", "B", "A"}));
    EXPECT_EQ(answerKey(1), "Y");
    EXPECT_EQ(ErrCount, 2);
    EXPECT_EQ(ErrMsgs, (std::vector<std::string>{"000Unexpected error", "053File not found", ""}));
    EXPECT_EQ(RelRules, (std::vector<std::string>{"", "Common", "Civil", ""}))
        << "rule 7 lies beyond the count";
    EXPECT_EQ(RelCodeTable[2], "02SLFSelf");
    EXPECT_EQ(RelCodeTable[1], "01NR Unrelated");
    EXPECT_EQ(GenderCodes, (std::vector<std::string>{"", "M", "F", "U"}));
    EXPECT_EQ(RefKindRank, (std::vector<int>{0, 5, 3}));
    EXPECT_EQ(static_cast<int>(UcMap[0xDF - 1]), 1);
    EXPECT_EQ(static_cast<int>(UcMap[0xE6 - 1]), 2);
    EXPECT_EQ(UcMap['A' - 1], '\0');
    EXPECT_EQ(UcReplace[2], "AE");
    // Soundex: the built-in letters, the two-character entries, the three-character one skipped.
    EXPECT_EQ(SoundexMap['B' - 1], '1');
    EXPECT_EQ(SoundexMap['r' - 1], '6');
    EXPECT_EQ(SoundexMap['H' - 1], '0');
    EXPECT_EQ(SoundexMap[0xE9 - 1], '0');
    EXPECT_EQ(SoundexMap[0xD1 - 1], '5');
    EXPECT_EQ(static_cast<unsigned char>(SoundexMap['1' - 1]), 255);
    EXPECT_EQ(EventTable,
              (std::vector<std::string>{chr(2), "BIRTH   BIRTBirth", "DEATH   DEATDeath"}));
    EXPECT_EQ(KeywordGroups, (std::vector<int>{1, 3, 5, 1, 2}));
    // Only RPTOPTS and EVENTS stay in the store.
    for (int i = 1; i <= TableCount; ++i) {
        std::string n = rtrim(TableDesc[i].Name);
        EXPECT_EQ(TableDesc[i].Loaded != 0, n == "RPTOPTS" || n == "EVENTS") << n;
    }
    EXPECT_EQ(SysState.OptTableIndex, 2);
    EXPECT_EQ(loadedSlots(), 3);
    EXPECT_EQ(openCount(), 0);
}

TEST(LoadSysTables, AbsentTablesLeaveTheirCopiesEmpty) {
    kvtest::Session s;
    auto inFile = sampleTables();
    inFile.erase(inFile.begin() + 7, inFile.begin() + 9); // no UCTRAN, no SOUNDEX
    inFile.erase(inFile.begin() + 3);                     // no RELRULES
    writeFiles(s, sampleTables(), inFile);
    s.reply("\r");
    LoadSysTables();
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(s.shown(), std::vector<std::string>{"XXXXM014"}) << "UCTRAN and SOUNDEX are silent";
    EXPECT_EQ(RelRules.size(), 1u);
    EXPECT_EQ(UcMap, std::string(255, '\0'));
    EXPECT_EQ(SoundexMap['B' - 1], '1');
    EXPECT_EQ(static_cast<unsigned char>(SoundexMap[0xE9 - 1]), 255);
}

TEST(LoadSysTables, StartUpFailures) {
    {
        kvtest::Session s;
        writeFiles(s, sampleTables(), sampleTables(), false);
        s.reply("\r");
        LoadSysTables();
        EXPECT_EQ(RetCode, 0);
        EXPECT_EQ(s.msgs().log.back().text, "Unable to Locate DATA for SKEGTAB...");
    }
    {
        kvtest::Session s;
        auto t = sampleTables();
        t[0].entries.push_back("09XToo far");
        writeFiles(s, t, t);
        EXPECT_THROW(LoadSysTables(), RunError) << "a SINGLKEY number beyond the count";
    }
    {
        kvtest::Session s;
        auto listed = sampleTables();
        listed.erase(listed.begin() + 1); // RPTOPTS not in section TABLES
        writeFiles(s, listed, sampleTables());
        s.reply("\r");
        LoadSysTables();
        EXPECT_EQ(RetCode, 0);
        EXPECT_TRUE(s.wasShown("XXXXM013"));
    }
}

TEST(LoadTable, ByNameAndReloadedLonger) {
    kvtest::Session s;
    writeFiles(s, sampleTables(), sampleTables());
    LoadSysTables();
    const int before = loadedSlots();

    int slot = -1;
    s.reply("\r");
    LoadTable("events", slot, 0);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(slot, 0);
    EXPECT_TRUE(s.wasShown("XXXXM013")) << "names are matched as written";

    LoadTable("GENDER", slot, 2);
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(tableEntries(slot), (std::vector<std::string>{"1M", "2F", "3U"}));
    LoadTable("GENDER", slot, 1);
    EXPECT_EQ(tableEntries(slot)[0], "1M") << "a shorter length keeps what is loaded";
    LoadTable("GENDER", slot, 0);
    EXPECT_EQ(tableEntries(slot), (std::vector<std::string>{"1MMale", "2FFemale", "3UUnknown"}));
    EXPECT_EQ(loadedSlots(), before + 3) << "the shorter copy went back to the free chain";
    FreeTable("GENDER");
    EXPECT_EQ(loadedSlots(), before);
    EXPECT_EQ(TableDesc[slot].Loaded, 0);
}

TEST(LoadTable, AllDropsAndLoadsEveryTable) {
    kvtest::Session s;
    writeFiles(s, sampleTables(), sampleTables());
    LoadSysTables();
    LoadTable("ALL", 0);
    int total = 0;
    for (int i = 1; i <= TableCount; ++i) {
        EXPECT_EQ(TableDesc[i].Loaded, -1);
        total += TableDesc[i].Count;
    }
    EXPECT_EQ(TableSlots, total);
    EXPECT_EQ(TableFree, 0);
    FreeTable("ALL");
    EXPECT_EQ(freeSlots(), TableSlots);
}

TEST(LoadTable, MissingFileOfANewPrefixFallsBackToTheLoadedOne) {
    kvtest::Session s;
    writeFiles(s, sampleTables(), sampleTables());
    LoadSysTables();
    Config.TdfPrefix = "GER"; // GERTABLE.TDF does not exist
    s.reply("x");
    s.reply("\x1b");
    int slot = 0;
    LoadTable("GENDER", slot, 0);
    EXPECT_EQ(s.shown(), (std::vector<std::string>{"XXXXM030", "XXXXM030"}));
    EXPECT_EQ(rtrim(Config.TdfPrefix), "QRK");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(tableEntries(slot).size(), 3u);
    EXPECT_EQ(openCount(), 0);
}

TEST(LoadTable, HeaderAndDirectoryChecks) {
    struct Case {
        const char* name;
        std::string sig;
        int status;
        int patchOffset; // 0: none
        int patchValue;
        const char* reply;
        const char* shown;
        int retCode;
    } cases[] = {
        {"wrong signature", "MDF", 0, 0, 0, "\r", "TABLM010", 0},
        {"marked, yes", "TDF", 2, 0, 0, "y", "TABLM011", -1},
        {"marked, Esc", "TDF", 2, 0, 0, "\x1b", "TABLM011", 0},
        {"data position past the end", "TDF", 0, 10 + 12, 20000, "\r", "TABLM010", 0},
        {"negative count", "TDF", 0, 10 + 10, -1, "\r", "TABLM010", 0},
    };
    for (auto& c : cases) {
        kvtest::Session s;
        writeFiles(s, sampleTables(), sampleTables());
        AnswerKeys = {chr(2), "Y", "N"};
        setTableList({{"SINGLKEY", 3}, {"RPTOPTS", 45}});
        std::string f = kvtest::defFile(c.sig, sampleTables(), c.status);
        if (c.patchOffset) putI16(f, static_cast<size_t>(c.patchOffset), c.patchValue);
        s.writeFile("QRKTABLE.TDF", f);
        s.reply(c.reply);
        LoadTable("INITIAL", 0);
        EXPECT_TRUE(s.wasShown(c.shown)) << c.name;
        EXPECT_EQ(RetCode, c.retCode) << c.name;
        EXPECT_EQ(openCount(), 0) << c.name;
    }
}

TEST(LoadTable, CutShortTableIsFreed) {
    kvtest::Session s;
    writeFiles(s, sampleTables(), sampleTables());
    LoadSysTables();
    std::string f = kvtest::defFile("TDF", sampleTables());
    f.resize(f.size() - 5); // inside the last entry of EVENTS
    s.writeFile("QRKTABLE.TDF", f);
    FreeTable("EVENTS");
    const int before = loadedSlots();
    s.reply("\r");
    int slot = 0;
    LoadTable("EVENTS", slot, 0);
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.wasShown("XXXXM079"));
    EXPECT_EQ(rtrim(MsgValues.Mvar), "EVENTS");
    EXPECT_EQ(loadedSlots(), before);
    EXPECT_EQ(openCount(), 0);
}
