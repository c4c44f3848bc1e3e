// Records of the family file read straight from the bytes on disk by the tests, without the
// program's decoders: the MISCINFO and ADDRESS records of the data-entry form tests.
#pragma once

#include "support/session.h"

#include <string>

namespace kvtest {

inline const char* const MiscFile = "KINVAULT.OTH";
inline const char* const AddrFile = "KINVAULT.ADR";

// A signed 16-bit little-endian number at a byte offset.
inline int raw16(const std::string& b, size_t off) {
    const int v = static_cast<unsigned char>(b.at(off)) | static_cast<unsigned char>(b.at(off + 1))
                                                              << 8;
    return v >= 0x8000 ? v - 0x10000 : v;
}
inline int rawByte(const std::string& b, size_t off) {
    return static_cast<unsigned char>(b.at(off));
}

// Record n of a dataset with records of len bytes ("" when the file is shorter).
inline std::string rawRecord(const Session& s, const char* file, int n, int len) {
    const std::string all = s.readFile(file);
    const size_t at = static_cast<size_t>(n) * static_cast<size_t>(len);
    return at + static_cast<size_t>(len) <= all.size() ? all.substr(at, static_cast<size_t>(len))
                                                       : std::string();
}
inline std::string rawMisc(const Session& s, int n) {
    return rawRecord(s, MiscFile, n, 50);
}

} // namespace kvtest
