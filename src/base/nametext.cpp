// Names in capitals by the UCTRAN table and their Soundex codes by the SOUNDEX table.
#include "base/nametext.h"

#include "base/tables.h"
#include "platform/text.h"

namespace kv {

std::string TranslateName(const std::string& text) {
    std::string t = rtrim(text);
    std::string out;
    for (char ch : t) {
        int c = static_cast<unsigned char>(ch);
        if (c == 0) c = 32;
        int k = static_cast<size_t>(c) <= UcMap.size()
                    ? static_cast<unsigned char>(UcMap[static_cast<size_t>(c - 1)])
                    : 0;
        if (k == 0 || static_cast<size_t>(k) >= UcReplace.size())
            out += ucaseChar(static_cast<char>(c));
        else
            out += UcReplace[static_cast<size_t>(k)];
        if (out.size() >= 100) break;
    }
    if (out.size() > 100) out.resize(100);
    return rtrim(out);
}

void SoundexCode(const std::string& name, std::string& code) {
    const size_t len = code.size();
    code.assign(len, '0');
    size_t i = 1;
    char last = 0;
    const char none = static_cast<char>(255);
    for (char ch : name) {
        if (i > len) break;
        int c = static_cast<unsigned char>(ch);
        char s = c >= 1 && static_cast<size_t>(c) <= SoundexMap.size()
                     ? SoundexMap[static_cast<size_t>(c - 1)]
                     : none;
        if (s == none) {
            if (i == 1) continue;
            break;
        }
        if (i == 1) {
            std::string first = TranslateName(std::string(1, ch));
            code[0] = first.empty() ? ucaseChar(ch) : first[0];
            i = 2;
        } else if (s == '0' || s == last) {
            continue;
        } else {
            code[i - 1] = s;
            last = s;
            ++i;
        }
    }
}

} // namespace kv
