// Record numbers as the datasets store them: 1 to 32767 as they are, 32768 to 65534 as the
// number minus 65535 (so the signed 16-bit values -32767 to -1), and the packing of small
// 16-bit values into two-character texts.
#pragma once

#include <cstdint>
#include <string>

namespace kv {

// Stored 16-bit form of a record number. With length > 0, value is a byte offset and is
// first divided by length (rounded to the nearest whole number). Values above 65534 give 0.
int RecNoFromLong(int32_t value, int length = 0);
// Record number of a stored 16-bit form, times factor (a record length gives the offset).
int32_t RecNoToLong(int stored, int factor = 1);
// Low byte then high byte of RecNoToLong(value, 1).
std::string IntToChr2(int value);

} // namespace kv
