// The report reference file: which persons a printed report names on which page and line.
// One file per family file collects any number of reports one after the other; each report
// is a header, an optional label and its entries, and every entry of a person is on one
// chain through the entries' Next offsets across all reports. Offsets are 0-based from the
// start of the file.
#pragma once

#include "platform/recordlayout.h"
#include <cstdint>

#include <string>
#include <vector>

namespace kv {

struct RefFileHeader {
    std::string Magic = "W";
    int Kind = 4;
    int State = 255; // 255 until a report is closed into the file, then 0
    int Reports = 0;
    int StampYear = 0; // creation stamp of the family file
    int StampMonthDay = 0;
    int StampTime = 0;
    int Year = 0; // the file's creation date
    int MonthDay = 0;
    int Persons = 0;
    int32_t Refs = 0;
    int LastPage = 0;
    int32_t End = 26; // end of the data
};
constexpr int RefFileHeaderLen = 26;
// clang-format off
inline constexpr RecordField<RefFileHeader> RefFileHeaderFields[] = {
    {&RefFileHeader::Magic,          0, 1, AsText},
    {&RefFileHeader::Kind,           1, 1, AsU8},
    {&RefFileHeader::State,          2, 1, AsU8},
    {&RefFileHeader::Reports,        3, 1, AsU8},
    {&RefFileHeader::StampYear,      4, 2, AsI16},
    {&RefFileHeader::StampMonthDay,  6, 2, AsI16},
    {&RefFileHeader::StampTime,      8, 2, AsI16},
    {&RefFileHeader::Year,          10, 2, AsI16},
    {&RefFileHeader::MonthDay,      12, 2, AsI16},
    {&RefFileHeader::Persons,       14, 2, AsU16},
    {&RefFileHeader::Refs,          16, 4, AsI32},
    {&RefFileHeader::LastPage,      20, 2, AsI16},
    {&RefFileHeader::End,           22, 4, AsI32},
};
// clang-format on
inline constexpr auto RefFileHeaderLayout = recordLayout(RefFileHeaderLen, RefFileHeaderFields);
RefFileHeader decodeRefFileHeader(const std::string& b);
std::string encodeRefFileHeader(const RefFileHeader& h);

struct RefReportHeader {
    int Flags = 0; // report kind, + 128 with a label
    int Spare = 0;
    std::string Code = "    ";
    std::string Title = std::string(72, ' ');
    int Year = 0;
    int MonthDay = 0;
    int Time = 0;
    int FirstPage = 0; // 0 = no line with references yet
    int LastPage = 0;
    int NewPersons = 0;
    int Persons = 0;
    int32_t Refs = 0;
    int32_t End = 0;
};
constexpr int RefReportHeaderLen = 100;
constexpr int RefReportLabelFlag = 128;
// clang-format off
inline constexpr RecordField<RefReportHeader> RefReportHeaderFields[] = {
    {&RefReportHeader::Flags,       0,  1, AsU8},
    {&RefReportHeader::Spare,       1,  1, AsU8},
    {&RefReportHeader::Code,        2,  4, AsText},
    {&RefReportHeader::Title,       6, 72, AsText},
    {&RefReportHeader::Year,       78,  2, AsI16},
    {&RefReportHeader::MonthDay,   80,  2, AsI16},
    {&RefReportHeader::Time,       82,  2, AsI16},
    {&RefReportHeader::FirstPage,  84,  2, AsI16},
    {&RefReportHeader::LastPage,   86,  2, AsI16},
    {&RefReportHeader::NewPersons, 88,  2, AsU16},
    {&RefReportHeader::Persons,    90,  2, AsU16},
    {&RefReportHeader::Refs,       92,  4, AsI32},
    {&RefReportHeader::End,        96,  4, AsI32},
};
// clang-format on
inline constexpr auto RefReportHeaderLayout =
    recordLayout(RefReportHeaderLen, RefReportHeaderFields);
RefReportHeader decodeRefReportHeader(const std::string& b);
std::string encodeRefReportHeader(const RefReportHeader& h);

struct RefEntry {
    int Person = 0; // stored record-number form
    int Page = 0;
    double Line = 0;
    int Flags = 0; // kind in the low 10 bits, + 0x400 with a label
    int Info1 = 0;
    int Info2 = 0;
    int32_t Next = 0; // the person's next entry, 0 = last
};
constexpr int RefEntryLen = 20;
constexpr int RefEntryLabelFlag = 0x400;
constexpr int RefKindMask = 0x3FF;
// clang-format off
inline constexpr RecordField<RefEntry> RefEntryFields[] = {
    {&RefEntry::Person,  0, 2, AsI16},
    {&RefEntry::Page,    2, 2, AsI16},
    {&RefEntry::Line,    4, 8, AsF64},
    {&RefEntry::Flags,  12, 2, AsU16},
    {&RefEntry::Info1,  14, 1, AsU8},
    {&RefEntry::Info2,  15, 1, AsU8},
    {&RefEntry::Next,   16, 4, AsI32},
};
// clang-format on
inline constexpr auto RefEntryLayout = recordLayout(RefEntryLen, RefEntryFields);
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
// file RefFileNo; "WRITE" and "NEW" have started a new report, in a file beside the old one
// (files.h openBeside) that CloseReportRef renames over it.
void OpenRefFile(const std::string& request);
// Queues CurPage.RefPerson with CurPage.RefKind for the line being built.
void QueueReference();
// Writes the queued references of the line just printed.
void FlushReferences();
// Closes the current report into the file and puts the file in place of the old one.
void CloseReportRef();
// Leaves the file as it was before the report: the file beside it is dropped.
void AbandonReportRef();
// True while a report is being written into the open file.
bool refReportOpen();

} // namespace kv
