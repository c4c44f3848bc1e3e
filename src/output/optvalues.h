// Report option values: the value of an option for the current report (its own slot, the
// global one, or the RPTOPTS default), the option record of the current report, showing and
// checking values typed in the run forms' option grid, and saving the values into RPTS.RDF.
#pragma once

#include <string>

namespace kv {

// Value of an option code (blank-padded to 4) for the current report; a slot that is found
// is also applied to CurOptions. Found -1 when the report, the global list or RPTOPTS knows
// the code.
void GetRptOption(const std::string& code, int& value);
int rptOption(const std::string& code);
// Makes CurOptions the current report's option record (built once, then from OptionCache).
void BuildRptOptions();
// ApplyRptOption onto CurOptions together with the fields of the page and output state that
// options BGPP and CMIN drive.
void applyCurOption(const std::string& entry);

// Characters 12-16 of the entry: the value as shown, right-aligned in five characters.
void FormatOptValue(std::string& entry);
// Checks the text typed into characters 12-16 and stores the value in characters 5-6:
// RetCode -1 accepted, 0 refused (after XXXXM041 or XXXXM042).
void CheckOptValue(std::string& entry);
// Writes the current report's option values into RPTS.RDF; RetCode -1 when written.
void SaveRptOptions();

} // namespace kv
