// The family-file setups in memory: the definition file's header, one slot per setup with
// its record, list text, links and four file names, the current setup and its four folders.
// SelectSetup makes a setup current and forms the folders on the drives of the file layer.
#pragma once

#include "base/liststore.h"
#include "store/famdefn.h"

#include <string>
#include <vector>

namespace kv {

extern FamDefnHDR FamDefnHeader;
extern int SetupSlots;
extern std::vector<FamSetup> SetupRecs;     // slots 0..SetupSlots
extern std::vector<std::string> SetupTexts; // name (8) + description
extern std::vector<ListLinkRec> SetupLinks;
extern ListHdr SetupList;
// Four names per slot s at 4*(s-1)+1 .. 4*s, trailing blanks removed.
extern std::vector<std::string> SetupFiles;
extern FamSetup CurSetup;
// Folders of the current setup, each ending in a backslash.
extern std::string FamilyPath, WorkPath, TransferPath, ReportPath;

// Name (up to 8 significant characters) or "DEFAULT". RetCode -1 when the setup is current.
void SelectSetup(const std::string& name);

// The single built-in setup DEFAULT, used when no definition file can be read.
void buildDefaultSetup();
// Prepares the list header of the setups (name, lengths, key) as start-up does.
void prepareSetupList();

// Path of one of the current setup's own files (FILES slot 1 to 4): at its drive letter when
// that is A to Z and differs from the family folder's, else in FamilyPath.
std::string setupFilePath(int slot);

} // namespace kv
