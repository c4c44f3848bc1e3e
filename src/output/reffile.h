// The report reference file: which persons a printed report names on which page and line.
// One file per family file collects any number of reports one after the other; each report
// is a header, an optional label and its entries, and every entry of a person is on one
// chain through the entries' Next offsets across all reports. Offsets are 0-based from the
// start of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

struct RefFileHeader {
    std::string Magic = "W"; // 0, 1
    int Kind = 4;            // 1, 1
    int State = 255;         // 2, 1: 255 until a report is closed into the file, then 0
    int Reports = 0;         // 3, 1
    int StampYear = 0;       // 4, 2: creation stamp of the family file
    int StampMonthDay = 0;   // 6, 2
    int StampTime = 0;       // 8, 2
    int Year = 0;            // 10, 2: the file's creation date
    int MonthDay = 0;        // 12, 2
    int Persons = 0;         // 14, 2
    int32_t Refs = 0;        // 16, 4
    int LastPage = 0;        // 20, 2
    int32_t End = 26;        // 22, 4: end of the data
};
constexpr int RefFileHeaderLen = 26;
RefFileHeader decodeRefFileHeader(const std::string& b);
std::string encodeRefFileHeader(const RefFileHeader& h);

struct RefReportHeader {
    int Flags = 0;                            // 0, 1: report kind, + 128 with a label
    int Spare = 0;                            // 1, 1
    std::string Code = "    ";                // 2, 4
    std::string Title = std::string(72, ' '); // 6, 72
    int Year = 0;                             // 78, 2
    int MonthDay = 0;                         // 80, 2
    int Time = 0;                             // 82, 2
    int FirstPage = 0;                        // 84, 2: 0 = no line with references yet
    int LastPage = 0;                         // 86, 2
    int NewPersons = 0;                       // 88, 2
    int Persons = 0;                          // 90, 2
    int32_t Refs = 0;                         // 92, 4
    int32_t End = 0;                          // 96, 4
};
constexpr int RefReportHeaderLen = 100;
constexpr int RefReportLabelFlag = 128;
RefReportHeader decodeRefReportHeader(const std::string& b);
std::string encodeRefReportHeader(const RefReportHeader& h);

struct RefEntry {
    int Person = 0;   // 0, 2: stored record-number form
    int Page = 0;     // 2, 2
    double Line = 0;  // 4, 8
    int Flags = 0;    // 12, 2: kind in the low 10 bits, + 0x400 with a label
    int Info1 = 0;    // 14, 1
    int Info2 = 0;    // 15, 1
    int32_t Next = 0; // 16, 4: the person's next entry, 0 = last
};
constexpr int RefEntryLen = 20;
constexpr int RefEntryLabelFlag = 0x400;
constexpr int RefKindMask = 0x3FF;
RefEntry decodeRefEntry(const std::string& b);
std::string encodeRefEntry(const RefEntry& e);

constexpr int RefFileNo = 6;
constexpr int RefQueueSlots = 100;
constexpr int RefMaxReports = 255; // the report count is one byte

extern RefFileHeader ReferenceHeader;
extern RefReportHeader RefReport;
extern RefEntry RefEntryBuf;
// Label written with the next report header or entries.
extern std::string RefText;
// Per person id 1..highest: the latest entry's offset while writing, the first while reading.
extern std::vector<int32_t> RefChainPos;
extern std::vector<int> RefQueuePersons; // slots 1..RefQueueSlots
extern std::vector<int> RefQueueKinds;

// "READ", "WRITE" or "NEW", with a trailing "Q" for no messages. RetCode -1 when open as
// file RefFileNo; "WRITE" and "NEW" have started a new report.
void OpenRefFile(const std::string& request);
// Queues CurPage.RefPerson with CurPage.RefKind for the line being built.
void QueueReference();
// Writes the queued references of the line just printed.
void FlushReferences();
// Closes the current report into the file and closes the file.
void CloseReportRef();
// Leaves the file as it was before the report: links of earlier entries that point into it
// are set back, and the file is closed without the report.
void AbandonReportRef();
// True while a report is being written into the open file.
bool refReportOpen();

} // namespace kv
