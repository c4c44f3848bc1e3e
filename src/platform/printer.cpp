// The printer model over its backend: properties, measurement, the current position, line
// and page handling of printed text, and the current printer.
#include "platform/printer.h"

#include "platform/errors.h"
#include "platform/headless/printer_headless.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

namespace {

// Slack for positions compared against the page bottom, so that a page of n lines of a
// height h holds them when n * h equals the page height up to rounding.
constexpr double kEps = 1e-9;

// Code page 437 glyphs of the bytes 176 to 223.
constexpr char32_t kBoxGlyphs[48] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // 176-183
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // 184-191
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // 192-199
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // 200-207
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // 208-215
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // 216-223
};

// The text split at CR LF, CR or LF; a final line end adds no line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size() || lines.empty()) lines.push_back(text.substr(start));
    return lines;
}

bool sameName(std::string_view a, std::string_view b) {
    return ucase(a) == ucase(b);
}

std::unique_ptr<PrinterObject>& current() {
    static std::unique_ptr<PrinterObject> printer;
    return printer;
}

} // namespace

std::string printerTextUtf8(std::string_view text, bool boxDrawing) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) {
            out += ' ';
        } else if (boxDrawing && u >= 176 && u <= 223) {
            char32_t cp = kBoxGlyphs[u - 176];
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += cp1252ToUtf8(std::string_view(&c, 1));
        }
    }
    return out;
}

PrinterObject::PrinterObject(std::unique_ptr<PrinterBackend> backend)
    : backend_(std::move(backend)) {
    setFontName("Courier New");
    backend_->setOrientation(kPortrait);
}

// ---- device --------------------------------------------------------------------------

bool PrinterObject::hasPrinters() const {
    for (const auto& d : backend_->devices())
        if (d != kPdfDevice) return true;
    return false;
}

bool PrinterObject::selectDevice(const PrinterChoice& choice) {
    EndDoc();
    if (!backend_->selectDevice(choice)) return false;
    setFontName(font_.Name.empty() ? std::string("Courier New") : font_.Name);
    if (!backend_->setOrientation(orientation_)) {
        orientation_ = orientation_ == kPortrait ? kLandscape : kPortrait;
        if (!backend_->setOrientation(orientation_)) orientation_ = kPortrait;
    }
    return true;
}

bool PrinterObject::ShowPrinter() {
    auto choice = backend_->choosePrinter();
    if (!choice) return false;
    return selectDevice(*choice);
}

// ---- fonts ---------------------------------------------------------------------------

std::string PrinterObject::Fonts(int index) const {
    auto list = backend_->fonts();
    if (index < 0 || index >= static_cast<int>(list.size())) throw RunError(ErrSubscript);
    return list[static_cast<size_t>(index)];
}

void PrinterObject::setFontName(const std::string& name) {
    auto list = backend_->fonts();
    if (list.empty()) {
        font_.Name.clear();
        font_.Size = 0;
        return;
    }
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const std::string& f) { return sameName(f, name); });
    font_.Name = it != list.end() ? *it : backend_->substituteFont(name);
    font_.Size = backend_->takeSize(font_, font_.Size > 0 ? font_.Size : 10);
}

void PrinterObject::setFontSize(double points) {
    if (!(points > 0 && points <= 2160)) throw RunError(ErrInvalidPropertyValue);
    if (font_.Name.empty()) return;
    font_.Size = backend_->takeSize(font_, points);
}

// ---- page ----------------------------------------------------------------------------

void PrinterObject::setOrientation(int orientation) {
    if (orientation != kPortrait && orientation != kLandscape)
        throw RunError(ErrInvalidPropertyValue);
    if (!backend_->setOrientation(orientation)) throw RunError(ErrInvalidPropertyValue);
    orientation_ = orientation;
}

void PrinterObject::setPaperSize(double widthInches, double heightInches) {
    if (!(widthInches > 0 && heightInches > 0)) throw RunError(ErrInvalidPropertyValue);
    backend_->setPaperSize(widthInches, heightInches);
}

