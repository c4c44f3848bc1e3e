// Record layouts of a relationship work file: the 34-byte header, the 36-byte ancestor
// entry, the 20-byte generation or level record and the 26-byte descendant entry. Links are
// 0-based byte offsets from the start of the file, 0 meaning none.
#pragma once

#include "platform/recordlayout.h"

#include <cstdint>
#include <string>

namespace kv {

constexpr int WorkHdrLen = 34;
constexpr int AncestorRecLen = 36;
constexpr int GenLevelRecLen = 20;
constexpr int DescendantRecLen = 26;
// Where the base entry and the record of generation 0 stand.
constexpr int32_t BaseEntryPos = WorkHdrLen;
constexpr int32_t FirstGenRecPos = WorkHdrLen + AncestorRecLen;

// Order in bits 0-1 of WorkHDR.Options.
constexpr int WorkOrderGenerations = 1;
constexpr int WorkOrderFamily = 2;

struct WorkHDR {
    std::string Magic = std::string(1, '\0'); // "W"
    int Kind = 0;                             // 3
    int State = 0;                            // 255 being built, 3 complete
    int Options = 0;                          // bits 0-1 order, 2-5 lines, 6 adoptions
    int StampYear = 0;
    int StampMonthDay = 0;
    int StampTime = 0;
    int BuiltYear = 0;
    int BuiltMonthDay = 0;
    int MaxGL = 0;    // rule
    int MaxLevel = 0; // rule
    int HighGL = 0;
    int HighLevel = 0; // 0 = no descendant part
    int Reserved = 0;
    int DeepestGen = 0;
    int32_t Ancestors = 0;
    int32_t Persons = 0;
    int32_t Records = 0;
};
// clang-format off
inline constexpr RecordField<WorkHDR> WorkHDRFields[] = {
    {&WorkHDR::Magic,          0, 1, AsText},
    {&WorkHDR::Kind,           1, 1, AsU8},
    {&WorkHDR::State,          2, 1, AsU8},
    {&WorkHDR::Options,        3, 1, AsU8},
    {&WorkHDR::StampYear,      4, 2, AsI16},
    {&WorkHDR::StampMonthDay,  6, 2, AsI16},
    {&WorkHDR::StampTime,      8, 2, AsI16},
    {&WorkHDR::BuiltYear,     10, 2, AsI16},
    {&WorkHDR::BuiltMonthDay, 12, 2, AsI16},
    {&WorkHDR::MaxGL,         14, 2, AsI16},
    {&WorkHDR::MaxLevel,      16, 2, AsI16},
    {&WorkHDR::HighGL,        18, 1, AsU8},
    {&WorkHDR::HighLevel,     19, 1, AsU8},
    {&WorkHDR::Reserved,      20, 1, AsU8},
    {&WorkHDR::DeepestGen,    21, 1, AsU8},
    {&WorkHDR::Ancestors,     22, 4, AsI32},
    {&WorkHDR::Persons,       26, 4, AsI32},
    {&WorkHDR::Records,       30, 4, AsI32},
};
// clang-format on
inline constexpr auto WorkHDRLayout = recordLayout(WorkHdrLen, WorkHDRFields);
WorkHDR decodeWorkHDR(const std::string& b);
std::string encodeWorkHDR(const WorkHDR& h);

struct AncestorREC {
    int32_t Seq = 0;
    double Ahnentafel = 0;
    int PersonId = 0; // negative for a repeat
    int Flags = 0;
    int32_t FirstLevel = 0;
    int32_t FirstParent = 0;
    int32_t Child = 0;
    int32_t PrevOccur = 0;
    int32_t NextOccur = 0;
};
// clang-format off
inline constexpr RecordField<AncestorREC> AncestorRECFields[] = {
    {&AncestorREC::Seq,          0, 4, AsI32},
    {&AncestorREC::Ahnentafel,   4, 8, AsF64},
    {&AncestorREC::PersonId,    12, 2, AsI16},
    {&AncestorREC::Flags,       14, 2, AsI16},
    {&AncestorREC::FirstLevel,  16, 4, AsI32},
    {&AncestorREC::FirstParent, 20, 4, AsI32},
    {&AncestorREC::Child,       24, 4, AsI32},
    {&AncestorREC::PrevOccur,   28, 4, AsI32},
    {&AncestorREC::NextOccur,   32, 4, AsI32},
};
// clang-format on
inline constexpr auto AncestorRECLayout = recordLayout(AncestorRecLen, AncestorRECFields);
AncestorREC decodeAncestorREC(const std::string& b);
std::string encodeAncestorREC(const AncestorREC& r);

// A generation record of the ancestor part, or a level record of a descendant tree.
struct GenLevelREC {
    int32_t Entry = 0; // first entry of the generation / the tree's ancestor entry
    int Gen = 0;       // GL / minus the GL of the tree's root
    int Level = 0;
    int32_t Prev = 0;
    int32_t Next = 0;
    int Linked = 0;
    int Count = 0; // (unsigned)
};
// clang-format off
inline constexpr RecordField<GenLevelREC> GenLevelRECFields[] = {
    {&GenLevelREC::Entry,   0, 4, AsI32},
    {&GenLevelREC::Gen,     4, 2, AsI16},
    {&GenLevelREC::Level,   6, 2, AsI16},
    {&GenLevelREC::Prev,    8, 4, AsI32},
    {&GenLevelREC::Next,   12, 4, AsI32},
    {&GenLevelREC::Linked, 16, 2, AsU16},
    {&GenLevelREC::Count,  18, 2, AsU16},
};
// clang-format on
inline constexpr auto GenLevelRECLayout = recordLayout(GenLevelRecLen, GenLevelRECFields);
GenLevelREC decodeGenLevelREC(const std::string& b);
std::string encodeGenLevelREC(const GenLevelREC& r);

struct DescendantREC {
    int32_t LevelRec = 0;
    int32_t Parent = 0;
    int32_t NextOnLevel = 0;
    int PersonId = 0; // negative for a repeat
    int Flags = 0;
    int32_t NextOccur = 0;
    int32_t FirstChild = 0; // for a repeat, its previous occurrence
    int SiblingNo = 0;
    int Children = 0; // for a repeat, its occurrence count
};
// clang-format off
inline constexpr RecordField<DescendantREC> DescendantRECFields[] = {
    {&DescendantREC::LevelRec,     0, 4, AsI32},
    {&DescendantREC::Parent,       4, 4, AsI32},
    {&DescendantREC::NextOnLevel,  8, 4, AsI32},
    {&DescendantREC::PersonId,    12, 2, AsI16},
    {&DescendantREC::Flags,       14, 2, AsI16},
    {&DescendantREC::NextOccur,   16, 4, AsI32},
    {&DescendantREC::FirstChild,  20, 4, AsI32},
    {&DescendantREC::SiblingNo,   24, 1, AsU8},
    {&DescendantREC::Children,    25, 1, AsU8},
};
// clang-format on
inline constexpr auto DescendantRECLayout = recordLayout(DescendantRecLen, DescendantRECFields);
DescendantREC decodeDescendantREC(const std::string& b);
std::string encodeDescendantREC(const DescendantREC& r);

} // namespace kv
