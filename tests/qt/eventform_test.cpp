// The event form as a real window under QT_QPA_PLATFORM=offscreen: a person without events
// opens on one row in edit mode with the event code list laid over its Event cell, a code
// is picked from the list's popup with the mouse and reaches the row; a PNG is written.
#include "base/state.h"
#include "forms/frmQRKWEvnt.h"
#include "platform/forms/forms.h"
#include "platform/text.h"
#include "qtfixture.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "support/shipped.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>

using namespace kv;

namespace {

using kvtest::clickAt;


} // namespace

TEST(QtEventForm, PicksAnEventCodeFromTheListOverTheGrid) {
    kvtest::Session s(true);
    kvtest::makeFamilyOfOne(s);

    ensureQtApplication();
    useQtBackend();
    QtBackend* qt = qtBackend();
    std::vector<std::string> errors;
    qt->onError = [&](const std::string& m) { errors.push_back(m); };

    int head = 0, kind = 1, id = 1;
    frmQRKWEvnt->ViewEVENTS(head, kind, id);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmQRKWEvnt.Loaded());
    auto& f = *frmQRKWEvnt;
    QWidget* win = qt->windowOf(f);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowTitle(), "QRKWEVNT - Event Information");

    auto* combo = qobject_cast<QComboBox*>(qt->widgetOf(f.EventLIST));
    QWidget* grid = qt->widgetOf(f.grdEventLIST);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->parentWidget(), grid->parentWidget());
    const QObjectList& siblings = grid->parentWidget()->children();
    EXPECT_GT(siblings.indexOf(combo), siblings.indexOf(grid)) << "the list lies over the grid";
    EXPECT_TRUE(grid->geometry().intersects(combo->geometry()));
    EXPECT_EQ(combo->currentText(), "UNKNOWN ");
    EXPECT_NE(QFontInfo(grid->font()).family(), "") << "a real font";

    // The user opens the list and clicks BIRTH in its popup.
    const int birth = combo->findText("BIRTH   ");
    ASSERT_GE(birth, 0);
    combo->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView* view = combo->view();
    const QRect item = view->visualRect(view->model()->index(birth, 0));
    clickAt(view->viewport(), item.center());
    QCoreApplication::processEvents();
    if (combo->view()->isVisible()) combo->hidePopup();
    EXPECT_EQ(f.EventLIST.Text(), "BIRTH   ");
    EXPECT_EQ(rtrim(f.grdEventLIST.TextMatrix(1, 1)), "BIRTH");
    EXPECT_EQ(rtrim(f.grdEventLIST.TextMatrix(1, 7)), "Birth");

    kvtest::expectDrawn(win, "eventform");

    kvtest::clickWidget(qt->widgetOf(f.cmdButton[2])); // Save
    EXPECT_FALSE(f.editing());
    kvtest::clickWidget(qt->widgetOf(f.cmdButton[5])); // Return
    EXPECT_FALSE(frmQRKWEvnt.Loaded());
    EXPECT_TRUE(errors.empty()) << errors.front();
    GetNameRec(1);
    ASSERT_NE(PersonBuf.FirstEvent, 0);
    GetMiscRec(PersonBuf.FirstEvent);
    EXPECT_EQ(rtrim(EventBuf.Code), "BIRTH");
    CloseFamilyFile();

    resetForms();
    QCoreApplication::processEvents();
    qt->onError = nullptr;
    useHeadlessBackend();
}
