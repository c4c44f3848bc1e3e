// The GEDCOM file: opening its volumes with the prompts of removable disks, writing and
// reading lines, mixed case, and the counters on the utility form.
#include "exchange/gedcomfile.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWFile.h"
#include "exchange/gedcharset.h"
#include "exchange/gedcom.h"
#include "exchange/gedcomslots.h"
#include "output/frmQRKWUPgm.h"
#include "output/reportout.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/recno.h"
#include "store/setupstore.h"
#include "store/texthelp.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <utility>

namespace kv {

std::string GedcomPath;
int GedcomVolume = 0;
int GedcomEnd = -1;
int32_t GedcomLineCount = 0;
int GedcomIndiCount = 0, GedcomFamCount = 0;
std::vector<int32_t> GedcomCounts(14);
int GedcomCountItem = 0;
int GedcomLogSkipped = 0, GedcomLogRecord = 0, GedcomLogSubRecord = 0;
std::string GedcomLogNote;
int GedcomMixedCase = 0, GedcomSentencePos = 0;
int GedcomOutLevel = 0;
std::string GedcomInLine;
int GedcomInLevel = 0, GedcomInXref = 0, GedcomInPointer = 0;
std::string GedcomInTag, GedcomInStatus, GedcomInValue;
std::string GedcomInXrefText, GedcomInPointerText;
int GedcomInTagWidth = 4, GedcomInStatusWidth = 1, GedcomInValueWidth = 100;

namespace {

// The path of volume 0 as last opened, and the volumes this export has written (their own
// paths; the bytes are in the path and "$" until they are committed).
std::string firstVolume;
std::vector<std::string> written;

// The lines of the volume being read, in Windows-1252 whatever the file's character set.
GedcomLineSource source;
long unmappedBefore = 0; // characters without a form in the volumes read before

// The lines of a reading kept in memory for a second reading of the same lines
// (KeepGedcomLines): their text one after the other and where each ends.
struct KeptLines {
    bool held = false;    // lines are kept for a second reading
    bool keeping = false; // the lines read are added (until the limit)
    bool replaying = false;
    std::string text;
    std::vector<uint32_t> ends;
    size_t next = 0;        // the next line read again
    int32_t startCount = 0; // GedcomLineCount before the first kept line
    long long after = 0;    // position of the line after the last one kept
    bool atEnd = false;     // the last line kept is the file's last
    long unmapped = 0;      // characters without a form in the lines kept
};
KeptLines kept;
constexpr size_t KeptLimitDefault = size_t{64} << 20;
size_t KeptLimit = KeptLimitDefault; // past this the second reading reads the file
long lastLineUnmapped = 0; // what the line read last added to the count
long long lastLineAt = 1;  // where the line read last starts

void dropKept() {
    kept = KeptLines{};
}

// Adds the line just read from the file to the kept lines.
void keepLine() {
    if (GedcomVolume != 0) return dropKept();
    // Past the limit the second reading reads on in the file after the lines kept.
    if (kept.text.size() + GedcomInLine.size() > KeptLimit) {
        kept.keeping = false;
        return;
    }
    kept.text += GedcomInLine;
    kept.ends.push_back(static_cast<uint32_t>(kept.text.size()));
    kept.after = source.position();
    kept.atEnd = source.atEnd();
    kept.unmapped += lastLineUnmapped;
}

// The next line into GedcomInLine: from the kept lines while they are read again, else from
// the file. False at the end of the file.
bool nextRawLine() {
    if (kept.replaying) {
        if (kept.next < kept.ends.size()) {
            const size_t from = kept.next == 0 ? 0 : kept.ends[kept.next - 1];
            GedcomInLine.assign(kept.text, from, kept.ends[kept.next] - from);
            ++kept.next;
            return true;
        }
        // Past the kept lines the file is read on from the line after them.
        const long long after = kept.after;
        dropKept();
        unmappedBefore += source.unmapped();
        source.start(GedcomFileNo, after, source.charset());
    }
    const long unmapped = source.unmapped();
    lastLineAt = source.position();
    if (!source.next(GedcomInLine)) return false;
    lastLineUnmapped = source.unmapped() - unmapped;
    if (kept.keeping) keepLine();
    return true;
}

// Whether the line just read is the file's last.
bool readAtEnd() {
    if (kept.replaying) return kept.next == kept.ends.size() && kept.atEnd;
    return source.atEnd();
}

// Counters 1 to 10 whose boxes lag behind their counts (one bit each). The boxes follow on
// every 100th count, once 50 ms have passed, in ShowGedcomTotals and before a message box.
unsigned laggingCounters = 0;
unsigned countsSinceClock = 0;
std::chrono::steady_clock::time_point countersShownAt;

void showLaggingCounters() {
    const unsigned lagging = laggingCounters;
    laggingCounters = 0;
    countsSinceClock = 0;
    countersShownAt = std::chrono::steady_clock::now();
    if (lagging == 0 || !kv::frmQRKWUPgm.Loaded()) return;
    for (int item = 1; item <= 10; ++item)
        if (lagging & (1u << item))
            kv::frmQRKWUPgm->ShowStats("GEDCOM", item,
                                       " " + numText(GedcomCounts[static_cast<size_t>(item)]));
}

bool countersDue(int32_t n) {
    if (n % 100 == 0) return true;
    // The clock is read on every 16th count only.
    if (++countsSinceClock < 16) return false;
    countsSinceClock = 0;
    return std::chrono::steady_clock::now() - countersShownAt >= std::chrono::milliseconds(50);
}

const bool hooked = (beforeMessage() = showLaggingCounters, true);

const bool registered = (registerStateReset([] {
                             GedcomPath.clear();
                             GedcomVolume = 0;
                             GedcomEnd = -1;
                             GedcomLineCount = 0;
                             GedcomIndiCount = GedcomFamCount = 0;
                             GedcomCounts.assign(14, 0);
                             GedcomCountItem = 0;
                             GedcomLogSkipped = GedcomLogRecord = GedcomLogSubRecord = 0;
                             GedcomLogNote.clear();
                             GedcomMixedCase = GedcomSentencePos = GedcomOutLevel = 0;
                             GedcomInLine.clear();
                             GedcomInLevel = GedcomInXref = GedcomInPointer = 0;
                             GedcomInTag.clear();
                             GedcomInStatus.clear();
                             GedcomInValue.clear();
                             GedcomInXrefText.clear();
                             GedcomInPointerText.clear();
                             source = GedcomLineSource{};
                             unmappedBefore = 0;
                             dropKept();
                             KeptLimit = KeptLimitDefault;
                             lastLineUnmapped = 0;
                             lastLineAt = 1;
                             laggingCounters = countsSinceClock = 0;
                             GedcomInTagWidth = 4;
                             GedcomInStatusWidth = 1;
                             GedcomInValueWidth = 100;
                             firstVolume.clear();
                             written.clear();
                             GedcomColumn = GedcomDialect = GedcomOptions = 0;
                             GedcomPersonTotal = GedcomFamilyTotal = 0;
                             GedcomTagTable.assign(GedcomSlots + 1, "");
                             GedcomHeaderFields.assign(11, "");
                         }),
                         true);

bool escaped() {
    return ReplyKey == 27 || (LastReply.size() == 1 && LastReply[0] == '\x1B');
}

bool isYes() {
    return !LastReply.empty() && LastReply == answerKey(1);
}

// A volume on a removable disk: a path with a drive, while the transfer drive is A or B.
bool removable(const std::string& path) {
    const std::string d = ucase(rtrim(CurSetup.TransferDrive));
    return path.size() > 1 && path[1] == ':' && (d == "A" || d == "B");
}

// A file read on drive A or B goes on in its next volume at its end.
bool readInVolumes(const std::string& path) {
    const std::string drive = ucase(left(path, 2));
    return drive == "A:" || drive == "B:";
}

// A field cut or blank-padded to width (whole when width is 0), into a string kept from
// line to line.
[[gnu::always_inline]] inline void fitInto(std::string& field, std::string_view s, int width) {
    if (width <= 0) {
        field.assign(s);
        return;
    }
    const size_t w = static_cast<size_t>(width);
    const size_t n = std::min(s.size(), w);
    if (field.size() != w) field.resize(w);
    char* d = field.data();
    // The common cases, a four-letter tag and a status, without loops.
    if (w == 4 && n == 4) {
        std::memcpy(d, s.data(), 4);
        return;
    }
    if (w == 1) {
        d[0] = n ? s[0] : ' ';
        return;
    }
    if (w <= 16) {
        // A tag or a status: a byte loop costs less than the library calls.
        size_t k = 0;
        for (; k < n; ++k)
            d[k] = s[k];
        for (; k < w; ++k)
            d[k] = ' ';
        return;
    }
    if (n > 0) std::memcpy(d, s.data(), n);
    if (w > n) std::memset(d + n, ' ', w - n);
}

// Whether the tag read is the tag of a slot, both right-trimmed; the trimmed tag is not
// empty.
inline bool readTagIs(std::string_view tag, const std::string& slot) {
    // Neither starts with a blank unless it is blank whole.
    if (tag.empty() || slot.empty() || tag[0] != slot[0] || tag[0] == ' ') return false;
    // Of the same width, the two are alike trimmed exactly when they are alike whole.
    if (tag.size() == slot.size()) return tag == slot;
    tag = rtrimView(tag);
    return !tag.empty() && tag == rtrimView(slot);
}

void closeGedcom() {
    if (isOpen(GedcomFileNo)) closeFile(GedcomFileNo);
}

// Upper- and lower-case letters of Windows-1252: A-Z and the accented capitals, a-z and
// the accented small letters.
bool upperLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A ||
           c == 0x8C || c == 0x8E;
}
bool lowerLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7) || c == 0x9A || c == 0x9C ||
           c == 0x9E || c == 0xFF;
}
char lowerOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<char>(c + 0x10);
    return static_cast<char>(c + 0x20); // the accented capitals
}

