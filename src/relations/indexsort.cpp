// The index sort engine: segment size from the memory budget, the sort work file allocated
// in full before any key is built, the Shell sort of one segment with the gaps 2^j - 1, and
// the merge of the sorted runs through an array of runs kept in key order.
#include "relations/indexsort.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/indexfile.h"
#include "store/setupstore.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

SortEngine Sorter;

namespace {

const bool registered = (registerStateReset([] { Sorter = SortEngine{}; }), true);

constexpr int MemoryBudget = 500000;
constexpr int RefreshEvery = 100;

bool stats() {
    return SysState.SortStats != 0;
}

void refresh(int element, int value) {
    if (!stats()) return;
    SortTimes[static_cast<size_t>(element)] = static_cast<float>(value);
    ShowIndexProgress();
}

// The folder of the system's temporary files, in the program's drive form.
std::string tempFolder() {
    const char* t = std::getenv("TMPDIR");
    std::string native = t && *t ? t : "/tmp";
    std::string classic = classicPath(native);
    if (!classic.empty() && classic.back() != '\\') classic += '\\';
    return classic;
}

// Makes the work file in a folder at its full size; false after its message.
bool makeWorkFile(const std::string& folder, long long bytes) {
    SortEngine& e = Sorter;
    e.WorkPath = folder + "$ORTWORK";
    MsgValues.Mvar = fixed(numText(bytes), 50);
    MsgValues.FileName = fixed(e.WorkPath, 100);
    try {
        if (fileExists(e.WorkPath)) killFile(e.WorkPath);
    } catch (const RunError&) {
    }
    const int fn = freeFile();
    try {
        openFile(e.WorkPath, OpenMode::Binary, fn, Access::ReadWrite);
    } catch (const RunError&) {
        ShowMsg("XXXXM004");
        return false;
    }
    try {
        // The whole size at once, so that a full disk shows before any key is built.
        putBytes(fn, bytes - e.KeyLength + 1, std::string(static_cast<size_t>(e.KeyLength), ' '));
    } catch (const RunError&) {
        closeFile(fn);
        try {
            killFile(e.WorkPath);
        } catch (const RunError&) {
        }
        ShowMsg("INDXM008");
        return false;
    }
    e.WorkFile = fn;
    return true;
}

const std::string& slotKey(int slot) {
    return Sorter.Slots[static_cast<size_t>(slot)];
}

// Shell sort of the order-list positions y+1 .. y+f by the keys of their slots.
void sortSegment(int y, int f) {
    std::vector<int>& order = OrderList;
    for (int i = y + 1; i <= y + f; ++i)
        order[static_cast<size_t>(i)] -= y;
    int h = 1;
    while (h * 2 + 1 <= f)
        h = h * 2 + 1;
    for (; h >= 1; h /= 2) {
        for (int x = y + 1; x <= y + h; ++x) {
            for (int i = x + h; i <= y + f; i += h) {
                const int moving = order[static_cast<size_t>(i)];
                const std::string& key = slotKey(moving);
                int j = i;
                while (j - h >= x && slotKey(order[static_cast<size_t>(j - h)]) > key) {
                    order[static_cast<size_t>(j)] = order[static_cast<size_t>(j - h)];
                    j -= h;
                }
                order[static_cast<size_t>(j)] = moving;
            }
        }
        if (stats()) ShowIndexProgress();
    }
    for (int i = y + 1; i <= y + f; ++i)
        order[static_cast<size_t>(i)] += y;
}

void merge() {
    SortEngine& e = Sorter;
    const int n = e.SortCount, s = e.SegmentSize, k = e.KeyLength;
    const int f = n % s, m = n / s;
    const std::vector<int> source = OrderList;
    const std::string exhausted(static_cast<size_t>(k), '\xff');
    struct Run {
        int cursor, end; // order-list positions
        std::string key;
    };
    std::vector<Run> runs(static_cast<size_t>(m) + 1);
    runs[0] = {1, f, {}};
    for (int r = 1; r <= m; ++r)
        runs[static_cast<size_t>(r)] = {f + s * (r - 1) + 1, f + s * r, {}};
    const int lastRun = m;
    auto load = [&](int r) {
        Run& run = runs[static_cast<size_t>(r)];
        if (run.cursor > run.end) {
            run.key = exhausted;
            return;
        }
        const int id = source[static_cast<size_t>(run.cursor)];
        if (r == lastRun) {
            run.key = slotKey(id - (n - s));
        } else {
            run.key = getBytesExact(e.WorkFile, static_cast<long long>(k) * (id - 1) + 1,
                                    static_cast<size_t>(k));
            SortTimes[9] += 1;
        }
    };
    std::vector<int> active; // run numbers by current key
    for (int r = 0; r <= m; ++r) {
        load(r);
        if (runs[static_cast<size_t>(r)].cursor > runs[static_cast<size_t>(r)].end) continue;
        auto at = std::upper_bound(active.begin(), active.end(), r, [&](int a, int b) {
            return runs[static_cast<size_t>(a)].key < runs[static_cast<size_t>(b)].key;
        });
        active.insert(at, r);
    }
    size_t head = 0;
    for (int out = 1; out <= n && head < active.size(); ++out) {
        const int r = active[head];
        Run& run = runs[static_cast<size_t>(r)];
        OrderList[static_cast<size_t>(out)] = source[static_cast<size_t>(run.cursor)];
        ++run.cursor;
        load(r);
        if (run.cursor > run.end + 1 || run.key == exhausted) {
            ++head; // the run is used up
        } else {
            // Move the run back to its place among the others by its new key.
            size_t i = head;
            while (i + 1 < active.size() &&
                   runs[static_cast<size_t>(active[i + 1])].key < run.key) {
                std::swap(active[i], active[i + 1]);
                ++i;
            }
        }
        if (stats() && out % RefreshEvery == 0) refresh(10, out);
    }
}

} // namespace

