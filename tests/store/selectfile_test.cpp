// Select files: writing flag arrays and id lists with their counts, reading them back as
// flags or ids past the search rules, the limits of a family that grew or shrank, the file
// locator's choice, and the refusals of the opener.
#include "derivedfix.h"

#include "base/state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/selectfile.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::rawI16;
using kvtest::rawLE16;

namespace {

using Shown = std::vector<std::string>;
const char* const Sel = "CHOSEN.SEL";

// The locator picks CHOSEN.SEL in the work folder; a cancelled locator picks nothing.
struct Locator {
    int calls = 0;
    bool cancel = false;
    Locator() {
        setSelectLocator([this](const std::string& kind, const std::string& option) {
            ++calls;
            EXPECT_EQ(kind, "SELECT");
            EXPECT_EQ(option, "FULL");
            if (cancel) return false;
            FileNames[10] = padTo(Sel, 12);
            return true;
        });
    }
};

// A select file as another writer may leave it: the header, rules of 159 bytes, flags.
std::string selectFile(int rules, int highest, const std::string& flags, int state = 2) {
    std::string b(32, '\0');
    b[0] = 'W';
    b[1] = 5;
    b[2] = static_cast<char>(state);
    b.replace(3, 2, rawLE16(NameHeader.CreateYear));
    b.replace(5, 2, rawLE16(NameHeader.CreateMD));
    b.replace(7, 2, rawLE16(NameHeader.CreateHM));
    b[18] = static_cast<char>(rules);
    b.replace(28, 2, rawLE16(1));
    b.replace(30, 2, rawLE16(highest));
    b += std::string(159 * static_cast<size_t>(rules), 'r');
    return b + flags;
}

} // namespace

TEST(SelectFile, WritesIdListsAndFlagArrays) {
    struct Case {
        const char* name;
        int mode;
        std::vector<int> array;
        std::string bytes;
        int primary, secondary, lowest, highest;
    };
    const Case cases[] = {
        {"id list", 1, {0, 3, 7}, std::string("\0\0\x01\0\0\0\x01", 7), 2, 0, 3, 7},
        {"flags", 0, {0, 0, 2, 3}, std::string("\0\x02\x03", 3), 1, 1, 2, 3},
        {"flags, low byte only", 0, {0, 0x101, 0, 0x200}, std::string("\x01\0\0", 3), 1, 0, 1, 1},
        {"nobody", 0, {0, 0, 0}, std::string("\0\0", 2), 0, 0, 32767, 0},
        {"empty list", 1, {0}, "", 0, 0, 32767, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::StoreSession s;
        kvtest::openFamilyWith(s, 9);
        Locator locator;
        SysState.Program = padTo("QRKVLDT", 8);
        WriteSelectFile(c.array, static_cast<int>(c.array.size()) - 1, c.mode);
        ASSERT_EQ(RetCode, -1);
        EXPECT_EQ(locator.calls, 1);
        EXPECT_EQ(s.takeShown(), Shown{"XXXXM060"});
        EXPECT_FALSE(s.msgs().isOpen()) << "the message window is closed again";
        EXPECT_EQ(openCount(), 0);
        EXPECT_EQ(SysState.FamilyOpen, 0);

        std::string b = s.readFile(Sel);
        ASSERT_EQ(b.size(), 32 + c.bytes.size());
        EXPECT_EQ(b.substr(0, 3), "W\x05\x02");
        EXPECT_EQ(rawI16(b, 3), NameHeader.CreateYear);
        EXPECT_EQ(rawI16(b, 5), NameHeader.CreateMD);
        EXPECT_EQ(rawI16(b, 7), NameHeader.CreateHM);
        EXPECT_EQ(rawI16(b, 9), kvtest::TodayYear);
        EXPECT_EQ(rawI16(b, 11), kvtest::TodayMD);
        EXPECT_EQ(b.substr(13, 4), "VLDT");
        EXPECT_EQ(b.substr(17, 3), std::string(3, '\0'));
        EXPECT_EQ(rawI16(b, 20), 9);
        EXPECT_EQ(rawI16(b, 22), c.primary);
        EXPECT_EQ(rawI16(b, 24), c.secondary);
        EXPECT_EQ(rawI16(b, 26), c.primary + c.secondary);
        EXPECT_EQ(rawI16(b, 28), c.lowest);
        EXPECT_EQ(rawI16(b, 30), c.highest);
        EXPECT_EQ(b.substr(32), c.bytes);
    }
}

TEST(SelectFile, ReadsFlagsAndIdsPastTheRules) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 6);
    Locator locator;
    // Two rules: the first flag byte stands at 350.
    std::string file = selectFile(2, 5, std::string("\x01\0\x02\0\x03", 5));
    ASSERT_EQ(file.size(), 355u);
    s.writeFile(Sel, file);

    std::vector<int> flags(7, 9);
    int count = -1;
    ReadSelectFile(flags, count, 0);
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 0, 2, 0, 3, 9})) << "element 0 is the lowest id";
    EXPECT_EQ(count, 5);
    EXPECT_EQ(SelectHeader.RuleCount, 2);
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(SysState.FamilyOpen, 0);

    OpenFamilyFile("VLDT");
    std::vector<int> ids(1, 0);
    ReadSelectFile(ids, count, 1);
    EXPECT_EQ(ids, (std::vector<int>{1, 1, 3, 5}));
    EXPECT_EQ(count, 3);

    OpenFamilyFile("VLDT");
    ReadSelectFile(ids, count, 2);
    EXPECT_EQ(count, 0) << "another mode stores nothing";
    EXPECT_TRUE(s.shown().empty());
}

