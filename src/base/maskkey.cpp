// MaskKey. The masked kinds (date, time, telephone) type over the text in place, one
// character per mask position, with the caret jumping over the mask's fixed characters; the
// other kinds insert at the caret in place of the selection. Backspace only moves the caret.
// A typed character is inserted as typed; only a key (not a character) navigates.
#include "base/maskkey.h"

#include "base/dates.h"

#include <algorithm>

namespace kv {

namespace {

const std::string kTimeMask = "99:99";
const std::string kPhoneMask = "(999) 999-9999";

// A mask character that a typed character may stand on; the others are fixed separators.
bool isPlaceholder(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c >= 160;
}
bool isDigit(int v) {
    return v >= '0' && v <= '9';
}
bool isUpper(int v) {
    return v >= 'A' && v <= 'Z';
}
bool isLower(int v) {
    return v >= 'a' && v <= 'z';
}

bool isMasked(int kind) {
    return kind == EditDate || kind == EditTime || kind == EditPhone;
}

const std::string& maskOf(int kind) {
    if (kind == EditTime) return kTimeMask;
    if (kind == EditPhone) return kPhoneMask;
    return DateMask;
}

// Types v over the masked field. Returns with the key consumed in every case.
void typeOverMask(int v, int kind, int& caret, std::string& text) {
    const std::string& mask = maskOf(kind);
    const long len = static_cast<long>(mask.size());
    if (caret == len) return;
    if (caret > len) {
        // A text longer than its mask: the caret only moves on.
        if (caret < static_cast<long>(text.size())) ++caret;
        return;
    }
    if (v != ' ') {
        if (isLower(v)) v -= 32;
        const unsigned char mc = static_cast<unsigned char>(mask[caret]);
        const bool monthPos = kind == EditDate && mc == 'M' && MonthNamePos > 0;
        if (monthPos ? !isUpper(v) : !(isPlaceholder(mc) && isDigit(v))) return;
        const std::string before = text;
        // A text shorter than its mask gets the mask's separators and blanks, so that every
        // position a key can write exists.
        for (long i = static_cast<long>(text.size()); i < len; ++i)
            text += isPlaceholder(static_cast<unsigned char>(mask[i])) ? ' ' : mask[i];
        text[caret] = static_cast<char>(v);
        const long pos = caret + 1;
        if (kind == EditDate && MonthNamePos > 0 && pos >= MonthNamePos &&
            pos <= MonthNamePos + 2) {
            const std::string typed = text.substr(MonthNamePos - 1, pos - MonthNamePos + 1);
            int found = 0;
            for (int m = 1; m <= 12 && !found; ++m)
                if (MonthAbbrevs[m].compare(0, typed.size(), typed) == 0) found = m;
            if (!found) {
                text = before;
                return;
            }
            text.replace(MonthNamePos - 1, 3, MonthAbbrevs[found].substr(0, 3));
        }
    }
    ++caret;
    while (caret < len && !isPlaceholder(static_cast<unsigned char>(mask[caret])))
        ++caret;
}

} // namespace

void MaskKey(int& key, int shift, int kind, int& caret, int& selLength, std::string& text,
             bool typedChar) {
    int v = key;
    if (caret < 0) caret = 0;
    if (selLength < 0) selLength = 0;
    if (!typedChar) {
        // Numpad digits type their digit; numpad operators and function keys produce no
        // character, though their codes are those of lower-case letters.
        if (v >= 96 && v <= 105) {
            v -= 48;
        } else if (v >= 106 && v <= 135) {
            key = 0;
            return;
        }
    }
    const bool masked = isMasked(kind);

    // Only keys navigate: the typed characters % & ' ( and . share the codes of Left, Up,
    // Right, Down and Delete and are taken as characters.
    if (!typedChar) {
        if (v == 37 || v == 39) return; // Left, Right: the control moves the caret
        if (v == 38 || v == 40) {       // Up, Down
            key = 0;
            return;
        }
        if (v == 46) { // Delete: the control deletes in the inserting kinds
            if (masked) key = 0;
            return;
        }
    }
    if (v == 8) { // Backspace never deletes
        if (caret > 0) --caret;
        key = 0;
        return;
    }
    if (v < 32) return;
    if (v > 255) { // no character has such a code
        key = 0;
        return;
    }

    if (isUpper(v) && (shift & 1) == 0 && kind != EditCapitals) v += 32;
    if (kind == EditCapitals && !(isUpper(v) || v == ' ')) {
        key = 0;
        return;
    }
    if ((kind == EditNumber || kind == EditPhone) && !isDigit(v)) {
        key = 0;
        return;
    }
    if (kind == EditDate && !(isDigit(v) || isUpper(v) || isLower(v))) {
        key = 0;
        return;
    }
    if (v != ' ' && ((v >= 58 && v <= 64) || (v >= 91 && v <= 96) || (v >= 123 && v <= 159))) {
        key = 0;
        return;
    }

    if (masked) {
        typeOverMask(v, kind, caret, text);
        key = 0;
        return;
    }

    const size_t at = std::min<size_t>(static_cast<size_t>(caret), text.size());
    const size_t after = at + static_cast<size_t>(selLength);
    std::string rest = after < text.size() ? text.substr(after, 255) : std::string();
    text = text.substr(0, at) + static_cast<char>(v) + rest;
    caret = static_cast<int>(at) + 1;
    selLength = 0;
    key = v;
}

int NearestTypingPosition(int kind, int pos) {
    if (!isMasked(kind)) return pos;
    const std::string& mask = maskOf(kind);
    const int len = static_cast<int>(mask.size());
    auto typable = [&](int i) {
        return i >= 0 && i < len && isPlaceholder(static_cast<unsigned char>(mask[i]));
    };
    pos = std::clamp(pos, 0, std::max(0, len - 1));
    if (typable(pos)) return pos;
    for (int d = 1; d <= len; ++d) {
        if (typable(pos + d)) return pos + d; // a tie goes to the right
        if (typable(pos - d)) return pos - d;
    }
    return pos;
}

namespace {

// The number under the positions of the mask that hold the letter part; -1 when none.
int maskPart(const std::string& text, const std::string& mask, char part) {
    int value = -1;
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] != part) continue;
        const char c = i < text.size() ? text[i] : ' ';
        if (value < 0) value = 0;
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
        else if (c != ' ') return -1; // a month name: not checked here
    }
    return value;
}

} // namespace

bool ImpossibleDate(const std::string& text) {
    const int month = maskPart(text, DateMask, 'M'), day = maskPart(text, DateMask, 'D');
    const int year = std::max(0, maskPart(text, DateMask, 'Y'));
    if (DateMask.find("DDD") != std::string::npos) return day > 366;
    if (month > 12) return true;
    if (day <= 0) return false;
    static const int lengths[] = {31, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int most = lengths[std::max(0, month)];
    if (month == 2 && year > 0) {
        const bool leap = year % 4 == 0 && (CalendarKind == 1 || year % 100 != 0 || year % 400 == 0);
        if (!leap) most = 28;
    }
    return day > most;
}

bool ImpossibleTime(const std::string& text) {
    const int hours = maskPart(text, "HH:NN", 'H'), minutes = maskPart(text, "HH:NN", 'N');
    return hours > 23 || minutes > 59;
}

} // namespace kv
