// The printer choice dialog and the question for a PDF file name, as small Qt dialogs.
#include "platform/qt/printer_qtdialog.h"
#include "platform/qt/qttext.h"

#include "platform/files.h"
#include "platform/text.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace kv {

namespace {

QString nativeOf(const std::string& classic) {
    return classic.empty() ? QString() : QString::fromStdString(nativePath(classic));
}

std::string classicOf(const QString& native) {
    QString t = native.trimmed();
    return t.isEmpty() ? std::string() : classicPath(t.toStdString());
}

QString savePdfName(QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent, "PDF File", proposed, "PDF files (*.pdf)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog: the size, type and date columns as wide as their texts.
    dialog.resize(900, 480);
    if (auto* files = dialog.findChild<QTreeView*>()) {
        QHeaderView* head = files->header();
        head->setStretchLastSection(false);
        head->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < head->count(); ++c)
            head->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    // Over every window of the program, so that a run that waits for it is seen waiting.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.raise();
        dialog.activateWindow();
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

} // namespace

std::optional<PrinterChoice> runPrinterDialog(const std::vector<std::string>& devices,
                                              const PrinterChoice& current) {
    QDialog dialog;
    dialog.setObjectName(kPrinterDialogName);
    dialog.setWindowTitle("Printer");

    auto* list = new QComboBox(&dialog);
    list->setObjectName(kPrinterListName);
    for (const auto& d : devices)
        list->addItem(qs(d));
    int at = list->findText(qs(current.Device));
    list->setCurrentIndex(at >= 0 ? at : 0);

    auto* file = new QLineEdit(nativeOf(current.PdfFile), &dialog);
    file->setObjectName(kPdfFileName);
    file->setPlaceholderText("asked when printing");
    auto* browse = new QPushButton("Browse...", &dialog);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file, 1);
    fileRow->addWidget(browse);

    auto* form = new QFormLayout;
    form->addRow("Print to:", list);
    form->addRow("PDF file:", fileRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);

    const QString pdf = qs(std::string(kPdfDevice));
    auto showFile = [=] {
        bool on = list->currentText() == pdf;
        file->setEnabled(on);
        browse->setEnabled(on);
    };
    showFile();
    QObject::connect(list, &QComboBox::currentIndexChanged, &dialog, showFile);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        QString chosen = savePdfName(&dialog, file->text());
        if (!chosen.isEmpty()) file->setText(chosen);
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    int chosen = list->currentIndex();
    if (chosen < 0 || chosen >= static_cast<int>(devices.size())) return std::nullopt;
    PrinterChoice choice;
    choice.Device = devices[static_cast<size_t>(chosen)];
    if (choice.Device == kPdfDevice) choice.PdfFile = classicOf(file->text());
    return choice;
}

std::string askPdfFile(const std::string& proposed) {
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) parent = QApplication::activeWindow();
    return classicOf(savePdfName(parent, nativeOf(proposed)));
}

} // namespace kv
