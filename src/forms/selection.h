// The base set of selected persons: the whole family file, the persons of the ancestor,
// descendant or relative work file, or a saved select file, built into SelFlags with its
// counts and id range (SelFlags, SelCount, SelLow, SelHigh and SelKind are in
// store/selectfile.h); and the select-file operations of the selection form, which save
// the set with its search rules, load a saved one, or merge, intersect or exclude one.
#pragma once

#include "store/selectfile.h"

#include <string>

namespace kv {

struct SearchRules;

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

// Codes of ids 1 to highest: bit 0 makes a primary (1), else bit 1 or 2 a secondary (2),
// anything else nothing; SelPrimary, SelSecondary, SelCount, SelLow and SelHigh recounted
// (32767 and 0 for an empty set). Element 0 is left alone.
void recountSelection(int highest);

// "SAVE" writes the set with the rules in use and the secondary options into a select
// file the user picks. "LOAD", "MERG", "AND" and "EXCL" read one the user picks: its rules
// and options replace those of `rules`, and its codes replace, are merged with, intersect
// or are taken out of the set. True when the operation was done; a cancelled pick or a
// file that does not read leaves the set and the rules as they were.
bool selectFileOperation(const std::string& op, SearchRules& rules);

// The rule records and the codes of ids 1 to the smaller of its highest id and the family
// file's highest person, of the select file open as file 6 with SelectHeader read. False,
// after XXXXM030, when the file is shorter than its header says.
bool readSelectFileBody(std::string& ruleBytes, std::string& codes);
// The file's rules and options into `rules`, and its codes loaded into SelFlags or merged
// with, intersected with or excluded from it ("LOAD", "MERG", "AND", "EXCL"); the set
// recounted.
void applySelectFile(const std::string& op, const SelectHDR& h, const std::string& ruleBytes,
                     const std::string& codes, SearchRules& rules);

} // namespace kv
