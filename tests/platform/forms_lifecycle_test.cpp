// Forms on the headless backend: the order of events from load to unload, cancelled
// unloads, activation between forms, nested modal forms and their scripts, and a form that
// unloads itself from its own handler.
#include "platform/forms/forms.h"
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

// A form with a text box and two buttons that logs its events.
class frmOne : public Form {
  public:
    frmOne() : Form("frmOne") {
        txtName.Move(120, 120, 2000, 300);
        cmdOK.Move(120, 600, 1000, 375);
        cmdClose.Move(1200, 600, 1000, 375);
        onLoad = [this] { log("Load"); };
        onResize = [] { log("Resize"); };
        onActivate = [] { log("Activate"); };
        onDeactivate = [] { log("Deactivate"); };
        onQueryUnload = [this](int& cancel, int mode) {
            log("QueryUnload " + std::to_string(mode));
            cancel = refuseQuery;
        };
        onUnload = [this](int& cancel) {
            log("Unload");
            cancel = refuseUnload;
        };
        txtName.onGotFocus = [] { log("txtName.GotFocus"); };
        txtName.onLostFocus = [] { log("txtName.LostFocus"); };
        cmdOK.onGotFocus = [] { log("cmdOK.GotFocus"); };
        cmdOK.onClick = [this] { cmdOK_Click(); };
        cmdClose.onClick = [this] { cmdClose_Click(); };
    }
    TextBox txtName{*this, "txtName"};
    CommandButton cmdOK{*this, "cmdOK"};
    CommandButton cmdClose{*this, "cmdClose"};
    int refuseQuery = 0, refuseUnload = 0;
    int clicks = 0; // form-level state, lost on unload
    std::function<void()> onOK;

  private:
    void cmdOK_Click() {
        ++clicks;
        log("cmdOK.Click");
        if (onOK) onOK();
    }
    void cmdClose_Click();
};

class frmTwo : public Form {
  public:
    frmTwo() : Form("frmTwo") {
        cmdGo.Move(0, 0, 1000, 375);
        onActivate = [] { log("frmTwo.Activate"); };
        onDeactivate = [] { log("frmTwo.Deactivate"); };
        cmdGo.onClick = [this] {
            log("frmTwo.cmdGo.Click");
            if (onGo) onGo();
        };
    }
    CommandButton cmdGo{*this, "cmdGo"};
    std::function<void()> onGo;
};

class frmThree : public Form {
  public:
    frmThree() : Form("frmThree") {
        onActivate = [] { log("frmThree.Activate"); };
    }
};

} // namespace forms

FormRef<forms::frmOne> frmOne;
FormRef<forms::frmTwo> frmTwo;
FormRef<forms::frmThree> frmThree;

// The handler unloads its own form and then still reads its members.
void forms::frmOne::cmdClose_Click() {
    ::frmOne.Unload();
    log("after unload, clicks " + std::to_string(clicks) + ", loaded " + (Loaded() ? "yes" : "no"));
}

