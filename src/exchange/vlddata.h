// The data check of the validation program (setup DVLD): the plausibility of the selected
// persons' dates, ages, parents, children, marriages, surnames and sex codes, one report
// line per error, counted on the utility form's counters "DATVLDT".
#pragma once

#include <string>
#include <vector>

namespace kv {

// Per error group 1 to 9 of the counters (0 to 12).
extern std::vector<int> DataErrGroups;
// The birth year of every person id (0 none), filled by the first pass.
extern std::vector<int> BirthYears;

// RetCode -1 when the stored date (month*100+day, year) is a possible date, else 0 with the
// date's text in [MVAR]. Both 0 (no date) is valid; a year after this year is not, but 9999
// (year unknown) is.
void CheckDate(int monthDay, int year);
// One line of the error list for the person of ErrPersonText: the named text "EM" + kind
// (two digits) of the setup, counted for the kind and in counter group `group`.
void ReportDataError(int group, int kind);

} // namespace kv
