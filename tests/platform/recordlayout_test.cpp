// The one decoder and encoder of the record tables: each kind of field at its offset, short
// images, the bytes between fields and numbers too large for their fields.
#include "platform/recordlayout.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

struct Sample {
    std::string Name;
    std::string Mark;
    std::string Spare;
    int Small = 0;
    int Word = 0;
    int Count = 0;
    int Long = 0;
    double Real = 0;
};

// clang-format off
constexpr RecordField<Sample> SampleFields[] = {
    {&Sample::Name,   0, 4, AsText},
    {&Sample::Mark,   4, 1, AsByte},
    {&Sample::Spare,  5, 2, AsRaw},
    {&Sample::Small,  7, 1, AsU8},
    {&Sample::Word,   8, 2, AsI16},
    {&Sample::Count, 10, 2, AsU16},
    {&Sample::Long,  13, 4, AsI32},   // byte 12 belongs to no field
    {&Sample::Real,  17, 8, AsF64},
};
// clang-format on
constexpr auto SampleLayout = recordLayout(25, SampleFields);
constexpr auto CheckedLayout = recordLayout(25, SampleFields, FieldOverflow::Fails);

} // namespace

TEST(RecordLayout, EachKindIsWrittenAtItsOffsetAndReadBack) {
    Sample s;
    s.Name = "Lindqvist"; // cut to 4
    s.Mark = "";          // an empty byte is a zero
    s.Spare = "x";        // zero-filled
    s.Small = 0x1FF;      // low byte kept
    s.Word = -2;
    s.Count = 65535;
    s.Long = -70000;
    s.Real = 0.25;
    const std::string b = encodeRecord(SampleLayout, s);
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b.substr(0, 4), "Lind");
    EXPECT_EQ(b[4], '\0');
    EXPECT_EQ(b.substr(5, 2), std::string("x\0", 2));
    EXPECT_EQ(static_cast<unsigned char>(b[7]), 0xFF);
    EXPECT_EQ(b.substr(8, 2), "\xFE\xFF");
    EXPECT_EQ(b.substr(10, 2), "\xFF\xFF");
    EXPECT_EQ(b[12], '\0');

    const Sample r = decodeRecord(SampleLayout, b);
    EXPECT_EQ(r.Name, "Lind");
    EXPECT_EQ(r.Mark, std::string(1, '\0'));
    EXPECT_EQ(r.Small, 255);
    EXPECT_EQ(r.Word, -2);
    EXPECT_EQ(r.Count, 65535); // read unsigned
    EXPECT_EQ(r.Long, -70000);
    EXPECT_EQ(r.Real, 0.25);

    // A short text is blank-padded; an image encoded in place keeps the bytes between fields.
    std::string image(25, '#');
    s.Name = "Al";
    encodeFields(SampleLayout, image, s);
    EXPECT_EQ(image.substr(0, 4), "Al  ");
    EXPECT_EQ(image[12], '#');
}

TEST(RecordLayout, AShortImageReadsBlanksAndZerosAndGrowsWhenWritten) {
    const Sample r = decodeRecord(SampleLayout, std::string("Ab"));
    EXPECT_EQ(r.Name, "Ab  ");
    EXPECT_EQ(r.Mark, std::string(1, '\0'));
    EXPECT_EQ(r.Spare, std::string(2, '\0'));
    EXPECT_EQ(r.Word, 0);
    EXPECT_EQ(r.Real, 0.0);

    std::string image = "Ab";
    encodeFields(SampleLayout, image, r);
    EXPECT_EQ(image.size(), 25u);
}

TEST(RecordLayout, DecodingIntoAFilledRecordGivesWhatAFreshOneGets) {
    Sample s;
    s.Name = "Lindqvist";
    s.Spare = "xy";
    s.Long = 12;
    const std::string full = encodeRecord(SampleLayout, s);
    for (const std::string& image : {full, std::string("Ab"), std::string()}) {
        Sample filled;
        filled.Name = "a name much longer than its field";
        filled.Mark = "MM";
        filled.Spare = "spare";
        filled.Word = 9;
        filled.Real = 1.5;
        decodeFields(SampleLayout, image, filled);
        EXPECT_EQ(encodeRecord(SampleLayout, filled),
                  encodeRecord(SampleLayout, decodeRecord(SampleLayout, image)))
            << image.size();
        EXPECT_EQ(filled.Name.size(), 4u);
        EXPECT_EQ(filled.Mark.size(), 1u);
        EXPECT_EQ(filled.Spare.size(), 2u);
    }
}

TEST(RecordLayout, ANumberTooLargeFailsWithOverflowWhereTheTableSaysSo) {
    struct Case {
        const char* what;
        int Sample::*member;
        int value;
        bool fits;
    };
    const Case cases[] = {
        {"byte 255", &Sample::Small, 255, true},     {"byte 256", &Sample::Small, 256, false},
        {"byte -1", &Sample::Small, -1, false},      {"word -32768", &Sample::Word, -32768, true},
        {"word 32768", &Sample::Word, 32768, false}, {"count 65535", &Sample::Count, 65535, true},
        {"count -1", &Sample::Count, -1, false},     {"long", &Sample::Long, 1 << 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sample s;
        s.*c.member = c.value;
        if (c.fits) {
            EXPECT_NO_THROW(encodeRecord(CheckedLayout, s));
        } else {
            try {
                encodeRecord(CheckedLayout, s);
                ADD_FAILURE() << "no overflow";
            } catch (const RunError& e) {
                EXPECT_EQ(e.Number, ErrOverflow);
            }
        }
        EXPECT_NO_THROW(encodeRecord(SampleLayout, s)); // the same table without the check wraps
    }
}
