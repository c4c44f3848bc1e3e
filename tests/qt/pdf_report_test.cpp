// Report output on the Qt printer as a PDF file, read back with pdftotext: a two-page report
// with accented letters and box-drawing symbols printed through the page engine, and pages
// of a report file printed from the viewer in its real window.
#include "base/initfile.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/frmQRKWView.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/printerstore.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptfile.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/printer.h"
#include "platform/qt/printer_qt.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtmain.h"
#include "platform/text.h"
#include "qt/qtfixture.h"
#include "store/setupstore.h"
#include "support/session.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace kv;

namespace {

bool haveTool(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string pdfText(const std::string& classicPath) {
    std::string out;
    const std::string command = "pdftotext -layout '" + nativePath(classicPath) + "' -";
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        pclose(f);
    }
    return out;
}

using kvtest::clickWidget;

// A report definition file with one setup, TEST, whose heading names the report.
std::string oneReport() {
    RptRecord rec;
    rec.Code = "TEST";
    rec.Title = padTo("Family of Jos\xe9 M\xfcller", 40);
    rec.Msg1 = "M015";
    rec.Msg2 = "M016";
    rec.Msg3 = "M017";
    rec.Msg4 = "M018";
    rec.Msg5 = "M019";
    rec.LineCount = 1;
    rec.BlankAfterHead = 1;
    const std::string heading = "[RPTNAME]<<>>Page [PAGE]";
    const std::string line = "H00" + chr(static_cast<int>(heading.size())) + heading;
    RptFileHeader h;
    h.Magic = "RDF";
    h.Version = 1;
    h.Reports = 1;
    h.LineTotal = 1;
    RptDirEntry d;
    d.Code = "TEST";
    d.RecordPos = RptFileHeaderLen + RptDirEntryLen + 1;
    return encodeRptFileHeader(h) + encodeRptDirEntry(d) + encodeRptRecord(rec) + line;
}

struct PdfReport : ::testing::Test {
    kvtest::Session s{true};
    std::string pdf;
    void SetUp() override {
        ensureQtApplication();
        Config.TdfPrefix = Config.MdfPrefix = Config.RdfPrefix = "QRK";
        SysState.TdfPrefix = "QRK";
        FindInitSection("INIT");
        FindInitSection("FILES");
        ReadFileNames();
        setMsgGroups(readCodeSection("GROUPS"));
        LoadSysTables();
        LoadMsgs("ALL");
        closeAll();
        s.writeFile("QRKRPTS.RDF", oneReport());
        setReportCodes({"TEST"});
        // Letter paper, half-inch margins, single-sided with form feeds, CP437 symbols.
        PrtSetup p;
        p.Name = padTo("PDF", 15);
        p.Dest = "LPT1:";
        applySymbolPreset(p, "CP437");
        p.FontSize = 10;
        p.PaperWidth = 850;
        p.PaperLength = 1100;
        p.TopMargin = p.BottomMargin = p.InsideMargin = p.OutsideMargin = 50;
        p.Options = PrtSingleSide | PrtFormFeed | PrtPortrait;
        CurPrinter = p;
        PrinterFonts.assign(2, "");
        PrinterFonts[1] = "MS LineDraw";
        SysState.PrinterIndex = 1;
        ReportPath = s.startDir();
        CurSetup.ReportDrive = s.startDir().substr(0, 1);
        CurSetup.ReportFolder = padTo(s.startDir().substr(2), 25);
        setPrinterBackend(makeQtPrinter());
        pdf = s.startDir() + "report.pdf";
        ASSERT_TRUE(Printer().selectDevice({std::string(kPdfDevice), pdf}));
        s.msgs().log.clear();
    }
    void TearDown() override { resetPrinter(); }
    // Begins the report TEST on the printer and opens its output.
    void openPrinted() {
        OutDest.Kind = OutPrinter;
        OutDest.FileName = padTo("LPT1:", 14);
        BeginReport("TEST");
        ASSERT_EQ(RetCode, -1);
        OpenReportOutput();
        ASSERT_EQ(RetCode, -1);
    }
};

} // namespace

