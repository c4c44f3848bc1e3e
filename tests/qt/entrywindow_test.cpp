// The data-entry forms as real windows under QT_QPA_PLATFORM=offscreen, driven through Qt
// events as a user drives them: every frame shows its controls whole, the event form works
// by keyboard, and masked fields take a click as the classic fields did.
#include "base/state.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "forms/frmQRKWMisc.h"
#include "forms/frmQRKWUPDT.h"
#include "platform/forms/forms.h"
#include "platform/text.h"
#include "qtfixture.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "support/shipped.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>

using namespace kv;

namespace {

class QtEntry : public kvtest::QtSessionT<true> {
  protected:
    void SetUp() override {
        kvtest::makeFamilyOfOne(s);
        QtSessionT<true>::SetUp();
    }
};

// Each visible control whose widget reaches past the inside of its frame or window.
std::vector<std::string> clipped(QtBackend& qt, Form& f) {
    std::vector<std::string> out;
    for (Control* c : f.controls()) {
        QWidget* w = qt.widgetOf(*c);
        if (!w || c->kind() == ControlKind::Form || !w->isVisibleTo(qt.windowOf(f))) continue;
        QWidget* p = w->parentWidget();
        Control* frame = c->Container();
        const bool border = frame && frame->BorderStyle() != 0;
        const QRect inside = border ? p->contentsRect() : p->rect();
        if (!inside.contains(w->geometry()))
            out.push_back(c->path() + " at " + std::to_string(w->geometry().bottom()) +
                          " in " + std::to_string(inside.bottom()));
    }
    return out;
}

} // namespace

TEST_F(QtEntry, TheMiscFormsShowTheirButtonFrameWhole) {
    for (int kind = 7; kind <= 10; ++kind) {
        SCOPED_TRACE(kind);
        int head = 0, id = 1, k = kind;
        frmQRKWMisc->ViewMiscRec(head, id, k);
        QCoreApplication::processEvents();
        ASSERT_TRUE(frmQRKWMisc.Loaded());
        EXPECT_EQ(clipped(*qt, *frmQRKWMisc), std::vector<std::string>{});
        kvtest::expectDrawn(qt->windowOf(*frmQRKWMisc), "misc" + std::to_string(kind));
        frmQRKWMisc.Unload();
    }
}

TEST_F(QtEntry, AClickInADateFieldPutsTheCaretOnADigit) {
    CloseFamilyFile();
    Updating = -1;
    frmQRKWUPDT.Load();
    auto& f = *frmQRKWUPDT;
    kvtest::clickWidget(qt->widgetOf(f.cmdNEXT));
    ASSERT_EQ(f.currentId(), 1);
    kvtest::clickWidget(qt->widgetOf(f.cmdBUTTON[1])); // Update
    kvtest::clickWidget(qt->widgetOf(f.cmdBUTTON[1])); // Change
    ASSERT_EQ(f.mode(), 3);
    auto* birth = qobject_cast<QLineEdit*>(qt->widgetOf(f.NRValue[forms::BoxBirthDate]));
    ASSERT_NE(birth, nullptr);
    ASSERT_EQ(birth->text(), "00-00-0000");
    // Past the end of the text: the caret goes to the last digit, and a digit is taken.
    kvtest::clickAt(birth, QPoint(birth->width() - 4, birth->height() / 2));
    EXPECT_EQ(Screen.ActiveControl(), &f.NRValue[forms::BoxBirthDate]);
    EXPECT_EQ(f.NRValue[forms::BoxBirthDate].SelStart(), 9);
    EXPECT_EQ(birth->cursorPosition(), 9);
    kvtest::typeInto(birth, "5");
    EXPECT_EQ(f.NRValue[forms::BoxBirthDate].Text(), "00-00-0005");
}

namespace {
// The form a long job runs from, with its Cancel button.
struct JobForm : Form {
    JobForm() : Form("frmJob") {
        cmdCancel.Move(100, 100, 900, 375);
        cmdCancel.setCancel(true);
        cmdCancel.onClick = [this] { ++cancelled; };
    }
    CommandButton cmdCancel{*this, "cmdCancel"};
    int cancelled = 0;
};
FormRef<JobForm> frmJob;
} // namespace

class QtJob : public kvtest::QtSessionTest {};

