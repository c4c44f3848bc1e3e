// The search for duplicate persons of the validation program (setup MDAT): persons next to
// one another in the name index's order with the same key field values form a group; a
// group of at least the minimum size holding persons of both record sets is a match.
#pragma once

#include <string>
#include <vector>

namespace kv {

// The report's columns 1 to CurPage.LabelCount: the key field of each (0 for the count
// column) and its position (from 1).
extern std::vector<int> DupColField, DupColPos;

// Asks which persons make record set setNo (1 or 2): 1 all, 2 the relationship work file,
// 3 a select file, 4 an id range. marks(id) 1 for a member, marks(0) the set's size.
// RetCode -1 when chosen, 0 after Esc.
void ChooseRecordSet(int setNo, std::vector<int>& marks, int& kind);
// A name or place as the index compares it, by the index's name form.
std::string NameKey(const std::string& text);
// Column positions, gaps and the line width; RetCode 0 when the user declines a wider line.
void DupReportLayout();
// The column headings as one more title line of section 1.
void BuildHeadingLine();

} // namespace kv
