// Language tables of the report definition file, as the report-definition loader leaves
// them: element 0 holds the number of entries as text.
#pragma once

#include <string>
#include <vector>

namespace kv {

// MONTHS: entry m + 1 for month m (1 no month, 2..13 January..December, 14 the text for a
// date of year 9999); each entry a 2-character sequence number and the month name.
extern std::vector<std::string> MonthNames;
extern std::vector<std::string> GenderNames;
extern std::vector<std::string> RelationNames;
// REFERENC: element n the name of reference kind n (the entry's two leading digits dropped).
extern std::vector<std::string> RefKindNames;
extern std::vector<std::string> EventNames;

// Fills MonthNames with the built-in English entries when it holds fewer than 14 entries,
// so that dates can be shown when the report definitions could not be loaded.
void ensureMonthNames();

} // namespace kv
