// The index of a report file that the viewer builds before it shows a page: where each line
// and each page begins, read in blocks so that the file is never held whole, and the text of
// one page built from its own lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

struct ViewIndex {
    static constexpr int BlockSize = 32766;
    static constexpr int LineCut = 512; // bytes of a line shown from the column offset

    // 1-based byte positions: Pages[1..PageCount] and Lines[1..LineCount], each followed by
    // one entry at the file's last byte that marks the end. Four bytes a line: the index of
    // a report of a million lines holds 4 MB.
    std::vector<int32_t> Pages{0};
    std::vector<int32_t> Lines{0};
    int PageCount = 0;
    int32_t LineCount = 0;
    int Widest = 0;         // characters of the widest line
    int32_t PageLength = 0; // lines of the longest page
    int32_t FileLength = 0;
    int Blocks = 0; // blocks read

    // Indexes the open file; RunError on a read error or beyond 32767 pages.
    void build(int fileNo);
    // "Total of:..." as the viewer's statistics show them.
    std::string stats() const;
    // Index of the first line whose entry is the position, searching from line `from`.
    int32_t lineAt(int32_t position, int32_t from = 1) const;
    // The text of page n from the column offset: its lines joined, CR LF after each.
    std::string pageText(int fileNo, int page, int offset, int32_t* firstLine = nullptr) const;
};

} // namespace kv
