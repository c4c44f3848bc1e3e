// Report output: opening and closing the output of a report on the screen file, the printer
// or a text file, the line buffers through which report programs hand text to the page
// engine, word wrapping, comment chains, and the end of a pass, which may arrange another
// pass over the same open output (the next strip of a wide report on the printer, or the
// even pages of a two-sided print).
#pragma once

#include <string>

namespace kv {

// Text waiting to be wrapped into LineBuf (LineBuf itself is shared state).
extern std::string WrapBuf;
// The characters that end each line of a report file.
inline const char* const CrLf = "\r\n";

// Opens the output of the current report after BeginReport. RetCode -1 when open; when
// cancelled RetCode 0 and ReplyKey 27.
void OpenReportOutput();
// Prints LineBuf when it holds text, with the line's report references.
void FlushLine();
// Moves WrapBuf into LineBuf from column CurPage.LineLen up to CurPage.WrapWidth, printing
// each full line.
void WrapText();
// Prints a comment chain (a stored record number, advanced to 0 at its end) as wrapped
// text; printed is set to 1 once text was put out and tells a later call to go on after it.
void PrintComments(int& chain, int& printed);
// Ends the page; with option EVPG on an odd page a page holding the BLANKPG text follows.
// "EOF" marks the final page end.
void EndPageEven(const std::string& request);
// Ends a pass: either arranges the next one (OutDest.NextPass -1) or closes the output.
void EndReport();
// Closes the printer job or the report file and shows a screen report in the viewer.
void CloseReportOutput();

} // namespace kv
