// The index file: creation and reading back, the header's option word, the checks of the
// letter, version, stamp and key count, an index shorter than the family, the question
// before replacing one, a file cut short, a failed write, the progress display, and the
// conversion between sort keys and the index form's table.
#include "derivedfix.h"

#include "base/state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/texthelp.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::rawI16;
using kvtest::rawLE16;

namespace {

const char* const Ndx = "KINVAULT.NDX";
using Shown = std::vector<std::string>;

// Surname and given names, then the person number: three keys.
void threeKeys() {
    SortSpec.assign(10, 0);
    SortSpec[1] = 1 * 256 + 10;
    SortSpec[2] = 2 * 256 + 15;
    BuildIndexKeys();
}

// Builds an index of the open family file with the order given.
void createIndex(const std::vector<int>& order) {
    threeKeys();
    OrderList.assign(1, 0);
    OrderList.insert(OrderList.end(), order.begin(), order.end());
    OpenIndexFile("CREATE");
    ASSERT_EQ(RetCode, -1);
}

// Opens the family file again, without the warning about a set that was not closed after
// persons were appended.
void reopenFamily(kvtest::StoreSession& s) {
    CloseFamilyFile();
    OpenFamilyFile("VLDT");
    ASSERT_EQ(RetCode, -1);
    s.takeShown();
}

} // namespace

TEST(IndexFile, CreatedIndexReadsBack) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 5);
    SysState.IndexOptions = 2 + 8 + 32; // Soundex names, DMY dates, husband's surname
    SysState.HusbandSurname = -1;
    createIndex({3, 1, 5, 2, 4});
    EXPECT_EQ(SysState.FamilyOpen, -1) << "success closes the index file only";
    EXPECT_FALSE(isOpen(IndexFileNo));

    std::string b = s.readFile(Ndx);
    ASSERT_EQ(b.size(), 16u + 2 * 3 + 2 * 5);
    EXPECT_EQ(b.substr(0, 2), "X\x01");
    EXPECT_EQ(rawI16(b, 2), 2723);
    EXPECT_EQ(rawI16(b, 4), NameHeader.CreateYear);
    EXPECT_EQ(rawI16(b, 6), NameHeader.CreateMD);
    EXPECT_EQ(rawI16(b, 8), NameHeader.CreateHM);
    EXPECT_EQ(rawI16(b, 10), kvtest::TodayYear);
    EXPECT_EQ(rawI16(b, 12), kvtest::TodayMD);
    EXPECT_EQ(rawI16(b, 14), 5);
    EXPECT_EQ(rawI16(b, 16), 266);
    EXPECT_EQ(rawI16(b, 18), 527);
    EXPECT_EQ(rawI16(b, 20), 2306);
    EXPECT_EQ(rawI16(b, 22), 3);
    EXPECT_EQ(rawI16(b, 30), 4);

    KeyCount = 0;
    IndexKeys.assign(13, 0);
    SysState.IndexOptions = 0;
    SysState.HusbandSurname = 0;
    OrderList.assign(1, 0);
    OpenIndexFile("CHECK");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(KeyCount, 3);
    EXPECT_EQ(IndexKeys[1], 266);
    EXPECT_EQ(IndexKeys[3], 2306);
    EXPECT_EQ(SysState.HusbandSurname, -1);
    EXPECT_EQ(SysState.IndexOptions, 42);
    EXPECT_EQ(OrderList.size(), 1u) << "CHECK leaves the order list alone";

    OpenIndexFile("READ");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(OrderList, (std::vector<int>{0, 3, 1, 5, 2, 4}));
    EXPECT_TRUE(s.shown().empty());
}

