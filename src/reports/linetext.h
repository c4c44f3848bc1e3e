// Writing into a fixed line: a text laid over a line at a 1-based column, as the classic
// Mid statement does (the line never grows; what would pass its end is dropped), and the
// searches for runs of blanks that the free-form texts continue at.
#pragma once

#include <string>

namespace kv {

// Lays at most len characters of text over line from column start (len -1: the whole text).
inline void setMid(std::string& line, long start, const std::string& text, long len = -1) {
    if (start < 1 || start > static_cast<long>(line.size())) return;
    long n = static_cast<long>(text.size());
    if (len >= 0 && len < n) n = len;
    const long room = static_cast<long>(line.size()) - start + 1;
    if (n > room) n = room;
    if (n > 0)
        line.replace(static_cast<size_t>(start - 1), static_cast<size_t>(n), text, 0,
                     static_cast<size_t>(n));
}

// Column of the first run of count blanks at or after column from; past the end when none.
inline long blanksAt(const std::string& line, long from, int count) {
    if (from < 1) from = 1;
    const std::string run(static_cast<size_t>(count), ' ');
    const size_t at = line.find(run, static_cast<size_t>(from - 1));
    return at == std::string::npos ? static_cast<long>(line.size()) + 1 : static_cast<long>(at) + 1;
}

// A text right-aligned in width characters (a longer text whole).
inline std::string rightIn(const std::string& text, int width) {
    if (static_cast<int>(text.size()) >= width) return text;
    return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

} // namespace kv