// The mixed-case kind of a slot: 1 name, 2 text going on, 3 text starting anew, 0 none.
int mixedKind(int code) {
    for (int c : {39, 45, 71,  78,  83,  87,  88,  89,  91,  93,  94,
                  96, 97, 101, 102, 103, 104, 105, 106, 121, 124, 129})
        if (code == c) return 1;
    for (int c : {79, 84, 108, 135})
        if (code == c) return 2;
    for (int c : {80, 85, 109, 136})
        if (code == c) return 3;
    return 0;
}

// Writes a line that carries its CR LF.
bool writeLine(const std::string& line) {
    try {
        printText(GedcomFileNo, line, false);
        return true;
    } catch (const RunError& e) {
        GedcomEnd = -1;
        ShowErrMsg("GDCMM042", e.Number, 3);
        // Only a removable disk goes on in the next volume: on a fixed drive a full disk
        // ends the export, which keeps the earlier file.
        if (e.Number != 61 || !removable(GedcomPath)) return false;
        ShowGedcomTotals();
        OpenGedcomFile("WRITENQ");
        if (RetCode != -1) return false;
        try {
            printText(GedcomFileNo, line, false);
            return true;
        } catch (const RunError& again) {
            // Nothing fits on the fresh volume either: stop instead of making volume after
            // volume.
            GedcomEnd = -1;
            ShowErrMsg("GDCMM042", again.Number, 3);
            return false;
        }
    }
}

