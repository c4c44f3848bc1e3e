// The report index RPIX: the table of contents TOCR of the reports recorded in the report
// reference file, and the name index NDXR of every person the file references, with the
// pages and lines where each appears.
#pragma once

#include <string>
#include <vector>

namespace kv {

// Elements 0..n + 1: the table of contents, the n reports of the file, the name index.
extern std::vector<std::string> ReportList;
// Per person id: 256 * GL + level in the relative work file, + 128 when marked; 0 none.
extern std::vector<int> IndexRelCodes;

// "INIT" shows the run form with the setups TOCR and NDXR; "PRINT" prints ReportCode's.
void RunReportIndex(const std::string& request);
void PrintReportIndex(const std::string& code);
// "FIRST", "NEXTRPT" or "NEXT" on the open reference file: result 1 a report header in
// RefReport, 2 an entry in RefEntryBuf, 9 the end of the data (or data that does not fit).
void ReadRefRecord(const std::string& request, int& result);

} // namespace kv
