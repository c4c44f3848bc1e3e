// Keyboard and mouse on the headless backend: tab order and focus events, key preview,
// cancelled keys, the default and cancel buttons, typing into text boxes, and the mouse
// passing through disabled controls with its capture.
#include "platform/forms/forms.h"
#include "platform/forms/input.h"
#include "platform/headless/headless.h"
#include "support/session.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

std::vector<std::string> events;
void log(const std::string& e) {
    events.push_back(e);
}

namespace forms {

class frmKeys : public Form {
  public:
    frmKeys() : Form("frmKeys") {
        txtA.Move(100, 100, 2000, 300);
        txtB.Move(100, 500, 2000, 300);
        txtC.Move(100, 900, 2000, 300);
        cmdOK.Move(2200, 100, 1000, 375);
        cmdOK.setDefault(true);
        cmdCancel.Move(2200, 500, 1000, 375);
        cmdCancel.setCancel(true);
        lblInfo.Move(100, 1300, 3000, 300);
        txtB.setTabIndex(0); // B comes first, then A
        wire();
    }
    TextBox txtA{*this, "txtA"};
    TextBox txtB{*this, "txtB"};
    TextBox txtC{*this, "txtC"};
    CommandButton cmdOK{*this, "cmdOK"};
    CommandButton cmdCancel{*this, "cmdCancel"};
    Label lblInfo{*this, "lblInfo"};
    int cancelFormKeyDown = 0, cancelFormKeyPress = 0;
    int cancelKeyDown = 0, cancelKeyPress = 0;
    bool upperCase = false;

  private:
    void wire() {
        onKeyDown = [this](int& k, int s) { Form_KeyDown(k, s); };
        onKeyPress = [this](int& k) { Form_KeyPress(k); };
        for (TextBox* t : {&txtA, &txtB, &txtC}) {
            std::string n = t->Name();
            t->onGotFocus = [n] { log(n + ".GotFocus"); };
            t->onLostFocus = [n] { log(n + ".LostFocus"); };
            t->onChange = [n] { log(n + ".Change"); };
        }
        txtA.onKeyDown = [this](int& k, int s) {
            log("txtA.KeyDown " + std::to_string(k) + " " + std::to_string(s));
            if (cancelKeyDown) k = 0;
        };
        txtA.onKeyPress = [this](int& k) {
            log("txtA.KeyPress " + std::to_string(k));
            if (cancelKeyPress) k = 0;
            if (upperCase && k >= 'a' && k <= 'z') k -= 32;
        };
        cmdOK.onClick = [] { log("cmdOK.Click"); };
        cmdCancel.onClick = [] { log("cmdCancel.Click"); };
        onMouseDown = [](int b, int s, int x, int y) {
            log("Form.MouseDown " + std::to_string(x) + "," + std::to_string(y));
            lblInfoEnable();
        };
        onMouseMove = [](int b, int s, int x, int y) {
            log("Form.MouseMove " + std::to_string(b) + " " + std::to_string(x));
        };
        onMouseUp = [](int b, int s, int x, int y) { log("Form.MouseUp " + std::to_string(x)); };
        onClick = [] { log("Form.Click"); };
        lblInfo.onMouseUp = [](int b, int s, int x, int y) { log("lblInfo.MouseUp"); };
        lblInfo.onClick = [] { log("lblInfo.Click"); };
    }
    void Form_KeyDown(int& k, int s) {
        log("Form.KeyDown " + std::to_string(k));
        if (cancelFormKeyDown) k = 0;
    }
    void Form_KeyPress(int& k) {
        log("Form.KeyPress " + std::to_string(k));
        if (cancelFormKeyPress) k = 0;
    }
    static void lblInfoEnable();
};

} // namespace forms

FormRef<forms::frmKeys> frmKeys;

void forms::frmKeys::lblInfoEnable() {
    ::frmKeys->lblInfo.setEnabled(true);
}

class FormsInput : public ::testing::Test {
  protected:
    void SetUp() override {
        frmKeys.Show();
        events.clear();
    }
    kvtest::Session s;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(FormsInput, TabFollowsTabIndexAndSkipsWhatCannotTakeTheFocus) {
    EXPECT_EQ(Screen.ActiveControl(), &frmKeys->txtB); // lowest tab index
    frmKeys->setKeyPreview(true);
    frmKeys->txtC.setTabStop(false);
    frmKeys->cmdCancel.setEnabled(false);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        headless::pressKey(vbKeyTab);
        seen.push_back(Screen.ActiveControl()->Name());
    }
    EXPECT_EQ(seen, (Events{"txtA", "cmdOK", "txtB", "txtA"}));
    headless::pressKey(vbKeyTab, vbShiftMask);
    EXPECT_EQ(Screen.ActiveControl(), &frmKeys->txtB);
    // Tab itself reaches no handler; the focus events come in order.
    EXPECT_EQ(Events(events.begin(), events.begin() + 2),
              (Events{"txtB.LostFocus", "txtA.GotFocus"}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "Form.KeyDown 9"), 0);