TEST(SelectFile, ReadsOnlyIdsBothSidesKnow) {
    // Written when the family had 3 persons (it has 6 now), and written for 8 persons.
    struct Case {
        int highest;
        std::string flags;
        std::vector<int> expected;
        int count;
    };
    const Case cases[] = {
        {3, std::string("\x01\x01\x01\x01\x01", 5), {1, 1, 1, 1, 0, 0, 0}, 3},
        {8, std::string("\0\0\0\0\0\x01\x01\x01", 8), {1, 0, 0, 0, 0, 0, 1}, 6},
        {0, "", {32767, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        kvtest::StoreSession s;
        kvtest::openFamilyWith(s, 6);
        Locator locator;
        std::string file = selectFile(0, c.highest, c.flags);
        if (c.highest == 0) file.replace(28, 2, rawLE16(32767));
        s.writeFile(Sel, file);
        std::vector<int> flags(7, 0);
        int count = -1;
        ReadSelectFile(flags, count, 0);
        ASSERT_EQ(RetCode, -1);
        EXPECT_EQ(flags, c.expected);
        EXPECT_EQ(count, c.count);
    }
}

TEST(SelectFile, RefusedFiles) {
    struct Case {
        const char* name;
        size_t offset;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"unfinished", 2, "\xFF", "XXXXM085"},
        {"work file", 1, "\x03", "XXXXM085"},
        {"letter", 0, "X", "XXXXM085"},
        {"another family file", 7, rawLE16(1), "XXXXM034"},
    };
    for (const auto& c : cases) {
        for (const char* request : {"READ", "WRITE", "READQ"}) {
            SCOPED_TRACE(std::string(c.name) + " " + request);
            kvtest::StoreSession s;
            kvtest::openFamilyWith(s, 3);
            Locator locator;
            FileNames[10] = padTo(Sel, 12);
            std::string file = selectFile(0, 3, std::string("\x01\x01\x01", 3));
            file.replace(c.offset, c.bytes.size(), c.bytes);
            s.writeFile(Sel, file);
            bool quiet = std::string(request).back() == 'Q';
            if (!quiet) s.reply("N");
            OpenSelectFile(request);
            EXPECT_EQ(RetCode, 0);
            EXPECT_EQ(s.takeShown(), quiet ? Shown{} : Shown{c.message});
            EXPECT_EQ(rtrim(MsgValues.Mvar), "SELECT");
            EXPECT_TRUE(isOpen(SelectFileNo));
            EXPECT_EQ(locator.calls, quiet ? 0 : 1);
        }
    }

    // Refused by ReadSelectFile: nothing read, the count kept, every file closed.
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 3);
    Locator locator;
    s.writeFile(Sel, selectFile(0, 3, std::string("\x01\x01\x01", 3), 255));
    std::vector<int> flags(4, 7);
    int count = 42;
    s.reply("N");
    ReadSelectFile(flags, count, 0);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(count, 42);
    EXPECT_EQ(flags, std::vector<int>(4, 7));
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM085"});
}

