// The duplicate search: groups by the index's key fields in its name and date forms,
// matches between two record sets, the report's lines and the persons flagged and saved.
#include "exchange/vlddups.h"

#include "base/state.h"
#include "dialogs/frmQRKWMsgD.h"
#include "exchange/vldt.h"
#include "output/frmQRKWUPgm.h"
#include "platform/files.h"
#include "platform/forms/keys.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "relations/indexbuild.h"
#include "relations/workbuild.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/workfile.h"
#include "support/reportfix.h"
#include "vldfix.h"

#include <gtest/gtest.h>

namespace {

using namespace kv;
using namespace kvtest;

// The index: the keys given (field * 256 + length), then the person number; name and date
// forms as given.
void buildIndex(VldtSession& s, const std::vector<int>& keys, int nameForm, int dateForm) {
    SortSpec.assign(10, 0);
    int seq = 1;
    for (int k : keys)
        SortSpec[static_cast<size_t>(k / 256)] = seq++ * 256 + (k & 127);
    SortSpec[9] = seq * 256 + 2;
    SysState.IndexOptions = nameForm | (dateForm << 2);
    SysState.HusbandSurname = 0;
    s.reply(" ");
    BuildIndex();
    ASSERT_EQ(RetCode, -1);
    s.msgs().log.clear();
}

struct Born {
    std::string given, surname;
    int year, md;
};

void addPersons(VldtSession& s, const std::vector<Born>& persons) {
    s.change([&] {
        for (const Born& b : persons)
            addPerson({b.given, b.surname, b.year, b.md, 0, 0, "M"});
    });
    s.selectAll();
}

std::vector<int> flags() {
    return std::vector<int>(ErrorFlags.begin() + 1, ErrorFlags.end());
}

// The report's lines of matched groups (those that start with a count), trimmed.
std::vector<std::string> groupLines(const std::vector<std::string>& report) {
    std::vector<std::string> out;
    for (const std::string& l : report) {
        const std::string t = trim(l);
        if (!t.empty() && t[0] >= '0' && t[0] <= '9' && t.find("matched") == std::string::npos)
            out.push_back(t);
    }
    return out;
}

TEST(DuplicateSearch, SurnamesMatchByTheirSoundexCode) {
    VldtSession s;
    addPersons(s, {{"Hans", "Meyer", 1900, 0},
                   {"Fritz", "Meyer", 1900, 0},
                   {"Hans", "Meier", 1901, 0},
                   {"Hans", "Maier", 1850, 0},
                   {"Hans", "Miller", 1900, 0}});
    buildIndex(s, {1 * 256 + 20, 2 * 256 + 15}, 2, 0);
    s.reply("1");
    s.reply("1");
    const std::vector<std::string> report = s.run("MDAT");
    const std::vector<std::string> lines = groupLines(report);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 2), "3 ");
    EXPECT_NE(lines[0].find("M600Meyer"), std::string::npos) << lines[0];
    EXPECT_EQ(flags(), (std::vector<int>{1, 0, 1, 1, 0}));
    EXPECT_EQ(ErrorFlags[0], 3);
    const auto& f = *frmQRKWUPgm;
    EXPECT_EQ(f.DDCheck[1].Value(), vbChecked);
    EXPECT_EQ(f.DDCheck[2].Value(), vbChecked);
    EXPECT_EQ(f.DDCheck[4].Value(), vbUnchecked);
    EXPECT_EQ(f.DDValue[13].Text(), "3");
    EXPECT_EQ(f.DDValue[14].Text(), "1");
    EXPECT_TRUE(f.DDStats.Visible());

    // The next call of the program drops the columns of the last search.
    ASSERT_GT(DupColPos.size(), 2u);
    RunValidation("INIT");
    EXPECT_EQ(DupColPos.size(), 2u);
    EXPECT_EQ(DupColField.size(), 2u);
}

TEST(DuplicateSearch, DateFormFiveComparesTheYearOnly) {
    VldtSession s;
    addPersons(s, {{"Anna", "Roth", 1900, 303},
                   {"Anna", "Roth", 1900, 1212},
                   {"Anna", "Roth", 1901, 303},
                   {"Anna", "Roth", 0, 0}});
    buildIndex(s, {1 * 256 + 20, 3 * 256 + 8}, 0, 5);
    s.reply("1");
    s.reply("1");
    const std::vector<std::string> lines = groupLines(s.run("MDAT"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Roth"), std::string::npos);
    EXPECT_NE(lines[0].find("1900.03.03"), std::string::npos) << lines[0];
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(Config.DateDigit, "0"); // the family file's date layout is back
}

TEST(DuplicateSearch, AGroupMatchesOnlyWithMembersOfBothSets) {
    VldtSession s;
    // 1-3: three Webers of set 1; 4, 5: two Kochs of set 1, 6 a Koch of set 2 only.
    addPersons(s, {{"Max", "Weber", 1900, 0},
                   {"Max", "Weber", 1900, 0},
                   {"Max", "Weber", 1900, 0},
                   {"Eva", "Koch", 1910, 0},
                   {"Eva", "Koch", 1910, 0},
                   {"Eva", "Koch", 1910, 0}});
    buildIndex(s, {1 * 256 + 20, 2 * 256 + 15}, 0, 0);
    setOption("MDAT", "MNMC", 3);
    const std::pair<int, int> ranges[] = {{1, 5}, {6, 6}};
    for (const auto& [first, last] : ranges) {
        s.reply("4");
        headless::expectModal("frmQRKWMsgD", [first = first, last = last](Form&) {
            headless::type(std::to_string(first));
            headless::pressKey(vbKeyTab);
            headless::type(std::to_string(last) + "\r");
        });
    }
    const std::vector<std::string> lines = groupLines(s.run("MDAT"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 4), "2,1 ") << lines[0];
    EXPECT_NE(lines[0].find("Koch"), std::string::npos);
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 1, 1, 2}));
    EXPECT_EQ(frmQRKWUPgm->DDValue[13].Text(), "2,1");

    // Save: the set-1 members primary, the other secondary.
    EXPECT_EQ(s.saveFlagged(), (std::vector<int>{0, 0, 0, 1, 1, 2}));
}

