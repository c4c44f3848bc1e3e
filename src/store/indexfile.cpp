// OpenIndexFile and the conversion between the stored sort keys and the index form's table.
//
// A new index is written beside its name and renamed over the old one once it is whole, so
// the index on disk is the old one or the new one, never a part of either.
#include "store/indexfile.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/derivedfile.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/setupstore.h"
#include "store/stampclock.h"
#include "store/texthelp.h"

#include <algorithm>

namespace kv {

IndexHDR IndexHeader;
std::vector<IndexKey> IndexKeys(MaxIndexKeys + 1, 0);
int KeyCount = 0;
std::vector<int> OrderList(1, 0);
std::vector<int> SortSpec(10, 0);

namespace {

std::function<void()> g_progress;

const bool registered = (registerStateReset([] {
                             IndexHeader = IndexHDR{};
                             IndexKeys.assign(MaxIndexKeys + 1, 0);
                             KeyCount = 0;
                             OrderList.assign(1, 0);
                             SortSpec.assign(10, 0);
                             g_progress = nullptr;
                         }),
                         true);

// Steps reported in [NVAR2] with XXXXM030.
enum Step {
    StepExists = 0,
    StepOpen = 1,
    StepHeader = 2,
    StepKeys = 3,
    StepOrder = 4,
    StepReplace = 5,
    StepWrite = 6
};

// Person numbers written between two progress displays.
constexpr int ProgressEvery = 100;

void showProgress() {
    if (g_progress)
        g_progress();
    else
        AddTiming();
}

int highestPerson() {
    return NameHeader.Highest > 0 ? NameHeader.Highest : 0;
}

// Asks XXXXM002 until the answer is yes (true), or no or Esc (false).
bool replaceAnswered() {
    LastReply.clear();
    ReplyKey = 0;
    for (;;) {
        if (replyIsYes()) return true;
        ShowMsg("XXXXM002");
        std::string no = rtrim(answerKey(2));
        // A message that takes no reply cannot be answered: it ends like Esc.
        if (ReplyKey == 27 || ReplyKey == 0) return false;
        if (!no.empty() && LastReply == no.substr(0, 1)) return false;
    }
}

void writeIndex(const std::string& path, int& step) {
    if (KeyCount < 0 || KeyCount > MaxIndexKeys || static_cast<int>(IndexKeys.size()) <= KeyCount)
        throw RunError(ErrSubscript, "key count out of range");
    const int n = highestPerson();
    if (static_cast<int>(OrderList.size()) <= n) throw RunError(ErrSubscript, "order list short");

    int savedPhase = SortPhase;
    const bool stats = SysState.SortStats != 0;
    if (stats) {
        if (SortTimes.size() < 11) SortTimes.resize(11, 0.0f);
        SortTimes[10] = 0;
        showProgress();
        SortPhase = 5;
        AddTiming();
    }
    step = StepWrite;
    openBeside(path, IndexFileNo, OpenMode::Binary, Access::ReadWrite);
    IndexHDR h;
    h.Options =
        (KeyCount + 64 * SysState.IndexOptions + (SysState.HusbandSurname ? 32 : 0)) & 0xFFFF;
    h.StampYear = NameHeader.CreateYear;
    h.StampMonthDay = NameHeader.CreateMD;
    h.StampTime = NameHeader.CreateHM;
    DayStamp today = stampNow();
    h.BuiltYear = today.Year;
    h.BuiltMonthDay = today.MonthDay;
    h.Entries = n;

    std::string keys;
    for (int k = 1; k <= KeyCount; ++k)
        putI16(keys, static_cast<size_t>(2 * (k - 1)), IndexKeys[k]);
    if (!keys.empty()) putBytes(IndexFileNo, 1 + IndexHdrLen, keys);
    long long pos = 1 + IndexHdrLen + static_cast<long long>(keys.size());
    for (int first = 1; first <= n; first += ProgressEvery) {
        int last = std::min(n, first + ProgressEvery - 1);
        std::string chunk;
        for (int i = first; i <= last; ++i)
            putI16(chunk, static_cast<size_t>(2 * (i - first)), OrderList[i]);
        putBytes(IndexFileNo, pos, chunk);
        pos += static_cast<long long>(chunk.size());
        if (stats && last - first + 1 == ProgressEvery) {
            SortTimes[10] = static_cast<float>(last);
            showProgress();
        }
    }
    putBytes(IndexFileNo, 1, encodeIndexHDR(h));
    step = StepReplace;
    commitBeside(IndexFileNo);
    IndexHeader = h;
    if (stats) {
        SortTimes[10] = static_cast<float>(n);
        showProgress();
        SortPhase = savedPhase;
    }
    RetCode = -1;
}

// Reads and checks the header, then the keys and (unless CHECK) the order list.
void readIndex(const std::string& path, const DerivedRequest& r, int& step) {
    step = StepOpen;
    openFile(path, OpenMode::Binary, IndexFileNo,
             r.word == "WRITE" ? Access::ReadWrite : Access::Read);
    MsgValues.Mvar = fixed("INDEX", 50);
    step = StepHeader;
    IndexHDR h = decodeIndexHDR(getBytes(IndexFileNo, 1, IndexHdrLen));
    IndexHeader = h;
    int keys = h.Options & 31;
    if (h.Magic != "X") {
        if (!r.quiet) ShowMsg("XXXXM085");
        return;
    }
    if (h.Version != 1) {
        if (!r.quiet) ShowMsg("XXXXM037");
        return;
    }
    if (!sameFamilyStamp(h.StampYear, h.StampMonthDay, h.StampTime)) {
        if (!r.quiet) ShowMsg("XXXXM034");
        return;
    }
    if (keys > MaxIndexKeys || h.Entries < 0) {
        if (!r.quiet) ShowMsg("XXXXM085");
        return;
    }
    const int highest = highestPerson();
    if (r.word == "READ" && h.Entries < highest) {
        LastReply.clear();
        ShowMsg("XXXXM074");
        if (!replyIsYes()) return;
    }
    step = StepKeys;
    std::string kb =
        keys > 0 ? getBytesExact(IndexFileNo, 1 + IndexHdrLen, static_cast<size_t>(2 * keys))
                 : std::string();
    std::vector<int> order;
    if (r.word != "CHECK") {
        step = StepOrder;
        int entries = std::min(h.Entries, highest);
        std::string ob = entries > 0 ? getBytesExact(IndexFileNo, 1 + IndexHdrLen + 2 * keys,
                                                     static_cast<size_t>(2 * entries))
                                     : std::string();
        order.assign(static_cast<size_t>(highest) + 1, 0);
        size_t at = 1;
        for (int i = 0; i < entries; ++i) {
            int id = getI16(ob, static_cast<size_t>(2 * i));
            if (id >= 1 && id <= highest) order[at++] = id;
        }
    }
    KeyCount = keys;
    IndexKeys.assign(MaxIndexKeys + 1, 0);
    for (int k = 1; k <= keys; ++k)
        IndexKeys[k] = getI16(kb, static_cast<size_t>(2 * (k - 1)));
    SysState.HusbandSurname = (h.Options & 32) ? -1 : 0;
    SysState.IndexOptions = h.Options / 64;
    if (r.word != "CHECK") {
        if (h.Entries > highest) IndexHeader.Entries = highest;
        OrderList = std::move(order);
    }
    RetCode = -1;
}

} // namespace

IndexHDR decodeIndexHDR(const std::string& b) {
    return decodeRecord(IndexHDRLayout, b);
}

std::string encodeIndexHDR(const IndexHDR& h) {
    return encodeRecord(IndexHDRLayout, h);
}

std::function<void()>& indexProgress() {
    return g_progress;
}

void OpenIndexFile(const std::string& request) {
    DerivedRequest r = splitDerivedRequest(request);
    RetCode = 0;
    std::string path = setupFilePath(4);
    MsgValues.FileName = fixed(path, 100);
    int step = StepExists;
    try {
        closeFile(IndexFileNo);
        int missing = existenceError(path);
        if (r.word == "CREATE") {
            if (missing != 0 || replaceAnswered()) writeIndex(path, step);
        } else if (missing != 0) {
            if (!r.quiet) ShowErrMsg("XXXXM030", missing, 0);
        } else if (r.word == "CHECK" || r.word == "READ" || r.word == "WRITE") {
            readIndex(path, r, step);
        }
    } catch (const RunError& e) {
        RetCode = 0;
        ShowErrMsg("XXXXM030", e.Number, step);
    }
    if (RetCode == -1)
        closeFile(IndexFileNo);
    else
        CloseFamilyFile();
}

void UnpackIndexKeys() {
    if (SortSpec.size() < 10) SortSpec.resize(10, 0);
    for (int f = 1; f <= 9; ++f)
        SortSpec[f] &= 0xFF;
    for (int k = 1; k <= KeyCount && k < static_cast<int>(IndexKeys.size()); ++k) {
        int key = IndexKeys[k];
        int field = (key & 0xFFFF) / 256;
        if (field < 1 || field > 9) continue;
        int length = SortSpec[field] & 127;
        if (field == 1 || field == 2 || field == 6 || field == 7) length = key & 127;
        SortSpec[field] = k * 256 + (key & 128) + length;
    }
}

void BuildIndexKeys() {
    if (SortSpec.size() < 10) SortSpec.resize(10, 0);
    IndexKeys.assign(MaxIndexKeys + 1, 0);
    for (int i = 1; i <= 8; ++i) {
        int s = SortSpec[i] / 256;
        if (s < 0 || s > MaxIndexKeys) continue;
        if (IndexKeys[s] == 0) IndexKeys[s] = i * 256 + (SortSpec[i] & 0xFF);
    }
    KeyCount = 0;
    for (int i = 1; i <= 8; ++i) {
        if (IndexKeys[i] > 0 && KeyCount < 9) {
            ++KeyCount;
            if (i > KeyCount) {
                IndexKeys[KeyCount] = IndexKeys[i];
                IndexKeys[i] = 0;
            }
        }
    }
    ++KeyCount;
    IndexKeys[KeyCount] = PersonNumberKey;
}

} // namespace kv
