// The printer model on the headless device: measurement, fonts, orientation, the printer
// dialog, pages as printed, and the two ways bytes 176 to 223 are drawn.
#include "platform/errors.h"
#include "platform/headless/printer_headless.h"
#include "platform/printer.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kv;

namespace {

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RunError& e) {
        return e.Number;
    }
    return 0;
}

// Whole characters and lines of a distance in hundredths of an inch, measured the way the
// page metrics are: the average of the 224 characters 32 to 255, and ten lines of "x".
int wholeChars(double hundredths) {
    std::string all;
    for (int c = 32; c <= 255; ++c)
        all += static_cast<char>(c);
    double avg = Printer().TextWidth(all) / 224;
    return static_cast<int>(std::floor(hundredths / (100 * avg) + 1e-9));
}

int wholeLines(double hundredths) {
    std::string ten = "x";
    for (int i = 1; i < 10; ++i)
        ten += "\r\nx";
    double line = Printer().TextHeight(ten) / 10;
    return static_cast<int>(std::floor(hundredths / 100 / line + 1e-9));
}

} // namespace

TEST(Printer, MeasuresAFixedPitchScaledBySize) {
    kvtest::Session s;
    auto& p = Printer();
    EXPECT_EQ(p.ScaleMode(), ScaleInches);
    EXPECT_DOUBLE_EQ(p.FontSize(), 10);
    struct Case {
        double size;
        std::string text;
        double width, height;
    } cases[] = {
        {10, "abcd", 0.4, 1.0 / 6},
        {10, "", 0, 1.0 / 6},
        {10, "ab\r\nabcdef\nx", 0.6, 3.0 / 6},
        {10, "abc\r\n", 0.3, 1.0 / 6}, // a final line end adds no line
        {12, "abcd", 0.48, 0.2},
        {5, "\xe9\xda\xc4", 0.15, 1.0 / 12},
    };
    for (const auto& c : cases) {
        p.setFontSize(c.size);
        EXPECT_NEAR(p.TextWidth(c.text), c.width, 1e-12) << c.size << " " << c.text;
        EXPECT_NEAR(p.TextHeight(c.text), c.height, 1e-12) << c.size << " " << c.text;
    }
    p.setFontSize(10);
    // 8.5 by 11 inches at 10 points: 85 characters and 66 lines.
    EXPECT_EQ(wholeChars(850), 85);
    EXPECT_EQ(wholeLines(1100), 66);
    p.setScaleMode(ScaleTwips);
    EXPECT_NEAR(p.TextWidth("ab"), 288, 1e-9);
    EXPECT_NEAR(p.ScaleHeight(), 11 * 1440, 1e-9);
    EXPECT_EQ(errorOf([&] { p.setScaleMode(3); }), ErrInvalidPropertyValue);
}

TEST(Printer, FontsSubstitutesAndSizes) {
    kvtest::Session s;
    auto& p = Printer();
    auto& dev = headlessPrinter();
    ASSERT_EQ(p.FontCount(), 4);
    EXPECT_EQ(p.Fonts(2), "MS LineDraw");
    EXPECT_EQ(errorOf([&] { p.Fonts(4); }), ErrSubscript);
    EXPECT_EQ(p.FontName(), "Courier New");

    p.setFontName("ms linedraw"); // the list's spelling is reported
    EXPECT_EQ(p.FontName(), "MS LineDraw");
    p.setFontName("Wingdings"); // not on the device: its stand-in
    EXPECT_EQ(p.FontName(), "Courier New");

    dev.fontSizes = {8, 10, 12};
    p.setFontSize(11.2);
    EXPECT_DOUBLE_EQ(p.FontSize(), 12);
    EXPECT_EQ(errorOf([&] { p.setFontSize(0); }), ErrInvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { p.setFontSize(3000); }), ErrInvalidPropertyValue);
    EXPECT_DOUBLE_EQ(p.FontSize(), 12);

    p.setFontBold(true);
    p.setFontItalic(true);
    p.Print("x");
    p.EndDoc();
    const auto& f = dev.lastDoc().Pages[0].Runs[0].Font;
    EXPECT_EQ(f.Name, "Courier New");
    EXPECT_DOUBLE_EQ(f.Size, 12);
    EXPECT_TRUE(f.Bold && f.Italic);
}