    // Hiding the control that has the focus takes the focus from it.
    events.clear();
    frmKeys->txtB.setVisible(false);
    EXPECT_EQ(events, Events{"txtB.LostFocus"});
    EXPECT_EQ(frmKeys->ActiveControl(), nullptr);
    EXPECT_THROW(frmKeys->txtB.SetFocus(), RunError);

    // With no other control to take the focus, Tab is a key of the focused control.
    frmKeys->txtB.setVisible(true);
    for (Control* c : std::initializer_list<Control*>{&frmKeys->txtB, &frmKeys->cmdOK})
        c->setTabStop(false);
    headless::focus(frmKeys->txtA);
    events.clear();
    headless::pressKey(vbKeyTab);
    EXPECT_EQ(Screen.ActiveControl(), &frmKeys->txtA);
    EXPECT_EQ(Events(events.begin(), events.begin() + 2),
              (Events{"Form.KeyDown 9", "txtA.KeyDown 9 0"}));
}

TEST_F(FormsInput, KeyPreviewAndCancelledKeys) {
    frmKeys->setKeyPreview(true);
    headless::focus(frmKeys->txtA);
    events.clear();
    headless::type("a");
    EXPECT_EQ(events, (Events{"Form.KeyDown 65", "txtA.KeyDown 65 0", "Form.KeyPress 97",
                              "txtA.KeyPress 97", "txtA.Change"}));
    EXPECT_EQ(frmKeys->txtA.Text(), "a");

    // The form cancels: the control sees nothing of that event.
    frmKeys->cancelFormKeyPress = 1;
    events.clear();
    headless::type("b");
    EXPECT_EQ(events, (Events{"Form.KeyDown 66", "txtA.KeyDown 66 0", "Form.KeyPress 98"}));
    EXPECT_EQ(frmKeys->txtA.Text(), "a");
    frmKeys->cancelFormKeyPress = 0;

    // KeyDown cancelled by the control stops the key's own work (Delete) but not KeyPress.
    frmKeys->setKeyPreview(false);
    frmKeys->cancelKeyDown = 1;
    frmKeys->txtA.setSelStart(0);
    headless::pressKey(vbKeyDelete);
    EXPECT_EQ(frmKeys->txtA.Text(), "a");
    events.clear();
    headless::type("c");
    EXPECT_EQ(events, (Events{"txtA.KeyDown 67 0", "txtA.KeyPress 99", "txtA.Change"}));
    EXPECT_EQ(frmKeys->txtA.Text(), "ca");

    // KeyPress may change the character or drop it.
    frmKeys->cancelKeyDown = 0;
    frmKeys->upperCase = true;
    headless::type("d");
    EXPECT_EQ(frmKeys->txtA.Text(), "cDa");
    frmKeys->cancelKeyPress = 1;
    headless::type("e");
    EXPECT_EQ(frmKeys->txtA.Text(), "cDa");
}

TEST_F(FormsInput, EnterAndEscClickTheDefaultAndCancelButtons) {
    frmKeys->setKeyPreview(true);
    headless::focus(frmKeys->txtA);
    events.clear();
    headless::pressKey(vbKeyReturn);
    headless::pressKey(vbKeyEscape);
    // Neither the form nor the text box sees the two keys; the buttons take the focus.
    EXPECT_EQ(events, (Events{"txtA.LostFocus", "cmdOK.Click", "cmdCancel.Click"}));
    EXPECT_EQ(Screen.ActiveControl(), &frmKeys->cmdCancel);
    // Enter on a focused button clicks that button; so does Space.
    events.clear();
    headless::pressKey(vbKeyReturn);
    headless::pressKey(vbKeySpace);
    EXPECT_EQ(events, (Events{"cmdCancel.Click", "Form.KeyDown 32", "Form.KeyPress 32",
                              "cmdCancel.Click"}));
    // The release of a space pressed elsewhere (it answered a message in another window)
    // clicks nothing.
    events.clear();
    input::keyUp(*frmKeys, vbKeySpace, 0);
    EXPECT_EQ(events, Events{});
    // A disabled default button leaves Enter to the control.
    frmKeys->cmdOK.setEnabled(false);
    headless::focus(frmKeys->txtA);
    events.clear();
    headless::pressKey(vbKeyReturn);
    EXPECT_EQ(events, (Events{"Form.KeyDown 13", "txtA.KeyDown 13 0", "Form.KeyPress 13",
                              "txtA.KeyPress 13"}));
}

