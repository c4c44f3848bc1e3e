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