TEST(Printer, WithoutFontsReportsNoneAndStillMeasures) {
    kvtest::Session s;
    headlessPrinter().fontList.clear();
    auto& p = Printer();
    p.setFontName("Courier New");
    EXPECT_EQ(p.FontCount(), 0);
    EXPECT_EQ(p.FontName(), "");
    EXPECT_DOUBLE_EQ(p.FontSize(), 0);
    p.setFontSize(12); // nothing to size
    EXPECT_DOUBLE_EQ(p.FontSize(), 0);
    EXPECT_NEAR(p.TextWidth("abc"), 0.3, 1e-12);
    p.Print("still prints");
    p.EndDoc();
    EXPECT_EQ(headlessPrinter().lastDoc().Pages[0].Lines[0], "still prints");
}

TEST(Printer, OrientationTurnsThePageAndMayBeRefused) {
    kvtest::Session s;
    auto& p = Printer();
    p.setPaperSize(8.5, 11);
    p.setOrientation(kLandscape);
    EXPECT_EQ(p.Orientation(), kLandscape);
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 11);
    EXPECT_DOUBLE_EQ(p.ScaleHeight(), 8.5);
    EXPECT_EQ(errorOf([&] { p.setOrientation(3); }), ErrInvalidPropertyValue);

    headlessPrinter().refusedOrientations = {kPortrait};
    EXPECT_EQ(errorOf([&] { p.setOrientation(kPortrait); }), ErrInvalidPropertyValue);
    EXPECT_EQ(p.Orientation(), kLandscape); // the printer keeps what it had
    p.Print("wide");
    p.EndDoc();
    EXPECT_EQ(headlessPrinter().lastDoc().Pages[0].Orientation, kLandscape);
}

TEST(Printer, PagesAsPrinted) {
    kvtest::Session s;
    auto& p = Printer();
    auto& dev = headlessPrinter();
    p.setPaperSize(8.5, 1); // six lines a page at 10 points
    p.Print("Name: ", false);
    EXPECT_NEAR(p.CurrentX(), 0.6, 1e-12);
    p.Print("M\xfcller");
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0);
    p.Print("two\r\nthree");
    p.setCurrentX(0.5);
    p.Print("at 5");
    EXPECT_EQ(p.Page(), 1);
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    for (int i = 1; i <= 7; ++i)
        p.Print("line " + std::to_string(i)); // one more than fits
    EXPECT_EQ(p.Page(), 3);
    p.NewPage(); // just before the end: no blank page
    p.EndDoc();
    EXPECT_EQ(p.Page(), 0);

    const auto& doc = dev.lastDoc();
    EXPECT_TRUE(doc.Ended);
    EXPECT_EQ(doc.Device, "Headless Printer");
    ASSERT_EQ(doc.Pages.size(), 3u);
    EXPECT_EQ(doc.Pages[0].Lines,
              (std::vector<std::string>{"Name: M\xfcller", "two", "three", "     at 5"}));
    EXPECT_EQ(doc.Pages[1].Lines.size(), 6u);
    EXPECT_EQ(doc.Pages[1].Lines[5], "line 6");
    EXPECT_EQ(doc.Pages[2].Lines, std::vector<std::string>{"line 7"});

    // Blank lines alone fill pages too, and a new page in front of text is begun.
    p.Print("");
    p.NewPage();
    p.NewPage();
    p.Print("third");
    p.EndDoc();
    ASSERT_EQ(dev.lastDoc().Pages.size(), 3u);
    EXPECT_TRUE(dev.lastDoc().Pages[1].Lines.empty());
    EXPECT_EQ(dev.lastDoc().Pages[2].Lines[0], "third");
}

