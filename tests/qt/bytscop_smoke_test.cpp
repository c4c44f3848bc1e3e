// The file display program as a real window under QT_QPA_PLATFORM=offscreen: a file picked in
// the file list widget, VIEW and PGDN clicked, the page read back from the list widgets drawn
// in a fixed-pitch font, and a PNG of the window.
#include "bytscop/frmBYSCMAIN.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtmain.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSet>

using namespace kv;

namespace {

void clickWidget(QWidget* w) {
    QPointF local(w->width() / 2.0, w->height() / 2.0);
    QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

class QtBytscop : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureQtApplication();
        useQtBackend();
        qt = qtBackend();
        qt->onError = [this](const std::string& m) { errors.push_back(m); };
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

TEST_F(QtBytscop, AFileIsOpenedAndPagedDown) {
    std::string bytes(600, 'A');
    bytes[256] = 'Z';
    s.writeFile("PAGES.BIN", bytes);
    frmBYSCMAIN.Show();
    auto& f = *frmBYSCMAIN;
    QWidget* win = qt->windowOf(f);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->windowTitle(), "Bytscop - File Display Program");
    auto* files = qobject_cast<QListWidget*>(qt->widgetOf(f.flbFILE));
    ASSERT_TRUE(files);
    ASSERT_EQ(files->count(), 1);
    files->setCurrentRow(0);
    EXPECT_EQ(qobject_cast<QLabel*>(qt->widgetOf(f.txtFileLEN))->text(), "600");

    clickWidget(qt->widgetOf(f.cmdOPEN));
    auto* chars = qobject_cast<QListWidget*>(qt->widgetOf(f.chrLINES));
    auto* offsets = qobject_cast<QListWidget*>(qt->widgetOf(f.decLOFST));
    ASSERT_TRUE(chars && offsets);
    EXPECT_TRUE(chars->isVisible());
    EXPECT_FALSE(qt->widgetOf(f.flbFILE)->isVisible());
    EXPECT_EQ(chars->count(), 16);
    EXPECT_EQ(QFontInfo(chars->font()).family(), "DejaVu Sans Mono");

    clickWidget(qt->widgetOf(f.cmdPGDN));
    EXPECT_EQ(f.viewOffset(), 256);
    ASSERT_EQ(offsets->count(), 16);
    EXPECT_EQ(offsets->item(0)->text(), "00000256");
    EXPECT_EQ(chars->item(0)->text(), "ZAAAAAAAAAAAAAAA");
    EXPECT_EQ(qobject_cast<QLineEdit*>(qt->widgetOf(f.hexOFFSET))->text().trimmed(), "100");

    QCoreApplication::processEvents();
    QImage img = win->grab().toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(img.save(QString::fromStdString(kvtest::runDir() + "/../bytscop.png"), "PNG"));
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the window looks blank";

    clickWidget(qt->widgetOf(f.cmdEND));
    EXPECT_FALSE(frmBYSCMAIN.Loaded());
}
