// The node work file summary (setup HSUM): the kind, persons, counts, base side, mirroring,
// alignment and width of the node work file of a horizontal box chart kind, the pages it
// takes across, and a map of where each generation's nodes lie across the chart.
#pragma once

namespace kv {

// kind as HBoxKind: 1 ancestors, 2 descendants, 3 family path.
void PrintNodeFileSummary(int kind);

} // namespace kv
