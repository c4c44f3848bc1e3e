// The message store: the message file's group directory, the message groups of section
// GROUPS and the loaded message texts held in a list store with a free chain; loading,
// finding and freeing messages.
#pragma once

#include "platform/recordlayout.h"

#include "base/deffile.h"
#include "base/liststore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// One group directory entry of the message file (10 bytes).
struct MsgDirRec {
    std::string Code = "    ";
    int Flags = 0;
    int Count = 0;
    int DataPos = 0;
};
constexpr int MsgDirRecLen = 10;
// clang-format off
inline constexpr RecordField<MsgDirRec> MsgDirRecFields[] = {
    {&MsgDirRec::Code,    0, 4, AsText},
    {&MsgDirRec::Flags,   4, 2, AsI16},
    {&MsgDirRec::Count,   6, 2, AsI16},
    {&MsgDirRec::DataPos, 8, 2, AsU16},
};
// clang-format on
inline constexpr auto MsgDirRecLayout = recordLayout(MsgDirRecLen, MsgDirRecFields);
MsgDirRec decodeMsgDirRec(const std::string& b);
std::string encodeMsgDirRec(const MsgDirRec& d);

struct MsgGroup {
    std::string Code = "    ";
    int Flags = 0;
    int Loaded = 0;
    int DirPos = 0;
    int32_t DataPos = 0;
    int Count = 0;
    int Head = 0;
    int Tail = 0;
};

extern int GroupCount;
extern std::vector<MsgGroup> MsgGroups; // slots 0..GroupCount
extern int MsgSlots;
extern std::vector<std::string> MsgTexts; // slots 0..MsgSlots
extern std::vector<ListLinkRec> MsgLinks; // slots 0..MsgSlots
extern int MsgFree;
// Header of the message file last opened.
extern DefFileHdr MsgFileHdr;

// Sets the groups of section GROUPS (slots 1..n), none loaded.
void setMsgGroups(const std::vector<std::string>& codes);

// Opens the message file and checks its header: RetCode -1 leaves it open as file number
// msgFileNo(), 0 leaves no file open.
void OpenMsgFile(const std::string& request);
int msgFileNo();
// "INITIAL", "ALL" or a group code; groupSlot returns the group's slot for a code.
void LoadMsgs(const std::string& request, int& groupSlot);
void LoadMsgs(const std::string& request);
// Slot of a loaded message, 0 when not found; sets Found.
int FindMsg(const std::string& code);
// "ALL" or a group code.
void FreeMsgs(const std::string& request);
// Slot (from 1) of a group code, 0 when not among the groups.
int findGroup(const std::string& code);

} // namespace kv