class FormsLifecycle : public ::testing::Test {
  protected:
    void SetUp() override { events.clear(); }
    kvtest::Session s;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(FormsLifecycle, EventsFromLoadThroughUnload) {
    frmOne.Load();
    EXPECT_EQ(events, Events{"Load"});
    EXPECT_FALSE(frmOne->Visible());
    frmOne.Show();
    EXPECT_EQ(events, (Events{"Load", "Resize", "Activate", "txtName.GotFocus"}));
    EXPECT_EQ(Screen.ActiveForm(), frmOne.get());
    EXPECT_EQ(Screen.ActiveControl(), &frmOne->txtName);

    events.clear();
    headless::click(frmOne->cmdOK);
    EXPECT_EQ(events, (Events{"txtName.LostFocus", "cmdOK.GotFocus", "cmdOK.Click"}));
    EXPECT_EQ(frmOne->clicks, 1);

    events.clear();
    EXPECT_TRUE(frmOne.Unload());
    EXPECT_EQ(events, (Events{"QueryUnload 1", "Unload"}));
    EXPECT_FALSE(frmOne.Loaded());
    EXPECT_EQ(Screen.ActiveForm(), nullptr);
    EXPECT_TRUE(Forms().empty());

    // A new instance: form-level state starts again.
    EXPECT_EQ(frmOne->clicks, 0);
}

TEST_F(FormsLifecycle, QueryUnloadAndUnloadCanRefuse) {
    frmOne.Show();
    frmOne->refuseQuery = 1;
    events.clear();
    headless::closeBox(*frmOne);
    EXPECT_EQ(events, Events{"QueryUnload 0"});
    EXPECT_TRUE(frmOne.Loaded());
    EXPECT_FALSE(frmOne.Unload());

    frmOne->refuseQuery = 0;
    frmOne->refuseUnload = 1;
    EXPECT_FALSE(frmOne.Unload());
    EXPECT_TRUE(frmOne.Loaded());
    EXPECT_TRUE(frmOne->Visible());

    frmOne->refuseUnload = 0;
    headless::closeBox(*frmOne);
    EXPECT_FALSE(frmOne.Loaded());
}

TEST_F(FormsLifecycle, ActivationMovesBetweenFormsAndBackWhenOneHides) {
    frmOne.Show();
    frmTwo.Show();
    EXPECT_EQ(Screen.ActiveForm(), frmTwo.get());
    events.clear();
    headless::click(frmOne->cmdOK);
    EXPECT_EQ(events, (Events{"frmTwo.Deactivate", "Activate", "cmdOK.GotFocus", "cmdOK.Click"}));

    events.clear();
    frmOne.Hide();
    EXPECT_EQ(events, (Events{"Deactivate", "frmTwo.Activate"}));
    EXPECT_TRUE(frmOne.Loaded());
    EXPECT_EQ(Screen.ActiveForm(), frmTwo.get());

    // Showing it again brings back the control that had the focus.
    events.clear();
    frmOne.Show();
    EXPECT_EQ(events, (Events{"frmTwo.Deactivate", "Activate", "cmdOK.GotFocus"}));
}

TEST_F(FormsLifecycle, ModalFormsNestAndWaitForTheirScripts) {
    std::vector<std::string> after;
    frmOne.Show();
    frmOne->onOK = [&] {
        frmTwo.Show(1);
        after.push_back("frmTwo closed");
    };
    headless::expectModal("frmTwo", [&](Form& f) {
        EXPECT_EQ(&f, frmTwo.get());
        EXPECT_TRUE(after.empty());
        // The form behind a modal one takes no input.
        EXPECT_THROW(headless::click(frmOne->cmdClose), headless::HeadlessError);
        frmTwo->onGo = [&] {
            frmThree.Show(1);
            after.push_back("frmThree closed");
        };
        headless::click(frmTwo->cmdGo);
        EXPECT_EQ(after, Events{"frmThree closed"});
        frmTwo.Unload();
    });
    headless::expectModal("frmThree", [](Form&) { frmThree.Hide(); });

    events.clear();
    headless::click(frmOne->cmdOK);
    EXPECT_EQ(after, (Events{"frmThree closed", "frmTwo closed"}));
    EXPECT_EQ(headless::pendingModals(), 0);
    EXPECT_TRUE(frmThree.Loaded()); // hidden, not unloaded
    EXPECT_FALSE(frmTwo.Loaded());
    EXPECT_EQ(Screen.ActiveForm(), frmOne.get());
    EXPECT_EQ(Events(events.end() - 2, events.end()), (Events{"Activate", "cmdOK.GotFocus"}));
    ASSERT_EQ(headless::failures().size(), 1u); // the refused click
    headless::reset();
}

TEST_F(FormsLifecycle, ModalFormsThatNoScriptExpectsFailLoudly) {
    frmOne.Show();
    EXPECT_THROW(frmTwo.Show(1), headless::HeadlessError);
    EXPECT_FALSE(frmTwo->Visible());
    // The failed form is not left blocking the others.
    headless::click(frmOne->cmdOK);

    headless::expectModal("frmThree", [](Form&) { frmThree.Unload(); });
    EXPECT_THROW(frmTwo.Show(1), headless::HeadlessError);

    headless::reset();
    headless::expectModal("frmTwo", [](Form&) {});
    EXPECT_THROW(frmTwo.Show(1), headless::HeadlessError);
    ASSERT_EQ(headless::failures().size(), 1u);
    EXPECT_NE(headless::failures()[0].find("left the form open"), std::string::npos);
    headless::reset();
}

TEST_F(FormsLifecycle, AHandlerCanUnloadItsOwnForm) {
    frmOne.Show();
    frmOne->clicks = 3;
    headless::click(frmOne->cmdClose);
    EXPECT_FALSE(frmOne.Loaded());
    EXPECT_EQ(events.back(), "after unload, clicks 3, loaded no");
}

TEST_F(FormsLifecycle, MessageBoxesAndDoEventsInALongJob) {
    EXPECT_EQ(MsgBox("Start-up failed"), vbOK); // a box with only OK needs no answer
    headless::answerMsgBox(vbNo);
    EXPECT_EQ(MsgBox("Go on?", vbYesNo + vbQuestion, "Kinvault"), vbNo);
    EXPECT_THROW(MsgBox("Really?", vbYesNo), headless::HeadlessError);
    ASSERT_EQ(headless::msgBoxes().size(), 3u);
    EXPECT_EQ(headless::msgBoxes()[1].buttons, vbYesNo + vbQuestion);
    headless::reset();

    // A job that calls DoEvents notices a key pressed meanwhile.
    frmOne.Show();
    bool cancelled = false;
    frmOne->onKeyDown = [&](int& k, int) { cancelled = k == vbKeyEscape; };
    frmOne->setKeyPreview(true);
    headless::atDoEvents([] {});
    headless::atDoEvents([] { headless::pressKey(vbKeyEscape); });
    int rounds = 0;
    while (!cancelled && rounds < 10) {
        ++rounds;
        DoEvents();
    }
    EXPECT_EQ(rounds, 2);
}
