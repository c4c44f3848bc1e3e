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
std::string nativePath(const std::string& path);
// Classic path of a Linux path (under the home folder on C:, else on Z:).
std::string classicPath(const std::string& native);

bool fileExists(const std::string& path);
// 0 when the file opens for reading (the classic test of existence), else the error number
// of that open.
int existenceError(const std::string& path);
bool folderExists(const std::string& path);
void killFile(const std::string& path);
void nameFile(const std::string& oldPath, const std::string& newPath);
long long fileLen(const std::string& path);
// Names in a folder (files or sub-folders), sorted without regard to case. The pattern
// takes "*" and "?" and is matched without regard to case.
std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern = "*");
std::vector<std::string> listFolders(const std::string& folder);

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

// ---- fault injection for tests ------------------------------------------------------

// Fails the n-th write from now (1 = the next) with the error number; 0 turns it off.
void injectWriteFault(int nthWrite, int errNumber);
// Runs before every open; a test may throw RunError from it.
void setOpenHook(std::function<void(const std::string& native, OpenMode)> hook);

} // namespace kv
