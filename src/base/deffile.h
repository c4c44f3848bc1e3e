// The 10-byte header shared by the message, table and printer definition files, and the
// opening of a message or table file with its existence retry and header checks.
#pragma once

#include "platform/recordlayout.h"

#include <string>

namespace kv {

struct DefFileHdr {
    std::string Signature = "   ";
    int Status = 0;     // the status character's code
    int DirCount = 0;   // directory entries (printer file: setups)
    int EntryCount = 0; // entries of the file (printer file: default setup)
    int FileLen = 0;
};
constexpr int DefFileHdrLen = 10;
// clang-format off
inline constexpr RecordField<DefFileHdr> DefFileHdrFields[] = {
    {&DefFileHdr::Signature,  0, 3, AsText},
    {&DefFileHdr::Status,     3, 1, AsU8},
    {&DefFileHdr::DirCount,   4, 2, AsI16},
    {&DefFileHdr::EntryCount, 6, 2, AsI16},
    {&DefFileHdr::FileLen,    8, 2, AsI16},
};
// clang-format on
inline constexpr auto DefFileHdrLayout = recordLayout(DefFileHdrLen, DefFileHdrFields);
DefFileHdr decodeDefFileHdr(const std::string& b);
std::string encodeDefFileHdr(const DefFileHdr& h);

// What a definition file must look like, and the messages that refuse it.
struct DefFileKind {
    std::string signature; // "MDF", "TDF"
    int dirEntryLen;       // bytes of one directory entry
    std::string badFileMsg;
    std::string badStatusMsg;
};

// Opens the file (classic path, into MsgValues.FileName) for reading as a free file number fn and
// checks its header. A missing file shows XXXXM030 and is tested again until the reply is
// Esc. Returns true with the file open; false with every file closed and RetCode 0.
bool openDefFile(const std::string& path, const DefFileKind& kind, int& fn, DefFileHdr& hdr);

} // namespace kv
