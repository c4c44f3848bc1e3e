// TEXTSearch. The lower-case retry of "^" folds only the letters A-Z; other characters of
// the pattern are compared as typed.
#include "forms/textsearch.h"

#include "base/nametext.h"
#include "base/state.h"
#include "platform/text.h"

namespace kv {

namespace {

// Positions from which a Soundex comparison is tried: none at or beyond this one (1-based).
constexpr size_t LastSoundexStart = 30;

bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

char lowered(char c) {
    return isCapital(c) ? static_cast<char>(c + 32) : c;
}

std::string soundexOf(const std::string& text) {
    std::string code(4, ' ');
    SoundexCode(text, code);
    return code;
}

// The code's first letter (or its lower-case form) at some place of value from which the
// value's Soundex code agrees with the pattern's in its first `counted` characters.
bool soundexFound(const std::string& value, const std::string& code, size_t counted,
                  size_t patternLength, char letter) {
    for (size_t at = value.find(letter); at != std::string::npos; at = value.find(letter, at + 1)) {
        if (soundexOf(value.substr(at, patternLength)).compare(0, counted, code, 0, counted) == 0)
            return true;
        if (at + 1 >= LastSoundexStart) break;
    }
    return false;
}

bool matches(const std::string& pattern, const std::string& value, bool& negate) {
    size_t at = 0;
    negate = false;
    bool caret = false, significant = false, exact = false, soundex = false;
    if (at < pattern.size() && pattern[at] == '#') negate = true, ++at;
    if (at < pattern.size() && pattern[at] == '^') {
        caret = true, ++at;
        if (at < pattern.size() && pattern[at] == '^') significant = true, ++at;
    }
    if (at < pattern.size() && pattern[at] == '=') exact = true, ++at;
    if (at < pattern.size() && pattern[at] == '~') soundex = true, ++at;
    std::string text = pattern.substr(at);

    if (!soundex) {
        if (exact) return value == text;
        if (value.find(text) != std::string::npos) return true;
        if (!caret || text.empty() || !isCapital(text[0])) return false;
        text[0] = lowered(text[0]);
        return value.find(text) != std::string::npos;
    }
    const std::string code = soundexOf(text);
    if (code.empty() || code[0] == '0' || code[0] == ' ') return false;
    size_t counted = code.size();
    if (significant) {
        const size_t last = code.find_last_not_of('0');
        counted = last == std::string::npos ? 0 : last + 1;
    }
    if (soundexFound(value, code, counted, text.size(), code[0])) return true;
    return caret && isCapital(code[0]) &&
           soundexFound(value, code, counted, text.size(), lowered(code[0]));
}

} // namespace

int TEXTSearch(const std::string& pattern, const std::string& value) {
    bool negate = false;
    const bool found = matches(rtrim(pattern), rtrim(value), negate);
    RetCode = found != negate ? -1 : 0;
    return RetCode;
}

} // namespace kv
