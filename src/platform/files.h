// Files and paths in their classic form: drive letters (C: the home folder, Z: the file
// system root), a current folder per drive, names found without regard to case, a table
// of open files by number with opens by kind, and byte-positioned reads and writes.
// Every failure raises RunError with the classic error number.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kv {

enum class OpenMode { Input, Output, Append, Binary, Random };
enum class Access { ReadWrite, Read, Write };

// ---- drives and folders -------------------------------------------------------------

// Sets the Linux folders behind the drives and the current drive and folder from a Linux
// path. Called once at start (with the process's current folder) and by tests.
void initDrives(const std::string& homeFolder, const std::string& startFolder);
// Current folder of a drive ("C:\Kinvault", "C:\" at the root); drive 0 = current drive.
std::string curDir(char drive = 0);
char curDrive();
void chDrive(char drive);
void chDir(const std::string& path);
void mkDir(const std::string& path);
void rmDir(const std::string& path);
// Drives that exist, as upper-case letters.
std::string driveLetters();
// Classic full path ("C:\Kinvault\FILE.NAM") of a classic path, without touching disk.
std::string fullPath(const std::string& path);
// Linux path of a classic path; existing components are matched without regard to case.
// The program's names are Windows-1252, the file system's UTF-8: a name is written in UTF-8,
// and one written by an earlier build in the program's bytes is still found.
std::string nativePath(const std::string& path);
// One name as the file system holds it, and a name read from the disk as the program's.
std::string diskName(const std::string& name);
std::string programName(const std::string& onDisk);
// Classic path of a Linux path (under the home folder on C:, else on Z:).
std::string classicPath(const std::string& native);

bool fileExists(const std::string& path);
// 0 when the file opens for reading (the classic test of existence), else the error number
// of that open.
int existenceError(const std::string& path);
bool folderExists(const std::string& path);
void killFile(const std::string& path);
void nameFile(const std::string& oldPath, const std::string& newPath);
// Puts the file newPath in place of path in one rename, over the old file when there is
// one, so that path never names no file or half a file.
void replaceFile(const std::string& newPath, const std::string& path);
long long fileLen(const std::string& path);
// Names in a folder (files or sub-folders), sorted without regard to case. The pattern
// takes "*" and "?" and is matched without regard to case.
std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern = "*");
std::vector<std::string> listFolders(const std::string& folder);

// ---- files written beside their name -------------------------------------------------

// A file that is saved anew is written under besidePath(path) and put over path by one
// rename once it is complete, so that a kill or a failed write leaves the earlier file of
// that name whole (at most a file beside it, which the next save makes anew).
std::string besidePath(const std::string& path);
// Opens file fn on a new file beside path: empty (what a stopped run left there is
// dropped), or holding a copy of path's bytes when copyOld. Closing it, by closeFile or
// closeAll, without commitBeside drops it and leaves path untouched.
void openBeside(const std::string& path, int fn, OpenMode mode = OpenMode::Output,
                Access access = Access::Write, bool copyOld = false);
bool isBeside(int fn);
// Writes back what fn holds (bufferFile), closes it and renames it over its path. RunError
// when the write-back fails (fn stays open, to try again or to discard) or when the rename
// fails (fn is closed and the file beside removed); the path is as it was either way.
void commitBeside(int fn);
// Closes fn without writing what it holds and removes the file beside; the path is as it
// was.
void discardBeside(int fn);
// The same, naming the path that fn was opened beside.
inline void commitBeside(int fn, const std::string&) {
    commitBeside(fn);
}
inline void discardBeside(int fn, const std::string&) {
    discardBeside(fn);
}

// ---- the table of open files ---------------------------------------------------------

int freeFile();
// Opens file number fn. recLen is the record length of Random files.
void openFile(const std::string& path, OpenMode mode, int fn, Access access = Access::ReadWrite,
              int recLen = 128);
void closeFile(int fn);
// Closes every open file.
void closeAll();
bool isOpen(int fn);
int openCount();

// Byte position from 1; 0 means the current position.
std::string getBytes(int fn, long long pos, size_t n);      // zero-filled past the end
std::string getBytesExact(int fn, long long pos, size_t n); // error 62 past the end
void putBytes(int fn, long long pos, const std::string& data);
// Random files: record numbers from 1.
std::string getRecord(int fn, long long recNo);
void putRecord(int fn, long long recNo, const std::string& data);

// Buffered files, for a run of many small reads and writes: from bufferFile on, the open
// file fn is read and written in a memory copy of its bytes, and flushFile writes what
// changed back to disk (RunError on failure; what was not written stays to write). Closing
// writes back what is left but cannot report a failure, so a caller flushes first. A write
// batch that names the file writes it back and ends its buffering.
void bufferFile(int fn);
bool fileBuffered(int fn);
void flushFile(int fn);
// Buffers the open file fn as bufferFile does, except that its changes reach the disk only
// through commitFileBuffers: a flush or a close leaves the disk as it was.
void bufferFileForJournal(int fn);
// Forgets the memory copy of the open file fn with whatever it held that was not written.
void dropFileBuffer(int fn);