TEST_F(QtJob, EscPressedInTheWindowWhileAJobRunsIsReadAndReachesNoButton) {
    frmJob.Show();
    QCoreApplication::processEvents();
    QWidget* win = qt->windowOf(*frmJob);
    ASSERT_NE(win, nullptr);
    ReplyKey = 0;
    // The key waits in the queue, as one pressed while the job works does.
    QCoreApplication::postEvent(qt->widgetOf(frmJob->cmdCancel),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    ReadEscapeKey();
    EXPECT_EQ(ReplyKey, 27);
    EXPECT_EQ(frmJob->cancelled, 0);
    EXPECT_TRUE(frmJob.Loaded());
    // Once the job is over, Esc is the form's Cancel again.
    kvtest::pressOn(qt->widgetOf(frmJob->cmdCancel), Qt::Key_Escape);
    EXPECT_EQ(frmJob->cancelled, 1);
    frmJob.Unload();
}

namespace {
// A window with what the checks below need: coloured labels in a frame, a box and a list.
struct BoxesForm : Form {
    BoxesForm() : Form("frmBoxes") {
        setClientSize(6000, 3000);
        frame.Move(60, 60, 3000, 1500);
        for (Label* l : {&shown, &off}) {
            l->setContainer(&frame);
            l->setForeColor(0x800000); // a blue caption
            l->setCaption("M\xFCller");
        }
        shown.Move(120, 240, 2000, 300);
        off.Move(120, 660, 2000, 300);
        name.Move(3200, 240, 2400, 300);
        list.Move(3200, 720, 2400, 1200);
        list.AddItem("Anna");
        list.AddItem("Berta");
    }
    Frame frame{*this, "frame"};
    Label shown{*this, "shown"}, off{*this, "off"};
    TextBox name{*this, "name"};
    ListBox list{*this, "list"};
};
FormRef<BoxesForm> frmBoxes;
} // namespace

TEST_F(QtJob, TextBoxesSelectAllAndTakeOnlyWhatCanBeStored) {
    frmBoxes.Show();
    auto& f = *frmBoxes;
    auto* name = qobject_cast<QLineEdit*>(qt->widgetOf(f.name));
    ASSERT_NE(name, nullptr);
    f.name.SetFocus();
    kvtest::typeInto(name, "Jörg");
    EXPECT_EQ(f.name.Text(), "J\xF6rg");
    kvtest::pressOn(name, Qt::Key_A, Qt::ControlModifier, "\x01");
    EXPECT_EQ(f.name.SelLength(), 4) << "Ctrl+A selects all";
    // A key that types a character outside Windows-1252 changes nothing and says so.
    for (const QString& ch : {QString::fromUtf8("😀"), QString::fromUtf8("中")}) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(name, &down);
    }
    EXPECT_EQ(f.name.Text(), "J\xF6rg");
    EXPECT_EQ(name->text(), QString::fromUtf8("Jörg"));
    EXPECT_FALSE(qt->lastRefusal().isEmpty());
    // A paste leaves out what typing could not put there: other characters, line breaks, Tabs.
    QApplication::clipboard()->setText(QString::fromUtf8("Anna\n Lü😀\tse"));
    name->selectAll();
    name->paste();
    EXPECT_EQ(f.name.Text(), "Anna L\xFCse");
    EXPECT_EQ(name->text(), QString::fromUtf8("Anna Lüse")) << "the box shows what is stored";
}

TEST_F(QtJob, DisabledControlsAndFocusedListsAreDrawnAsSuch) {
    frmBoxes.Show();
    auto& f = *frmBoxes;
    f.frame.setEnabled(false);
    f.off.setEnabled(false);
    QWidget* shown = qt->widgetOf(f.shown);
    QWidget* off = qt->widgetOf(f.off);
    // In the disabled frame: the label disabled itself is drawn disabled, the other keeps
    // its colour.
    EXPECT_NE(off->palette().color(QPalette::Disabled, QPalette::WindowText),
              off->palette().color(QPalette::Active, QPalette::WindowText));
    EXPECT_EQ(shown->palette().color(QPalette::Disabled, QPalette::WindowText),
              shown->palette().color(QPalette::Active, QPalette::WindowText));
    f.off.setEnabled(true);
    EXPECT_EQ(off->palette().color(QPalette::Disabled, QPalette::WindowText),
              off->palette().color(QPalette::Active, QPalette::WindowText));

    // A list with no entry chosen marks its first entry when it has the focus.
    auto* list = qobject_cast<QListWidget*>(qt->widgetOf(f.list));
    ASSERT_NE(list, nullptr);
    f.name.SetFocus();
    QCoreApplication::processEvents();
    const QImage without = list->grab().toImage();
    f.list.SetFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(f.list.ListIndex(), -1);
    EXPECT_NE(list->grab().toImage(), without) << "a focus mark is drawn";
}
