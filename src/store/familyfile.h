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

// "READ", "WRITE", "VLDT" (WRITE without the unclosed-use warning), "VIEW" (READ without
// it) or "INIT" (create all three anew), each with an optional trailing "Q". RetCode -1 when
// all three are open; SysState.FamilyOpen takes RetCode. Every file is closed after a
// failure. WRITE, VLDT and INIT first take the family file's lock (familylock.h) and are
// refused, with the message that says why, while another copy holds it or the files cannot
// be written.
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

// Write the header in memory at byte 0 of its open dataset (inside a change); RunError on
// failure.
void putNameHeader();
void putAddrHeader();
void putMiscHeader();

// The one way to change the family file. The datasets take writes only inside a change
// (anywhere else a write fails with error 70), and a change lands through the journal
// beside the NAME dataset whole or not at all, with the three headers as they stand at its
// end. beginFamilyChange holds the writes of a save of a few records (reads see them);
// beginFamilyRun holds a run over many records in memory copies of the datasets.
// endFamilyChange(true) writes what was held; endFamilyChange(false), or a journal that
// cannot be written, drops it and gives the headers in memory back as they were (after
// XXXXM030 when the journal failed). RetCode -1 when written or when nothing was held.
// A change begun inside an open one ends with it: its end(false) drops the whole change.
void beginFamilyChange();
void beginFamilyRun();
void endFamilyChange(bool keep);
bool familyChangeOpen();
// As endFamilyChange(true) without the message: the error number of the failure, -1 when a
// change inside it failed, 0 when the change was written.
int commitFamilyChange();

// A change for the length of a scope: end() ends it; otherwise it lands when the scope
// is left with RetCode -1, and is dropped when left with any other.
class ScopedFamilyChange {
  public:
    ScopedFamilyChange();
    ~ScopedFamilyChange();
    ScopedFamilyChange(const ScopedFamilyChange&) = delete;
    ScopedFamilyChange& operator=(const ScopedFamilyChange&) = delete;
    // endFamilyChange(keep); true when the change landed.
    bool end(bool keep);

  private:
    bool ended_ = false;
};

// The journal of the set beside the NAME dataset, and the files its steps may name: the
// three datasets (0 to 2), then the new datasets beside them (3 to 5).
std::string familyJournal();
std::vector<std::string> familyJournalFiles();

// For a run that only reads many records: the open datasets are held in memory (files.h
// bufferFile) until the close.
void bufferFamilyFile();

// True when LastReply is the yes key (AnswerKeys 1).
bool replyIsYes();

} // namespace kv
