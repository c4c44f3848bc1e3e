// Kept copies: names and the copy itself.
#include "store/keptcopy.h"

#include "platform/errors.h"
#include "platform/files.h"

#include <algorithm>

namespace kv {

std::string freeCopyName(const std::string& first) {
    if (!fileExists(first)) return first;
    for (char d = '2'; d <= '9'; ++d) {
        std::string name = first;
        name.back() = d;
        if (!fileExists(name)) return name;
    }
    return "";
}

void keepCopy(const std::string& from, const std::string& to) {
    const int in = freeFile();
    openFile(from, OpenMode::Binary, in, Access::Read);
    const int out = freeFile();
    try {
        openBeside(to, out, OpenMode::Binary, Access::Write);
        const long long len = lof(in);
        constexpr long long Chunk = 1 << 20;
        for (long long at = 0; at < len; at += Chunk)
            putBytes(out, at + 1,
                     getBytes(in, at + 1, static_cast<size_t>(std::min(Chunk, len - at))));
        closeFile(in);
        commitBeside(out, to);
    } catch (const RunError&) {
        closeFile(in);
        if (isOpen(out)) discardBeside(out, to);
        throw;
    }
}

} // namespace kv
