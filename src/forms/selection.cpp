// SetSelection and the select-file operations. Every set they leave agrees with its
// counts: ids outside the family file are never selected, a cancelled or unreadable source
// leaves an empty set (or, for the operations, the set as it was), and the counts of a
// select file are taken from the codes actually read rather than from its header. A select
// file is read whole (rules and codes) before anything in memory changes, and only the ids
// of the family file are read from it.
#include "forms/selection.h"

#include "base/msg.h"
#include "base/state.h"
#include "forms/frmQRKWRelW.h"
#include "forms/searchrules.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/selectfile.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdint>

namespace kv {

int SelPrimary = 0;
int SelSecondary = 0;
int SelBase = 0;

namespace {

const bool registered = (registerStateReset([] { SelPrimary = SelSecondary = SelBase = 0; }), true);

// The lowest id of an empty set.
constexpr int NoneSelected = 32767;

int highestPerson() {
    return std::max(0, NameHeader.Highest);
}

// SelFlags sized to the persons of the family file, nobody selected.
void emptySet() {
    SelFlags.assign(static_cast<size_t>(highestPerson()) + 1, 0);
    SelCount = SelPrimary = SelSecondary = 0;
    SelLow = NoneSelected;
    SelHigh = 0;
    SelFlags[0] = SelLow;
}

void selectFullFile() {
    const int highest = highestPerson();
    SelFlags.assign(static_cast<size_t>(highest) + 1, 1);
    SelFlags[0] = 0;
    SelCount = highest;
    SelLow = 1;
    SelHigh = highest;
}

// The work-file form on the file of this kind: true when the user accepted it.
bool acceptWorkFile(int kind) {
    BUILD(kind);
    return RetCode == -1;
}

// Every person the work file of this kind names, each once.
void selectWorkFile(int kind) {
    OpenFamilyFile("READ");
    emptySet();
    if (RetCode == -1) OpenWorkFile("READ", kind);
    if (RetCode == -1) {
        int type = 0;
        int32_t position = 0;
        WalkWorkFile("BASE", type, position);
        while (type > 0 && type < 9) {
            const int id = DescendantBuf.PersonId;
            if (id > 0 && id < static_cast<int>(SelFlags.size()) &&
                SelFlags[static_cast<size_t>(id)] == 0) {
                SelFlags[static_cast<size_t>(id)] = 1;
                ++SelCount;
                SelLow = std::min(SelLow, id);
                SelHigh = std::max(SelHigh, id);
            }
            WalkWorkFile("WRKREC", type, position);
        }
        SelFlags[0] = SelLow;
    }
    CloseFamilyFile();
}

// The codes of the select file the user picks.
void selectFromFile() {
    OpenFamilyFile("READ");
    emptySet();
    if (RetCode != -1) return;
    int found = 0;
    ReadSelectFile(SelFlags, found, 0);
    if (RetCode != -1 || found == 0) {
        emptySet();
        return;
    }
    // Only the codes of persons of this family file were read; they are what is counted.
    recountSelection(highestPerson());
    SelFlags[0] = SelLow;
}

// Steps reported in [NVAR2] with XXXXM030.
constexpr int StepRead = 1, StepWrite = 2;

std::string codeBytes(int last) {
    std::string bytes;
    for (int id = 1; id <= last; ++id)
        bytes.push_back(static_cast<char>(SelFlags[static_cast<size_t>(id)] & 0xFF));
    return bytes;
}

bool saveSelection(const SearchRules& rules) {
    OpenFamilyFile("READ");
    if (RetCode != -1) return false;
    OpenSelectFile("NEW");
    if (RetCode != -1) {
        CloseFamilyFile();
        return false;
    }
    Screen.setMousePointer(vbHourglass);
    SelectHDR h = SelectHeader;
    h.Program = padTo(mid(SysState.Program, 4, 4), 4);
    h.RuleCount = std::clamp(rules.InUse, 0, MaxSelectRules);
    h.SecondFlags = rules.SecondFlags & 0xFF;
    h.Lowest = NoneSelected;
    h.Highest = 0;
    const int last = std::min(SelHigh, static_cast<int>(SelFlags.size()) - 1);
    const std::string codes = codeBytes(last);
    for (int id = 1; id <= last; ++id) {
        const int c = static_cast<unsigned char>(codes[static_cast<size_t>(id - 1)]);
        if (c < 1) continue;
        if (c & 1)
            ++h.Primary;
        else if ((c & 3) == 2)
            ++h.Secondary;
        h.Lowest = std::min(h.Lowest, id);
        h.Highest = id;
    }
    h.Total = h.Primary + h.Secondary;
    std::string body;
    for (int slot = 1; slot <= h.RuleCount; ++slot)
        body += encodeSelectRuleREC(rules.Slots[static_cast<size_t>(slot)]);
    bool done = false;
    try {
        if (!body.empty() || !codes.empty()) putBytes(SelectFileNo, 1 + SelectHdrLen, body + codes);
        h.State = 2;
        putBytes(SelectFileNo, 1, encodeSelectHDR(h));
        CommitSelectFile();
        done = RetCode == -1;
        if (done) SelectHeader = h;
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM030", e.Number, StepWrite);
    }
    Screen.setMousePointer(vbDefault);
    CloseFamilyFile();
    ClearMsg();
    if (!done) return false;
    SelCount = h.Total;
    SelPrimary = h.Primary;
    SelSecondary = h.Secondary;
    return true;
}

int combined(const std::string& op, int c, int s) {
    if (op == "LOAD") return c;
    if (op == "MERG") return ((c | s) & 1) ? 1 : (c | s);
    if (op == "AND") return c & s;
    return c != 0 ? 0 : s; // EXCL
}

bool combineWithFile(const std::string& op, SearchRules& rules) {
    OpenFamilyFile("READ");
    if (RetCode != -1) return false;
    OpenSelectFile("READ");
    std::string ruleBytes, codes;
    const bool read = RetCode == -1 && readSelectFileBody(ruleBytes, codes);
    const SelectHDR h = SelectHeader;
    CloseFamilyFile();
    ClearMsg();
    if (!read) return false;
    applySelectFile(op, h, ruleBytes, codes, rules);
    return true;
}

} // namespace

bool readSelectFileBody(std::string& ruleBytes, std::string& codes) {
    const SelectHDR& h = SelectHeader;
    const int rules = std::clamp(h.RuleCount, 0, MaxSelectRules);
    const int n = std::max(0, std::min(h.Highest, highestPerson()));
    ruleBytes.clear();
    codes.clear();
    try {
        if (rules > 0)
            ruleBytes = getBytesExact(SelectFileNo, 1 + SelectHdrLen,
                                      static_cast<size_t>(SelectRuleLen) * rules);
        if (n > 0)
            codes = getBytesExact(SelectFileNo, 1LL + SelectHdrLen + SelectRuleLen * rules,
                                  static_cast<size_t>(n));
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM030", e.Number, StepRead);
        return false;
    }
    return true;
}

void applySelectFile(const std::string& op, const SelectHDR& h, const std::string& ruleBytes,
                     const std::string& codes, SearchRules& rules) {
    const int highest = highestPerson();
    const int ruleCount =
        std::min(std::clamp(h.RuleCount, 0, MaxSelectRules),
                 static_cast<int>(ruleBytes.size() / static_cast<size_t>(SelectRuleLen)));
    rules.SecondFlags = h.SecondFlags;
    if (ruleCount > 0) {
        for (int slot = 1; slot <= std::clamp(rules.InUse, ruleCount, MaxSelectRules); ++slot) {
            rules.Slots[static_cast<size_t>(slot)] = SelectRuleREC{};
            rules.Masks[static_cast<size_t>(slot)] = 0;
        }
        for (int slot = 1; slot <= ruleCount; ++slot) {
            SelectRuleREC r = decodeSelectRuleREC(
                ruleBytes.substr(static_cast<size_t>(SelectRuleLen) * (slot - 1), SelectRuleLen));
            rules.Slots[static_cast<size_t>(slot)] = r;
            rules.Masks[static_cast<size_t>(slot)] = SelectRuleMask(r);
        }
        rules.InUse = ruleCount;
    }

    // Only the codes of ids of this family file count, however many the file holds.
    const int n = std::min(static_cast<int>(codes.size()), highest);
    const int formerHigh = std::clamp(SelHigh, 0, highest);
    if (op == "LOAD")
        SelFlags.assign(static_cast<size_t>(highest) + 1, 0);
    else if (static_cast<int>(SelFlags.size()) < highest + 1)
        SelFlags.resize(static_cast<size_t>(highest) + 1, 0);
    for (int id = 1; id <= n; ++id) {
        int& s = SelFlags[static_cast<size_t>(id)];
        s = combined(op, static_cast<unsigned char>(codes[static_cast<size_t>(id - 1)]), s);
    }
    // The file selects nobody above its own range.
    if (op == "AND")
        for (int id = n + 1; id <= formerHigh; ++id)
            SelFlags[static_cast<size_t>(id)] = 0;
    recountSelection(highest);
    SelFlags[0] = SelLow;
}

void recountSelection(int highest) {
    highest = std::min(highest, static_cast<int>(SelFlags.size()) - 1);
    SelPrimary = SelSecondary = 0;
    SelLow = NoneSelected;
    SelHigh = 0;
    for (int id = 1; id <= highest; ++id) {
        int& c = SelFlags[static_cast<size_t>(id)];
        c = (c & 1) ? 1 : (c & 6) ? 2 : 0;
        if (c == 0) continue;
        if (c == 1)
            ++SelPrimary;
        else
            ++SelSecondary;
        SelLow = std::min(SelLow, id);
        SelHigh = id;
    }
    SelCount = SelPrimary + SelSecondary;
}

bool selectFileOperation(const std::string& op, SearchRules& rules) {
    if (op == "SAVE") return saveSelection(rules);
    if (op == "LOAD" || op == "MERG" || op == "AND" || op == "EXCL")
        return combineWithFile(op, rules);
    return false;
}

void SetSelection(int kind) {
    SelBase = SelKind = kind;
    SelCount = SelPrimary = SelSecondary = 0;
    switch (kind) {
    case 0:
        selectFullFile();
        break;
    case 1:
    case 2:
    case 3:
        if (acceptWorkFile(kind))
            selectWorkFile(kind);
        else
            emptySet();
        break;
    case 4:
        selectFromFile();
        break;
    default:
        return;
    }
    if (kind != 4) SelPrimary = SelCount;
}

} // namespace kv