// Reads a cross-reference or pointer at position i (the "@"): one letter after the "@" is
// skipped, the number runs to the next "@"; returns the number (0 above 32766) and leaves i
// after the closing "@" (or at the end).
int readXref(const std::string& s, size_t& i, std::string& text) {
    const size_t open = i + 1;
    const size_t close = s.find('@', open);
    text.assign(std::string_view(s).substr(open, close == std::string::npos ? std::string::npos
                                                                            : close - open));
    ++i;
    if (i < s.size() && !(s[i] >= '0' && s[i] <= '9')) ++i;
    const size_t start = i;
    bool digits = true;
    long n = 0;
    while (i < s.size() && s[i] != '@') {
        if (s[i] < '0' || s[i] > '9' || n > 32766)
            digits = false;
        else
            n = n * 10 + (s[i] - '0');
        ++i;
    }
    const double v =
        digits ? static_cast<double>(n) : val(std::string_view(s).substr(start, i - start));
    if (i < s.size()) ++i;
    return v > 32766 || v < 0 ? 0 : static_cast<int>(v);
}

void skipBlanks(std::string_view s, size_t& i) {
    while (i < s.size() && s[i] == ' ')
        ++i;
}

} // namespace

std::string gedcomVolumePath(const std::string& first, int volume) {
    if (volume <= 0) return first;
    const size_t nameAt = first.find_last_of("\\/:");
    const size_t dot = first.find('.', nameAt == std::string::npos ? 0 : nameAt + 1);
    const std::string base = dot == std::string::npos ? first : first.substr(0, dot);
    std::string n = numText(volume - 1);
    if (n.size() < 2) n = "0" + n;
    return base + ".G" + n;
}

