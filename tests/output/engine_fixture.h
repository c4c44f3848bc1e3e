// Test helpers of the report engine: a session with the shipped messages and tables, a fixed
// clock, a printer setup measured on the headless printer (0.1 inch a character, 1/6 inch a
// line), small report definition files, and a report program that follows the engine's
// contract with a body of the test's own.
#pragma once

#include "output/prtsetup.h"
#include "support/shipped.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

struct ReportDef {
    std::string code = "TEST";
    std::string title = "Test Report";
    int kind = 1;
    int width = 0;
    int blanks[4] = {0, 0, 0, 0}; // after head, after title, spare, before foot
    std::vector<std::pair<std::string, int>> options;
    std::vector<std::pair<std::string, std::string>> lines; // "H01", text
    std::vector<std::pair<std::string, std::string>> texts; // key, text
    std::vector<std::string> fields;                        // fx::field(...)
};

// RPTS.RDF bytes of the reports, with global options.
std::string rdfBytes(const std::vector<ReportDef>& reports,
                     const std::vector<std::pair<std::string, int>>& globals = {});

class EngineSession : public Session {
  public:
    EngineSession();
    ~EngineSession();
    // Writes QRKRPTS.RDF and names its setups as the init file's REPORTS do.
    void useReports(const std::vector<ReportDef>& reports,
                    const std::vector<std::pair<std::string, int>>& globals = {});
    // The current printer setup: paper of chars by lines at 10 points, no margins.
    void usePaper(int chars, int lines, int options = kv::PrtSingleSide | kv::PrtFormFeed);
    // Destination text file OUT.TXT in the start folder (the report folder).
    void toTextFile();
    void toPrinter();
    std::string out() const { return readFile("OUT.TXT"); }
    // The text file cut at its form feeds, each page's lines without their CR LF.
    std::vector<std::vector<std::string>> outPages() const;
};

// Runs a report as a report program does: BeginReport, OpenReportOutput, then the body and
// EndReport for as long as the engine asks for another pass; beforeOpen runs between the
// first two. Returns the number of passes, 0 when the output did not open.
int runReport(const std::string& code, const std::function<void()>& body,
              const std::function<void()>& beforeOpen = {});
// Prints one line of text through FlushLine.
void flush(const std::string& text);

// The report ARPT (Ancestors, one heading line) that records references, and a family file
// header of 20 persons with a fixed creation stamp, which the reference file carries.
void useRefs(EngineSession& s);
void refStamp();
// One line naming the persons, each with its reference kind.
void refLine(const std::string& text, const std::vector<std::pair<int, int>>& persons);

} // namespace kvtest
