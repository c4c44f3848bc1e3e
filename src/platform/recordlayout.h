// Fixed binary record layouts as tables of fields. Each field names its member, its byte
// offset, its width and its kind; one decoder and one encoder serve every table. A table is
// checked when it is built, at compile time: every field lies inside the record, after the
// field before it, with the width of its kind and a member of the kind's type.
#pragma once

#include "platform/bytes.h"
#include "platform/errors.h"

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>

namespace kv {

enum FieldKind : unsigned char {
    AsText, // width bytes, blank-padded or cut when written, blanks past the end when read
    AsByte, // one byte held as a one-character text: zero when empty or past the end
    AsRaw,  // width bytes as they are, zero-filled
    AsU8,   // numbers, little-endian: one byte unsigned
    AsI16,  // two bytes signed
    AsU16,  // two bytes read unsigned, written like AsI16
    AsI32,  // four bytes signed
    AsF64,  // an eight-byte real
};

// What the encoder does with a number that does not fit its field: keep its low bytes, or
// fail with RunError 6 (overflow).
enum class FieldOverflow : unsigned char { Wraps, Fails };

template <class R> struct RecordField {
    std::string R::*text = nullptr;
    int R::*number = nullptr;
    double R::*real = nullptr;
    int offset = 0;
    int width = 0;
    FieldKind kind = AsText;

    constexpr RecordField() = default;
    constexpr RecordField(std::string R::*m, int off, int w, FieldKind k)
        : text(m), offset(off), width(w), kind(k) {}
    constexpr RecordField(int R::*m, int off, int w, FieldKind k)
        : number(m), offset(off), width(w), kind(k) {}
    constexpr RecordField(double R::*m, int off, int w, FieldKind k)
        : real(m), offset(off), width(w), kind(k) {}
};

template <class R, std::size_t N> struct RecordLayout {
    int length = 0; // bytes of a fresh image (encodeRecord)
    std::array<RecordField<R>, N> fields{};
    FieldOverflow overflow = FieldOverflow::Wraps;
};

namespace layoutcheck {
constexpr bool fieldSound(const auto& f, int length) {
    const bool textKind = f.kind == AsText || f.kind == AsByte || f.kind == AsRaw;
    if (textKind ? f.text == nullptr : f.kind == AsF64 ? f.real == nullptr : f.number == nullptr)
        return false;
    switch (f.kind) {
    case AsText:
    case AsRaw:
        if (f.width < 1) return false;
        break;
    case AsByte:
    case AsU8:
        if (f.width != 1) return false;
        break;
    case AsI16:
    case AsU16:
        if (f.width != 2) return false;
        break;
    case AsI32:
        if (f.width != 4) return false;
        break;
    case AsF64:
        if (f.width != 8) return false;
        break;
    }
    return f.offset >= 0 && f.offset + f.width <= length;
}
} // namespace layoutcheck

// The layout of a record of length bytes with the fields of the table, in the order of their
// offsets; a field out of place does not compile.
template <class R, std::size_t N>
consteval RecordLayout<R, N> recordLayout(int length, const RecordField<R> (&fields)[N],
                                          FieldOverflow overflow = FieldOverflow::Wraps) {
    RecordLayout<R, N> l;
    l.length = length;
    l.overflow = overflow;
    int end = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (!layoutcheck::fieldSound(fields[i], length))
            throw "a field's width, kind or member does not fit the record";
        if (fields[i].offset < end) throw "a field overlaps the one before it";
        end = fields[i].offset + fields[i].width;
        l.fields[i] = fields[i];
    }
    return l;
}