TEST_F(PdfReport, APrintedReportReadsBackFromThePdf) {
    openPrinted();
    EXPECT_GT(OutDest.PageLines, 40); // measured with the real font
    EXPECT_GT(OutDest.PageChars, 80);
    // Lines until the second page holds a few of them.
    for (int i = 1; (CurPage.PageNo < 2 || CurPage.LineNo < 4) && i < 500; ++i) {
        LineBuf = padTo(i == 1 ? "\xda\xc4\xc4\xbf Fran\xe7oise" : "Line " + std::to_string(i),
                        LineBuf.size());
        FlushLine();
    }
    EndReport();
    EXPECT_EQ(OutDest.OpenMark, std::string(1, '\0'));
    EXPECT_TRUE(s.msgs().unexpected.empty());

    ASSERT_TRUE(std::filesystem::exists(nativePath(pdf)));
    if (!haveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Family of José Müller"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
    EXPECT_NE(text.find("┌──┐ Françoise"), std::string::npos) << text;
    const size_t second = text.find('\f');
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(text.find("Page 2", second), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << "two pages";
}

// The shipped wide PDF setups give 160 columns and more between the margins in a font of
// 6 points or more, measured with the real font, and a 160-column line prints whole.
TEST_F(PdfReport, TheWidePdfSetupsHoldA160ColumnLine) {
    Config.PrintName = "QRKPRINT";
    LoadPrinterSetups();
    ASSERT_EQ(RetCode, -1);
    int wide = 0;
    for (int i = 1; i <= PrinterSlots; ++i) {
        const PrtSetup p = PrinterRecs[i];
        if (PrinterDevices[i] != "PDF file" || (p.Options & PrtLandscape) == 0) continue;
        SCOPED_TRACE(rtrim(p.Name));
        ++wide;
        EXPECT_GE(p.FontSize, 6);
        SelectPrtSetup(rtrim(p.Name));
        ASSERT_EQ(RetCode, -1);
        ASSERT_TRUE(Printer().selectDevice({std::string(kPdfDevice), pdf}));
        openPrinted();
        EXPECT_GE(OutDest.PageChars - CurPage.InsideChars - CurPage.OutsideChars, 160);
        std::string line;
        for (int c = 1; c <= 160; ++c)
            line += static_cast<char>('0' + c % 10);
        line.replace(0, 5, "Start");
        line.replace(155, 5, "Ended");
        LineBuf = padTo(line, LineBuf.size());
        FlushLine();
        EndReport();
        if (!haveTool("pdftotext")) continue;
        const std::string text = pdfText(pdf);
        EXPECT_NE(text.find(line), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page";
    }
    EXPECT_GE(wide, 2);
}

// Without a PDF file chosen beforehand the file dialog asks for one, in front of every
// window, starting in the setup's report folder with the report's name.
TEST_F(PdfReport, TheFileDialogStartsInTheReportFolderWithTheReportsName) {
    ASSERT_TRUE(Printer().selectDevice({std::string(kPdfDevice), ""}));
    QString folder, name;
    bool modal = false, onTop = false;
    QTimer::singleShot(0, [&] {
        for (int tries = 0; tries < 200; ++tries) {
            QApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QFileDialog*>(w);
                if (d == nullptr || !d->isVisible()) continue;
                folder = d->directory().absolutePath();
                if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) name = edit->text();
                modal = d->windowModality() == Qt::ApplicationModal;
                onTop = (d->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
                QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
                return;
            }
        }
    });
    openPrinted();
    LineBuf = padTo("A line", LineBuf.size());
    FlushLine();
    EndReport();
    EXPECT_EQ(std::filesystem::path(folder.toStdString()),
              std::filesystem::path(nativePath(s.startDir())));
    EXPECT_TRUE(name.startsWith("Family of Jos")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".pdf")) << name.toStdString();
    EXPECT_TRUE(modal);
    EXPECT_TRUE(onTop);
}

TEST_F(PdfReport, TheViewerPrintsAReportFileFromItsWindow) {
    s.writeFile("REPORT.TXT", "First page \xc4\xc4 Jos\xe9\r\n\fSecond page\r\n\f");
    OutDest.Kind = OutTextFile;
    OutDest.FileName = padTo("REPORT.TXT", 14);
    useQtBackend();
    QtBackend* qt = qtBackend();
    std::vector<std::string> errors;
    qt->onError = [&](const std::string& m) { errors.push_back(m); };

    frmQRKWView->ReportFIL();
    ASSERT_TRUE(frmQRKWView.Loaded());
    auto& v = *frmQRKWView;
    auto* box = qobject_cast<QTextEdit*>(qt->widgetOf(v.boxTEXT));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->toPlainText().startsWith(QString::fromUtf8("First page ── José")))
        << box->toPlainText().toStdString();
    v.cboPrintWhat.setListIndex(0); // all pages
    auto* print = qobject_cast<QPushButton*>(qt->widgetOf(v.cmdPRINT));
    ASSERT_NE(print, nullptr);
    clickWidget(print);
    EXPECT_EQ(v.currentPage(), 1);
    frmQRKWView.Unload();
    QCoreApplication::processEvents();
    qt->onError = nullptr;
    useHeadlessBackend();
    EXPECT_TRUE(errors.empty()) << errors.front();

    ASSERT_TRUE(std::filesystem::exists(nativePath(pdf)));
    if (!haveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("First page ── José"), std::string::npos) << text;
    const size_t second = text.find('\f');
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(text.find("Second page", second), std::string::npos) << text;
}
