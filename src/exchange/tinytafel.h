// The Tiny Tafel program QRKTTFL (program id QRKTTFL, messages TTFL, setup TTFL): surname
// groups of the selected persons in index order, the surname table, the interest levels
// saved into the persons' status bytes, and the Tiny Tafel file.
#pragma once

#include <string>
#include <vector>

namespace kv {

// Level n is character n + 1: 0 blank, 1 ".", 2 ":", 3 "*".
extern const std::string TTLevelChars;

extern int TTGroups;
// Per group, 1 to TTGroups.
extern std::vector<int> TTEarliest, TTLatest, TTPersons, TTFlags, TTSoundexNo, TTOrder;
extern std::vector<std::string> TTRows; // 37 characters each
extern int TTChanges;
extern std::string TTSurname, TTPrevSurname;
extern int TTNameMode, TTKeyLen;
extern std::vector<std::string> TinyTafelHeaderFields; // 0 to 10, 0 unused

void RunTTFL(const std::string& request);
void BuildTTFLTable();
// The surname of the person in PersonBuf into TTSurname: a married woman's husband's when
// the index asks for married names; PersonBuf holds the same person afterwards.
void GetTTSurname();
void FillTTFLTable();
void SaveInterestLevels();
void WriteTinyTafel();

// The Soundex code of a group's number: 2652 gives "B652".
std::string soundexOfNumber(int number);

} // namespace kv
