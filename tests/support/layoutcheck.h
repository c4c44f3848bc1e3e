// The round trip of a record layout: every field of its table kept through an encode and a
// decode, both ways. A field that names the member of another, a kind that loses bytes or a
// width that does not match what the encoder writes shows as the field and offset that fail.
#pragma once

#include "platform/recordlayout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace kvtest {

// The k-th field's value: one that fills the field's width and fits its kind.
inline std::string distinctText(kv::FieldKind kind, int width, int k) {
    if (kind == kv::AsByte) return std::string(1, static_cast<char>(0x80 + k));
    return std::string(static_cast<std::size_t>(width), static_cast<char>('A' + k));
}
inline int distinctNumber(kv::FieldKind kind, int k) {
    switch (kind) {
    case kv::AsU8:
        return 200 + k % 50;
    case kv::AsU16:
        return 40000 + k;
    case kv::AsI32:
        return -100000 * k - 3;
    default:
        return -1000 * k - 7;
    }
}

template <class R, std::size_t N>
void expectRoundTrip(const kv::RecordLayout<R, N>& layout, const char* name) {
    SCOPED_TRACE(name);
    const auto length = static_cast<std::size_t>(layout.length);

    // Bytes -> record -> bytes: every byte a field covers comes back as it was.
    std::string image(length, '\0');
    unsigned seed = 0x9E3779B9u ^ static_cast<unsigned>(length);
    for (char& c : image) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    const std::string again = kv::encodeRecord(layout, kv::decodeRecord(layout, image));
    ASSERT_EQ(again.size(), length);
    for (const kv::RecordField<R>& f : layout.fields)
        EXPECT_EQ(again.substr(static_cast<std::size_t>(f.offset), f.width),
                  image.substr(static_cast<std::size_t>(f.offset), f.width))
            << "field at " << f.offset;

    // Record -> bytes -> record: a distinct value in each field comes back in that field.
    R r;
    int k = 0;
    for (const kv::RecordField<R>& f : layout.fields) {
        ++k;
        if (f.text) r.*f.text = distinctText(f.kind, f.width, k);
        if (f.number) r.*f.number = distinctNumber(f.kind, k);
        if (f.real) r.*f.real = 0.5 + k;
    }
    const R back = kv::decodeRecord(layout, kv::encodeRecord(layout, r));
    k = 0;
    for (const kv::RecordField<R>& f : layout.fields) {
        ++k;
        SCOPED_TRACE(f.offset);
        if (f.text) {
            EXPECT_EQ(back.*f.text, distinctText(f.kind, f.width, k));
        } else if (f.number) {
            EXPECT_EQ(back.*f.number, distinctNumber(f.kind, k));
        } else {
            EXPECT_EQ(back.*f.real, 0.5 + k);
        }
    }
}

} // namespace kvtest
