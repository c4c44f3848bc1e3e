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
