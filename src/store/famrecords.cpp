// Field-by-field encoders and decoders of the dataset layouts.
#include "store/famrecords.h"

#include "platform/bytes.h"

namespace kv {

namespace {
std::string byteText(const std::string& b, size_t off) {
    return std::string(1, off < b.size() ? b[off] : '\0');
}
void putByteText(std::string& b, size_t off, const std::string& t) {
    putU8(b, off, t.empty() ? 0 : static_cast<unsigned char>(t[0]));
}
// Raw bytes of width at off, zero-filled past the end.
std::string rawBytes(const std::string& b, size_t off, size_t width) {
    std::string s(width, '\0');
    for (size_t i = 0; i < width && off + i < b.size(); ++i)
        s[i] = b[off + i];
    return s;
}
void putRaw(std::string& b, size_t off, size_t width, const std::string& t) {
    if (b.size() < off + width) b.resize(off + width, '\0');
    for (size_t i = 0; i < width; ++i)
        b[off + i] = i < t.size() ? t[i] : '\0';
}

// Bytes 0 to 14 of every dataset header: letter, flag word, highest record, creation stamp
// and last update.
template <class H> void decodeHeaderStart(const std::string& b, H& h) {
    h.Letter = getText(b, 0, 1);
    h.Flags = getI16(b, 1);
    h.Highest = getI16(b, 3);
    h.CreateYear = getI16(b, 5);
    h.CreateMD = getI16(b, 7);
    h.CreateHM = getI16(b, 9);
    h.UpdateYear = getI16(b, 11);
    h.UpdateMD = getI16(b, 13);
}
template <class H> void encodeHeaderStart(std::string& b, const H& h) {
    putText(b, 0, 1, h.Letter);
    putI16(b, 1, h.Flags);
    putI16(b, 3, h.Highest);
    putI16(b, 5, h.CreateYear);
    putI16(b, 7, h.CreateMD);
    putI16(b, 9, h.CreateHM);
    putI16(b, 11, h.UpdateYear);
    putI16(b, 13, h.UpdateMD);
}
} // namespace

NameHDR decodeNameHDR(const std::string& b) {
    NameHDR h;
    decodeHeaderStart(b, h);
    h.ChangeYear = getI16(b, 15);
    h.ChangeMD = getI16(b, 17);
    h.OwnChanged = getI16(b, 19);
    h.AnyChanged = getI16(b, 21);
    return h;
}

std::string encodeNameHDR(const NameHDR& h) {
    std::string b(NameHdrLen, '\0');
    encodeHeaderStart(b, h);
    putI16(b, 15, h.ChangeYear);
    putI16(b, 17, h.ChangeMD);
    putI16(b, 19, h.OwnChanged);
    putI16(b, 21, h.AnyChanged);
    return b;
}

NameREC decodeNameREC(const std::string& b) {
    NameREC r;
    r.Mark = byteText(b, 0);
    r.Id = getI16(b, 1);
    r.Father = getI16(b, 3);
    r.Mother = getI16(b, 5);
    r.FirstChild = getI16(b, 7);
    r.NextFatherChild = getI16(b, 9);
    r.NextMotherChild = getI16(b, 11);
    r.PlaceChain = getI16(b, 13);
    r.FirstFamily = getI16(b, 15);
    r.Reserved17 = getI16(b, 17);
    r.FirstAddress = getI16(b, 19);
    r.FirstComment = getI16(b, 21);
    r.FirstEducation = getI16(b, 23);
    r.FirstOccupation = getI16(b, 25);
    r.FirstMilitary = getI16(b, 27);
    r.FirstMedical = getI16(b, 29);
    r.FirstEvent = getI16(b, 31);
    r.Qualifier = byteText(b, 33);
    r.Status = byteText(b, 34);
    r.Reserved35 = rawBytes(b, 35, 2);
    r.Sex = getText(b, 37, 1);
    r.BirthYear = getI16(b, 38);
    r.BirthMD = getI16(b, 40);
    r.BirthHM = getI16(b, 42);
    r.DeathYear = getI16(b, 44);
    r.DeathMD = getI16(b, 46);
    r.DeathHM = getI16(b, 48);
    r.Surname = getText(b, 50, 20);
    r.Given = getText(b, 70, 30);
    return r;
}

std::string encodeNameREC(const NameREC& r) {
    std::string b(NameRecLen, '\0');
    putByteText(b, 0, r.Mark);
    putI16(b, 1, r.Id);
    putI16(b, 3, r.Father);
    putI16(b, 5, r.Mother);
    putI16(b, 7, r.FirstChild);
    putI16(b, 9, r.NextFatherChild);
    putI16(b, 11, r.NextMotherChild);
    putI16(b, 13, r.PlaceChain);
    putI16(b, 15, r.FirstFamily);
    putI16(b, 17, r.Reserved17);
    putI16(b, 19, r.FirstAddress);
    putI16(b, 21, r.FirstComment);
    putI16(b, 23, r.FirstEducation);
    putI16(b, 25, r.FirstOccupation);
    putI16(b, 27, r.FirstMilitary);
    putI16(b, 29, r.FirstMedical);
    putI16(b, 31, r.FirstEvent);
    putByteText(b, 33, r.Qualifier);
    putByteText(b, 34, r.Status);
    putRaw(b, 35, 2, r.Reserved35);
    putText(b, 37, 1, r.Sex);
    putI16(b, 38, r.BirthYear);
    putI16(b, 40, r.BirthMD);
    putI16(b, 42, r.BirthHM);
    putI16(b, 44, r.DeathYear);
    putI16(b, 46, r.DeathMD);
    putI16(b, 48, r.DeathHM);
    putText(b, 50, 20, r.Surname);
    putText(b, 70, 30, r.Given);
    return b;
}

static void decodeSetHDR(const std::string& b, ADRHDR& h) {
    decodeHeaderStart(b, h);
    h.FreeHead = getI16(b, 15);
    h.FreeCount = getI16(b, 17);
}

ADRHDR decodeADRHDR(const std::string& b) {
    ADRHDR h;
    decodeSetHDR(b, h);
    return h;
}

MiscHDR decodeMiscHDR(const std::string& b) {
    MiscHDR h;
    decodeSetHDR(b, h);
    return h;
}

std::string encodeSetHDR(const ADRHDR& h) {
    std::string b(SetHdrLen, '\0');
    encodeHeaderStart(b, h);
    putI16(b, 15, h.FreeHead);
    putI16(b, 17, h.FreeCount);
    return b;
}

ADRRec decodeADRRec(const std::string& b) {
    ADRRec r;
    r.Mark = byteText(b, 0);
    r.Id = getI16(b, 1);
    r.OwnerKind = byteText(b, 3);
    r.Owner = getI16(b, 4);
    r.Next = getI16(b, 6);
    r.FirstComment = getI16(b, 8);
    r.FromYear = getI16(b, 10);
    r.FromMD = getI16(b, 12);
    r.ToYear = getI16(b, 14);
    r.ToMD = getI16(b, 16);
    return r;
}

void encodeADRRec(std::string& b, const ADRRec& r) {
    putByteText(b, 0, r.Mark);
    putI16(b, 1, r.Id);
    putByteText(b, 3, r.OwnerKind);
    putI16(b, 4, r.Owner);
    putI16(b, 6, r.Next);
    putI16(b, 8, r.FirstComment);
    putI16(b, 10, r.FromYear);
    putI16(b, 12, r.FromMD);
    putI16(b, 14, r.ToYear);
    putI16(b, 16, r.ToMD);
}

AddrShort decodeAddrShort(const std::string& b) {
    AddrShort d;
    d.AreaCode = getI16(b, 18);
    d.Exchange = getI16(b, 20);
    d.Number = getI16(b, 22);
    d.Line1 = getText(b, 24, 30);
    d.Line2 = getText(b, 54, 30);
    d.City = getText(b, 84, 15);
    d.State = getText(b, 99, 4);
    d.Zip = getText(b, 103, 5);
    return d;
}

void encodeAddrShort(std::string& b, const AddrShort& d) {
    putI16(b, 18, d.AreaCode);
    putI16(b, 20, d.Exchange);
    putI16(b, 22, d.Number);
    putText(b, 24, 30, d.Line1);
    putText(b, 54, 30, d.Line2);
    putText(b, 84, 15, d.City);
    putText(b, 99, 4, d.State);
    putText(b, 103, 5, d.Zip);
}

AddrLong decodeAddrLong(const std::string& b) {
    AddrLong d;
    d.Phone = getText(b, 18, 14);
    d.Line1 = getText(b, 32, 30);
    d.Line2 = getText(b, 62, 30);
    d.City = getText(b, 92, 20);
    d.State = getText(b, 112, 12);
    d.Postal = getText(b, 124, 12);
    d.Country = getText(b, 136, 16);
    return d;
}

void encodeAddrLong(std::string& b, const AddrLong& d) {
    putText(b, 18, 14, d.Phone);
    putText(b, 32, 30, d.Line1);
    putText(b, 62, 30, d.Line2);
    putText(b, 92, 20, d.City);
    putText(b, 112, 12, d.State);
    putText(b, 124, 12, d.Postal);
    putText(b, 136, 16, d.Country);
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
    MiscIdREC r;
    r.Kind = byteText(b, 0);
    r.Id = getI16(b, 1);
    return r;
}

void encodeMiscId(std::string& b, const MiscIdREC& r) {
    putByteText(b, 0, r.Kind);
    putI16(b, 1, r.Id);
}

FamilyREC decodeFamilyREC(const std::string& b) {
    FamilyREC r;
    r.OwnerKind = byteText(b, 3);
    r.Partner1 = getI16(b, 4);
    r.Partner1Next = getI16(b, 6);
    r.FirstAddress = getI16(b, 8);
    r.FirstComment = getI16(b, 10);
    r.MarrYear = getI16(b, 12);
    r.MarrMD = getI16(b, 14);
    r.EndYear = getI16(b, 16);
    r.EndMD = getI16(b, 18);
    r.PlaceChain = getI16(b, 20);
    r.Partner2 = getI16(b, 22);
    r.Partner2Next = getI16(b, 24);
    r.MarrType = getText(b, 26, 12);
    r.EndType = getText(b, 38, 12);
    return r;
}

void encodeFamilyREC(std::string& b, const FamilyREC& r) {
    putByteText(b, 3, r.OwnerKind);
    putI16(b, 4, r.Partner1);
    putI16(b, 6, r.Partner1Next);
    putI16(b, 8, r.FirstAddress);
    putI16(b, 10, r.FirstComment);
    putI16(b, 12, r.MarrYear);
    putI16(b, 14, r.MarrMD);
    putI16(b, 16, r.EndYear);
    putI16(b, 18, r.EndMD);
    putI16(b, 20, r.PlaceChain);
    putI16(b, 22, r.Partner2);
    putI16(b, 24, r.Partner2Next);
    putText(b, 26, 12, r.MarrType);
    putText(b, 38, 12, r.EndType);
}

ShortPlaceREC decodeShortPlaceREC(const std::string& b) {
    ShortPlaceREC r;
    r.OwnerKind = byteText(b, 3);
    r.Owner = getI16(b, 4);
    r.Place1 = getText(b, 6, 22);
    r.Place2 = getText(b, 28, 22);
    return r;
}

void encodeShortPlaceREC(std::string& b, const ShortPlaceREC& r) {
    putByteText(b, 3, r.OwnerKind);
    putI16(b, 4, r.Owner);
    putText(b, 6, 22, r.Place1);
    putText(b, 28, 22, r.Place2);
}

CommentREC decodeCommentREC(const std::string& b) {
    CommentREC r;
    r.OwnerKind = byteText(b, 3);
    r.Owner = getI16(b, 4);
    r.Next = getI16(b, 6);
    r.Prev = getI16(b, 8);
    r.LineCount = getI16(b, 10);
    r.Text = getText(b, 12, 38);
    return r;
}

void encodeCommentREC(std::string& b, const CommentREC& r) {
    putByteText(b, 3, r.OwnerKind);
    putI16(b, 4, r.Owner);
    putI16(b, 6, r.Next);
    putI16(b, 8, r.Prev);
    putI16(b, 10, r.LineCount);
    putText(b, 12, 38, r.Text);
}

EventREC decodeEventREC(const std::string& b) {
    EventREC r;
    r.OwnerKind = byteText(b, 3);
    r.Owner = getI16(b, 4);
    r.Next = getI16(b, 6);
    r.Kept = getI16(b, 8);
    r.FirstComment = getI16(b, 10);
    r.LongPlace = getI16(b, 12);
    r.Importance = byteText(b, 14);
    r.Year = getI16(b, 15);
    r.MD = getI16(b, 17);
    r.DateMark = getText(b, 19, 1);
    r.Code = getText(b, 20, 8);
    r.Place = getText(b, 28, 22);
    return r;
}

void encodeEventREC(std::string& b, const EventREC& r) {
    putByteText(b, 3, r.OwnerKind);
    putI16(b, 4, r.Owner);
    putI16(b, 6, r.Next);
    putI16(b, 8, r.Kept);
    putI16(b, 10, r.FirstComment);
    putI16(b, 12, r.LongPlace);
    putByteText(b, 14, r.Importance);
    putI16(b, 15, r.Year);
    putI16(b, 17, r.MD);
    putText(b, 19, 1, r.DateMark);
    putText(b, 20, 8, r.Code);
    putText(b, 28, 22, r.Place);
}

MiscKindREC decodeMiscKindREC(const std::string& b) {
    MiscKindREC r;
    r.OwnerKind = byteText(b, 3);
    r.Owner = getI16(b, 4);
    r.Next = getI16(b, 6);
    r.FirstAddress = getI16(b, 8);
    r.FirstComment = getI16(b, 10);
    r.FromYear = getI16(b, 12);
    r.FromMD = getI16(b, 14);
    r.ToYear = getI16(b, 16);
    r.ToMD = getI16(b, 18);
    return r;
}

void encodeMiscKindREC(std::string& b, const MiscKindREC& r) {
    putByteText(b, 3, r.OwnerKind);
    putI16(b, 4, r.Owner);
    putI16(b, 6, r.Next);
    putI16(b, 8, r.FirstAddress);
    putI16(b, 10, r.FirstComment);
    putI16(b, 12, r.FromYear);
    putI16(b, 14, r.FromMD);
    putI16(b, 16, r.ToYear);
    putI16(b, 18, r.ToMD);
}

LongPlaceREC decodeLongPlaceREC(const std::string& b) {
    LongPlaceREC r;
    r.OwnerKind = byteText(b, 3);
    r.Owner = getI16(b, 4);
    r.Next = getI16(b, 6);
    r.Sort = byteText(b, 8);
    r.Place = getText(b, 9, 41);
    return r;
}

void encodeLongPlaceREC(std::string& b, const LongPlaceREC& r) {
    putByteText(b, 3, r.OwnerKind);
    putI16(b, 4, r.Owner);
    putI16(b, 6, r.Next);
    putByteText(b, 8, r.Sort);
    putText(b, 9, 41, r.Place);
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
