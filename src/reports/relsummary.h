// The generation summaries of the relationship program, and the column layout and headings
// they share with the relationship table.
#pragma once

#include <string>
#include <vector>

namespace kv {

// -1 for generations across the page, 0 for generations down; set by each summary.
extern int SummaryAcross;

// The columns of a summary or of the relationship table, in their order.
struct SummaryLayout {
    std::vector<int> slots, gaps, widths, starts;
    std::vector<std::string> heads;    // the column headings
    std::vector<std::string> rowHeads; // part L of each slot, the row headings across
    int rowHeadWidth = 0;
    int minGap = 2, maxGap = 5;
    int width = 0; // of the laid-out line
};
extern SummaryLayout SumLayout;

// Prints ASUM, DSUM or RSUM from the work file of kind 1, 2 or 3.
void PrintGenerationSummary(int kind);
// Lays out the summary, or for ReportCode RELS the relationship table; RetCode -1 to go on,
// 0 when XXXXM009 was declined.
void LayoutSummaryColumns();
// Appends the heading title lines; RetCode -1.
void BuildSummaryHeadings();

// The relationship table RELS of the relative work file.
void PrintRelationshipTable();
// The persons met more than once in the ancestor (kind 1, ADUP) or descendant (2, DDUP) file.
void PrintDuplicateList(int kind);
// The duplicate list's four label slots.
void LoadDuplicateLabels();
// The lineage of the descendant entry just read: "(2,1,3)".
std::string BuildLineageText(int mode);

} // namespace kv
