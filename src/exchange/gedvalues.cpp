// GEDCOM value parsers. Dates compare month names with characters 3 to 5 of the month
// table in use (MonthNames, upper-cased for the import).
#include "exchange/gedvalues.h"

#include "base/langtables.h"
#include "base/nametext.h"
#include "base/tables.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cstring>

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

// Month 1 to 12 of a month name (its first three letters, in any case), 0 when it names none.
int monthOf(const std::string& word) {
    if (word.size() < 3) return 0;
    // The first three letters as TranslateName gives them; built here without strings
    // where the capitals table replaces none of them.
    char plain[3];
    bool replaced = false;
    for (size_t i = 0; i < 3; ++i) {
        int c = static_cast<unsigned char>(word[i]);
        if (c == 0) c = 32;
        const int k = static_cast<size_t>(c) <= UcMap.size()
                          ? static_cast<unsigned char>(UcMap[static_cast<size_t>(c - 1)])
                          : 0;
        if (k != 0 && static_cast<size_t>(k) < UcReplace.size()) replaced = true;
        plain[i] = ucaseChar(static_cast<char>(c));
    }
    const std::string translated = replaced ? TranslateName(word.substr(0, 3)) : std::string();
    const std::string_view key =
        replaced ? std::string_view(translated) : rtrimView(std::string_view(plain, 3));
    for (int m = 12; m >= 1; --m) {
        const size_t e = static_cast<size_t>(m) + 1;
        if (e >= MonthNames.size()) continue;
        // Characters 3 to 5 of the name against the key, a byte at a time (short texts).
        const std::string& name = MonthNames[e];
        const size_t length = name.size() > 2 ? std::min<size_t>(name.size() - 2, 3) : 0;
        bool same = length == key.size();
        for (size_t j = 0; same && j < length; ++j)
            same = name[2 + j] == key[j];
        if (same) return m;
    }
    return 0;
}

bool inRange(long year, long month, long day) {
    return year >= 0 && year <= 9999 && month >= 0 && month <= 12 && day >= 0 && day <= 31;
}

// The last day of a month (February 29 when the year is not known).
int lastDay(long month, long year, bool julian) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month != 2) return days[month - 1];
    const bool leap =
        year == 0 || (year % 4 == 0 && (julian || year % 100 != 0 || year % 400 == 0));
    return leap ? 29 : 28;
}

// The pieces of a free date: runs of digits, words (letters with their dots, upper-cased and
// without the dots: "B.C." is "BC"), "/" and "-"; blanks and commas part them.
struct Token {
    enum Kind { Number, Word, Slash, Dot, Dash, Other } kind;
    std::string text;
    long value = 0;
};

// Into out (emptied first; its room is kept from call to call).
void tokensOf(const std::string& t, std::vector<Token>& out) {
    out.clear();
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == ' ' || c == ',' || c == '\t') {
            ++i;
        } else if (IsDigitChar(c)) {
            Token& k = out.emplace_back(Token{Token::Number, ""});
            digitsAt(t, i, k.value);
        } else if (IsLetterChar(c)) {
            Token& k = out.emplace_back(Token{Token::Word, ""});
            while (i < t.size() && (IsLetterChar(t[i]) || t[i] == '.')) {
                if (t[i] != '.') k.text += ucaseChar(t[i]);
                ++i;
            }
        } else {
            out.push_back({c == '/'   ? Token::Slash
                           : c == '.' ? Token::Dot
                           : c == '-' ? Token::Dash
                                      : Token::Other,
                           ""});
            ++i;
        }
    }
}

bool isWord(const std::vector<Token>& t, size_t k, const char* w = nullptr) {
    // Words hold letters only: strcmp compares them whole.
    return k < t.size() && t[k].kind == Token::Word &&
           (w == nullptr || std::strcmp(t[k].text.c_str(), w) == 0);
}
bool isKind(const std::vector<Token>& t, size_t k, Token::Kind kind) {
    return k < t.size() && t[k].kind == kind;
}
bool beforeChrist(const std::vector<Token>& t, size_t k) {
    return isWord(t, k, "BC") || isWord(t, k, "BCE");
}

