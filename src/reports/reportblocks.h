// The small building blocks the report programs share: the walk of a person's families (in
// chain order or from the last back to the first), the pending comment chains of an entry,
// and the event section. One implementation each, bound to a program's own family-walk state
// and told by that state which program's label slots and line layout to use.
#pragma once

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
// The marriage place of the family in FamilyBuf (which it keeps), trailing blanks removed;
// empty when it has none.
std::string marriagePlace();
// The marriage and end places of the family in FamilyBuf (which it keeps): the two places of
// a short place record, or the long place records marked as marriage and end place.
void familyPlaces(std::string& marriage, std::string& end);
// A named text of the current report (or the global one), trailing blanks removed; empty
// when missing.
std::string namedText(const std::string& key);
// An ahnentafel number written without a leading blank.
std::string ahnentafelText(double n);
// "HDR" the section heading; "DATA" the event EventCursor with its comments.
void PrintEventSection(BlockState& s, const std::string& request);

} // namespace kv
