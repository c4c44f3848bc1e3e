// The list and summary program: its entry and the index report it prints.
#pragma once

#include "reports/reportblocks.h"

#include <string>
#include <vector>

namespace kv {

// Any request but "PRINT" shows the run form with the program's setups; "PRINT" runs the
// report of ReportCode.
void RunListProgram(const std::string& request);

// Which selection bits the person list takes (3: primary and secondary).
extern int ListSelMask;
// The list program's columns: slots in print order, their starts, and the gaps by slot.
extern std::vector<int> ListColumns;
extern std::vector<int> ListColumnStarts;
extern std::vector<int> ListColumnGaps;
// The list program's family walk.
extern BlockState ListBlocks;

// Field slots of the person list's layout: 1 to ListSlotCount (LabelTexts and LabelWidths
// are indexed by them).
constexpr int ListSlotCount = 34;
// The slots by name, as the relationship report names its own (reports/relr.h).
enum ListSlot : int {
    ListSlotComments = 1,        // heading of the comment lines
    ListSlotSoundexSpare = 2,    // the Soundex field; no column takes it
    ListSlotRelation = 3,        // relationship
    ListSlotLineage = 4,         // lineage
    ListSlotName = 5,            // name
    ListSlotId = 6,              // person id
    ListSlotFatherId = 7,        // father's id
    ListSlotMotherId = 8,        // mother's id
    ListSlotSpouseId = 9,        // spouse's id
    ListSlotSex = 10,            // sex
    ListSlotAge = 11,            // age
    ListSlotBirthDate = 12,      // birth date
    ListSlotBirthPlace = 13,     // birth place
    ListSlotBirthBelow = 14,     // birth date with the place below
    ListSlotMarriageDate = 15,   // marriage date
    ListSlotMarriagePlace = 16,  // marriage place
    ListSlotMarriageBelow = 17,  // marriage date with the place below
    ListSlotMarriageYears = 18,  // length of the marriage in years
    ListSlotDeathDate = 19,      // death date
    ListSlotDeathPlace = 20,     // death place
    ListSlotDeathBelow = 21,     // death date with the place below
    ListSlotLifeYears = 22,      // LifeLine years
    ListSlotLifeBar = 23,        // LifeLine bar
    ListSlotSoundex = 24,        // Soundex code
    ListSlotGeneration = 25,     // generation
    ListSlotChildren = 26,       // number of children
    ListSlotPhone = 27,          // phone
    ListSlotAddress = 28,        // address
    ListSlotChildrenPlural = 29, // the plural word after the number of children (free form)
    ListSlotEventsHeading = 30,  // events heading
    ListSlotEventLabel1 = 31,    // event label
    ListSlotEventLabel2 = 32,    // event label
    ListSlotEventLabel3 = 33,    // event label
    ListSlotEventLabel4 = 34,    // event label
};
// -1 while the person list follows the index file's order (else record-id order).
extern int IndexOrder;
// Options PPID, EVNT and SNDX as the layout read them (-1 on).
extern int ListPPID, ListEvents, ListSoundex;

// The person list LIST and its column layout (RetCode -1 to go on, 0 when a line too wide
// for the printer was declined).
void PrintListReport();
void LayoutListColumns();

// The summaries ISUM and YSUM.
void PrintListSummary();
void LayoutListSummary();
void BuildListSummaryHeadings();

// The index report INDX.
void PrintIndexReport();
void LayoutIndexListColumns();
void BuildIndexTitleLine();

} // namespace kv