struct FreeDate {
    long day = 0, month = 0, year = 0;
    bool dual = false, bc = false;
};

// Three numbers parted by sep at token k.
bool threeNumbers(const std::vector<Token>& t, size_t k, Token::Kind sep) {
    return isKind(t, k, Token::Number) && isKind(t, k + 1, sep) &&
           isKind(t, k + 2, Token::Number) && isKind(t, k + 3, sep) &&
           isKind(t, k + 4, Token::Number);
}

// One date at token k: day month year, month day year, month year, year, m/d/yyyy
// (d/m/yyyy when the first number cannot be a month), d.m.yyyy, a dual year ("1699/00") and
// B.C.; false when the tokens there are no date (an unknown month word, a day without a
// month).
bool dateAt(const std::vector<Token>& t, size_t& k, FreeDate& d) {
    const bool slashes = threeNumbers(t, k, Token::Slash);
    if (slashes || threeNumbers(t, k, Token::Dot)) {
        const long a = t[k].value, b = t[k + 2].value;
        const bool monthFirst = slashes && a <= 12;
        d.month = monthFirst ? a : b;
        d.day = monthFirst ? b : a;
        d.year = t[k + 4].value;
        k += 5;
        return d.month != 0;
    }
    if (isKind(t, k, Token::Number)) {
        const long a = t[k].value;
        ++k;
        if (isWord(t, k) && !beforeChrist(t, k)) {
            d.month = monthOf(t[k].text);
            // A word after a number that names no month: a range's word ends the date.
            if (d.month == 0) {
                if (!isWord(t, k, "AND") && !isWord(t, k, "TO")) return false;
                d.year = a;
                return true;
            }
            d.day = a;
            ++k;
            if (isKind(t, k, Token::Number)) d.year = t[k++].value;
        } else if (isKind(t, k, Token::Number)) {
            return false; // a day without its month
        } else {
            d.year = a;
        }
    } else if (isWord(t, k)) {
        d.month = monthOf(t[k].text);
        if (d.month == 0) return false;
        ++k;
        // "Jan 12, 1900": the day after the month.
        if (isKind(t, k, Token::Number) && isKind(t, k + 1, Token::Number)) d.day = t[k++].value;
        if (isKind(t, k, Token::Number)) d.year = t[k++].value;
    } else {
        return false;
    }
    if (isKind(t, k, Token::Slash) && isKind(t, k + 1, Token::Number)) {
        d.dual = true;
        k += 2;
    }
    if (beforeChrist(t, k)) {
        d.bc = true;
        ++k;
    }
    return true;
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

bool ParseGedcomDate(const std::string& text, int& year, int& monthDay, char& mark, int dialect,
                     DateLoss* loss) {
    if (loss) *loss = DateLoss::None;
    std::string t = trim(text);
    monthDay = 0;
    if (t.empty()) return true;

    if (dialect == kPAFV20 || dialect == kQRKV1) {
        Fixed f = parseFixed(t, year, monthDay, mark);
        if (f != Fixed::NotFixed) return f == Fixed::Read;
        // Not eight digits: a free date written by another program.
    }

    DateLoss none;
    DateLoss& why = loss ? *loss : none;
    why = DateLoss::None;
    // Calendar escapes, before any date of the text: Gregorian and Julian dates read as
    // they stand, other calendars are refused.
    std::string body;
    bool julian = false;
    if (t.find('@') == std::string::npos) body = t;
    for (size_t i = body.empty() ? 0 : t.size(); i < t.size();) {
        if (t.compare(i, 2, "@#") == 0) {
            const size_t close = t.find('@', i + 2);
            if (close == std::string::npos) {
                why = DateLoss::Refused;
                return false;
            }
            const std::string cal = ucase(trim(t.substr(i + 2, close - i - 2)));
            if (cal == "DJULIAN") {
                julian = true;
            } else if (cal != "DGREGORIAN") {
                why = DateLoss::Calendar;
                return false;
            }
            body += ' ';
            i = close + 1;
        } else {
            body += t[i++];
        }
    }
    // A phrase in brackets is no date.
    const size_t open = body.find('(');
    const bool phrase = open != std::string::npos;
    if (phrase) body.resize(open);
    thread_local std::vector<Token> tok;
    tokensOf(body, tok);
    if (tok.empty()) {
        if (!phrase) return true;
        why = DateLoss::Phrase;
        return false;
    }

    size_t k = 0;
    char mk = ' ';
    const char* rangeEnd = nullptr;
    if (isWord(tok, 0)) {
        const std::string& w = tok[0].text;
        if (w == "UNKNOWN") {
            why = DateLoss::Unknown;
            return false;
        }
        if (w == "BET" || w == "BETWEEN") {
            rangeEnd = "AND";
        } else if (w == "FROM") {
            rangeEnd = "TO";
        }
        if (rangeEnd || w == "TO" || w == "EST" || w == "CAL" ||
            (w.size() >= 2 && (w.compare(0, 2, "AB") == 0 || w.compare(0, 2, "AF") == 0 ||
                               w.compare(0, 2, "BE") == 0))) {
            mk = 'A';
            k = 1;
        } else if (w == "INT") {
            k = 1;
        }
    }
    FreeDate d;
    if (!dateAt(tok, k, d)) {
        why = DateLoss::Refused;
        return false;
    }
    if (d.bc) {
        why = DateLoss::BeforeChrist;
        return false;
    }
    if (!inRange(d.year, d.month, d.day) ||
        (d.month > 0 && d.day > lastDay(d.month, d.year, julian))) {
        why = DateLoss::Refused;
        return false;
    }
    bool range = false;
    if (rangeEnd && isWord(tok, k, rangeEnd)) {
        FreeDate end;
        size_t e = k + 1;
        if (dateAt(tok, e, end)) {
            range = true;
            k = e;
        }
    }
    if (range)
        why = DateLoss::Range;
    else if (d.dual)
        why = DateLoss::DualYear;
    else if (k < tok.size())
        why = DateLoss::Cut;
    else if (phrase)
        why = DateLoss::Phrase;
    else if (julian)
        why = DateLoss::Julian;
    if (d.year > 0) year = static_cast<int>(d.year);
    monthDay = static_cast<int>(d.month * 100 + d.day);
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

bool SplitGedcomName(const std::string& text, std::string& surname, std::string& given) {
    // Kept from name to name, so that their storage is kept.
    static std::string sur, giv;
    splitNameParts(text, sur, giv);
    surname = padTo(sur, 20);
    given = padTo(giv, 30);
    return sur.size() > 20 || giv.size() > 30;
}

void splitNameParts(const std::string& text, std::string& sur, std::string& giv) {
    sur.clear();
    giv.clear();
    const std::string_view t = rtrimView(text);
    const size_t slash = t.find('/');
    if (t.empty()) {
    } else if (slash != std::string_view::npos) {
        giv = trimView(t.substr(0, slash));
        const size_t close = t.find('/', slash + 1);
        sur = trimView(t.substr(
            slash + 1, close == std::string_view::npos ? std::string_view::npos : close - slash - 1));
    } else {
        const size_t comma = t.find(',');
        if (comma != std::string_view::npos) {
            // Given names need two characters after the comma (position c + 1 below L).
            if (comma > 0) sur = trimView(t.substr(0, comma));
            if (comma + 2 < t.size()) giv = trimView(t.substr(comma + 1));
        } else if (t.size() > 1) {
            giv = trimView(t);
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
