// Whether this copy of the program may change the family file of the current setup. A copy
// that opens a family file for change takes a lock on it (a file beside the NAME dataset,
// ".LCK", which the system frees when the process ends); a second copy, or a family file or
// folder that cannot be written, leaves the family file open for reading only.
#pragma once

#include <string>

namespace kv {

enum class FamilyAccess { Change, InUse, ReadOnlyFile, ReadOnlyFolder };

// Takes the lock of the current setup's family file when changes are possible there (giving
// up the lock this copy held on another family file) and says what this copy may do. Sets
// MsgValues.FileName to the file or folder that keeps changes off.
FamilyAccess claimFamilyFile();
// The access the last claim found.
FamilyAccess familyAccess();
// The message that says why changes are off; empty for Change.
std::string familyAccessMessage(FamilyAccess access);
// True while another copy holds the lock of the current setup's family file: its journal and
// its changed marks are its own.
bool familyInUseElsewhere();
std::string familyLockPath();
// Gives up the lock this copy holds.
void releaseFamilyFile();

} // namespace kv
