// Record numbers on disk: the stored 16-bit form, byte offsets and the two-character packing.
#include "store/recno.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(RecNo, EncodingTable) {
    struct Case {
        int32_t number;
        int stored;
        unsigned char lo, hi;
        int32_t decoded;
    };
    const Case cases[] = {
        {0, 0, 0x00, 0x00, 0},
        {1, 1, 0x01, 0x00, 1},
        {32767, 32767, 0xFF, 0x7F, 32767},
        {32768, -32767, 0x01, 0x80, 32768},
        {40000, -25535, 0x41, 0x9C, 40000},
        {65534, -1, 0xFF, 0xFF, 65534},
        {65535, 0, 0x00, 0x00, 0},
        {70000, 0, 0x00, 0x00, 0},
        {-5, -5, 0xFB, 0xFF, 65530},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        int stored = RecNoFromLong(c.number, 0);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(stored & 0xFF, c.lo);
        EXPECT_EQ((stored >> 8) & 0xFF, c.hi);
        EXPECT_EQ(RecNoToLong(stored, 1), c.decoded);
    }
    // The pattern 0x8000 is never written; read back it means 32767.
    EXPECT_EQ(RecNoToLong(-32768, 1), 32767);
    EXPECT_EQ(RecNoFromLong(-32768, 0), 0);
}

TEST(RecNo, OffsetsAndFactors) {
    EXPECT_EQ(RecNoToLong(3, 50), 150);
    EXPECT_EQ(RecNoFromLong(7600, 152), 50);
    EXPECT_EQ(RecNoToLong(-1, 108), 65534 * 108);
    EXPECT_EQ(RecNoFromLong(65534 * 108, 108), -1);
}

TEST(RecNo, IntToChr2) {
    EXPECT_EQ(IntToChr2(258), std::string("\x02\x01", 2));
    EXPECT_EQ(IntToChr2(0), std::string("\0\0", 2));
    EXPECT_EQ(IntToChr2(32767), std::string("\xFF\x7F", 2));
    // Negative values give the bytes of value + 65535, one less than the bit pattern.
    EXPECT_EQ(IntToChr2(-1), std::string("\xFE\xFF", 2));
}
