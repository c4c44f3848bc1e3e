// The Qt backend under QT_QPA_PLATFORM=offscreen: a small form as a real window, a button
// clicked through its widget, keys turned into virtual-key codes, a modal form in its
// nested loop, the message window answered by a key, and a PNG of the window drawn with
// the DejaVu fonts.
#include "base/msg.h"
#include "base/state.h"
#include "dialogs/formmessagehost.h"
#include "dialogs/frmQRKWMsg.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtmain.h"
#include "qt/qtfixture.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>

using namespace kv;

namespace {

std::vector<std::string> keys;

namespace forms {

class frmSmoke : public Form {
  public:
    frmSmoke() : Form("frmSmoke") {
        setCaption("QRKWSMOK - Smoke Test");
        setClientSize(4800, 2400);
        Move(600, 600);
        lblName.setCaption("&Name:");
        lblName.Move(120, 150, 1200, 300);
        txtName.Move(1400, 120, 3000, 330);
        txtName.setFontName("MS LineDraw");
        txtName.setText("\xC5sa \xD6"
                        "berg"); // Windows-1252 bytes
        cmdOK.setCaption("OK");
        cmdOK.Move(1400, 600, 1200, 400);
        chkAll.setCaption("All persons");
        chkAll.Move(1400, 1100, 2000, 300);
        lstNames.Move(120, 1500, 4500, 800);
        lstNames.AddItem("Berg, Anna");
        lstNames.AddItem("Olsen, Per");
        mnuFileExit.setCaption("E&xit");
        mnuFile.setCaption("&File");
        cmdOK.onClick = [this] {
            ++clicks;
            lblName.setCaption("Clicked");
        };
        txtName.onKeyDown = [](int& k, int s) { keys.push_back("down " + std::to_string(k)); };
        txtName.onKeyPress = [](int& k) { keys.push_back("press " + std::to_string(k)); };
        mnuFileExit.onClick = [] { kv_unloadSmoke(); };
    }
    Label lblName{*this, "lblName"};
    TextBox txtName{*this, "txtName"};
    CommandButton cmdOK{*this, "cmdOK"};
    CheckBox chkAll{*this, "chkAll"};
    ListBox lstNames{*this, "lstNames"};
    Menu mnuFile{*this, "mnuFile"};
    Menu mnuFileExit{*this, "mnuFileExit", &mnuFile};
    int clicks = 0;
    static void kv_unloadSmoke();
};

class frmAsk : public Form {
  public:
    frmAsk() : Form("frmAsk") {
        setCaption("QRKWASK - Question");
        setClientSize(3000, 1000);
        cmdYes.setCaption("Yes");
        cmdYes.Move(120, 120, 1200, 400);
        cmdYes.onClick = [this] {
            answer = 1;
            Hide();
        };
    }
    CommandButton cmdYes{*this, "cmdYes"};
    int answer = 0;
};

} // namespace forms

FormRef<forms::frmSmoke> frmSmoke;
FormRef<forms::frmAsk> frmAsk;

void forms::frmSmoke::kv_unloadSmoke() {
    ::frmSmoke.Unload();
}

using kvtest::clickWidget;

void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

class QtForms : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureQtApplication();
        useQtBackend();
        qt = qtBackend();
        qt->onError = [this](const std::string& m) { errors.push_back(m); };
        keys.clear();
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        resetForms();
        QCoreApplication::processEvents();
        qt->onError = nullptr;
        useHeadlessBackend();
    }
    kvtest::Session s;
    QtBackend* qt = nullptr;
    std::vector<std::string> errors;
};

} // namespace

