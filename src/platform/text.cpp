// Classic text helpers and the Windows-1252 conversion.
#include "platform/text.h"

#include "platform/errors.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>

namespace kv {

std::string padTo(std::string_view s, size_t n) {
    std::string r(s.substr(0, std::min(s.size(), n)));
    r.resize(n, ' ');
    return r;
}

std::string space(size_t n) { return std::string(n, ' '); }

std::string rtrim(std::string_view s) {
    return std::string(rtrimView(s));
}

std::string_view rtrimView(std::string_view s) {
    // Line buffers are long and mostly blank: their tail is passed eight blanks at a time.
    constexpr uint64_t Blanks = 0x2020202020202020ull;
    size_t e = s.size();
    while (e >= 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + e - 8, 8);
        if (word != Blanks) break;
        e -= 8;
    }
    while (e > 0 && s[e - 1] == ' ') --e;
    return s.substr(0, e);
}

std::string ltrim(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return std::string(s.substr(b));
}

std::string_view trimView(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return rtrimView(s.substr(b));
}

std::string trim(std::string_view s) {
    return std::string(trimView(s));
}

std::string mid(std::string_view s, long start, long len) {
    if (start < 1) start = 1;
    size_t b = static_cast<size_t>(start - 1);
    if (b >= s.size()) return {};
    if (len < 0) return std::string(s.substr(b));
    return std::string(s.substr(b, static_cast<size_t>(len)));
}

std::string left(std::string_view s, long n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, std::min(s.size(), static_cast<size_t>(n))));
}

std::string right(std::string_view s, long n) {
    if (n <= 0) return {};
    size_t k = std::min(s.size(), static_cast<size_t>(n));
    return std::string(s.substr(s.size() - k));
}

long instr(long start, std::string_view s, std::string_view sub) {
    if (start < 1) start = 1;
    size_t b = static_cast<size_t>(start - 1);
    if (b > s.size()) return 0;
    size_t p = s.find(sub, b);
    return p == std::string_view::npos ? 0 : static_cast<long>(p + 1);
}

char ucaseChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 16); // š œ ž
    if (u == 0xFF) return static_cast<char>(0x9F);                             // ÿ
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    return c;
}

static char lcaseChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
    if (u == 0x9F) return static_cast<char>(0xFF);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    return c;
}

std::string ucase(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = ucaseChar(c);
    return r;
}

std::string lcase(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = lcaseChar(c);
    return r;
}

std::string chr(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }

int asc(std::string_view s) { return s.empty() ? 0 : static_cast<unsigned char>(s[0]); }

std::string numText(long long v) { return std::to_string(v); }

double val(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::string digits;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) digits += s[i++];
    bool dot = false, any = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == ' ') continue; // classic Val skips embedded blanks
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
        } else if (c == '.' && !dot) {
            digits += c;
            dot = true;
        } else {
            break;
        }
    }
    if (!any) return 0.0;
    return std::strtod(digits.c_str(), nullptr);
}

long long roundHalfEven(double v) {
    // Values past the range of a long long (and NaN) saturate instead of overflowing.
    constexpr double limit = 9.2e18;
    if (std::isnan(v)) return 0;
    if (v >= limit) return static_cast<long long>(limit);
    if (v <= -limit) return -static_cast<long long>(limit);
    return static_cast<long long>(std::nearbyint(v));
}

int cint(double v) {
    if (std::isnan(v)) throw RunError(ErrOverflow);
    long long r = roundHalfEven(v);
    if (r < -32768 || r > 32767) throw RunError(ErrOverflow);
    return static_cast<int>(r);
}

// Code points of 0x80..0x9F in Windows-1252; 0 where the code is unassigned.
static const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

static void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp1252ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        uint32_t cp = u;
        if (u >= 0x80 && u < 0xA0) cp = kHigh[u - 0x80] ? kHigh[u - 0x80] : u;
        appendUtf8(out, cp);
    }
    return out;
}

std::string utf8ToCp1252(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char u = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t n;
        if (u < 0x80) {
            cp = u;
            n = 1;
        } else if ((u & 0xE0) == 0xC0 && i + 1 < s.size()) {
            cp = ((u & 0x1F) << 6) | (s[i + 1] & 0x3F);
            n = 2;
        } else if ((u & 0xF0) == 0xE0 && i + 2 < s.size()) {
            cp = ((u & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            n = 3;
        } else if ((u & 0xF8) == 0xF0 && i + 3 < s.size()) {
            cp = 0x110000; // outside the code page
            n = 4;
        } else {
            cp = '?';
            n = 1;
        }
        i += n;
        if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) {
            out += static_cast<char>(cp);
            continue;
        }
        int code = cp1252Code(cp);
        out += code < 0 ? '?' : static_cast<char>(code);
    }
    return out;
}

int cp1252Code(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return static_cast<int>(cp);
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] != 0 && kHigh[k] == cp) return 0x80 + k;
    return -1;
}

} // namespace kv
