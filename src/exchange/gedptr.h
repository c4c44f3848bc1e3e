// The pointer work files of a GEDCOM run, in the work folder: QK$PTR1 with one 20-byte record
// per person of the GEDCOM file and QK$PTR2 with one 14-byte record per family, numbered from
// 1 by GEDCOM number and family number. No header; 16-bit fields little-endian.
#pragma once

#include <string>

namespace kv {

constexpr int PtrPersonFileNo = 8;
constexpr int PtrFamilyFileNo = 9;
constexpr int GedPersonLinksLen = 20;
constexpr int GedFamilyLinksLen = 14;

struct GedPersonLinks {
    int PersonId = 0;                             // 0, 2
    int Father = 0;                               // 2, 2
    int Mother = 0;                               // 4, 2
    int FirstChild = 0;                           // 6, 2
    int NextByFather = 0;                         // 8, 2
    int NextByMother = 0;                         // 10, 2
    int FamilyHead = 0;                           // 12, 2
    int ChildOf = 0;                              // 14, 2
    int Marks = 0;                                // 16, 2
    std::string Sex = " ";                        // 18, 1
    std::string Qualifier = std::string(1, '\0'); // 19, 1
};
GedPersonLinks decodeGedPersonLinks(const std::string& b);
std::string encodeGedPersonLinks(const GedPersonLinks& r); // GedPersonLinksLen bytes

struct GedFamilyLinks {
    int MarriageRec = 0; // 0, 2: stored record number form
    int Husband = 0;     // 2, 2
    int Wife = 0;        // 4, 2
    int HusbandNext = 0; // 6, 2
    int WifeNext = 0;    // 8, 2
    int FirstChild = 0;  // 10, 2
    int Marks = 0;       // 12, 2
};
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

} // namespace kv
