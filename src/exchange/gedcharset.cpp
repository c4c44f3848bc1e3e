// GEDCOM character sets to Windows-1252: every text is turned into Unicode code points,
// a base letter with a combining mark after it is composed where Windows-1252 has the
// composed letter, and what remains without a form becomes "?".
#include "exchange/gedcharset.h"

#include <bit>
#include <cstring>

#include "platform/files.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kv {

namespace {

// ANSEL's spacing characters 0xA1 to 0xC8 (0 where the code is unused).
const char16_t kAnselHigh[40] = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7, 0x266D, 0x00AE, // A1-AA
    0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,      0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, // AB-B4
    0x00E6, 0x0153, 0x02BA, 0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, // B5-BE
    0x25A0, 0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF, 0x20AC, // BF-C8
};

// ANSEL's combining marks 0xE0 to 0xFE, written before the letter they go on.
const char16_t kAnselMarks[31] = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, // E0-E7
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310, // E8-EF
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326, // F0-F7
    0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313,         // F8-FE
};

bool isCombining(uint32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0xFE20 && cp <= 0xFE2F);
}

// Windows-1252 letters made of a base letter and one combining mark.
struct Composed {
    char base;
    uint16_t mark;
    unsigned char code;
};
const Composed kComposed[] = {
    {'A', 0x300, 0xC0}, {'E', 0x300, 0xC8}, {'I', 0x300, 0xCC}, {'O', 0x300, 0xD2},
    {'U', 0x300, 0xD9}, {'a', 0x300, 0xE0}, {'e', 0x300, 0xE8}, {'i', 0x300, 0xEC},
    {'o', 0x300, 0xF2}, {'u', 0x300, 0xF9}, {'A', 0x301, 0xC1}, {'E', 0x301, 0xC9},
    {'I', 0x301, 0xCD}, {'O', 0x301, 0xD3}, {'U', 0x301, 0xDA}, {'Y', 0x301, 0xDD},
    {'a', 0x301, 0xE1}, {'e', 0x301, 0xE9}, {'i', 0x301, 0xED}, {'o', 0x301, 0xF3},
    {'u', 0x301, 0xFA}, {'y', 0x301, 0xFD}, {'A', 0x302, 0xC2}, {'E', 0x302, 0xCA},
    {'I', 0x302, 0xCE}, {'O', 0x302, 0xD4}, {'U', 0x302, 0xDB}, {'a', 0x302, 0xE2},
    {'e', 0x302, 0xEA}, {'i', 0x302, 0xEE}, {'o', 0x302, 0xF4}, {'u', 0x302, 0xFB},
    {'A', 0x303, 0xC3}, {'N', 0x303, 0xD1}, {'O', 0x303, 0xD5}, {'a', 0x303, 0xE3},
    {'n', 0x303, 0xF1}, {'o', 0x303, 0xF5}, {'A', 0x308, 0xC4}, {'E', 0x308, 0xCB},
    {'I', 0x308, 0xCF}, {'O', 0x308, 0xD6}, {'U', 0x308, 0xDC}, {'Y', 0x308, 0x9F},
    {'a', 0x308, 0xE4}, {'e', 0x308, 0xEB}, {'i', 0x308, 0xEF}, {'o', 0x308, 0xF6},
    {'u', 0x308, 0xFC}, {'y', 0x308, 0xFF}, {'A', 0x30A, 0xC5}, {'a', 0x30A, 0xE5},
    {'C', 0x327, 0xC7}, {'c', 0x327, 0xE7}, {'S', 0x30C, 0x8A}, {'s', 0x30C, 0x9A},
    {'Z', 0x30C, 0x8E}, {'z', 0x30C, 0x9E},
};

// Collects code points as Windows-1252 bytes.
class Cp1252Out {
  public:
    Cp1252Out(std::string& out, long& unmapped) : out_(out), unmapped_(unmapped) {}

