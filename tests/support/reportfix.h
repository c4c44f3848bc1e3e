// Report output helpers shared by the engine and report tests: a printer setup measured on
// the headless printer (0.1 inch a character, 1/6 inch a line), the text file and printer
// destinations, and report files cut into lines and pages.
#pragma once

#include "output/prtsetup.h"

#include <string>
#include <vector>

namespace kvtest {

// The current printer setup: paper of chars by lines at 10 points, no margins.
void usePaper(int chars, int lines, int options = kv::PrtSingleSide | kv::PrtFormFeed);
// Destination text file OUT.TXT in the report folder, or the printer.
void toTextFile();
void toPrinter();

// Compares a report with its expected file tests/<folder>/fixtures/<name> line by line; a
// missing expected file fails and leaves the report in /tmp/kv-<folder>-<name> for review.
void expectReportFile(const std::string& actual, const std::string& folder,
                      const std::string& name);

// Sets an option of a setup as the run form's option grid leaves it.
void setOption(const std::string& code, const std::string& option, int value);

// Lines of a report file without CR LF; form feeds kept as lines of their own. strict: a
// line without CR LF fails the test.
std::vector<std::string> reportLines(const std::string& bytes, bool strict = false);
// The report file cut at its form feeds, each page's lines without their CR LF.
std::vector<std::vector<std::string>> reportPages(const std::string& bytes);

} // namespace kvtest
