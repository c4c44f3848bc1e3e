// The headless printer: fixed-pitch measurement and documents recorded as text pages.
#include "platform/headless/printer_headless.h"

#include "platform/errors.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kv {

namespace {

double pointsOf(const PrinterFont& font) {
    return font.Size > 0 ? font.Size : 10;
}
double pitch(const PrinterFont& font) {
    return pointsOf(font) / 100;
}
double lineOf(const PrinterFont& font) {
    return pointsOf(font) / 60;
}

} // namespace

const PrintedDoc& HeadlessPrinter::lastDoc() const {
    if (docs.empty()) throw std::logic_error("the headless printer printed no document");
    return docs.back();
}

std::vector<std::string> HeadlessPrinter::devices() const {
    auto list = printers;
    list.emplace_back(kPdfDevice);
    return list;
}

bool HeadlessPrinter::selectDevice(const PrinterChoice& choice) {
    auto list = devices();
    if (std::find(list.begin(), list.end(), choice.Device) == list.end()) return false;
    device_ = choice.Device;
    pdfFile_ = choice.Device == kPdfDevice ? choice.PdfFile : std::string();
    return true;
}

std::optional<PrinterChoice> HeadlessPrinter::choosePrinter() {
    ++dialogsShown;
    if (dialogAnswers.empty())
        throw std::logic_error("the printer dialog was shown with no answer queued");
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
}

std::string HeadlessPrinter::substituteFont(const std::string& name) const {
    if (fontList.empty()) return "";
    for (const auto& f : fontList)
        if (ucase(f) == "COURIER NEW") return f;
    return fontList.front();
}

double HeadlessPrinter::takeSize(const PrinterFont& font, double size) const {
    if (fontSizes.empty()) return size;
    double best = fontSizes.front();
    for (double s : fontSizes)
        if (std::abs(s - size) < std::abs(best - size)) best = s;
    return best;
}

double HeadlessPrinter::textWidth(std::string_view text, const PrinterFont& font, bool) {
    return static_cast<double>(text.size()) * pitch(font);
}

double HeadlessPrinter::lineHeight(const PrinterFont& font) {
    return lineOf(font);
}

bool HeadlessPrinter::setOrientation(int orientation) {
    if (refusedOrientations.count(orientation)) return false;
    orientation_ = orientation;
    return true;
}

void HeadlessPrinter::setPaperSize(double width, double height) {
    paperWidth_ = width;
    paperHeight_ = height;
}

double HeadlessPrinter::pageWidth() const {
    return orientation_ == kLandscape ? paperHeight_ : paperWidth_;
}

double HeadlessPrinter::pageHeight() const {
    return orientation_ == kLandscape ? paperWidth_ : paperHeight_;
}

void HeadlessPrinter::deviceStep() {
    if (faultIn_ > 0 && --faultIn_ == 0) throw RunError(ErrPrinterError);
}

void HeadlessPrinter::startPage() {
    PrintedPage page;
    page.Orientation = orientation_;
    page.Width = pageWidth();
    page.Height = pageHeight();
    docs.back().Pages.push_back(std::move(page));
}

void HeadlessPrinter::beginDoc(const PrinterFont&) {
    deviceStep();
    PrintedDoc doc;
    doc.Device = device_;
    doc.PdfFile = pdfFile_;
    docs.push_back(std::move(doc));
    inDoc_ = true;
    startPage();
}

void HeadlessPrinter::drawText(double x, double y, std::string_view text, const PrinterFont& font,
                               bool boxDrawing) {
    if (!inDoc_) throw std::logic_error("text drawn outside a document");
    deviceStep();
    auto& page = docs.back().Pages.back();
    page.Runs.push_back({x, y, std::string(text), font, boxDrawing});
    auto row = static_cast<size_t>(std::max(0L, std::lround(y / lineOf(font))));
    auto col = static_cast<size_t>(std::max(0L, std::lround(x / pitch(font))));
    if (page.Lines.size() <= row) page.Lines.resize(row + 1);
    std::string& line = page.Lines[row];
    if (line.size() < col + text.size()) line.resize(col + text.size(), ' ');
    line.replace(col, text.size(), text);
}

void HeadlessPrinter::newPage() {
    if (!inDoc_) throw std::logic_error("new page outside a document");
    deviceStep();
    startPage();
}

void HeadlessPrinter::endDoc() {
    if (!inDoc_) return;
    inDoc_ = false;
    deviceStep();
    docs.back().Ended = true;
}

void HeadlessPrinter::killDoc() {
    if (!inDoc_) return;
    inDoc_ = false;
    docs.back().Killed = true;
}

HeadlessPrinter& headlessPrinter() {
    auto* h = dynamic_cast<HeadlessPrinter*>(&Printer().backend());
    if (!h) throw std::logic_error("the current printer is not the headless one");
    return *h;
}

} // namespace kv
