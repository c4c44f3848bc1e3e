// Byte layouts of the three datasets of a family file: the NAME, ADDRESS and MISCINFO
// headers, the person record, the address record with its short and long detail, and the
// 50-byte MISCINFO record with the bodies of its kinds. Record-number fields hold the stored
// 16-bit form (see recno.h); byte fields are one-character texts; texts keep their blanks.
// Each encoder writes its fields at their offsets into a record image.
#pragma once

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
    std::string Letter = "N"; // 0, 1
    int Flags = 0;            // 1, 2: bit 0 long places; 0x100 changed
    int Highest = 0;          // 3, 2
    int CreateYear = 0;       // 5, 2
    int CreateMD = 0;         // 7, 2
    int CreateHM = 0;         // 9, 2
    int UpdateYear = 0;       // 11, 2
    int UpdateMD = 0;         // 13, 2
    int ChangeYear = 0;       // 15, 2
    int ChangeMD = 0;         // 17, 2
    int OwnChanged = 0;       // 19, 2
    int AnyChanged = 0;       // 21, 2
};
NameHDR decodeNameHDR(const std::string& b);
std::string encodeNameHDR(const NameHDR& h); // NameHdrLen bytes

struct NameREC {
    std::string Mark = "\x01";                     // 0, 1
    int Id = 0;                                    // 1, 2
    int Father = 0;                                // 3, 2
    int Mother = 0;                                // 5, 2
    int FirstChild = 0;                            // 7, 2
    int NextFatherChild = 0;                       // 9, 2
    int NextMotherChild = 0;                       // 11, 2
    int PlaceChain = 0;                            // 13, 2
    int FirstFamily = 0;                           // 15, 2
    int Reserved17 = 0;                            // 17, 2
    int FirstAddress = 0;                          // 19, 2
    int FirstComment = 0;                          // 21, 2
    int FirstEducation = 0;                        // 23, 2
    int FirstOccupation = 0;                       // 25, 2
    int FirstMilitary = 0;                         // 27, 2
    int FirstMedical = 0;                          // 29, 2
    int FirstEvent = 0;                            // 31, 2
    std::string Qualifier = std::string(1, '\0');  // 33, 1
    std::string Status = std::string(1, '\0');     // 34, 1
    std::string Reserved35 = std::string(2, '\0'); // 35, 2
    std::string Sex = " ";                         // 37, 1
    int BirthYear = 0;                             // 38, 2
    int BirthMD = 0;                               // 40, 2
    int BirthHM = 0;                               // 42, 2
    int DeathYear = 0;                             // 44, 2
    int DeathMD = 0;                               // 46, 2
    int DeathHM = 0;                               // 48, 2
    std::string Surname = std::string(20, ' ');    // 50, 20
    std::string Given = std::string(30, ' ');      // 70, 30
};
NameREC decodeNameREC(const std::string& b);
std::string encodeNameREC(const NameREC& r); // NameRecLen bytes

// Header of the ADDRESS dataset; the MISCINFO header has the same layout.
struct ADRHDR {
    std::string Letter = "A"; // 0, 1
    int Flags = 0;            // 1, 2: low byte = record format (ADDRESS); 0x100 changed
    int Highest = 0;          // 3, 2 recno
    int CreateYear = 0;       // 5, 2
    int CreateMD = 0;         // 7, 2
    int CreateHM = 0;         // 9, 2
    int UpdateYear = 0;       // 11, 2
    int UpdateMD = 0;         // 13, 2
    int FreeHead = 0;         // 15, 2 recno
    int FreeCount = 0;        // 17, 2: plain count in ADDRESS, recno encoding in MISCINFO
};
struct MiscHDR : ADRHDR {
    MiscHDR() { Letter = "M"; }
};
ADRHDR decodeADRHDR(const std::string& b);
MiscHDR decodeMiscHDR(const std::string& b);
std::string encodeSetHDR(const ADRHDR& h); // SetHdrLen bytes

