// The vertical box chart program: a person's descendants or ancestors as boxes, one column
// per generation across the page, persons down the page, walked through the person links.
// vbox.cpp holds the entry, the labels and the walk; vboxprint.cpp the page, the strips,
// the output and the contents of each box.
#pragma once

#include <string>
#include <vector>

namespace kv {

// 1 descendant chart, 2 ancestor chart.
extern int VBoxDirection;
// Walk settings (-1 on, 0 off), the deepest generation and the lines rule 1 to 3.
extern int VBoxNest, VBoxMaxGen, VBoxMarriages, VBoxLineRule, VBoxAdoptions;
// The deepest generation the options allow, and the boxes of the strip's walk at the
// deepest generation shown whose next generation the limit left out.
constexpr int VBoxDeepest = 99;
extern int VBoxCutBoxes;

// Per-generation lists, depths 0 to VBoxMaxGen; DepthState has one entry more, always 0.
extern std::vector<int> DepthState, DepthPerson, DepthNextPerson, DepthParent, DepthChildNo,
    DepthFirstChild, DepthChild, DepthFather, DepthMother, DepthFamily, DepthNextFamily,
    DepthSpouse, DepthMarrState;
extern std::vector<double> DepthAhnen;
extern std::vector<std::string> DepthLinkMarks;
// Per person id: chart line of the first name line of the latest box, and its depth
// (negative for a spouse); 0 while not shown.
extern std::vector<int> ShownLine, ShownDepth;

// "PRINT" asks the base person and prints; anything else shows the run form.
void RunVBoxChart(const std::string& request);
// LabelTexts and LabelWidths 1 to 12 from the setup's coded fields; the page's text width.
void LoadVBoxLabels();
// Sizes the per-generation and per-person lists for a strip.
void SizeVBoxLists();
// advance 0 starts the walk at person and depth; otherwise the step of column depth, whose
// box is finished. depth may come back raised: the caller goes on one column past it.
void NextVBoxNode(int advance, int& person, int& depth);
// Prints the chart of ChartBaseId for the current setup.
void PrintVBoxChart();

} // namespace kv
