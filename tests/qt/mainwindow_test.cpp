// The program's start-up on the shipped files with the Qt backend under
// QT_QPA_PLATFORM=offscreen: the main window is a real window with its caption, menu bar and
// real fonts; a menu opens with the items not built yet greyed; PNGs of both are written.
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
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSet>

#include <cstdlib>

using namespace kv;

namespace {

int colours(const QImage& img) {
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            seen.insert(img.pixel(x, y));
    return static_cast<int>(seen.size());
}

TEST(QtMainWindow, StartUpShowsTheMainWindowWithItsMenus) {
    for (const char* v : {"QRKCONFG", "QRKFILES", "QRKPRINT", "QRKLANG", "QRKDATE"})
        unsetenv(v);
    kvtest::Session s(true);
    ensureQtApplication();
    useQtBackend();
    QtBackend* qt = qtBackend();
    std::vector<std::string> errors;
    qt->onError = [&](const std::string& m) { errors.push_back(m); };
    setDocumentOpener([](const std::string&) { return true; });

    s.reply("N"); // no family file yet: the getting-started offer is declined
    Main();
    ASSERT_TRUE(mnuQRKWMain.Loaded());
    QCoreApplication::processEvents();

    QWidget* win = qt->windowOf(*mnuQRKWMain);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowTitle(), "   QRKWIN - Kinvault  for  Windows");

    // Real fonts: the setup box is Courier New, drawn with DejaVu Sans Mono; the labels with
    // DejaVu Sans.
    QWidget* box = qt->widgetOf(mnuQRKWMain->MFSetup);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(QFontInfo(box->font()).family(), "DejaVu Sans Mono");
    EXPECT_TRUE(QFontInfo(box->font()).bold());
    QWidget* label = qt->widgetOf(mnuQRKWMain->MFLabel[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(QFontInfo(label->font()).family(), "DejaVu Sans");
    auto* combo = qobject_cast<QComboBox*>(box);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText().trimmed(), "DEFAULT");

    // The menu bar carries the six menus in order.
    auto* bar = win->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"File", "Relationships", "Select Records", "Reports/Charts",
                                   "Utilities", "About"}));

    // The File menu opens: Exit is available, the forms not built yet are grey.
    QAction* file = qt->actionOf(mnuQRKWMain->mnuQRKWMainO[10]);
    ASSERT_NE(file, nullptr);
    QMenu* menu = file->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(win->mapToGlobal(QPoint(0, bar->height())));
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(qt->actionOf(mnuQRKWMain->mnuQRKWMainF[50])->isEnabled());
    EXPECT_FALSE(qt->actionOf(mnuQRKWMain->mnuQRKWMainF[10])->isEnabled());

    const std::string dir = kvtest::runDir() + "/../";
    QImage shot = win->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(dir + "mainwindow.png"), "PNG"));
    EXPECT_GT(colours(shot), 8) << "the window looks blank";
    QImage menuShot = menu->grab().toImage();
    EXPECT_TRUE(menuShot.save(QString::fromStdString(dir + "mainwindow_menu.png"), "PNG"));
    EXPECT_GT(colours(menuShot), 2) << "the menu looks blank";
    menu->hide();

    // File > Exit closes the window.
    qt->actionOf(mnuQRKWMain->mnuQRKWMainF[50])->trigger();
    EXPECT_FALSE(mnuQRKWMain.Loaded());
    EXPECT_TRUE(errors.empty()) << errors.front();

    resetForms();
    QCoreApplication::processEvents();
    qt->onError = nullptr;
    useHeadlessBackend();
}

} // namespace
