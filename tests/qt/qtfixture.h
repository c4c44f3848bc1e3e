// What the Qt smoke tests share: a test session on the Qt backend that fails on any run-time
// error nothing trapped, a mouse click on a widget, and a grab of a window saved as a PNG.
#pragma once

#include "platform/forms/screen.h"
#include "platform/headless/headless.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtmain.h"
#include "base/state.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "support/session.h"
#include "support/shipped.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include <string>
#include <vector>

namespace kvtest {

// A test on the Qt backend; Shipped gives the session the shipped definition files.
template <bool Shipped> class QtSessionT : public ::testing::Test {
  protected:
    void SetUp() override {
        kv::ensureQtApplication();
        kv::useQtBackend();
        qt = kv::qtBackend();
        qt->onError = [this](const std::string& m) { errors.push_back(m); };
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        kv::resetForms();
        QCoreApplication::processEvents();
        qt->onError = nullptr;
        kv::useHeadlessBackend();
    }
    Session s{Shipped};
    kv::QtBackend* qt = nullptr;
    std::vector<std::string> errors;
};
using QtSessionTest = QtSessionT<false>;

// A family file of the shipped default setup holding one person, John Smith, left open for
// writing (the session has the shipped definition files).
inline void makeFamilyOfOne(Session& s) {
    loadShippedDefinitions();
    useDefaultSetup();
    makeFamilyFile(s);
    kv::OpenFamilyFile("WRITE");
    ASSERT_EQ(kv::RetCode, -1);
    EXPECT_TRUE(kv::AppendNameRec());
    kv::PersonBuf.Surname = kv::padTo("Smith", 20);
    kv::PersonBuf.Given = kv::padTo("John", 30);
    EXPECT_TRUE(kv::PutNameRec());
}

// A left click in the middle of the widget.
inline void clickWidget(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QPointF local(w->width() / 2.0, w->height() / 2.0);
    QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A left click at a point of the widget (an entry of a list's popup, a place in a field).
inline void clickAt(QWidget* w, QPoint local) {
    ASSERT_NE(w, nullptr);
    const QPointF p(local), global(w->mapToGlobal(local));
    QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Each character as the key that types it, pressed and released on the widget.
inline void typeInto(QWidget* w, const QString& text) {
    for (QChar c : text) {
        const int key = c.toUpper().unicode();
        const auto mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent down(QEvent::KeyPress, key, mods, QString(c));
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, mods, QString(c));
        QApplication::sendEvent(w, &up);
    }
}

// A key without text (Tab, F4, Esc, arrows) pressed and released on the widget.
inline void pressOn(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const QString& text = QString()) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

// Saves the window as build/<name>.png and checks that it is not blank.
inline void expectDrawn(QWidget* win, const std::string& name) {
    QCoreApplication::processEvents();
    QImage img = win->grab().toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(img.save(QString::fromStdString(runDir() + "/../" + name + ".png"), "PNG"));
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the window looks blank";
}

} // namespace kvtest