// Head of an address record.
struct ADRRec {
    std::string Mark = "\x02";                    // 0, 1: Chr(2) in use, Chr(255) free
    int Id = 0;                                   // 1, 2
    std::string OwnerKind = std::string(1, '\0'); // 3, 1
    int Owner = 0;                                // 4, 2
    int Next = 0;                                 // 6, 2 (next free record when free)
    int FirstComment = 0;                         // 8, 2
    int FromYear = 0;                             // 10, 2
    int FromMD = 0;                               // 12, 2
    int ToYear = 0;                               // 14, 2
    int ToMD = 0;                                 // 16, 2
};
struct AddrShort {
    int AreaCode = 0;                         // 18, 2
    int Exchange = 0;                         // 20, 2
    int Number = 0;                           // 22, 2
    std::string Line1 = std::string(30, ' '); // 24, 30
    std::string Line2 = std::string(30, ' '); // 54, 30
    std::string City = std::string(15, ' ');  // 84, 15
    std::string State = std::string(4, ' ');  // 99, 4
    std::string Zip = std::string(5, ' ');    // 103, 5
};
struct AddrLong {
    std::string Phone = std::string(14, ' ');   // 18, 14
    std::string Line1 = std::string(30, ' ');   // 32, 30
    std::string Line2 = std::string(30, ' ');   // 62, 30
    std::string City = std::string(20, ' ');    // 92, 20
    std::string State = std::string(12, ' ');   // 112, 12
    std::string Postal = std::string(12, ' ');  // 124, 12
    std::string Country = std::string(16, ' '); // 136, 16
};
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
    std::string Kind = std::string(1, '\0'); // 0, 1
    int Id = 0;                              // 1, 2
};
struct FamilyREC {
    std::string OwnerKind = std::string(1, '\0'); // 3, 1
    int Partner1 = 0;                             // 4, 2
    int Partner1Next = 0;                         // 6, 2
    int FirstAddress = 0;                         // 8, 2
    int FirstComment = 0;                         // 10, 2
    int MarrYear = 0;                             // 12, 2
    int MarrMD = 0;                               // 14, 2
    int EndYear = 0;                              // 16, 2
    int EndMD = 0;                                // 18, 2
    int PlaceChain = 0;                           // 20, 2
    int Partner2 = 0;                             // 22, 2
    int Partner2Next = 0;                         // 24, 2
    std::string MarrType = std::string(12, ' ');  // 26, 12
    std::string EndType = std::string(12, ' ');   // 38, 12
};
struct ShortPlaceREC {
    std::string OwnerKind = std::string(1, '\0'); // 3, 1
    int Owner = 0;                                // 4, 2
    std::string Place1 = std::string(22, ' ');    // 6, 22
    std::string Place2 = std::string(22, ' ');    // 28, 22
};
struct CommentREC {
    std::string OwnerKind = std::string(1, '\0'); // 3, 1
    int Owner = 0;                                // 4, 2
    int Next = 0;                                 // 6, 2
    int Prev = 0;                                 // 8, 2
    int LineCount = 0;                            // 10, 2
    std::string Text = std::string(38, ' ');      // 12, 38
};
struct EventREC {
    std::string OwnerKind = std::string(1, '\0');  // 3, 1
    int Owner = 0;                                 // 4, 2
    int Next = 0;                                  // 6, 2
    int Kept = 0;                                  // 8, 2: carried unchanged by the event form
    int FirstComment = 0;                          // 10, 2
    int LongPlace = 0;                             // 12, 2
    std::string Importance = std::string(1, '\0'); // 14, 1
    int Year = 0;                                  // 15, 2
    int MD = 0;                                    // 17, 2
    std::string DateMark = " ";                    // 19, 1
    std::string Code = std::string(8, ' ');        // 20, 8
    std::string Place = std::string(22, ' ');      // 28, 22
};
// Head of an education, occupation, military or medical record; the 30-byte detail at
// offset 20 is kept as one text.
struct MiscKindREC {
    std::string OwnerKind = std::string(1, '\0'); // 3, 1
    int Owner = 0;                                // 4, 2
    int Next = 0;                                 // 6, 2 (next free record when free)
    int FirstAddress = 0;                         // 8, 2
    int FirstComment = 0;                         // 10, 2
    int FromYear = 0;                             // 12, 2
    int FromMD = 0;                               // 14, 2
    int ToYear = 0;                               // 16, 2
    int ToMD = 0;                                 // 18, 2
};
struct LongPlaceREC {
    std::string OwnerKind = std::string(1, '\0'); // 3, 1
    int Owner = 0;                                // 4, 2
    int Next = 0;                                 // 6, 2
    std::string Sort = std::string(1, '\0');      // 8, 1: 1 birth, 2 death, 3 marriage, 4 end
    std::string Place = std::string(41, ' ');     // 9, 41
};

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
