// The GEDCOM file listing (setup GDLS): the lines of a GEDCOM file as they read, indented by
// level or not, through the report output.
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "exchange/gedcom.h"
#include "exchange/gedcomfile.h"
#include "exchange/gedimport.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "platform/files.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

void ListGedcomFile() {
    // Without the filler no record is counted and opening the file leaves the counts alone.
    if (!GedcomTagTable.empty()) GedcomTagTable[0].clear();
    BeginReport("GDLS");
    if (RetCode != -1) return closeAll();
    OpenGedcomFile("READ");
    if (RetCode == 0 || ReplyKey == 27) return closeAll();
    ShowMsg("GDCMM040");
    if (ReplyKey == 27 || LastReply == "\x1B") return closeAll();
    const bool indent = LastReply != answerKey(2);
    OpenReportOutput();
    if (RetCode != -1) return closeAll();
    // The heading's [FILENAME] is the file listed, not the report file just opened.
    MsgValues.FileName = fixed(GedcomPath, 100);
    GedcomInTagWidth = GedcomInStatusWidth = GedcomInValueWidth = 0;
    for (int passes = 0; passes < 1000; ++passes) {
        ReplyKey = 0;
        while (!GedcomEnd) {
            ReadGedcomLine();
            if (RetCode == 0) break;
            const std::string& raw = GedcomInLine;
            const bool digit = !raw.empty() && raw[0] >= '0' && raw[0] <= '9';
            const size_t col = indent && digit ? 2 * static_cast<size_t>(GedcomInLevel) : 0;
            const size_t width = std::min<size_t>(LineBuf.size(), 255);
            if (col < width) {
                const std::string text = raw.substr(0, std::min(raw.size(), width - col));
                LineBuf.replace(col, text.size(), text);
            }
            FlushLine();
            if (ReplyKey == 27) break;
        }
        EndReport();
        if (OutDest.NextPass != -1) break;
        OpenGedcomFile("READQ");
        if (RetCode == 0) break;
    }
    closeAll();
}

} // namespace kv
