// The horizontal box chart program: a laid-out node work file printed as boxes, generation
// under generation, each family joined to the box it hangs from, across as many strips as the
// chart needs. hbox.cpp holds the entry, the labels and the node work file read into memory;
// hboxprint.cpp the options, geometry, strips and lines between the boxes; hboxbox.cpp what
// stands inside each box.
#pragma once

#include <string>
#include <vector>

namespace kv {

// One node of the chart as read from the node work file.
struct HBoxNode {
    int parent = 0;     // node it hangs from, 0 for node 1
    int flags = 0;      // father 1 / mother 2 + qualifier * 1024, or the rank; layout marks
    int person = 0;     // person id, 0 when unknown
    int position = 0;   // place across the chart
    int firstChild = 0; // first sub-node; negative for a repeat
    int childCount = 0; // sub-nodes; for a repeat its counter
    double ahnen = 0;   // ancestor files only
    int gen = 0;
};

// The node work file read whole: header values, generations 0 to highGen and nodes 1 to n.
struct HBoxTree {
    int flags = 0, baseId = 0, secondId = 0, lastGen = 0, highGen = 0, topPerson = 0;
    int highPos = 0;
    std::vector<int> firstNode, lastNode; // per generation
    std::vector<HBoxNode> nodes;          // slot 0 unused
    bool hasSubNodes(int n) const;
};

// Where a person's latest box stands in the strip being printed (page 0: none yet).
struct HBoxSeen {
    int page = 0, line = 0, column = 0;
};

// What the boxes show, from the setup's options, and the boxes drawn so far in the strip.
struct HBoxContents {
    int kind = 2;
    bool compact = false;
    int w = 15;
    bool ids = false, surnameFirst = false, upper = false, split = false;
    bool dates = false, endDates = false, places = false;
    bool combine = false, combineAfterPlace = false;
    int married = 0; // 0 none, 1 the first marriage, 2 every marriage
    bool alin = false, pcod = false, chnm = false;
    bool paged = true;
    std::string unknown, sameAs;
    std::vector<HBoxSeen> seen; // per person id
    int longest = 0;            // longest text of any box, full mode
};

// One text line of a box: its text, or the separator before a spouse section.
struct HBoxLine {
    std::string text;
    bool separator = false;
};

// A person named in a box, for the report references: 1 the box's person, 3 a spouse.
struct HBoxRef {
    int person = 0, kind = 1;
};

// The text lines of node n's box, which stands at here; records the box as its person's
// latest and adds the persons it names to refs. The family file open for reading.
std::vector<HBoxLine> hboxLines(HBoxContents& s, const HBoxTree& t, int n, const HBoxSeen& here,
                                std::vector<HBoxRef>& refs);

// The 31 characters of section SBOXCHAR, read before each print; nothing draws with them.
extern std::string HBoxCharTable;

// "PRINT" checks the node work file and prints the chart or the summary of the current
// setup; anything else shows the run form with the chart's setup and HSUM.
void RunHBoxChart(const std::string& request);
// LabelTexts and LabelWidths 1 to 10 from the setup's coded fields; RetCode -1.
void LoadHBoxLabels();
// Reads the open node work file into tree; false when a record cannot be read.
bool readHBoxTree(HBoxTree& tree);
// Prints the laid-out node work file of the kind; the file checked and closed.
void PrintHBoxChart(int kind);

} // namespace kv
