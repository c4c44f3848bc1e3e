// Activation under QT_QPA_PLATFORM=offscreen once the main window is up: a modeless form shown
// beside it takes the activation and keeps it, and the main window's Activate/Deactivate
// (which enable and disable its controls) do not start the two windows taking it from each
// other.
#include "base/helppages.h"
#include "main/mnuQRKWMain.h"
#include "main/startup.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtmain.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>

using namespace kv;

namespace {

// Past this many activations the windows are taking it from each other: the test forms hide
// and the main window's handlers stop, so that the fault fails the test instead of hanging it.
constexpr int Runaway = 200;

namespace forms {
class frmBeside : public Form {
  public:
    frmBeside() : Form("frmBeside") {
        setCaption("QRKWBSID - Beside");
        setClientSize(3000, 1500);
        Move(7000, 1200);
        onActivate = [this] {
            if (++activations == Runaway) Hide();
        };
    }
    int activations = 0;
};

class frmBesideText : public Form {
  public:
    frmBesideText() : Form("frmBesideText") {
        setCaption("QRKWBSTX - Beside");
        setClientSize(3000, 1500);
        Move(7000, 1200);
        txtName.Move(120, 120, 2000, 330);
        onActivate = [this] {
            if (++activations == Runaway) Hide();
        };
    }
    TextBox txtName{*this, "txtName"};
    int activations = 0;
};
} // namespace forms

FormRef<forms::frmBeside> frmBeside;
FormRef<forms::frmBesideText> frmBesideText;

class QtActivation : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* v : {"QRKCONFG", "QRKFILES", "QRKPRINT", "QRKLANG", "QRKDATE"})
            unsetenv(v);
        ensureQtApplication();
        useQtBackend();
        qt = qtBackend();
        qt->onError = [this](const std::string& m) { errors.push_back(m); };
        setDocumentOpener([](const std::string&) { return true; });
        s.reply("N"); // no family file yet: the getting-started offer is declined
        Main();
        ASSERT_TRUE(mnuQRKWMain.Loaded());
        // No events processed yet: the main window's own activation is still on its way
        // when the next form shows.
        auto act = mnuQRKWMain->onActivate;
        auto deact = mnuQRKWMain->onDeactivate;
        mnuQRKWMain->onActivate = [this, act] {
            if (++mainActivations < Runaway && act) act();
        };
        mnuQRKWMain->onDeactivate = [this, deact] {
            if (++mainDeactivations < Runaway && deact) deact();
        };
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        resetForms();
        QCoreApplication::processEvents();
        qt->onError = nullptr;
        useHeadlessBackend();
    }
    // Processes events for a bounded time, ending early once the activation counts rest.
    void settle() {
        QElapsedTimer t;
        t.start();
        int last = -1, quiet = 0;
        while (t.elapsed() < 1500 && quiet < 20) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const int now = mainActivations + mainDeactivations;
            quiet = now == last ? quiet + 1 : 0;
            last = now;
        }
    }

    kvtest::Session s{true};
    QtBackend* qt = nullptr;
    std::vector<std::string> errors;
    int mainActivations = 0, mainDeactivations = 0;
};

TEST_F(QtActivation, AModelessFormBesideTheMainWindowKeepsTheActivation) {
    frmBeside.Show();
    settle();
    EXPECT_EQ(Screen.ActiveForm(), frmBeside.get());
    EXPECT_EQ(frmBeside->activations, 1);
    EXPECT_EQ(mainDeactivations, 1);
    EXPECT_EQ(mainActivations, 0);
    EXPECT_TRUE(qt->windowOf(*frmBeside)->isActiveWindow());

    // Back to the main window and out again: one Activate and one Deactivate each way.
    mnuQRKWMain->SetFocus();
    settle();
    EXPECT_EQ(Screen.ActiveForm(), mnuQRKWMain.get());
    EXPECT_EQ(mainActivations, 1);
    frmBeside->SetFocus();
    settle();
    EXPECT_EQ(Screen.ActiveForm(), frmBeside.get());
    EXPECT_EQ(frmBeside->activations, 2);
    EXPECT_EQ(mainDeactivations, 2);
    EXPECT_TRUE(qt->windowOf(*frmBeside)->isActiveWindow());

    // Closing it gives the activation back to the main window.
    frmBeside.Unload();
    settle();
    EXPECT_EQ(Screen.ActiveForm(), mnuQRKWMain.get());
    EXPECT_EQ(mainActivations, 2);
}

TEST_F(QtActivation, AFormWithAFocusedControlSettlesToo) {
    frmBesideText.Show();
    settle();
    EXPECT_EQ(Screen.ActiveForm(), frmBesideText.get());
    EXPECT_EQ(frmBesideText->activations, 1);
    EXPECT_LE(mainActivations + mainDeactivations, 1);
    EXPECT_EQ(Screen.ActiveControl(), &frmBesideText->txtName);
    EXPECT_TRUE(qt->widgetOf(frmBesideText->txtName)->hasFocus());
}

} // namespace

namespace {
// While the update form is open the main window disables its focused setup box on
// Deactivate.
TEST_F(QtActivation, DisablingTheMainWindowsFocusedControlOnDeactivateSettles) {
    Updating = -1;
    frmBeside.Show();
    settle();
    Updating = 0;
    EXPECT_EQ(Screen.ActiveForm(), frmBeside.get());
    EXPECT_EQ(frmBeside->activations, 1);
    EXPECT_EQ(mainDeactivations, 1);
    EXPECT_EQ(mainActivations, 0);
}
} // namespace