void OpenGedcomFile(const std::string& request) {
    dropKept();
    std::string req = request;
    const bool quiet = !req.empty() && req.back() == 'Q';
    if (quiet) req.pop_back();
    const bool next = !req.empty() && req.back() == 'N';
    if (next) req.pop_back();
    const bool writing = req == "WRITE";
    bool dialogShown = false;

    auto fail = [] {
        RetCode = 0;
        GedcomEnd = -1;
    };

    for (int attempt = 0;; ++attempt) {
        closeGedcom();
        RetCode = 0;
        int volume = 0;
        std::string path;
        if (next) {
            volume = GedcomVolume + 1;
            path = gedcomVolumePath(firstVolume.empty() ? GedcomPath : firstVolume, volume);
        } else {
            // A quiet re-open of the first volume opens the file chosen, whatever its name.
            path = GedcomVolume == 0 || firstVolume.empty() ? GedcomPath : firstVolume;
        }
        if (!quiet) {
            LOCATE("GEDCOM", "FULL");
            if (RetCode == 0 || ReplyKey == 27) return fail();
            dialogShown = true;
            path = TransferPath + rtrim(FileNames[11]);
        }
        const bool onRemovable = removable(path);
        if (req == "READ" && next && onRemovable) {
            for (;;) {
                ShowMsg("GDCMM044");
                if (escaped() || LastReply == answerKey(2)) return fail();
                if (isYes()) break;
            }
        }
        MsgValues.FileName = fixed(path, 100);
        if (req != "READ" && req != "WRITE") return fail();
        int step = 7;
        try {
            if (writing) {
                if (onRemovable) {
                    MsgValues.Mvar = fixed(left(path, 1), 50);
                    MsgValues.Nvar1 = volume;
                    ShowMsg("GDCMM043");
                    if (escaped()) return fail();
                }
                if (existenceError(path) == 0) {
                    ShowMsg("GDCMM055");
                    if (!isYes()) return fail();
                }
                // Written beside the chosen file; CommitGedcomFile puts it in its place.
                const std::string beside = besidePath(path);
                if (existenceError(beside) == 0) killFile(beside);
                openFile(beside, OpenMode::Output, GedcomFileNo);
                // Held in memory until CommitGedcomFile; a removable volume is written as
                // it goes, so a full one is met at the line that does not fit.
                if (!onRemovable) bufferFile(GedcomFileNo);
                if (volume == 0) written.clear();
                written.push_back(path);
            } else {
                step = 8;
                if (onRemovable && (volume > 0 || dialogShown || GedcomVolume > 0)) {
                    MsgValues.Mvar = fixed(left(path, 1), 50);
                    MsgValues.Nvar1 = volume;
                    ShowMsg(volume == 0 ? "GDCMM045" : "GDCMM046");
                    if (escaped()) return fail();
                }
                openFile(path, OpenMode::Input, GedcomFileNo);
                unmappedBefore = volume == 0 ? 0 : unmappedBefore + source.unmapped();
                source.start(GedcomFileNo);
                if (lof(GedcomFileNo) == 0) {
                    closeGedcom();
                    ShowMsg("GDCMM041");
                    // Without the dialog the same empty file would come again.
                    if (quiet || escaped()) return fail();
                    continue;
                }
            }
        } catch (const RunError& e) {
            closeGedcom();
            if (!quiet || onRemovable) ShowErrMsg("XXXXM030", e.Number, step);
            if (onRemovable && !escaped() && attempt < 100) continue;
            return fail();
        }
        RetCode = -1;
        if (volume == 0) {
            GedcomLineCount = 0;
            if (!GedcomTagTable.empty() && !GedcomTagTable[0].empty()) {
                GedcomIndiCount = 0;
                GedcomFamCount = 0;
            }
            firstVolume = path;
        }
        GedcomVolume = volume;
        GedcomPath = path;
        GedcomEnd = 0;
        return;
    }
}

