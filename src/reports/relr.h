// The relationship report program QRKWRELR: everything printed from one relationship work
// file. Its entry shows the run form with the three setups of the chosen file and runs the
// chosen one; the detail report (ARPT, DRPT, RRPT) lays its columns out to the page, merging
// places under dates and moving ids to a second line when the page is too narrow.
#pragma once

#include "reports/reportblocks.h"

#include <string>
#include <vector>

namespace kv {

// Column tables of the detail report: field slots in print order (elements 0..30, 0 = a
// removed column), their start columns by list index, and the blanks before each slot.
// The column slots of the detail report, 1 to SlotCount (ReportColumns holds slots, LabelTexts and
// LabelWidths are indexed by them).
enum ReportSlot : int {
    SlotComments = 1,        // heading of the comment lines
    SlotAhnentafel = 2,      // ahnentafel number
    SlotRelation = 3,        // relationship
    SlotLineage = 4,         // lineage
    SlotName = 5,            // name
    SlotId = 6,              // person id
    SlotFatherId = 7,        // father's id
    SlotMotherId = 8,        // mother's id
    SlotSpouseId = 9,        // spouse's id
    SlotSex = 10,            // sex
    SlotAge = 11,            // age
    SlotBirthDate = 12,      // birth date
    SlotBirthPlace = 13,     // birth place
    SlotBirthBelow = 14,     // birth date with the place below
    SlotMarriageDate = 15,   // marriage date
    SlotMarriagePlace = 16,  // marriage place
    SlotMarriageBelow = 17,  // marriage date with the place below
    SlotMarriageYears = 18,  // length of the marriage in years
    SlotDeathDate = 19,      // death date
    SlotDeathPlace = 20,     // death place
    SlotDeathBelow = 21,     // death date with the place below
    SlotLifeYears = 22,      // LifeLine years
    SlotLifeBar = 23,        // LifeLine bar
    SlotGeneration = 24,     // generation
    SlotRelationNumber = 25, // relation number ("RNUM")
    SlotEventsHeading = 26,  // events heading
    SlotEventLabel1 = 27,    // event label
    SlotEventLabel2 = 28,    // event label
    SlotEventLabel3 = 29,    // event label
    SlotEventLabel4 = 30,    // event label
};
constexpr int SlotCount = 30;

extern std::vector<int> ReportColumns;
extern std::vector<int> ReportColumnStarts;
extern std::vector<int> ReportColumnGaps;
extern int LayoutWidth;
// Setup codes of the summary and the third setup offered last on the run form.
extern std::string SummaryCode, ThirdCode;
// The program's family walk.
extern BlockState RelrBlocks;
// Options EVNT and PRXC as the layout read them (-1 on).
extern int RelrEvents, RelrEventComments;
// The person of a chart run; the report program clears it.
extern int ChartBaseId;

// "PRINT" runs the report of ReportCode; any other request shows the run form.
void RunRelativeReport(const std::string& request, const std::string& text = "");
// Lays out the detail report's columns; RetCode -1 to go on, 0 when a report too wide for
// the printer was declined.
void LayoutReportColumns();
// Appends the column headings as title line "T00"; RetCode -1.
void BuildTitleLine();
// The detail report of work-file kind 1, 2 or 3.
void PrintRelativeReport(int kind);

// The first and last year of the LifeLine time line of the current run.
extern int TimeLineFirst, TimeLineLast;

} // namespace kv
