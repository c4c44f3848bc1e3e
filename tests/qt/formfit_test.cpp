// Every form of the program as a real window under QT_QPA_PLATFORM=offscreen: each caption
// and label text, and each entry of a drop-down list, measured in the font the window draws
// it with, must fit inside its control. A new form class is added to EveryForm below; the
// test fails for a form handle of the program that the list leaves out.
#include "base/helppages.h"
#include "bytscop/frmBYSCMAIN.h"
#include "dialogs/frmQRKWCUST.h"
#include "dialogs/frmQRKWDCLC.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWList.h"
#include "dialogs/frmQRKWMSGS.h"
#include "dialogs/frmQRKWMsg.h"
#include "dialogs/frmQRKWMsgD.h"
#include "dialogs/frmQRKWTABL.h"
#include "forms/frmQRKWAdrs.h"
#include "forms/frmQRKWChld.h"
#include "forms/frmQRKWEvnt.h"
#include "forms/frmQRKWFFDF.h"
#include "forms/frmQRKWINDX.h"
#include "forms/frmQRKWMisc.h"
#include "forms/frmQRKWNote.h"
#include "forms/frmQRKWPare.h"
#include "forms/frmQRKWRCLC.h"
#include "forms/frmQRKWRelW.h"
#include "forms/frmQRKWSlct.h"
#include "forms/frmQRKWSpse.h"
#include "forms/frmQRKWUPDT.h"
#include "main/frmQRKWINFO.h"
#include "main/mnuQRKWMain.h"
#include "main/startup.h"
#include "output/frmQRKWPrinter.h"
#include "output/frmQRKWRPIX.h"
#include "output/frmQRKWRPgm.h"
#include "output/frmQRKWNdWk.h"
#include "output/frmQRKWTTFL.h"
#include "output/frmQRKWUPgm.h"
#include "output/frmQRKWView.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtmain.h"
#include "support/session.h"
#include "support/shipped.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cstdlib>

using namespace kv;

