// The register report program QRKWREGR: a numbered genealogy printed from one relationship
// work file. Every person of the file is numbered once in generation order; each numbered
// person gets an entry with the line of descent, vital data, parents, comments, events,
// marriages, children, addresses and records. A relative file prints as an ancestor section
// numbered by ahnentafel numbers, then the descendant trees numbered by register numbers.
// The register numbers are kept in the program's own table, so the user's selection stays
// as it was.
#pragma once

#include "reports/reportblocks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// Generation and level of the entry chosen for a person, and whether it was reached through
// an adopted link.
struct RegisterRelation {
    bool InFile = false;
    int Gen = 0;   // GL of the ancestor that roots the entry's tree
    int Level = 0; // level in that tree, 0 for the ancestor itself
    bool Mark = false;
};

// Person ids of the work file in the order of their first occurrence (1..RegOrderCount).
extern std::vector<int> RegOrderList;
extern int RegOrderCount;
// By person id: the chosen entry's relation and work-file offset, and the register number
// (positive: has an entry; negative: minus the number of a person bypassed under NGSA;
// 0: none).
extern std::vector<RegisterRelation> RegRelCode;
extern std::vector<int32_t> RegWorkPos;
extern std::vector<int> RegNumbers;
// Persons of the work file, and its lowest and highest id.
extern int RegCount, RegLow, RegHigh;
// The register's family walk and label use.
extern BlockState RegrBlocks;

// Options of the run.
extern bool UpperRoman, DescentRoman, DescentRegNo, DescentNames, ExtraMark;
extern bool EuropeanOrder, PrintLineage, NumberBypassed;
// Section state of the pass: ancestor section (numbered by ahnentafel numbers) and the short
// entries of the ancestor section of a two-section report.
extern bool AncestorSection, ShortEntries;
// The text of the named text "UNKNOWN".
extern std::string UnknownText;

// The pieces of the current entry's line of descent (1..DescentCount).
extern std::vector<std::string> DescentPieces;
extern int DescentCount;

// "PRINT" prints the register of the work file of kind RelKind; any other request shows the
// run form with the setup REGR.
void RunRegisterReport(const std::string& request, const std::string& text = "");
// The whole report; every file is closed at its end.
void PrintRegisterReport();
// Section settings and the 67 label slots; RetCode -1.
void LoadRegisterSettings();
// The entry of the person in RegrBlocks.CurPerson.
void PrintEntry();
// "BUILD" the pieces of the line of descent, "PRINT" them.
void BuildDescentLine(const std::string& request);
// Drops the steps of the lines of descent kept from the work file read before.
void ForgetDescentSteps();
// n as a Roman numeral (upper case with UpperRoman, else lower case), right-aligned in 9
// characters; a longer numeral whole; blanks for 0.
std::string ToRomanNumeral(int n);

// The entry's address list and record sections (address list filled by PrintEntry).
void resetEntryAddresses(int personChain);
void addEntryAddresses(int chain);
void PrintEntryAddresses();
void PrintEntryRecords(const int chains[4]);

// The register number shown for a person (its absolute value), 0 when none.
int registerNumber(int person);

} // namespace kv
