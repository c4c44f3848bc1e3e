// The generation summaries of the relationship program, and the column layout and headings
// they share with the relationship table.
#pragma once

#include <string>
#include <vector>

namespace kv {

// The statistics of one group of persons (a net generation, an index key value, a decade) or
// of all of them (the total row); for the lowest values 0 means none yet.
struct GenSumRec {
    int NetGen = 0, Up = 0, Persons = 0, Males = 0, Females = 0, Lines = 0, Dups = 0;
    int NoParents = 0, OneParent = 0, BirthDates = 0, BirthPlaces = 0, BirthFirst = 0,
        BirthLast = 0;
    int Married = 0, Marriages = 0, MarrDates = 0, MarrPlaces = 0, MarrFirst = 0, MarrLast = 0;
    int Deaths = 0, DeathDates = 0, DeathPlaces = 0, DeathFirst = 0, DeathLast = 0;
    int AgeMin = 0, AgeMax = 0;
};

// The counting options of one run (each option's value 1).
struct SumOptions {
    bool noParents = false, oneParent = false, listNoParents = false, dups = false;
    bool lines = false, dateCounts = false, dateRanges = false, ages = false, placeCounts = false;
    bool marriages = false;
};

// Counts the person in PersonBuf into r: places (placesByChain: only for a person with a
// place chain), births, deaths, ages at death, marriages, sex and persons.
void countPerson(GenSumRec& r, const SumOptions& o, bool placesByChain);
// Adds a group's counts into the total, keeping the lowest and highest values.
void addToTotal(GenSumRec& total, const GenSumRec& r);
// The text of a statistic slot (3, 7 to 25, 37) in w characters: counts in blanks, years in
// zeros, empty for a year range without dated persons. False for a slot that holds no count.
bool statisticText(int slot, const GenSumRec& r, int w, std::string& text);
// The persons count is starred when males and females are fewer.
bool personsStarred(const GenSumRec& r);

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

// A column of a summary layout: slot, gap, data width and heading.
void addSummaryColumn(SummaryLayout& L, int slot, int gap, int width, const std::string& head);
// Spreads the spare room of r over the columns from the second on (each gap growing by at
// most MaxGap - MinGap) and centres the table; L.width is the measured width.
void centreSummaryColumns(SummaryLayout& L, int room);
// A table wider than the room: XXXXM009 is asked on the printer (askAlways: on every
// destination); unless declined (false) the room becomes the table's width.
bool acceptSummaryWidth(SummaryLayout& L, int& room, bool askAlways);
// Part part ('A', 'L', 'H') and width byte of a coded field; false when the setup lacks it.
bool summaryField(const std::string& code, char part, std::string& text, int& width);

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
