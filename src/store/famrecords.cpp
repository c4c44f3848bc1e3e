// The dataset records through their field tables, their blank images and kind codes.
#include "store/famrecords.h"

#include "platform/bytes.h"

namespace kv {

NameHDR decodeNameHDR(const std::string& b) {
    return decodeRecord(NameHDRLayout, b);
}
std::string encodeNameHDR(const NameHDR& h) {
    return encodeRecord(NameHDRLayout, h);
}

NameREC decodeNameREC(const std::string& b) {
    return decodeRecord(NameRECLayout, b);
}
void decodeNameRECInto(const std::string& b, NameREC& r) {
    decodeFields(NameRECLayout, b, r);
}
std::string encodeNameREC(const NameREC& r) {
    return encodeRecord(NameRECLayout, r);
}

ADRHDR decodeADRHDR(const std::string& b) {
    return decodeRecord(SetHDRLayout, b);
}
MiscHDR decodeMiscHDR(const std::string& b) {
    MiscHDR h;
    decodeFields(SetHDRLayout, b, h);
    return h;
}
std::string encodeSetHDR(const ADRHDR& h) {
    return encodeRecord(SetHDRLayout, h);
}

ADRRec decodeADRRec(const std::string& b) {
    return decodeRecord(ADRRecLayout, b);
}
void encodeADRRec(std::string& b, const ADRRec& r) {
    encodeFields(ADRRecLayout, b, r);
}
AddrShort decodeAddrShort(const std::string& b) {
    return decodeRecord(AddrShortLayout, b);
}
void encodeAddrShort(std::string& b, const AddrShort& d) {
    encodeFields(AddrShortLayout, b, d);
}
AddrLong decodeAddrLong(const std::string& b) {
    return decodeRecord(AddrLongLayout, b);
}
void encodeAddrLong(std::string& b, const AddrLong& d) {
    encodeFields(AddrLongLayout, b, d);
}

std::string blankAddress(int storedId, bool longFormat) {
    // Short: zero bytes to byte 23 (the telephone numbers), blanks from 24.
    // Long: zero bytes to byte 17, blanks from 18 (the telephone is a text).
    size_t len = longFormat ? AddrLongLen : AddrShortLen;
    size_t firstBlank = longFormat ? 18 : 24;
    std::string b(len, '\0');
    b[0] = '\x02';
    putI16(b, 1, storedId);
    for (size_t i = firstBlank; i < len; ++i)
        b[i] = ' ';
    return b;
}

MiscIdREC decodeMiscId(const std::string& b) {
    return decodeRecord(MiscIdRECLayout, b);
}
void encodeMiscId(std::string& b, const MiscIdREC& r) {
    encodeFields(MiscIdRECLayout, b, r);
}

FamilyREC decodeFamilyREC(const std::string& b) {
    return decodeRecord(FamilyRECLayout, b);
}
void encodeFamilyREC(std::string& b, const FamilyREC& r) {
    encodeFields(FamilyRECLayout, b, r);
}

ShortPlaceREC decodeShortPlaceREC(const std::string& b) {
    return decodeRecord(ShortPlaceRECLayout, b);
}
void encodeShortPlaceREC(std::string& b, const ShortPlaceREC& r) {
    encodeFields(ShortPlaceRECLayout, b, r);
}

CommentREC decodeCommentREC(const std::string& b) {
    return decodeRecord(CommentRECLayout, b);
}
void encodeCommentREC(std::string& b, const CommentREC& r) {
    encodeFields(CommentRECLayout, b, r);
}

EventREC decodeEventREC(const std::string& b) {
    return decodeRecord(EventRECLayout, b);
}
void encodeEventREC(std::string& b, const EventREC& r) {
    encodeFields(EventRECLayout, b, r);
}

MiscKindREC decodeMiscKindREC(const std::string& b) {
    return decodeRecord(MiscKindRECLayout, b);
}
void encodeMiscKindREC(std::string& b, const MiscKindREC& r) {
    encodeFields(MiscKindRECLayout, b, r);
}

LongPlaceREC decodeLongPlaceREC(const std::string& b) {
    return decodeRecord(LongPlaceRECLayout, b);
}
void encodeLongPlaceREC(std::string& b, const LongPlaceREC& r) {
    encodeFields(LongPlaceRECLayout, b, r);
}

std::string decodeMiscDetail(const std::string& b) {
    return getText(b, 20, MiscDetailLen);
}

void encodeMiscDetail(std::string& b, const std::string& detail) {
    putText(b, 20, MiscDetailLen, detail);
}

std::string blankMiscRecord(int kind, int storedId) {
    // Zero bytes from offset 3 up to the first text field of the kind, blanks after.
    size_t zeros;
    switch (kind) {
    case KindFamily:
        zeros = 23;
        break;
    case KindShortPlace:
        zeros = 3;
        break;
    case KindComment:
        zeros = 9;
        break;
    case KindEvent:
        zeros = 16;
        break;
    case KindLongPlace:
        zeros = 6;
        break;
    default:
        zeros = 17;
        break; // kinds 7 to 10 and any kind without its own body
    }
    std::string b(MiscRecLen, ' ');
    putU8(b, 0, kind);
    putI16(b, 1, storedId);
    for (size_t i = 3; i < 3 + zeros; ++i)
        b[i] = '\0';
    return b;
}

int miscKindOf(int k) {
    switch (k) {
    case 3:
    case '3':
        return KindFamily;
    case 4:
    case '4':
        return KindShortPlace;
    case 5:
    case 'F':
        return KindComment;
    case 6:
    case 11:
        return KindEvent;
    case 7:
    case '7':
        return KindEducation;
    case 8:
    case '8':
        return KindOccupation;
    case 9:
    case '9':
        return KindMilitary;
    case 10:
    case 'A':
        return KindMedical;
    case 12:
        return KindLongPlace;
    case 255:
        return KindFree;
    default:
        return 0;
    }
}

} // namespace kv
