// The family file lock and the reasons a family file is open for reading only.
#include "store/familylock.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/setupstore.h"

namespace kv {

namespace {

std::string g_held; // the lock file this copy holds, empty when none
FamilyAccess g_access = FamilyAccess::Change;

const bool registered = (registerStateReset([] {
                             releaseFamilyFile();
                             g_access = FamilyAccess::Change;
                         }),
                         true);

FamilyAccess refuse(FamilyAccess why, const std::string& path) {
    MsgValues.FileName = fixed(path, 100);
    return g_access = why;
}

} // namespace

std::string familyLockPath() {
    return setupFilePath(1) + ".LCK";
}

FamilyAccess claimFamilyFile() {
    const std::string lock = familyLockPath();
    if (!g_held.empty() && g_held != lock) releaseFamilyFile();
    for (int slot = 1; slot <= 3; ++slot) {
        const std::string path = setupFilePath(slot);
        if (!canWriteBeside(path)) return refuse(FamilyAccess::ReadOnlyFolder, path);
        if (fileExists(path) && !canWrite(path)) return refuse(FamilyAccess::ReadOnlyFile, path);
    }
    switch (lockFile(lock)) {
    case LockState::Held:
        g_held = lock;
        return g_access = FamilyAccess::Change;
    case LockState::HeldElsewhere:
        return refuse(FamilyAccess::InUse, setupFilePath(1));
    case LockState::Unavailable:
        break;
    }
    return refuse(FamilyAccess::ReadOnlyFolder, lock);
}

FamilyAccess familyAccess() {
    return g_access;
}

std::string familyAccessMessage(FamilyAccess access) {
    switch (access) {
    case FamilyAccess::Change:
        break;
    case FamilyAccess::InUse:
        return "XXXXM175";
    case FamilyAccess::ReadOnlyFile:
        return "XXXXM176";
    case FamilyAccess::ReadOnlyFolder:
        return "XXXXM177";
    }
    return "";
}

bool familyInUseElsewhere() {
    return lockedElsewhere(familyLockPath());
}

void releaseFamilyFile() {
    if (g_held.empty()) return;
    unlockFile(g_held);
    g_held.clear();
}

} // namespace kv
