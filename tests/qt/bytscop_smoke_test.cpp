// The file display program as a real window under QT_QPA_PLATFORM=offscreen: a file picked in
// the file list widget, VIEW and PGDN clicked, the page read back from the list widgets drawn
// in a fixed-pitch font, and a PNG of the window.
#include "bytscop/frmBYSCMAIN.h"
#include "platform/forms/forms.h"
#include "qt/qtfixture.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace kv;
using kvtest::clickWidget;

namespace {
using QtBytscop = kvtest::QtSessionTest;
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

    kvtest::expectDrawn(win, "bytscop");

    clickWidget(qt->widgetOf(f.cmdEND));
    EXPECT_FALSE(frmBYSCMAIN.Loaded());
}
