// Record-number encoding.
#include "store/recno.h"

#include "platform/text.h"

#include <cmath>

namespace kv {

int RecNoFromLong(int32_t value, int length) {
    int64_t v = value;
    if (length > 0) v = roundHalfEven(static_cast<double>(value) / length);
    if (v > 32767) {
        v -= 65535;
        if (v > 0) v = 0;
    }
    if (v < -32767) v = 0;
    return static_cast<int>(v);
}

int32_t RecNoToLong(int stored, int factor) {
    // Only the 16 bits of the field count.
    int32_t v = static_cast<int16_t>(static_cast<uint16_t>(stored & 0xFFFF));
    if (v < 0) v += 65535;
    return v * factor;
}

std::string IntToChr2(int value) {
    int32_t v = RecNoToLong(value, 1);
    std::string s(2, '\0');
    s[0] = static_cast<char>(v & 0xFF);
    s[1] = static_cast<char>((v >> 8) & 0xFF);
    return s;
}

} // namespace kv
