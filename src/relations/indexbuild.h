// The name index build: one sort key per person from the index options (names, dates,
// places, sex and the person number, each ascending or descending, names in four forms,
// dates in eight, optionally the husband's surname and the SORTSEQ collation), sorted by the
// sort engine and written through the store's OpenIndexFile "CREATE".
#pragma once

#include <string>
#include <vector>

namespace kv {

// The key part of a name or place: len bytes, blank names last in both directions.
std::string NameSortKey(const std::string& text, int len, bool ascending);
// The key part of a date in the current date form (SysState.IndexOptions bits 2-4).
std::string DateSortKey(int monthDay, int year, bool ascending);
// "BUILD" makes the translation table from system table SORTSEQ; "TRAN" translates text in
// place over at most len characters (characters the table drops close up; zero bytes fill
// the end).
void SortSeqTable(const std::string& request, std::string* text = nullptr, int len = 0);
// The SORTSEQ translation table: one code for each of the 256 characters, 0 = dropped.
extern std::string SortSeqCodes;

// The part length of key entry k (IndexKeys word) in the current name and date forms.
int keyPartLength(int key);
// The whole key of the person in PersonBuf for IndexKeys 1..KeyCount.
std::string personSortKey();

// Builds and writes the index of the current family file from SortSpec, IndexOptions and
// HusbandSurname. RetCode -1 when the file was written.
void BuildIndex();

} // namespace kv
