// OpenSelectFile, ReadSelectFile and WriteSelectFile, and the selection state.
#include "store/selectfile.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/derivedfile.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/locatefile.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <algorithm>

namespace kv {

SelectHDR SelectHeader;
std::vector<int> SelFlags(1, 0);
int SelCount = 0;
int SelLow = 0;
int SelHigh = 0;
int SelKind = 0;

namespace {

std::function<bool(const std::string&, const std::string&)> g_locator;

const bool registered = (registerStateReset([] {
                             SelectHeader = SelectHDR{};
                             SelFlags.assign(1, 0);
                             SelCount = SelLow = SelHigh = SelKind = 0;
                             g_locator = nullptr;
                         }),
                         true);

// Steps reported in [NVAR2] with XXXXM030.
enum Step {
    StepExists = 0,
    StepOpen = 1,
    StepHeader = 2,
    StepCreate = 3,
    StepReplace = 4,
    StepFlags = 5,
    StepWrite = 6
};

constexpr int NoneSelected = 32767;

bool locate() {
    return g_locator ? g_locator("SELECT", "FULL") : locateFile("SELECT", "FULL");
}

// The new file is written beside its name; CommitSelectFile puts it in place.
void createFile(const std::string& path, int& step) {
    step = StepCreate;
    openBeside(path, SelectFileNo, OpenMode::Binary, Access::ReadWrite);
    SelectHDR h;
    h.StampYear = NameHeader.CreateYear;
    h.StampMonthDay = NameHeader.CreateMD;
    h.StampTime = NameHeader.CreateHM;
    DayStamp today = stampNow();
    h.BuiltYear = today.Year;
    h.BuiltMonthDay = today.MonthDay;
    h.Persons = NameHeader.Highest;
    putBytes(SelectFileNo, 1, encodeSelectHDR(h));
    SelectHeader = h;
    RetCode = -1;
}

// Ends a read or a write: every file closed, the message window closed.
void finish() {
    CloseFamilyFile();
    ClearMsg();
}

} // namespace

SelectHDR decodeSelectHDR(const std::string& b) {
    return decodeRecord(SelectHDRLayout, b);
}

std::string encodeSelectHDR(const SelectHDR& h) {
    return encodeRecord(SelectHDRLayout, h);
}

SelectRuleREC decodeSelectRuleREC(const std::string& b) {
    return decodeRecord(SelectRuleRECLayout, b);
}

std::string encodeSelectRuleREC(const SelectRuleREC& r) {
    return encodeRecord(SelectRuleRECLayout, r);
}

void setSelectLocator(std::function<bool(const std::string&, const std::string&)> l) {
    g_locator = std::move(l);
}

void OpenSelectFile(const std::string& request) {
    DerivedRequest r = splitDerivedRequest(request);
    RetCode = 0;
    if (!r.quiet && !locate()) return;
    std::string path = WorkPath + rtrim(FileNames[10]);
    MsgValues.FileName = fixed(path, 100);
    int step = StepExists;
    try {
        closeFile(SelectFileNo);
        int missing = existenceError(path);
        if (r.word == "NEW") {
            if (missing == 0 && !r.quiet && !askReplace()) return;
            createFile(path, step);
            return;
        }
        if (missing != 0) {
            if (!r.quiet) ShowErrMsg("XXXXM030", missing, 0);
            return;
        }
        if (r.word != "READ" && r.word != "WRITE") return;
        step = StepOpen;
        openFile(path, OpenMode::Binary, SelectFileNo,
                 r.word == "WRITE" ? Access::ReadWrite : Access::Read);
        MsgValues.Mvar = fixed("SELECT", 50);
        step = StepHeader;
        SelectHeader = decodeSelectHDR(getBytes(SelectFileNo, 1, SelectHdrLen));
        const SelectHDR& h = SelectHeader;
        // More rules than the search form has slots is no file it wrote.
        if (h.Magic != "W" || h.Kind != 5 || h.State != 2 || h.RuleCount > MaxSelectRules) {
            if (!r.quiet) ShowMsg("XXXXM085");
            return;
        }
        if (!sameFamilyStamp(h.StampYear, h.StampMonthDay, h.StampTime)) {
            if (!r.quiet) ShowMsg("XXXXM034");
            return;
        }
        RetCode = -1;
    } catch (const RunError& e) {
        RetCode = 0;
        ShowErrMsg("XXXXM030", e.Number, step);
    }
}

void ReadSelectFile(std::vector<int>& array, int& count, int mode) {
    OpenSelectFile("READ");
    if (RetCode == -1) {
        try {
            int n = std::min(SelectHeader.Highest, NameHeader.Highest);
            std::string flags =
                n > 0 ? getBytesExact(SelectFileNo,
                                      1LL + SelectHdrLen + SelectRuleLen * SelectHeader.RuleCount,
                                      static_cast<size_t>(n))
                      : std::string();
            if (array.empty()) array.resize(1, 0);
            int found = 0;
            if (mode == 0) {
                if (static_cast<int>(array.size()) <= n)
                    array.resize(static_cast<size_t>(n) + 1, 0);
                for (int k = 1; k <= n; ++k) {
                    array[static_cast<size_t>(k)] = getU8(flags, static_cast<size_t>(k - 1));
                    if (array[static_cast<size_t>(k)] != 0) found = k;
                }
            } else if (mode == 1) {
                for (int k = 1; k <= n; ++k) {
                    if (getU8(flags, static_cast<size_t>(k - 1)) == 0) continue;
                    ++found;
                    if (static_cast<int>(array.size()) <= found)
                        array.resize(static_cast<size_t>(found) + 1, 0);
                    array[static_cast<size_t>(found)] = k;
                }
            }
            count = found;
            array[0] = SelectHeader.Lowest;
        } catch (const RunError& e) {
            RetCode = 0;
            ShowErrMsg("XXXXM030", e.Number, StepFlags);
        }
    }
    finish();
}

void WriteSelectFile(const std::vector<int>& array, int count, int mode) {
    OpenSelectFile("NEW");
    if (RetCode == -1) {
        try {
            ShowMsg("XXXXM060");
            SelectHDR h = SelectHeader;
            h.Program = padTo(mid(SysState.Program, 4, 4), 4);
            h.Lowest = NoneSelected;
            h.Highest = 0;
            count = std::min(count, static_cast<int>(array.size()) - 1);
            std::string bytes;
            int j = 0;
            for (int i = 1; i <= count && (mode == 0 || mode == 1); ++i) {
                int value;
                if (mode == 0) {
                    value = array[static_cast<size_t>(i)] & 0xFF;
                    if (value != 0) j = i;
                } else {
                    ++j;
                    for (; j < array[static_cast<size_t>(i)]; ++j)
                        bytes.push_back('\0');
                    value = 1;
                }
                bytes.push_back(static_cast<char>(value));
                if (value > 0) {
                    h.Primary += value & 1;
                    if ((value & 3) == 2) h.Secondary += 1;
                    h.Lowest = std::min(h.Lowest, j);
                    h.Highest = j;
                }
            }
            if (!bytes.empty()) putBytes(SelectFileNo, 1 + SelectHdrLen, bytes);
            h.Total = h.Primary + h.Secondary;
            h.State = 2;
            putBytes(SelectFileNo, 1, encodeSelectHDR(h));
            CommitSelectFile();
            if (RetCode == -1) SelectHeader = h;
        } catch (const RunError& e) {
            RetCode = 0;
            ShowErrMsg("XXXXM030", e.Number, StepWrite);
        }
    }
    finish();
}

void CommitSelectFile() {
    try {
        commitBeside(SelectFileNo);
        RetCode = -1;
    } catch (const RunError& e) {
        RetCode = 0;
        ShowErrMsg("XXXXM030", e.Number, StepReplace);
    }
}

} // namespace kv
