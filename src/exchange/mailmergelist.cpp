// The mail-merge file listing (setup MMLS): each line of the file in pieces of the page
// width, the further pieces indented by four.
#include "base/state.h"
#include "exchange/mailmerge.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/reportout.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

namespace {

constexpr int MailMergeFileNo = 9;
constexpr size_t Indent = 4;

void place(size_t col, const std::string& piece) {
    if (LineBuf.size() < col + piece.size()) LineBuf.resize(col + piece.size(), ' ');
    LineBuf.replace(col, piece.size(), piece);
}

} // namespace

std::vector<std::string> mailMergePieces(const std::string& line, size_t width) {
    std::vector<std::string> pieces;
    const std::string text = rtrim(line);
    if (text.empty() || width <= Indent) return pieces;
    pieces.push_back(text.substr(0, width));
    size_t at = std::min(width, text.size());
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at >= text.size()) break;
        pieces.push_back(std::string(Indent, ' ') + text.substr(at, width - Indent));
        at += width - Indent;
    }
    return pieces;
}

void ListMailMergeFile() {
    BeginReport("MMLS");
    if (RetCode != -1) return closeAll();
    OpenMailMergeFile("READ");
    if (RetCode != -1 || ReplyKey == 27) return closeAll();
    OpenReportOutput();
    if (RetCode != -1) return closeAll();
    const size_t width = static_cast<size_t>(std::max(CurPage.TextWidth, 0));
    for (int passes = 0; passes < 1000; ++passes) {
        ReplyKey = 0;
        try {
            while (!eof(MailMergeFileNo) && ReplyKey != 27) {
                for (const std::string& piece :
                     mailMergePieces(lineInput(MailMergeFileNo), width)) {
                    place(0, piece);
                    FlushLine();
                    if (ReplyKey == 27) break;
                }
            }
        } catch (const RunError&) {
            // The end of a file without its last line end.
        }
        EndReport();
        if (OutDest.NextPass != -1) break;
        OpenMailMergeFile("READQ");
        if (RetCode != -1) break;
    }
    closeAll();
}

} // namespace kv