namespace {

// Every form of the program, by its handle.
FormRefBase* const EveryForm[] = {
    &mnuQRKWMain, &frmQRKWMsg,  &frmQRKWMsgD, &frmQRKWList, &frmQRKWFile,    &frmQRKWINFO,
    &frmQRKWFFDF, &frmQRKWUPDT, &frmQRKWPare, &frmQRKWChld, &frmQRKWRelW,    &frmQRKWRPgm,
    &frmQRKWView, &frmQRKWNote, &frmQRKWAdrs, &frmQRKWMisc, &frmQRKWUPgm,    &frmQRKWEvnt,
    &frmQRKWSpse, &frmBYSCMAIN, &frmQRKWINDX, &frmQRKWRCLC, &frmQRKWSlct,    &frmQRKWDCLC,
    &frmQRKWTABL, &frmQRKWMSGS, &frmQRKWCUST, &frmQRKWRPIX, &frmQRKWPrinter, &frmQRKWTTFL,
    &frmQRKWNdWk,
};

// The programs' forms are named frm or mnu and a program prefix in capitals (frmQRKWList,
// frmBYSCMAIN); the tests' own forms are not (frmSmoke).
bool isProgramForm(const std::string& name) {
    if (name.size() < 7 || (name.rfind("frm", 0) != 0 && name.rfind("mnu", 0) != 0)) return false;
    return std::all_of(name.begin() + 3, name.begin() + 7,
                       [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The texts of one control that do not fit, as "form.control: text (needs n px, has m)".
void misfits(QtBackend& qt, Control& c, std::vector<std::string>& out) {
    QWidget* w = qt.widgetOf(c);
    if (!w || c.kind() == ControlKind::Form) return;
    const QFontMetrics fm(w->font());
    auto check = [&](const QString& text, int need, int have, int needH, int haveH) {
        if (text.trimmed().isEmpty() || (need <= have && needH <= haveH)) return;
        out.push_back(c.form().Name() + "." + c.path() + ": \"" + text.toStdString() + "\" needs " +
                      std::to_string(need) + "x" + std::to_string(needH) + " px, has " +
                      std::to_string(have) + "x" + std::to_string(haveH));
    };
    const int lineH = fm.height();
    switch (c.kind()) {
    case ControlKind::Label: {
        auto* l = qobject_cast<QLabel*>(w);
        if (!l) return;
        const QString t = l->text();
        if (l->wordWrap()) {
            const QRect r = fm.boundingRect(QRect(0, 0, w->width(), 10000), Qt::TextWordWrap, t);
            check(t, r.width(), w->width(), r.height(), w->height());
        } else {
            int widest = 0;
            for (const QString& line : t.split('\n'))
                widest = std::max(widest, fm.horizontalAdvance(line));
            check(t, widest, w->width(), lineH * static_cast<int>(t.count('\n') + 1), w->height());
        }
        break;
    }
    case ControlKind::CommandButton: {
        const QString t = qobject_cast<QPushButton*>(w)->text();
        // The classic button's bevel and a pixel of air on each side; forms make buttons
        // bold at run time to mark them (the parents form), so the bold text must fit too.
        QFont bold = w->font();
        bold.setBold(true);
        const int need = std::max(fm.horizontalAdvance(t), QFontMetrics(bold).horizontalAdvance(t));
        check(t, need + 6, w->width(), lineH + 4, w->height());
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::OptionButton: {
        const QString t = qobject_cast<QAbstractButton*>(w)->text();
        const bool check_ = c.kind() == ControlKind::CheckBox;
        const int mark = w->style()->pixelMetric(check_ ? QStyle::PM_IndicatorWidth
                                                        : QStyle::PM_ExclusiveIndicatorWidth) +
                         w->style()->pixelMetric(check_ ? QStyle::PM_CheckBoxLabelSpacing
                                                        : QStyle::PM_RadioButtonLabelSpacing);
        check(t, mark + fm.horizontalAdvance(t), w->width(), lineH, w->height());
        break;
    }
    case ControlKind::Frame: {
        const QString t = qobject_cast<QGroupBox*>(w)->title();
        check(t, fm.horizontalAdvance(t) + 16, w->width(), 0, 0);
        break;
    }
    case ControlKind::ComboBox: {
        auto* cb = qobject_cast<QComboBox*>(w);
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.editable = cb->isEditable();
        const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                        QStyle::SC_ComboBoxEditField, cb);
        for (int i = 0; i < cb->count(); ++i) {
            const QString t = cb->itemText(i).trimmed();
            check(t, fm.horizontalAdvance(t), field.width(), lineH, field.height());
        }
        break;
    }
    default:
        break;
    }
}

class QtFormFit : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* v : {"QRKCONFG", "QRKFILES", "QRKPRINT", "QRKLANG", "QRKDATE"})
            unsetenv(v);
        ensureQtApplication();
        useQtBackend();
        qt = qtBackend();
        qt->onError = [this](const std::string& m) { errors.push_back(m); };
        setDocumentOpener([](const std::string&) { return true; });
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        resetForms();
        QCoreApplication::processEvents();
        qt->onError = nullptr;
        useHeadlessBackend();
    }
    kvtest::Session s{true};
    QtBackend* qt = nullptr;
    std::vector<std::string> errors;
};

} // namespace

TEST_F(QtFormFit, EveryCaptionAndLabelFitsItsControl) {
    // A new user's first family file, made as the setup editor's Initialize makes it.
    kvtest::loadShippedDefinitions();
    kvtest::useDefaultSetup();
    kvtest::makeFamilyFile(s);
    Main();
    ASSERT_TRUE(mnuQRKWMain.Loaded());

    std::vector<std::string> bad;
    for (FormRefBase* ref : EveryForm) {
        const bool wasLoaded = ref->Loaded();
        ref->Load();
        Form* f = ref->form();
        ASSERT_NE(f, nullptr) << "a form unloaded itself while it loaded";
        for (Control* c : f->controls())
            misfits(*qt, *c, bad);
        if (!wasLoaded) ref->Unload();
    }
    std::string all;
    for (const std::string& b : bad)
        all += "\n  " + b;
    EXPECT_TRUE(bad.empty()) << bad.size() << " texts do not fit:" << all;

    // A form of the program that the list leaves out.
    for (FormRefBase* ref : FormRefBase::every()) {
        if (std::find(std::begin(EveryForm), std::end(EveryForm), ref) != std::end(EveryForm))
            continue;
        ref->Load();
        if (Form* f = ref->form()) {
            EXPECT_FALSE(isProgramForm(f->Name())) << f->Name() << " is missing from EveryForm";
            ref->Unload();
        }
    }
}
