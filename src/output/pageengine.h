// The page engine: the page state (CurPage) and the report's heading, title and footer lines
// (TitleLines), and the line-by-line operations every report prints through. A line built in
// LineBuf is placed between the margins, pages start with their headings and titles and end
// with blank fill, footers and a form feed or blank lines, lines carry reference numbers,
// pages before the first wanted one are counted but not output, and a duplex pass keeps only
// its odd or even pages. Page geometry is measured with the printer's font from the current
// printer setup, whatever the destination.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

struct PageState {
    int TopLines = 0;
    int BottomLines = 0;
    int InsideChars = 0;
    int OutsideChars = 0;
    int BlankAfterHead = 0;
    int BlankAfterTitle = 0;
    int BlankSpare = 0;
    int BlankBeforeFoot = 0;
    int CommentIndent = 0;
    int FirstPage = 0; // option BGNP; at least 1 once the page metrics are set
    int LeftMargin = 0;
    int RightMargin = 0;
    int TotalWidth = 0; // line width with both margins
    int DirectFile = 0;
    int TextWidth = 0; // usable line width
    int LastBodyLine = 0;
    int WrapWidth = 0;
    int32_t LineNo = 0; // lines output on the current page; [LINE]
    int32_t TotalLines = 0;
    int PageNo = 0; // [PAGE]
    int RefQueued = 0;
    int RefPerson = 0;
    int RefKind = 0;
    double LastLine = 0; // line of the last flushed line
    int LastPage = 0;    // page of the last flushed line; 0 = not yet recorded
    int LineLen = 0;     // next free column of the line being built
    int ContIndent = 0;  // column of continuation lines
    int LabelCount = 0;
    int FirstLabel = 0;
    int LinePerson = 0;
    int WaitAtPageEnd = 0;
    int AtPageTop = 0;
    int InFooter = 0;
    int InPageEnd = 0;
    int HeadCount = 0;
    int TitleCount = 0;
    int FootCount = 0;
};
extern PageState CurPage;

// The current report's heading, title and footer lines, slots 1..TitleLineCount: kind ("H",
// "T" or "F"), section ("0" every section), page-mode digit, then the text.
extern std::vector<std::string> TitleLines;
extern int TitleLineCount;
// Appends a line to TitleLines.
void addTitleLine(const std::string& line);

// Starts a report: loads the setup (code "" keeps the current one), builds its options, sets
// the page metrics, title and lines. RetCode -1 when ready.
void BeginReport(const std::string& code);
// Printer orientation and font, page numbers and page metrics from the current printer setup.
void InitPrinterPage();
// A length in hundredths of an inch as whole printer lines, or as whole characters.
int PrinterLines(int hundredths);
int PrinterChars(int hundredths);
// Orientation and font of the printer for a printed report.
void SetPrinterFont();

// Printed strips: a printed report wider than the paper prints in strips of the columns
// between the margins; each strip keeps the left margin, and its heading and footer lines
// are placed over the strip, so each carries the report's name and page number.
bool PrintingStrips();
int StripChars();
// True when a strip follows the one at OutDest.ColOffset (its offset then is that offset
// plus StripChars()).
bool StripFollows();

void StartPage();
// "H", "T" or "F" prints those lines for the current page and section; "HC", "TC", "FC"
// only count them.
void PrintHeadLines(const std::string& kind);
// Begins a section of the code in OutDest.Section.
void StartSection();
// Outputs LineBuf as one line.
void PrintLine();
void EndPage();
// The prompt between pages.
void PageWaitPrompt();

// True when the current page is output in this pass (odd or even pages of a duplex pass).
bool pageInPass();
// True when the current printer setup's symbols use the bytes 176 to 223, which report
// output then shows as box-drawing characters.
bool symbolsDrawBoxes();

} // namespace kv
