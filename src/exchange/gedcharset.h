// Character sets of GEDCOM files read into the family file's Windows-1252: UTF-8 with or
// without a byte-order mark, UTF-16 in either byte order, ANSEL and ANSI (Windows-1252, and
// ASCII as its subset). GedcomLineSource reads a file in large blocks, splits it into lines
// at LF, CR LF or CR, and hands out each line converted; a character that Windows-1252 has
// no form for becomes "?" and is counted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

enum class GedcomCharset { Ansi, Utf8, Utf16LE, Utf16BE, Ansel };

// The character set a CHAR value names ("ANSEL", "UTF-8", "UNICODE", "ANSI", "ASCII"...);
// known is false for a name that is read as ANSI because we do not know it.
GedcomCharset charsetFromName(std::string_view value, bool& known);

// The character set of a file from its first bytes: a byte-order mark (its length goes to
// markLen) or the UTF-16 form of the header's "0"; else the value of the header's CHAR
// line; else UTF-8 when the bytes are valid UTF-8 with at least one multi-byte character,
// and ANSI otherwise.
GedcomCharset detectGedcomCharset(std::string_view head, size_t& markLen);

// Converts text of an 8-bit or UTF-8 character set (a line without its line end) to
// Windows-1252; adds the characters that had no form to unmapped.
std::string gedcomTextToCp1252(GedcomCharset cs, std::string_view bytes, long& unmapped);
// The same into out, whose room is kept from line to line.
void gedcomTextToCp1252(GedcomCharset cs, std::string_view bytes, long& unmapped, std::string& out);

// Reads the lines of an open GEDCOM file through the file layer.
class GedcomLineSource {
  public:
    // Starts at byte position pos (from 1) of file number fn. At position 1 the character
    // set is detected and a byte-order mark skipped; a later position (a resume point)
    // keeps the character set given. The count of unmapped characters starts at 0.
    void start(int fn, long long pos = 1, GedcomCharset cs = GedcomCharset::Ansi);
    // The next line in Windows-1252, false at the end of the file.
    bool next(std::string& line);
    // Byte position (from 1) of the next line.
    long long position() const { return bufPos_ + static_cast<long long>(cur_) + 1; }
    bool atEnd() const;
    GedcomCharset charset() const { return cs_; }
    // Characters without a Windows-1252 form met so far (they were read as "?").
    long unmapped() const { return unmapped_; }

  private:
    bool fill(); // appends the next block; false at the end of the file
    bool wide() const { return cs_ == GedcomCharset::Utf16LE || cs_ == GedcomCharset::Utf16BE; }
    uint32_t unitAt(size_t i) const;

    int fn_ = 0;
    GedcomCharset cs_ = GedcomCharset::Ansi;
    std::string buf_;      // raw bytes from file offset bufPos_ (from 0)
    long long bufPos_ = 0; // file offset of buf_[0]
    size_t cur_ = 0;       // next unread byte of buf_
    long long size_ = 0;   // file length
    long unmapped_ = 0;
};

} // namespace kv
