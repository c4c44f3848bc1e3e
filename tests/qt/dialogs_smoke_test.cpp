// The file locator as a real window under QT_QPA_PLATFORM=offscreen: its drive, folder and
// file lists as Qt widgets, a folder opened by a double click, a file picked, OK clicked, and
// a PNG of the dialog drawn with a real font.
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtmain.h"
#include "qt/qtfixture.h"
#include "store/setupstore.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <filesystem>

using namespace kv;
using kvtest::clickWidget;

namespace {

void doubleClickRow(QListWidget* list, int row) {
    list->setCurrentRow(row);
    QWidget* port = list->viewport();
    QPointF local = list->visualItemRect(list->item(row)).center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, local, port->mapToGlobal(local), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &dbl);
}

int rowOf(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == text) return i;
    return -1;
}

using QtDialogs = kvtest::QtSessionTest;

} // namespace

TEST_F(QtDialogs, TheFileLocatorIsDrivenThroughItsWidgets) {
    std::filesystem::create_directories(s.start() + "/SUB");
    s.writeFile("A.SEL", "");
    s.writeFile("SUB/B.SEL", "");
    WorkPath = s.startDir();
    FileNames[10] = "SELECT.SEL  ";
    QTimer::singleShot(0, [this] {
        ASSERT_TRUE(frmQRKWFile.Loaded());
        auto& d = *frmQRKWFile;
        QWidget* win = qt->windowOf(d);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->windowTitle(), "QRKWFILE - Identify Path/File");
        auto* drives = qobject_cast<QComboBox*>(qt->widgetOf(d.drvDRIVE));
        auto* dirs = qobject_cast<QListWidget*>(qt->widgetOf(d.dirPATH));
        auto* files = qobject_cast<QListWidget*>(qt->widgetOf(d.filFILE));
        auto* name = qobject_cast<QLineEdit*>(qt->widgetOf(d.txtFileName));
        ASSERT_TRUE(drives && dirs && files && name);
        EXPECT_EQ(drives->currentText().left(2), "c:");
        EXPECT_EQ(rowOf(files, "A.SEL"), 0);
        EXPECT_EQ(name->text(), "SELECT.SEL");

        doubleClickRow(dirs, rowOf(dirs, "SUB"));
        EXPECT_EQ(d.dirPATH.Path(), "C:\\start\\SUB");
        ASSERT_EQ(files->count(), 1);
        files->setCurrentRow(0);
        EXPECT_EQ(name->text(), "B.SEL");
        EXPECT_EQ(QFontInfo(name->font()).family(), "DejaVu Sans");

        kvtest::expectDrawn(win, "locator");

        clickWidget(qt->widgetOf(d.cmdButton[0]));
    });
    LOCATE("SELECT", "FULL");
    EXPECT_FALSE(frmQRKWFile.Loaded());
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(FileNames[10], "B.SEL       ");
    EXPECT_EQ(WorkPath, "C:\\start\\SUB\\");
}
