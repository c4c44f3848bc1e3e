// The small building blocks the report programs share: the walk of a person's families (in
// chain order or from the last back to the first), the pending comment chains of an entry,
// and the event section. One implementation each, bound to a program's own family-walk state
// and told by that state which program's label slots and line layout to use.
#pragma once

#include "output/labels.h"
#include "output/rptdefs.h"

#include <string>
#include <vector>

namespace kv {

enum class BlockProgram { Group, Relation, List, Register };

// One program's family-walk state and the settings its copies of the blocks differ by.
struct BlockState {
    BlockProgram Program = BlockProgram::Relation;
    int CurPerson = 0;
    int CurFamily = 0;
    std::vector<int> FamilyStack = std::vector<int>(11, 0); // 0..StackCapacity; 0 stays 0
    int StackCount = 0;
    int StackCapacity = 10;
    int SpouseOrder = 0;   // -1: the last family first
    int EventComments = 0; // -1 when the comments of events are printed (option PRXC)
    // Group sheets only.
    int FillLines = 0;
    int FillChar = 32;
    int NoDataSheet = 0;
};

// Comment chains to print next, 0 none.
extern int CommentHead;
extern int SpouseCommentHead;
// The twelve section settings PRSP ... CHCM of the family programs, one character each
// ("1", "2", "4" or blank when the option is missing).
extern std::string SectionFlags;
// The print option of each section setting, in the order of SectionFlags.
extern const char* const SectionOptions[12];
// Character i (1..12) of SectionFlags.
char sectionFlag(int i);
// Reads the twelve print options into SectionFlags.
void LoadSectionFlags();
// Slots 1 to 67 of LabelTexts and LabelWidths from the family programs' coded fields.
void LoadFamilyLabels();
// One-shot wrap width of the next comment block (0: text width less the comment indent).
extern int WrapOverride;
// Event record the next "DATA" call prints, and the running number of the section's events.
extern int EventCursor;
extern int EventNo;
// Column where the current entry's indented blocks start.
extern int EntryIndent;

// Sets the stack back to ten free places.
void resetFamilyStack(BlockState& s);
// Sets CurFamily to the next family of CurPerson (FamilyBuf holds the current one).
void NextSpouse(BlockState& s);
// Prepares the family walk of the person in PersonBuf; CurFamily becomes the first family.
void BuildSpouseList(BlockState& s);
// Prints CommentHead, then SpouseCommentHead (clearing each), or fill lines; ends with
// FlushLine.
void PrintCommentLines(BlockState& s);
// Opens the family file and the work file of a kind for a report: quietly first, then, when
// that fails, again with the messages. False when either does not open.
bool openReportFiles(int kind);
// Closes every file of the report and the family file.
void endReportFiles();

// The marriage place of the family in FamilyBuf (which it keeps), trailing blanks removed;
// empty when it has none.
std::string marriagePlace();
// The marriage and end places of the family in FamilyBuf (which it keeps): the two places of
// a short place record, or the long place records marked as marriage and end place.
void familyPlaces(std::string& marriage, std::string& end);
// Every address of the chains once (the heads first, then the later addresses of each), the
// latest from-year first; equal years keep their reading order. A chain that cannot be read
// ends the list there.
std::vector<int> addressesLatestFirst(std::vector<int> heads);
// An ahnentafel number written without a leading blank.
std::string ahnentafelText(double n);
// The LifeLine time bar of a run: the marks "<", TLBD, TLMD, TLBC, TLDD, ">", the
// background (TLBL) and life (TLLL) characters, and the years per character.
struct LifeLineBar {
    std::string marks, background, life;
    double scale = 0;
    int first = 0, last = 0;
    // Reads the symbol options for a bar of w characters over the years first to last.
    void setup(int w, int firstYear, int lastYear);
    // The bar of the person in PersonBuf (its children's births and its marriages from its
    // chains; PersonBuf and FamilyBuf kept) at start; a bar of no width is not drawn.
    void draw(std::string& line, int start, int w) const;
};
// The LifeLine years of the person in PersonBuf: birth year, "-", death year or " ???".
void lifeYearsCell(std::string& line, int start);

// The parts of the address in the address buffers, trimmed: the phone (three numbers joined
// by "-" in a short address, none when all are 0; the long address's own text, none when
// blank or all zeros), two lines, town, state, postal code and (long addresses) country.
struct AddressParts {
    std::string phone, line1, line2, town, state, postal, country;
};
AddressParts addressParts();

// The length of a marriage in whole years, right-aligned in width: to its end date, or when
// it has none to the earlier death of the two partners (marked "*"), or up to today. Empty
// without a marriage year, or with endRequired when no end is known.
struct MarriageLength {
    std::string years;
    std::string mark = " ";
    bool endKnown = false;
};
MarriageLength marriageLength(int marrMD, int marrYear, int endMD, int endYear, int deathMD1,
                              int deathYear1, int deathMD2, int deathYear2, int width,
                              bool endRequired);

// The comments of a line: CommentHead and a family's comments, the family's first when
// familyFirst, in the text width less the comment indent; then FlushLine.
void printLineComments(int familyComments, bool familyFirst);
// The event section of a person's event chain, each event with its comments as s asks.
void printEvents(BlockState& s, int chain);
// GetVitals of the person in PersonBuf into texts of the report widths: dates 12 (with
// month names), places 41, age 10.
void readVitals(std::string& bd, std::string& bp, std::string& dd, std::string& dp,
                std::string& age);

// "HDR" the section heading; "DATA" the event EventCursor with its comments.
void PrintEventSection(BlockState& s, const std::string& request);

} // namespace kv