    void put(uint32_t cp) {
        if (isCombining(cp)) {
            mark(cp);
            return;
        }
        int code = cp1252Code(cp);
        if (code < 0) {
            out_ += '?';
            ++unmapped_;
            baseAt_ = std::string::npos;
        } else {
            out_ += static_cast<char>(code);
            baseAt_ = cp < 0x80 ? out_.size() - 1 : std::string::npos;
        }
    }
    // An ASCII character, which a mark after it may still compose with.
    void ascii(char c) {
        out_ += c;
        baseAt_ = out_.size() - 1;
    }
    // A byte that is already a Windows-1252 character.
    void raw(char c) {
        out_ += c;
        baseAt_ = std::string::npos;
    }

  private:
    // A mark composes with the plain character before it, or makes it one without a form.
    void mark(uint32_t cp) {
        if (baseAt_ == std::string::npos) {
            // A mark in front of everything stands for a character we cannot show; a
            // further mark on a letter that already took one is dropped.
            if (out_.empty()) {
                out_ += '?';
                ++unmapped_;
            }
            return;
        }
        char base = out_[baseAt_];
        size_t at = baseAt_;
        baseAt_ = std::string::npos;
        for (const auto& c : kComposed) {
            if (c.base == base && c.mark == cp) {
                out_[at] = static_cast<char>(c.code);
                return;
            }
        }
        // Ligature halves join two letters and change neither.
        if (cp >= 0xFE20) return;
        out_[at] = '?';
        ++unmapped_;
    }

    std::string& out_;
    long& unmapped_;
    size_t baseAt_ = std::string::npos; // the plain character a mark may still go on
};

// Decodes one UTF-8 sequence at i; valid is false for a byte that starts no valid
// sequence (the caller keeps it as the Windows-1252 character it is, since such files
// are mostly ANSI files with a wrong label).
uint32_t utf8At(std::string_view s, size_t& i, bool& valid) {
    unsigned char u = static_cast<unsigned char>(s[i]);
    valid = true;
    if (u < 0x80) {
        ++i;
        return u;
    }
    int n = (u & 0xE0) == 0xC0 ? 1 : (u & 0xF0) == 0xE0 ? 2 : (u & 0xF8) == 0xF0 ? 3 : 0;
    if (n > 0 && i + static_cast<size_t>(n) < s.size()) {
        uint32_t cp = u & (0x3Fu >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            unsigned char c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (ok && cp >= kMin[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            i += static_cast<size_t>(n) + 1;
            return cp;
        }
    }
    valid = false;
    ++i;
    return u;
}

std::string upperAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// The value of the header's CHAR line in 8-bit text, empty when the header has none.
std::string declaredCharset(std::string_view head) {
    size_t i = 0;
    bool first = true;
    while (i < head.size()) {
        size_t e = head.find_first_of("\r\n", i);
        if (e == std::string_view::npos) e = head.size();
        std::string line = trim(head.substr(i, e - i));
        i = e + 1;
        if (line.empty()) continue;
        if (!first && line[0] == '0') break; // the header has ended
        first = false;
        if (line.size() > 6 && line[0] == '1') {
            std::string rest = trim(line.substr(1));
            if (upperAscii(rest.substr(0, 5)) == "CHAR " || upperAscii(rest) == "CHAR")
                return trim(rest.substr(std::min<size_t>(4, rest.size())));
        }
    }
    return "";
}

} // namespace

GedcomCharset charsetFromName(std::string_view value, bool& known) {
    std::string v = upperAscii(trim(value));
    known = true;
    if (v == "ANSEL") return GedcomCharset::Ansel;
    if (v == "UTF-8" || v == "UTF8") return GedcomCharset::Utf8;
    if (v == "UNICODE" || v == "UTF-16" || v == "UTF16" || v == "UTF-16LE")
        return GedcomCharset::Utf16LE;
    if (v == "UTF-16BE") return GedcomCharset::Utf16BE;
    known = v == "ANSI" || v == "ASCII" || v == "WINDOWS-1252" || v == "CP1252" ||
            v == "ISO-8859-1" || v == "LATIN1" || v == "IBM WINDOWS";
    return GedcomCharset::Ansi;
}

GedcomCharset detectGedcomCharset(std::string_view head, size_t& markLen) {
    markLen = 0;
    auto byte = [&](size_t i) {
        return i < head.size() ? static_cast<unsigned char>(head[i]) : -1;
    };
    if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        markLen = 3;
        return GedcomCharset::Utf8;
    }
    if (byte(0) == 0xFF && byte(1) == 0xFE) {
        markLen = 2;
        return GedcomCharset::Utf16LE;
    }
    if (byte(0) == 0xFE && byte(1) == 0xFF) {
        markLen = 2;
        return GedcomCharset::Utf16BE;
    }
    if (byte(0) > 0 && byte(1) == 0) return GedcomCharset::Utf16LE;
    if (byte(0) == 0 && byte(1) > 0) return GedcomCharset::Utf16BE;
    std::string name = declaredCharset(head);
    bool known = false;
    if (!name.empty()) {
        GedcomCharset cs = charsetFromName(name, known);
        // A UTF-16 name in a file of single bytes can only be a wrong label.
        if (cs != GedcomCharset::Utf16LE && cs != GedcomCharset::Utf16BE) return cs;
    }
    bool multi = false;
    for (size_t i = 0; i < head.size();) {
        bool valid;
        size_t at = i;
        utf8At(head, i, valid);
        // A sequence cut by the end of the sample says nothing either way.
        if (!valid && head.size() - at > 3) return GedcomCharset::Ansi;
        if (valid && i - at > 1) multi = true;
    }
    return multi ? GedcomCharset::Utf8 : GedcomCharset::Ansi;
}

