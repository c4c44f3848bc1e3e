// Option values of the current report: lookup, the option record, showing, checking and
// saving.
#include "output/optvalues.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "output/outstate.h"
#include "output/pageengine.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

#include <cmath>
#include <cstdlib>

namespace kv {

namespace {

constexpr int ShownAt = 11; // 0-based offset of characters 12-16
constexpr int ShownLen = 5;

// Characters 7-11 are binary fields, 12 on the shown value.
void ensureLen(std::string& entry, size_t n) {
    if (entry.size() < 11) entry.resize(11, '\0');
    if (entry.size() < n) entry.resize(n, ' ');
}

// Option entries of a chain whose code matches, first match.
int findEntry(int head, const std::string& code) {
    for (int s : chainSlots(head, OptionLinks))
        if (padTo(OptionStore[s], 4) == code) return s;
    return 0;
}

int currentHead() {
    const int r = SysState.ReportIndex;
    return r >= 1 && r < static_cast<int>(ReportDir.size()) ? ReportDir[r].OptionHead : 0;
}

std::string answerText(int k) {
    return k >= 1 && k < static_cast<int>(AnswerKeys.size()) ? rtrim(AnswerKeys[k]) : "";
}

// Answer numbers of keyword group g (none when its bounds lie outside the array).
std::vector<int> groupMembers(int g) {
    std::vector<int> members;
    const int size = static_cast<int>(KeywordGroups.size());
    if (KeywordGroups.empty() || g < 1 || g > KeywordGroups[0] || g + 1 >= size) return members;
    for (int i = KeywordGroups[g]; i < KeywordGroups[g + 1]; ++i)
        if (i >= 1 && i < size) members.push_back(KeywordGroups[i]);
    return members;
}

} // namespace

void applyCurOption(const std::string& entry) {
    ApplyRptOption(entry, CurOptions);
    const std::string code = padTo(entry, 4);
    const int v = Chr2ToInt(mid(entry, 5, 2));
    if (code == "BGPP") {
        OutDest.FirstPrinted = v;
    } else if (code == "CMIN") {
        // The value is read but comment lines keep their indent.
        CurPage.CommentIndent = v;
        CurPage.CommentIndent = 0;
    }
}

void GetRptOption(const std::string& code, int& value) {
    const std::string c = padTo(code, 4);
    value = 0;
    int slot = findEntry(currentHead(), c);
    if (slot == 0 && !ReportDir.empty()) slot = findEntry(ReportDir[0].OptionHead, c);
    if (slot != 0) {
        value = Chr2ToInt(mid(OptionStore[slot], 5, 2));
        applyCurOption(OptionStore[slot]);
        Found = -1;
        return;
    }
    std::string fresh = newOptEntry(c, 0);
    FindOptDef(fresh);
    if (getI16(fresh, 6) != 0) {
        value = getI16(fresh, 9);
        Found = -1;
    } else {
        Found = 0;
    }
}

int rptOption(const std::string& code) {
    int v = 0;
    GetRptOption(code, v);
    return v;
}

void BuildRptOptions() {
    const int r = SysState.ReportIndex;
    if (OptionCache.empty()) OptionCache.resize(1);
    if (r < 0 || r >= static_cast<int>(OptionCache.size())) {
        CurOptions = OptionCache[0];
        return;
    }
    CurOptions = OptionCache[r];
    if (CurOptions.Built != 0) return;
    CurOptions = OptionCache[0];
    for (int s : chainSlots(currentHead(), OptionLinks))
        applyCurOption(OptionStore[s]);
    CurOptions.Built = -1;
    OptionCache[r] = CurOptions;
}

void FormatOptValue(std::string& entry) {
    ensureLen(entry, ShownAt + ShownLen);
    const int type = getU8(entry, 8);
    const int v = Chr2ToInt(mid(entry, 5, 2));
    std::string shown;
    if (type == OptTypeNone)
        shown = "";
    else if (type == OptTypeChar)
        shown = chr(v & 0xFF);
    else if (type >= 1 && type <= 20)
        shown = answerText(v);
    else if (type >= 21 && type <= 25 && v < 0)
        shown = "+" + numText(-static_cast<long long>(v));
    else
        shown = numText(v);
    shown = right(space(ShownLen) + shown, ShownLen);
    entry.replace(ShownAt, ShownLen, shown);
}

void CheckOptValue(std::string& entry) {
    ensureLen(entry, ShownAt + ShownLen);
    const std::string typed = rtrim(ltrim(entry.substr(ShownAt, ShownLen)));
    const int type = getU8(entry, 8);
    MsgValues.Mvar = fixed("", 50);
    RetCode = -1;
    int value = Chr2ToInt(mid(entry, 5, 2));
    bool accepted = true;
    if (typed.empty() && type != OptTypeChar) {
        value = getI16(entry, 9);
    } else if (type > 20) {
        const bool plus = typed[0] == '+';
        double number = std::fabs(val(plus ? typed.substr(1) : typed));
        long long n = roundHalfEven(number);
        if (n > 32767) n = 32767;
        if (type <= 25) {
            const long long largest = static_cast<long long>(std::pow(10.0, type - 20)) - 1;
            if (n > largest) {
                MsgValues.Mvar = fixed(numText(largest), 50);
                ShowMsg("XXXXM042");
                RetCode = 0;
                accepted = false;
            }
        }
        if (accepted) value = static_cast<int>(plus ? -n : n);
    } else if (type == OptTypeChar) {
        // An empty text stands for a blank, as in a definition row.
        value = typed.empty() ? 32 : static_cast<unsigned char>(typed[0]);
    } else {
        const std::vector<int> members = groupMembers(type);
        int hit = 0;
        for (int k : members)
            if (hit == 0 && ucase(answerText(k)) == ucase(typed)) hit = k;
        if (hit != 0) {
            value = hit;
        } else {
            std::string keys;
            for (int k : members)
                keys += answerText(k) + ",";
            if (!keys.empty()) keys.back() = ' ';
            MsgValues.Mvar = fixed(keys, 50);
            ShowMsg("XXXXM041");
            RetCode = 0;
            accepted = false;
        }
    }
    if (accepted) entry.replace(4, 2, optValueText(value));
    FormatOptValue(entry);
}

void SaveRptOptions() {
    RetCode = 0;
    OpenRptDefFile("WRITE");
    if (RetCode != -1) {
        closeAll();
        return;
    }
    RetCode = 0;
    int step = 1;
    try {
        const int r = SysState.ReportIndex;
        const bool held =
            r >= 1 && r < static_cast<int>(ReportDir.size()) && ReportDir[r].RecSlot >= 1 &&
            ReportDir[r].RecSlot < static_cast<int>(ReportRecs.size()) && ReportDir[r].FilePos >= 1;
        if (held) {
            step = 2;
            const RptRecord& mem = ReportRecs[ReportDir[r].RecSlot];
            const long long at = ReportDir[r].FilePos;
            RptRecord disk = decodeRptRecord(getBytesExact(RdfFileNo, at, RptRecordLen));
            if (disk.Code == mem.Code) {
                RetCode = -1;
                step = 3;
                disk.ChangeCount = (std::abs(disk.ChangeCount) + 1) % 256;
                const int slots = disk.OptionCount;
                disk.OptionCount = mem.OptionCount;
                putBytes(RdfFileNo, at, encodeRptRecord(disk));
                step = 4;
                // Only the record's own option slots are searched and written.
                const long long first = at + RptRecordLen;
                const long long fileLen = lof(RdfFileNo);
                for (int s : chainSlots(ReportDir[r].OptionHead, OptionLinks)) {
                    const std::string code = padTo(OptionStore[s], 4);
                    for (int k = 0; k < slots; ++k) {
                        const long long pos = first + static_cast<long long>(k) * RptOptionLen;
                        if (pos + RptOptionLen - 1 > fileLen) break;
                        if (getBytes(RdfFileNo, pos, 4) != code) continue;
                        int v = Chr2ToInt(mid(OptionStore[s], 5, 2));
                        if (code == "BGPP") v = 1;
                        putBytes(RdfFileNo, pos, code + optValueText(v));
                        break;
                    }
                }
            }
        }
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM030", e.Number, step);
        RetCode = 0;
    }
    closeAll();
    SysState.FamilyOpen = 0;
}

} // namespace kv