template <class R>
[[gnu::always_inline]] inline void decodeField(const RecordField<R>& f, const std::string& b,
                                               R& r) {
    const auto off = static_cast<std::size_t>(f.offset);
    const auto width = static_cast<std::size_t>(f.width);
    switch (f.kind) {
    // Texts are written into the field's own string, which keeps its storage.
    case AsText: {
        std::string& t = r.*f.text;
        if (off + width <= b.size()) {
            t.assign(b, off, width);
        } else {
            t.assign(width, ' ');
            for (std::size_t i = 0; i < width && off + i < b.size(); ++i)
                t[i] = b[off + i];
        }
        break;
    }
    case AsByte:
        (r.*f.text).assign(1, off < b.size() ? b[off] : '\0');
        break;
    case AsRaw: {
        std::string& t = r.*f.text;
        t.assign(width, '\0');
        for (std::size_t i = 0; i < width && off + i < b.size(); ++i)
            t[i] = b[off + i];
        break;
    }
    case AsU8:
        r.*f.number = getU8(b, off);
        break;
    case AsI16:
        r.*f.number = getI16(b, off);
        break;
    case AsU16:
        r.*f.number = getU16(b, off);
        break;
    case AsI32:
        r.*f.number = getI32(b, off);
        break;
    case AsF64:
        r.*f.real = getF64(b, off);
        break;
    }
}

template <class R>
[[gnu::always_inline]] inline void encodeField(const RecordField<R>& f, std::string& b, const R& r,
                                               FieldOverflow overflow) {
    const auto off = static_cast<std::size_t>(f.offset);
    const auto width = static_cast<std::size_t>(f.width);
    if (overflow == FieldOverflow::Fails && f.number) {
        const int v = r.*f.number;
        const bool fits = f.kind == AsU8    ? v >= 0 && v <= 255
                          : f.kind == AsI16 ? v >= -32768 && v <= 32767
                          : f.kind == AsU16 ? v >= 0 && v <= 65535
                                            : true;
        if (!fits) throw RunError(ErrOverflow);
    }
    switch (f.kind) {
    case AsText:
        putText(b, off, width, r.*f.text);
        break;
    case AsByte: {
        const std::string& t = r.*f.text;
        putU8(b, off, t.empty() ? 0 : static_cast<unsigned char>(t[0]));
        break;
    }
    case AsRaw: {
        const std::string& t = r.*f.text;
        if (b.size() < off + width) b.resize(off + width, '\0');
        for (std::size_t i = 0; i < width; ++i)
            b[off + i] = i < t.size() ? t[i] : '\0';
        break;
    }
    case AsU8:
        putU8(b, off, r.*f.number);
        break;
    case AsI16:
    case AsU16:
        putI16(b, off, r.*f.number);
        break;
    case AsI32:
        putI32(b, off, r.*f.number);
        break;
    case AsF64:
        putF64(b, off, r.*f.real);
        break;
    }
}

// Reads every field of the table from b into r; bytes past the end of b read as the kind says.
template <class R, std::size_t N>
[[gnu::always_inline]] inline void decodeFields(const RecordLayout<R, N>& l, const std::string& b,
                                                std::type_identity_t<R>& r) {
#pragma GCC unroll 64
    for (const RecordField<R>& f : l.fields)
        decodeField(f, b, r);
}

// Writes every field of the table into the image b, growing it where it is short; the bytes
// between the fields stay as they are.
template <class R, std::size_t N>
[[gnu::always_inline]] inline void encodeFields(const RecordLayout<R, N>& l, std::string& b,
                                                const std::type_identity_t<R>& r) {
#pragma GCC unroll 64
    for (const RecordField<R>& f : l.fields)
        encodeField(f, b, r, l.overflow);
}

template <class R, std::size_t N>
[[gnu::always_inline]] inline R decodeRecord(const RecordLayout<R, N>& l, const std::string& b) {
    R r;
    decodeFields(l, b, r);
    return r;
}

// A fresh image of the table's length: the fields, zero bytes between them.
template <class R, std::size_t N>
[[gnu::always_inline]] inline std::string encodeRecord(const RecordLayout<R, N>& l, const R& r) {
    std::string b(static_cast<std::size_t>(l.length), '\0');
    encodeFields(l, b, r);
    return b;
}

} // namespace kv