void PrinterObject::setScaleMode(int mode) {
    switch (mode) {
    case ScaleTwips:
    case ScalePoints:
    case ScaleInches:
    case ScaleMm:
    case ScaleCm:
        scaleMode_ = mode;
        return;
    default:
        throw RunError(ErrInvalidPropertyValue);
    }
}

double PrinterObject::fromInches(double v) const {
    switch (scaleMode_) {
    case ScaleTwips:
        return v * 1440;
    case ScalePoints:
        return v * 72;
    case ScaleMm:
        return v * 25.4;
    case ScaleCm:
        return v * 2.54;
    default:
        return v;
    }
}

double PrinterObject::toInches(double v) const {
    switch (scaleMode_) {
    case ScaleTwips:
        return v / 1440;
    case ScalePoints:
        return v / 72;
    case ScaleMm:
        return v / 25.4;
    case ScaleCm:
        return v / 2.54;
    default:
        return v;
    }
}

double PrinterObject::ScaleWidth() const {
    return fromInches(backend_->pageWidth());
}
double PrinterObject::ScaleHeight() const {
    return fromInches(backend_->pageHeight());
}

double PrinterObject::TextWidth(std::string_view text) {
    double widest = 0;
    for (auto line : splitLines(text))
        widest = std::max(widest, backend_->textWidth(line, font_, boxDrawing_));
    return fromInches(widest);
}

double PrinterObject::TextHeight(std::string_view text) {
    return fromInches(static_cast<double>(splitLines(text).size()) * backend_->lineHeight(font_));
}

// ---- document ------------------------------------------------------------------------

double PrinterObject::CurrentX() const {
    return fromInches(x_);
}
double PrinterObject::CurrentY() const {
    return fromInches(y_);
}
void PrinterObject::setCurrentX(double x) {
    x_ = toInches(x);
}
void PrinterObject::setCurrentY(double y) {
    y_ = toInches(y);
}

void PrinterObject::ensureDoc() {
    if (docOpen_) return;
    backend_->beginDoc(font_);
    docOpen_ = true;
    page_ = 1;
    pendingPages_ = 0;
}

void PrinterObject::flushPendingPages() {
    while (pendingPages_ > 0) {
        backend_->newPage();
        --pendingPages_;
    }
}

void PrinterObject::printLine(std::string_view line) {
    flushPendingPages();
    double height = backend_->lineHeight(font_);
    if (y_ > kEps && y_ + height > backend_->pageHeight() + kEps) {
        backend_->newPage();
        ++page_;
        y_ = 0;
    }
    if (line.empty()) return;
    backend_->drawText(x_, y_, line, font_, boxDrawing_);
    x_ += backend_->textWidth(line, font_, boxDrawing_);
}

void PrinterObject::Print(std::string_view text, bool lineEnd) {
    ensureDoc();
    auto lines = splitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        printLine(lines[i]);
        if (i + 1 < lines.size() || lineEnd) {
            x_ = 0;
            y_ += backend_->lineHeight(font_);
        }
    }
}

void PrinterObject::NewPage() {
    ensureDoc();
    ++pendingPages_;
    ++page_;
    x_ = 0;
    y_ = 0;
}

void PrinterObject::EndDoc() {
    if (!docOpen_) return;
    docOpen_ = false;
    page_ = 0;
    pendingPages_ = 0;
    x_ = 0;
    y_ = 0;
    backend_->endDoc();
}

void PrinterObject::KillDoc() {
    if (!docOpen_) return;
    docOpen_ = false;
    page_ = 0;
    pendingPages_ = 0;
    x_ = 0;
    y_ = 0;
    backend_->killDoc();
}

// ---- the current printer -------------------------------------------------------------

PrinterObject& Printer() {
    auto& p = current();
    if (!p) p = std::make_unique<PrinterObject>(std::make_unique<HeadlessPrinter>());
    return *p;
}

void setPrinterBackend(std::unique_ptr<PrinterBackend> backend) {
    auto& p = current();
    if (p) p->KillDoc();
    p = std::make_unique<PrinterObject>(std::move(backend));
}

void resetPrinter() {
    setPrinterBackend(std::make_unique<HeadlessPrinter>());
}

} // namespace kv
