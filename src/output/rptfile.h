// Layouts of the report definition file RPTS.RDF: the header, the directory entries, the
// language table heads, the report record and the heads of its entries, each encoded field by
// field at its offset. The compiler under tools/ writes the file with the same encoders.
#pragma once

#include <string>

namespace kv {

// 24 bytes in version 1; version 0 stops after GlobalOptions (22 bytes, that word ignored).
struct RptFileHeader {
    std::string Magic = "   "; // 0, 3: "RDF"; "CHG" or "NEW" only in memory
    int Version = 0;           // 3, 1
    int Reports = 0;           // 4, 2
    int LineTotal = 0;         // 6, 2
    int TextTotal = 0;         // 8, 2
    int FieldTotal = 0;        // 10, 2
    int OptionTotal = 0;       // 12, 2
    int Tables = 0;            // 14, 2
    int GlobalTexts = 0;       // 16, 2
    int GlobalFields = 0;      // 18, 2
    int GlobalOptions = 0;     // 20, 2
    int Reserved = 0;          // 22, 2 (version 1)
};
constexpr int RptFileHeaderLen = 24;
constexpr int RptFileHeaderLenV0 = 22;
RptFileHeader decodeRptFileHeader(const std::string& b);
std::string encodeRptFileHeader(const RptFileHeader& h);

struct RptDirEntry {
    std::string Code = "    "; // 0, 4
    int ChangeCount = 0;       // 4, 2
    int Spare = 0;             // 6, 2
    int RecordPos = 0;         // 8, 2 unsigned: 1-based; 0 = no record
};
constexpr int RptDirEntryLen = 10;
RptDirEntry decodeRptDirEntry(const std::string& b);
std::string encodeRptDirEntry(const RptDirEntry& d);

// Head of a language table; Count entries follow, each a length byte and its text.
struct RptTableHead {
    std::string Name = std::string(8, ' '); // 0, 8
    int Spare = 0;                          // 8, 2
    int Count = 0;                          // 10, 2
};
constexpr int RptTableHeadLen = 12;
RptTableHead decodeRptTableHead(const std::string& b);
std::string encodeRptTableHead(const RptTableHead& t);

struct RptRecord {
    std::string Code = "    ";                // 0, 4
    int ChangeCount = 0;                      // 4, 2
    int Kind = 0;                             // 6, 2
    std::string Title = std::string(40, ' '); // 8, 40
    std::string Msg1 = "    ";                // 48, 4
    std::string Msg2 = "    ";                // 52, 4
    std::string Msg3 = "    ";                // 56, 4
    std::string Msg4 = "    ";                // 60, 4
    std::string Msg5 = "    ";                // 64, 4
    int OptionCount = 0;                      // 68, 2
    int LineCount = 0;                        // 70, 2
    int TextCount = 0;                        // 72, 2
    int FieldCount = 0;                       // 74, 2
    int Width = 0;                            // 76, 2
    int BlankAfterHead = 0;                   // 78, 2
    int BlankAfterTitle = 0;                  // 80, 2
    int BlankSpare = 0;                       // 82, 2
    int BlankBeforeFoot = 0;                  // 84, 2
};
constexpr int RptRecordLen = 86;
RptRecord decodeRptRecord(const std::string& b);
std::string encodeRptRecord(const RptRecord& r);

// A named text: its head, then Len characters.
struct RptText {
    std::string Key = std::string(8, ' '); // 0, 8
    int Len = 0;                           // 8, 1
};
constexpr int RptTextHeadLen = 9;
RptText decodeRptText(const std::string& b);
std::string encodeRptText(const RptText& t);

// A coded field: its head, then parts A, L and H joined (LenA + LenL + LenH characters).
struct RptField {
    std::string Code = "     "; // 0, 5
    int Width = 0;              // 5, 1
    int LenA = 0;               // 6, 1
    int LenL = 0;               // 7, 1
    int LenH = 0;               // 8, 1
};
constexpr int RptFieldHeadLen = 9;
RptField decodeRptField(const std::string& b);
std::string encodeRptField(const RptField& f);

// An option slot: the code (4 characters) and the value, two bytes low byte first.
constexpr int RptOptionLen = 6;

// A heading, title or footer line: kind, section and mode characters, a length byte, then
// the text.
constexpr int RptLineHeadLen = 4;

} // namespace kv
