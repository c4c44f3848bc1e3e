// SetSelection. Every set it leaves agrees with its counts: ids outside the family file are
// never selected, a cancelled or unreadable source leaves an empty set, and the counts of a
// select file are taken from the codes actually read rather than from its header.
#include "forms/selection.h"

#include "base/state.h"
#include "forms/frmQRKWRelW.h"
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
    const int last = std::min(found, static_cast<int>(SelFlags.size()) - 1);
    for (int id = 1; id <= last; ++id) {
        const int code = SelFlags[static_cast<size_t>(id)];
        if (code < 1) continue;
        if (code & 1)
            ++SelPrimary;
        else if ((code & 3) == 2)
            ++SelSecondary;
        SelLow = std::min(SelLow, id);
        SelHigh = id;
    }
    SelCount = SelPrimary + SelSecondary;
    SelFlags[0] = SelLow;
}

} // namespace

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