TEST(DuplicateSearch, AWorkFileAgainstASelectFile) {
    VldtSession s;
    // Otto's descendants 2 to 6: two Eva Kochs and three Max Webers; 7, an Eva Koch who is
    // not his descendant, is the select file's only person.
    s.change([] {
        addPerson({"Otto", "Koch", 1880, 0, 0, 0, "M"});
        for (int i = 0; i < 2; ++i)
            addPerson({"Eva", "Koch", 1910, 0, 1, 0, "F"});
        for (int i = 0; i < 3; ++i)
            addPerson({"Max", "Weber", 1912, 0, 1, 0, "M"});
        addPerson({"Eva", "Koch", 1910, 0, 0, 0, "F"});
    });
    s.selectAll();
    buildIndex(s, {1 * 256 + 20, 2 * 256 + 15}, 0, 0);
    WorkHeader.MaxGL = 20;
    WorkHeader.MaxLevel = 20;
    WorkHeader.Options = 1;
    RWRKBuild(2, 1, 0, 0);
    ASSERT_EQ(RetCode, -1);
    setSelectLocator([](const std::string&, const std::string&) {
        FileNames[10] = padTo("SET2.SEL", 12);
        return true;
    });
    std::vector<int> set2(8, 0);
    set2[7] = 1;
    WriteSelectFile(set2, 7, 0);
    s.takeShown();
    setOption("MDAT", "MNMC", 3);
    s.reply("2");
    s.reply("3");
    const std::vector<std::string> lines = groupLines(s.run("MDAT"));
    setSelectLocator(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 4), "2,1 ") << lines[0];
    EXPECT_NE(lines[0].find("Koch"), std::string::npos);
    EXPECT_EQ(flags(), (std::vector<int>{0, 1, 1, 0, 0, 0, 2}));
    EXPECT_EQ(frmQRKWUPgm->DDValue[10].Text(), "6");
    EXPECT_EQ(frmQRKWUPgm->DDValue[11].Text(), "1");
}

TEST(DuplicateSearch, WithoutAMatchNothingIsOfferedToSave) {
    VldtSession s;
    addPersons(s, {{"Max", "Weber", 1900, 0}, {"Eva", "Koch", 1910, 0}});
    buildIndex(s, {1 * 256 + 20}, 0, 0);
    s.reply("1");
    s.reply("1");
    // Values an earlier message left must not reach the summary.
    MsgValues.Mvar = padTo("MISCINFO", 50);
    MsgValues.Nvar1 = 2;
    std::vector<std::string> summary;
    for (const std::string& l : s.run("MDAT"))
        if (l.find("matched") != std::string::npos) summary.push_back(trim(l));
    EXPECT_EQ(summary, (std::vector<std::string>{"0 persons matched in 0 groups."}));
    EXPECT_FALSE(frmQRKWUPgm->DDStats.Visible());
    EXPECT_FALSE(frmQRKWUPgm->CMDButton[5].Visible());
    EXPECT_EQ(ErrorFlags[0], 0);
}

TEST(DuplicateSearch, EscAtTheRecordSetEndsWithoutAReport) {
    VldtSession s;
    addPersons(s, {{"Max", "Weber", 1900, 0}, {"Max", "Weber", 1900, 0}});
    buildIndex(s, {1 * 256 + 20}, 0, 0);
    s.reply("1");
    s.reply("\x1b");
    EXPECT_TRUE(s.run("MDAT").empty());
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(Config.DateDigit, "0");
}

TEST(DuplicateSearch, AWiderLineDeclinedEndsTheReportWithoutALine) {
    VldtSession s;
    addPersons(s, {{"Max", "Weber", 1900, 0}, {"Max", "Weber", 1900, 0}});
    buildIndex(s, {1 * 256 + 20, 2 * 256 + 15}, 0, 0);
    s.reply("1");
    s.reply("1");
    s.reply("N"); // XXXXM009: the columns need more than 40 characters
    const std::vector<std::string> report = s.run("MDAT", 40);
    EXPECT_TRUE(s.wasShown("XXXXM009"));
    EXPECT_TRUE(groupLines(report).empty());
    EXPECT_EQ(ErrorFlags[0], 0);
    EXPECT_EQ(openCount(), 0);
    EXPECT_FALSE(frmQRKWUPgm->DDStats.Visible());
}

TEST(DuplicateSearch, WithoutAnIndexTheUserIsToldToBuildOne) {
    VldtSession s;
    addPersons(s, {{"Max", "Weber", 1900, 0}, {"Max", "Weber", 1900, 0}});
    s.reply("\r");
    EXPECT_TRUE(s.run("MDAT").empty());
    EXPECT_EQ(s.shown(), (std::vector<std::string>{"VLDTM023"}));
    EXPECT_FALSE(frmQRKWUPgm->DDStats.Visible());
}

} // namespace
