// Substitution of report variables and the placing of heading lines.
#include "output/rptvars.h"

#include "base/msg.h"
#include "base/state.h"
#include "output/pageengine.h"
#include "output/rptdefs.h"
#include "platform/text.h"
#include "store/setupstore.h"

#include <algorithm>

namespace kv {

namespace {

constexpr int MaxPasses = 5;

bool allDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string famFileName() {
    const int i = SysState.SetupIndex;
    if (i >= 1 && i < static_cast<int>(SetupTexts.size())) return rtrim(left(SetupTexts[i], 8));
    return "";
}

// The result being built: a blank line of fixed width with a movable write position.
struct Output {
    std::string text;
    size_t at = 0;
    void put(const std::string& s) {
        for (char c : s) {
            if (at >= text.size()) return;
            text[at++] = c;
        }
    }
};

// What a bracket text becomes: true with the value when it is replaced in this mode.
bool replacement(const std::string& name, int mode, Output& out, bool& moved) {
    moved = false;
    const bool late = mode == 1;
    std::string v;
    if (name == "MVAR") {
        if (!late) return false;
        v = rtrim(MsgValues.Mvar);
    } else if (name.size() == 5 && name.compare(0, 4, "NVAR") == 0 && name[4] >= '1' &&
               name[4] <= '6') {
        if (!late) return false;
        const int32_t n[] = {MsgValues.Nvar1, MsgValues.Nvar2, MsgValues.Nvar3,
                             MsgValues.Nvar4, MsgValues.Nvar5, MsgValues.Nvar6};
        v = numText(n[name[4] - '1']);
    } else if (name == "PAGE") {
        if (!late) return false;
        v = numText(CurPage.PageNo);
    } else if (name == "LINE") {
        if (!late) return false;
        v = numText(CurPage.LineNo);
    } else if (name == "SETUP") {
        if (!late) return false;
        v = rtrim(MsgValues.SetupName);
    } else if (name == "SUBJECT") {
        if (!late) return false;
        v = rtrim(MsgValues.Subject);
    } else if (name == "TITLE") {
        if (!late) return false;
        v = rtrim(SysState.Title);
    } else if (name == "TABNAME") {
        if (!late) return false;
        v = rtrim(MsgValues.TabName);
    } else if (name == "FAMFILE") {
        v = famFileName();
    } else if (name == "FILENAME") {
        v = rtrim(MsgValues.FileName);
    } else if (name == "INDEX") {
        v = rtrim(FileNames[4]);
    } else if (name == "PGMNAME") {
        v = rtrim(MsgValues.PgmName);
    } else if (name == "RPTNAME") {
        v = rtrim(CurReport.Title);
    } else if (name == "DATE") {
        v = padTo(MsgValues.Date, 11);
    } else if (name == "TIME") {
        v = timeOfDayText();
    } else if (name == "PSFX") {
        v = padTo(SysState.ProgSuffix, 4);
    } else if (name == "CHARTID") {
        v = padTo(MsgValues.ChartId, 35);
    } else if (name.size() == 4 && name.compare(0, 3, ".AL") == 0) {
        const int n = name[3] - '0';
        if (n < 1 || n > 5) return false;
        v = n < static_cast<int>(OwnerLines.size()) ? rtrim(OwnerLines[n]) : "";
    } else if (name.compare(0, 3, ".PP") == 0) {
        if (!late) return false;
        const std::string digits = name.substr(3);
        if (!allDigits(digits) || digits.size() > 3) return false;
        const int n = std::stoi(digits);
        if (n < 1 || n > 255) return false;
        out.at = static_cast<size_t>(n - 1);
        moved = true;
        return true;
    } else if (name.compare(0, 3, ".RS") == 0) {
        const std::string rest = name.substr(3);
        const size_t blank = rest.find(' ');
        if (blank == std::string::npos) return false;
        const std::string count = rest.substr(0, blank);
        const std::string fill = ltrim(rest.substr(blank));
        long n = 0;
        if (fill.empty())
            n = 0; // an empty text fills nothing
        else if (count.empty())
            n = CurPage.TextWidth / static_cast<long>(fill.size());
        else
            n = static_cast<long>(val(count));
        const long room = static_cast<long>(out.text.size());
        for (long i = 0; i < n && static_cast<long>(v.size()) < room; ++i)
            v += fill;
    } else if (name.compare(0, 4, ".RV ") == 0) {
        int index = 0;
        FindRptText(trim(name.substr(4)), index);
        if (Found == 0) return false;
        v = NamedTexts[index];
    } else if (name.compare(0, 3, ".RF") == 0) {
        if (name.size() < 5 || name[4] != ' ') return false;
        const char part = name[3];
        if (part != 'A' && part != 'L' && part != 'H') return false;
        int index = 0;
        FindRptField(trim(name.substr(5)), index);
        if (Found == 0) return false;
        v = fieldPart(index, part);
    } else {
        if (!late || name.empty() || name.size() > 8) return false;
        int index = 0;
        FindRptText(name, index);
        if (Found == 0) return false;
        v = NamedTexts[index];
    }
    out.put(v);
    return true;
}

} // namespace

void SubstRptVars(std::string& text, int mode) {
    const int keepFound = Found;
    const size_t length = text.size();
    const size_t width = static_cast<size_t>(std::max(CurPage.TextWidth, 0)) + 50;
    std::string cur = text;
    for (int pass = 0; pass < MaxPasses; ++pass) {
        Output out{std::string(width, ' ')};
        const size_t a = rtrim(cur).size();
        size_t pos = 0;
        int replaced = 0;
        while (pos < a) {
            const size_t open = cur.find('[', pos);
            if (open == std::string::npos || open >= a) break;
            const size_t close = cur.find(']', open);
            if (close == std::string::npos || close >= a) break;
            out.put(cur.substr(pos, open - pos));
            const std::string name = cur.substr(open + 1, close - open - 1);
            bool moved = false;
            if (replacement(name, mode, out, moved))
                ++replaced;
            else
                out.put("[" + name + "]");
            pos = close + 1;
        }
        if (pos < a) out.put(cur.substr(pos, a - pos));
        out.text.resize(length, ' ');
        cur = out.text;
        if (replaced == 0) break;
    }
    text = cur;
    Found = keepFound;
}

void FormatHeadLine(std::string& line, int width) {
    SubstRptVars(line, 1);
    if (width <= 0) {
        line.clear();
        return;
    }
    const long a = static_cast<long>(rtrim(line).size());
    const std::string used = line.substr(0, static_cast<size_t>(a));
    long p = instr(used, "<<");
    long q = p > 0 ? instr(p + 2, used, ">>") : instr(used, ">>");
    if (q == 0) q = a + 1;
    if (p == 0) p = q;
    std::string out = space(static_cast<size_t>(width));
    auto place = [&](long col, const std::string& s) { // col from 1
        for (size_t i = 0; i < s.size(); ++i) {
            const long c = col + static_cast<long>(i);
            if (c >= 1 && c <= width) out[static_cast<size_t>(c - 1)] = s[i];
        }
    };
    place(1, left(used, std::min<long>(p - 1, width)));
    if (p < q) {
        const long rightLen = std::min<long>(a - q - 1, width);
        if (rightLen > 0) {
            const std::string r = mid(used, q + 2, rightLen);
            place(width - static_cast<long>(r.size()) + 1, r);
        }
        const std::string c = left(mid(used, p + 2, q - p - 2), width);
        long start =
            static_cast<long>(roundHalfEven((width - static_cast<long>(c.size()) + 1) / 2.0));
        if (start < 1) start = 1;
        place(start, c);
    }
    line = out;
}

} // namespace kv