TEST(SelectFile, MissingCancelledAndCutShort) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 3);
    Locator locator;
    std::vector<int> flags(4, 0);
    int count = 5;
    s.reply("\x1b");
    ReadSelectFile(flags, count, 0);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM030"});
    EXPECT_EQ(MsgValues.Nvar1, 53);
    EXPECT_EQ(MsgValues.Nvar2, 0);
    EXPECT_EQ(count, 5);

    OpenFamilyFile("VLDT");
    OpenSelectFile("READQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.takeShown().empty());

    locator.cancel = true;
    WriteSelectFile({0, 1}, 1, 0);
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.takeShown().empty()) << "a cancelled locator says nothing";
    EXPECT_FALSE(s.exists(Sel));

    // Flags promised by the header but missing from the file.
    locator.cancel = false;
    OpenFamilyFile("VLDT");
    s.writeFile(Sel, selectFile(0, 3, std::string("\x01", 1)));
    s.reply("\x1b");
    ReadSelectFile(flags, count, 0);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM030"});
    EXPECT_EQ(MsgValues.Nvar1, 62);
    EXPECT_EQ(count, 5);
}

TEST(SelectFile, ReplacingAnExistingFile) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 3);
    Locator locator;
    FileNames[10] = padTo(Sel, 12);
    std::string old = selectFile(0, 3, std::string("\x01\x01\x01", 3));
    s.writeFile(Sel, old);

    s.reply("N");
    WriteSelectFile({0, 2}, 1, 1);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM002"});
    EXPECT_EQ(s.readFile(Sel), old);

    OpenFamilyFile("VLDT");
    s.reply("Y");
    WriteSelectFile({0, 2}, 1, 1);
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM002", "XXXXM060"}));
    EXPECT_EQ(s.readFile(Sel).substr(32), std::string("\0\x01", 2));

    // The quiet form replaces without asking: a fresh, unfinished header beside the file,
    // which a close without its commit drops.
    const std::string written = s.readFile(Sel);
    OpenFamilyFile("VLDT");
    OpenSelectFile("NEWQ");
    ASSERT_EQ(RetCode, -1);
    EXPECT_TRUE(s.takeShown().empty());
    std::string b = s.readFile(std::string(Sel) + "$");
    ASSERT_EQ(b.size(), 32u);
    EXPECT_EQ(b.substr(0, 3), "W\x05\xFF");
    EXPECT_EQ(rawI16(b, 20), 3);
    EXPECT_EQ(b.substr(22), std::string(10, '\0'));
    EXPECT_EQ(SelectHeader.State, 255);
    closeFile(SelectFileNo);
    EXPECT_EQ(s.readFile(Sel), written);
    EXPECT_FALSE(s.exists(std::string(Sel) + "$"));
}

TEST(SelectFile, FailedWriteKeepsTheEarlierFile) {
    kvtest::StoreSession s;
    kvtest::openFamilyWith(s, 5);
    Locator locator;
    WriteSelectFile({0, 1, 0, 1}, 3, 0);
    ASSERT_EQ(RetCode, -1);
    const std::string before = s.readFile(Sel);
    s.takeShown();
    for (int nth : {2, 3}) { // the flags, the header
        OpenFamilyFile("VLDT");
        s.reply("Y");
        injectWriteFault(nth, 61);
        s.reply("\x1b");
        WriteSelectFile({0, 1, 1, 1}, 3, 0);
        injectWriteFault(0, 0);
        EXPECT_EQ(RetCode, 0);
        EXPECT_EQ(s.takeShown(), (Shown{"XXXXM002", "XXXXM060", "XXXXM030"}));
        EXPECT_EQ(MsgValues.Nvar1, 61);
        EXPECT_EQ(s.readFile(Sel), before) << nth;
        EXPECT_FALSE(s.exists(std::string(Sel) + "$")) << nth;
    }
}
