// ShowMsg's lookup, fallbacks and replies, variable substitution, error texts and the
// number formatters.
#include "fixtures.h"
#include "support/session.h"

#include "base/msg.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

void loadGroups(kvtest::Session& s, const std::vector<kvtest::GroupSpec>& groups) {
    s.writeFile("QRKMSGS.MDF", kvtest::defFile("MDF", groups));
    std::vector<std::string> codes;
    for (auto& g : groups)
        codes.push_back(g.code);
    setMsgGroups(codes);
    Config.MdfPrefix = "QRK";
    LoadMsgs("ALL");
    ASSERT_EQ(RetCode, -1);
}

const kv::ShownMessage& lastShown() {
    return scriptedMessages().log.back();
}

} // namespace

TEST(ShowMsg, CodeNotLoadedShowsNotFoundAndTakesEnterAsDefault) {
    kvtest::Session s;
    s.reply("\r");
    ShowMsg("XXXXM030");
    EXPECT_EQ(lastShown().text, "Message XXXXM030 Not Found");
    EXPECT_EQ(lastShown().code, "XXXXM030");
    EXPECT_TRUE(lastShown().wantReply);
    EXPECT_EQ(ReplyKey, 13);
}

TEST(ShowMsg, MissingCodeFallsBackToM000WithTheCodeInMvar) {
    kvtest::Session s;
    loadGroups(
        s, {{"XXXX", {kvtest::msgEntry("M000", 'R', '\r', "No message [MVAR].")}}, {"UPDT", {}}});
    s.reply("x");
    ShowMsg("UPDTM007");
    EXPECT_EQ(lastShown().text, "No message UPDTM007.");
    // A literal text of exactly 8 characters is taken as a code as well.
    s.reply("x");
    ShowMsg("Whatever");
    EXPECT_EQ(lastShown().text, "No message Whatever.");
}

TEST(ShowMsg, RepliesFollowFlagAndDefault) {
    kvtest::Session s;
    loadGroups(s, {{"XXXX",
                    {kvtest::msgEntry("M036", 'R', 'N', "Use [MVAR] anyway? (Y/N)"),
                     kvtest::msgEntry("M060", ' ', ' ', "Writing [FILENAME]")}}});
    MsgValues.Mvar = fixed("MDF", 50);
    struct Case {
        const char* key;
        const char* reply;
        int replyKey;
    } cases[] = {{"y", "Y", 'Y'}, {"\r", "N", 'N'}, {" ", "N", 'N'}, {"\x1b", "\x1b", 27}};
    for (auto& c : cases) {
        s.reply(c.key);
        ShowMsg("XXXXM036");
        EXPECT_EQ(LastReply, c.reply) << "key " << int(c.key[0]);
        EXPECT_EQ(ReplyKey, c.replyKey);
    }
    EXPECT_EQ(lastShown().text, "Use MDF anyway? (Y/N)");

    MsgValues.FileName = fixed("C:\\start\\A.NAM", 100);
    ShowMsg("XXXXM060");
    EXPECT_FALSE(lastShown().wantReply);
    EXPECT_EQ(lastShown().text, "Writing C:\\start\\A.NAM");
    EXPECT_EQ(LastReply, std::string(1, '\0'));
    EXPECT_EQ(ReplyKey, 0);
    EXPECT_TRUE(scriptedMessages().isOpen()) << "a message without reply stays on screen";
    ClearMsg();
    EXPECT_FALSE(scriptedMessages().isOpen());
}

TEST(ShowMsg, LiteralTextIsSubstitutedAndWaitsWithEnterDefault) {
    kvtest::Session s;
    MsgValues.Mvar = fixed("SKEGTAB", 50);
    s.reply(" ");
    ShowMsg("Unable to Locate DATA for [MVAR]...");
    EXPECT_EQ(lastShown().text, "Unable to Locate DATA for SKEGTAB...");
    EXPECT_EQ(lastShown().code, "");
    EXPECT_EQ(ReplyKey, 13);
}

TEST(SubstVars, Cases) {
    kvtest::Session s;
    struct Case {
        const char* name;
        std::string mvar;
        int nvar1;
        std::string text;
        std::string want;
    } cases[] = {
        {"negative number", "", -5, "n=[NVAR1]", "n=-5"},
        {"unknown name kept", "", 0, "[FOO] and [MVAR]!", "[FOO] and !"},
        {"unclosed bracket kept", "x", 0, "[MVAR", "[MVAR"},
        {"value replaced next pass", "id [NVAR1]", 42, "<[MVAR]>", "<id 42>"},
        {"stops after five passes", "a[MVAR]", 0, "[MVAR]", "aaaaa[MVAR]"},
        {"no bracket", "", 0, "plain text", "plain text"},
    };
    for (auto& c : cases) {
        MsgValues.Mvar = fixed(c.mvar, 50);
        MsgValues.Nvar1 = c.nvar1;
        std::string t = c.text;
        SubstVars(t);
        EXPECT_EQ(t.size(), 255u) << c.name;
        EXPECT_EQ(rtrim(t), c.want) << c.name;
    }
}

TEST(SubstVars, FixedWidthValuesAndCutAt255) {
    kvtest::Session s;
    MsgValues.Date = "12 MAR 1900";
    SysState.ProgSuffix = ".EXE";
    std::string t = "[DATE]|[PSFX]|";
    SubstVars(t);
    EXPECT_EQ(rtrim(t), "12 MAR 1900|.EXE|");

    MsgValues.Mvar = std::string(50, 'x');
    t = "[MVAR][MVAR][MVAR][MVAR][MVAR][MVAR]end";
    SubstVars(t);
    EXPECT_EQ(t, std::string(255, 'x'));
}

TEST(ShowErrMsg, TakesTheTextOfTheNumberOrTheFirstEntry) {
    kvtest::Session s;
    ErrCount = 3;
    ErrMsgs = {"000Unexpected error", "053File not found", "061Disk full", ""};
    s.reply("\x1b");
    ShowErrMsg("XXXXM030", 61, 7);
    EXPECT_EQ(ErrText, "Disk full");
    EXPECT_EQ(MsgValues.Nvar1, 61);
    EXPECT_EQ(MsgValues.Nvar2, 7);
    s.reply("\x1b");
    ShowErrMsg("XXXXM030", 99, 0);
    EXPECT_EQ(ErrText, "Unexpected error");
    EXPECT_EQ(ReplyKey, 27);
}

TEST(Formatters, NoBlanks) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-32768), "-32768");
    EXPECT_EQ(FormatLong(-5), "-5");
    EXPECT_EQ(FormatLong(100000), "100000");
    EXPECT_EQ(AbsText(-7), "7");
    EXPECT_EQ(AbsText(12), "12");
}