std::string gedcomTextToCp1252(GedcomCharset cs, std::string_view bytes, long& unmapped) {
    std::string out;
    gedcomTextToCp1252(cs, bytes, unmapped, out);
    return out;
}

void gedcomTextToCp1252(GedcomCharset cs, std::string_view bytes, long& unmapped,
                        std::string& out) {
    out.clear();
    bool plain = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) plain = false;
    if (plain || cs == GedcomCharset::Ansi) {
        out.assign(bytes);
        return;
    }
    out.reserve(bytes.size());
    Cp1252Out put(out, unmapped);
    if (cs == GedcomCharset::Ansel) {
        std::vector<uint32_t> marks;
        for (char ch : bytes) {
            unsigned char u = static_cast<unsigned char>(ch);
            if (u >= 0xE0 && u <= 0xFE && kAnselMarks[u - 0xE0] != 0) {
                marks.push_back(kAnselMarks[u - 0xE0]);
                continue;
            }
            uint32_t cp = u;
            if (u >= 0xA1 && u <= 0xC8)
                cp = kAnselHigh[u - 0xA1];
            else if (u == 0xCD)
                cp = 'e';
            else if (u == 0xCE)
                cp = 'o';
            else if (u == 0xCF)
                cp = 0x00DF;
            else if (u >= 0x80)
                cp = 0xFFFD;
            if (cp == 0) cp = 0xFFFD;
            put.put(cp);
            for (uint32_t m : marks)
                put.put(m);
            marks.clear();
        }
        for (uint32_t m : marks)
            put.put(m);
        return;
    }
    // UTF-8 (UTF-16 lines arrive here already as UTF-8).
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            put.ascii(bytes[i++]);
            continue;
        }
        bool valid;
        size_t at = i;
        uint32_t cp = utf8At(bytes, i, valid);
        if (valid)
            put.put(cp);
        else
            put.raw(bytes[at]);
    }
}

// ---- the line source -------------------------------------------------------------------

