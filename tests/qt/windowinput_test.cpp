// What a user meets in the real window, under QT_QPA_PLATFORM=offscreen: a list that gets the
// focus picks nothing, a drop-down chosen with the mouse lets the next press through, Alt and
// F10 open the menus, the keyboard focus is drawn on buttons, check boxes and option buttons,
// one button is drawn as the default, and a window asked to open maximized takes the screen.
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtmain.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <functional>

using namespace kv;

namespace {

namespace forms {
class frmInput : public Form {
  public:
    frmInput() : Form("frmInput") {
        setCaption("QRKWINPT - Input");
        setClientSize(6000, 3600);
        Move(600, 600);
        txtName.Move(120, 120, 2400, 330);
        cboKind.Move(2640, 120, 2400, 330);
        cboKind.setStyle(vbComboDropDownList);
        for (const char* k : {"Father", "Mother", "Child"})
            cboKind.AddItem(k);
        lstNames.Move(120, 600, 2400, 1500);
        for (const char* n : {"Adams, Peter", "Berg, Anna", "Olsen, Per"})
            lstNames.AddItem(n);
        cmdOK.setCaption("OK");
        cmdOK.Move(2640, 600, 1200, 400);
        cmdApply.setCaption("Apply");
        cmdApply.Move(3960, 600, 1200, 400);
        chkAll.setCaption("All persons");
        chkAll.Move(2640, 1100, 2400, 330);
        optOne.setCaption("One person");
        optOne.Move(2640, 1500, 2400, 330);
        mnuFile.setCaption("&File");
        mnuFileOpen.setCaption("&Open");
        mnuFileExit.setCaption("E&xit");
        mnuEdit.setCaption("&Edit");
        mnuEditCopy.setCaption("&Copy");
        lstNames.onClick = [this] { ++listClicks; };
        cboKind.onClick = [this] { ++comboClicks; };
        mnuFileOpen.onClick = [this] { chosen += "open "; };
        mnuEditCopy.onClick = [this] { chosen += "copy "; };
    }
    TextBox txtName{*this, "txtName"};
    ComboBox cboKind{*this, "cboKind"};
    ListBox lstNames{*this, "lstNames"};
    CommandButton cmdOK{*this, "cmdOK"};
    CommandButton cmdApply{*this, "cmdApply"};
    CheckBox chkAll{*this, "chkAll"};
    OptionButton optOne{*this, "optOne"};
    Menu mnuFile{*this, "mnuFile"};
    Menu mnuFileOpen{*this, "mnuFileOpen", &mnuFile};
    Menu mnuFileExit{*this, "mnuFileExit", &mnuFile};
    Menu mnuEdit{*this, "mnuEdit"};
    Menu mnuEditCopy{*this, "mnuEditCopy", &mnuEdit};
    int listClicks = 0, comboClicks = 0;
    std::string chosen;
};

class frmWide : public Form {
  public:
    frmWide() : Form("frmWide") {
        setCaption("QRKWWIDE - Maximized");
        setClientSize(4000, 2000);
        Move(3000, 3000);
        onLoad = [this] { setWindowState(vbMaximized); };
        onResize = [this] { ++resizes; };
    }
    int resizes = 0;
};
} // namespace forms

FormRef<forms::frmInput> frmInput;
FormRef<forms::frmWide> frmWide;

void mouse(QWidget* w, QEvent::Type type, QPointF at) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void clickRow(QListWidget* list, int row) {
    const QPointF at = list->visualItemRect(list->item(row)).center();
    mouse(list->viewport(), QEvent::MouseButtonPress, at);
    mouse(list->viewport(), QEvent::MouseButtonRelease, at);
}

void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier,
         QEvent::Type type = QEvent::None) {
    if (type != QEvent::KeyRelease) {
        QKeyEvent down(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(w, &down);
    }
    if (type != QEvent::KeyPress) {
        QKeyEvent up(QEvent::KeyRelease, k, type == QEvent::None ? mods : Qt::NoModifier);
        QApplication::sendEvent(w, &up);
    }
}

bool waitFor(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class QtWindowInput : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureQtApplication();
        useQtBackend();
        qt = qtBackend();
        qt->onError = [this](const std::string& m) { errors.push_back(m); };
    }
    void TearDown() override {
        if (QWidget* p = QApplication::activePopupWidget()) p->close();
        EXPECT_TRUE(errors.empty()) << errors.front();
        resetForms();
        QCoreApplication::processEvents();
        qt->onError = nullptr;
        useHeadlessBackend();
    }
    QWidget* widget(Control& c) { return qt->widgetOf(c); }
    kvtest::Session s;
    QtBackend* qt = nullptr;
    std::vector<std::string> errors;
};

} // namespace

TEST_F(QtWindowInput, AListThatGetsTheFocusPicksNothing) {
    frmInput.Show();
    auto& f = *frmInput;
    auto* list = qobject_cast<QListWidget*>(widget(f.lstNames));
    ASSERT_NE(list, nullptr);
    QWidget* win = qt->windowOf(f);
    win->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == win; }));

    // The focus arrives by the model (SetFocus, Tab) and by Qt's own focus handling.
    f.lstNames.SetFocus();
    QCoreApplication::processEvents();
    f.txtName.SetFocus();
    list->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(Screen.ActiveControl(), &f.lstNames);
    EXPECT_EQ(f.lstNames.ListIndex(), -1);
    EXPECT_EQ(f.listClicks, 0);
    EXPECT_EQ(list->currentRow(), -1);
    // Nor does a combo box.
    widget(f.cboKind)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.cboKind.ListIndex(), -1);
    EXPECT_EQ(f.comboClicks, 0);

    // A click on the first row picks it; the keys then move the selection in the model.
    clickRow(list, 0);
    EXPECT_EQ(f.lstNames.ListIndex(), 0);
    EXPECT_EQ(f.listClicks, 1);
    key(list, Qt::Key_Down);
    EXPECT_EQ(f.lstNames.ListIndex(), 1);
    EXPECT_EQ(list->currentRow(), 1);
}

