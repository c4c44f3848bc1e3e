// The Qt printer writing PDF files: text with accented letters and box-drawing bytes read
// back from the file, page count, a killed or failed document, a kill before the rename that
// puts it in place, and the printer dialog.
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/qt/printer_qt.h"
#include "platform/qt/printer_qtdialog.h"
#include "support/killtest.h"
#include "support/session.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

using namespace kv;

namespace {

void ensureApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char arg0[] = "test_qt";
    static char* argv[] = {arg0, nullptr};
    new QApplication(argc, argv);
}

bool haveTool(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string output(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        pclose(f);
    }
    return out;
}

// Runs the action on the printer dialog once it is shown (within five seconds).
void onDialog(std::function<void(QDialog&)> action) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->objectName() == kPrinterDialogName) {
            action(*d);
        } else if (clock->elapsed() < 5000) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        delete clock;
    });
    timer->start(10);
}

// The session comes first: it starts every test on a fresh headless printer.
struct QtPrinterTest : ::testing::Test {
    kvtest::Session s;
    void SetUp() override {
        ensureApp();
        setPrinterBackend(makeQtPrinter());
    }
    void TearDown() override { resetPrinter(); }
};

} // namespace

TEST_F(QtPrinterTest, TwoPagesOfTextReadBackFromThePdf) {
    auto& p = Printer();
    std::string file = s.startDir() + "family.pdf";
    ASSERT_TRUE(p.selectDevice({std::string(kPdfDevice), file}));
    EXPECT_EQ(p.DeviceName(), "PDF file");

    // "MS LineDraw" is drawn with a real fixed-pitch font.
    p.setFontName("MS LineDraw");
    EXPECT_EQ(p.FontName(), "MS LineDraw");
    EXPECT_DOUBLE_EQ(p.TextWidth("iiii"), p.TextWidth("MMMM"));
    EXPECT_NEAR(p.TextWidth("M"), 0.0836, 0.002);
    EXPECT_GT(p.TextHeight("x"), 0.1);

    p.Print("Family of Jos\xe9 M\xfcller");
    p.setBoxDrawing(true);
    p.Print("\xda\xc4\xc4\xbf");
    p.Print("\xc0\xc4\xc4\xd9");
    p.NewPage();
    p.setBoxDrawing(false);
    p.Print("Page two: Fran\xe7oise \xc4");
    p.NewPage(); // no blank third page
    p.EndDoc();

    std::string native = nativePath(file);
    ASSERT_TRUE(std::filesystem::exists(native));
    EXPECT_FALSE(std::filesystem::exists(native + "$"));
    if (!haveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    std::string text = output("pdftotext -layout '" + native + "' -");
    EXPECT_NE(text.find("Family of José Müller"), std::string::npos) << text;
    EXPECT_NE(text.find("┌──┐"), std::string::npos) << text;
    EXPECT_NE(text.find("└──┘"), std::string::npos) << text;
    EXPECT_NE(text.find("Page two: Françoise Ä"), std::string::npos) << text;
    auto second = text.find('\f');
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(text.find("Page two"), text.find("Page two", second)); // on the second page
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << "pages";
}

TEST_F(QtPrinterTest, KilledOrFailedDocumentsKeepTheEarlierFile) {
    auto& p = Printer();
    s.writeFile("keep.pdf", "earlier");
    ASSERT_TRUE(p.selectDevice({std::string(kPdfDevice), s.startDir() + "keep.pdf"}));
    p.Print("dropped");
    p.KillDoc();
    EXPECT_EQ(s.readFile("keep.pdf"), "earlier");
    EXPECT_FALSE(s.exists("keep.pdf$"));

    ASSERT_TRUE(p.selectDevice({std::string(kPdfDevice), s.startDir() + "no\\such\\x.pdf"}));
    try {
        p.Print("nowhere");
        ADD_FAILURE() << "printing into a missing folder succeeded";
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number, ErrPrinterError);
    }
    EXPECT_FALSE(p.docOpen());
}

TEST_F(QtPrinterTest, ADocumentKilledBeforeItsRenameKeepsTheEarlierFile) {
    auto& p = Printer();
    ASSERT_TRUE(p.selectDevice({std::string(kPdfDevice), s.startDir() + "keep.pdf"}));
    kvtest::killAtEveryChange([&] { s.writeFile("keep.pdf", "earlier"); },
                              [&] {
                                  p.Print("The new document");
                                  p.EndDoc();
                              },
                              [&](int n, bool finished) {
                                  const std::string now = s.readFile("keep.pdf");
                                  if (n == 0 || finished) {
                                      EXPECT_EQ(now.substr(0, 5), "%PDF-");
                                      EXPECT_FALSE(s.exists("keep.pdf$"));
                                  } else {
                                      EXPECT_EQ(now, "earlier") << "killed at change " << n;
                                  }
                              });
}

TEST_F(QtPrinterTest, DialogChoosesThePdfFileOrIsCancelled) {
    auto& p = Printer();
    std::string native = s.start() + "/chosen.pdf";
    onDialog([&](QDialog& d) {
        auto* list = d.findChild<QComboBox*>(kPrinterListName);
        auto* file = d.findChild<QLineEdit*>(kPdfFileName);
        ASSERT_TRUE(list && file);
        list->setCurrentIndex(list->findText("PDF file"));
        EXPECT_TRUE(file->isEnabled());
        file->setText(QString::fromStdString(native));
        d.accept();
    });
    ASSERT_TRUE(p.ShowPrinter());
    EXPECT_EQ(p.DeviceName(), "PDF file");
    EXPECT_EQ(p.PdfFile(), s.startDir() + "chosen.pdf");

    onDialog([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(p.ShowPrinter());
    EXPECT_EQ(p.PdfFile(), s.startDir() + "chosen.pdf");
}
