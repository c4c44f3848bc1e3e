// The GEDCOM export (setup GDEX): the selected persons of the current family file and their
// families written as one GEDCOM file in the dialect the user picks.
#pragma once

namespace kv {

// Asks the person order, the tag column (and so the dialect), mixed case, the header fields
// and the file, then writes the header, the individual records, the family records and the
// trailer. The selection is the same afterwards.
void ExportGedcom();

} // namespace kv
