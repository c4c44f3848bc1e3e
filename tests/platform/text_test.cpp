// Classic number conversions at and past their ranges, and the trimming of blank-padded text.
#include "platform/errors.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kv;

TEST(ClassicNumbers, RoundingAndItsRanges) {
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    // Far past a long long: saturates instead of overflowing.
    EXPECT_GT(roundHalfEven(8.9e54), 9'000'000'000'000'000'000LL);
    EXPECT_LT(roundHalfEven(-8.9e54), -9'000'000'000'000'000'000LL);
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);

    EXPECT_EQ(cint(32767.4), 32767);
    EXPECT_EQ(cint(-32768.0), -32768);
    for (double v : {32767.6, -32768.6, 8.9e54, -8.9e54, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        try {
            (void)cint(v);
            ADD_FAILURE() << v << " did not overflow";
        } catch (const RunError& e) {
            EXPECT_EQ(e.Number, ErrOverflow) << v;
        }
    }
}

TEST(ClassicText, RightTrimOfEveryLengthAroundTheWordSteps) {
    // Text of 0 to 3 characters, with inner blanks, before 0 to 20 blanks.
    for (const std::string text : {"", "a", "a b", "ab c"})
        for (size_t blanks = 0; blanks <= 20; ++blanks) {
            const std::string s = text + std::string(blanks, ' ');
            EXPECT_EQ(rtrim(s), text) << '"' << s << '"';
            EXPECT_EQ(rtrim(" " + s), text.empty() ? "" : " " + text) << '"' << s << '"';
        }
    EXPECT_EQ(rtrim(std::string(511, ' ') + "x" + std::string(512, ' ')),
              std::string(511, ' ') + "x");
    EXPECT_EQ(rtrim(std::string("ab\0  ", 5)), std::string("ab\0", 3));
}
