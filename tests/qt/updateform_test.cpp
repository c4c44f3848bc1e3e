// The person update form as a real window under QT_QPA_PLATFORM=offscreen: opened as the
// main menu opens it, a person shown with "->", a given name typed into its box through Qt
// key events and saved; a PNG of the form is written.
#include "base/initfile.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "forms/frmQRKWNote.h"
#include "forms/frmQRKWSpse.h"
#include "forms/frmQRKWUPDT.h"
#include "main/mnuQRKWMain.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtmain.h"
#include "platform/text.h"
#include "qt/qtfixture.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/setupstore.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QTextEdit>

using namespace kv;

namespace {

using kvtest::clickWidget;
using kvtest::typeInto;


// The shipped tables and messages loaded as start-up loads them, and a family file of the
// built-in setup in the start folder with one person.
void makeFamily(kvtest::Session& s) {
    Config.TdfPrefix = Config.MdfPrefix = "QRK";
    Config.DateDigit = "0";
    SysState.TdfPrefix = "QRK";
    FindInitSection("INIT");
    FindInitSection("FILES");
    ReadFileNames();
    setMsgGroups(readCodeSection("GROUPS"));
    LoadSysTables();
    ASSERT_EQ(RetCode, -1);
    LoadMsgs("ALL");
    ASSERT_EQ(RetCode, -1);
    closeAll();
    buildDefaultSetup();
    SelectSetup("DEFAULT");
    ASSERT_EQ(RetCode, -1);
    s.reply("N"); // no long place names
    s.reply("1"); // short addresses
    OpenFamilyFile("INIT");
    ASSERT_EQ(RetCode, -1);
    EXPECT_TRUE(AppendNameRec());
    PersonBuf.Surname = padTo("Smith", 20);
    PersonBuf.Given = padTo("John", 30);
    EXPECT_TRUE(PutNameRec());
    CloseFamilyFile();
    s.msgs().log.clear();
}

} // namespace

TEST(QtUpdateForm, OpensAndSavesATypedName) {
    kvtest::Session s(true);
    makeFamily(s);
    ensureQtApplication();
    useQtBackend();
    QtBackend* qt = qtBackend();
    std::vector<std::string> errors;
    qt->onError = [&](const std::string& m) { errors.push_back(m); };

    Updating = -1; // as File > "Update Family Information" does
    frmQRKWUPDT.Load();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmQRKWUPDT.Loaded());
    EXPECT_EQ(Updating, -1);
    auto& f = *frmQRKWUPDT;
    QWidget* win = qt->windowOf(f);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowTitle(), "QRKWUPDT - Update Family File Information");

    clickWidget(qt->widgetOf(f.cmdNEXT));
    EXPECT_EQ(f.currentId(), 1);
    auto* given = qobject_cast<QLineEdit*>(qt->widgetOf(f.NRValue[kv::forms::BoxGiven]));
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->text(), "John");
    EXPECT_EQ(QFontInfo(given->font()).family(), "DejaVu Sans Mono");

    clickWidget(qt->widgetOf(f.cmdBUTTON[1])); // Update
    clickWidget(qt->widgetOf(f.cmdBUTTON[1])); // Change
    ASSERT_EQ(f.mode(), 3);
    EXPECT_EQ(Screen.ActiveControl(), &f.NRValue[kv::forms::BoxGiven]);
    typeInto(given, "Jack"); // over the selected text
    EXPECT_EQ(f.NRValue[kv::forms::BoxGiven].Text(), "Jack");
    EXPECT_EQ(given->text(), "Jack");

    QCoreApplication::processEvents();
    QImage img = win->grab().toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(img.save(QString::fromStdString(kvtest::runDir() + "/../updateform.png"), "PNG"));
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the form looks blank";

    clickWidget(qt->widgetOf(f.cmdBUTTON[1])); // Save
    EXPECT_EQ(f.mode(), 1);
    clickWidget(qt->widgetOf(f.cmdNRMNU[5])); // Return
    EXPECT_FALSE(frmQRKWUPDT.Loaded());
    EXPECT_EQ(Updating, 0);
    EXPECT_TRUE(errors.empty()) << errors.front();

    OpenFamilyFile("READ");
    ASSERT_EQ(RetCode, -1);
    GetNameRec(1);
    EXPECT_EQ(rtrim(PersonBuf.Given), "Jack");
    CloseFamilyFile();

    resetForms();
    QCoreApplication::processEvents();
    qt->onError = nullptr;
    useHeadlessBackend();
}

TEST(QtUpdateForm, OpensTheSpouseFormAndKeepsTheLineBreaksOfComments) {
    kvtest::Session s(true);
    makeFamily(s);
    ensureQtApplication();
    useQtBackend();
    QtBackend* qt = qtBackend();
    std::vector<std::string> errors;
    qt->onError = [&](const std::string& m) { errors.push_back(m); };

    Updating = -1;
    frmQRKWUPDT.Load();
    auto& f = *frmQRKWUPDT;
    clickWidget(qt->widgetOf(f.cmdNEXT));
    ASSERT_EQ(f.currentId(), 1);
    clickWidget(qt->widgetOf(f.cmdBUTTON[4])); // Spouse
    QCoreApplication::processEvents();
    ASSERT_TRUE(frmQRKWSpse.Loaded());
    QWidget* win = qt->windowOf(*frmQRKWSpse);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowTitle(), "QRKWSPSE - Spouse Information");
    EXPECT_FALSE(qt->windowOf(f)->isEnabled()) << "the update form waits";
    auto* message = qobject_cast<QLabel*>(qt->widgetOf(frmQRKWSpse->MSGLabel));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "No Family Record Present");
    clickWidget(qt->widgetOf(frmQRKWSpse->cmdFRMNU[5])); // Return
    QCoreApplication::processEvents();
    EXPECT_FALSE(frmQRKWSpse.Loaded());
    EXPECT_TRUE(qt->windowOf(f)->isEnabled());

    // The comments box holds CR LF line ends while Qt's editor shows LF.
    clickWidget(qt->widgetOf(f.cmdBUTTON[5])); // Other
    clickWidget(qt->widgetOf(f.cmdBUTTON[2])); // Notes
    ASSERT_TRUE(frmQRKWNote.Loaded());
    auto* box = qobject_cast<QTextEdit*>(qt->widgetOf(frmQRKWNote->txtNOTES));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QCoreApplication::processEvents();
    typeInto(box, "ab");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(box, &enter);
    typeInto(box, "cd");
    EXPECT_EQ(frmQRKWNote->txtNOTES.Text(), "ab\r\ncd");
    EXPECT_EQ(box->toPlainText(), "ab\ncd");
    EXPECT_EQ(box->textCursor().position(), 5) << "the caret follows the typing";
    frmQRKWNote->txtNOTES.setSelStart(4); // between "c" and "d" in the model
    EXPECT_EQ(box->textCursor().position(), 3);
    clickWidget(qt->widgetOf(frmQRKWNote->cmdSAVE));
    clickWidget(qt->widgetOf(frmQRKWNote->cmdRETURN));
    EXPECT_FALSE(frmQRKWNote.Loaded());
    EXPECT_TRUE(errors.empty()) << errors.front();

    resetForms();
    QCoreApplication::processEvents();
    qt->onError = nullptr;
    useHeadlessBackend();
}