int indexSegmentSize(int n, int k) {
    const double fit = static_cast<double>(MemoryBudget) / (k + 10);
    if (fit > 32767) return n;
    const int s = static_cast<int>(roundHalfEven(fit));
    return std::max(1, std::min(s, n));
}

bool SetUpIndexSort(int n, int k) {
    SortEngine& e = Sorter;
    e = SortEngine{};
    e.SortCount = n;
    e.KeyLength = k;
    e.SegmentSize = indexSegmentSize(n, k);
    if (stats()) {
        SortTimes.assign(11, 0.0f);
        SortPhase = 1;
        AddTiming();
    }
    if (n > e.SegmentSize) {
        const long long bytes = static_cast<long long>(n - e.SegmentSize) * k;
        if (!makeWorkFile(WorkPath, bytes) && !makeWorkFile(tempFolder(), bytes)) {
            e.SortOk = 0;
            return false;
        }
    }
    e.Slots.assign(static_cast<size_t>(e.SegmentSize) + 1, std::string());
    OrderList.assign(static_cast<size_t>(n) + 1, 0);
    return true;
}

void FeedIndexKey(int r, const std::string& key) {
    SortEngine& e = Sorter;
    const int n = e.SortCount, s = e.SegmentSize;
    const int f = n % s;
    OrderList[static_cast<size_t>(r)] = r;
    // The slot of record r within its segment.
    const int slot = r <= f ? r : (r - f - 1) % s + 1;
    e.Slots[static_cast<size_t>(slot)] = key;
    if (stats() && r % RefreshEvery == 0) refresh(6, r);
    const bool segmentEnds = (f > 0 && r == f) || (r > f && (r - f) % s == 0);
    if (!segmentEnds) return;
    e.SortSegments = (r - f) / s;
    if (stats()) {
        SortPhase = 2;
        AddTiming();
    }
    SortIndexKeys("SEGMENT");
    if (r == n) return;
    // All but the last segment wait in the work file, in record order.
    const int size = r <= f ? f : s;
    const int first = r - size + 1;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(size) * static_cast<size_t>(e.KeyLength));
    for (int j = 1; j <= size; ++j)
        bytes += e.Slots[static_cast<size_t>(j)];
    if (stats()) {
        SortPhase = 3;
        AddTiming();
    }
    putBytes(e.WorkFile, static_cast<long long>(e.KeyLength) * (first - 1) + 1, bytes);
    SortTimes[7] += static_cast<float>(size);
    if (stats()) {
        ShowIndexProgress();
        SortPhase = 1;
    }
}

void SortIndexKeys(const std::string& request) {
    SortEngine& e = Sorter;
    const int n = e.SortCount, s = e.SegmentSize;
    const int f = s > 0 ? n % s : 0;
    try {
        if (request == "SEGMENT") {
            const int seg = e.SortSegments;
            const int y = seg == 0 ? 0 : f + s * (seg - 1);
            const int size = seg == 0 ? f : s;
            sortSegment(y, size);
        } else if (request == "MERGE") {
            if (stats()) {
                SortPhase = 4;
                AddTiming();
            }
            if (n > s) merge();
        } else if (request == "CLEANUP") {
            if (e.WorkFile != 0) {
                closeFile(e.WorkFile);
                e.WorkFile = 0;
                try {
                    killFile(e.WorkPath);
                } catch (const RunError&) {
                }
            }
            e.Slots.clear();
            SortPhase = 0;
            SysState.SortStats = 0;
        }
    } catch (const RunError& err) {
        e.SortOk = 0;
        e.Slots.clear();
        ShowErrMsg("XXXXM071", err.Number, 0);
    }
}

void ShowIndexProgress() {
    if (SortPhase != 0) AddTiming();
    if (indexProgress()) indexProgress()();
}

} // namespace kv
