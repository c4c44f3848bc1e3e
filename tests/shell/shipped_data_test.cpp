// The shipped definition files load through the program's own loaders, and hold every
// message code and every table that the code under src/ names.
#include "support/session.h"

#include "base/config.h"
#include "base/initfile.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Start-up's loading steps for the files of the start folder.
void loadShipped(kvtest::Session& s) {
    FindInitSection("INIT");
    ASSERT_EQ(RetCode, -1);
    ReadConfig("QRKCONFG");
    ASSERT_EQ(rtrim(Config.Name), "QRKCONFG");
    ReadFileNames();
    SysState.Program = fixed("QRKINIT", 8);
    SysState.LoadAllAtStart = -1;
    SysState.TdfPrefix = Config.TdfPrefix;
    LoadSysTables();
    ASSERT_EQ(RetCode, -1);
    setMsgGroups(readCodeSection("GROUPS"));
    LoadMsgs("INITIAL");
    ASSERT_EQ(RetCode, -1);
    EXPECT_TRUE(s.shown().empty()) << "loading the shipped files shows " << s.shown().front();
}

// Every match of the pattern's first group in the program's sources, with where it was.
std::map<std::string, std::string> scanSources(const std::regex& pattern) {
    std::map<std::string, std::string> found;
    for (auto& e : fs::recursive_directory_iterator(kvtest::sourceDir() + "/src")) {
        auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
            found.emplace((*it)[1].str(), e.path().filename().string());
    }
    return found;
}

} // namespace

TEST(ShippedData, LoadsAndHoldsWhatStartUpNeeds) {
    kvtest::Session s(true);
    loadShipped(s);
    EXPECT_EQ(Config.FilesName, "QRKFILES");
    EXPECT_EQ(Config.PrintName, "QRKPRINT");
    EXPECT_EQ(Config.MdfPrefix, "QRK");
    EXPECT_EQ(Config.DateDigit, "0");
    EXPECT_EQ(FileKeys[1], "NAMEFILE");
    EXPECT_EQ(rtrim(FileNames[14]), "REPORT.TXT");

    // One-key answers the program compares replies with, and their letters.
    const std::pair<int, const char*> keys[] = {{1, "Y"},  {2, "N"},  {4, "A"},
                                                {13, "K"}, {14, "A"}, {15, "D"},
                                                {16, "E"}, {17, "O"}, {18, "C"}};
    for (auto& [k, key] : keys)
        EXPECT_EQ(answerKey(k), key) << "SINGLKEY entry " << k;
    EXPECT_EQ(GenderCodes[1], "M");
    EXPECT_EQ(GenderCodes[2], "F");
    EXPECT_EQ(RelCodeTable.size(), 35u);
    EXPECT_EQ(left(EventTable[1], 8), "UNKNOWN ");

    // Every classic error number has its own text.
    for (int n : {5, 6, 9, 11, 13, 52, 53, 54, 55, 57, 58, 61, 62, 63, 67, 68, 70, 71, 75, 76}) {
        bool has = false;
        for (int i = 1; i < ErrCount; ++i)
            has = has || static_cast<int>(val(left(ErrMsgs[i], 3))) == n;
        EXPECT_TRUE(has) << "error " << n << " has no ERRMSGS entry";
    }

    // Keyword groups index only SINGLKEY answers, and each RPTOPTS row of a keyword type has
    // a default that is one of its group's keys.
    const int groups = KeywordGroups[0];
    ASSERT_GE(static_cast<int>(KeywordGroups.size()), groups + 2);
    for (int g = 1; g <= groups; ++g)
        for (int i = KeywordGroups[g]; i < KeywordGroups[g + 1]; ++i) {
            ASSERT_LT(i, static_cast<int>(KeywordGroups.size()));
            EXPECT_GE(KeywordGroups[i], 1);
            EXPECT_LT(KeywordGroups[i], static_cast<int>(AnswerKeys.size()));
        }
    for (auto& row : tableEntries(SysState.OptTableIndex)) {
        int type = static_cast<int>(val(mid(row, 5, 2)));
        if (type < 1 || type > 20) continue;
        ASSERT_LE(type, groups) << row;
        std::string def = trim(mid(row, 7, 3));
        bool member = false;
        for (int i = KeywordGroups[type]; i < KeywordGroups[type + 1]; ++i)
            member = member || answerKey(KeywordGroups[i]) == def;
        EXPECT_TRUE(member) << "default of " << row;
    }
    // The run forms show 30 characters of an option's text.
    for (auto& row : tableEntries(SysState.OptTableIndex))
        EXPECT_LE(rtrim(row.substr(std::min<size_t>(row.size(), 9))).size(), 30u) << row;
}

TEST(ShippedData, EveryMessageCodeOfTheProgramIsInTheMessageFile) {
    kvtest::Session s(true);
    loadShipped(s);
    auto codes = scanSources(std::regex("\"([A-Z]{4}[MO][0-9]{3})\""));
    EXPECT_FALSE(codes.empty());
    for (auto& [code, file] : codes) {
        FindMsg(code);
        EXPECT_EQ(Found, -1) << code << " (used in " << file
                             << ") is missing from the message files";
    }
}

TEST(ShippedData, EveryTableTheProgramLoadsIsInTheTableFile) {
    kvtest::Session s(true);
    loadShipped(s);
    auto names = scanSources(std::regex("LoadTable\\(\\s*\"([A-Z0-9]{1,8})\""));
    for (const char* n : {"ERRMSGS", "RELRULES", "RELCODES", "GENDER", "REFERENC", "UCTRAN",
                          "SOUNDEX", "EVENTS", "SINGLKEY", "RPTOPTS", "TABLES", "GROUPS"})
        names.emplace(n, "tables.cpp");
    names.erase("ALL");
    names.erase("INITIAL");
    for (auto& [name, file] : names) {
        int i = findTable(name);
        ASSERT_NE(i, 0) << name << " (loaded in " << file << ") is not in section TABLES";
        EXPECT_GT(TableDir[i].Count, 0) << name << " has no entries in the table file";
    }
    // The table file holds every table it lists, and TABLES describes each of them.
    LoadTable("ALL", 0);
    std::set<std::string> described;
    for (auto& e : tableEntries(1))
        described.insert(rtrim(left(e, 8)));
    EXPECT_EQ(rtrim(TableDir[1].Name), "TABLES");
    EXPECT_EQ(TableCount, 25);
    for (int i = 1; i <= TableCount; ++i)
        EXPECT_TRUE(described.count(rtrim(TableDir[i].Name))) << TableDir[i].Name;
}

TEST(ShippedData, RefusalsDoNotAskAndTheFamilyFileRepairsDo) {
    kvtest::Session s(true);
    loadShipped(s);
    // The work, select, index, node and definition file openers and the parameters form
    // only refuse a damaged file or one of another family file: a question would be ignored.
    for (const char* code : {"XXXXM033", "XXXXM034"}) {
        const int slot = FindMsg(code);
        ASSERT_GT(slot, 0) << code;
        EXPECT_EQ(MsgTexts[static_cast<size_t>(slot)].find('?'), std::string::npos)
            << code << ": " << MsgTexts[static_cast<size_t>(slot)];
    }
    // The datasets of the family file are repaired on a yes.
    for (const char* code : {"XXXXM046", "XXXXM047"}) {
        const int slot = FindMsg(code);
        ASSERT_GT(slot, 0) << code;
        EXPECT_NE(MsgTexts[static_cast<size_t>(slot)].find("(Y/N)"), std::string::npos) << code;
    }
}
