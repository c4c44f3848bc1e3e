// The init file QRKWINIT.DAT: its section directory, positioning at a section for the
// caller to read, and the readers of the sections FILES, GROUPS and REPORTS.
#pragma once

#include <string>
#include <vector>

namespace kv {

// Slots of section FILES (FileKeys, FileKinds, FileNames).
enum FileSlot : int {
    SlotNameFile = 1,
    SlotAddrFile = 2,
    SlotMiscFile = 3,
    SlotIndexFile = 4,
    SlotAncestorWork = 5,
    SlotDescendantWork = 6,
    SlotRelativeWork = 7,
    SlotNodeWork = 8,
    SlotRefFile = 9,
    SlotSelectFile = 10,
    SlotGedcomFile = 11,
    SlotMailMergeFile = 12,
    SlotTinyTafelFile = 13,
    SlotReportFile = 14,
};

extern const char* const InitFileName; // "QRKWINIT.DAT"

extern int SectionCount;
extern std::vector<std::string> SectionNames; // slots 0..SectionCount, trailing blanks removed
extern std::vector<int> SectionPos;           // byte positions from 1

// "INIT" reads the section directory and closes the file; any other name leaves the init
// file open as initFileNo(), positioned at the section's first line (at its beginning when
// the section is missing). RetCode -1 done, 0 failed. Closes every open file first.
void FindInitSection(const std::string& name);
int initFileNo();

// Readers of the open init file; they raise RunError like any read (past the end: 62).
std::string initField();
int initInt();
std::string initLine();

// Section FILES: 15 lines into slots 0 to 14 of FileKeys, FileKinds and FileNames; sets
// SysState.FileSlots to 14 and closes the init file. Read errors raise RunError.
void ReadFileNames();
// A count line, then that many lines whose first 4 characters are a code (GROUPS, REPORTS).
// Closes the init file. Read errors raise RunError.
std::vector<std::string> readCodeSection(const std::string& name);

} // namespace kv