bool CommitGedcomFile() {
    try {
        if (isOpen(GedcomFileNo)) flushFile(GedcomFileNo);
    } catch (const RunError& e) {
        ShowErrMsg("GDCMM042", e.Number, 3);
        DiscardGedcomFile();
        return false;
    }
    closeGedcom();
    bool ok = true;
    for (const std::string& path : written) {
        try {
            // One rename over the earlier file: the name never stands for no file.
            replaceFile(besidePath(path), path);
        } catch (const RunError& e) {
            MsgValues.FileName = fixed(path, 100);
            ShowErrMsg("XXXXM030", e.Number, 22);
            ok = false;
        }
    }
    written.clear();
    return ok;
}

void DiscardGedcomFile() {
    closeGedcom();
    for (const std::string& path : written) {
        try {
            if (existenceError(besidePath(path)) == 0) killFile(besidePath(path));
        } catch (const RunError&) {
        }
    }
    written.clear();
}

namespace {

// The line of a value already in its case; the text is kept from line to line.
void emitGedcomLine(int code, const std::string& xref, std::string_view value) {
    static std::string line;
    line.clear();
    if (GedcomOutLevel >= 0 && GedcomOutLevel <= 9)
        line += static_cast<char>('0' + GedcomOutLevel);
    else
        line += numText(GedcomOutLevel);
    if (GedcomDialect != QRKV1) line += ' ';
    const std::string_view x = rtrimView(xref);
    line += x;
    if (!x.empty() && (GedcomDialect == LDSV55 || GedcomDialect == PAFV21)) line += ' ';
    if (code >= 0 && code < static_cast<int>(GedcomTagTable.size()))
        line += GedcomTagTable[static_cast<size_t>(code)];
    const std::string_view v = rtrimView(value);
    line.reserve(line.size() + v.size() + 3);
    line += ' ';
    line.append(v.data(), v.size());
    line.append("\r\n", 2);
    RetCode = -1;
    if (!writeLine(line)) return;
    if (code == 30) ++GedcomIndiCount;
    if (code == 110) ++GedcomFamCount;
    ++GedcomLineCount;
    RetCode = -1;
}

} // namespace

void WriteGedcomLine(int code, const std::string& xref, std::string& value) {
    if (GedcomMixedCase) {
        const int kind = mixedKind(code);
        if (kind == 1) {
            ToMixedCase("NAME", value, GedcomSentencePos);
        } else if (kind >= 2) {
            if (kind == 3) GedcomSentencePos = 0;
            ToMixedCase("TEXT", value, GedcomSentencePos);
        }
    }
    emitGedcomLine(code, xref, value);
}

void WriteGedcomLine(int code, const std::string& xref, const std::string& value) {
    if (!GedcomMixedCase) return emitGedcomLine(code, xref, value);
    std::string v = value;
    WriteGedcomLine(code, xref, v);
}

