// The report viewer frmQRKWView: shows a report file page by page from an index of where
// its lines and pages begin, and prints pages of it.
#pragma once

namespace kv {

// Shows the report file named by OutDest in the viewer (ReportFIL).
void showReportFile();

} // namespace kv