namespace {
constexpr size_t kBlock = 1 << 16;

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

void GedcomLineSource::start(int fn, long long pos, GedcomCharset cs) {
    fn_ = fn;
    size_ = lof(fn);
    buf_.clear();
    cur_ = 0;
    bufPos_ = std::max(0LL, pos - 1);
    cs_ = cs;
    unmapped_ = 0;
    if (pos <= 1) {
        fill();
        size_t mark = 0;
        cs_ = detectGedcomCharset(buf_, mark);
        cur_ = mark;
    }
}

bool GedcomLineSource::fill() {
    long long at = bufPos_ + static_cast<long long>(buf_.size());
    if (at >= size_) return false;
    if (cur_ > 0) {
        buf_.erase(0, cur_);
        bufPos_ += static_cast<long long>(cur_);
        cur_ = 0;
        at = bufPos_ + static_cast<long long>(buf_.size());
    }
    size_t n = static_cast<size_t>(std::min<long long>(kBlock, size_ - at));
    buf_ += getBytes(fn_, at + 1, n);
    return true;
}

bool GedcomLineSource::atEnd() const {
    return bufPos_ + static_cast<long long>(cur_) >= size_;
}

uint32_t GedcomLineSource::unitAt(size_t i) const {
    auto b0 = static_cast<unsigned char>(buf_[i]);
    auto b1 = static_cast<unsigned char>(buf_[i + 1]);
    return cs_ == GedcomCharset::Utf16LE ? (b1 << 8 | b0) : (b0 << 8 | b1);
}

namespace {

// The first CR or LF of buf from i, npos when there is none; plain tells whether every
// byte before it is ASCII. Eight bytes at a time: a word with no byte below 14 and none
// above 127 holds neither a line end nor a byte to convert.
size_t lineEnd(const std::string& buf, size_t i, bool& plain) {
    const char* p = buf.data();
    const size_t n = buf.size();
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    plain = true;
    while (i + 8 <= n) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        const uint64_t m = ((w - 14 * kOnes) | w) & kHigh;
        if (!m) {
            i += 8;
            continue;
        }
        if constexpr (std::endian::native != std::endian::little) break;
        // The lowest byte flagged is the first one below 14 or above 127 (a borrow only
        // flags bytes above it).
        i += static_cast<size_t>(std::countr_zero(m) / 8);
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '\r' || c == '\n') return i;
        if (c >= 0x80) plain = false;
        ++i;
    }
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '\r' || c == '\n') return i;
        if (c >= 0x80) plain = false;
    }
    return std::string::npos;
}

} // namespace

bool GedcomLineSource::next(std::string& line) {
    line.clear();
    if (atEnd()) return false;
    if (!wide()) {
        for (;;) {
            bool plain;
            size_t e = lineEnd(buf_, cur_, plain);
            if (e == std::string::npos || (buf_[e] == '\r' && e + 1 == buf_.size())) {
                if (fill()) continue;
                if (e == std::string::npos) e = buf_.size();
            }
            std::string_view raw(buf_.data() + cur_, e - cur_);
            if (!plain)
                gedcomTextToCp1252(cs_, raw, unmapped_, line);
            else
                line.assign(raw);
            cur_ = e;
            if (cur_ < buf_.size()) {
                ++cur_;
                if (buf_[e] == '\r' && cur_ < buf_.size() && buf_[cur_] == '\n') ++cur_;
            }
            return true;
        }
    }
    // UTF-16: split on the units of CR and LF, then decode the line's units.
    for (;;) {
        size_t e = cur_;
        while (e + 1 < buf_.size()) {
            uint32_t u = unitAt(e);
            if (u == '\r' || u == '\n') break;
            e += 2;
        }
        bool found = e + 1 < buf_.size();
        bool crAtEnd = found && unitAt(e) == '\r' && e + 3 >= buf_.size();
        if ((!found || crAtEnd) && fill()) continue;
        std::string utf8;
        for (size_t i = cur_; i + 1 < e + (found ? 0 : 1) && i + 1 < buf_.size(); i += 2) {
            uint32_t u = unitAt(i);
            if (u >= 0xD800 && u < 0xDC00 && i + 3 < buf_.size()) {
                uint32_t lo = unitAt(i + 2);
                if (lo >= 0xDC00 && lo < 0xE000) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                    i += 2;
                }
            }
            if (u >= 0xD800 && u < 0xE000) u = 0xFFFD; // a half pair stands for nothing

            appendUtf8(utf8, u);
        }
        gedcomTextToCp1252(GedcomCharset::Utf8, utf8, unmapped_, line);
        if (!found) {
            cur_ = buf_.size();
        } else {
            bool cr = unitAt(e) == '\r';
            cur_ = e + 2;
            if (cr && cur_ + 1 < buf_.size() && unitAt(cur_) == '\n') cur_ += 2;
        }
        return true;
    }
}

} // namespace kv
