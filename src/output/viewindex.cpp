// Indexing a report file and building the text of one of its pages.
#include "output/viewindex.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

namespace {

constexpr char FormFeed = '\x0c';
constexpr int MaxPages = 32767;

} // namespace

void ViewIndex::build(int fileNo) {
    *this = ViewIndex{};
    const long long length = lof(fileNo);
    if (length > INT32_MAX) throw RunError(ErrOverflow, "report file too large");
    FileLength = static_cast<int32_t>(length);
    auto addPage = [&](long long pos) {
        if (PageCount >= MaxPages) throw RunError(ErrOverflow, "too many pages");
        Pages.push_back(static_cast<int32_t>(pos));
        ++PageCount;
    };
    auto addLine = [&](long long pos, long long width) {
        Lines.push_back(static_cast<int32_t>(pos));
        ++LineCount;
        Widest = static_cast<int>(std::min<long long>(std::max<long long>(Widest, width), 32767));
    };
    bool formFeedSeen = false;
    int32_t lastFeedLine = 0;
    long long pos = 1; // first byte not yet consumed
    if (FileLength > 0) addPage(1);
    while (pos <= FileLength) {
        const size_t want =
            static_cast<size_t>(std::min<long long>(BlockSize, FileLength - pos + 1));
        const std::string block = getBytesExact(fileNo, pos, want);
        ++Blocks;
        const size_t n = block.size();
        size_t i = 0; // start of the current line in the block
        size_t j = 0;
        bool ended = false;
        while (j < n) {
            const char c = block[j];
            if (c == FormFeed) {
                addLine(pos + static_cast<long long>(i), static_cast<long long>(j - i));
                const int32_t count = lastFeedLine == 0 ? LineCount : LineCount - lastFeedLine + 1;
                PageLength = std::max(PageLength, count);
                lastFeedLine = LineCount;
                formFeedSeen = true;
                i = j + 1;
                if (pos + static_cast<long long>(i) <= FileLength)
                    addPage(pos + static_cast<long long>(i));
                j = i;
            } else if (c == '\r' && j + 1 < n && block[j + 1] == '\n') {
                addLine(pos + static_cast<long long>(i), static_cast<long long>(j - i));
                i = j + 2;
                j = i;
            } else {
                ++j;
            }
        }
        const long long blockEnd = pos + static_cast<long long>(n); // first byte after it
        if (blockEnd > FileLength) {
            ended = true; // bytes after the last line end belong to no line
        } else if (i == 0) {
            // A line longer than one block is split, so that the next block moves on; a CR
            // at the cut stays with its LF.
            size_t cut = n;
            if (block[n - 1] == '\r' && n > 1) cut = n - 1;
            addLine(pos, static_cast<long long>(cut));
            i = cut;
        }
        if (ended) break;
        pos += static_cast<long long>(i);
        // Until the first form feed, each further block begins a page.
        if (!formFeedSeen && pos <= FileLength && Pages.back() != pos)
            addPage(pos);
    }
    if (lastFeedLine == 0) PageLength = LineCount;
    Pages.push_back(FileLength);
    Lines.push_back(FileLength);
}

std::string ViewIndex::stats() const {
    return "Total of:" + numText(LineCount) + " Lines, " + numText(PageCount) + " Pages; " +
           "Page Width=" + numText(Widest) + ", Page Length=" + numText(PageLength) +
           ";  File Size=" + numText(FileLength) + "; #Buffers=" + numText(Blocks);
}

int32_t ViewIndex::lineAt(int32_t position, int32_t from) const {
    const int32_t last = LineCount + 1;
    if (from < 1) from = 1;
    auto begin = Lines.begin() + from, end = Lines.begin() + last + 1;
    auto it = std::lower_bound(begin, end, position);
    if (it == end || *it != position) return 0;
    return static_cast<int32_t>(it - Lines.begin());
}

std::string ViewIndex::pageText(int fileNo, int page, int offset, int32_t* firstLine) const {
    if (firstLine) *firstLine = 0;
    if (page < 1 || page > PageCount) return "";
    if (offset < 0) offset = 0;
    const int32_t start = Pages[static_cast<size_t>(page)];
    const int32_t next = Pages[static_cast<size_t>(page) + 1];
    const int32_t first = lineAt(start);
    std::string text;
    if (first == 0) {
        // No line begins where the page does: its bytes as they are.
        const long long n = std::min<long long>(static_cast<long long>(next - start), BlockSize);
        text = n > 0 ? getBytes(fileNo, static_cast<long long>(start), static_cast<size_t>(n)) : "";
    } else {
        if (firstLine) *firstLine = first;
        int32_t stop = lineAt(next, first);
        if (stop == 0) stop = LineCount + 1;
        for (int32_t k = first; k < stop && text.size() < static_cast<size_t>(BlockSize); ++k) {
            const long long at = static_cast<long long>(Lines[static_cast<size_t>(k)]);
            const long long full = static_cast<long long>(Lines[static_cast<size_t>(k) + 1]) - at;
            if (full > 0 && getBytes(fileNo, at, 1)[0] == FormFeed) break; // the page's end
            if (offset >= full) {
                text += "\r\n";
                continue;
            }
            const long long n = std::min<long long>(full - offset, LineCut);
            std::string part = getBytes(fileNo, at + offset, static_cast<size_t>(n));
            if (full - offset > LineCut) part += "\r\n";
            text += part;
        }
    }
    std::replace(text.begin(), text.end(), '\0', ' ');
    if (text.size() > static_cast<size_t>(BlockSize)) text.resize(static_cast<size_t>(BlockSize));
    return text;
}

} // namespace kv
