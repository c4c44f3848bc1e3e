// Comment text as stored and as typed.
#include "store/commenttext.h"

#include "platform/text.h"

namespace kv {

std::string commentStoredText(const std::string& typed) {
    std::string out;
    out.reserve(typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c == '\r') {
            if (i + 1 < typed.size() && typed[i + 1] == '\n') ++i;
            out += CommentBreak;
        } else if (c == '\n') {
            out += CommentBreak;
        } else if (c == '\\') {
            out += StoredBackslash;
        } else {
            out += c;
        }
    }
    return rtrim(out);
}

std::string commentLineText(const std::string& stored) {
    std::string out = stored;
    for (char& c : out)
        if (c == StoredBackslash) c = '\\';
    return out;
}

std::string commentTypedText(const std::string& stored) {
    std::string out;
    size_t start = 0, slash;
    while ((slash = stored.find(CommentBreak, start)) != std::string::npos) {
        out += commentLineText(stored.substr(start, slash - start));
        out += "\r\n";
        start = slash + 1;
    }
    out += commentLineText(rtrim(stored.substr(start)));
    return out;
}

} // namespace kv
