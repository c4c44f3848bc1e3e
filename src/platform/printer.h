// The printer as the program sees it: one current printer (`Printer()`) with a device, a font
// list, the current font, orientation, a scale unit, text measurement, and a document built
// by printing texts line by line on pages. The model keeps the classic semantics (current
// position, line ends, the automatic new page at the bottom, a NewPage just before EndDoc
// adds no blank page); a backend behind it draws: the headless one records pages for tests,
// the Qt one prints to the system's printers or to a PDF file.
//
// Text is Windows-1252 bytes. With the box-drawing flag set, bytes 176 to 223 are drawn as
// the code page 437 box-drawing characters instead.
//
// Errors: a property value the printer cannot take (an orientation the driver refuses, a
// font size or scale unit out of range) raises RunError ErrInvalidPropertyValue (380); a
// document that cannot be started or written raises RunError ErrPrinterError (482).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr int ErrInvalidPropertyValue = 380;
inline constexpr int ErrPrinterError = 482;

// The device that writes a PDF file instead of printing; every backend offers it.
inline constexpr std::string_view kPdfDevice = "PDF file";

// Orientation values.
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

// Scale units of positions and measurements.
enum ScaleUnit : int { ScaleTwips = 1, ScalePoints = 2, ScaleInches = 5, ScaleMm = 6, ScaleCm = 7 };

struct PrinterFont {
    std::string Name; // as the font list spells it; empty on a printer without fonts
    double Size = 10; // points; 0 on a printer without fonts
    bool Bold = false;
    bool Italic = false;
};

// A choice made in the printer dialog: a device, and for kPdfDevice the classic path of the
// file to write (empty: asked when the document starts).
struct PrinterChoice {
    std::string Device;
    std::string PdfFile;
};

// What a backend does. Sizes and positions are in inches from the top left corner of the
// printable area; texts passed to measure and draw hold no line ends.
class PrinterBackend {
  public:
    virtual ~PrinterBackend() = default;

    // Devices: the system's printers, then kPdfDevice.
    virtual std::vector<std::string> devices() const = 0;
    virtual std::string deviceName() const = 0;
    virtual std::string driverName() const = 0;
    virtual std::string pdfFile() const = 0;
    // The classic path a PDF file of the next document is proposed under when it is asked
    // for (its folder and name); "" proposes the home folder.
    virtual void proposePdfFile(const std::string& classicPath) { proposedPdf_ = classicPath; }
    const std::string& proposedPdfFile() const { return proposedPdf_; }
    // Makes a device of devices() current; false for an unknown device.
    virtual bool selectDevice(const PrinterChoice& choice) = 0;
    // The printer choice dialog, starting at the current device; nothing on Cancel.
    virtual std::optional<PrinterChoice> choosePrinter() = 0;

    // Fonts of the current device, in the device's order.
    virtual std::vector<std::string> fonts() const = 0;
    // The listed font that stands in for a name not in fonts() (empty without fonts).
    virtual std::string substituteFont(const std::string& name) const = 0;
    // The size the font takes when asked for this one.
    virtual double takeSize(const PrinterFont& font, double size) const = 0;
    virtual double textWidth(std::string_view text, const PrinterFont& font, bool boxDrawing) = 0;
    virtual double lineHeight(const PrinterFont& font) = 0;

    // False when the device refuses the orientation; it then keeps the one it had.
    virtual bool setOrientation(int orientation) = 0;
    // Paper in inches, given in portrait; landscape turns it.
    virtual void setPaperSize(double width, double height) = 0;
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;

    // A document: begin (RunError ErrPrinterError when it cannot start), texts on the page,
    // further pages, then end or kill (dropped, nothing printed).
    virtual void beginDoc(const PrinterFont& font) = 0;
    virtual void drawText(double x, double y, std::string_view text, const PrinterFont& font,
                          bool boxDrawing) = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    virtual void killDoc() = 0;

  private:
    std::string proposedPdf_;
};

class PrinterObject {
  public:
    explicit PrinterObject(std::unique_ptr<PrinterBackend> backend);
    PrinterObject(const PrinterObject&) = delete;
    PrinterObject& operator=(const PrinterObject&) = delete;

    PrinterBackend& backend() { return *backend_; }

