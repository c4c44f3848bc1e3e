// Rules the GEDCOM export and import share, so that a file written by one reads back the
// same through the other: the PAFV20 lines of adoptive parents, the date-mark line, and the
// lines that the LDSV55 dialect (standard lineage-linked GEDCOM 5.5) writes with tags fixed
// by that standard rather than taken from the tag table.
#pragma once

#include <string>

namespace kv {

// PAFV20: the empty lines below a person's code-31 family pointer that mark a parent as
// adoptive ("*"). Code 56 is the father's, code 57 the mother's, in both directions.
constexpr int PafAdoptiveFatherCode = 56;
constexpr int PafAdoptiveMotherCode = 57;

// The date-mark line (code 76) carries the mark character itself: "?" for an uncertain date,
// "!" for a date marked as proven. Older files wrote a digit: 0 for "?", 3 for "!".
constexpr char DateMarkUncertain = '?';
constexpr char DateMarkCertain = '!';

// The mark of a date-mark line's value: '?', '!' or ' ' (no mark).
inline char dateMarkOf(const std::string& value) {
    size_t i = value.find_first_not_of(' ');
    if (i == std::string::npos) return ' ';
    const std::string v = value.substr(i, value.find_last_not_of(' ') - i + 1);
    if (v == "?" || v == "0") return DateMarkUncertain;
    if (v == "!" || v == "3") return DateMarkCertain;
    return ' ';
}

// LDSV55 header lines whose tags the 5.5 standard fixes. The program puts these tags into
// slots that no code of the table fills; the import compares them the same way.
constexpr int SlotGedc = 21; // 1 GEDC
constexpr int SlotVers = 22; // 2 VERS 5.5
constexpr int SlotForm = 23; // 2 FORM LINEAGE-LINKED
constexpr int SlotChar = 24; // 1 CHAR ANSI
inline const char* const TagGedc = "GEDC";
inline const char* const TagVers = "VERS";
inline const char* const TagForm = "FORM";
inline const char* const TagChar = "CHAR";
inline const char* const Gedcom55Version = "5.5";
inline const char* const Gedcom55Form = "LINEAGE-LINKED";

// The family file holds Windows-1252 text. GEDCOM 5.5 names no such character set; "ANSI"
// is the value that readers take as Windows-1252, so the bytes are written unchanged.
inline const char* const GedcomCharSet = "ANSI";

// The submitter record of LDSV55 and PAFV21, and the header's pointer to it (1 SUBM @S1@,
// code 4 at level 1 in LDSV55).
inline const char* const SubmitterXref = "@S1@";
// LDSV55 header: the source line 5.5 requires when the header dialog left it empty.
inline const char* const GedcomSystemId = "KINVAULT";

// LDSV55 end of a marriage: 5.5 allows one TYPE line in an event, which carries "TERM"; the
// end type follows on a line of this user tag (slot 137, which no table code fills).
constexpr int SlotEndType = 137;
inline const char* const TagEndType = "_ETY";
inline const char* const EndMarkType = "TERM";

// A note line too long for one GEDCOM line goes on in lines of this tag, cut inside a word
// (slot 138, which no table code fills). QRKV1's two-letter tags have none.
constexpr int SlotConc = 138;
inline const char* const TagConc = "CONC";

} // namespace kv
