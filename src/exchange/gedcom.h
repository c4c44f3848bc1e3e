// The GEDCOM program (program id REDORID, message group GDCM): its entry RunGedcomProgram,
// which opens the utility run form and runs the setups GDEX (export), GDIM (import) and GDLS
// (file listing); the five dialects; and the tag table, whose tags come from the table GEDCOM
// of the table file by slot, one column per dialect. The module state that the export and
// the import share lives here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

enum GedcomDialects : int {
    LDSV55 = 1,
    PAFV21 = 2,
    PAFV20 = 3,
    QRKV1 = 4,
    QRKV2 = 5,
};

constexpr int GedcomSlots = 140; // slots 0 to 140
constexpr int GedcomTableEntryLen = 22;

// The column of table GEDCOM whose tags are loaded (1 to 5), and the behaviour with which a
// file is written or read (1 to 5; 0 while an import has not chosen one).
extern int GedcomColumn;
extern int GedcomDialect;
// Tags by slot 0 to 140; slot 0 holds the filler ("...." or ".." for column 4).
extern std::vector<std::string> GedcomTagTable;
// Bit n set when option GD0n of the running setup has the value 1.
extern int GedcomOptions;
// Records of the pointer work files: the highest GEDCOM number and family number.
extern int GedcomPersonTotal;
extern int GedcomFamilyTotal;
// Header fields 1 to 8 (elements 0 to 10): submitted by, address, address line 2, phone,
// source, destination, comments, comments line 2.
extern std::vector<std::string> GedcomHeaderFields;

// Bits of GedcomOptions.
enum GedcomOptionBits : int {
    GdOwnMonths = 1,   // GD00
    GdPlaces = 2,      // GD01
    GdFamilies = 4,    // GD02
    GdEducation = 8,   // GD03
    GdOccupation = 16, // GD04
    GdMilitary = 32,   // GD05
    GdMedical = 64,    // GD06
    GdEvents = 128,    // GD07
    GdAddresses = 256, // GD08
    GdNotes = 512,     // GD09
};

// "INIT" (or any word but "PROCESS" and "PRINT") opens the utility form with ReportCode and
// GDLS; "PROCESS" and "PRINT" run the setup named by ReportCode.
void RunGedcomProgram(const std::string& request);

// "EXPORT" or "IMPORT": asks the column (GDCMM005, again until the reply is 1 to 5) and
// loads its tags. RetCode -1 when loaded, 0 on Esc or when the table did not load.
void LoadGedcomTags(const std::string& mode);
// The tags of GedcomColumn as it stands, from the table the question loaded.
void FillGedcomTags(const std::string& mode);

// GedcomDialect from GedcomColumn; column 5 asks GDCMM006. False on Esc.
bool ChooseGedcomDialect();

// Bit mask of the options GD00 to GD09 of the current report definition.
int ReadGedcomOptions();

// The name a file's header carries for a dialect ("LDSV55" ...), empty for none.
std::string GedcomDialectName(int dialect);
// Whether a slot's tag is defined in the loaded column (it holds neither nothing nor the
// filler).
bool GedcomTagDefined(int slot);
// The cross-reference texts of person n and family n in the current dialect.
std::string GedcomPersonXref(int n);
std::string GedcomFamilyXref(int n);

} // namespace kv
