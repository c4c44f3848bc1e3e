// The report definition store: the report directory of section REPORTS, the loaded report
// records, and their option slots, heading/title/footer lines, named texts and coded fields,
// each kind in its own list of slots with links and a free chain (a report's entries of one
// kind form a chain from its head in ReportDir; slot 0 of ReportDir holds the global ones).
// LoadRptDef fills the store from RPTS.RDF; FindRptText and FindRptField look entries up.
#pragma once

#include "base/liststore.h"
#include "output/rptfile.h"

#include <string>
#include <vector>

namespace kv {

struct RptDirSlot {
    std::string Code = "    ";
    int ChangeCount = 0; // -1 after an option edit that was not saved
    int Loaded = 0;      // -1 once loaded
    int RecSlot = 0;     // slot in ReportRecs, 0 = none
    int FilePos = 0;     // record position from the directory, 0 = none
    int LineHead = 0;
    int OptionHead = 0;
    int TextHead = 0;
    int FieldHead = 0;
};

extern int ReportCount;
extern std::vector<RptDirSlot> ReportDir; // slots 0..ReportCount
extern std::vector<RptRecord> ReportRecs;
extern std::vector<ListLinkRec> ReportRecLinks;
// A copy of the current report's record.
extern RptRecord CurReport;
// The header as read; Magic "CHG" once an option was edited, "NEW" for an empty store.
extern RptFileHeader RdfHeader;

// Option entries (6 bytes from the file, then the characters the option code fills in);
// OptionList is their list header (name "OPTIONS"), its free chain the list's free slots.
extern std::vector<std::string> OptionStore;
extern std::vector<ListLinkRec> OptionLinks;
extern ListHdr OptionList;
// Lines: kind, section and mode characters followed by the line text.
extern std::vector<std::string> LineStore;
extern std::vector<ListLinkRec> LineLinks;
extern std::vector<RptText> TextHeads;
extern std::vector<std::string> NamedTexts;
extern std::vector<ListLinkRec> TextLinks;
extern std::vector<RptField> FieldEntries;
extern std::vector<std::string> FieldTexts; // parts A, L and H joined
extern std::vector<ListLinkRec> FieldLinks;
// The working copy of a field that a report program takes from FieldEntries.
extern RptField FieldEntry;

// Start-up's part: the report codes of section REPORTS into ReportDir slots 1..n, the
// report records and option cache sized to match, the option list set up, the option
// entries and language tables emptied.
void setReportCodes(const std::vector<std::string>& codes);

// BaseDir + the configured prefix + "RPTS.RDF".
std::string rdfFileName();
constexpr int RdfFileNo = 1;

// "READ", "WRITE" or "NEW": opens RPTS.RDF as file RdfFileNo and checks its header.
// RetCode -1 leaves it open. Closes every open file first.
void OpenRptDefFile(const std::string& request);
// "INITIAL", "ALL" or a setup code. RetCode -1 done, 0 failed; closes every file on return.
// MonthNames always ends with its 14 entries, from the file or the built-in English ones.
void LoadRptDef(const std::string& request);
// Gives one report's entries back to the free chains (RetCode -1 when it did).
void FreeRptDef(const std::string& code);
// Named text (key blank-padded to 8) of the current report, else of the global chain; sets
// Found and the slot in TextHeads and NamedTexts (0 when not found).
void FindRptText(const std::string& key, int& index);
// The same for a coded field (code blank-padded to 5); the slot in FieldEntries and FieldTexts.
void FindRptField(const std::string& code, int& index);
// A named text of the current report (or the global one), trailing blanks removed; empty
// when missing.
std::string namedText(const std::string& key);

// Part A, L or H of the field in slot index.
std::string fieldPart(int index, char part);
// Slots of a chain from its head, in order.
std::vector<int> chainSlots(int head, const std::vector<ListLinkRec>& links);

} // namespace kv
