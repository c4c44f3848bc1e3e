// The mail-merge program QRKWMLMG (program id QRKMLMG, messages MLMG): the selected persons
// written as a comma-separated file for a word processor's mail merge (setup MMEX), and the
// listing of such a file (setup MMLS), both run from the utility run form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

extern std::string MailMergeName;            // FILES slot 12 at the program's entry
extern int MailMergeOptions;                 // bit k: option "kkMM" on
extern std::vector<int32_t> MailMergeCounts; // the counters of a run

void RunMailMergeProgram(const std::string& request);
// "READ" or "WRITE", optional trailing "Q" (no file dialog); RetCode -1 when open. A write
// goes to a file beside the chosen name until CommitMailMergeFile renames it into place.
void OpenMailMergeFile(const std::string& request);
// Puts the written file in place of the chosen one; false (message shown) on failure.
bool CommitMailMergeFile();
void ExportMailMerge();
void ListMailMergeFile();

// A text field: between quotation marks, trailing blanks removed, quotation marks inside
// doubled (RFC 4180).
std::string mailMergeText(const std::string& s);
// The pieces the listing prints of a line at a usable width: the first W characters, then
// W - 4 characters at a time indented by four, blanks at a break skipped.
std::vector<std::string> mailMergePieces(const std::string& line, size_t width);
// A date as eight digits YYYYMMDD; empty when year and month-day are both 0.
std::string mailMergeDate(int year, int md);

} // namespace kv
