// GEDCOM value parsers. Dates compare month names with characters 3 to 5 of the month
// table in use (MonthNames, upper-cased for the import).
#include "exchange/gedvalues.h"

#include "base/langtables.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/texthelp.h"

namespace kv {

namespace {

constexpr int kPAFV20 = 3;
constexpr int kQRKV1 = 4;

// The run of digits at i (from 0), its value capped above the 16-bit range.
bool digitsAt(const std::string& s, size_t& i, long& value) {
    size_t start = i;
    value = 0;
    while (i < s.size() && IsDigitChar(s[i])) {
        if (value < 1000000) value = value * 10 + (s[i] - '0');
        ++i;
    }
    return i > start;
}

void skipBlanks(const std::string& s, size_t& i) {
    while (i < s.size() && s[i] == ' ')
        ++i;
}

std::string lettersAt(const std::string& s, size_t& i) {
    size_t start = i;
    while (i < s.size() && IsLetterChar(s[i]))
        ++i;
    return s.substr(start, i - start);
}

// Month 1 to 12 of a month name, 0 when it names none.
int monthOf(const std::string& word) {
    std::string key = TranslateName(word.substr(0, 3));
    for (int m = 12; m >= 1; --m) {
        size_t e = static_cast<size_t>(m) + 1;
        if (e < MonthNames.size() && mid(MonthNames[e], 3, 3) == key) return m;
    }
    return 0;
}

bool inRange(long year, long month, long day) {
    return year >= 0 && year <= 9999 && month >= 0 && month <= 12 && day >= 0 && day <= 31;
}

// The words in front of a date that make it uncertain, and those that start a range.
bool qualifierWord(const std::string& w, bool& range) {
    range = w == "BET" || w == "FROM" || w == "TO";
    if (range) return true;
    if (w.size() >= 2 &&
        (w.compare(0, 2, "AB") == 0 || w.compare(0, 2, "AF") == 0 || w.compare(0, 2, "BE") == 0))
        return true;
    return w == "EST" || w == "CAL";
}

enum class Fixed { NotFixed, Refused, Read };

// Eight digits (from character 7 after a leading "D") and the mark after them.
Fixed parseFixed(const std::string& text, int& year, int& monthDay, char& mark) {
    size_t at = text[0] == 'D' ? 6 : 0;
    if (text.size() < at + 8) return Fixed::NotFixed;
    for (size_t k = at; k < at + 8; ++k)
        if (!IsDigitChar(text[k])) return Fixed::NotFixed;
    long y = std::stol(text.substr(at, 4));
    long m = std::stol(text.substr(at + 4, 2));
    long d = std::stol(text.substr(at + 6, 2));
    if (!inRange(y, m, d)) return Fixed::Refused;
    year = static_cast<int>(y);
    monthDay = static_cast<int>(m * 100 + d);
    mark = at + 8 < text.size() ? text[at + 8] : ' ';
    return Fixed::Read;
}

} // namespace

bool IsDigitChar(char c) {
    return c > '/' && c < ':';
}
bool IsLetterChar(char c) {
    return (c > '@' && c < '[') || (c > '`' && c < '{');
}

bool ParseGedcomDate(const std::string& text, int& year, int& monthDay, char& mark, int dialect) {
    std::string t = rtrim(text);
    monthDay = 0;
    if (t.empty()) return true;

    if (dialect == kPAFV20 || dialect == kQRKV1) {
        Fixed f = parseFixed(t, year, monthDay, mark);
        if (f != Fixed::NotFixed) return f == Fixed::Read;
        // Not eight digits: a free date written by another program.
    }

    size_t i = 0;
    skipBlanks(t, i);
    // A calendar escape: Gregorian and Julian dates read as they stand, others are refused.
    if (t.compare(i, 3, "@#D") == 0) {
        size_t close = t.find('@', i + 3);
        if (close == std::string::npos) return false;
        std::string cal = trim(t.substr(i + 3, close - i - 3));
        if (cal != "GREGORIAN" && cal != "JULIAN") return false;
        i = close + 1;
        skipBlanks(t, i);
    }
    char mk = ' ';
    size_t wordEnd = i;
    std::string word = lettersAt(t, wordEnd);
    bool range = false;
    if (!word.empty() && qualifierWord(word, range)) {
        mk = 'A';
        i = wordEnd;
        skipBlanks(t, i);
    } else if (word == "INT") {
        i = wordEnd;
        skipBlanks(t, i);
    }

    long day = 0, month = 0, yr = 0;
    size_t p = i;
    long first = 0, second = 0, third = 0;
    bool numeric = digitsAt(t, p, first) && p < t.size() && t[p] == '/';
    if (numeric) {
        ++p;
        numeric = digitsAt(t, p, second) && p < t.size() && t[p] == '/';
    }
    if (numeric) {
        ++p;
        numeric = digitsAt(t, p, third);
    }
    if (numeric) {
        // m/d/yyyy, or d/m/yyyy when the first number cannot be a month.
        month = first <= 12 ? first : second;
        day = first <= 12 ? second : first;
        yr = third;
        if (!inRange(yr, month, day) || month == 0) return false;
    } else {
        bool hasDay = digitsAt(t, i, day);
        if (hasDay) skipBlanks(t, i);
        std::string name = lettersAt(t, i);
        bool stop = false;
        if (!name.empty()) {
            month = monthOf(name);
            // A word after a number that names no month ends the date ("1900 AND 1910").
            stop = month == 0 && hasDay;
            skipBlanks(t, i);
        }
        if (!stop) digitsAt(t, i, yr);
        if (month == 0 && yr == 0) {
            yr = day;
            day = 0;
        }
        if (!inRange(yr, month, day)) return false;
    }
    if (yr > 0) year = static_cast<int>(yr);
    monthDay = static_cast<int>(month * 100 + day);
    mark = mk;
    return true;
}

bool ParseGedcomTime(const std::string& text, int& hhmm) {
    std::string t = rtrim(text);
    hhmm = 0;
    if (t.empty()) return true;
    double hours, minutes = 0;
    long p = instr(t, ":");
    if (p > 0) {
        hours = val(t.substr(0, static_cast<size_t>(p - 1)));
        if (static_cast<size_t>(p) < t.size()) minutes = val(t.substr(static_cast<size_t>(p)));
    } else {
        double v = val(t);
        hours = static_cast<long long>(v) / 100;
        minutes = static_cast<long long>(v) % 100;
    }
    long h = static_cast<long>(hours), m = static_cast<long>(minutes);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return false;
    hhmm = static_cast<int>(h * 100 + m);
    return true;
}

void SplitGedcomName(const std::string& text, std::string& surname, std::string& given) {
    std::string sur, giv;
    splitNameParts(text, sur, giv);
    surname = padTo(sur, 20);
    given = padTo(giv, 30);
}

void splitNameParts(const std::string& text, std::string& sur, std::string& giv) {
    sur.clear();
    giv.clear();
    std::string t = rtrim(text);
    size_t slash = t.find('/');
    if (t.empty()) {
    } else if (slash != std::string::npos) {
        giv = trim(t.substr(0, slash));
        size_t close = t.find('/', slash + 1);
        sur = trim(t.substr(slash + 1,
                            close == std::string::npos ? std::string::npos : close - slash - 1));
    } else {
        size_t comma = t.find(',');
        if (comma != std::string::npos) {
            // Given names need two characters after the comma (position c + 1 below L).
            if (comma > 0) sur = trim(t.substr(0, comma));
            if (comma + 2 < t.size()) giv = trim(t.substr(comma + 1));
        } else if (t.size() > 1) {
            giv = trim(t);
        }
    }
    for (char& c : sur)
        if (c == '_') c = ' ';
}

void parsePhoneParts(const std::string& text, int& area, int& exchange, int& number) {
    int* parts[3] = {&area, &exchange, &number};
    area = exchange = number = 0;
    size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        while (i < text.size() && !IsDigitChar(text[i]))
            ++i;
        long v = 0;
        if (!digitsAt(text, i, v)) break;
        if (v < 32767) *parts[k] = static_cast<int>(v);
    }
}

void ParsePhoneNumber(const std::string& text) {
    parsePhoneParts(text, AddrShortBuf.AreaCode, AddrShortBuf.Exchange, AddrShortBuf.Number);
}

} // namespace kv