    // ---- device ------------------------------------------------------------------
    std::string DeviceName() const { return backend_->deviceName(); }
    std::string DriverName() const { return backend_->driverName(); }
    // Classic path of the PDF file when the device is kPdfDevice ("" = asked at the start).
    std::string PdfFile() const { return backend_->pdfFile(); }
    std::vector<std::string> Devices() const { return backend_->devices(); }
    // True when there is a printer other than kPdfDevice.
    bool hasPrinters() const;
    // Makes a device current (a document in progress is ended first) and brings the font
    // and orientation over to it; false for an unknown device.
    bool selectDevice(const PrinterChoice& choice);
    // The printer choice dialog of the common dialog: true when a device was chosen, false
    // on Cancel (nothing changes).
    bool ShowPrinter();

    // ---- fonts -------------------------------------------------------------------
    int FontCount() const { return static_cast<int>(backend_->fonts().size()); }
    // Fonts(0) to Fonts(FontCount() - 1); error 9 outside.
    std::string Fonts(int index) const;
    std::string FontName() const { return font_.Name; }
    // A name not in the list (compared without regard to case) gives the device's stand-in
    // font, which FontName() then reports; the size is taken anew for the font.
    void setFontName(const std::string& name);
    double FontSize() const { return font_.Size; }
    // Above 0 and at most 2160 points, else error 380; FontSize() then reports the size the
    // font took. Ignored on a printer without fonts.
    void setFontSize(double points);
    bool FontBold() const { return font_.Bold; }
    void setFontBold(bool on) { font_.Bold = on; }
    bool FontItalic() const { return font_.Italic; }
    void setFontItalic(bool on) { font_.Italic = on; }
    const PrinterFont& font() const { return font_; }

    // Bytes 176 to 223 of the texts printed and measured from now on are code page 437
    // box-drawing characters.
    bool BoxDrawing() const { return boxDrawing_; }
    void setBoxDrawing(bool on) { boxDrawing_ = on; }

    // ---- page --------------------------------------------------------------------
    int Orientation() const { return orientation_; }
    // kPortrait or kLandscape; error 380 for another value or when the device refuses it
    // (the orientation then stays). During a document it applies from the next page.
    void setOrientation(int orientation);
    // Paper in inches as portrait width and height (devices whose driver decides the paper
    // may print on another size).
    void setPaperSize(double widthInches, double heightInches);
    int ScaleMode() const { return scaleMode_; }
    // One of ScaleUnit, else error 380. The start value is inches.
    void setScaleMode(int mode);
    // Printable area of the page in the scale unit.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Width of the widest line and height of all lines of the text in the scale unit. Lines
    // are separated by CR LF, CR or LF; a final line end adds no line; "" is one line high.
    // The values are measured, not exact: whole counts taken from them should allow for
    // rounding (0.1 inch may come back a hair below it).
    double TextWidth(std::string_view text);
    double TextHeight(std::string_view text);

    // ---- document ----------------------------------------------------------------
    // Position of the next text in the scale unit.
    double CurrentX() const;
    double CurrentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);
    // Page number of the document in progress, 0 when none.
    int Page() const { return docOpen_ ? page_ : 0; }
    bool docOpen() const { return docOpen_; }

    // Prints the text at the current position, starting the document when none is open.
    // Line ends inside the text start new lines; with lineEnd the position moves to the
    // start of the next line, else behind the text. A line that does not fit below the
    // last one goes on a new page.
    void Print(std::string_view text, bool lineEnd = true);
    // Ends the page; the next text goes to the top of a new one. Before EndDoc it adds no
    // page.
    void NewPage();
    // Ends the document and sends it to the device.
    void EndDoc();
    // Drops the document in progress.
    void KillDoc();

  private:
    void ensureDoc();
    void flushPendingPages();
    void printLine(std::string_view line);
    double toInches(double v) const;
    double fromInches(double v) const;

    std::unique_ptr<PrinterBackend> backend_;
    PrinterFont font_;
    int orientation_ = kPortrait;
    int scaleMode_ = ScaleInches;
    bool boxDrawing_ = false;
    double x_ = 0, y_ = 0; // inches
    bool docOpen_ = false;
    int page_ = 0;
    int pendingPages_ = 0; // NewPage calls not yet begun on the device
};

// The current printer; a headless one until a backend is set.
PrinterObject& Printer();
// Makes a new printer on this backend current (at start, before any printing).
void setPrinterBackend(std::unique_ptr<PrinterBackend> backend);
// A fresh headless printer (tests start from it).
void resetPrinter();

// UTF-8 of printer text: Windows-1252, or with boxDrawing code page 437 for bytes 176 to
// 223. Control characters have no glyph on paper and become blanks.
std::string printerTextUtf8(std::string_view text, bool boxDrawing);

} // namespace kv