TEST(IndexFile, RefusedIndexes) {
    // Each damage, the message without "Q", and the family file closed afterwards.
    struct Case {
        const char* name;
        size_t offset;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"letter", 0, "Y", "XXXXM085"},          {"version", 1, "\x02", "XXXXM037"},
        {"stamp", 4, rawLE16(1999), "XXXXM034"}, {"13 keys", 2, rawLE16(13), "XXXXM085"},
        {"31 keys", 2, rawLE16(31), "XXXXM085"}, {"negative entries", 14, rawLE16(-3), "XXXXM085"},
    };
    for (const auto& c : cases) {
        for (const char* request : {"READ", "CHECK", "READQ", "CHECKQ"}) {
            SCOPED_TRACE(std::string(c.name) + " " + request);
            kvtest::StoreSession s;
            kvtest::openFamilyWith(s, 3);
            createIndex({1, 2, 3});
            kvtest::patchFile(s, Ndx, c.offset, c.bytes);
            bool quiet = std::string(request).back() == 'Q';
            if (!quiet) s.reply("N");
            OpenIndexFile(request);
            EXPECT_EQ(RetCode, 0);
            EXPECT_EQ(s.takeShown(), quiet ? Shown{} : Shown{c.message});
            EXPECT_EQ(SysState.FamilyOpen, 0);
            EXPECT_EQ(openCount(), 0);
        }
    }
}

TEST(IndexFile, TwelveKeysFit) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 2);
    KeyCount = 12;
    for (int k = 1; k <= 12; ++k)
        IndexKeys[k] = 256 + k;
    OrderList = {0, 2, 1};
    OpenIndexFile("CREATE");
    ASSERT_EQ(RetCode, -1);
    KeyCount = 0;
    OpenIndexFile("READ");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(KeyCount, 12);
    EXPECT_EQ(IndexKeys[12], 268);
    EXPECT_EQ(OrderList, (std::vector<int>{0, 2, 1}));
}

TEST(IndexFile, MissingIndex) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 2);
    OpenIndexFile("CHECKQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.takeShown().empty());
    EXPECT_EQ(SysState.FamilyOpen, 0);

    reopenFamily(s);
    s.reply("\x1b");
    OpenIndexFile("READ");
    EXPECT_EQ(RetCode, 0);
    ASSERT_EQ(s.takeShown(), Shown{"XXXXM030"});
    EXPECT_EQ(MsgValues.Nvar1, 53);
    EXPECT_EQ(MsgValues.Nvar2, 0);
    EXPECT_EQ(SysState.FamilyOpen, 0);
}

TEST(IndexFile, IndexOfFewerPersonsAsksFirst) {
    for (const char* answer : {"Y", "N", "\x1b"}) {
        SCOPED_TRACE(answer);
        kvtest::StoreSession s;
        kvtest::openFamilyWith(s, 4);
        createIndex({4, 2, 1, 3});
        EXPECT_TRUE(AppendNameRec());
        EXPECT_TRUE(AppendNameRec());
        OrderList = {9};
        s.reply(answer);
        OpenIndexFile("READQ"); // asked even when quiet
        EXPECT_EQ(s.takeShown(), Shown{"XXXXM074"});
        if (*answer == 'Y') {
            ASSERT_EQ(RetCode, -1);
            EXPECT_EQ(OrderList, (std::vector<int>{0, 4, 2, 1, 3, 0, 0}));
            EXPECT_EQ(SysState.FamilyOpen, -1);
        } else {
            EXPECT_EQ(RetCode, 0);
            EXPECT_EQ(OrderList, std::vector<int>{9});
            EXPECT_EQ(SysState.FamilyOpen, 0);
        }
    }
}

TEST(IndexFile, UnknownPersonNumbersAreDropped) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 4);
    createIndex({4, 2, 1, 3});
    kvtest::patchFile(s, Ndx, 22, rawLE16(99) + rawLE16(0));
    OpenIndexFile("READ");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(OrderList, (std::vector<int>{0, 1, 3, 0, 0}));
}

TEST(IndexFile, IndexCutShortIsRefused) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 4);
    createIndex({4, 2, 1, 3});
    std::string b = s.readFile(Ndx);
    s.writeFile(Ndx, b.substr(0, b.size() - 3));
    s.reply("\x1b");
    OpenIndexFile("READQ"); // a read error is shown even when quiet
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM030"});
    EXPECT_EQ(MsgValues.Nvar1, 62);
    EXPECT_EQ(SysState.FamilyOpen, 0);
}

TEST(IndexFile, ReplacingAsksUntilYesOrNo) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 3);
    createIndex({1, 2, 3});
    std::string before = s.readFile(Ndx);

    OrderList = {0, 3, 2, 1};
    s.reply("X");
    s.reply("N");
    OpenIndexFile("CREATEQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM002", "XXXXM002"}));
    EXPECT_EQ(s.readFile(Ndx), before);
    EXPECT_EQ(SysState.FamilyOpen, 0);

    reopenFamily(s);
    OrderList = {0, 3, 2, 1};
    s.reply("\x1b");
    OpenIndexFile("CREATE");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.readFile(Ndx), before);

    reopenFamily(s);
    OrderList = {0, 3, 2, 1};
    s.reply("Y");
    OpenIndexFile("CREATE");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(rawI16(s.readFile(Ndx), 22), 3);
}

