// OpenWorkFile and WalkWorkFile.
//
// Every offset the walk follows is checked against the file's length and the kind of record
// that may stand there, every level against the header's highest level, and every entry the
// walk returns is remembered until the walk restarts: a file that sends the walk out of its
// bounds, to a level that does not fit, or back to an entry already returned is damaged,
// and the walk stops with XXXXM031 and type 9 instead of following it.
#include "store/workfile.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/derivedfile.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace kv {

WorkHDR WorkHeader;
AncestorREC AncestorBuf;
DescendantREC DescendantBuf;
GenLevelREC WalkLevelBuf;
GenLevelREC EntryLevelBuf;
std::vector<int> LevelSibling(2, 0);
std::vector<int> LevelChildren(2, 0);
std::vector<int32_t> LevelParent(2, 0);
int WorkBaseId = 0;

namespace {

// Where descendant trees may start: after the header, the base entry and generation 0.
constexpr int32_t FirstTreePos = FirstGenRecPos + GenLevelRecLen;

struct WalkState {
    std::string path;                 // [FILENAME] of the walk's messages
    long long length = 0;             // of the open file
    bool lengthFixed = false;         // opened for reading: the length taken once
    int32_t lastGenRec = 0;           // generation records only move forward
    std::unordered_set<int32_t> seen; // entries returned since the walk (re)started
};
WalkState g_walk;

const bool registered = (registerStateReset([] {
                             WorkHeader = WorkHDR{};
                             AncestorBuf = AncestorREC{};
                             DescendantBuf = DescendantREC{};
                             WalkLevelBuf = GenLevelREC{};
                             EntryLevelBuf = GenLevelREC{};
                             LevelSibling.assign(2, 0);
                             LevelChildren.assign(2, 0);
                             LevelParent.assign(2, 0);
                             WorkBaseId = 0;
                             g_walk = WalkState{};
                         }),
                         true);

// Steps reported in [NVAR2].
enum Step {
    StepExists = 0,
    StepOpen = 1,
    StepHeader = 2,
    StepCreate = 3,
    StepReplace = 4,
    StepAncestor = 11,
    StepGeneration = 12,
    StepLevel = 13,
    StepEntry = 14,
    StepRepeated = 15
};

// A work file that the walk cannot follow.
struct Damaged {
    int step;
};

// ---- checked reads --------------------------------------------------------------------

std::string recordAt(int32_t pos, int32_t minPos, int len, int step) {
    if (pos < minPos || pos + static_cast<long long>(len) > g_walk.length) throw Damaged{step};
    return getBytesExact(WorkFileNo, pos + 1LL, static_cast<size_t>(len));
}

AncestorREC readAncestor(int32_t pos) {
    return decodeAncestorREC(recordAt(pos, BaseEntryPos, AncestorRecLen, StepAncestor));
}

GenLevelREC readGeneration(int32_t pos) {
    if (pos <= g_walk.lastGenRec) throw Damaged{StepGeneration};
    GenLevelREC g =
        decodeGenLevelREC(recordAt(pos, FirstGenRecPos, GenLevelRecLen, StepGeneration));
    if (g.Count < 1 || g.Entry < BaseEntryPos ||
        g.Entry + static_cast<long long>(AncestorRecLen) * g.Count > g_walk.length)
        throw Damaged{StepGeneration};
    g_walk.lastGenRec = pos;
    return g;
}

// A level record of a tree, whose level must be the one expected (-1: any that fits).
GenLevelREC readLevel(int32_t pos, int expected) {
    GenLevelREC r = decodeGenLevelREC(recordAt(pos, FirstTreePos, GenLevelRecLen, StepLevel));
    if (r.Level < 0 || r.Level > WorkHeader.HighLevel || (expected >= 0 && r.Level != expected))
        throw Damaged{StepLevel};
    return r;
}

DescendantREC readDescendant(int32_t pos) {
    return decodeDescendantREC(recordAt(pos, FirstTreePos, DescendantRecLen, StepEntry));
}

// A descendant entry that must belong to the level record at levelPos.
DescendantREC readOnLevel(int32_t pos, int32_t levelPos) {
    DescendantREC d = readDescendant(pos);
    if (d.LevelRec != levelPos) throw Damaged{StepEntry};
    return d;
}

void markReturned(int32_t pos) {
    if (!g_walk.seen.insert(pos).second) throw Damaged{StepRepeated};
}

// ---- the walk -----------------------------------------------------------------------

bool hasLevels() {
    return WorkHeader.HighLevel > 0;
}

bool familyOrder() {
    return (WorkHeader.Options & 3) == WorkOrderFamily;
}

void freshLevels() {
    size_t n = static_cast<size_t>(WorkHeader.HighLevel) + 2;
    LevelSibling.assign(n, 0);
    LevelChildren.assign(n, 0);
    LevelParent.assign(n, 0);
}

void setLevel(int level, const DescendantREC& d) {
    LevelSibling[static_cast<size_t>(level)] = (d.SiblingNo & 0xFF) + 256 * d.Flags;
    LevelChildren[static_cast<size_t>(level)] = d.Children;
}

void fillFromAncestor(int32_t pos) {
    EntryLevelBuf = GenLevelREC{};
    EntryLevelBuf.Entry = pos;
    EntryLevelBuf.Gen = -WalkLevelBuf.Gen;
    EntryLevelBuf.Level = 0;
    DescendantBuf = DescendantREC{};
    DescendantBuf.PersonId = AncestorBuf.PersonId;
    DescendantBuf.NextOccur = AncestorBuf.NextOccur;
    DescendantBuf.Flags = AncestorBuf.Flags & 15;
}

// Brings LevelParent, and the sibling and children counts above, up to date for the entry
// in DescendantBuf at level.
void updateParentTrail(int level) {
    const DescendantREC entry = DescendantBuf;
    size_t l = static_cast<size_t>(level);
    if (level == 0 || LevelParent[l] == entry.Parent) {
        LevelParent[l] = entry.Parent;
        return;
    }
    for (int n = level; n >= 1 && LevelParent[static_cast<size_t>(n)] != DescendantBuf.Parent;
         --n) {
        LevelParent[static_cast<size_t>(n)] = DescendantBuf.Parent;
        DescendantBuf = readDescendant(DescendantBuf.Parent);
        setLevel(n - 1, DescendantBuf);
    }
    DescendantBuf = entry;
}

void nextAncestor(int& type, int32_t& position) {
    freshLevels();
    if (WalkLevelBuf.Prev < WalkLevelBuf.Count) {
        position = WalkLevelBuf.Entry + AncestorRecLen * WalkLevelBuf.Prev;
        AncestorBuf = readAncestor(position);
        WalkLevelBuf.Prev += 1;
        type = 2;
    } else {
        if (WalkLevelBuf.Next == 0) {
            type = 0;
            return;
        }
        WalkLevelBuf = readGeneration(WalkLevelBuf.Next);
        position = WalkLevelBuf.Entry;
        AncestorBuf = readAncestor(position);
        WalkLevelBuf.Prev = 1;
        type = 1;
    }
    if (hasLevels()) {
        int32_t levelPos = AncestorBuf.FirstLevel;
        EntryLevelBuf = readLevel(levelPos, 0);
        position = levelPos + GenLevelRecLen;
        DescendantBuf = readOnLevel(position, levelPos);
        LevelChildren[0] = DescendantBuf.Children;
    } else {
        fillFromAncestor(position);
    }
    markReturned(position);
}

// Makes the entry at pos, on the level record at levelPos, the entry of the step.
void takeEntry(int32_t pos, int32_t levelPos, int level, int& type, int32_t& position,
               bool firstChild) {
    DescendantBuf = readOnLevel(pos, levelPos);
    position = pos;
    size_t l = static_cast<size_t>(level);
    if (firstChild)
        type = LevelSibling[l] < 1 ? 3 : 4;
    else
        type = LevelSibling[l] != 0 ? 4 : 3;
    setLevel(level, DescendantBuf);
    if (firstChild || DescendantBuf.SiblingNo <= 1) updateParentTrail(level);
    markReturned(pos);
}

void nextEntry(int& type, int32_t& position) {
    if (!hasLevels()) {
        nextAncestor(type, position);
        return;
    }
    int level = EntryLevelBuf.Level;
    if (familyOrder()) {
        if (DescendantBuf.PersonId >= 0 && DescendantBuf.FirstChild != 0) {
            int32_t levelPos = EntryLevelBuf.Next;
            EntryLevelBuf = readLevel(levelPos, level + 1);
            takeEntry(DescendantBuf.FirstChild, levelPos, level + 1, type, position, true);
            return;
        }
        while (level > 0 && (LevelSibling[static_cast<size_t>(level)] & 0xFF) >=
                                LevelChildren[static_cast<size_t>(level - 1)]) {
            size_t l = static_cast<size_t>(level);
            LevelSibling[l] = LevelChildren[l] = 0;
            LevelParent[l] = 0;
            DescendantBuf = readDescendant(DescendantBuf.Parent);
            EntryLevelBuf = readLevel(DescendantBuf.LevelRec, level - 1);
            level -= 1;
        }
        if (level == 0) {
            nextAncestor(type, position);
            return;
        }
    }
    if (DescendantBuf.NextOnLevel != 0) {
        takeEntry(DescendantBuf.NextOnLevel, DescendantBuf.LevelRec, level, type, position, false);
        return;
    }
    if (EntryLevelBuf.Next == 0) {
        nextAncestor(type, position);
        return;
    }
    int32_t levelPos = EntryLevelBuf.Next;
    EntryLevelBuf = readLevel(levelPos, level + 1);
    takeEntry(levelPos + GenLevelRecLen, levelPos, level + 1, type, position, false);
}

void readAt(bool withTree, int32_t pos) {
    g_walk.seen.clear();
    if (hasLevels()) {
        DescendantBuf = readDescendant(pos);
        if (withTree) {
            EntryLevelBuf = readLevel(DescendantBuf.LevelRec, -1);
            AncestorBuf = readAncestor(EntryLevelBuf.Entry);
        }
        return;
    }
    AncestorBuf = readAncestor(pos);
    // The entry's number in its generation, at most a generation's 16-bit count; the
    // offsets it gives are worked out in 64 bits.
    const int32_t seq = AncestorBuf.Seq;
    if (seq < 1 || seq > 0xFFFF) throw Damaged{StepAncestor};
    const long long before =
        pos - static_cast<long long>(AncestorRecLen) * (seq - 1) - GenLevelRecLen;
    g_walk.lastGenRec = 0;
    if (before < FirstGenRecPos) {
        // An entry of generation 0, the base: no record stands before it.
        if (pos != BaseEntryPos) throw Damaged{StepAncestor};
        WalkLevelBuf = readGeneration(FirstGenRecPos);
    } else {
        GenLevelREC previous = readGeneration(static_cast<int32_t>(before));
        WalkLevelBuf = readGeneration(previous.Next);
    }
    if (seq > WalkLevelBuf.Count ||
        WalkLevelBuf.Entry + static_cast<long long>(AncestorRecLen) * (seq - 1) != pos)
        throw Damaged{StepAncestor};
    // The next step goes on after this entry.
    WalkLevelBuf.Prev = seq;
    fillFromAncestor(pos);
}

} // namespace

