// The base set of selected persons: the whole family file, the persons of the ancestor,
// descendant or relative work file, or a saved select file, built into SelFlags with its
// counts and id range (SelFlags, SelCount, SelLow, SelHigh and SelKind are in
// store/selectfile.h).
#pragma once

namespace kv {

// Persons whose code has bit 0 set, and persons whose two low bits are 2.
extern int SelPrimary;
extern int SelSecondary;
// Kind of the base set SetSelection built last: 0 full file, 1 ancestors, 2 descendants,
// 3 relatives, 4 select file.
extern int SelBase;

// Builds the base set of kind 0 to 4 and makes it the current set (SelBase and SelKind).
// Kinds 1 to 3 first show the work-file form; when it is cancelled, or the work file cannot
// be read, the set is empty. Kind 4 lets the user pick the select file.
void SetSelection(int kind);

} // namespace kv
