// Inside the GEDCOM export: the numbers of one run, the link passes that fill the pointer
// work files, and the writers of the header, the individual and family records and the
// trailer. Only the export's own files include this.
#pragma once

#include <string>
#include <vector>

namespace kv {

namespace gedexport {

// The GEDCOM number of each person id (0 not exported, element 0 stays 0): a copy, so that
// the selection itself is not changed by the export.
extern std::vector<int> Numbers;
// The family number of each MISCINFO record number (0 none yet), sized from the MISCINFO
// header of the open family file.
extern std::vector<int> FamilyNumbers;
// The children of each family that pass 3 made for children whose parents are both left out
// (by family number; empty for every other family), in the first parent's chain order.
extern std::vector<std::vector<int>> PartnerlessChildren;

// The GEDCOM number of a person id (0 outside the family file or not exported).
int numberOf(int id);
// The family number of a stored MISCINFO record number; RunError 9 outside the family file.
int& familyNumberOf(int storedRecNo);

// Pass 1 (persons and family numbers), pass 2 (PAFV20 child chains reversed) and pass 3
// (families of children); RetCode -1, or 0 after a failure (GDCMM018 shown).
void runLinkPasses(const std::vector<int>& order);

// The records; a RunError escapes to the run.
void writeHeader();
void writePerson(int n);
void writeFamily(int f);
void writeTrailer();

// Value formats of the dialect.
std::string dateText(int year, int monthDay);
std::string timeText(int hhmm);

} // namespace gedexport

} // namespace kv
