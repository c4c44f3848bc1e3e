// The index build: key parts of names, places, dates, sex and person number, the SORTSEQ
// collation, and the run that reads every person, feeds the sort engine and writes the file.
#include "relations/indexbuild.h"

#include "base/msg.h"
#include "base/nametext.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "relations/indexsort.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

std::string SortSeqCodes(256, '\0');

namespace {

const bool registered = (registerStateReset([] { SortSeqCodes.assign(256, '\0'); }), true);

int nameForm() {
    return SysState.IndexOptions & 3;
}
int dateForm() {
    return (SysState.IndexOptions >> 2) & 7;
}
bool useSortSeq() {
    return (SysState.IndexOptions & 64) != 0;
}
bool useHusband() {
    return (SysState.IndexOptions & 32) != 0;
}

int fieldOf(int key) {
    return (key & 0xFFFF) / 256;
}
bool isNameOrPlace(int field) {
    return field == 1 || field == 2 || field == 6 || field == 7;
}

std::string soundex(const std::string& text) {
    std::string code(4, ' ');
    SoundexCode(text, code);
    return code;
}

// The surname the key takes: with the husband's-surname option a married woman's is her
// husband's, as the name formatting gives it.
std::string keySurname() {
    if (!useHusband()) return trim(PersonBuf.Surname);
    const int saved = SysState.HusbandSurname;
    const NameREC self = PersonBuf;
    SysState.HusbandSurname = -1;
    FormatName(1);
    SysState.HusbandSurname = saved;
    PersonBuf = self;
    return trim(SurnameText);
}

struct Vitals {
    std::string bd = std::string(11, ' '), bp = std::string(41, ' ');
    std::string dd = std::string(11, ' '), dp = std::string(41, ' ');
};

bool needsVitals() {
    for (int k = 1; k <= KeyCount; ++k) {
        const int f = fieldOf(IndexKeys[static_cast<size_t>(k)]);
        if (f == 3 || f == 5 || f == 6 || f == 7) return true;
    }
    return false;
}

// The dates of GetVitals are in the configured date format.
std::string datePart(const std::string& text, bool ascending) {
    const char c = Config.DateDigit.empty() ? '0' : Config.DateDigit[0];
    const int format = c >= '0' && c <= '2' ? c - '0' : 0;
    if (c == '3') return DateSortKey(0, DateYear(text, 0), ascending);
    return DateSortKey(DateMonthDay(text, format), DateYear(text, format), ascending);
}

std::string marriagePart(bool ascending) {
    int md = 0, year = 0;
    if (PersonBuf.FirstFamily != 0) {
        const NameREC self = PersonBuf;
        GetMiscRec(PersonBuf.FirstFamily);
        if (RetCode == -1 && asc(MiscRecId.Kind) == KindFamily) {
            md = FamilyBuf.MarrMD;
            year = FamilyBuf.MarrYear;
        }
        PersonBuf = self;
    }
    return DateSortKey(md, year, ascending);
}

} // namespace

void SortSeqTable(const std::string& request, std::string* text, int len) {
    if (request == "BUILD") {
        // One code for every character 0 to 255.
        SortSeqCodes.assign(256, '\0');
        int slot = 0;
        LoadTable("SORTSEQ", slot, 0);
        if (RetCode != -1 || slot == 0) return;
        for (const std::string& e : tableEntries(slot)) {
            if (e.size() < 4) continue;
            const std::string digits = e.substr(1, 3);
            if (digits.find_first_not_of("0123456789 ") != std::string::npos) continue;
            const int code = std::atoi(digits.c_str());
            if (code >= 0 && code <= 255)
                SortSeqCodes[static_cast<unsigned char>(e[0])] = static_cast<char>(code);
        }
        FreeTable("SORTSEQ");
        return;
    }
    if (request != "TRAN" || !text) return;
    std::string& t = *text;
    const size_t n = std::min(t.size(), static_cast<size_t>(std::max(len, 0)));
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        const char c = SortSeqCodes[static_cast<unsigned char>(t[i])];
        if (c != '\0') out += c;
    }
    out.resize(n, '\0');
    t.replace(0, n, out);
}

std::string NameSortKey(const std::string& text, int len, bool ascending) {
    std::string part(static_cast<size_t>(std::max(len, 0)), ' ');
    const std::string t = trim(text);
    if (t.empty()) {
        if (ascending && len > 0) part[0] = '\xff';
        return part;
    }
    // The text as given (given names keep a leading blank as stored); only the blank test
    // and the Soundex code look past the blanks.
    std::string r;
    switch (nameForm()) {
    case 1:
        r = TranslateName(text);
        break;
    case 2:
        r = soundex(t);
        break;
    case 3:
        r = soundex(t) + text;
        break;
    default:
        r = text;
        break;
    }
    if (useSortSeq()) SortSeqTable("TRAN", &r, len);
    part.replace(0, std::min(part.size(), r.size()), r, 0, std::min(part.size(), r.size()));
    return part;
}

