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
