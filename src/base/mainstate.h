// The state of the run that the main window keeps and the forms and programs it starts read:
// whether the family file is valid, the update form's flag, the relationship codes and style,
// the name list's staleness, the shown names of the person set and base person, and the codes
// a menu item sets for what it starts.
#pragma once

#include <string>
#include <vector>

namespace kv {

extern int FamilyValid;           // -1 when the current setup's family file opened without error
extern int FamilyReadOnly;        // -1 when it is open for reading only (store/familylock.h)
extern int Updating;              // -1 while the person update form is open
extern int RelStyleChoice;        // 1 Common, 2 Civil, 3 Latin, 4 None; 0 none chosen
extern std::vector<int> RelCodes; // relationship code by person id, 1 to the highest
extern int RelCodesReady;         // -1 once RelCodes were built since the setup was opened
extern int NameListStale;         // -1 when the name list must be rebuilt at its next showing
extern std::string SelName;       // display name of the current person set
extern std::string BaseName;      // display name of the base person
// Codes the menu items set for the forms and programs they start.
extern int RelKind;               // 1 ancestors, 2 descendants, 3 relatives, 4 any
extern int HBoxKind;              // 1 ancestor, 2 descendant horizontal box chart, 3 family path
extern std::string CustomizeKind; // "PARMS", "TABLS", "MSGS"

// The relationship rule of the menu's style (Common, Civil, Latin) into bits 0-1 of
// SysState.RelStyleBits; with no style or None chosen the bits stay.
void applyMenuRelStyle();

// A person record was written: the name list is rebuilt at its next showing.
void markNameListStale();

} // namespace kv
