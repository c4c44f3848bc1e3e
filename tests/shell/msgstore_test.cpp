// Message file loading: groups and the directory, header checks, the missing-file retry,
// damaged files, SetProgram's loading and freeing of groups, and prefix changes.
#include "fixtures.h"
#include "support/session.h"

#include "base/msg.h"
#include "base/msghost.h"
#include "base/msgstore.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/files.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace kv;
using kvtest::GroupSpec;
using kvtest::msgEntry;

namespace {

std::vector<GroupSpec> sampleGroups() {
    return {
        {"XXXX",
         {msgEntry("M000", 'R', '\r', "Missing [MVAR]"), msgEntry("M001", ' ', ' ', "Common one")}},
        {"RELR", {msgEntry("M001", ' ', ' ', "Relr one"), msgEntry("M002", ' ', ' ', "Relr two")}},
        {"GRPR", {msgEntry("M001", ' ', ' ', "Grpr one")}},
        {"GDCM", {msgEntry("M005", ' ', ' ', "Gedcom five")}},
        {"ZZZZ", {msgEntry("M001", ' ', ' ', "Not listed")}}};
}

void setup(kvtest::Session& s, const std::vector<std::string>& groups, int loadAllAtStart) {
    s.writeFile("QRKMSGS.MDF", kvtest::defFile("MDF", sampleGroups()));
    setMsgGroups(groups);
    Config.MdfPrefix = "QRK";
    SysState.Program = fixed("QRKINIT", 8);
    SysState.LoadAllAtStart = loadAllAtStart;
    AnswerKeys = {chr(4), "Y", "N", "B", "A"};
}

std::string text(const std::string& code) {
    int slot = FindMsg(code);
    return Found ? mid(MsgTexts[slot], 8) : std::string("<none>");
}

// Number of slots on the free chain, walking it from MsgFree.
int freeSlots() {
    int n = 0;
    for (int s = MsgFree; s > 0 && n <= MsgSlots; s = MsgLinks[s].Next)
        ++n;
    return n;
}

} // namespace

TEST(LoadMsgs, InitialLoadsEveryListedGroupOnly) {
    kvtest::Session s;
    setup(s, {"XXXX", "INIT", "RELR", "GRPR", "GDCM", "HBOX"}, -1);
    LoadMsgs("INITIAL");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(LoadAll, -1);
    EXPECT_EQ(text("RELRM002"), "Relr two");
    EXPECT_EQ(text("GDCMM005"), "Gedcom five");
    EXPECT_EQ(text("ZZZZM001"), "<none>") << "a group GROUPS does not list is skipped";
    // HBOX is listed but absent from the file: it loads empty and its codes fall back.
    EXPECT_EQ(MsgGroups[findGroup("HBOX")].DataPos, 0);
    s.reply("\r");
    ShowMsg("HBOXM026");
    EXPECT_EQ(s.msgs().log.back().text, "Missing HBOXM026");
    EXPECT_EQ(openCount(), 0);
}

TEST(LoadMsgs, TwiceListedGroupFillsTheFirstSlot) {
    kvtest::Session s;
    setup(s, {"XXXX", "RELR", "RELR"}, -1);
    LoadMsgs("ALL");
    EXPECT_EQ(MsgGroups[2].Loaded, -1);
    EXPECT_EQ(MsgGroups[3].DirPos, 0);
    EXPECT_EQ(MsgGroups[3].Head, 0);
    EXPECT_EQ(text("RELRM001"), "Relr one");
}

TEST(LoadMsgs, HeaderChecks) {
    struct Case {
        const char* name;
        std::string sig;
        int status;
        const char* reply; // answer to the status question, "" when none is asked
        const char* shown;
        int retCode;
    } cases[] = {
        {"wrong signature", "TDF", 0, "", "XXXXM085", 0},
        {"marked, yes goes on", "MDF", 1, "y", "XXXXM036", -1},
        {"marked, no stops", "MDF", 1, "n", "XXXXM036", 0},
    };
    for (auto& c : cases) {
        kvtest::Session s;
        setup(s, {"XXXX", "RELR"}, -1);
        s.writeFile("QRKMSGS.MDF", kvtest::defFile(c.sig, sampleGroups(), c.status));
        if (*c.reply)
            s.reply(c.reply);
        else
            s.reply("\r"); // the not-found text of an unloaded XXXXM085 waits for a key
        LoadMsgs("ALL");
        EXPECT_TRUE(s.wasShown(c.shown)) << c.name;
        EXPECT_EQ(RetCode, c.retCode) << c.name;
        EXPECT_EQ(openCount(), 0) << c.name;
        EXPECT_EQ(rtrim(MsgValues.Mvar), "MDF") << c.name;
    }
}

