// Record layouts of a relationship work file: the 34-byte header, the 36-byte ancestor
// entry, the 20-byte generation or level record and the 26-byte descendant entry. Links are
// 0-based byte offsets from the start of the file, 0 meaning none.
#pragma once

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
    std::string Magic = std::string(1, '\0'); // 0, 1: "W"
    int Kind = 0;                             // 1, 1: 3
    int State = 0;                            // 2, 1: 255 being built, 3 complete
    int Options = 0;                          // 3, 1: bits 0-1 order, 2-5 lines, 6 adoptions
    int StampYear = 0;                        // 4, 2
    int StampMonthDay = 0;                    // 6, 2
    int StampTime = 0;                        // 8, 2
    int BuiltYear = 0;                        // 10, 2
    int BuiltMonthDay = 0;                    // 12, 2
    int MaxGL = 0;                            // 14, 2: rule
    int MaxLevel = 0;                         // 16, 2: rule
    int HighGL = 0;                           // 18, 1
    int HighLevel = 0;                        // 19, 1: 0 = no descendant part
    int Reserved = 0;                         // 20, 1
    int DeepestGen = 0;                       // 21, 1
    int32_t Ancestors = 0;                    // 22, 4
    int32_t Persons = 0;                      // 26, 4
    int32_t Records = 0;                      // 30, 4
};
WorkHDR decodeWorkHDR(const std::string& b);
std::string encodeWorkHDR(const WorkHDR& h);

struct AncestorREC {
    int32_t Seq = 0;         // 0, 4
    double Ahnentafel = 0;   // 4, 8
    int PersonId = 0;        // 12, 2: negative for a repeat
    int Flags = 0;           // 14, 2
    int32_t FirstLevel = 0;  // 16, 4
    int32_t FirstParent = 0; // 20, 4
    int32_t Child = 0;       // 24, 4
    int32_t PrevOccur = 0;   // 28, 4
    int32_t NextOccur = 0;   // 32, 4
};
AncestorREC decodeAncestorREC(const std::string& b);
std::string encodeAncestorREC(const AncestorREC& r);

// A generation record of the ancestor part, or a level record of a descendant tree.
struct GenLevelREC {
    int32_t Entry = 0; // 0, 4: first entry of the generation / the tree's ancestor entry
    int Gen = 0;       // 4, 2: GL / minus the GL of the tree's root
    int Level = 0;     // 6, 2
    int32_t Prev = 0;  // 8, 4
    int32_t Next = 0;  // 12, 4
    int Linked = 0;    // 16, 2
    int Count = 0;     // 18, 2 (unsigned)
};
GenLevelREC decodeGenLevelREC(const std::string& b);
std::string encodeGenLevelREC(const GenLevelREC& r);

struct DescendantREC {
    int32_t LevelRec = 0;    // 0, 4
    int32_t Parent = 0;      // 4, 4
    int32_t NextOnLevel = 0; // 8, 4
    int PersonId = 0;        // 12, 2: negative for a repeat
    int Flags = 0;           // 14, 2
    int32_t NextOccur = 0;   // 16, 4
    int32_t FirstChild = 0;  // 20, 4: for a repeat, its previous occurrence
    int SiblingNo = 0;       // 24, 1
    int Children = 0;        // 25, 1: for a repeat, its occurrence count
};
DescendantREC decodeDescendantREC(const std::string& b);
std::string encodeDescendantREC(const DescendantREC& r);

} // namespace kv
