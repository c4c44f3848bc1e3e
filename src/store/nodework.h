// The node work file of the horizontal box charts: a header, one generation record per
// generation 0 to LastGen and the node records, read and written one record at a time through
// OpenNodeWork, GetNodeWork and PutNodeWork and the shared buffers below. Every field is
// 16-bit on disk; in memory counts and positions are held in 32 bits, and a write whose value
// does not fit its field fails with error 6 (overflow) instead of wrapping.
#pragma once

#include "platform/recordlayout.h"

#include <cstdint>
#include <string>

namespace kv {

constexpr int NodeFileNo = 10;
constexpr int NodeHdrLen = 37;
constexpr int GLRecLen = 12;
// A node record without the ahnentafel real, and the real's width.
constexpr int NodeRecLen = 12;
constexpr int NodeAhnenLen = 8;
// Steps of a family path, and of the path lists.
constexpr int NodePathMax = 100;

// Bits of NodeHDR.Flags.
constexpr int NodeLayoutMask = 0x0F;
constexpr int NodeAncestorFile = 0x10;
constexpr int NodePathFile = 0x20;
constexpr int NodeNoSiblings = 0x40;
// Layout states of the low four bits.
constexpr int NodeNotLaidOut = 0;
constexpr int NodeLayoutBusy = 5;
// Layout marks of NODEREC.Flags.
constexpr int NodeFirstMark = 0x100;
constexpr int NodeLastMark = 0x200;

struct NodeHDR {
    int Id = 0;    // 'W'
    int Kind = 0;  // 6
    int State = 0; // 255 being built, 0 complete
    int Flags = 0; // layout state, 0x10 ancestors, 0x20 path, 0x40
    int Rules = 0; // lines rule less one, 0x10 adoptions followed
    int Spare1 = 0;
    int Spare2 = 0;
    int ChangeYear = 0;
    int ChangeMonthDay = 0;
    int StampYear = 0;
    int StampMonthDay = 0;
    int StampTime = 0;
    int32_t BaseId = 0;
    int32_t SecondId = 0;
    int Spare3 = 0;
    int32_t LastGen = 0;
    int32_t HighGen = 0;
    int32_t TopPerson = 0;
    int32_t NodeCount = 0; // the number of nodes less one
    int32_t HighPos = 0;
    int PathLen1 = 0;
    int PathLen2 = 0;
};
// clang-format off
inline constexpr RecordField<NodeHDR> NodeHDRFields[] = {
    {&NodeHDR::Id,              0, 1, AsU8},
    {&NodeHDR::Kind,            1, 1, AsU8},
    {&NodeHDR::State,           2, 1, AsU8},
    {&NodeHDR::Flags,           3, 1, AsU8},
    {&NodeHDR::Rules,           4, 1, AsU8},
    {&NodeHDR::Spare1,          5, 2, AsI16},
    {&NodeHDR::Spare2,          7, 2, AsI16},
    {&NodeHDR::ChangeYear,      9, 2, AsI16},
    {&NodeHDR::ChangeMonthDay, 11, 2, AsI16},
    {&NodeHDR::StampYear,      13, 2, AsI16},
    {&NodeHDR::StampMonthDay,  15, 2, AsI16},
    {&NodeHDR::StampTime,      17, 2, AsI16},
    {&NodeHDR::BaseId,         19, 2, AsI16},
    {&NodeHDR::SecondId,       21, 2, AsI16},
    {&NodeHDR::Spare3,         23, 2, AsI16},
    {&NodeHDR::LastGen,        25, 2, AsI16},
    {&NodeHDR::HighGen,        27, 2, AsI16},
    {&NodeHDR::TopPerson,      29, 2, AsI16},
    {&NodeHDR::NodeCount,      31, 2, AsI16},
    {&NodeHDR::HighPos,        33, 2, AsI16},
    {&NodeHDR::PathLen1,       35, 1, AsU8},
    {&NodeHDR::PathLen2,       36, 1, AsU8},
};
// clang-format on
inline constexpr auto NodeHDRLayout = recordLayout(NodeHdrLen, NodeHDRFields, FieldOverflow::Fails);

struct GLREC {
    int32_t Gen = 0;
    int32_t FirstNode = 0;
    int32_t LastNode = 0;
    int32_t FirstPos = 0;
    int32_t LastPos = 0;
    int32_t Spare = 0;
};
// clang-format off
inline constexpr RecordField<GLREC> GLRECFields[] = {
    {&GLREC::Gen,        0, 2, AsI16},
    {&GLREC::FirstNode,  2, 2, AsI16},
    {&GLREC::LastNode,   4, 2, AsI16},
    {&GLREC::FirstPos,   6, 2, AsI16},
    {&GLREC::LastPos,    8, 2, AsI16},
    {&GLREC::Spare,     10, 2, AsI16},
};
// clang-format on
inline constexpr auto GLRECLayout = recordLayout(GLRecLen, GLRECFields, FieldOverflow::Fails);

struct NODEREC {
    int32_t ParentNode = 0;
    int32_t Flags = 0; // father 1 / mother 2 + qualifier * 1024, or the rank
    int32_t Person = 0;
    int32_t Position = 0;
    int32_t FirstChild = 0; // negative for a repeat: minus the previous node
    int32_t ChildCount = 0; // for a repeat, the repeat counter
};
// clang-format off
inline constexpr RecordField<NODEREC> NODERECFields[] = {
    {&NODEREC::ParentNode,  0, 2, AsI16},
    {&NODEREC::Flags,       2, 2, AsI16},
    {&NODEREC::Person,      4, 2, AsI16},
    {&NODEREC::Position,    6, 2, AsI16},
    {&NODEREC::FirstChild,  8, 2, AsI16},
    {&NODEREC::ChildCount, 10, 2, AsI16},
};
// clang-format on
inline constexpr auto NODERECLayout = recordLayout(NodeRecLen, NODERECFields, FieldOverflow::Fails);

// The open file's header, the generation and node records last read or to be written, and
// the ahnentafel number of an ancestor file's node.
extern NodeHDR NodeHeader;
extern GLREC NodeGenBuf;
extern NODEREC NodeBuf;
extern double NodeAhnen;

// Encoders; the encoders throw RunError 6 when a value does not fit its field.
NodeHDR decodeNodeHDR(const std::string& b);
std::string encodeNodeHDR(const NodeHDR& h);
GLREC decodeGLREC(const std::string& b);
std::string encodeGLREC(const GLREC& r);
NODEREC decodeNODEREC(const std::string& b);
std::string encodeNODEREC(const NODEREC& r);

// Where records stand in a file with the header h (0-based byte offsets, 64-bit).
long long nodeGenPos(int32_t n);
long long nodeTablePos(const NodeHDR& h);
int nodeRecSize(const NodeHDR& h);
long long nodeRecPos(const NodeHDR& h, int32_t n);
// The number of nodes of the file (NodeCount plus one; 0 for a file without TopPerson).
int32_t nodeTotal(const NodeHDR& h);
// True when a file's Flags fit the chart kind (1 ancestors, 2 descendants, 3 family path):
// the one check of the charts, the summary, the builder and the form.
bool nodeFileFitsKind(int flags, int kind);
// Layout state of the header's Flags.
inline int nodeLayout(const NodeHDR& h) {
    return h.Flags & NodeLayoutMask;
}

// "NEW", "INIT", "UPDT", "READ", "WRITE", optional trailing "Q". RetCode -1 when the file
// (FileNames 8 in WorkPath) is open as NodeFileNo and, but after "NEW", its header and every
// record passed the checks; 0 with the file closed otherwise. "NEW", "UPDT" and "WRITE" open
// a file beside the old one (a copy of it for the last two, files.h openBeside), which
// the writer puts in place with commitBeside; closing it without drops the change.
void OpenNodeWork(const std::string& request);
// "HDR" (n ignored), "GLREC" n, "NODEREC" n. RunError on a read past the file's records.
void GetNodeWork(const std::string& word, int32_t n);
// The same words and places, writing the buffers; afterwards the change date of NodeHeader
// in memory is today's.
void PutNodeWork(const std::string& word, int32_t n);

// The check that OpenNodeWork makes of a whole file (bytes from byte 0), against the highest
// person id of the family file: true when every count, link and person id is one the readers
// may follow.
bool nodeFileSound(const std::string& bytes, int32_t highestPerson);

} // namespace kv
