// State of one GEDCOM import run, shared by its passes: the slots of the tags it reads, its
// option bits, the named texts, the line in hand and the ways a run stops.
#pragma once

#include "exchange/gedcom.h"
#include "exchange/gedcomfile.h"
#include "exchange/gedcomslots.h"
#include "exchange/gedptr.h"
#include "store/famrecords.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kv::gedimport {

// Bits of GedcomOptions as the import reads them (options GD00 to GD08 of setup GDIM).
enum ImportBits : int {
    ImOwnMonths = 1,
    ImPlaces = 2,
    ImFamilies = 4,
    ImEducation = 8,
    ImOccupation = 16,
    ImMilitary = 32,
    ImMedical = 64,
    ImEvents = 128, // events and addresses
    ImNotes = 256,
};

// How a run stops before its normal end.
enum class Stop { None, Cancelled, Failed };

struct Run {
    Stop stop = Stop::None;
    bool written = false; // something was written to the family file
    bool longPlacesAsNotes = false;
    bool logOpen = false;
    int placeLimit = 23; // a place this long or longer does not fit the field
    std::string seeNotes, born, married, died;
    // Children of each family record of QK$PTR2, as the person numbers of pass 1, in the
    // order of the file's child lines.
    std::vector<std::vector<int>> familyChildren;
    // Pass 2, LDSV55 and PAFV21: the families (QK$PTR2 records) of each person's family
    // lines (by QK$PTR1 record), in the order of the file.
    std::vector<std::vector<int>> personFams;
    // Pass 1: the note records (their stored text, by cross-reference in capitals) and the
    // note records that a note points to.
    std::unordered_map<std::string, std::string> noteRecords;
    std::unordered_set<std::string> notesReferred;
    // Pass 2: the QK$PTR1 records whose person was written, and the last of them while the
    // family file had room (0 when every person fitted).
    std::vector<char> personDone;
    int fullFrom = 0;
    long long resumePos = 1; // byte position of the first line after the header
    int resumeLines = 0;
    int pass1Lines = 0;
    long refused = 0; // values refused (dates, times)
};

// The run in hand.
extern Run CurRun;
// Mark of a family (GedFamilyLinks::Marks) that an export made for parents without a family
// record: its lines link the children to their parents, and no family record is made.
inline constexpr int MadeFamily = 1;
// The records of QK$PTR1 and QK$PTR2 while the run works on them (element 0 unused); their
// link words hold the numbers of the cross-reference maps.
extern std::vector<GedPersonLinks> Persons;
extern std::vector<GedFamilyLinks> Families;
// Writes both tables into the pointer work files.
void writePointerFiles();
// Pass 2 keeps each new person (by QK$PTR1 record) and family record (by QK$PTR2 record)
// for the link passes, which write the persons.
extern std::vector<NameREC> PersonRecs;
extern std::vector<FamilyREC> FamilyRecs;

// The line in hand.
// True when the tag in hand is the tag of the slot (a slot holding the filler of slot 0
// names no tag). Inline: the record passes ask it many times a line.
// The rest of tagIs once the length and first letter agree.
bool tagIsAfterFirst(const std::string& t);
[[gnu::always_inline]] inline bool tagIs(int slot) {
    const size_t s = static_cast<size_t>(slot);
    if (slot <= 0 || s >= GedcomTagTable.size()) return false;
    const std::string& t = GedcomTagTable[s];
    const size_t n = t.size();
    // Most slots differ from the tag in hand in length or first letter.
    if (n == 0 || n != GedcomInTag.size() || t[0] != GedcomInTag[0]) return false;
    return tagIsAfterFirst(t);
}
bool tagIs(const char* literal);
std::string value(); // the value, right-trimmed
bool escaped();
bool yes();
// Reads the next line, passing over blank ones; false when nothing was read.
bool nextLine();
// Counts the line in hand as skipped (printed to the log once it is open).
void skipLine();
// The progress display and pauses after a line of a pass (1 or 2); false when the pass
// must end.
bool afterLine(int pass);
// A label text with its colon ("Born:").
inline std::string withColon(const std::string& t) {
    return !t.empty() && t.back() == ':' ? t : t + ":";
}
// The value of a note line as the file gives it, in the comments' stored form.
std::string noteValue();
// Joins a note's next line (CONT: a stored line break, CONC: directly) to text; false when
// the line in hand is neither.
bool joinNoteLine(std::string& text);
// A named text of the setup (the labels, the log's notes), or the fallback.
std::string importText(const char* key, const char* fallback);
// Stops the run with a failure message (the family file is then put back).
void fail(const std::string& code);

// Pass 1 (gedimport.cpp), pass 2 (gedimpass2.cpp), the link passes (gedimlinks.cpp).
void runPass1();
void runPass2();
void runLinkPasses();

} // namespace kv::gedimport