namespace {
// Answers the missing-file message once by putting the file in place.
class FileAppearsHost : public ScriptedMessageHost {
  public:
    std::function<void()> onShow;
    void showMessage(const std::string& code, const std::string& text, bool wantReply) override {
        ScriptedMessageHost::showMessage(code, text, wantReply);
        if (onShow) onShow();
    }
};
} // namespace

TEST(LoadMsgs, MissingFileIsAskedForAgainUntilEsc) {
    kvtest::Session s;
    setup(s, {"XXXX", "RELR"}, -1);
    killFile("QRKMSGS.MDF");
    s.reply("x");
    s.reply("\x1b");
    LoadMsgs("ALL");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.shown(), (std::vector<std::string>{"XXXXM030", "XXXXM030"}));
    EXPECT_EQ(MsgValues.Nvar1, 53);

    FileAppearsHost host;
    host.replies.push_back("x");
    host.onShow = [&] { s.writeFile("QRKMSGS.MDF", kvtest::defFile("MDF", sampleGroups())); };
    setMessageHost(&host);
    LoadMsgs("ALL");
    setMessageHost(nullptr);
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(host.log.size(), 1u);
    EXPECT_EQ(text("RELRM001"), "Relr one");
}

TEST(LoadMsgs, DamagedFilesAreRefused) {
    // A data position beyond the end of the file, a negative count, a directory longer than
    // the file: each is refused as a bad file, with nothing loaded from it.
    struct Case {
        const char* name;
        int offset;
        int value;
        const char* shown;
    } cases[] = {
        {"data position past the end", 10 + 10 + 8, 30000, "XXXXM085"},
        {"negative count", 10 + 10 + 6, -3, "XXXXM085"},
        {"directory longer than the file", 4, 5000, "XXXXM085"},
        {"count beyond the messages", 10 + 10 + 6, 3, "XXXXM078"},
    };
    for (auto& c : cases) {
        kvtest::Session s;
        setup(s, {"XXXX", "INIT", "RELR"}, 0);
        std::string f = kvtest::defFile("MDF", sampleGroups());
        if (std::string(c.shown) == "XXXXM078") {
            // Cut the file short inside the RELR group instead.
            f = kvtest::defFile("MDF", {sampleGroups()[0], sampleGroups()[1]});
            f.resize(f.size() - 3);
        } else {
            putI16(f, static_cast<size_t>(c.offset), c.value);
        }
        s.writeFile("QRKMSGS.MDF", f);
        // A refused directory is refused at both loads; a cut group fails only at its own.
        s.reply("\r");
        if (std::string(c.shown) == "XXXXM085") s.reply("\r");
        LoadMsgs("INITIAL");
        LoadMsgs("RELR");
        EXPECT_TRUE(s.wasShown(c.shown)) << c.name;
        EXPECT_EQ(RetCode, 0) << c.name;
        EXPECT_EQ(MsgGroups[3].Head, 0) << c.name << ": the partial group is freed";
        EXPECT_EQ(openCount(), 0) << c.name;
    }
}