TEST_F(QtWindowInput, TheNextPressAfterADropDownChoiceReachesItsControl) {
    frmInput.Show();
    auto& f = *frmInput;
    auto* combo = qobject_cast<QComboBox*>(widget(f.cboKind));
    auto* list = qobject_cast<QListWidget*>(widget(f.lstNames));
    ASSERT_TRUE(combo && list);

    // The press opens the drop-down; its release and the choice happen inside the popup.
    mouse(combo, QEvent::MouseButtonPress, QPointF(combo->width() / 2.0, combo->height() / 2.0));
    ASSERT_TRUE(waitFor([&] { return combo->view()->isVisible(); }));
    QWidget* popup = combo->view();
    key(popup, Qt::Key_Down);
    key(popup, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !combo->view()->isVisible(); }));
    EXPECT_EQ(f.cboKind.Text(), "Mother");

    // The next press, on the list, picks its row.
    clickRow(list, 2);
    EXPECT_EQ(f.lstNames.ListIndex(), 2);
    EXPECT_EQ(f.listClicks, 1);
}

TEST_F(QtWindowInput, AltAndF10OpenTheMenusForTheKeyboard) {
    frmInput.Show();
    auto& f = *frmInput;
    QWidget* win = qt->windowOf(f);
    f.txtName.SetFocus();
    QWidget* text = widget(f.txtName);

    // Alt pressed and released alone opens the first menu; Right moves to the next, Down
    // and Enter choose its item.
    key(text, Qt::Key_Alt, Qt::AltModifier, QEvent::KeyPress);
    key(text, Qt::Key_Alt, Qt::AltModifier, QEvent::KeyRelease);
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuAction(), qt->actionOf(f.mnuFile));
    key(menu, Qt::Key_Right);
    ASSERT_TRUE(waitFor([&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return m && m->menuAction() == qt->actionOf(f.mnuEdit);
    }));
    QWidget* edit = QApplication::activePopupWidget();
    key(edit, Qt::Key_Down);
    key(edit, Qt::Key_Return);
    EXPECT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(f.chosen, "copy ");

    // F10 opens the first menu too, Esc leaves it, and Alt with a key between opens nothing.
    key(text, Qt::Key_F10);
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    key(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    key(text, Qt::Key_Alt, Qt::AltModifier, QEvent::KeyPress);
    key(text, Qt::Key_X, Qt::AltModifier);
    key(text, Qt::Key_Alt, Qt::AltModifier, QEvent::KeyRelease);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(win->isVisible());
}

TEST_F(QtWindowInput, TheKeyboardFocusIsDrawnOnButtonsAndChecks) {
    frmInput.Show();
    auto& f = *frmInput;
    QWidget* win = qt->windowOf(f);
    win->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == win; }));
    for (Control* c : std::initializer_list<Control*>{&f.cmdOK, &f.chkAll, &f.optOne}) {
        f.txtName.SetFocus();
        QCoreApplication::processEvents();
        const QImage without = widget(*c)->grab().toImage();
        // Tab from the control before it, as a user moves the focus.
        Control* before = f.tabOrder()[static_cast<size_t>(c->TabIndex() - 1)];
        before->SetFocus();
        key(widget(*before), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(Screen.ActiveControl(), c);
        const QImage with = widget(*c)->grab().toImage();
        EXPECT_NE(with, without) << c->Name() << " shows no focus";
    }
}

TEST_F(QtWindowInput, OnlyTheDefaultButtonIsDrawnAsTheDefault) {
    frmInput.Show();
    auto& f = *frmInput;
    auto isDefault = [&](CommandButton& b) {
        return static_cast<QPushButton*>(widget(b))->isDefault();
    };
    f.cmdOK.setDefault(true);
    ASSERT_TRUE(isDefault(f.cmdOK));
    f.cmdApply.setDefault(true);
    EXPECT_TRUE(isDefault(f.cmdApply));
    EXPECT_FALSE(isDefault(f.cmdOK));
    f.cmdOK.setDefault(true);
    EXPECT_TRUE(isDefault(f.cmdOK));
    EXPECT_FALSE(isDefault(f.cmdApply));
}

TEST_F(QtWindowInput, AWindowAskedToOpenMaximizedTakesTheScreen) {
    frmWide.Show();
    QWidget* win = qt->windowOf(*frmWide);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(waitFor([&] { return win->width() >= area.width() - 16; }))
        << "the window stayed at " << win->width() << " px";
    EXPECT_GE(win->height(), area.height() - 48);
    EXPECT_LE((win->frameGeometry().topLeft() - area.topLeft()).manhattanLength(), 32)
        << "the window stayed where it was placed";
    // The model knows the new size, so the form lays its controls out for it.
    EXPECT_TRUE(waitFor([&] {
        return frmWide->ScaleWidth() == qt->clientOf(*frmWide)->width() * QtTwipsPerPixel;
    }));
    EXPECT_GT(frmWide->resizes, 1);
    EXPECT_EQ(frmWide->WindowState(), vbMaximized);
}