void OpenWorkFile(const std::string& request, int kind) {
    DerivedRequest r = splitDerivedRequest(request);
    RetCode = 0;
    if (kind == 0) {
        bool gens = WorkHeader.HighGL > 0, levels = WorkHeader.HighLevel > 0;
        kind = gens && !levels ? 1 : levels && !gens ? 2 : 3;
    }
    if (kind < 1 || kind > 3) kind = 3;
    std::string path = WorkPath + rtrim(FileNames[static_cast<size_t>(kind + 4)]);
    MsgValues.FileName = fixed(path, 100);
    int step = StepExists;
    try {
        closeFile(WorkFileNo);
        g_walk = WalkState{};
        g_walk.path = path;
        int missing = existenceError(path);
        if (r.word == "NEW") {
            if (missing == 0 && !askReplace()) return;
            step = StepCreate;
            // Written beside its name; the builder renames it over the old file when whole.
            openBeside(path, WorkFileNo, OpenMode::Binary, Access::ReadWrite);
            DayStamp today = stampNow();
            WorkHeader.Magic = "W";
            WorkHeader.Kind = 3;
            WorkHeader.State = 255;
            WorkHeader.StampYear = NameHeader.CreateYear;
            WorkHeader.StampMonthDay = NameHeader.CreateMD;
            WorkHeader.StampTime = NameHeader.CreateHM;
            WorkHeader.BuiltYear = today.Year;
            WorkHeader.BuiltMonthDay = today.MonthDay;
            putBytes(WorkFileNo, 1, encodeWorkHDR(WorkHeader));
            RetCode = -1;
            return;
        }
        if (missing != 0) {
            if (!r.quiet) ShowErrMsg("XXXXM030", missing, 0);
            return;
        }
        if (r.word != "READ" && r.word != "WRITE") return;
        step = StepOpen;
        openFile(path, OpenMode::Binary, WorkFileNo,
                 r.word == "WRITE" ? Access::ReadWrite : Access::Read);
        MsgValues.Mvar = fixed(".WRK", 50);
        step = StepHeader;
        WorkHDR h = decodeWorkHDR(getBytes(WorkFileNo, 1, WorkHdrLen));
        // A complete file holds at least the header, the base entry and generation 0.
        bool whole = lof(WorkFileNo) >= FirstGenRecPos + GenLevelRecLen;
        if (h.Magic != "W" || h.Kind != 3 || h.State != 3 || !whole) {
            if (!r.quiet) ShowMsg("XXXXM085");
            return;
        }
        if (!sameFamilyStamp(h.StampYear, h.StampMonthDay, h.StampTime)) {
            if (!r.quiet) ShowMsg("XXXXM034");
            return;
        }
        WorkHeader = decodeWorkHDR(getBytesExact(WorkFileNo, 1, WorkHdrLen));
        AncestorBuf =
            decodeAncestorREC(getBytesExact(WorkFileNo, BaseEntryPos + 1, AncestorRecLen));
        if (r.word == "READ") {
            g_walk.length = lof(WorkFileNo);
            g_walk.lengthFixed = true;
        }
        RetCode = -1;
    } catch (const RunError& e) {
        RetCode = 0;
        ShowErrMsg("XXXXM030", e.Number, step);
    }
}