long long seekPos(int fn); // next byte position, from 1
void seekTo(int fn, long long pos);
long long lof(int fn);
bool eof(int fn);

// Sequential files.
std::string lineInput(int fn); // one line without its CR LF; error 62 past the end
// One field as the classic Input # reads it: commas and line ends separate fields, a field
// may be quoted, blanks around an unquoted field are dropped; error 62 past the end.
std::string inputField(int fn);
double inputNumber(int fn);
void printText(int fn, const std::string& text, bool lineEnd = true); // CR LF line ends

// ---- journals: a change of several files that a kill cannot cut in half ---------------

// The files a journal may touch are given by the caller, on writing and on replaying, and
// its steps name them only by their place in that list, so a journal on disk can never
// reach another file.
struct JournalStep {
    char Op = 'W'; // 'W' write Bytes at Pos of File; 'R' rename File over To
    int File = 0;
    int To = 0;
    long long Pos = 0; // from 0
    std::string Bytes;
};
// The journal's bytes; false (steps cleared) when they are not a complete journal whose
// file numbers fit fileCount.
bool decodeJournal(const std::string& bytes, size_t fileCount, std::vector<JournalStep>& steps);
std::string encodeJournal(const std::vector<JournalStep>& steps);

// Writes the journal beside its name, renames it into place, carries its steps out and
// deletes it. RunError when it could not be put in place (nothing changed) or when a step
// failed (the journal stays, for replayJournal to finish).
void commitJournal(const std::string& journal, const std::vector<std::string>& files,
                   const std::vector<JournalStep>& steps);
// Finishes a journal left by a commit that was stopped, and removes a journal that was
// never completed. 1 when one was finished, 0 when none was there, -1 when one was refused
// (and removed); RunError when a step fails.
int replayJournal(const std::string& journal, const std::vector<std::string>& files);

// While a write batch is open, writes to the open files of the given paths are held in
// memory, and reads, lengths and end-of-file tests of those files see them.
void beginWriteBatch(const std::vector<std::string>& files);
bool writeBatchOpen();
// Ends the batch and writes what it held through commitJournal (nothing to do when it held
// no write). The held writes are dropped either way.
void commitWriteBatch(const std::string& journal);
void discardWriteBatch();
// Writes the changed bytes of the open files of the given paths that bufferFileForJournal
// holds through one journal, as commitJournal does, and counts them written once it is done.
// True when a write batch or bufferFileForJournal holds a change of a file of the paths.
bool heldChanges(const std::vector<std::string>& files);
void commitFileBuffers(const std::string& journal, const std::vector<std::string>& files);

// Writes to the files of these paths are refused with error 70 unless a write batch or
// bufferFileForJournal holds them, so that no change of them can bypass a journal. The list
// replaces the one before; an empty list guards nothing.
void guardFiles(const std::vector<std::string>& files);

// ---- locks ---------------------------------------------------------------------------

// An advisory lock on a file (made empty when missing), held by the process until
// unlockFile; the system frees it when the process ends, so a kill leaves no stale lock.
enum class LockState { Held, HeldElsewhere, Unavailable };
LockState lockFile(const std::string& path);
void unlockFile(const std::string& path);
bool lockHeld(const std::string& path); // by this process
// True when another process holds the lock (a test that takes no lock).
bool lockedElsewhere(const std::string& path);
// In a child process, forgets the locks the parent holds (they stay the parent's), so that
// it asks for them as another process would.
void forgetLocks();
// True when this process may write the file or folder; the folder that holds the file.
bool canWrite(const std::string& path);
bool canWriteBeside(const std::string& path);

// ---- fault injection for tests ------------------------------------------------------

// Fails the n-th write from now (1 = the next) with the error number; 0 turns it off.
void injectWriteFault(int nthWrite, int errNumber);
// True while an injected fault has not been met yet.
bool writeFaultPending();
// With false, bufferFile does nothing, so that a test can compare a run with buffers and one
// without.
void allowFileBuffers(bool allow);
// With true, guarded files take writes outside a journal too: tests lay out their
// fixtures that way.
void allowUnguardedWrites(bool allow);
// With false, a journal is not synced to disk before it is put in place: a test that kills
// a process, not the machine, runs its saves thousands of times without waiting for the disk.
void syncJournals(bool sync);
// Runs before every change on disk: a write, a rename, a delete, an open that makes or
// empties a file. The kill tests end the process from it.
void setChangeHook(std::function<void()> hook);
// Runs before every open; a test may throw RunError from it.
void setOpenHook(std::function<void(const std::string& native, OpenMode)> hook);
// Runs before every read at a byte position (from 0); a test may throw RunError from it.
void setReadHook(std::function<void(const std::string& native, long long pos)> hook);

} // namespace kv
