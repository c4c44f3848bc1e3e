// Layouts of the report definition file RPTS.RDF: the header, the directory entries, the
// language table heads, the report record and the heads of its entries, each a table of
// fields. The compiler under tools/ writes the file with the same tables.
#pragma once

#include "platform/recordlayout.h"

#include <string>

namespace kv {

// 24 bytes in version 1; version 0 stops after GlobalOptions (22 bytes, that word ignored).
struct RptFileHeader {
    std::string Magic = "   "; // "RDF"; "CHG" or "NEW" only in memory
    int Version = 0;
    int Reports = 0;
    int LineTotal = 0;
    int TextTotal = 0;
    int FieldTotal = 0;
    int OptionTotal = 0;
    int Tables = 0;
    int GlobalTexts = 0;
    int GlobalFields = 0;
    int GlobalOptions = 0;
    int Reserved = 0; // (version 1)
};
constexpr int RptFileHeaderLen = 24;
constexpr int RptFileHeaderLenV0 = 22;
// clang-format off
inline constexpr RecordField<RptFileHeader> RptFileHeaderFields[] = {
    {&RptFileHeader::Magic,          0, 3, AsText},
    {&RptFileHeader::Version,        3, 1, AsU8},
    {&RptFileHeader::Reports,        4, 2, AsI16},
    {&RptFileHeader::LineTotal,      6, 2, AsI16},
    {&RptFileHeader::TextTotal,      8, 2, AsI16},
    {&RptFileHeader::FieldTotal,    10, 2, AsI16},
    {&RptFileHeader::OptionTotal,   12, 2, AsI16},
    {&RptFileHeader::Tables,        14, 2, AsI16},
    {&RptFileHeader::GlobalTexts,   16, 2, AsI16},
    {&RptFileHeader::GlobalFields,  18, 2, AsI16},
    {&RptFileHeader::GlobalOptions, 20, 2, AsI16},
    {&RptFileHeader::Reserved,      22, 2, AsI16},
};
// clang-format on
inline constexpr auto RptFileHeaderLayout = recordLayout(RptFileHeaderLen, RptFileHeaderFields);
RptFileHeader decodeRptFileHeader(const std::string& b);
std::string encodeRptFileHeader(const RptFileHeader& h);

struct RptDirEntry {
    std::string Code = "    ";
    int ChangeCount = 0;
    int Spare = 0;
    int RecordPos = 0; // unsigned: 1-based; 0 = no record
};
constexpr int RptDirEntryLen = 10;
// clang-format off
inline constexpr RecordField<RptDirEntry> RptDirEntryFields[] = {
    {&RptDirEntry::Code,        0, 4, AsText},
    {&RptDirEntry::ChangeCount, 4, 2, AsI16},
    {&RptDirEntry::Spare,       6, 2, AsI16},
    {&RptDirEntry::RecordPos,   8, 2, AsU16},
};
// clang-format on
inline constexpr auto RptDirEntryLayout = recordLayout(RptDirEntryLen, RptDirEntryFields);
RptDirEntry decodeRptDirEntry(const std::string& b);
std::string encodeRptDirEntry(const RptDirEntry& d);

// Head of a language table; Count entries follow, each a length byte and its text.
struct RptTableHead {
    std::string Name = std::string(8, ' ');
    int Spare = 0;
    int Count = 0;
};
constexpr int RptTableHeadLen = 12;
// clang-format off
inline constexpr RecordField<RptTableHead> RptTableHeadFields[] = {
    {&RptTableHead::Name,   0, 8, AsText},
    {&RptTableHead::Spare,  8, 2, AsI16},
    {&RptTableHead::Count, 10, 2, AsI16},
};
// clang-format on
inline constexpr auto RptTableHeadLayout = recordLayout(RptTableHeadLen, RptTableHeadFields);
RptTableHead decodeRptTableHead(const std::string& b);
std::string encodeRptTableHead(const RptTableHead& t);

struct RptRecord {
    std::string Code = "    ";
    int ChangeCount = 0;
    int Kind = 0;
    std::string Title = std::string(40, ' ');
    std::string Msg1 = "    ";
    std::string Msg2 = "    ";
    std::string Msg3 = "    ";
    std::string Msg4 = "    ";
    std::string Msg5 = "    ";
    int OptionCount = 0;
    int LineCount = 0;
    int TextCount = 0;
    int FieldCount = 0;
    int Width = 0;
    int BlankAfterHead = 0;
    int BlankAfterTitle = 0;
    int BlankSpare = 0;
    int BlankBeforeFoot = 0;
};
constexpr int RptRecordLen = 86;
// clang-format off
inline constexpr RecordField<RptRecord> RptRecordFields[] = {
    {&RptRecord::Code,             0,  4, AsText},
    {&RptRecord::ChangeCount,      4,  2, AsI16},
    {&RptRecord::Kind,             6,  2, AsI16},
    {&RptRecord::Title,            8, 40, AsText},
    {&RptRecord::Msg1,            48,  4, AsText},
    {&RptRecord::Msg2,            52,  4, AsText},
    {&RptRecord::Msg3,            56,  4, AsText},
    {&RptRecord::Msg4,            60,  4, AsText},
    {&RptRecord::Msg5,            64,  4, AsText},
    {&RptRecord::OptionCount,     68,  2, AsI16},
    {&RptRecord::LineCount,       70,  2, AsI16},
    {&RptRecord::TextCount,       72,  2, AsI16},
    {&RptRecord::FieldCount,      74,  2, AsI16},
    {&RptRecord::Width,           76,  2, AsI16},
    {&RptRecord::BlankAfterHead,  78,  2, AsI16},
    {&RptRecord::BlankAfterTitle, 80,  2, AsI16},
    {&RptRecord::BlankSpare,      82,  2, AsI16},
    {&RptRecord::BlankBeforeFoot, 84,  2, AsI16},
};
// clang-format on
inline constexpr auto RptRecordLayout = recordLayout(RptRecordLen, RptRecordFields);
RptRecord decodeRptRecord(const std::string& b);
std::string encodeRptRecord(const RptRecord& r);

// A named text: its head, then Len characters.
struct RptText {
    std::string Key = std::string(8, ' ');
    int Len = 0;
};
constexpr int RptTextHeadLen = 9;
// clang-format off
inline constexpr RecordField<RptText> RptTextFields[] = {
    {&RptText::Key, 0, 8, AsText},
    {&RptText::Len, 8, 1, AsU8},
};
// clang-format on
inline constexpr auto RptTextLayout = recordLayout(RptTextHeadLen, RptTextFields);
RptText decodeRptText(const std::string& b);
std::string encodeRptText(const RptText& t);

// A coded field: its head, then parts A, L and H joined (LenA + LenL + LenH characters).
struct RptField {
    std::string Code = "     ";
    int Width = 0;
    int LenA = 0;
    int LenL = 0;
    int LenH = 0;
};
constexpr int RptFieldHeadLen = 9;
// clang-format off
inline constexpr RecordField<RptField> RptFieldFields[] = {
    {&RptField::Code,  0, 5, AsText},
    {&RptField::Width, 5, 1, AsU8},
    {&RptField::LenA,  6, 1, AsU8},
    {&RptField::LenL,  7, 1, AsU8},
    {&RptField::LenH,  8, 1, AsU8},
};
// clang-format on
inline constexpr auto RptFieldLayout = recordLayout(RptFieldHeadLen, RptFieldFields);
RptField decodeRptField(const std::string& b);
std::string encodeRptField(const RptField& f);

// An option slot: the code (4 characters) and the value, two bytes low byte first.
constexpr int RptOptionLen = 6;

// A heading, title or footer line: kind, section and mode characters, a length byte, then
// the text.
constexpr int RptLineHeadLen = 4;

} // namespace kv
