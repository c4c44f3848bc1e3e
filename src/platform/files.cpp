// The file layer: classic drives and paths over Linux folders, the open-file table, and the
// journals that make a change of several files whole or absent after a kill.
#include "platform/files.h"

#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

int errnoToErrNo(int err) {
    switch (err) {
    case ENOENT:
        return ErrFileNotFound;
    case ENOTDIR:
        return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrPermissionDenied;
    case EEXIST:
        return ErrFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrDiskFull;
    case EMFILE:
    case ENFILE:
        return ErrTooManyFiles;
    case EIO:
        return ErrDeviceIO;
    case ENAMETOOLONG:
        return ErrBadFileNameOrNumber;
    case EBADF:
        return ErrBadFileNameOrNumber;
    case ENXIO:
    case ENODEV:
        return ErrDeviceUnavailable;
    case EINVAL:
        return ErrInvalidCall;
    default:
        return ErrPathFileAccess;
    }
}

namespace {

struct Drive {
    std::string root;   // Linux folder, no trailing slash ("" for the file system root)
    std::string folder; // current folder on the drive, classic, "\" or "\A\B"
};

std::map<char, Drive>& drives() {
    static std::map<char, Drive> d;
    return d;
}
char g_curDrive = 'C';
bool g_drivesReady = false;

void ensureDrives() {
    if (g_drivesReady) return;
    const char* home = getenv("HOME");
    char buf[4096];
    std::string cwd = getcwd(buf, sizeof buf) ? buf : "/";
    initDrives(home && *home ? home : "/root", cwd);
}

bool isSep(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string> splitParts(const std::string& s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (isSep(c)) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

void normalize(std::vector<std::string>& parts) {
    std::vector<std::string> out;
    for (auto& p : parts) {
        if (p == ".") continue;
        if (p == "..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.push_back(p);
    }
    parts.swap(out);
}

// Splits a classic path into its drive and normalized folder parts.
char resolve(const std::string& path, std::vector<std::string>& parts) {
    ensureDrives();
    char drive = g_curDrive;
    std::string rest = path;
    if (path.size() >= 2 && path[1] == ':') {
        drive = ucaseChar(path[0]);
        rest = path.substr(2);
    }
    if (!drives().count(drive)) throw RunError(ErrDeviceUnavailable, "no drive " + path);
    parts.clear();
    if (rest.empty() || !isSep(rest[0])) parts = splitParts(drives()[drive].folder);
    auto more = splitParts(rest);
    parts.insert(parts.end(), more.begin(), more.end());
    normalize(parts);
    return drive;
}

bool nativeExists(const std::string& p) {
    struct stat st;
    return ::stat(p.empty() ? "/" : p.c_str(), &st) == 0;
}

bool nativeIsDir(const std::string& p) {
    struct stat st;
    return ::stat(p.empty() ? "/" : p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Classic names are formed from blank-padded fields ("ABC     .FDF"); on disk the blanks
// before the extension are dropped, so the padded and the tidy name are one file.
std::string tidyName(const std::string& part) {
    size_t dot = part.find_last_of('.');
    if (dot == std::string::npos || dot == 0 || part[dot - 1] != ' ') return part;
    std::string base = rtrim(part.substr(0, dot));
    return base.empty() ? part : base + part.substr(dot);
}

// Whether a name read from the disk is UTF-8 (every name this layer makes is).
bool isUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char u = static_cast<unsigned char>(s[i]);
        const size_t n = u < 0x80 ? 1 : (u & 0xE0) == 0xC0 ? 2 : (u & 0xF0) == 0xE0 ? 3 : (u & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

} // namespace

// Names inside the program are Windows-1252; at the file system they are UTF-8. A name on
// disk that is no UTF-8 was written by an earlier build in the program's own bytes.
std::string diskName(const std::string& name) {
    return cp1252ToUtf8(name);
}
std::string programName(const std::string& onDisk) {
    return isUtf8(onDisk) ? utf8ToCp1252(onDisk) : onDisk;
}

namespace {

std::string nativeOf(char drive, const std::vector<std::string>& parts) {
    std::string cur = drives()[drive].root;
    bool matching = true;
    for (auto& given : parts) {
        const std::string tidy = diskName(tidyName(given));
        std::string cand = cur + "/" + diskName(given);
        if (matching && !nativeExists(cand)) {
            cand = cur + "/" + tidy;
            if (!nativeExists(cand)) {
                std::string found;
                if (DIR* d = ::opendir(cur.empty() ? "/" : cur.c_str())) {
                    const std::string want = ucase(given), wantTidy = ucase(tidyName(given));
                    while (dirent* e = ::readdir(d)) {
                        std::string name = ucase(programName(e->d_name));
                        if (name == want || name == wantTidy) {
                            found = e->d_name;
                            break;
                        }
                    }
                    ::closedir(d);
                }
                if (!found.empty())
                    cand = cur + "/" + found;
                else
                    matching = false;
            }
        } else if (!matching) {
            cand = cur + "/" + tidy;
        }
        cur = cand;
    }
    return cur.empty() ? "/" : cur;
}

// The memory copy of a buffered file: its bytes as they stand, and which blocks of them
// differ from the disk.
// A file opened for output is only appended to: its copy holds the bytes not yet written,
// from file offset base on, and goes to disk whenever a chunk of them is full.
constexpr long long BufferBlock = 1 << 16;
constexpr size_t StreamChunk = 1 << 18;
struct FileBuffer {
    std::string bytes;
    std::vector<bool> dirty;
    bool stream = false;
    long long base = 0;
    bool journalOnly = false; // written only through commitFileBuffers
};

struct OpenFile {
    int fd = -1;
    OpenMode mode = OpenMode::Binary;
    Access access = Access::ReadWrite;
    long long pos = 0; // next byte, from 0
    int recLen = 128;
    std::string native;
    std::shared_ptr<FileBuffer> buffer; // set while buffered
    bool guarded = false;               // written only through a batch or a journal buffer
    // Set for a file written beside its name: the Linux path it is to replace.
    std::string replaces;
};

std::map<int, OpenFile>& table() {
    static std::map<int, OpenFile> t;
    return t;
}

// The open files by number (1 to 511), beside the table: a lookup without a search.
std::array<OpenFile*, 512> g_byNumber{};

int g_writeFaultIn = 0;
bool g_buffersAllowed = true;
int g_writeFaultErr = 0;
std::function<void(const std::string&, OpenMode)> g_openHook;
std::function<void()> g_changeHook;
std::function<void(const std::string&, long long)> g_readHook;
std::vector<std::string> g_guarded; // Linux paths
bool g_unguardedWrites = false;
bool g_syncJournals = true;

void noteChange() {
    if (g_changeHook) g_changeHook();
}

// The open write batch: the Linux paths it holds writes for, and the writes in order.
struct HeldWrite {
    int file;
    long long pos;
    std::string bytes;
};
struct WriteBatch {
    bool open = false;
    std::vector<std::string> natives;
    std::vector<std::string> files; // as the caller named them
    std::vector<HeldWrite> writes;
};
WriteBatch g_batch;

// The batch's number of an open file, or -1 when its writes go to disk.
int heldFile(const OpenFile& f) {
    if (!g_batch.open) return -1;
    for (size_t i = 0; i < g_batch.natives.size(); ++i)
        if (g_batch.natives[i] == f.native) return static_cast<int>(i);
    return -1;
}

long long heldEnd(int file) {
    long long end = 0;
    for (const auto& w : g_batch.writes)
        if (w.file == file) end = std::max(end, w.pos + static_cast<long long>(w.bytes.size()));
    return end;
}

OpenFile& fileOf(int fn) {
    OpenFile* f = fn >= 1 && fn < 512 ? g_byNumber[static_cast<size_t>(fn)] : nullptr;
    if (!f) throw RunError(ErrBadFileNameOrNumber, "file not open");
    return *f;
}

void countWrite() {
    if (g_writeFaultIn > 0 && --g_writeFaultIn == 0) {
        int err = g_writeFaultErr;
        g_writeFaultErr = 0;
        throw RunError(err, "injected write fault");
    }
}

long long diskSize(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) throw RunError(errnoToErrNo(errno));
    return st.st_size;
}

long long sizeOf(const OpenFile& f) {
    const FileBuffer* b = f.buffer.get();
    const long long size =
        !b          ? diskSize(f.fd)
        : b->stream ? std::max(diskSize(f.fd), b->base + static_cast<long long>(b->bytes.size()))
                    : static_cast<long long>(b->bytes.size());
    int held = heldFile(f);
    return held < 0 ? size : std::max<long long>(size, heldEnd(held));
}

std::string readFd(int fd, long long pos, size_t n) {
    std::string buf(n, '\0');
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd, buf.data() + got, n - got, pos + static_cast<long long>(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            throw RunError(errnoToErrNo(errno));
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    buf.resize(got);
    return buf;
}

void writeStream(OpenFile& f);

std::string readAt(OpenFile& f, long long pos, size_t n) {
    if (g_readHook) g_readHook(f.native, pos);
    std::string buf;
    if (f.buffer && f.buffer->stream) {
        writeStream(f);
        buf = readFd(f.fd, pos, n);
    } else if (f.buffer) {
        const std::string& b = f.buffer->bytes;
        if (pos < static_cast<long long>(b.size())) buf = b.substr(static_cast<size_t>(pos), n);
    } else {
        buf = readFd(f.fd, pos, n);
    }
    int held = heldFile(f);
    if (held >= 0) {
        const long long end = std::min(pos + static_cast<long long>(n), sizeOf(f));
        if (end > pos + static_cast<long long>(buf.size()))
            buf.resize(static_cast<size_t>(end - pos), '\0');
        for (const auto& w : g_batch.writes) {
            if (w.file != held) continue;
            const long long from = std::max(pos, w.pos);
            const long long to = std::min(end, w.pos + static_cast<long long>(w.bytes.size()));
            if (from < to)
                buf.replace(static_cast<size_t>(from - pos), static_cast<size_t>(to - from),
                            w.bytes, static_cast<size_t>(from - w.pos),
                            static_cast<size_t>(to - from));
        }
    }
    return buf;
}

void writeFd(int fd, long long pos, std::string_view data) {
    noteChange();
    countWrite();
    size_t done = 0;
    while (done < data.size()) {
        ssize_t w = ::pwrite(fd, data.data() + done, data.size() - done,
                             pos + static_cast<long long>(done));
        if (w < 0) {
            if (errno == EINTR) continue;
            throw RunError(errnoToErrNo(errno));
        }
        done += static_cast<size_t>(w);
    }
}

void writeStream(OpenFile& f) {
    FileBuffer& b = *f.buffer;
    if (b.bytes.empty()) return;
    writeFd(f.fd, b.base, b.bytes);
    b.base += static_cast<long long>(b.bytes.size());
    b.bytes.clear();
}

// A write to the memory copy fails as the disk write would under an injected fault.
void writeBuffer(OpenFile& f, long long pos, const std::string& data) {
    FileBuffer& b = *f.buffer;
    if (b.stream) {
        countWrite();
        // Anything but an append, or a full chunk, first writes out what is held.
        if (pos != b.base + static_cast<long long>(b.bytes.size()) ||
            b.bytes.size() + data.size() > StreamChunk)
            writeStream(f);
        if (b.bytes.empty()) b.base = pos;
        b.bytes += data;
        return;
    }
    countWrite();
    if (data.empty()) return;
    const size_t end = static_cast<size_t>(pos) + data.size();
    if (end > b.bytes.size()) b.bytes.resize(end, '\0');
    b.bytes.replace(static_cast<size_t>(pos), data.size(), data);
    const size_t last = (end - 1) / BufferBlock;
    if (last >= b.dirty.size()) b.dirty.resize(last + 1, false);
    for (size_t k = static_cast<size_t>(pos / BufferBlock); k <= last; ++k)
        b.dirty[k] = true;
}

void writeAt(OpenFile& f, long long pos, const std::string& data) {
    int held = heldFile(f);
    if (held >= 0) {
        g_batch.writes.push_back(HeldWrite{held, pos, data});
        return;
    }
    if (f.guarded && !g_unguardedWrites && !(f.buffer && f.buffer->journalOnly))
        throw RunError(ErrPermissionDenied, "a guarded file written outside a journalled change");
    if (f.buffer) return writeBuffer(f, pos, data);
    writeFd(f.fd, pos, data);
}

// Writes the changed blocks of a buffered file back, a run of neighbouring blocks at a time;
// a block is clean once its write succeeded.
// Calls each(from, to, k, stop) for every run of neighbouring changed blocks k..stop-1 of a
// memory copy, the bytes from..to of the file.
template <class Each> void forEachChangedRun(const FileBuffer& b, Each each) {
    const long long size = static_cast<long long>(b.bytes.size());
    for (size_t k = 0; k < b.dirty.size();) {
        if (!b.dirty[k]) {
            ++k;
            continue;
        }
        size_t stop = k;
        while (stop < b.dirty.size() && b.dirty[stop])
            ++stop;
        const long long from = static_cast<long long>(k) * BufferBlock;
        const long long to = std::min(size, static_cast<long long>(stop) * BufferBlock);
        each(from, to, k, stop);
        k = stop;
    }
}

void writeBack(OpenFile& f) {
    if (!f.buffer || f.buffer->journalOnly) return;
    if (f.buffer->stream) return writeStream(f);
    FileBuffer& b = *f.buffer;
    forEachChangedRun(b, [&](long long from, long long to, size_t k, size_t stop) {
        if (from < to)
            writeFd(f.fd, from,
                    std::string_view(b.bytes).substr(static_cast<size_t>(from),
                                                     static_cast<size_t>(to - from)));
        for (size_t j = k; j < stop; ++j)
            b.dirty[j] = false;
    });
}

void dropReplacement(OpenFile& f);

// Closing writes back what is left; a caller that must know of a failure flushes first.
// A replacement that was not committed is dropped instead.
void closeOpen(OpenFile& f) {
    if (!f.replaces.empty()) return dropReplacement(f);
    try {
        writeBack(f);
    } catch (const RunError&) {
    }
    ::close(f.fd);
}

void requireRead(const OpenFile& f) {
    if (f.mode == OpenMode::Output || f.mode == OpenMode::Append || f.access == Access::Write)
        throw RunError(ErrBadFileMode);
}
void requireWrite(const OpenFile& f) {
    if (f.mode == OpenMode::Input || f.access == Access::Read) throw RunError(ErrBadFileMode);
}

bool matchPattern(const std::string& name, const std::string& pat, size_t i = 0, size_t j = 0) {
    while (j < pat.size()) {
        if (pat[j] == '*') {
            for (size_t k = i; k <= name.size(); ++k)
                if (matchPattern(name, pat, k, j + 1)) return true;
            return false;
        }
        if (i >= name.size()) return false;
        if (pat[j] != '?' && ucaseChar(pat[j]) != ucaseChar(name[i])) return false;
        ++i;
        ++j;
    }
    return i == name.size();
}

} // namespace

void initDrives(const std::string& homeFolder, const std::string& startFolder) {
    auto& d = drives();
    d.clear();
    std::string home = homeFolder;
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    d['C'] = Drive{home == "/" ? "" : home, "\\"};
    d['Z'] = Drive{"", "\\"};
    g_drivesReady = true;
    std::string cp = classicPath(startFolder);
    g_curDrive = cp[0];
    d[g_curDrive].folder = cp.substr(2);
}

std::string curDir(char drive) {
    ensureDrives();
    char dv = drive ? ucaseChar(drive) : g_curDrive;
    if (!drives().count(dv)) throw RunError(ErrDeviceUnavailable);
    return std::string(1, dv) + ":" + drives()[dv].folder;
}

char curDrive() {
    ensureDrives();
    return g_curDrive;
}

void chDrive(char drive) {
    ensureDrives();
    char dv = ucaseChar(drive);
    if (!drives().count(dv)) throw RunError(ErrDeviceUnavailable);
    g_curDrive = dv;
}

void chDir(const std::string& path) {
    std::vector<std::string> parts;
    char dv = resolve(path, parts);
    std::string native = nativeOf(dv, parts);
    if (!nativeIsDir(native)) throw RunError(ErrPathNotFound, "no folder " + path);
    // Keep the folder names as they are on disk.
    std::string classic = classicPath(native);
    std::string folder = classic.substr(2);
    if (classic[0] != dv) { // the case-matched path crossed into another drive's view
        folder = "\\";
        for (size_t i = 0; i < parts.size(); ++i)
            folder += (i ? "\\" : "") + parts[i];
    }
    drives()[dv].folder = folder;
}

void mkDir(const std::string& path) {
    std::string native = nativePath(path);
    if (::mkdir(native.c_str(), 0777) != 0) {
        if (errno == EEXIST) throw RunError(ErrPathFileAccess, "folder exists");
        if (errno == ENOENT) throw RunError(ErrPathNotFound);
        throw RunError(errnoToErrNo(errno));
    }
}

void rmDir(const std::string& path) {
    std::string native = nativePath(path);
    if (::rmdir(native.c_str()) != 0) {
        if (errno == ENOENT) throw RunError(ErrPathNotFound);
        throw RunError(ErrPathFileAccess);
    }
}

std::string driveLetters() {
    ensureDrives();
    std::string s;
    for (auto& [k, v] : drives())
        s += k;
    return s;
}

std::string fullPath(const std::string& path) {
    std::vector<std::string> parts;
    char dv = resolve(path, parts);
    std::string r = std::string(1, dv) + ":";
    if (parts.empty()) return r + "\\";
    for (auto& p : parts)
        r += "\\" + p;
    return r;
}

std::string nativePath(const std::string& path) {
    std::vector<std::string> parts;
    char dv = resolve(path, parts);
    return nativeOf(dv, parts);
}

std::string classicPath(const std::string& native) {
    ensureDrives();
    std::vector<std::string> parts = splitParts(native);
    normalize(parts);
    const std::string& home = drives()['C'].root;
    std::vector<std::string> hp = splitParts(home);
    char dv = 'Z';
    if (!home.empty() && parts.size() >= hp.size() &&
        std::equal(hp.begin(), hp.end(), parts.begin())) {
        dv = 'C';
        parts.erase(parts.begin(), parts.begin() + static_cast<long>(hp.size()));
    }
    std::string r = std::string(1, dv) + ":";
    if (parts.empty()) return r + "\\";
    for (auto& p : parts)
        r += "\\" + programName(p);
    return r;
}

bool fileExists(const std::string& path) {
    try {
        std::string n = nativePath(path);
        struct stat st;
        return ::stat(n.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    } catch (const RunError&) {
        return false;
    }
}

int existenceError(const std::string& path) {
    try {
        int fn = freeFile();
        openFile(path, OpenMode::Input, fn, Access::Read);
        closeFile(fn);
        return 0;
    } catch (const RunError& e) {
        return e.Number;
    }
}

bool folderExists(const std::string& path) {
    try {
        return nativeIsDir(nativePath(path));
    } catch (const RunError&) {
        return false;
    }
}

void killFile(const std::string& path) {
    std::string n = nativePath(path);
    for (auto& [fn, f] : table())
        if (f.native == n) throw RunError(ErrPathFileAccess, "file is open");
    if (!nativeExists(n)) throw RunError(ErrFileNotFound);
    noteChange();
    if (::unlink(n.c_str()) != 0) throw RunError(errnoToErrNo(errno));
}

void nameFile(const std::string& oldPath, const std::string& newPath) {
    std::string a = nativePath(oldPath), b = nativePath(newPath);
    if (!nativeExists(a)) throw RunError(ErrFileNotFound);
    if (nativeExists(b)) throw RunError(ErrFileExists);
    noteChange();
    if (::rename(a.c_str(), b.c_str()) != 0) throw RunError(errnoToErrNo(errno));
}

void replaceFile(const std::string& newPath, const std::string& path) {
    std::string a = nativePath(newPath), b = nativePath(path);
    if (!nativeExists(a)) throw RunError(ErrFileNotFound);
    if (nativeIsDir(b)) throw RunError(ErrPathFileAccess, "is a folder");
    for (auto& [fn, f] : table())
        if (f.native == b) throw RunError(ErrPathFileAccess, "file is open");
    noteChange();
    if (::rename(a.c_str(), b.c_str()) != 0) throw RunError(errnoToErrNo(errno));
}

long long fileLen(const std::string& path) {
    std::string n = nativePath(path);
    struct stat st;
    if (::stat(n.c_str(), &st) != 0) throw RunError(ErrFileNotFound);
    return st.st_size;
}

static std::vector<std::string> listEntries(const std::string& folder, const std::string& pattern,
                                            bool wantDirs) {
    std::string n = nativePath(folder);
    std::vector<std::string> out;
    DIR* d = ::opendir(n.c_str());
    if (!d) throw RunError(ErrPathNotFound);
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool isDir = nativeIsDir(n + "/" + name);
        if (isDir != wantDirs) continue;
        name = programName(name);
        if (matchPattern(name, pattern)) out.push_back(name);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return ucase(a) < ucase(b); });
    return out;
}

std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern) {
    return listEntries(folder, pattern, false);
}

std::vector<std::string> listFolders(const std::string& folder) {
    return listEntries(folder, "*", true);
}

int freeFile() {
    for (int fn = 1; fn < 512; ++fn)
        if (!table().count(fn)) return fn;
    throw RunError(ErrTooManyFiles);
}

void openFile(const std::string& path, OpenMode mode, int fn, Access access, int recLen) {
    if (fn < 1 || fn > 511) throw RunError(ErrBadFileNameOrNumber);
    if (table().count(fn)) throw RunError(ErrFileAlreadyOpen);
    if (rtrim(path).empty()) throw RunError(ErrBadFileNameOrNumber, "empty file name");
    std::string n = nativePath(path);
    if (g_openHook) g_openHook(n, mode);
    if (nativeIsDir(n)) throw RunError(ErrPathFileAccess, "is a folder");
    int flags = 0;
    switch (mode) {
    case OpenMode::Input:
        flags = O_RDONLY;
        break;
    case OpenMode::Output:
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case OpenMode::Append:
        flags = O_WRONLY | O_CREAT;
        break;
    case OpenMode::Binary:
    case OpenMode::Random:
        flags = access == Access::Read    ? O_RDONLY
                : access == Access::Write ? (O_WRONLY | O_CREAT)
                                          : (O_RDWR | O_CREAT);
        break;
    }
    if (mode == OpenMode::Output || ((flags & O_CREAT) && !nativeExists(n))) noteChange();
    int fd = ::open(n.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        int e = errno;
        if (e == ENOENT) {
            std::string parent = n.substr(0, n.find_last_of('/'));
            if (!parent.empty() && !nativeIsDir(parent)) throw RunError(ErrPathNotFound, path);
            throw RunError(ErrFileNotFound, path);
        }
        throw RunError(errnoToErrNo(e), path);
    }
    OpenFile f;
    f.fd = fd;
    f.mode = mode;
    f.access = mode == OpenMode::Input ? Access::Read : access;
    f.recLen = recLen > 0 ? recLen : 128;
    f.native = n;
    f.guarded = std::find(g_guarded.begin(), g_guarded.end(), n) != g_guarded.end();
    OpenFile& opened = table()[fn] = f;
    g_byNumber[static_cast<size_t>(fn)] = &opened;
    if (mode == OpenMode::Append) opened.pos = sizeOf(opened);
}

void closeFile(int fn) {
    auto it = table().find(fn);
    if (it == table().end()) return;
    closeOpen(it->second);
    g_byNumber[static_cast<size_t>(fn)] = nullptr;
    table().erase(it);
}

void closeAll() {
    for (auto& [fn, f] : table())
        closeOpen(f);
    table().clear();
    g_byNumber.fill(nullptr);
}

void bufferFile(int fn) {
    OpenFile& f = fileOf(fn);
    if (!g_buffersAllowed || f.buffer || heldFile(f) >= 0) return;
    auto b = std::make_shared<FileBuffer>();
    const long long size = diskSize(f.fd);
    if (f.mode == OpenMode::Output) {
        b->stream = true;
        b->base = size;
    } else if (size > 0) {
        requireRead(f);
        b->bytes = readFd(f.fd, 0, static_cast<size_t>(size));
    }
    f.buffer = std::move(b);
}

void guardFiles(const std::vector<std::string>& files) {
    g_guarded.clear();
    for (const auto& p : files)
        g_guarded.push_back(nativePath(p));
    for (auto& [fn, f] : table())
        f.guarded = std::find(g_guarded.begin(), g_guarded.end(), f.native) != g_guarded.end();
}

void allowUnguardedWrites(bool allow) {
    g_unguardedWrites = allow;
}

void syncJournals(bool sync) {
    g_syncJournals = sync;
}

void bufferFileForJournal(int fn) {
    bufferFile(fn);
    OpenFile& f = fileOf(fn);
    if (f.buffer && !f.buffer->stream) f.buffer->journalOnly = true;
}

void dropFileBuffer(int fn) {
    auto it = table().find(fn);
    if (it != table().end()) it->second.buffer.reset();
}

bool fileBuffered(int fn) {
    auto it = table().find(fn);
    return it != table().end() && it->second.buffer != nullptr;
}

void flushFile(int fn) {
    writeBack(fileOf(fn));
}

bool isOpen(int fn) {
    return table().count(fn) != 0;
}
int openCount() {
    return static_cast<int>(table().size());
}

std::string getBytes(int fn, long long pos, size_t n) {
    OpenFile& f = fileOf(fn);
    requireRead(f);
    if (pos < 0) throw RunError(ErrBadRecordNumber);
    long long at = pos == 0 ? f.pos : pos - 1;
    std::string got = readAt(f, at, n);
    f.pos = at + static_cast<long long>(n);
    got.resize(n, '\0');
    return got;
}

std::string getBytesExact(int fn, long long pos, size_t n) {
    OpenFile& f = fileOf(fn);
    requireRead(f);
    if (pos < 0) throw RunError(ErrBadRecordNumber);
    long long at = pos == 0 ? f.pos : pos - 1;
    std::string got = readAt(f, at, n);
    if (got.size() < n) throw RunError(ErrInputPastEnd, "file cut short");
    f.pos = at + static_cast<long long>(n);
    return got;
}

void putBytes(int fn, long long pos, const std::string& data) {
    OpenFile& f = fileOf(fn);
    requireWrite(f);
    if (pos < 0) throw RunError(ErrBadRecordNumber);
    long long at = pos == 0 ? f.pos : pos - 1;
    writeAt(f, at, data);
    f.pos = at + static_cast<long long>(data.size());
}

std::string getRecord(int fn, long long recNo) {
    OpenFile& f = fileOf(fn);
    if (recNo < 1) throw RunError(ErrBadRecordNumber);
    return getBytes(fn, (recNo - 1) * f.recLen + 1, static_cast<size_t>(f.recLen));
}

void putRecord(int fn, long long recNo, const std::string& data) {
    OpenFile& f = fileOf(fn);
    if (recNo < 1) throw RunError(ErrBadRecordNumber);
    const long long pos = (recNo - 1) * f.recLen + 1;
    if (data.size() == static_cast<size_t>(f.recLen)) return putBytes(fn, pos, data);
    std::string rec = data;
    rec.resize(static_cast<size_t>(f.recLen), '\0');
    putBytes(fn, pos, rec);
}

long long seekPos(int fn) {
    return fileOf(fn).pos + 1;
}

void seekTo(int fn, long long pos) {
    if (pos < 1) throw RunError(ErrBadRecordNumber);
    fileOf(fn).pos = pos - 1;
}

long long lof(int fn) {
    return sizeOf(fileOf(fn));
}

bool eof(int fn) {
    OpenFile& f = fileOf(fn);
    return f.pos >= sizeOf(f);
}

std::string lineInput(int fn) {
    OpenFile& f = fileOf(fn);
    requireRead(f);
    long long size = sizeOf(f);
    if (f.pos >= size) throw RunError(ErrInputPastEnd);
    std::string line;
    while (f.pos < size) {
        std::string chunk = readAt(f, f.pos, 4096);
        if (chunk.empty()) break;
        for (size_t i = 0; i < chunk.size(); ++i) {
            char c = chunk[i];
            if (c == '\n' || c == '\r') {
                f.pos += static_cast<long long>(i) + 1;
                if (c == '\r') {
                    std::string next = readAt(f, f.pos, 1);
                    if (next == "\n") f.pos += 1;
                }
                return line;
            }
            line += c;
        }
        f.pos += static_cast<long long>(chunk.size());
    }
    return line;
}

std::string inputField(int fn) {
    OpenFile& f = fileOf(fn);
    requireRead(f);
    long long size = sizeOf(f);
    auto peek = [&]() -> int {
        if (f.pos >= size) return -1;
        std::string c = readAt(f, f.pos, 1);
        return c.empty() ? -1 : static_cast<unsigned char>(c[0]);
    };
    // Skip blanks and, between fields, empty line ends.
    int c = peek();
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++f.pos;
        c = peek();
    }
    if (c < 0) throw RunError(ErrInputPastEnd);
    std::string field;
    if (c == '"') {
        ++f.pos;
        while ((c = peek()) >= 0 && c != '"' && c != '\r' && c != '\n') {
            field += static_cast<char>(c);
            ++f.pos;
        }
        if (c == '"') ++f.pos;
        while ((c = peek()) == ' ' || c == '\t')
            ++f.pos;
    } else {
        while ((c = peek()) >= 0 && c != ',' && c != '\r' && c != '\n') {
            field += static_cast<char>(c);
            ++f.pos;
        }
        field = trim(field);
        while (!field.empty() && field.back() == '\t')
            field.pop_back();
    }
    c = peek();
    if (c == ',') {
        ++f.pos;
    } else if (c == '\r') {
        ++f.pos;
        if (peek() == '\n') ++f.pos;
    } else if (c == '\n') {
        ++f.pos;
    }
    return field;
}

double inputNumber(int fn) {
    return val(inputField(fn));
}

void printText(int fn, const std::string& text, bool lineEnd) {
    OpenFile& f = fileOf(fn);
    requireWrite(f);
    if (!lineEnd) {
        writeAt(f, f.pos, text);
        f.pos += static_cast<long long>(text.size());
        return;
    }
    static std::string data; // room kept from line to line
    data.assign(text);
    data += "\r\n";
    writeAt(f, f.pos, data);
    f.pos += static_cast<long long>(data.size());
}

void injectWriteFault(int nthWrite, int errNumber) {
    g_writeFaultIn = nthWrite;
    g_writeFaultErr = errNumber;
}

bool writeFaultPending() {
    return g_writeFaultIn > 0;
}

void allowFileBuffers(bool allow) {
    g_buffersAllowed = allow;
}

void setOpenHook(std::function<void(const std::string&, OpenMode)> hook) {
    g_openHook = std::move(hook);
}

void setReadHook(std::function<void(const std::string&, long long)> hook) {
    g_readHook = std::move(hook);
}

void setChangeHook(std::function<void()> hook) {
    g_changeHook = std::move(hook);
}

// ---- journals ------------------------------------------------------------------------

namespace {

const char JournalStart[] = "KVJ1";
const char JournalEnd[] = "KVJE";

std::string besideJournal(const std::string& journal) {
    return journal + "$";
}

// A journal left behind would be carried out again over later changes, so a failure counts.
void removeNative(const std::string& n) {
    if (!nativeExists(n)) return;
    noteChange();
    if (::unlink(n.c_str()) != 0 && errno != ENOENT) throw RunError(errnoToErrNo(errno), n);
}

// A journal step whose bytes are held elsewhere (a memory copy of a file, a step's own).
struct StepView {
    char Op = 'W';
    int File = 0;
    int To = 0;
    long long Pos = 0;
    std::string_view Bytes;
};

std::vector<StepView> viewsOf(const std::vector<JournalStep>& steps) {
    std::vector<StepView> v;
    v.reserve(steps.size());
    for (const auto& st : steps)
        v.push_back({st.Op, st.File, st.To, st.Pos, st.Bytes});
    return v;
}

// Hands the journal's bytes to put in order: its start, each step's head and bytes, its end.
template <class Put> void emitJournal(const std::vector<StepView>& steps, Put put) {
    std::string head = JournalStart;
    putI32(head, 4, static_cast<int32_t>(steps.size()));
    put(std::string_view(head));
    for (const auto& st : steps) {
        head.clear();
        putU8(head, 0, st.Op);
        putU8(head, 1, st.File);
        if (st.Op == 'R') {
            putU8(head, 2, st.To);
            put(std::string_view(head));
            continue;
        }
        putI32(head, 2, static_cast<int32_t>(st.Pos & 0xFFFFFFFF));
        putI32(head, 6, static_cast<int32_t>(st.Pos >> 32));
        putI32(head, 10, static_cast<int32_t>(st.Bytes.size()));
        put(std::string_view(head));
        put(st.Bytes);
    }
    put(std::string_view(JournalEnd));
}

// Writes the journal to fd from where its bytes lie: small pieces are gathered, large ones
// written as they stand, so a journal of whole datasets is not copied first.
void writeJournalFd(int fd, const std::vector<StepView>& steps) {
    constexpr size_t kGather = 1 << 20, kDirect = 1 << 16;
    std::string gathered;
    long long at = 0;
    auto flush = [&] {
        if (gathered.empty()) return;
        writeFd(fd, at, gathered);
        at += static_cast<long long>(gathered.size());
        gathered.clear();
    };
    emitJournal(steps, [&](std::string_view piece) {
        if (piece.size() >= kDirect) {
            flush();
            writeFd(fd, at, piece);
            at += static_cast<long long>(piece.size());
            return;
        }
        gathered.append(piece);
        if (gathered.size() >= kGather) flush();
    });
    flush();
}

// Carries out the steps on the files by their Linux paths; each file is opened once for its
// run of writes, and a rename closes them all, since a name may then stand for another file.
void applySteps(const std::vector<StepView>& steps, const std::vector<std::string>& natives) {
    std::vector<int> fds(natives.size(), -1);
    auto closeAll = [&] {
        for (int& fd : fds)
            if (fd >= 0) {
                ::close(fd);
                fd = -1;
            }
    };
    try {
        for (const auto& st : steps) {
            const std::string& n = natives[static_cast<size_t>(st.File)];
            if (st.Op == 'R') {
                closeAll();
                // Done already when the first try got this far.
                if (!nativeExists(n)) continue;
                const std::string& to = natives[static_cast<size_t>(st.To)];
                noteChange();
                if (::rename(n.c_str(), to.c_str()) != 0) throw RunError(errnoToErrNo(errno));
                continue;
            }
            int& fd = fds[static_cast<size_t>(st.File)];
            if (fd < 0) fd = ::open(n.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) throw RunError(errnoToErrNo(errno), n);
            writeFd(fd, st.Pos, st.Bytes);
        }
    } catch (...) {
        closeAll();
        throw;
    }
    closeAll();
}

std::vector<std::string> nativesOf(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const auto& f : files)
        out.push_back(nativePath(f));
    return out;
}

} // namespace

std::string encodeJournal(const std::vector<JournalStep>& steps) {
    std::string b;
    emitJournal(viewsOf(steps), [&](std::string_view piece) { b.append(piece); });
    return b;
}

bool decodeJournal(const std::string& b, size_t fileCount, std::vector<JournalStep>& steps) {
    steps.clear();
    const size_t endLen = sizeof JournalEnd - 1;
    if (b.size() < 8 + endLen || b.compare(0, 4, JournalStart) != 0 ||
        b.compare(b.size() - endLen, endLen, JournalEnd) != 0)
        return false;
    const size_t stop = b.size() - endLen;
    const long long count = getI32(b, 4);
    size_t at = 8;
    for (long long i = 0; i < count; ++i) {
        if (at + 3 > stop) break;
        JournalStep st;
        st.Op = static_cast<char>(getU8(b, at));
        st.File = getU8(b, at + 1);
        if (static_cast<size_t>(st.File) >= fileCount) break;
        if (st.Op == 'R') {
            st.To = getU8(b, at + 2);
            if (static_cast<size_t>(st.To) >= fileCount) break;
            at += 3;
        } else if (st.Op == 'W') {
            if (at + 14 > stop) break;
            st.Pos = static_cast<long long>(static_cast<uint32_t>(getI32(b, at + 2))) |
                     (static_cast<long long>(getI32(b, at + 6)) << 32);
            const long long len = static_cast<uint32_t>(getI32(b, at + 10));
            at += 14;
            if (st.Pos < 0 || len > static_cast<long long>(stop - at)) break;
            st.Bytes = b.substr(at, static_cast<size_t>(len));
            at += static_cast<size_t>(len);
        } else {
            break;
        }
        steps.push_back(std::move(st));
    }
    if (count < 0 || static_cast<long long>(steps.size()) != count || at != stop) {
        steps.clear();
        return false;
    }
    return true;
}

namespace {

void commitViews(const std::string& journal, const std::vector<std::string>& files,
                 const std::vector<StepView>& steps) {
    const std::vector<std::string> natives = nativesOf(files);
    const std::string n = nativePath(journal), temp = n + "$";
    // The journal is complete on disk before its name appears.
    try {
        noteChange();
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) throw RunError(errnoToErrNo(errno), journal);
        try {
            writeJournalFd(fd, steps);
            if (g_syncJournals && ::fsync(fd) != 0) throw RunError(errnoToErrNo(errno), journal);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
        noteChange();
        if (::rename(temp.c_str(), n.c_str()) != 0) throw RunError(errnoToErrNo(errno), journal);
    } catch (const RunError&) {
        ::unlink(temp.c_str());
        throw;
    }
    applySteps(steps, natives);
    removeNative(n);
}

} // namespace

void commitJournal(const std::string& journal, const std::vector<std::string>& files,
                   const std::vector<JournalStep>& steps) {
    commitViews(journal, files, viewsOf(steps));
}

int replayJournal(const std::string& journal, const std::vector<std::string>& files) {
    const std::string n = nativePath(journal);
    // A journal still beside its name was never complete: nothing of it was carried out.
    removeNative(besideJournal(n));
    if (!nativeExists(n)) return 0;
    std::string bytes;
    {
        int fd = ::open(n.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw RunError(errnoToErrNo(errno), journal);
        OpenFile f;
        f.fd = fd;
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_size > (1LL << 30)) {
            ::close(fd);
            throw RunError(ErrDeviceIO, journal);
        }
        try {
            bytes = readAt(f, 0, static_cast<size_t>(st.st_size));
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    }
    std::vector<JournalStep> steps;
    if (!decodeJournal(bytes, files.size(), steps)) {
        removeNative(n);
        return -1;
    }
    applySteps(viewsOf(steps), nativesOf(files));
    removeNative(n);
    return 1;
}

void beginWriteBatch(const std::vector<std::string>& files) {
    // The journal writes the files by their paths: a memory copy of one would go stale.
    const std::vector<std::string> natives = nativesOf(files);
    for (auto& [fn, f] : table()) {
        if (!f.buffer || std::find(natives.begin(), natives.end(), f.native) == natives.end())
            continue;
        writeBack(f);
        f.buffer.reset();
    }
    g_batch = WriteBatch{};
    g_batch.open = true;
    g_batch.files = files;
    g_batch.natives = nativesOf(files);
}

bool writeBatchOpen() {
    return g_batch.open;
}

void commitWriteBatch(const std::string& journal) {
    WriteBatch batch = std::move(g_batch);
    g_batch = WriteBatch{};
    if (batch.writes.empty()) return;
    std::vector<JournalStep> steps;
    for (auto& w : batch.writes) {
        JournalStep st;
        st.File = w.file;
        st.Pos = w.pos;
        st.Bytes = std::move(w.bytes);
        steps.push_back(std::move(st));
    }
    commitJournal(journal, batch.files, steps);
}

void commitFileBuffers(const std::string& journal, const std::vector<std::string>& files) {
    const std::vector<std::string> natives = nativesOf(files);
    // The steps point into the memory copies, which stay as they are until the commit ends.
    std::vector<StepView> steps;
    std::vector<FileBuffer*> held;
    for (auto& [fn, f] : table()) {
        if (!f.buffer || !f.buffer->journalOnly) continue;
        const auto at = std::find(natives.begin(), natives.end(), f.native);
        if (at == natives.end()) continue;
        FileBuffer& b = *f.buffer;
        held.push_back(&b);
        forEachChangedRun(b, [&](long long from, long long to, size_t, size_t) {
            if (from >= to) return;
            steps.push_back({'W', static_cast<int>(at - natives.begin()), 0, from,
                             std::string_view(b.bytes).substr(static_cast<size_t>(from),
                                                              static_cast<size_t>(to - from))});
        });
    }
    if (steps.empty()) return;
    commitViews(journal, files, steps);
    for (FileBuffer* b : held)
        b->dirty.assign(b->dirty.size(), false);
}

bool heldChanges(const std::vector<std::string>& files) {
    const std::vector<std::string> natives = nativesOf(files);
    auto named = [&](const std::string& n) {
        return std::find(natives.begin(), natives.end(), n) != natives.end();
    };
    if (g_batch.open)
        for (const auto& w : g_batch.writes)
            if (named(g_batch.natives[static_cast<size_t>(w.file)])) return true;
    for (auto& [fn, f] : table())
        if (f.buffer && f.buffer->journalOnly && named(f.native))
            for (bool d : f.buffer->dirty)
                if (d) return true;
    return false;
}

void discardWriteBatch() {
    g_batch = WriteBatch{};
}


// ---- files written beside their name -------------------------------------------------

namespace {

void dropReplacement(OpenFile& f) {
    ::close(f.fd);
    f.fd = -1;
    try {
        removeNative(f.native);
    } catch (const RunError&) {
        // Made anew by the next save of the same file.
    }
}

} // namespace

std::string besidePath(const std::string& path) {
    return path + "$";
}

void openBeside(const std::string& path, int fn, OpenMode mode, Access access, bool copyOld) {
    if (fn < 1 || fn > 511) throw RunError(ErrBadFileNameOrNumber);
    if (table().count(fn)) throw RunError(ErrFileAlreadyOpen);
    const std::string target = nativePath(path);
    if (nativeIsDir(target)) throw RunError(ErrPathFileAccess, "is a folder");
    std::string old;
    if (copyOld && nativeExists(target)) {
        int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw RunError(errnoToErrNo(errno), path);
        try {
            old = readFd(fd, 0, static_cast<size_t>(diskSize(fd)));
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    }
    // What a stopped run left beside is made anew (an open for output empties it itself).
    const std::string beside = besidePath(path);
    if (mode != OpenMode::Output) removeNative(nativePath(beside));
    openFile(beside, mode, fn, access);
    OpenFile& f = fileOf(fn);
    f.replaces = target;
    if (!old.empty()) {
        try {
            writeFd(f.fd, 0, old);
        } catch (...) {
            closeFile(fn);
            throw;
        }
        if (mode == OpenMode::Output || mode == OpenMode::Append)
            f.pos = static_cast<long long>(old.size());
    }
}

bool isBeside(int fn) {
    auto it = table().find(fn);
    return it != table().end() && !it->second.replaces.empty();
}

void commitBeside(int fn) {
    OpenFile& f = fileOf(fn);
    if (f.replaces.empty()) throw RunError(ErrInvalidCall, "not written beside its name");
    writeBack(f);
    if (::fsync(f.fd) != 0) throw RunError(errnoToErrNo(errno), f.replaces);
    const std::string from = f.native, to = f.replaces;
    ::close(f.fd);
    g_byNumber[static_cast<size_t>(fn)] = nullptr;
    table().erase(fn);
    noteChange();
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int e = errno;
        ::unlink(from.c_str());
        throw RunError(errnoToErrNo(e), to);
    }
}

void discardBeside(int fn) {
    closeFile(fn);
}

// ---- locks of a file for the whole process ----------------------------------------------

namespace {

// The locks this process holds, by the Linux path of the lock file. They are locks of the
// open file description (not of the process), so closing another open of the same file
// keeps them, and a forked child that ends does not give them up.
std::map<std::string, int>& locks() {
    static std::map<std::string, int> l;
    return l;
}

struct flock wholeFile(short type) {
    struct flock fl{};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return fl;
}

} // namespace

LockState lockFile(const std::string& path) {
    const std::string n = nativePath(path);
    if (locks().count(n)) return LockState::Held;
    const int fd = ::open(n.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return lockedElsewhere(path) ? LockState::HeldElsewhere : LockState::Unavailable;
    struct flock fl = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        const int e = errno;
        ::close(fd);
        return e == EAGAIN || e == EACCES ? LockState::HeldElsewhere : LockState::Unavailable;
    }
    locks()[n] = fd;
    return LockState::Held;
}

void unlockFile(const std::string& path) {
    auto it = locks().find(nativePath(path));
    if (it == locks().end()) return;
    ::close(it->second);
    locks().erase(it);
}

bool lockHeld(const std::string& path) {
    return locks().count(nativePath(path)) != 0;
}

bool lockedElsewhere(const std::string& path) {
    const std::string n = nativePath(path);
    if (locks().count(n)) return false;
    const int fd = ::open(n.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock fl = wholeFile(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

void forgetLocks() {
    for (auto& [n, fd] : locks())
        ::close(fd);
    locks().clear();
}

bool canWrite(const std::string& path) {
    return ::access(nativePath(path).c_str(), W_OK) == 0;
}

bool canWriteBeside(const std::string& path) {
    const std::string n = nativePath(path);
    const size_t slash = n.find_last_of('/');
    const std::string folder = slash == std::string::npos || slash == 0 ? "/" : n.substr(0, slash);
    return ::access(folder.c_str(), W_OK) == 0;
}

} // namespace kv