std::string DateSortKey(int monthDay, int year, bool ascending) {
    int md = std::abs(monthDay), y = std::abs(year);
    auto cap = [](int v) { return static_cast<char>(std::min(v, 255)); };
    char month = cap(md / 100), day = cap(md % 100), century = cap(y / 100), yy = cap(y % 100);
    if (md == 0 && y == 0 && ascending) month = day = century = yy = '\xff';
    switch (dateForm()) {
    case 0:
        return {century, yy, month, day};
    case 1:
        return {month, day, century, yy};
    case 2:
        return {day, month, century, yy};
    case 3:
        return {century, yy, month};
    case 4:
        return {month, day, ' '};
    case 5:
        return {century, yy};
    case 6:
        return {month};
    default:
        return {day};
    }
}

int keyPartLength(int key) {
    const int field = fieldOf(key), len = key & 127;
    if (isNameOrPlace(field)) {
        if (nameForm() == 2) return 4;
        if (nameForm() == 3) return len + 4;
        return len;
    }
    if (field >= 3 && field <= 5) {
        const int d = dateForm();
        return d <= 2 ? 4 : d <= 4 ? 3 : d == 5 ? 2 : 1;
    }
    if (field == 8) return 1;
    return 2;
}

std::string personSortKey() {
    Vitals v;
    const bool vitals = needsVitals();
    if (vitals) {
        std::string age;
        GetVitals(v.bd, v.bp, v.dd, v.dp, age);
    }
    std::string key;
    for (int k = 1; k <= KeyCount; ++k) {
        const int spec = IndexKeys[static_cast<size_t>(k)];
        const int field = fieldOf(spec), len = keyPartLength(spec);
        const bool ascending = (spec & 128) == 0;
        std::string part;
        switch (field) {
        case 1:
            part = NameSortKey(padTo(keySurname(), 34), len, ascending);
            break;
        case 2:
            part = NameSortKey(PersonBuf.Given, len, ascending);
            break;
        case 3:
            part = datePart(v.bd, ascending);
            break;
        case 4:
            part = marriagePart(ascending);
            break;
        case 5:
            part = datePart(v.dd, ascending);
            break;
        case 6:
            part = NameSortKey(v.bp, len, ascending);
            break;
        case 7:
            part = NameSortKey(v.dp, len, ascending);
            break;
        case 8:
            part = padTo(PersonBuf.Sex, 1);
            break;
        default:
            part = {static_cast<char>((PersonBuf.Id >> 8) & 0xFF),
                    static_cast<char>(PersonBuf.Id & 0xFF)};
            break;
        }
        part.resize(static_cast<size_t>(len), ' ');
        if (!ascending)
            for (char& c : part)
                c = static_cast<char>(static_cast<unsigned char>(c) ^ 0xFF);
        key += part;
    }
    return key;
}

void BuildIndex() {
    SetProgram("QRKINDX");
    RetCode = 0;
    // The header records the married-name setting the keys are built with (the index
    // options), whatever the name list or a report's SURH left in the shared flag.
    SysState.HusbandSurname = useHusband() ? -1 : 0;
    bool sortSeqKeys = false;
    BuildIndexKeys();
    for (int k = 1; k <= KeyCount; ++k)
        if (isNameOrPlace(fieldOf(IndexKeys[static_cast<size_t>(k)]))) sortSeqKeys = true;
    if (sortSeqKeys && useSortSeq()) SortSeqTable("BUILD");
    OpenFamilyFile("READ");
    if (RetCode != -1) return;
    const int n = std::max(NameHeader.Highest, 0);
    if (n == 0) {
        ShowMsg("INDXM001");
        CloseFamilyFile();
        RetCode = 0;
        return;
    }
    int k = 0;
    for (int i = 1; i <= KeyCount; ++i)
        k += keyPartLength(IndexKeys[static_cast<size_t>(i)]);
    bool written = false;
    if (SetUpIndexSort(n, k)) {
        int line = 1;
        try {
            for (int id = 1; id <= n && Sorter.SortOk != 0; ++id) {
                line = id;
                GetNameRec(id);
                if (RetCode != -1) {
                    PersonBuf = NameREC{};
                    PersonBuf.Id = id;
                }
                FeedIndexKey(id, personSortKey());
            }
            if (Sorter.SortOk != 0) SortIndexKeys("MERGE");
            if (Sorter.SortOk != 0) {
                if (SysState.SortStats != 0) {
                    SortPhase = 5;
                    AddTiming();
                }
                OpenIndexFile("CREATE");
                written = RetCode == -1;
            }
        } catch (const RunError& e) {
            ShowErrMsg("INDXM006", e.Number, line);
        }
    }
    SortIndexKeys("CLEANUP");
    closeAll();
    CloseFamilyFile();
    if (written) ShowMsg("INDXM003");
    RetCode = written ? -1 : 0;
}

} // namespace kv
