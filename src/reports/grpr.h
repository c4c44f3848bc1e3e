// The group report program QRKWGRPR: family group sheets of the selected persons in the
// fixed layout (FXGR, 125 columns) or in free format (FFGR), and blank family group forms
// to fill in by hand (BLGR). Each sheet shows the person with the parents, comments and
// events, each marriage with the spouse and the spouse's parents, the children with their
// spouses, the addresses and the medical, education, occupation and military records.
#pragma once

#include "reports/reportblocks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// A section's count option: n entries in all, or with plus n empty entries after the real
// ones.
struct GroupCount {
    int n = 0;
    bool plus = false;
};

// The fixed-width fields of one line of a sheet, each filled from its master.
struct PersonTemplate {
    std::string id, otherId, name, birthDate, birthPlace, deathDate, deathPlace, sex, children;
};
struct ParentTemplate {
    std::string name, birthDate, deathDate, age;
};
struct FamilyTemplate {
    std::string marrDate, marrPlace, endDate, endPlace, spare, spouseId, spouseName;
};

// Module state of one run.
extern BlockState GrprBlocks;
extern bool BlankForms, UnderlineBlanks, BlankLines, PostalFirst;
extern std::vector<GroupCount> SectionCounts; // 1..12
extern std::string IdBox, OtherIdBox, FamilyIdBox;
extern std::string SeparatorLine1, SeparatorLine2, SeparatorLine3;
extern std::string ChildHeading;
extern PersonTemplate PersonMaster;
extern ParentTemplate ParentMaster;
extern FamilyTemplate FamilyMaster;
extern std::vector<int> MiscHeads; // 0..4: 1 medical, 2 education, 3 occupation, 4 military

// The order and relationship state of a run of sheets.
extern bool ShowInSubject, RelationLine, BypassChildren, BypassWives, GroupExtraMark;
extern bool DateKeep, OnePerPage;
extern std::string IdWord, NoSpouseText;
extern std::vector<int> GroupOrder; // 1..GroupOrderCount: the person ids in sheet order
extern int GroupOrderCount;
extern bool GroupListOrder;                  // false: by person id up to GroupOrderCount
extern std::vector<int> RelationCodes;       // by person id: 256 * G + L (+ 128 extra)
extern std::vector<int32_t> EntryPositions;  // by person id: the work file entry

// "PRINT" prints the setup in ReportCode; any other request shows the run form with the
// setups BLGR, FFGR and FXGR.
void RunGroupReport(const std::string& request, const std::string& text = "");
// One run of the setup "BLGR", "FFGR" or "FXGR".
void PrintGroupReports(const std::string& setup);
// Section settings and label slots; the page width check. RetCode -1 to go on.
void LoadGroupSettings();
// Turns the blanks of one template's fields into "_": 1 person, 2 father, 3 mother,
// 4 family, 5 event.
void UnderlineBlankFields(int templateNo);
std::string BlanksToUnderscores(const std::string& text);

// Character i (1..12) of the section settings, and the count of section i.
const GroupCount& sectionCount(int i);
// Empty entries to print after `printed` real ones.
int emptyEntries(const GroupCount& c, int printed);

// The sheet of GrprBlocks.CurPerson.
void PrintGroupSheet();
// One blank form.
void PrintBlankForm();

} // namespace kv