TEST(IndexFile, FailedWriteLeavesNoUsableIndex) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 300);
    threeKeys();
    OrderList.assign(301, 0);
    for (int i = 1; i <= 300; ++i)
        OrderList[i] = 301 - i;
    injectWriteFault(3, 61);
    s.reply("\x1b");
    OpenIndexFile("CREATE");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM030"});
    EXPECT_EQ(MsgValues.Nvar1, 61);
    EXPECT_EQ(SysState.FamilyOpen, 0);

    reopenFamily(s);
    OpenIndexFile("CHECKQ");
    EXPECT_EQ(RetCode, 0) << "an index whose writing failed is not taken as good";
}

TEST(IndexFile, ProgressWhileWriting) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 250);
    threeKeys();
    OrderList.assign(251, 0);
    for (int i = 1; i <= 250; ++i)
        OrderList[i] = i;
    std::vector<float> counts;
    std::vector<int> phases;
    indexProgress() = [&] {
        counts.push_back(SortTimes[10]);
        phases.push_back(SortPhase);
    };
    SysState.SortStats = -1;
    SortPhase = 2;
    OpenIndexFile("CREATE");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(counts, (std::vector<float>{0, 100, 200, 250}));
    EXPECT_EQ(phases, (std::vector<int>{2, 5, 5, 5}));
    EXPECT_EQ(SortPhase, 2);

    counts.clear();
    SysState.SortStats = 0;
    s.reply("Y");
    OpenIndexFile("CREATE");
    EXPECT_TRUE(counts.empty());
}

TEST(IndexFile, SortKeysAndTheFormTable) {
    kvtest::StoreSession s;
    SortSpec.assign(10, 0);
    SortSpec[1] = 1 * 256 + 10;
    SortSpec[2] = 2 * 256 + 15;
    SortSpec[3] = 3 * 256 + 4;
    SortSpec[9] = 2;
    BuildIndexKeys();
    EXPECT_EQ(KeyCount, 4);
    EXPECT_EQ(std::vector<int>(IndexKeys.begin() + 1, IndexKeys.begin() + 5),
              (std::vector<int>{266, 527, 772, 2306}));

    SortSpec.assign(10, 0);
    SortSpec[3] = 4;
    SortSpec[9] = 2;
    SortSpec[1] = 99; // a length the keys replace
    UnpackIndexKeys();
    EXPECT_EQ(SortSpec[1], 1 * 256 + 10);
    EXPECT_EQ(SortSpec[2], 2 * 256 + 15);
    EXPECT_EQ(SortSpec[3], 3 * 256 + 4);
    EXPECT_EQ(SortSpec[9], 4 * 256 + 2);

    // Gaps close up, a shared sequence goes to the lower field, descending marks stay.
    SortSpec.assign(10, 0);
    SortSpec[5] = 5 * 256 + 128 + 4;
    SortSpec[6] = 2 * 256 + 12;
    SortSpec[7] = 2 * 256 + 12;
    SortSpec[8] = 0 * 256 + 1;
    BuildIndexKeys();
    EXPECT_EQ(KeyCount, 3);
    EXPECT_EQ(std::vector<int>(IndexKeys.begin() + 1, IndexKeys.begin() + 4),
              (std::vector<int>{6 * 256 + 12, 5 * 256 + 128 + 4, 2306}));
    UnpackIndexKeys();
    EXPECT_EQ(SortSpec[5], 2 * 256 + 128 + 4);
    EXPECT_EQ(SortSpec[6], 1 * 256 + 12);
    EXPECT_EQ(SortSpec[7], 12) << "not a key: sequence 0";
    EXPECT_EQ(SortSpec[9], 3 * 256);

    // A damaged key naming no field is passed over.
    KeyCount = 2;
    IndexKeys[1] = 12 * 256 + 5;
    IndexKeys[2] = 2306;
    UnpackIndexKeys();
    EXPECT_EQ(SortSpec[9], 2 * 256);
}
