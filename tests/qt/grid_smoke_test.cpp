// The grid under the Qt backend (QT_QPA_PLATFORM=offscreen): a few cells drawn in a real
// window with a real font, a click on a cell widget and a key reaching the model, the scroll
// bar following the first visible row, and a PNG of the window.
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtmain.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QSet>

using namespace kv;

namespace {

namespace forms {

class frmGridSmoke : public Form {
  public:
    frmGridSmoke() : Form("frmGridSmoke") {
        setCaption("QRKWGRID - Grid");
        setClientSize(5000, 2200);
        grdOPTIONS.Move(150, 150, 4700, 1900);
        grdOPTIONS.setFontName("MS LineDraw");
        grdOPTIONS.setCols(3);
        grdOPTIONS.setRows(12);
        grdOPTIONS.setColWidth(0, 250);
        grdOPTIONS.setColWidth(1, 4700 - 1180);
        grdOPTIONS.setColWidth(2, 600);
        grdOPTIONS.setTextMatrix(0, 1, "         Option");
        grdOPTIONS.setTextMatrix(0, 2, "Value");
        grdOPTIONS.setColAlignment(2, vbRightJustify);
        const char* texts[] = {"Minimum gap between columns", "Maximum gap",
                               "Print \xC5ngstr\xF6m"};
        for (int r = 1; r < 12; ++r) {
            grdOPTIONS.setTextMatrix(r, 0, std::to_string(r));
            grdOPTIONS.setTextMatrix(r, 1, texts[(r - 1) % 3]);
            grdOPTIONS.setTextMatrix(r, 2, "    " + std::to_string(r % 10));
        }
        grdOPTIONS.onClick = [this] { ++clicks; };
    }
    Grid grdOPTIONS{*this, "grdOPTIONS"};
    int clicks = 0;
};

} // namespace forms

FormRef<forms::frmGridSmoke> frmGridSmoke;

} // namespace

TEST(QtGrid, CellsAreDrawnAndClicksAndKeysReachTheModel) {
    kvtest::Session s;
    ensureQtApplication();
    useQtBackend();
    QtBackend* qt = qtBackend();
    std::vector<std::string> errors;
    qt->onError = [&](const std::string& m) { errors.push_back(m); };

    frmGridSmoke.Show();
    Grid& g = frmGridSmoke->grdOPTIONS;
    QWidget* w = qt->widgetOf(g);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(150 / QtTwipsPerPixel, 150 / QtTwipsPerPixel,
                                   4700 / QtTwipsPerPixel, 1900 / QtTwipsPerPixel));
    EXPECT_EQ(QFontInfo(w->font()).family(), "DejaVu Sans Mono");

    // A click in the middle of cell (3, 2) makes it current and clicks.
    QPointF local((g.ColPos(2) + g.ColWidth(2) / 2) / double(QtTwipsPerPixel),
                  (g.RowPos(3) + 120) / double(QtTwipsPerPixel));
    QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(frmGridSmoke->clicks, 1);
    EXPECT_EQ(Screen.ActiveControl(), &g);

    // Down arrows past the last row shown scroll the grid, and the scroll bar follows.
    for (int i = 0; i < 6; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(w, &up);
    }
    EXPECT_EQ(g.Row(), 9);
    EXPECT_GT(g.TopRow(), 1);
    auto* bar = w->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), g.TopRow());
    bar->setValue(1); // the user drags the bar back to the top
    EXPECT_EQ(g.TopRow(), 1);

    QCoreApplication::processEvents();
    QImage img = qt->windowOf(*frmGridSmoke)->grab().toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(img.save(QString::fromStdString(kvtest::runDir() + "/../grid_smoke.png"), "PNG"));
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); x += 2)
            colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the grid looks blank";

    EXPECT_TRUE(errors.empty()) << errors.front();
    resetForms();
    QCoreApplication::processEvents();
    qt->onError = nullptr;
    useHeadlessBackend();
}
