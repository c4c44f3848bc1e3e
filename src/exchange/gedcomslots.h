// The slots of the GEDCOM tag table (GedcomTagTable), each named once by its code in the
// table GEDCOM of the table file. The slots that no code fills (the fixed LDSV55 header
// lines, the end type and CONC) are named in gedcomrules.h.
#pragma once

#include <utility>

namespace kv {

// X(code, slot) for every code of the table GEDCOM, in the table's order.
#define KV_GEDCOM_SLOTS(X)                                                                         \
    X(H000, 1)   /* Header record */                                                               \
    X(H020, 4)   /* Submitter */                                                                   \
    X(H021, 5)   /* Submitted by */                                                                \
    X(H030, 6)   /* Submitter's address */                                                         \
    X(H031, 7)   /* Address, second line */                                                        \
    X(H032, 8)   /* Submitter's phone */                                                           \
    X(H040, 9)   /* Transmission (PAF 2.0) */                                                      \
    X(H041, 10)  /* Source */                                                                      \
    X(H042, 11)  /* Source version (not used) */                                                   \
    X(H043, 12)  /* Source name (not used) */                                                      \
    X(H045, 13)  /* Destination */                                                                 \
    X(H050, 14)  /* Date of the file */                                                            \
    X(H060, 15)  /* File name */                                                                   \
    X(H061, 16)  /* Number of persons */                                                           \
    X(H062, 17)  /* Number of families */                                                          \
    X(H090, 18)  /* Comments */                                                                    \
    X(H091, 19)  /* Comments, second line */                                                       \
    X(H063, 20)  /* Dialect of the file */                                                         \
    X(I000, 30)  /* Individual record */                                                           \
    X(I001, 31)  /* Person id; PAF 2.0 pointer line */                                             \
    X(I010, 32)  /* Name */                                                                        \
    X(I011, 33)  /* Surname not used (married name) */                                             \
    X(I015, 34)  /* Sex */                                                                         \
    X(I020, 35)  /* Birth */                                                                       \
    X(I021, 36)  /* Birth date (QRKV1) */                                                          \
    X(I023, 38)  /* Birth time (QRKV1) */                                                          \
    X(I025, 39)  /* Birth place (QRKV1) */                                                         \
    X(I030, 40)  /* Death */                                                                       \
    X(I031, 41)  /* Death date (QRKV1) */                                                          \
    X(I033, 43)  /* Death time (QRKV1) */                                                          \
    X(I035, 45)  /* Death place (QRKV1) */                                                         \
    X(I040, 50)  /* Family as spouse or parent */                                                  \
    X(I041, 51)  /* First family (QRKV) */                                                         \
    X(I044, 54)  /* Family as child */                                                             \
    X(I045, 55)  /* Adopted by (below FAMC) */                                                     \
    X(I046, 56)  /* Adoptive father (PAF 2.0) */                                                   \
    X(I047, 57)  /* Adoptive mother (PAF 2.0) */                                                   \
    X(I048, 58)  /* Next sibling (PAF 2.0) */                                                      \
    X(I049, 59)  /* Next sibling pointer (PAF 2.0) */                                              \
    X(I050, 60)  /* First child (QRKV) */                                                          \
    X(I051, 61)  /* Father (QRKV) */                                                               \
    X(I052, 62)  /* Next sibling by the father (QRKV) */                                           \
    X(I053, 63)  /* Mother (QRKV) */                                                               \
    X(I054, 64)  /* Next sibling by the mother (QRKV) */                                           \
    X(E000, 70)  /* Event */                                                                       \
    X(E001, 71)  /* Event code or type */                                                          \
    X(E002, 72)  /* Importance of the event */                                                     \
    X(E003, 75)  /* Date */                                                                        \
    X(E004, 76)  /* Date mark (? or !; of an event also A) */                                      \
    X(E005, 77)  /* Time */                                                                        \
    X(E006, 78)  /* Place */                                                                       \
    X(N000, 79)  /* Note */                                                                        \
    X(N001, 80)  /* Note, next line */                                                             \
    X(X101, 81)  /* From date (QRKV) */                                                            \
    X(X103, 82)  /* Until date (QRKV) */                                                           \
    X(X104, 83)  /* Status (military, medical) */                                                  \
    X(X105, 84)  /* Note of a record */                                                            \
    X(X106, 85)  /* Note of a record, next line */                                                 \
    X(X120, 86)  /* Education */                                                                   \
    X(X121, 87)  /* Major subject */                                                               \
    X(X122, 88)  /* Education level */                                                             \
    X(X123, 89)  /* Degree */                                                                      \
    X(X130, 90)  /* Occupation */                                                                  \
    X(X131, 91)  /* Occupation title */                                                            \
    X(X140, 92)  /* Military service */                                                            \
    X(X141, 93)  /* Service */                                                                     \
    X(X150, 95)  /* Medical record */                                                              \
    X(X151, 96)  /* Diagnosis */                                                                   \
    X(A010, 100) /* Address */                                                                     \
    X(A011, 101) /* Address line 1 */                                                              \
    X(A012, 102) /* Address line 2 */                                                              \
    X(A013, 103) /* City */                                                                        \
    X(A014, 104) /* State or province */                                                           \
    X(A015, 105) /* Postal code */                                                                 \
    X(A016, 106) /* Country */                                                                     \
    X(A017, 107) /* Phone */                                                                       \
    X(A018, 108) /* Note of an address */                                                          \
    X(A019, 109) /* Note of an address, next line */                                               \
    X(F000, 110) /* Family record */                                                               \
    X(F001, 111) /* Family without a family record */                                              \
    X(F010, 112) /* Husband */                                                                     \
    X(F011, 113) /* Partner pointer (PAF 2.0) */                                                   \
    X(F012, 114) /* Partner's next family (PAF 2.0) */                                             \
    X(F015, 115) /* Wife */                                                                        \
    X(F020, 120) /* Marriage */                                                                    \
    X(F021, 121) /* Marriage type (QRKV) */                                                        \
    X(F022, 122) /* Marriage date (QRKV) */                                                        \
    X(F024, 124) /* Marriage place (QRKV) */                                                       \
    X(F025, 125) /* Divorce */                                                                     \
    X(F026, 126) /* Divorced (Y) */                                                                \
    X(F027, 127) /* End type (QRKV) */                                                             \
    X(F028, 128) /* End date (QRKV) */                                                             \
    X(F029, 129) /* End place (QRKV) */                                                            \
    X(F030, 130) /* Husband's next family (QRKV) */                                                \
    X(F031, 131) /* Wife's next family (QRKV) */                                                   \
    X(F040, 132) /* Child */                                                                       \
    X(F041, 133) /* Child pointer (PAF 2.0) */                                                     \
    X(F042, 134) /* Adopted by (below CHIL) */                                                     \
    X(F090, 135) /* Note of a family */                                                            \
    X(F091, 136) /* Note of a family, next line */                                                 \
    X(T000, 140) /* Trailer */

enum GedcomSlot : int {
#define KV_GEDCOM_SLOT(code, slot) code = slot,
    KV_GEDCOM_SLOTS(KV_GEDCOM_SLOT)
#undef KV_GEDCOM_SLOT
};

// Each code with its slot, for the loader of the table.
inline constexpr std::pair<const char*, int> GedcomCodeSlots[] = {
#define KV_GEDCOM_SLOT(code, slot) {#code, slot},
    KV_GEDCOM_SLOTS(KV_GEDCOM_SLOT)
#undef KV_GEDCOM_SLOT
};

} // namespace kv
