// The pointer work files of a GEDCOM run, in the work folder: QK$PTR1 with one 20-byte record
// per person of the GEDCOM file and QK$PTR2 with one 14-byte record per family, numbered from
// 1 by GEDCOM number and family number. No header; 16-bit fields little-endian.
#pragma once

#include "platform/recordlayout.h"

#include <string>

namespace kv {

constexpr int PtrPersonFileNo = 8;
constexpr int PtrFamilyFileNo = 9;
constexpr int GedPersonLinksLen = 20;
constexpr int GedFamilyLinksLen = 14;

struct GedPersonLinks {
    int PersonId = 0;
    int Father = 0;
    int Mother = 0;
    int FirstChild = 0;
    int NextByFather = 0;
    int NextByMother = 0;
    int FamilyHead = 0;
    int ChildOf = 0;
    int Marks = 0;
    std::string Sex = " ";
    std::string Qualifier = std::string(1, '\0');
};
// clang-format off
inline constexpr RecordField<GedPersonLinks> GedPersonLinksFields[] = {
    {&GedPersonLinks::PersonId,      0, 2, AsI16},
    {&GedPersonLinks::Father,        2, 2, AsI16},
    {&GedPersonLinks::Mother,        4, 2, AsI16},
    {&GedPersonLinks::FirstChild,    6, 2, AsI16},
    {&GedPersonLinks::NextByFather,  8, 2, AsI16},
    {&GedPersonLinks::NextByMother, 10, 2, AsI16},
    {&GedPersonLinks::FamilyHead,   12, 2, AsI16},
    {&GedPersonLinks::ChildOf,      14, 2, AsI16},
    {&GedPersonLinks::Marks,        16, 2, AsI16},
    {&GedPersonLinks::Sex,          18, 1, AsText},
    {&GedPersonLinks::Qualifier,    19, 1, AsByte},
};
// clang-format on
inline constexpr auto GedPersonLinksLayout = recordLayout(GedPersonLinksLen, GedPersonLinksFields);
GedPersonLinks decodeGedPersonLinks(const std::string& b);
std::string encodeGedPersonLinks(const GedPersonLinks& r); // GedPersonLinksLen bytes

struct GedFamilyLinks {
    int MarriageRec = 0; // stored record number form
    int Husband = 0;
    int Wife = 0;
    int HusbandNext = 0;
    int WifeNext = 0;
    int FirstChild = 0;
    int Marks = 0;
};
// clang-format off
inline constexpr RecordField<GedFamilyLinks> GedFamilyLinksFields[] = {
    {&GedFamilyLinks::MarriageRec,  0, 2, AsI16},
    {&GedFamilyLinks::Husband,      2, 2, AsI16},
    {&GedFamilyLinks::Wife,         4, 2, AsI16},
    {&GedFamilyLinks::HusbandNext,  6, 2, AsI16},
    {&GedFamilyLinks::WifeNext,     8, 2, AsI16},
    {&GedFamilyLinks::FirstChild,  10, 2, AsI16},
    {&GedFamilyLinks::Marks,       12, 2, AsI16},
};
// clang-format on
inline constexpr auto GedFamilyLinksLayout = recordLayout(GedFamilyLinksLen, GedFamilyLinksFields);
GedFamilyLinks decodeGedFamilyLinks(const std::string& b);
std::string encodeGedFamilyLinks(const GedFamilyLinks& r); // GedFamilyLinksLen bytes

// "OPEN" deletes both files and opens them new and empty (RetCode -1, or 0 after Esc at the
// error message); "DELETE" deletes them. Any other request does nothing.
void OpenPtrFiles(const std::string& request);

// Records by number from 1 while the files are open; RunError on a file error. A record past
// the end reads as zeros.
GedPersonLinks getPersonLinks(int n);
void putPersonLinks(int n, const GedPersonLinks& r);
GedFamilyLinks getFamilyLinks(int f);
void putFamilyLinks(int f, const GedFamilyLinks& r);
// The records are also kept decoded for the run: a write to the files other than through
// these (a whole file at once) must be followed by ForgetPtrRecords.
void ForgetPtrRecords();

} // namespace kv
