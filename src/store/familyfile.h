// Opening, creating and closing the family-file set of the current setup: the NAME, ADDRESS
// and MISCINFO datasets as files 1, 2 and 3, their header checks and repairs, the creation
// of a new set with one creation stamp, and the close that stamps the last update.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kv {

constexpr int NameFileNo = 1;
constexpr int AddrFileNo = 2;
constexpr int MiscFileNo = 3;

// "READ", "WRITE", "VLDT" (WRITE without the unclosed-use warning) or "INIT" (create all
// three anew), each with an optional trailing "Q". RetCode -1 when all three are open;
// SysState.FamilyOpen takes RetCode. Every file is closed after a failure.
void OpenFamilyFile(const std::string& request);
// Stamps the changed headers, closes every open file of the program and clears the open
// mark of the report output.
void CloseFamilyFile();
// Called after every close of the family file; the report engine installs its end of output
// here when the program is wired.
extern std::function<void()> FamilyFileClosed;

// One dataset: "READ", "WRITE", "INIT" or "NEW", optional trailing "Q". RetCode -1 when the
// dataset is open (for "INIT", also when it does not exist).
void OpenNameFile(const std::string& request);
void OpenAddressFile(const std::string& request);
void OpenMiscFile(const std::string& request);

// Write the header in memory at byte 0 of its open dataset; RunError on failure.
void putNameHeader();
void putAddrHeader();
void putMiscHeader();

// A change of several records that is written whole or not at all: from beginFamilyChange
// the writes to the datasets are held (reads see them), and endFamilyChange(true) writes
// them through the journal; endFamilyChange(false), or a journal that cannot be written,
// drops them and gives the headers in memory back as they were. RetCode -1 when written.
void beginFamilyChange();
void endFamilyChange(bool keep);

// The journal of the set beside the NAME dataset, and the files its steps may name: the
// three datasets (0 to 2), then the new datasets beside them (3 to 5).
std::string familyJournal();
std::vector<std::string> familyJournalFiles();

// For a run over many records: the open datasets are held in memory (files.h bufferFile)
// until flushFamilyFile or the close writes them back. flushFamilyFile gives false after
// XXXXM030 when a dataset cannot be written; the close reports a failure the same way.
void bufferFamilyFile();
bool flushFamilyFile();

// True when LastReply is the yes key (AnswerKeys 1).
bool replyIsYes();

} // namespace kv
