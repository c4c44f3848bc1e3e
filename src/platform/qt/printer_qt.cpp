// The Qt printer backend: QPrinter and QPainter for the system's printers and PDF files,
// QFontMetricsF at the printer's resolution for measurement. A PDF is written beside its
// target (besidePath) and renamed over it when the document ends, so a document that fails
// or is killed leaves an earlier file of that name as it was.
#include "platform/qt/printer_qt.h"
#include "platform/qt/qttext.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/qt/printer_qtdialog.h"
#include "platform/text.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <stdexcept>

namespace kv {

namespace {

const QString kMono = "DejaVu Sans Mono";
const QString kSans = "DejaVu Sans";

std::string programText(const QString& s) {
    return utf8ToCp1252(s.toStdString());
}
QPageLayout::Orientation qtOrientation(int o) {
    return o == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

class QtPrinter : public PrinterBackend {
  public:
    QtPrinter() : measure_(QPrinter::HighResolution) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw std::logic_error("the Qt printer needs a QGuiApplication");
        measure_.setOutputFormat(QPrinter::PdfFormat);
        families_ = QFontDatabase::families();
        fonts_ = {"Courier New", "MS LineDraw"};
        for (const auto& f : families_) {
            if (QFontDatabase::isPrivateFamily(f)) continue;
            std::string name = programText(f);
            if (std::find(fonts_.begin(), fonts_.end(), name) == fonts_.end())
                fonts_.push_back(name);
        }
        QString def = QPrinterInfo::defaultPrinterName();
        QStringList all = QPrinterInfo::availablePrinterNames();
        if (def.isEmpty() && !all.isEmpty()) def = all.front();
        device_ = def.isEmpty() ? std::string(kPdfDevice) : programText(def);
        measurePage();
    }

    ~QtPrinter() override {
        if (job_) killDoc();
    }

    std::vector<std::string> devices() const override {
        std::vector<std::string> list;
        for (const auto& n : QPrinterInfo::availablePrinterNames())
            list.push_back(programText(n));
        list.emplace_back(kPdfDevice);
        return list;
    }

    std::string deviceName() const override { return device_; }

    std::string driverName() const override {
        if (isPdf()) return "Qt PDF";
        QString model = QPrinterInfo::printerInfo(qs(device_)).makeAndModel();
        return model.isEmpty() ? "CUPS" : programText(model);
    }

    std::string pdfFile() const override { return pdfFile_; }

    bool selectDevice(const PrinterChoice& choice) override {
        auto list = devices();
        if (std::find(list.begin(), list.end(), choice.Device) == list.end()) return false;
        device_ = choice.Device;
        pdfFile_ = isPdf() ? choice.PdfFile : std::string();
        measurePage();
        return true;
    }

    std::optional<PrinterChoice> choosePrinter() override {
        return runPrinterDialog(devices(), {device_, pdfFile_});
    }

    std::vector<std::string> fonts() const override { return fonts_; }

    std::string substituteFont(const std::string&) const override {
        if (families_.contains(kSans)) return programText(kSans);
        return fonts_.front();
    }

    double takeSize(const PrinterFont&, double size) const override { return size; }

    double textWidth(std::string_view text, const PrinterFont& font, bool boxDrawing) override {
        QFontMetricsF fm(qfont(font), &measure_);
        QString s = QString::fromStdString(printerTextUtf8(text, boxDrawing));
        return fm.horizontalAdvance(s) / measure_.logicalDpiX();
    }

    double lineHeight(const PrinterFont& font) override {
        return QFontMetricsF(qfont(font), &measure_).lineSpacing() / measure_.logicalDpiY();
    }

    bool setOrientation(int orientation) override {
        if (!isPdf()) {
            QPrinter probe(QPrinterInfo::printerInfo(qs(device_)), QPrinter::HighResolution);
            if (!probe.setPageOrientation(qtOrientation(orientation))) return false;
        }
        orientation_ = orientation;
        if (job_) job_->setPageOrientation(qtOrientation(orientation));
        measurePage();
        return true;
    }

    void setPaperSize(double width, double height) override {
        paperWidth_ = width;
        paperHeight_ = height;
        measurePage();
    }

    double pageWidth() const override { return pageWidth_; }
    double pageHeight() const override { return pageHeight_; }

    void beginDoc(const PrinterFont&) override {
        auto job = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QString target, temp;
        if (isPdf()) {
            const std::string proposed =
                proposedPdfFile().empty() ? std::string("C:\\Kinvault Report.pdf") : proposedPdfFile();
            std::string file = pdfFile_.empty() ? askPdfFile(proposed) : pdfFile_;
            if (file.empty()) throw RunError(ErrPrinterError, "no PDF file was chosen");
            target = QString::fromStdString(nativePath(file));
            temp = QString::fromStdString(nativePath(besidePath(file)));
            job->setOutputFormat(QPrinter::PdfFormat);
            job->setOutputFileName(temp);
        } else {
            job->setPrinterName(qs(device_));
        }
        setUp(*job);
        job->setDocName("Kinvault");
        job->setCreator("Kinvault");
        if (!painter_.begin(job.get())) {
            if (!temp.isEmpty()) QFile::remove(temp);
            throw RunError(ErrPrinterError, "the printer could not start the document");
        }
        job_ = std::move(job);
        target_ = target;
        temp_ = temp;
    }

    void drawText(double x, double y, std::string_view text, const PrinterFont& font,
                  bool boxDrawing) override {
        if (!job_) throw std::logic_error("text drawn outside a document");
        QFont q = qfont(font);
        painter_.setFont(q);
        QFontMetricsF fm(q, job_.get());
        QPointF at(x * job_->logicalDpiX(), y * job_->logicalDpiY() + fm.ascent());
        painter_.drawText(at, QString::fromStdString(printerTextUtf8(text, boxDrawing)));
    }

    void newPage() override {
        if (!job_) throw std::logic_error("new page outside a document");
        if (!job_->newPage()) throw RunError(ErrPrinterError, "the printer refused a new page");
    }

    void endDoc() override {
        if (!job_) return;
        bool ok = painter_.end();
        if (!temp_.isEmpty()) {
            // One rename over the earlier file: the name never stands for no file.
            if (ok) {
                try {
                    replaceFile(classicPath(temp_.toStdString()),
                                classicPath(target_.toStdString()));
                } catch (const RunError&) {
                    ok = false;
                }
            }
            if (!ok) QFile::remove(temp_);
        }
        job_.reset();
        if (!ok) throw RunError(ErrPrinterError, "the document could not be written");
    }

    void killDoc() override {
        if (!job_) return;
        if (temp_.isEmpty()) job_->abort();
        painter_.end();
        if (!temp_.isEmpty()) QFile::remove(temp_);
        job_.reset();
    }

  private:
    bool isPdf() const { return device_ == kPdfDevice; }

    // Paper, orientation and margins of a job or a probe for the current device: a PDF
    // page is the paper itself, a printer's page its printable area.
    void setUp(QPrinter& p) const {
        p.setPageSize(QPageSize(QSizeF(paperWidth_, paperHeight_), QPageSize::Inch));
        p.setPageOrientation(qtOrientation(orientation_));
        if (isPdf()) {
            p.setFullPage(true);
            p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
        }
    }

    void measurePage() {
        if (isPdf()) {
            bool turn = orientation_ == kLandscape;
            pageWidth_ = turn ? paperHeight_ : paperWidth_;
            pageHeight_ = turn ? paperWidth_ : paperHeight_;
            return;
        }
        QPrinter probe(QPrinterInfo::printerInfo(qs(device_)), QPrinter::HighResolution);
        setUp(probe);
        QRectF r = probe.pageRect(QPrinter::Inch);
        pageWidth_ = r.width();
        pageHeight_ = r.height();
    }

    QFont qfont(const PrinterFont& font) const {
        std::string name = ucase(font.Name);
        QString family = qs(font.Name);
        bool mono = name == "MS LINEDRAW" || name == "COURIER NEW";
        if (mono)
            family = kMono;
        else if (!families_.contains(family))
            family = kSans;
        QFont q(family);
        q.setStyleHint(mono ? QFont::TypeWriter : QFont::SansSerif);
        q.setHintingPreference(QFont::PreferNoHinting);
        q.setPointSizeF(font.Size > 0 ? font.Size : 10);
        q.setBold(font.Bold);
        q.setItalic(font.Italic);
        return q;
    }

    QPrinter measure_;
    QStringList families_;
    std::vector<std::string> fonts_;
    std::string device_;
    std::string pdfFile_;
    int orientation_ = kPortrait;
    double paperWidth_ = 8.5, paperHeight_ = 11;
    double pageWidth_ = 8.5, pageHeight_ = 11;
    std::unique_ptr<QPrinter> job_;
    QPainter painter_;
    QString target_, temp_;
};

} // namespace

std::unique_ptr<PrinterBackend> makeQtPrinter() {
    return std::make_unique<QtPrinter>();
}

} // namespace kv
