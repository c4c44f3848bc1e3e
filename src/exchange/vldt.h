// The validation program QRKWVLDT (program id QRKVLDT, messages VLDT, utility code VLDT):
// the entry, the state its three passes share, the interrupt test between units of work and
// the error line writer of the pointer pass. The passes are the pointer check (setup PVLD),
// the data check (DVLD) and the search for duplicate persons (MDAT).
#pragma once

#include "output/frmQRKWUPgm.h" // ErrorFlags, which the utility form's "Save" writes

#include <string>
#include <vector>

namespace kv {

// ErrorFlags (output/frmQRKWUPgm.h): per person id 0 to the highest id; element id counts
// the error lines of that person (mark 1 or 2 of duplicate detection); element 0 the number
// of persons flagged. RunValidation shrinks it to elements 0 and 1 at every call.

// Counters of a pass: the pointer pass sizes it 0 to 20 (element g the lines of counter
// group g, element 12 the lines of groups 1 to 9); the data pass per error kind.
extern std::vector<int> ErrorCounts;
// The person column of the error list (five characters).
extern std::string ErrPersonText;
// The person the next error line concerns; 0 for lines that concern no person.
extern int ErrPerson;
// The person whose column was printed last; a pass sets it to 0 at its start.
extern int LastErrPerson;
// -1 while the pointer pass repairs what it finds.
extern int RepairMode;
// -1 when every person is selected.
extern int WholeFile;
// Duplicate detection: the marks of record sets 1 and 2 and the key texts of the current
// group, shrunk to elements 0 and 1 by RunValidation.
extern std::vector<int> DupSet1, DupSet2;
extern std::vector<std::string> DupKeyTexts;

// "PROCESS" runs the pass of ReportCode ("PVLD", "DVLD", "MDAT"); any other word prepares
// the utility form with the setup ReportCode.
void RunValidation(const std::string& request);
// The test between units of work: returns at once when ReplyKey is 27; otherwise lets the
// window notice a cancel (ReplyKey becomes 27 then) and empties LastReply.
void CheckInterrupt();
// One line of the pointer error list for ErrPerson with the named text "EM" + error (two
// digits) of the current setup, counted in counter group `group` (0 to 9). Nothing is
// written or counted once ReplyKey is 27.
void ReportPtrError(int group, int error);
// The line of both error writers: the person column at column 1 and, from column 8, the
// named text "EM" + error (two digits) of the current setup (or a note that it is missing),
// its report variables replaced; printed.
void writeVldtErrorLine(const std::string& column, int error);
// Puts a counter of a group ("PTRVLDT", "DATVLDT", "DUPVLDT") on the utility form when it
// is loaded: X -1 clears the group, 99 ends the run (text "" hides the counters).
void ShowVldtStats(const std::string& group, int X, const std::string& text);
// The person column: blank for the same person as the line before, "-----" for lines
// that concern no person, else the id right-aligned in five characters; counts persons
// flagged in ErrorFlags (each person once per pass) and shows counter 12 of `group`.
std::string vldtPersonColumn(const std::string& group);

// The passes.
void ValidatePointers();
void ValidateData();
void FindDuplicates();

} // namespace kv
