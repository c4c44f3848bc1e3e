// The headless printer: a fixed-pitch device for tests and runs without a display. Every
// font is 0.1 inch a character and 1/6 inch a line at 10 points, scaled by the size. The
// documents it prints are kept as pages of text lines, so tests can read what was printed;
// tests set its printers, fonts, sizes and refused orientations, script the printer dialog
// and inject a device error.
#pragma once

#include "platform/printer.h"

#include <deque>
#include <set>

namespace kv {

struct PrintedRun {
    double X = 0, Y = 0; // inches
    std::string Text;    // the bytes as printed
    PrinterFont Font;
    bool BoxDrawing = false;
};

struct PrintedPage {
    int Orientation = kPortrait;
    double Width = 0, Height = 0; // inches
    // The page as text: each run placed at the row and column its position gives in its
    // font's pitch.
    std::vector<std::string> Lines;
    std::vector<PrintedRun> Runs;
};

struct PrintedDoc {
    std::string Device;
    std::string PdfFile;
    std::vector<PrintedPage> Pages;
    bool Ended = false;  // EndDoc sent it to the device
    bool Killed = false; // KillDoc dropped it
};

class HeadlessPrinter : public PrinterBackend {
  public:
    // ---- what tests set ----------------------------------------------------------
    std::vector<std::string> printers = {"Headless Printer"};
    std::vector<std::string> fontList = {"Arial", "Courier New", "MS LineDraw", "Times New Roman"};
    // Sizes the fonts take (the nearest is taken); empty: any size.
    std::vector<double> fontSizes;
    std::set<int> refusedOrientations;
    // Answers of the printer dialog in order; nothing = Cancel. The dialog shown with no
    // answer queued is an error of the test (std::logic_error).
    std::deque<std::optional<PrinterChoice>> dialogAnswers;
    int dialogsShown = 0;
    // Fails the n-th device operation from now (begin, text, page, end; 1 = the next) with
    // RunError ErrPrinterError; 0 turns it off.
    void injectFault(int nth) { faultIn_ = nth; }

    // ---- what was printed --------------------------------------------------------
    std::vector<PrintedDoc> docs;
    // The last document; std::logic_error when none was printed.
    const PrintedDoc& lastDoc() const;

    // ---- the device --------------------------------------------------------------
    std::vector<std::string> devices() const override;
    std::string deviceName() const override { return device_; }
    std::string driverName() const override { return "headless"; }
    std::string pdfFile() const override { return pdfFile_; }
    bool selectDevice(const PrinterChoice& choice) override;
    std::optional<PrinterChoice> choosePrinter() override;
    std::vector<std::string> fonts() const override { return fontList; }
    std::string substituteFont(const std::string& name) const override;
    double takeSize(const PrinterFont& font, double size) const override;
    double textWidth(std::string_view text, const PrinterFont& font, bool boxDrawing) override;
    double lineHeight(const PrinterFont& font) override;
    bool setOrientation(int orientation) override;
    void setPaperSize(double width, double height) override;
    double pageWidth() const override;
    double pageHeight() const override;
    void beginDoc(const PrinterFont& font) override;
    void drawText(double x, double y, std::string_view text, const PrinterFont& font,
                  bool boxDrawing) override;
    void newPage() override;
    void endDoc() override;
    void killDoc() override;

  private:
    void deviceStep();
    void startPage();

    std::string device_ = "Headless Printer";
    std::string pdfFile_;
    int orientation_ = kPortrait;
    double paperWidth_ = 8.5, paperHeight_ = 11;
    bool inDoc_ = false;
    int faultIn_ = 0;
};

// The backend of the current printer; std::logic_error when it is not the headless one.
HeadlessPrinter& headlessPrinter();

} // namespace kv