TEST_F(QtForms, AFormIsARealWindowDrivenThroughItsWidgets) {
    frmSmoke.Show();
    QWidget* win = qt->windowOf(*frmSmoke);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowTitle(), "QRKWSMOK - Smoke Test");
    EXPECT_EQ(qt->clientOf(*frmSmoke)->width(), 4800 / QtTwipsPerPixel);
    EXPECT_EQ(qt->clientOf(*frmSmoke)->height(), 2400 / QtTwipsPerPixel);
    auto* button = qobject_cast<QPushButton*>(qt->widgetOf(frmSmoke->cmdOK));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(1400 / QtTwipsPerPixel, 600 / QtTwipsPerPixel,
                                        1200 / QtTwipsPerPixel, 400 / QtTwipsPerPixel));

    // A click on the button widget reaches the model, and the label follows the model.
    clickWidget(button);
    EXPECT_EQ(frmSmoke->clicks, 1);
    EXPECT_EQ(qobject_cast<QLabel*>(qt->widgetOf(frmSmoke->lblName))->text(), "Clicked");
    EXPECT_EQ(Screen.ActiveControl(), &frmSmoke->cmdOK);
    clickWidget(qt->widgetOf(frmSmoke->chkAll));
    EXPECT_EQ(frmSmoke->chkAll.Value(), vbChecked);
    EXPECT_EQ(qobject_cast<QCheckBox*>(qt->widgetOf(frmSmoke->chkAll))->checkState(), Qt::Checked);

    // Keys: a bare Shift gives KeyDown 16 and no KeyPress; a numpad digit types the digit.
    auto* edit = qobject_cast<QLineEdit*>(qt->widgetOf(frmSmoke->txtName));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString::fromUtf8("\u00C5sa \u00D6berg"));
    frmSmoke->txtName.SetFocus();
    frmSmoke->txtName.setSelStart(0);
    sendKey(edit, Qt::Key_Shift, Qt::ShiftModifier, "");
    sendKey(edit, Qt::Key_7, Qt::KeypadModifier, "7");
    sendKey(edit, Qt::Key_E, Qt::ShiftModifier, "E");
    EXPECT_EQ(keys,
              (std::vector<std::string>{"down 16", "down 103", "press 55", "down 69", "press 69"}));
    EXPECT_EQ(frmSmoke->txtName.Text(), "7E\xC5sa \xD6"
                                        "berg");
    EXPECT_EQ(edit->text(), QString::fromUtf8("7E\u00C5sa \u00D6berg"));

    // A pick in the list widget sets ListIndex.
    auto* list = qobject_cast<QListWidget*>(qt->widgetOf(frmSmoke->lstNames));
    list->setCurrentRow(1);
    EXPECT_EQ(frmSmoke->lstNames.ListIndex(), 1);
    // A click on the entry the list already shows changes no row but is a Click.
    int listClicks = 0;
    frmSmoke->lstNames.onClick = [&] { ++listClicks; };
    const QPointF at = list->visualItemRect(list->item(1)).center();
    const QPointF atGlobal = list->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, atGlobal, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, atGlobal, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
    EXPECT_EQ(listClicks, 1);
    EXPECT_EQ(frmSmoke->lstNames.ListIndex(), 1);
    frmSmoke->lstNames.onClick = nullptr;

    // Real fonts: MS LineDraw as DejaVu Sans Mono, the rest as DejaVu Sans.
    EXPECT_EQ(QFontInfo(edit->font()).family(), "DejaVu Sans Mono");
    EXPECT_EQ(QFontInfo(button->font()).family(), "DejaVu Sans");

    // A PNG of the window in the build folder, not blank.
    QCoreApplication::processEvents();
    QImage img = win->grab().toImage();
    ASSERT_FALSE(img.isNull());
    const std::string png = kvtest::runDir() + "/../forms_smoke.png";
    EXPECT_TRUE(img.save(QString::fromStdString(png), "PNG"));
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the window looks blank";

    // The menu item through its action unloads the form and its window goes.
    auto* bar = win->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* exit = qt->actionOf(frmSmoke->mnuFileExit);
    ASSERT_NE(exit, nullptr);
    QPointer<QWidget> window = win;
    exit->trigger();
    EXPECT_FALSE(frmSmoke.Loaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(QtForms, AModalFormRunsItsOwnLoopUntilItHides) {
    frmSmoke.Show();
    QTimer::singleShot(0, [this] {
        ASSERT_TRUE(frmAsk.Loaded());
        EXPECT_TRUE(frmAsk->modalShowing());
        // The form behind the modal one takes no click.
        clickWidget(qt->widgetOf(frmSmoke->cmdOK));
        clickWidget(qt->widgetOf(frmAsk->cmdYes));
    });
    frmAsk.Show(1);
    EXPECT_EQ(frmAsk->answer, 1);
    EXPECT_FALSE(frmAsk->Visible());
    EXPECT_EQ(frmSmoke->clicks, 0);
    EXPECT_EQ(Screen.ActiveForm(), frmSmoke.get());
}

TEST_F(QtForms, TheMessageWindowIgnoresABareShiftAndTakesTheNextKey) {
    useMessageWindow();
    QTimer::singleShot(0, [this] {
        ASSERT_TRUE(frmQRKWMsg.Loaded());
        QWidget* win = qt->windowOf(*frmQRKWMsg);
        sendKey(win, Qt::Key_Shift, Qt::ShiftModifier, "");
        sendKey(win, Qt::Key_F5, Qt::NoModifier, "");
        EXPECT_TRUE(frmQRKWMsg.Loaded());
        EXPECT_EQ(QFontInfo(qt->widgetOf(frmQRKWMsg->QRKWMsg)->font()).family(),
                  "DejaVu Sans Mono");
        sendKey(win, Qt::Key_Y, Qt::NoModifier, "y");
    });
    ShowMsg("Would you like some help Getting Started?  (Y/N)");
    EXPECT_FALSE(frmQRKWMsg.Loaded());
    EXPECT_EQ(LastReply, "Y");
    EXPECT_EQ(ReplyKey, 89);
}

TEST_F(QtForms, RunQtRunsStartUpAndEndsWithTheLastForm) {
    int argc = 1;
    char name[] = "test_qt";
    char* argv[] = {name, nullptr};
    bool started = false;
    int rc = runQt(argc, argv, [&] {
        started = true;
        frmSmoke.Show();
        QTimer::singleShot(0, [] { frmSmoke.Unload(); });
    });
    EXPECT_TRUE(started);
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(frmSmoke.Loaded());
    EXPECT_EQ(runQt(argc, argv, [] {}), 0); // start-up that leaves no form ends at once
    useQtBackend();
}
