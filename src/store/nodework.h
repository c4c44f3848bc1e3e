// The node work file of the horizontal box charts: a header, one generation record per
// generation 0 to LastGen and the node records, read and written one record at a time through
// OpenNodeWork, GetNodeWork and PutNodeWork and the shared buffers below. Every field is
// 16-bit on disk; in memory counts and positions are held in 32 bits, and a write whose value
// does not fit its field fails with error 6 (overflow) instead of wrapping.
#pragma once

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
    int Id = 0;             // 0, 1 char: 'W'
    int Kind = 0;           // 1, 1 char: 6
    int State = 0;          // 2, 1 char: 255 being built, 0 complete
    int Flags = 0;          // 3, 1 char: layout state, 0x10 ancestors, 0x20 path, 0x40
    int Rules = 0;          // 4, 1 char: lines rule less one, 0x10 adoptions followed
    int Spare1 = 0;         // 5, 2
    int Spare2 = 0;         // 7, 2
    int ChangeYear = 0;     // 9, 2
    int ChangeMonthDay = 0; // 11, 2
    int StampYear = 0;      // 13, 2
    int StampMonthDay = 0;  // 15, 2
    int StampTime = 0;      // 17, 2
    int32_t BaseId = 0;     // 19, 2
    int32_t SecondId = 0;   // 21, 2
    int Spare3 = 0;         // 23, 2
    int32_t LastGen = 0;    // 25, 2
    int32_t HighGen = 0;    // 27, 2
    int32_t TopPerson = 0;  // 29, 2
    int32_t NodeCount = 0;  // 31, 2: the number of nodes less one
    int32_t HighPos = 0;    // 33, 2
    int PathLen1 = 0;       // 35, 1 char
    int PathLen2 = 0;       // 36, 1 char
};

struct GLREC {
    int32_t Gen = 0;       // 0, 2
    int32_t FirstNode = 0; // 2, 2
    int32_t LastNode = 0;  // 4, 2
    int32_t FirstPos = 0;  // 6, 2
    int32_t LastPos = 0;   // 8, 2
    int32_t Spare = 0;     // 10, 2
};

struct NODEREC {
    int32_t ParentNode = 0; // 0, 2
    int32_t Flags = 0;      // 2, 2: father 1 / mother 2 + qualifier * 1024, or the rank
    int32_t Person = 0;     // 4, 2
    int32_t Position = 0;   // 6, 2
    int32_t FirstChild = 0; // 8, 2: negative for a repeat: minus the previous node
    int32_t ChildCount = 0; // 10, 2: for a repeat, the repeat counter
};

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
// record passed the checks; 0 with the file closed otherwise.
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