TEST(Printer, KilledAndFailedDocuments) {
    kvtest::Session s;
    auto& p = Printer();
    auto& dev = headlessPrinter();
    p.Print("dropped");
    p.KillDoc();
    EXPECT_FALSE(p.docOpen());
    EXPECT_TRUE(dev.lastDoc().Killed);
    EXPECT_FALSE(dev.lastDoc().Ended);

    dev.injectFault(1); // the document cannot start
    EXPECT_EQ(errorOf([&] { p.Print("a"); }), ErrPrinterError);
    EXPECT_FALSE(p.docOpen());
    p.Print("a");       // a retry starts it
    dev.injectFault(2); // the second text fails
    p.Print("b");
    EXPECT_EQ(errorOf([&] { p.Print("c"); }), ErrPrinterError);
    p.Print("c"); // written again where it failed
    p.EndDoc();
    EXPECT_EQ(dev.lastDoc().Pages[0].Lines, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Printer, DialogChoosesADeviceOrIsCancelled) {
    kvtest::Session s;
    auto& p = Printer();
    auto& dev = headlessPrinter();
    dev.printers = {"Office Laser", "Headless Printer"};
    EXPECT_TRUE(p.hasPrinters());
    EXPECT_EQ(p.Devices(), (std::vector<std::string>{"Office Laser", "Headless Printer",
                                                     std::string(kPdfDevice)}));
    p.setOrientation(kLandscape);

    dev.dialogAnswers = {PrinterChoice{std::string(kPdfDevice), "C:\\out\\tree.pdf"}, std::nullopt};
    EXPECT_TRUE(p.ShowPrinter());
    EXPECT_EQ(p.DeviceName(), "PDF file");
    EXPECT_EQ(p.PdfFile(), "C:\\out\\tree.pdf");
    EXPECT_EQ(p.Orientation(), kLandscape);
    EXPECT_FALSE(p.ShowPrinter()); // Cancel changes nothing
    EXPECT_EQ(p.DeviceName(), "PDF file");
    EXPECT_EQ(dev.dialogsShown, 2);

    p.Print("to the file");
    p.EndDoc();
    EXPECT_EQ(dev.lastDoc().PdfFile, "C:\\out\\tree.pdf");

    EXPECT_FALSE(p.selectDevice({"No Such Printer", ""}));
    EXPECT_TRUE(p.selectDevice({"Office Laser", "ignored"}));
    EXPECT_EQ(p.PdfFile(), "");
    EXPECT_THROW(p.ShowPrinter(), std::logic_error); // shown with no answer queued

    dev.printers.clear();
    EXPECT_FALSE(p.hasPrinters());
}

TEST(Printer, BoxDrawingBytes) {
    struct Case {
        std::string bytes;
        bool box;
        std::string utf8;
    } cases[] = {
        {"\xda\xc4\xbf\xb3\xc0\xd9", true, "┌─┐│└┘"},
        {"\xc9\xcd\xbb\xba\xc8\xbc", true, "╔═╗║╚╝"},
        {"\xb0\xdb\xdf", true, "░█▀"},
        {"\xda\xc4\xbf", false, "ÚÄ¿"},
        {"Jos\xe9 \x80 \xe0", true, "José € à"}, // outside 176-223 always Windows-1252
        {"a\tb\x0c"
         "c",
         false, "a b c"}, // no glyph for control characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(printerTextUtf8(c.bytes, c.box), c.utf8) << c.utf8;

    kvtest::Session s;
    auto& p = Printer();
    p.Print("\xc4", false);
    p.setBoxDrawing(true);
    p.Print("\xc4");
    p.EndDoc();
    const auto& runs = headlessPrinter().lastDoc().Pages[0].Runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(runs[0].BoxDrawing);
    EXPECT_TRUE(runs[1].BoxDrawing);
}
