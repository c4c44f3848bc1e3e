// The label slots that report programs fill from their setup's coded fields: the text and
// the width of each slot. The report output takes slot 1 as the label of comment blocks.
#pragma once

#include <string>
#include <vector>

namespace kv {

extern std::vector<std::string> LabelTexts;
extern std::vector<int> LabelWidths;

// Slots 1 to codes.size() from the current setup's coded fields: the width of each field and
// part A of its text; a field the setup lacks leaves its slot empty with width 0.
void loadFieldLabels(const std::vector<const char*>& codes);
// Text of slot n, empty outside the slots.
std::string labelText(int n);
// The GENDER name entry of the person in PersonBuf: 1 the first sex code, 2 the second, 3
// any other.
std::string genderEntry();

} // namespace kv