void ReadGedcomLine() {
    if (escaped()) {
        GedcomInLevel = 0;
        return;
    }
    RetCode = -1;
    GedcomInLevel = GedcomInXref = GedcomInPointer = 0;
    GedcomInXrefText.clear();
    GedcomInPointerText.clear();
    // Each field is filled once per line: blank unless the line gives it.
    auto fields = [](std::string_view tag, std::string_view status, std::string_view value) {
        fitInto(GedcomInTag, tag, GedcomInTagWidth);
        fitInto(GedcomInStatus, status, GedcomInStatusWidth);
        fitInto(GedcomInValue, value, GedcomInValueWidth);
    };
    if (GedcomEnd) {
        fields({}, {}, {});
        RetCode = 0;
        return;
    }
    try {
        if (!nextRawLine()) {
            fields({}, {}, {});
            GedcomEnd = -1;
            RetCode = 0;
            return;
        }
    } catch (const RunError& e) {
        fields({}, {}, {});
        dropKept();
        ShowErrMsg("GDCMM039", e.Number, 4);
        RetCode = 0;
        GedcomEnd = -1;
        return;
    }
    ++GedcomLineCount;
    const std::string_view s = GedcomInLine;
    std::string_view tag, status, value;
    size_t i = 0;
    skipBlanks(s, i);
    if (GedcomLineCount == 1 && GedcomVolume == 0) {
        // Anything in front of the header's level (a byte-order mark) is passed over.
        while (i + 1 < s.size() && s[i] != '0')
            ++i;
    }
    if (i < s.size()) {
        // Levels of other programs' files run past 9.
        int level = 0;
        bool digit = false;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && level < 1000) {
            level = level * 10 + (s[i] - '0');
            digit = true;
            ++i;
        }
        if (!digit) ++i;
        GedcomInLevel = level;
    }
    skipBlanks(s, i);
    bool hasTag = true;
    if (i < s.size() && s[i] == '@') {
        GedcomInXref = readXref(GedcomInLine, i, GedcomInXrefText);
        if (i >= s.size()) hasTag = false;
    }
    if (hasTag) {
        skipBlanks(s, i);
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '@')
            ++i;
        tag = s.substr(start, i - start);
        skipBlanks(s, i);
        // "@#" opens an escape (a date's calendar), which belongs to the value.
        if (i < s.size() && s[i] == '@' && !(i + 1 < s.size() && s[i + 1] == '#')) {
            GedcomInPointer = readXref(GedcomInLine, i, GedcomInPointerText);
            const bool closed = i > 0 && s[i - 1] == '@';
            if (closed && i < s.size()) status = s.substr(i, 1);
            if (closed) value = s.substr(i - 1);
        } else if (i < s.size()) {
            value = s.substr(i);
        }
    }
    fields(tag, status, value);
    try {
        if (readAtEnd()) {
            GedcomEnd = -1;
            if (kept.replaying) dropKept();
            if (readInVolumes(GedcomPath)) OpenGedcomFile("READNQ");
        }
    } catch (const RunError&) {
        GedcomEnd = -1;
    }
    RetCode = -1;
    if (!GedcomTagTable.empty() && !GedcomTagTable[0].empty()) {
        if (readTagIs(GedcomInTag, GedcomTagTable[I000])) ++GedcomIndiCount;
        if (readTagIs(GedcomInTag, GedcomTagTable[F000])) ++GedcomFamCount;
    }
}

void KeepGedcomLines(bool on) {
    dropKept();
    if (!on || !isOpen(GedcomFileNo) || GedcomVolume != 0 || GedcomLineCount <= 0 ||
        readInVolumes(GedcomPath))
        return;
    kept.held = kept.keeping = true;
    // Room for the rest of the file at once: the text would otherwise be copied as it grows.
    const long long rest = std::max(0LL, lof(GedcomFileNo) - source.position() + 1);
    kept.text.reserve(static_cast<size_t>(std::min<long long>(rest, KeptLimit)) +
                      GedcomInLine.size());
    kept.startCount = GedcomLineCount - 1;
    kept.after = lastLineAt;
    keepLine(); // the line in hand, read last
}

void SetGedcomKeepLimit(size_t bytes) {
    KeptLimit = bytes;
}

bool ReplayKeptGedcomLines() {
    if (!kept.held || !isOpen(GedcomFileNo)) {
        dropKept();
        return false;
    }
    kept.keeping = false;
    kept.replaying = true;
    kept.next = 0;
    // As a new reading of the file from the first kept line has them.
    GedcomLineCount = kept.startCount;
    if (!GedcomTagTable.empty() && !GedcomTagTable[0].empty()) GedcomIndiCount = GedcomFamCount = 0;
    unmappedBefore = kept.unmapped - source.unmapped();
    GedcomEnd = 0;
    RetCode = -1;
    return true;
}