void WalkWorkFile(const std::string& request, int& type, int32_t& position) {
    std::string word = ucase(rtrim(request));
    RetCode = -1;
    bool at = word == "PTRREC" || word == "RELREC";
    if (!at) position = 0;
    try {
        if (!g_walk.lengthFixed || word == "BASE") g_walk.length = lof(WorkFileNo);
        if (word == "BASE") {
            g_walk.seen.clear();
            g_walk.lastGenRec = 0;
            WalkLevelBuf = GenLevelREC{};
            WalkLevelBuf.Next = FirstGenRecPos;
            nextAncestor(type, position);
        } else if (word == "NEXT" || word == "WRKREC") {
            nextEntry(type, position);
        } else if (at) {
            readAt(word == "RELREC", position);
            type = 0;
        } else {
            type = 9;
            RetCode = 0;
            return;
        }
    } catch (const Damaged& d) {
        type = 9;
        RetCode = 0;
        MsgValues.FileName = fixed(g_walk.path, 100);
        ShowErrMsg("XXXXM031", ErrBadRecordNumber, d.step);
        return;
    } catch (const RunError& e) {
        type = 9;
        RetCode = 0;
        MsgValues.FileName = fixed(g_walk.path, 100);
        ShowErrMsg("XXXXM031", e.Number, StepEntry);
        return;
    }
    if (type >= 1 && type <= 8 && word != "WRKREC" && word != "PTRREC" && SysState.FamilyOpen) {
        int id = std::abs(DescendantBuf.PersonId);
        if (id != PersonBuf.Id) GetNameRec(id);
    }
}

std::vector<int> WorkFileRelCodes(int highest, bool markLinks) {
    std::vector<int> codes(static_cast<size_t>(std::max(0, highest)) + 1, 0);
    int type = 0;
    int32_t position = 0;
    WalkWorkFile("BASE", type, position);
    while (type > 0 && type < 9) {
        const int id = DescendantBuf.PersonId;
        if (id > 0 && id < static_cast<int>(codes.size())) {
            const int level = EntryLevelBuf.Level;
            int& code = codes[static_cast<size_t>(id)];
            if (code == 0 || level == 0) {
                code = level - 256 * EntryLevelBuf.Gen;
                if (markLinks && (DescendantBuf.Flags & 0x05)) code += 128;
            }
        }
        WalkWorkFile("WRKREC", type, position);
    }
    return codes;
}

} // namespace kv
