// The message window behind ShowMsg on the headless backend: one-key replies (and the keys
// that must not answer), the mouse pick of one character, the close box, the modeless
// message, the window's size and its saved place.
#include "base/msg.h"
#include "base/state.h"
#include "dialogs/formmessagehost.h"
#include "dialogs/frmQRKWMsg.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/settings.h"
#include "support/session.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// A literal text wants a reply, with Enter as its default.
const std::string Question = "Save the changes?  (Y/N)";

struct Key {
    int code, shift;
};

class MsgWindow : public ::testing::Test {
  protected:
    MsgWindow() { useMessageWindow(); }
    // Shows the question and answers it with the script.
    void ask(std::function<void()> script) {
        headless::expectModal("frmQRKWMsg", [script](Form&) { script(); });
        ShowMsg(Question);
    }
    static Form& window() { return *frmQRKWMsg; }
    // Mouse at the character position p of the text (0 is the left edge of the text).
    static int atChar(double p) { return 600 + static_cast<int>(p * 120); }
    kvtest::Session s;
};

} // namespace

TEST_F(MsgWindow, KeysThatTypeACharacterEnterAndEscAnswer) {
    struct Case {
        const char* name;
        std::vector<Key> keys; // all but the last must leave the question open
        std::string reply;
        int replyKey;
    };
    const Case cases[] = {
        {"letter", {{vbKeyA + 24, 0}}, "Y", 89},
        {"shifted letter", {{vbKeyA + 13, vbShiftMask}}, "N", 78},
        {"digit", {{vbKey0 + 2, 0}}, "2", 50},
        {"numpad digit", {{vbKeyNumpad0 + 7, 0}}, "7", 55},
        {"Enter gives the default", {{vbKeyReturn, 0}}, "\r", 13},
        {"space gives the default", {{vbKeySpace, 0}}, "\r", 13},
        {"Esc", {{vbKeyEscape, 0}}, "\x1b", 27},
        {"bare modifiers",
         {{vbKeyShift, vbShiftMask},
          {vbKeyControl, vbCtrlMask},
          {vbKeyMenu, vbAltMask},
          {vbKeyA + 24, 0}},
         "Y",
         89},
        {"function and caret keys", {{vbKeyF1 + 4, 0}, {vbKeyLeft, 0}, {vbKeyA + 13, 0}}, "N", 78},
        {"control characters",
         {{vbKeyA + 24, vbCtrlMask}, {vbKeyBack, 0}, {vbKeyEscape, 0}},
         "\x1b",
         27},
    };
    for (const Case& c : cases) {
        LastReply = "?";
        ReplyKey = -1;
        ask([&] {
            for (size_t i = 0; i < c.keys.size(); ++i) {
                if (i > 0) {
                    ASSERT_TRUE(frmQRKWMsg.Loaded()) << c.name << ": key " << i - 1;
                }
                headless::pressKey(c.keys[i].code, c.keys[i].shift);
            }
        });
        EXPECT_FALSE(frmQRKWMsg.Loaded()) << c.name;
        EXPECT_EQ(LastReply, c.reply) << c.name;
        EXPECT_EQ(ReplyKey, c.replyKey) << c.name;
    }
}

TEST_F(MsgWindow, TheCloseBoxAnswersEsc) {
    ask([] { headless::closeBox(window()); });
    EXPECT_EQ(ReplyKey, 27);
    EXPECT_EQ(LastReply, "\x1b");
}

TEST_F(MsgWindow, TheMousePicksOneCharacterOrGivesTheDefault) {
    // Dragging over the "y" of "yes" picks it; the code stays that of the lower-case letter
    // while LastReply is upper case.
    headless::expectModal("frmQRKWMsg", [](Form&) {
        headless::mouseDown(window(), vbLeftButton, 0, atChar(6), 200);
        headless::mouseMove(window(), vbLeftButton, 0, atChar(7), 200);
        headless::mouseUp(window(), vbLeftButton, 0, atChar(7), 200);
    });
    ShowMsg("Reply yes or no");
    EXPECT_EQ(LastReply, "Y");
    EXPECT_EQ(ReplyKey, 'y');

    // A plain click gives the default reply.
    ask([] { headless::click(window()); });
    EXPECT_EQ(ReplyKey, 13);

    // Two characters keep the window open, whichever way they were dragged.
    ask([] {
        headless::mouseDown(window(), vbLeftButton, 0, atChar(5), 200);
        headless::mouseMove(window(), vbLeftButton, 0, atChar(3), 200);
        headless::mouseUp(window(), vbLeftButton, 0, atChar(3), 200);
        ASSERT_TRUE(frmQRKWMsg.Loaded());
        EXPECT_EQ(frmQRKWMsg->QRKWMsg.SelText(), "e ");
        EXPECT_FALSE(frmQRKWMsg->QRKWMsg.Enabled());
        headless::mouseDown(window(), vbLeftButton, 0, atChar(0.4), 200);
        headless::mouseMove(window(), vbLeftButton, 0, atChar(2), 200);
        headless::mouseUp(window(), vbLeftButton, 0, atChar(2), 200);
        ASSERT_TRUE(frmQRKWMsg.Loaded());
        headless::pressKey(vbKeyA + 13);
    });
    EXPECT_EQ(LastReply, "N");
}

TEST_F(MsgWindow, AMessageWithoutReplyStaysOpenWithoutWaiting) {
    MessageHost& host = messageHost();
    host.open();
    host.show("Reading the family file", false);
    EXPECT_TRUE(frmQRKWMsg.Loaded());
    EXPECT_TRUE(frmQRKWMsg->Visible());
    EXPECT_FALSE(frmQRKWMsg->modalShowing());
    EXPECT_EQ(FormBits[9] & 1, 1);
    ClearMsg();
    EXPECT_FALSE(frmQRKWMsg.Loaded());
    EXPECT_EQ(FormBits[9] & 1, 0);
}

TEST_F(MsgWindow, TheWindowFitsTheTextAndKeepsItsPlace) {
    headless::setScreenSize(15360, 11520);
    const std::string text = "Twelve chars   "; // trailing blanks do not count
    int width = 0, left = 0, top = 0;
    headless::expectModal("frmQRKWMsg", [&](Form& f) {
        auto& w = *frmQRKWMsg;
        width = w.Width();
        left = w.Left();
        top = w.Top();
        EXPECT_EQ(w.QRKWMsg.Width(), 12 * 120);
        EXPECT_EQ(w.QRKWMsg.Left(), 600);
        // The user moves the window before answering.
        w.setLeft(1000);
        w.setTop(2000);
        headless::pressKey(vbKeyEscape);
    });
    ShowMsg(text);
    EXPECT_EQ(width, 12 * 120 + 1200);
    EXPECT_EQ(top, 8640);              // three quarters down the screen
    EXPECT_EQ(left, 7680 - width / 2); // centred on the screen
    EXPECT_EQ(GetSetting("QRKWIN", "frmMSG", "Top"), "2000");
    EXPECT_EQ(GetSetting("QRKWIN", "frmMSG", "Center"), std::to_string(1000 + width / 2));

    // The next message, of another length, is centred on the saved point.
    ask([&] {
        EXPECT_EQ(frmQRKWMsg->Top(), 2000);
        EXPECT_EQ(frmQRKWMsg->Left() + frmQRKWMsg->Width() / 2, 1000 + width / 2);
        headless::pressKey(vbKeyEscape);
    });
}