TEST_F(FormsInput, TypingEditsTheTextWithinItsLimits) {
    TextBox& t = frmKeys->txtA;
    headless::type(t, "Hello");
    EXPECT_EQ(t.Text(), "Hello");
    EXPECT_EQ(t.SelStart(), 5);
    headless::pressKey(vbKeyHome);
    headless::pressKey(vbKeyRight, vbShiftMask);
    headless::pressKey(vbKeyRight, vbShiftMask);
    EXPECT_EQ(t.SelText(), "He");
    headless::type("J");
    EXPECT_EQ(t.Text(), "Jllo");
    headless::pressKey(vbKeyBack);
    headless::pressKey(vbKeyDelete);
    EXPECT_EQ(t.Text(), "lo");

    // MaxLength limits typing, not code; Locked refuses every edit.
    t.setMaxLength(3);
    headless::type("xyz");
    EXPECT_EQ(t.Text(), "xlo");
    t.setText("longer than three");
    EXPECT_EQ(t.Text(), "longer than three");
    t.setLocked(true);
    t.setSelStart(0);
    headless::pressKey(vbKeyDelete);
    headless::type("q");
    EXPECT_EQ(t.Text(), "longer than three");

    // Setting the same text fires no Change; a Windows-1252 byte types as itself.
    events.clear();
    t.setText("longer than three");
    EXPECT_TRUE(events.empty());
    t.setLocked(false);
    t.setMaxLength(0);
    t.setText("");
    headless::type("\xE9");
    EXPECT_EQ(t.Text(), "\xE9");
}

TEST_F(FormsInput, MouseOnADisabledControlGoesToTheFormWhichKeepsIt) {
    Label& l = frmKeys->lblInfo;
    l.setEnabled(false);
    // The form's handler enables the label on the way down; the form keeps the mouse.
    headless::mouseDown(l, vbLeftButton, 0, 50, 10);
    headless::mouseMove(l, vbLeftButton, 0, 170, 10);
    headless::mouseUp(l, vbLeftButton, 0, 170, 10);
    EXPECT_EQ(events, (Events{"Form.MouseDown 150,1310", "Form.MouseMove 1 270", "Form.MouseUp 270",
                              "Form.Click"}));
    EXPECT_TRUE(l.Enabled());

    // An enabled label gets its own events; released outside it, it is not clicked.
    events.clear();
    headless::click(l);
    headless::mouseDown(l, vbLeftButton, 0, 10, 10);
    headless::mouseUp(l, vbLeftButton, 0, 5000, 10);
    EXPECT_EQ(events, (Events{"lblInfo.MouseUp", "lblInfo.Click", "lblInfo.MouseUp"}));
}

TEST_F(FormsInput, TheDriverRefusesWhatAUserCouldNotDo) {
    frmKeys->cmdOK.setEnabled(false);
    EXPECT_THROW(headless::click(frmKeys->cmdOK), headless::HeadlessError);
    frmKeys->txtC.setVisible(false);
    EXPECT_THROW(headless::type(frmKeys->txtC, "x"), headless::HeadlessError);
    EXPECT_THROW(headless::focus(frmKeys->lblInfo), headless::HeadlessError);
    frmKeys.Hide();
    EXPECT_THROW(headless::pressKey(vbKeyA), headless::HeadlessError);
    EXPECT_EQ(headless::failures().size(), 4u);
    EXPECT_EQ(events, Events{"txtB.LostFocus"});
    headless::reset();
}

TEST(FormsKeys, CharactersTypedByKeys) {
    struct Case {
        int key, shift, ch;
    };
    const Case cases[] = {
        {vbKeyA, 0, 'a'},
        {vbKeyA, vbShiftMask, 'A'},
        {vbKeyA, vbCtrlMask, 1},
        {vbKeyA, vbAltMask, -1},
        {vbKey0 + 5, 0, '5'},
        {vbKey0 + 5, vbShiftMask, '%'},
        {vbKeyNumpad0 + 7, 0, '7'},
        {vbKeyDecimal, 0, '.'},
        {vbKeyReturn, 0, 13},
        {vbKeyEscape, 0, 27},
        {vbKeySpace, 0, 32},
        {vbKeyOemComma, vbShiftMask, '<'},
        {vbKeyShift, vbShiftMask, -1},
        {vbKeyControl, vbCtrlMask, -1},
        {vbKeyMenu, vbAltMask, -1},
        {vbKeyF1 + 4, 0, -1},
        {vbKeyLeft, 0, -1},
        {vbKeyDelete, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headless::charOfKey(c.key, c.shift), c.ch) << c.key << " shift " << c.shift;
}
