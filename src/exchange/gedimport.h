// The GEDCOM import (setup GDIM of the GEDCOM program) and the GEDCOM file listing (setup
// GDLS). The import appends the persons and families of a GEDCOM file, with everything
// attached to them, to the current family file: the header names the dialect, pass 1
// numbers the records and gathers their pointers into the pointer work files, pass 2 writes
// the records, and the link passes turn the file's cross-references into record numbers.
// A cancelled or failed import puts the family file back as it was before the import.
#pragma once

#include "exchange/gedxref.h"

#include <string>
#include <vector>

namespace kv {

void ImportGedcom();
void ListGedcomFile();

// The tables of the last import: cross-reference texts to numbers, numbers to the record
// numbers of QK$PTR1 and QK$PTR2 (entry 0 always 0), and the family file's family record
// of each QK$PTR2 record.
extern GedcomXrefMap ImportPersonXrefs, ImportFamilyXrefs;
extern std::vector<int> ImportPersonIndex, ImportFamilyIndex, ImportFamilyRecs;
// The highest person number when the import started; person n of QK$PTR1 becomes
// ImportIdBase + n.
extern int ImportIdBase;
// The person and family counts the header stated.
extern int HeaderPersons, HeaderFamilies;

} // namespace kv
