// The report output's state (OutDest): the destination and its file name, the section of the
// lines being printed, the open mark (code 255 while a report output is open, code 0 when
// closed; closing the family file closes every file and clears it), the passes of strips and
// duplex printing, and the paper in characters and lines with the printer setup's page-end
// options.
#pragma once

#include <string>

namespace kv {

// OutputState.Kind values.
constexpr int OutScreen = 1;
constexpr int OutPrinter = 2;
constexpr int OutTextFile = 3;

struct OutputState {
    int Kind = OutScreen;
    // "$PRTSCRN.RPT" for the screen, the chosen name for a text file, or the printer setup's
    // destination for the printer; 14 characters.
    std::string FileName = std::string(14, ' ');
    std::string Section = "0";
    std::string OpenMark = std::string(1, '\0');
    int NextPass = 0;     // -1 when another pass follows
    int PassAll = 0;      // -1 when all further strips are wanted without asking
    int FirstPrinted = 0; // first page that is output (option BGPP)
    int AtEnd = 0;        // -1 during the final page end of a pass
    int ColOffset = 0;    // columns skipped on output (option FOFS, then the strip)
    int Continuous = 0;   // continuous forms (option CFRM)
    int PageChars = 0;    // paper width in characters
    int PageLines = 0;    // paper length in lines
    int Duplex = -1;      // -1 single side; 1 even pages only, 2 odd pages only, 3 both
    int FormFeed = 0;
    int PageWait = 0;
    // -1 once a write failed and was given up: the report file is not put in place.
    int WriteFailed = 0;
};
extern OutputState OutDest;

// The screen file's name.
inline const char* const ScreenFileName = "$PRTSCRN.RPT";
// File number of the report file while a screen or text-file report is open.
constexpr int ReportFileNo = 4;

} // namespace kv
