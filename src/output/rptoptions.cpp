// Option entries decoded against the RPTOPTS rows of the table store, their mapping onto the
// option record, and the default record.
#include "output/rptoptions.h"

#include "base/state.h"
#include "base/tables.h"
#include "platform/bytes.h"
#include "platform/text.h"

#include <cmath>
#include <utility>

namespace kv {

RptOptions CurOptions;
std::vector<RptOptions> OptionCache(1);

namespace {

const bool registered = (registerStateReset([] {
                             CurOptions = RptOptions{};
                             OptionCache.assign(1, RptOptions{});
                         }),
                         true);

// The loaded RPTOPTS rows in table order, each with its slot in the table store.
std::vector<std::pair<int, std::string>> optionRows() {
    std::vector<std::pair<int, std::string>> rows;
    const int t = SysState.OptTableIndex;
    if (t < 1 || t >= static_cast<int>(TableDesc.size()) || TableDesc[t].Loaded == 0) return rows;
    const int slots = static_cast<int>(TableTexts.size());
    int s = TableDesc[t].Head;
    // The walk is bounded by the store's size, so a damaged chain cannot loop.
    for (int steps = 0;
         s > 0 && s < slots && s < static_cast<int>(TableLinks.size()) && steps < slots; ++steps) {
        rows.emplace_back(s, TableTexts[s]);
        if (s == TableDesc[t].Tail) break;
        s = TableLinks[s].Next;
    }
    return rows;
}

void ensureEntryLen(std::string& entry) {
    if (entry.size() < 11) entry.resize(11, '\0');
}

int groupCount() {
    return KeywordGroups.empty() ? 0 : KeywordGroups[0];
}

// Answer numbers of keyword group g, or none when the group's bounds are out of the array.
std::vector<int> groupMembers(int g) {
    std::vector<int> members;
    const int size = static_cast<int>(KeywordGroups.size());
    if (g < 1 || g + 1 >= size) return members;
    const int from = KeywordGroups[g], to = KeywordGroups[g + 1] - 1;
    for (int i = from; i <= to; ++i)
        if (i >= 1 && i < size) members.push_back(KeywordGroups[i]);
    return members;
}

int answerCount() {
    int count = AnswerKeys.empty() ? 0 : asc(AnswerKeys[0]);
    const int held = static_cast<int>(AnswerKeys.size()) - 1;
    return count < held ? count : held;
}

int yesNo(int value) {
    return value == 1 ? -1 : 0;
}

} // namespace

int Chr2ToInt(const std::string& text) {
    return getI16(text, 0);
}

std::string optValueText(int value) {
    std::string b(2, '\0');
    putI16(b, 0, value);
    return b;
}

std::string newOptEntry(const std::string& code, int value) {
    return padTo(code, 4) + optValueText(value) + std::string(5, '\0');
}

void SetOptDef(std::string& entry, int row) {
    ensureEntryLen(entry);
    std::string text = row >= 1 && row < static_cast<int>(TableTexts.size()) ? TableTexts[row] : "";
    const int typeNum = static_cast<int>(val(mid(text, 5, 2)));
    const std::string def = ltrim(mid(text, 7, 3));
    int type = OptTypeChar, defValue = 0;
    if (typeNum < 0) {
        type = OptTypeNone;
    } else if (typeNum >= 1 && typeNum <= 20 && typeNum <= groupCount()) {
        type = typeNum;
        const int count = answerCount();
        for (int k = 1; k <= count && defValue == 0; ++k)
            if (rtrim(AnswerKeys[k]) == rtrim(def) && !rtrim(def).empty()) defValue = k;
        if (defValue == 0) {
            std::vector<int> members = groupMembers(typeNum);
            if (!members.empty()) defValue = members.front();
        }
    } else if (typeNum >= 21 && typeNum <= 25) {
        type = typeNum;
        const bool plus = !def.empty() && def[0] == '+';
        double number = std::fabs(val(plus ? def.substr(1) : def));
        const double largest = std::pow(10.0, typeNum - 20) - 1;
        long long n = number > largest ? 0 : roundHalfEven(number);
        if (n > 32767) n = 32767; // five digits can exceed the 16-bit value
        defValue = static_cast<int>(plus ? -n : n);
    } else {
        // Character type; an empty default text stands for a blank.
        defValue = def.empty() ? 32 : static_cast<unsigned char>(def[0]);
    }
    putI16(entry, 6, row);
    putU8(entry, 8, type);
    putI16(entry, 9, defValue);
}

void FindOptDef(std::string& entry) {
    ensureEntryLen(entry);
    if (getI16(entry, 6) != 0) return;
    const std::string code = left(entry, 4);
    for (auto& [slot, text] : optionRows()) {
        if (padTo(text, 4) == code) {
            SetOptDef(entry, slot);
            return;
        }
    }
    putI16(entry, 6, 0);
    putU8(entry, 8, OptTypeChar);
    putI16(entry, 9, 32);
}

void ApplyRptOption(const std::string& entry, RptOptions& r) {
    const std::string code = padTo(entry, 4);
    const int v = Chr2ToInt(mid(entry, 5, 2));
    if (code == "AGE ")
        r.AgeMode = v == 1 ? 1 : v == 3 ? 2 : 0;
    else if (code == "AREF")
        r.RefsOn = yesNo(v);
    else if (code == "BLKL")
        r.BlankLines = yesNo(v);
    else if (code == "BRKT") {
        r.BracketsHide = v == 2 ? -1 : 0;
        r.BracketsShow = v == 1 ? -1 : 0;
    } else if (code == "COMM")
        r.Comments = v == 2 ? 0 : v;
    else if (code == "CPRT")
        r.PrintNotice = yesNo(v);
    else if (code == "DATE")
        r.DateMode = yesNo(v);
    else if (code == "EVPG")
        r.EvenPages = yesNo(v);
    else if (code == "HEAD")
        r.PrintHead = yesNo(v);
    else if (code == "FOOT")
        r.PrintFoot = yesNo(v);
    else if (code == "LREF")
        r.RefPlacement = (r.RefPlacement & ~1) | (v == 1 ? 1 : 0);
    else if (code == "PLAC")
        r.PlaceMode = yesNo(v);
    else if (code == "PRGL")
        r.ShowGenLevel = yesNo(v);
    else if (code == "PRID")
        r.ShowIds = yesNo(v);
    else if (code == "PIDH")
        r.ShowIds = v == 1 ? -1 : v == 22 ? 2 : 0;
    else if (code == "REFL") {
        int bits = v == 6 ? 2 : v == 7 ? 4 : v == 8 ? 8 : v == 9 ? 16 : v == 10 ? 6 : 0;
        r.RefPlacement = (r.RefPlacement & 1) | bits;
    } else if (code == "RELA")
        r.ShowRelation = yesNo(v);
    else if (code == "RRUL") {
        // Only the three rules exist; another value would spill into the line-type bits.
        if (v >= 1 && v <= 3) SysState.RelStyleBits = (SysState.RelStyleBits & ~3) + (v - 1);
    } else if (code == "SEX ")
        r.ShowSex = yesNo(v);
    else if (code == "MARY")
        r.MarriedMode = v == 1 ? 1 : v == 4 ? 2 : 0;
    else if (code == "SURF")
        r.SurnameStyle = (r.SurnameStyle & ~1) | (v == 1 ? 1 : 0);
    else if (code == "SURU")
        r.SurnameStyle = (r.SurnameStyle & ~2) | (v == 1 ? 2 : 0);
    else if (code == "SURH")
        SysState.HusbandSurname = yesNo(v);
    // BGPP and CMIN set fields of the page engine's state and are mapped where it lives.
}

RptOptions buildDefaultOptions() {
    RptOptions r;
    r.Built = -1;
    bool skipping = false;
    for (auto& [slot, text] : optionRows()) {
        const std::string code = padTo(text, 4);
        if (code[0] == '-') {
            skipping = code == "-WF-";
            continue;
        }
        if (skipping) continue;
        std::string entry = newOptEntry(code, 0);
        SetOptDef(entry, slot);
        entry.replace(4, 2, entry.substr(9, 2));
        ApplyRptOption(entry, r);
    }
    return r;
}

} // namespace kv
