// Relationship words. The text is laid out the classic way: pieces are written over fixed
// widths into a 50-character buffer of blanks, each next piece starting at the first pair
// of blanks (a single blank inside a removed cousin line) after the last, and the result
// runs to the first blank of the first pair of blanks.
#include "relations/relwords.h"

#include "base/state.h"
#include "base/tables.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

namespace {

constexpr long BufLen = 50;
constexpr int NumberWidth = 3, RemovalWidth = 4;
constexpr int ShortWidth = 3, LongWidth = 12;

// Rows of the word table.
constexpr int RowNone = 1, RowSelf = 2, RowParent = 3, RowChild = 6, RowSibling = 9;
constexpr int RowUncle = 12, RowNephew = 15, RowCousin = 18, RowGrand = 20, RowGreat = 22;
constexpr int RowRemoved = 24, RowLatinUp = 25, RowLatinDown = 28;
constexpr int RowNeutralParent = 31, RowNeutralLatinUp = 32, RowNeutralChild = 33;
constexpr int RowNeutralLatinDown = 34;

class Layout {
  public:
    Layout(const std::vector<std::string>& table, bool longForm) : table_(table), long_(longForm) {}

    void number(int n, int width = NumberWidth, bool singleBlank = false) {
        put(left(numText(n), 3), width, singleBlank);
    }
    // A word from the short (3 characters from column 3) or long column (12 from column 6).
    void word(int row, bool longColumn, bool singleBlank = false) {
        std::string text;
        if (row >= 1 && row < static_cast<int>(table_.size()))
            text = longColumn ? mid(table_[static_cast<size_t>(row)], 6, LongWidth)
                              : mid(table_[static_cast<size_t>(row)], 3, ShortWidth);
        put(text, longColumn ? LongWidth : ShortWidth, singleBlank);
    }
    std::string result() const {
        long p = instr(buf_, "  ");
        return p == 0 ? std::string() : left(buf_, p);
    }

  private:
    void put(const std::string& text, int width, bool singleBlank) {
        // No pair of blanks was left after the last piece: nothing more fits.
        if (pos_ < 1 || pos_ > BufLen) return;
        std::string piece = padTo(text, static_cast<size_t>(width));
        for (size_t i = 0; i < piece.size() && pos_ - 1 + static_cast<long>(i) < BufLen; ++i)
            buf_[static_cast<size_t>(pos_ - 1) + i] = piece[i];
        long next = instr(pos_, buf_, singleBlank ? " " : "  ");
        pos_ = next == 0 ? 0 : next + (long_ ? 1 : 0);
    }

    const std::vector<std::string>& table_;
    bool long_;
    std::string buf_ = std::string(BufLen, ' ');
    long pos_ = 1;
};

int sexIndex(const std::string& sex) {
    std::string s = padTo(sex, 1);
    for (int k = 1; k <= 2; ++k)
        if (k < static_cast<int>(GenderCodes.size()) && padTo(GenderCodes[k], 1) == s) return k - 1;
    return 2;
}

} // namespace

std::string RelationshipText(const std::string& form, const std::string& sex, int A, int B,
                             const std::vector<std::string>& table) {
    const std::string f = rtrim(ucase(form));
    const bool shortForm = f == "S", longForm = f == "L";
    // Prefix pieces come from the short column except in the long form; the main word
    // from the long column except in the short form.
    const bool prefixLong = longForm, mainLong = !shortForm;
    const int style = SysState.RelStyleBits & 3;
    const bool latin = (style & 2) != 0, civilCount = style != 0;
    const int si = sexIndex(sex), g = si == 1 ? 1 : 0;
    const bool neutral = longForm && padTo(ucase(sex), 1) == "X";

    Layout out(table, longForm);

    enum class Line { None, Self, Down, Up, Sibling, Nephew, Uncle, Cousin } line;
    int main = RowNone, n = 0, suffix = 0;
    if (B < A || A > 0)
        line = Line::None;
    else if (A == 0 && B == 0)
        line = Line::Self;
    else if (A == 0)
        line = Line::Down;
    else if (A == B)
        line = Line::Up;
    else if (A == -1 && B == 0)
        line = Line::Sibling;
    else if (A == -1)
        line = Line::Nephew;
    else if (B == A + 1)
        line = Line::Uncle;
    else
        line = Line::Cousin;

    switch (line) {
    case Line::None:
        main = RowNone;
        break;
    case Line::Self:
        main = RowSelf;
        break;
    case Line::Down:
        n = B;
        main = neutral ? (latin && n >= 2 ? RowNeutralLatinDown : RowNeutralChild)
                       : (latin && n >= 2 ? RowLatinDown + si : RowChild + si);
        break;
    case Line::Up:
        n = -A;
        main = neutral ? (latin && n >= 2 ? RowNeutralLatinUp : RowNeutralParent)
                       : (latin && n >= 2 ? RowLatinUp + si : RowParent + si);
        break;
    case Line::Sibling:
        n = 1;
        main = RowSibling + si;
        break;
    case Line::Nephew:
        n = B;
        main = RowNephew + si;
        suffix = RowLatinDown + si;
        break;
    case Line::Uncle:
        n = -A - 1;
        main = RowUncle + si;
        suffix = RowLatinUp + si;
        break;
    case Line::Cousin: {
        const int g1 = -A, g2 = B - A;
        const int degree = civilCount ? g1 + g2 - 3 : std::min(g1, g2) - 1;
        const int removal = std::abs(B);
        out.number(degree);
        if (!civilCount && removal > 0) {
            out.word(RowCousin + g, prefixLong, true);
            out.number(removal, RemovalWidth, true);
            out.word(RowRemoved, prefixLong);
        } else {
            out.word(RowCousin + g, mainLong);
        }
        return out.result();
    }
    }

    if (line == Line::None || line == Line::Self) {
        out.word(main, mainLong);
    } else if (latin) {
        if (n >= 3) out.number(n - 1);
        out.word(main, mainLong);
        if (suffix != 0 && n >= 2) out.word(suffix, mainLong);
    } else {
        if (longForm && n >= 4) out.number(n - 2);
        if (n >= 3) out.word(RowGreat + g, prefixLong);
        if (!longForm && n >= 4) out.number(n - 2);
        if (n >= 2) out.word(RowGrand + g, prefixLong);
        out.word(main, mainLong);
    }
    return out.result();
}

} // namespace kv
