// Field encoders for fixed binary layouts: little-endian integers, reals and blank-padded
// texts at byte offsets of a record held in a std::string.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace kv {

inline int getU8(const std::string& b, size_t off) {
    return off < b.size() ? static_cast<unsigned char>(b[off]) : 0;
}
inline void putU8(std::string& b, size_t off, int v) {
    if (b.size() < off + 1) b.resize(off + 1, '\0');
    b[off] = static_cast<char>(v & 0xFF);
}
inline int getU16(const std::string& b, size_t off) {
    if (off + 2 <= b.size())
        return static_cast<unsigned char>(b[off]) | (static_cast<unsigned char>(b[off + 1]) << 8);
    return getU8(b, off) | (getU8(b, off + 1) << 8);
}
inline int getI16(const std::string& b, size_t off) {
    return static_cast<int16_t>(static_cast<uint16_t>(getU16(b, off)));
}
inline void putI16(std::string& b, size_t off, int v) {
    if (b.size() < off + 2) b.resize(off + 2, '\0');
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline int32_t getI32(const std::string& b, size_t off) {
    uint32_t v = static_cast<uint32_t>(getU16(b, off)) |
                 (static_cast<uint32_t>(getU16(b, off + 2)) << 16);
    return static_cast<int32_t>(v);
}
inline void putI32(std::string& b, size_t off, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    putI16(b, off, static_cast<int>(u & 0xFFFF));
    putI16(b, off + 2, static_cast<int>(u >> 16));
}
inline float getF32(const std::string& b, size_t off) {
    uint32_t u = static_cast<uint32_t>(getI32(b, off));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline void putF32(std::string& b, size_t off, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    putI32(b, off, static_cast<int32_t>(u));
}
inline double getF64(const std::string& b, size_t off) {
    uint64_t u = static_cast<uint32_t>(getI32(b, off)) |
                 (static_cast<uint64_t>(static_cast<uint32_t>(getI32(b, off + 4))) << 32);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}
inline void putF64(std::string& b, size_t off, double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    putI32(b, off, static_cast<int32_t>(u & 0xFFFFFFFFu));
    putI32(b, off + 4, static_cast<int32_t>(u >> 32));
}
// Text of width bytes at off, as stored (blanks kept).
inline std::string getText(const std::string& b, size_t off, size_t width) {
    if (off + width <= b.size()) return std::string(b, off, width);
    std::string s(width, ' ');
    for (size_t i = 0; i < width && off + i < b.size(); ++i)
        s[i] = b[off + i];
    return s;
}
// Stores text blank-padded or cut to width bytes at off.
inline void putText(std::string& b, size_t off, size_t width, const std::string& text) {
    if (b.size() < off + width) b.resize(off + width, '\0');
    const size_t n = text.size() < width ? text.size() : width;
    if (n > 0) std::memcpy(b.data() + off, text.data(), n);
    if (width > n) std::memset(b.data() + off + n, ' ', width - n);
}

} // namespace kv
