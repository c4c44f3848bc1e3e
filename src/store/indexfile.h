// The name index file of a family file (file 4): its header, the sort keys that describe its
// order and the person numbers in that order; OpenIndexFile writes and reads it, and the
// sort keys convert to and from the per-field table that the index form edits.
#pragma once

#include "platform/recordlayout.h"

#include <functional>
#include <string>
#include <vector>

namespace kv {

constexpr int IndexFileNo = 4;
constexpr int IndexHdrLen = 16;
// Key entries that IndexKeys holds (1 to 12); a file naming more is refused.
constexpr int MaxIndexKeys = 12;
// The last key of every index: person number, ascending, length 2.
constexpr int PersonNumberKey = 2306;

// One sort key: field number * 256, + 128 when descending, + the field's key length.
// Fields: 1 surname, 2 given names, 3 birth date, 4 marriage date, 5 death date, 6 birth
// place, 7 death place, 8 sex code, 9 person number.
using IndexKey = int;

struct IndexHDR {
    std::string Magic = "X";
    int Version = 1;
    int Options = 0; // bits 0-4 key count, bit 5 husband's surname, 6-15 the index option word
    int StampYear = 0;
    int StampMonthDay = 0;
    int StampTime = 0;
    int BuiltYear = 0;
    int BuiltMonthDay = 0;
    int Entries = 0; // person numbers that follow
};
// clang-format off
inline constexpr RecordField<IndexHDR> IndexHDRFields[] = {
    {&IndexHDR::Magic,          0, 1, AsText},
    {&IndexHDR::Version,        1, 1, AsU8},
    {&IndexHDR::Options,        2, 2, AsU16},
    {&IndexHDR::StampYear,      4, 2, AsI16},
    {&IndexHDR::StampMonthDay,  6, 2, AsI16},
    {&IndexHDR::StampTime,      8, 2, AsI16},
    {&IndexHDR::BuiltYear,     10, 2, AsI16},
    {&IndexHDR::BuiltMonthDay, 12, 2, AsI16},
    {&IndexHDR::Entries,       14, 2, AsI16},
};
// clang-format on
inline constexpr auto IndexHDRLayout = recordLayout(IndexHdrLen, IndexHDRFields);
IndexHDR decodeIndexHDR(const std::string& b);
std::string encodeIndexHDR(const IndexHDR& h); // IndexHdrLen bytes

extern IndexHDR IndexHeader;
extern std::vector<IndexKey> IndexKeys; // 0..12; entries 1 to KeyCount in sort sequence
extern int KeyCount;
// 0..the highest person number: from entry 1 the person numbers in index order, then 0.
extern std::vector<int> OrderList;
// 1..9, one word per field: sort sequence * 256, + 128 when descending, + the length.
extern std::vector<int> SortSpec;

// "CREATE", "READ", "CHECK" or "WRITE", optional trailing "Q". RetCode -1 when done, the
// index file closed again; on any failure every file is closed (CloseFamilyFile).
void OpenIndexFile(const std::string& request);
// IndexKeys -> SortSpec.
void UnpackIndexKeys();
// SortSpec -> IndexKeys and KeyCount.
void BuildIndexKeys();

// The index form's progress display (ShowIndexProgress), called while the index is written
// with SysState.SortStats on. Until the form sets it, only the phase timer runs.
std::function<void()>& indexProgress();

} // namespace kv
