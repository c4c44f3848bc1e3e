// The working data of one pointer validation pass and the record access it walks with,
// shared by the frame of the pass, its chain walks and its file-wide phases.
#pragma once

#include "store/famrecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

struct PtrRun {
    int HighestId = 0;
    int32_t AddrHighest = 0; // both datasets' record numbers taken unsigned
    int32_t MiscLimit = 0;
    std::vector<int> PersonMarks;  // 0 to HighestId
    std::vector<int> AddressMarks; // 0 to AddrHighest
    std::array<std::string, 11> KindNames;
    int PersonsChecked = 0;
    bool DeathCheck = false;
    int MaxAge = 9999, ThisYear = 0;
    int CheckFileNo = 0; // the open check file QK$PTCK3, 0 when none
    int AddrLen = AddrShortLen;
    bool Repaired = false; // a repair wrote to the family file
};
extern PtrRun PV;

// Person link bits of PersonMarks.
constexpr int HasFather = 1, InFatherChain = 2, HasMother = 4, InMotherChain = 8;
// Reference marks.
constexpr int MarkFree = 129;

// A write of a repair that the store refused (it showed its message).
struct RepairWriteFailed {};

// The older one-character codes of a kind byte, indexed 1 to 14.
int oldKindChar(int kind);
// The code of a one-character byte field.
inline int byteOf(const std::string& field) {
    return field.empty() ? 0 : static_cast<unsigned char>(field[0]);
}
inline std::string byteText(int code) {
    return std::string(1, static_cast<char>(code));
}

bool cancelled();
// A negative year is reported, its value in the message variable `shown`, and becomes 0;
// true when it was negative.
bool clearNegativeYear(int& year, int32_t& shown, int group, int error);
// [MVAR].
void setKindName(int ownerCode);

// Raw record images read at their record number; writes (RepairMode only) go through the
// store at the number read, whatever own number the image carries.
NameREC readPerson(int id);
void writePerson(NameREC p, int id);
std::string readMisc(int32_t n);
void writeMisc(int32_t n, const std::string& image);
std::string readAddr(int32_t n);
void writeAddr(int32_t n, const std::string& image);
int getMark(int32_t n);
void putMark(int32_t n, int mark);

// The chain walks of one person, and the file-wide phases.
void walkPlaceChain(const NameREC& p);
void walkCommentChain(int ownerCode, int32_t owner, int head);
void walkAddressChain(int ownerCode, int32_t owner, int head);
void walkMarriageChain(const NameREC& p);
void walkItemChains(const NameREC& p);
void runFileWidePhases();

} // namespace kv