TEST(SetProgram, FreesThePreviousGroupAndReloadsIntoFreedSlots) {
    kvtest::Session s;
    setup(s, {"XXXX", "INIT", "RELR", "GRPR", "GDCM"}, 0);
    LoadMsgs("INITIAL");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(LoadAll, 0);
    EXPECT_EQ(text("XXXXM001"), "Common one");
    EXPECT_EQ(text("RELRM001"), "<none>");

    SetProgram("QRKRELR");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(rtrim(SysState.Program), "QRKRELR");
    EXPECT_EQ(rtrim(SysState.PrevProgram), "QRKINIT");
    EXPECT_EQ(rtrim(MsgValues.PgmName), "QRKRELR");
    EXPECT_EQ(text("RELRM002"), "Relr two");

    SetProgram("QRKGRPR");
    EXPECT_EQ(text("RELRM001"), "<none>") << "the previous group is freed";
    EXPECT_EQ(text("GRPRM001"), "Grpr one");
    const int slotsAfterGrpr = MsgSlots;

    SetProgram("QRKRELR");
    EXPECT_EQ(MsgSlots, slotsAfterGrpr) << "freed slots are reused before the store grows";
    EXPECT_EQ(text("RELRM001"), "Relr one");
    EXPECT_EQ(text("GRPRM001"), "<none>");
    EXPECT_EQ(text("XXXXM000"), "Missing [MVAR]");
    EXPECT_EQ(MsgSlots - freeSlots(), 4) << "XXXX and RELR hold four slots";

    SetProgram("QRKRELR");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(rtrim(SysState.PrevProgram), "QRKRELR");
    EXPECT_EQ(text("RELRM001"), "Relr one");
    EXPECT_EQ(MsgSlots - freeSlots(), 4) << "the current program loads nothing new";
    EXPECT_EQ(openCount(), 0);
}

TEST(SetProgram, EverythingLoadedAtStartIsNeverFreed) {
    kvtest::Session s;
    setup(s, {"XXXX", "INIT", "RELR", "GRPR"}, -1);
    LoadMsgs("INITIAL");
    SetProgram("QRKRELR");
    SetProgram("QRKGRPR");
    EXPECT_EQ(text("RELRM001"), "Relr one");
    EXPECT_EQ(text("GRPRM001"), "Grpr one");
}

TEST(SetProgram, UnknownGroupLeavesTheProgram) {
    kvtest::Session s;
    setup(s, {"XXXX", "INIT", "RELR"}, -1);
    LoadMsgs("INITIAL");
    s.reply("\r");
    SetProgram("QRKHBOX");
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.wasShown("XXXXM025"));
    EXPECT_EQ(rtrim(SysState.Program), "QRKINIT");
}

TEST(SetProgram, GedcomModuleLoadsGroupGdcm) {
    kvtest::Session s;
    setup(s, {"XXXX", "INIT", "GDCM"}, 0);
    LoadMsgs("INITIAL");
    EXPECT_EQ(programGroup("REDORID"), "GDCM");
    EXPECT_EQ(programGroup("QRKRELR"), "RELR");
    SetProgram("REDORID");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(text("GDCMM005"), "Gedcom five");
}

TEST(LoadMsgs, ChangedPrefixReloadsCommonCurrentAndRequestedGroups) {
    kvtest::Session s;
    setup(s, {"XXXX", "INIT", "RELR", "GRPR"}, 0);
    LoadMsgs("INITIAL");
    SetProgram("QRKRELR");
    s.writeFile("GERMSGS.MDF",
                kvtest::defFile("MDF", {{"XXXX", {msgEntry("M001", ' ', ' ', "Gemeinsam")}},
                                        {"RELR", {msgEntry("M001", ' ', ' ', "Verwandte")}},
                                        {"GRPR", {msgEntry("M001", ' ', ' ', "Gruppe")}}}));
    Config.MdfPrefix = "GER";
    int slot = 0;
    LoadMsgs("GRPR", slot);
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(rtrim(SysState.MdfPrefix), "GER");
    EXPECT_EQ(text("XXXXM001"), "Gemeinsam");
    EXPECT_EQ(text("RELRM001"), "Verwandte");
    EXPECT_EQ(text("GRPRM001"), "Gruppe");
}

TEST(FreeMsgs, AllReturnsEverySlot) {
    kvtest::Session s;
    setup(s, {"XXXX", "RELR", "GRPR"}, -1);
    LoadMsgs("ALL");
    FreeMsgs("ALL");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(freeSlots(), MsgSlots);
    for (int g = 1; g <= GroupCount; ++g)
        EXPECT_EQ(MsgGroups[g].Loaded, 0);
    EXPECT_EQ(text("XXXXM001"), "<none>");
}
