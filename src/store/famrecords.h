// Byte layouts of the three datasets of a family file: the NAME, ADDRESS and MISCINFO
// headers, the person record, the address record with its short and long detail, and the
// 50-byte MISCINFO record with the bodies of its kinds. Record-number fields hold the stored
// 16-bit form (see recno.h); byte fields are one-character texts; texts keep their blanks.
// Each encoder writes its fields at their offsets into a record image.
#pragma once

#include "platform/recordlayout.h"

#include <string>

namespace kv {

constexpr int NameRecLen = 100;
constexpr int NameHdrLen = 23;
constexpr int AddrShortLen = 108;
constexpr int AddrLongLen = 152;
constexpr int AddrHeadLen = 18;
constexpr int SetHdrLen = 19; // ADDRESS and MISCINFO headers
constexpr int MiscRecLen = 50;
constexpr int MiscItemLen = 17;   // head of an education, occupation, military or medical record
constexpr int MiscDetailLen = 30; // their detail
constexpr int ChangedBit = 0x100;

// Status bits of a person record.
constexpr int StatusAttachChanged = 0x20;
constexpr int StatusOwnChanged = 0x40;
constexpr int StatusSNU = 0x80;

// MISCINFO record kinds.
enum MiscKind : int {
    KindFamily = 3,
    KindShortPlace = 4,
    KindComment = 5,
    KindEvent = 6,
    KindEducation = 7,
    KindOccupation = 8,
    KindMilitary = 9,
    KindMedical = 10,
    KindEventOld = 11,
    KindLongPlace = 12,
    KindFree = 255,
};

struct NameHDR {
    std::string Letter = "N";
    int Flags = 0; // bit 0 long places; 0x100 changed
    int Highest = 0;
    int CreateYear = 0;
    int CreateMD = 0;
    int CreateHM = 0;
    int UpdateYear = 0;
    int UpdateMD = 0;
    int ChangeYear = 0;
    int ChangeMD = 0;
    int OwnChanged = 0;
    int AnyChanged = 0;
};
// clang-format off
inline constexpr RecordField<NameHDR> NameHDRFields[] = {
    {&NameHDR::Letter,      0, 1, AsText},
    {&NameHDR::Flags,       1, 2, AsI16},
    {&NameHDR::Highest,     3, 2, AsI16},
    {&NameHDR::CreateYear,  5, 2, AsI16},
    {&NameHDR::CreateMD,    7, 2, AsI16},
    {&NameHDR::CreateHM,    9, 2, AsI16},
    {&NameHDR::UpdateYear, 11, 2, AsI16},
    {&NameHDR::UpdateMD,   13, 2, AsI16},
    {&NameHDR::ChangeYear, 15, 2, AsI16},
    {&NameHDR::ChangeMD,   17, 2, AsI16},
    {&NameHDR::OwnChanged, 19, 2, AsI16},
    {&NameHDR::AnyChanged, 21, 2, AsI16},
};
// clang-format on
inline constexpr auto NameHDRLayout = recordLayout(NameHdrLen, NameHDRFields);
NameHDR decodeNameHDR(const std::string& b);
std::string encodeNameHDR(const NameHDR& h); // NameHdrLen bytes

struct NameREC {
    std::string Mark = "\x01";
    int Id = 0;
    int Father = 0;
    int Mother = 0;
    int FirstChild = 0;
    int NextFatherChild = 0;
    int NextMotherChild = 0;
    int PlaceChain = 0;
    int FirstFamily = 0;
    int Reserved17 = 0;
    int FirstAddress = 0;
    int FirstComment = 0;
    int FirstEducation = 0;
    int FirstOccupation = 0;
    int FirstMilitary = 0;
    int FirstMedical = 0;
    int FirstEvent = 0;
    std::string Qualifier = std::string(1, '\0');
    std::string Status = std::string(1, '\0');
    std::string Reserved35 = std::string(2, '\0');
    std::string Sex = " ";
    int BirthYear = 0;
    int BirthMD = 0;
    int BirthHM = 0;
    int DeathYear = 0;
    int DeathMD = 0;
    int DeathHM = 0;
    std::string Surname = std::string(20, ' ');
    std::string Given = std::string(30, ' ');
};
// clang-format off
inline constexpr RecordField<NameREC> NameRECFields[] = {
    {&NameREC::Mark,             0,  1, AsByte},
    {&NameREC::Id,               1,  2, AsI16},
    {&NameREC::Father,           3,  2, AsI16},
    {&NameREC::Mother,           5,  2, AsI16},
    {&NameREC::FirstChild,       7,  2, AsI16},
    {&NameREC::NextFatherChild,  9,  2, AsI16},
    {&NameREC::NextMotherChild, 11,  2, AsI16},
    {&NameREC::PlaceChain,      13,  2, AsI16},
    {&NameREC::FirstFamily,     15,  2, AsI16},
    {&NameREC::Reserved17,      17,  2, AsI16},
    {&NameREC::FirstAddress,    19,  2, AsI16},
    {&NameREC::FirstComment,    21,  2, AsI16},
    {&NameREC::FirstEducation,  23,  2, AsI16},
    {&NameREC::FirstOccupation, 25,  2, AsI16},
    {&NameREC::FirstMilitary,   27,  2, AsI16},
    {&NameREC::FirstMedical,    29,  2, AsI16},
    {&NameREC::FirstEvent,      31,  2, AsI16},
    {&NameREC::Qualifier,       33,  1, AsByte},
    {&NameREC::Status,          34,  1, AsByte},
    {&NameREC::Reserved35,      35,  2, AsRaw},
    {&NameREC::Sex,             37,  1, AsText},
    {&NameREC::BirthYear,       38,  2, AsI16},
    {&NameREC::BirthMD,         40,  2, AsI16},
    {&NameREC::BirthHM,         42,  2, AsI16},
    {&NameREC::DeathYear,       44,  2, AsI16},
    {&NameREC::DeathMD,         46,  2, AsI16},
    {&NameREC::DeathHM,         48,  2, AsI16},
    {&NameREC::Surname,         50, 20, AsText},
    {&NameREC::Given,           70, 30, AsText},
};
// clang-format on
inline constexpr auto NameRECLayout = recordLayout(NameRecLen, NameRECFields);
NameREC decodeNameREC(const std::string& b);
// Decodes into r in place: every field is in the table, and r keeps its strings' storage.
void decodeNameRECInto(const std::string& b, NameREC& r);
std::string encodeNameREC(const NameREC& r); // NameRecLen bytes

// Header of the ADDRESS dataset; the MISCINFO header has the same layout.
struct ADRHDR {
    std::string Letter = "A";
    int Flags = 0;   // low byte = record format (ADDRESS); 0x100 changed
    int Highest = 0; // recno
    int CreateYear = 0;
    int CreateMD = 0;
    int CreateHM = 0;
    int UpdateYear = 0;
    int UpdateMD = 0;
    int FreeHead = 0;  // recno
    int FreeCount = 0; // plain count in ADDRESS, recno encoding in MISCINFO
};
// clang-format off
inline constexpr RecordField<ADRHDR> SetHDRFields[] = {
    {&ADRHDR::Letter,      0, 1, AsText},
    {&ADRHDR::Flags,       1, 2, AsI16},
    {&ADRHDR::Highest,     3, 2, AsI16},
    {&ADRHDR::CreateYear,  5, 2, AsI16},
    {&ADRHDR::CreateMD,    7, 2, AsI16},
    {&ADRHDR::CreateHM,    9, 2, AsI16},
    {&ADRHDR::UpdateYear, 11, 2, AsI16},
    {&ADRHDR::UpdateMD,   13, 2, AsI16},
    {&ADRHDR::FreeHead,   15, 2, AsI16},
    {&ADRHDR::FreeCount,  17, 2, AsI16},
};
// clang-format on
inline constexpr auto SetHDRLayout = recordLayout(SetHdrLen, SetHDRFields);
struct MiscHDR : ADRHDR {
    MiscHDR() { Letter = "M"; }
};
ADRHDR decodeADRHDR(const std::string& b);
MiscHDR decodeMiscHDR(const std::string& b);
std::string encodeSetHDR(const ADRHDR& h); // SetHdrLen bytes

// Head of an address record.
struct ADRRec {
    std::string Mark = "\x02"; // Chr(2) in use, Chr(255) free
    int Id = 0;
    std::string OwnerKind = std::string(1, '\0');
    int Owner = 0;
    int Next = 0; // (next free record when free)
    int FirstComment = 0;
    int FromYear = 0;
    int FromMD = 0;
    int ToYear = 0;
    int ToMD = 0;
};
// clang-format off
inline constexpr RecordField<ADRRec> ADRRecFields[] = {
    {&ADRRec::Mark,          0, 1, AsByte},
    {&ADRRec::Id,            1, 2, AsI16},
    {&ADRRec::OwnerKind,     3, 1, AsByte},
    {&ADRRec::Owner,         4, 2, AsI16},
    {&ADRRec::Next,          6, 2, AsI16},
    {&ADRRec::FirstComment,  8, 2, AsI16},
    {&ADRRec::FromYear,     10, 2, AsI16},
    {&ADRRec::FromMD,       12, 2, AsI16},
    {&ADRRec::ToYear,       14, 2, AsI16},
    {&ADRRec::ToMD,         16, 2, AsI16},
};
// clang-format on
inline constexpr auto ADRRecLayout = recordLayout(AddrHeadLen, ADRRecFields);
struct AddrShort {
    int AreaCode = 0;
    int Exchange = 0;
    int Number = 0;
    std::string Line1 = std::string(30, ' ');
    std::string Line2 = std::string(30, ' ');
    std::string City = std::string(15, ' ');
    std::string State = std::string(4, ' ');
    std::string Zip = std::string(5, ' ');
};
// clang-format off
inline constexpr RecordField<AddrShort> AddrShortFields[] = {
    {&AddrShort::AreaCode,  18,  2, AsI16},
    {&AddrShort::Exchange,  20,  2, AsI16},
    {&AddrShort::Number,    22,  2, AsI16},
    {&AddrShort::Line1,     24, 30, AsText},
    {&AddrShort::Line2,     54, 30, AsText},
    {&AddrShort::City,      84, 15, AsText},
    {&AddrShort::State,     99,  4, AsText},
    {&AddrShort::Zip,      103,  5, AsText},
};
// clang-format on
inline constexpr auto AddrShortLayout = recordLayout(AddrShortLen, AddrShortFields);
struct AddrLong {
    std::string Phone = std::string(14, ' ');
    std::string Line1 = std::string(30, ' ');
    std::string Line2 = std::string(30, ' ');
    std::string City = std::string(20, ' ');
    std::string State = std::string(12, ' ');
    std::string Postal = std::string(12, ' ');
    std::string Country = std::string(16, ' ');
};
// clang-format off
inline constexpr RecordField<AddrLong> AddrLongFields[] = {
    {&AddrLong::Phone,    18, 14, AsText},
    {&AddrLong::Line1,    32, 30, AsText},
    {&AddrLong::Line2,    62, 30, AsText},
    {&AddrLong::City,     92, 20, AsText},
    {&AddrLong::State,   112, 12, AsText},
    {&AddrLong::Postal,  124, 12, AsText},
    {&AddrLong::Country, 136, 16, AsText},
};
// clang-format on
inline constexpr auto AddrLongLayout = recordLayout(AddrLongLen, AddrLongFields);
ADRRec decodeADRRec(const std::string& b);
void encodeADRRec(std::string& rec, const ADRRec& r);
AddrShort decodeAddrShort(const std::string& rec);
void encodeAddrShort(std::string& rec, const AddrShort& d);
AddrLong decodeAddrLong(const std::string& rec);
void encodeAddrLong(std::string& rec, const AddrLong& d);
// A new address record: Chr(2), the stored number, zero bytes, then blanks.
std::string blankAddress(int storedId, bool longFormat);

// Kind and own number of a MISCINFO record.
struct MiscIdREC {
    std::string Kind = std::string(1, '\0');
    int Id = 0;
};
// clang-format off
inline constexpr RecordField<MiscIdREC> MiscIdRECFields[] = {
    {&MiscIdREC::Kind, 0, 1, AsByte},
    {&MiscIdREC::Id,   1, 2, AsI16},
};
// clang-format on
inline constexpr auto MiscIdRECLayout = recordLayout(MiscRecLen, MiscIdRECFields);
struct FamilyREC {
    std::string OwnerKind = std::string(1, '\0');
    int Partner1 = 0;
    int Partner1Next = 0;
    int FirstAddress = 0;
    int FirstComment = 0;
    int MarrYear = 0;
    int MarrMD = 0;
    int EndYear = 0;
    int EndMD = 0;
    int PlaceChain = 0;
    int Partner2 = 0;
    int Partner2Next = 0;
    std::string MarrType = std::string(12, ' ');
    std::string EndType = std::string(12, ' ');
};
// clang-format off
inline constexpr RecordField<FamilyREC> FamilyRECFields[] = {
    {&FamilyREC::OwnerKind,     3,  1, AsByte},
    {&FamilyREC::Partner1,      4,  2, AsI16},
    {&FamilyREC::Partner1Next,  6,  2, AsI16},
    {&FamilyREC::FirstAddress,  8,  2, AsI16},
    {&FamilyREC::FirstComment, 10,  2, AsI16},
    {&FamilyREC::MarrYear,     12,  2, AsI16},
    {&FamilyREC::MarrMD,       14,  2, AsI16},
    {&FamilyREC::EndYear,      16,  2, AsI16},
    {&FamilyREC::EndMD,        18,  2, AsI16},
    {&FamilyREC::PlaceChain,   20,  2, AsI16},
    {&FamilyREC::Partner2,     22,  2, AsI16},
    {&FamilyREC::Partner2Next, 24,  2, AsI16},
    {&FamilyREC::MarrType,     26, 12, AsText},
    {&FamilyREC::EndType,      38, 12, AsText},
};
// clang-format on
inline constexpr auto FamilyRECLayout = recordLayout(MiscRecLen, FamilyRECFields);
struct ShortPlaceREC {
    std::string OwnerKind = std::string(1, '\0');
    int Owner = 0;
    std::string Place1 = std::string(22, ' ');
    std::string Place2 = std::string(22, ' ');
};
// clang-format off
inline constexpr RecordField<ShortPlaceREC> ShortPlaceRECFields[] = {
    {&ShortPlaceREC::OwnerKind,  3,  1, AsByte},
    {&ShortPlaceREC::Owner,      4,  2, AsI16},
    {&ShortPlaceREC::Place1,     6, 22, AsText},
    {&ShortPlaceREC::Place2,    28, 22, AsText},
};
// clang-format on
inline constexpr auto ShortPlaceRECLayout = recordLayout(MiscRecLen, ShortPlaceRECFields);
struct CommentREC {
    std::string OwnerKind = std::string(1, '\0');
    int Owner = 0;
    int Next = 0;
    int Prev = 0;
    int LineCount = 0;
    std::string Text = std::string(38, ' ');
};
// clang-format off
inline constexpr RecordField<CommentREC> CommentRECFields[] = {
    {&CommentREC::OwnerKind,  3,  1, AsByte},
    {&CommentREC::Owner,      4,  2, AsI16},
    {&CommentREC::Next,       6,  2, AsI16},
    {&CommentREC::Prev,       8,  2, AsI16},
    {&CommentREC::LineCount, 10,  2, AsI16},
    {&CommentREC::Text,      12, 38, AsText},
};
// clang-format on
inline constexpr auto CommentRECLayout = recordLayout(MiscRecLen, CommentRECFields);
struct EventREC {
    std::string OwnerKind = std::string(1, '\0');
    int Owner = 0;
    int Next = 0;
    int Kept = 0; // carried unchanged by the event form
    int FirstComment = 0;
    int LongPlace = 0;
    std::string Importance = std::string(1, '\0');
    int Year = 0;
    int MD = 0;
    std::string DateMark = " ";
    std::string Code = std::string(8, ' ');
    std::string Place = std::string(22, ' ');
};
// clang-format off
inline constexpr RecordField<EventREC> EventRECFields[] = {
    {&EventREC::OwnerKind,     3,  1, AsByte},
    {&EventREC::Owner,         4,  2, AsI16},
    {&EventREC::Next,          6,  2, AsI16},
    {&EventREC::Kept,          8,  2, AsI16},
    {&EventREC::FirstComment, 10,  2, AsI16},
    {&EventREC::LongPlace,    12,  2, AsI16},
    {&EventREC::Importance,   14,  1, AsByte},
    {&EventREC::Year,         15,  2, AsI16},
    {&EventREC::MD,           17,  2, AsI16},
    {&EventREC::DateMark,     19,  1, AsText},
    {&EventREC::Code,         20,  8, AsText},
    {&EventREC::Place,        28, 22, AsText},
};
// clang-format on
inline constexpr auto EventRECLayout = recordLayout(MiscRecLen, EventRECFields);
// Head of an education, occupation, military or medical record; the 30-byte detail at
// offset 20 is kept as one text.
struct MiscKindREC {
    std::string OwnerKind = std::string(1, '\0');
    int Owner = 0;
    int Next = 0; // (next free record when free)
    int FirstAddress = 0;
    int FirstComment = 0;
    int FromYear = 0;
    int FromMD = 0;
    int ToYear = 0;
    int ToMD = 0;
};
// clang-format off
inline constexpr RecordField<MiscKindREC> MiscKindRECFields[] = {
    {&MiscKindREC::OwnerKind,     3, 1, AsByte},
    {&MiscKindREC::Owner,         4, 2, AsI16},
    {&MiscKindREC::Next,          6, 2, AsI16},
    {&MiscKindREC::FirstAddress,  8, 2, AsI16},
    {&MiscKindREC::FirstComment, 10, 2, AsI16},
    {&MiscKindREC::FromYear,     12, 2, AsI16},
    {&MiscKindREC::FromMD,       14, 2, AsI16},
    {&MiscKindREC::ToYear,       16, 2, AsI16},
    {&MiscKindREC::ToMD,         18, 2, AsI16},
};
// clang-format on
inline constexpr auto MiscKindRECLayout = recordLayout(MiscRecLen, MiscKindRECFields);
struct LongPlaceREC {
    std::string OwnerKind = std::string(1, '\0');
    int Owner = 0;
    int Next = 0;
    std::string Sort = std::string(1, '\0'); // 1 birth, 2 death, 3 marriage, 4 end
    std::string Place = std::string(41, ' ');
};
// clang-format off
inline constexpr RecordField<LongPlaceREC> LongPlaceRECFields[] = {
    {&LongPlaceREC::OwnerKind, 3,  1, AsByte},
    {&LongPlaceREC::Owner,     4,  2, AsI16},
    {&LongPlaceREC::Next,      6,  2, AsI16},
    {&LongPlaceREC::Sort,      8,  1, AsByte},
    {&LongPlaceREC::Place,     9, 41, AsText},
};
// clang-format on
inline constexpr auto LongPlaceRECLayout = recordLayout(MiscRecLen, LongPlaceRECFields);

// Decoders read from, and encoders write into, a whole 50-byte record image.
MiscIdREC decodeMiscId(const std::string& rec);
void encodeMiscId(std::string& rec, const MiscIdREC& r);
FamilyREC decodeFamilyREC(const std::string& rec);
void encodeFamilyREC(std::string& rec, const FamilyREC& r);
ShortPlaceREC decodeShortPlaceREC(const std::string& rec);
void encodeShortPlaceREC(std::string& rec, const ShortPlaceREC& r);
CommentREC decodeCommentREC(const std::string& rec);
void encodeCommentREC(std::string& rec, const CommentREC& r);
EventREC decodeEventREC(const std::string& rec);
void encodeEventREC(std::string& rec, const EventREC& r);
MiscKindREC decodeMiscKindREC(const std::string& rec);
void encodeMiscKindREC(std::string& rec, const MiscKindREC& r);
LongPlaceREC decodeLongPlaceREC(const std::string& rec);
void encodeLongPlaceREC(std::string& rec, const LongPlaceREC& r);
// The detail text of kinds 7 to 10 (offset 20, 30 bytes).
std::string decodeMiscDetail(const std::string& rec);
void encodeMiscDetail(std::string& rec, const std::string& detail);

// A new MISCINFO record of kind k: the kind, the stored number, then the zero bytes and
// blanks of the kind (17 and 30 for a kind without its own body).
std::string blankMiscRecord(int kind, int storedId);
// Kind code of a kind byte, with the older kind characters read as their codes
// ("3" family, "4" places, "F" comment, 11 event, "7" to "9" and "A"); 0 for any other.
int miscKindOf(int kindByte);

} // namespace kv
