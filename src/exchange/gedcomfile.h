// The GEDCOM file and its volumes (volume 0 the file chosen, then .G00, .G01 ...), the writer
// and the reader of one GEDCOM line with the separators of the dialect, the mixed-case
// conversion of names and texts, and the counters a run shows on the utility form.
//
// A file written for export goes first to a file beside the chosen one (its name and "$"),
// which CommitGedcomFile renames into place once the whole export is written; a failed
// export deletes it (DiscardGedcomFile), so an earlier file of that name is never lost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

constexpr int GedcomFileNo = 7;

// Full path of the volume last opened (at each program entry: TransferPath and the file
// name of FILES slot 11).
extern std::string GedcomPath;
// Number of the volume last opened (0 the first); -1 in GedcomEnd once nothing more can be
// read or written.
extern int GedcomVolume;
extern int GedcomEnd;
extern int32_t GedcomLineCount;
extern int GedcomIndiCount, GedcomFamCount;
// Counters 0 to 13 of a run and the counter CountGedcomItem bumps next.
extern std::vector<int32_t> GedcomCounts;
extern int GedcomCountItem;
// Skipped input lines go to the report output while GedcomLogSkipped is -1, after the two
// record numbers.
extern int GedcomLogSkipped, GedcomLogRecord, GedcomLogSubRecord;
// What the import made of the next skipped line (a date it could not store as written, a
// record it could not link): printed on a line of its own below the line, then cleared.
extern std::string GedcomLogNote;
// A line of the log that no line of the file goes with, after the two record numbers.
void LogGedcomNote(int record, int subRecord, const std::string& note);
// Mixed case for names and texts, and the sentence position carried across a text's lines.
extern int GedcomMixedCase, GedcomSentencePos;
// Level of the next line written.
extern int GedcomOutLevel;
// The line last read: its text, level, own cross-reference number, tag, pointer number,
// status character after the pointer and value. The tag, status and value are padded with
// blanks and cut to the widths set before the first read (a width of 0 keeps the whole text).
extern std::string GedcomInLine;
extern int GedcomInLevel, GedcomInXref, GedcomInPointer;
extern std::string GedcomInTag, GedcomInStatus, GedcomInValue;
// The texts between the "@" marks of the line's own cross-reference and of its pointer,
// empty when the line has none.
extern std::string GedcomInXrefText, GedcomInPointerText;
extern int GedcomInTagWidth, GedcomInStatusWidth, GedcomInValueWidth;

// "READ" or "WRITE", then "N" for the next volume and "Q" for no file dialog. RetCode -1
// when the volume is open; GedcomEnd the opposite.
void OpenGedcomFile(const std::string& request);
// Writes one line at GedcomOutLevel with the tag of the slot; the value is converted in
// place when mixed case applies.
void WriteGedcomLine(int code, const std::string& xref, std::string& value);
void WriteGedcomLine(int code, const std::string& xref, const std::string& value);
// Reads and splits the next line. RetCode 0 when nothing was read. Lines come in the
// family file's Windows-1252 from files in UTF-8, UTF-16, ANSEL or ANSI (gedcharset.h).
void ReadGedcomLine();
// Byte position (from 1) of the next line of the volume being read, and a later start of
// the reading there with GedcomLineCount set to the count at that point.
long long GedcomLinePosition();
void ResumeGedcomAt(long long position, int32_t lineCount);
// KeepGedcomLines(true) keeps the line in hand and every line read after it in memory (up
// to 64 MB, from the first volume of a file on a fixed drive); ReplayKeptGedcomLines then
// starts a new reading at the first kept line without the file, with GedcomLineCount and
// the counts as a new reading has them there, and reads on in the file past the kept lines
// (false, and nothing changed, when no lines are kept). KeepGedcomLines(false) forgets them.
void KeepGedcomLines(bool on);
bool ReplayKeptGedcomLines();
// The most kept in memory (64 MB unless set otherwise).
void SetGedcomKeepLimit(size_t bytes);
// Characters read so far that had no Windows-1252 form (each was read as "?").
long GedcomUnmappedChars();
// "NAME" or "TEXT"; converts text in place, position is the sentence position.
void ToMixedCase(const std::string& mode, std::string& text, int& position);
void CountGedcomItem();
void ShowGedcomTotals();

// The volumes written by the current export into place (true when all were renamed), or
// deleted.
bool CommitGedcomFile();
void DiscardGedcomFile();
// The path of volume n of the file whose first volume is path: the extension of the file
// name (not of a folder) gives way to .G00, .G01 ... from volume 1.
std::string gedcomVolumePath(const std::string& firstVolume, int volume);

} // namespace kv