long long GedcomLinePosition() {
    return source.position();
}

void ResumeGedcomAt(long long position, int32_t lineCount) {
    dropKept();
    if (!isOpen(GedcomFileNo)) return;
    const GedcomCharset cs = source.charset();
    unmappedBefore += source.unmapped();
    source.start(GedcomFileNo, position, cs);
    GedcomLineCount = lineCount;
    GedcomEnd = source.atEnd() ? -1 : 0;
}

long GedcomUnmappedChars() {
    return unmappedBefore + source.unmapped();
}

void ToMixedCase(const std::string& mode, std::string& text, int& position) {
    const bool name = mode == "NAME";
    if (name) position = 0;
    const size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos) return;
    bool firstOfWord = true;
    for (size_t i = 0; i <= last; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '.' || c == '?' || c == 21) {
            position = 0;
            firstOfWord = true;
            continue;
        }
        if (c != ' ') ++position;
        if (lowerLetter(c)) return; // text already in mixed case stays as it is
        if (upperLetter(c)) {
            if (!firstOfWord || (!name && position > 1)) text[i] = lowerOf(c);
            firstOfWord = false;
            continue;
        }
        firstOfWord = true;
    }
}

namespace {

// The two record numbers that start a line of the log, in columns of 6 and 8, into LineBuf.
void logLineStart(int record, int subRecord) {
    LineBuf.clear();
    for (const auto& [number, width] : {std::pair{record, 6}, std::pair{subRecord, 8}}) {
        // The number right-aligned in five columns (whole when longer), as RecNoText gives it.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, RecNoToLong(number, 1)).ptr;
        const size_t length = static_cast<size_t>(end - digits);
        const size_t at = LineBuf.size();
        if (length < 5) LineBuf.append(5 - length, ' ');
        LineBuf.append(digits, length);
        LineBuf.resize(at + static_cast<size_t>(width), ' ');
    }
}

} // namespace

void CountGedcomItem() {
    if (LastReply.size() == 1 && LastReply[0] == '\x1B') return;
    if (GedcomCountItem > 11) GedcomCountItem = 11;
    if (GedcomCountItem < 0) GedcomCountItem = 0;
    if (GedcomCounts.size() < 14) GedcomCounts.resize(14, 0);
    const int32_t n = ++GedcomCounts[static_cast<size_t>(GedcomCountItem)];
    if (GedcomCountItem >= 1 && GedcomCountItem <= 10) {
        laggingCounters |= 1u << GedcomCountItem;
        if (countersDue(n)) showLaggingCounters();
    } else if (GedcomCountItem == 11 && GedcomLogSkipped) {
        logLineStart(GedcomLogRecord, GedcomLogSubRecord);
        LineBuf.append(GedcomInLine, 0, 255);
        FlushLine();
        if (!GedcomLogNote.empty()) {
            LineBuf = std::string(14, ' ') + "(" + GedcomLogNote + ")";
            FlushLine();
        }
        if (LastReply != "\x1B") LastReply.clear();
    }
    if (GedcomCountItem == 11) GedcomLogNote.clear();
}

void LogGedcomNote(int record, int subRecord, const std::string& note) {
    if (!GedcomLogSkipped) return;
    logLineStart(record, subRecord);
    LineBuf += '(';
    LineBuf += note;
    LineBuf += ')';
    FlushLine();
    if (LastReply != "\x1B") LastReply.clear();
}

void ShowGedcomTotals() {
    showLaggingCounters();
    if (kv::frmQRKWUPgm.Loaded()) {
        kv::frmQRKWUPgm->ShowStats("GEDCOM", 11, " " + numText(GedcomIndiCount));
        kv::frmQRKWUPgm->ShowStats("GEDCOM", 12, " " + numText(GedcomFamCount));
        kv::frmQRKWUPgm->ShowStats("GEDCOM", 13, " " + numText(GedcomLineCount));
    }
    RefreshForms();
}

} // namespace kv
