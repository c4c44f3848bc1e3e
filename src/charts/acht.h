// The ancestor chart program: four- and five-generation ancestor charts (ACHT) and the
// ancestor map (AMAP) from the ancestor work file; the node layout read from the init file,
// the page buffer and line characters both printing routines share, and the ahnentafel
// number helpers of every chart.
#pragma once

#include "store/workrecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// The page of the ancestor charts: lines 0 to 62 of 160 characters.
constexpr int ChartRows = 63;
constexpr int ChartCols = 160;
extern std::vector<std::string> ChartPage;
// Column (1-based) and page row of each node 1 to 33 of form 1 (four generations) and 2.
struct NodePos {
    int Col = 0;
    int Row = 0;
};
extern std::vector<NodePos> NodePositions; // (form - 1) * 34 + node
// Horizontal, right tee, vertical, top-left corner, bottom-left corner, cross (1-based).
extern std::string ChartLines;

// "PRINT" prints the setup of ReportCode; any other word shows the run form.
void RunAncestorChart(const std::string& request);
// Label slots 1 to 12 for form 1 or 2, the paper-width check and CurPage.TextWidth.
void LoadChartLabels(int form);
// Label slots 1 to 12 alone: part L for form 1 and for slot 3, part A otherwise; form 0 takes
// part A for every slot (the map).
void FillChartLabels(int form);
// The number as the number-to-text conversion writes it (15 significant digits, a leading
// blank, the exponent form from 10^15 on).
std::string AhnenToStr(double number);
// 1 when the ahnentafel number is odd (exact for every whole number a double holds).
int AhnenIsOdd(double number);
// "g-k": the generation and the position within it.
std::string FormatChartKey(int generation, double number);

void PrintAncestorCharts(const std::string& reply);
void PrintAncestorMap();

// Reads the 66 positions of section ACHTNODE and checks them against the page; false (after
// a message) when the section is missing or a position lies outside the page.
bool ReadNodePositions();
// The node position of a form.
const NodePos& nodeAt(int form, int node);
// Reads the work-file entry at pos into AncestorBuf and its generation record; false when
// it cannot be read.
bool readWorkEntry(int32_t pos);
// The entries of a person's father and mother (0 where the work file has none): the first
// parent entry and the entry after it, each taken only when its child link is the person's
// entry and its side fits. e is the entry at pos, gen its generation, motherId the person's
// recorded mother.
struct ParentEntries {
    int32_t father = 0, mother = 0;
};
ParentEntries parentEntriesOf(int32_t pos, const AncestorREC& e, int gen, int motherId);
// The line character at position 1 to 6 of ChartLines.
char chartLine(int i);

} // namespace kv
