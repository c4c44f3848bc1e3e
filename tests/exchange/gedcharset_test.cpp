// GEDCOM character sets and line ends read into Windows-1252 lines.
#include "exchange/gedcharset.h"

#include "platform/files.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kv;

namespace {

std::string utf16(const std::u16string& s, bool little, bool mark) {
    std::string out;
    auto unit = [&](char16_t u) {
        char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out += little ? lo : hi;
        out += little ? hi : lo;
    };
    if (mark) unit(0xFEFF);
    for (char16_t u : s)
        unit(u);
    return out;
}

std::vector<std::string> readLines(kvtest::Session& s, const std::string& bytes, GedcomCharset& cs,
                                   long& unmapped) {
    s.writeFile("T.GED", bytes);
    openFile(s.startDir() + "T.GED", OpenMode::Binary, 3, Access::Read);
    GedcomLineSource src;
    src.start(3);
    std::vector<std::string> lines;
    std::string line;
    while (src.next(line))
        lines.push_back(line);
    cs = src.charset();
    unmapped = src.unmapped();
    closeFile(3);
    return lines;
}

} // namespace

TEST(GedCharset, EncodingsAndLineEnds) {
    kvtest::Session s;
    // The name Jos\xE9 M\xFCller in Windows-1252, and \u0141ukasz, which it cannot hold.
    const std::string want1252 = "1 NAME Jos\xE9 /M\xFCller/";
    const std::u16string text16 = u"0 HEAD\r\n1 CHAR UNICODE\r\n1 NAME Jos\u00E9 /M\u00FCller/\r\n"
                                  u"1 NAME \u0141ukasz\r\n0 TRLR\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        GedcomCharset cs;
    };
    const std::string utf8Body =
        "1 NAME Jos\xC3\xA9 /M\xC3\xBCller/\n1 NAME \xC5\x81ukasz\n0 TRLR\n";
    const Case cases[] = {
        {"UTF-8 with mark, LF",
         "\xEF\xBB\xBF"
         "0 HEAD\n1 CHAR UTF-8\n" +
             utf8Body,
         GedcomCharset::Utf8},
        {"UTF-8 declared, no mark", "0 HEAD\n1 CHAR UTF-8\n" + utf8Body, GedcomCharset::Utf8},
        {"UTF-8 undeclared", "0 HEAD\n1 SOUR X\n" + utf8Body, GedcomCharset::Utf8},
        {"UTF-8 combining marks, CR LF",
         "0 HEAD\r\n1 CHAR UTF-8\r\n1 NAME Jose\xCC\x81 /Mu\xCC\x88ller/\r\n"
         "1 NAME L\xCC\xB8ukasz\r\n0 TRLR\r\n",
         GedcomCharset::Utf8},
        {"ANSEL, CR",
         "0 HEAD\r1 CHAR ANSEL\r1 NAME Jos\xE2"
         "e /M\xE8uller/\r1 NAME \xA1ukasz\r0 TRLR\r",
         GedcomCharset::Ansel},
        {"ANSI, CR LF", "0 HEAD\r\n1 CHAR ANSI\r\n" + want1252 + "\r\n1 NAME ?ukasz\r\n0 TRLR\r\n",
         GedcomCharset::Ansi},
        {"UTF-16 LE with mark", utf16(text16, true, true), GedcomCharset::Utf16LE},
        {"UTF-16 BE with mark", utf16(text16, false, true), GedcomCharset::Utf16BE},
        {"UTF-16 LE without mark", utf16(text16, true, false), GedcomCharset::Utf16LE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GedcomCharset cs;
        long unmapped = 0;
        auto lines = readLines(s, c.bytes, cs, unmapped);
        EXPECT_EQ(cs, c.cs);
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], "0 HEAD");
        EXPECT_EQ(lines[2], want1252);
        EXPECT_EQ(lines[3], "1 NAME ?ukasz");
        EXPECT_EQ(lines[4], "0 TRLR");
        // The ANSI file holds a real question mark, which is no loss.
        EXPECT_EQ(unmapped, c.cs == GedcomCharset::Ansi ? 0 : 1);
    }
}

TEST(GedCharset, BlocksResumeAndOddEnds) {
    kvtest::Session s;
    // Lines across the reader's blocks, a CR LF split between two blocks, an empty line,
    // and a last line without a line end.
    std::string bytes = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    std::vector<std::string> want = {"0 HEAD", "1 CHAR UTF-8"};
    while (bytes.size() < 65536 - 60) {
        std::string l = "1 NOTE caf\xC3\xA9 " + std::to_string(bytes.size());
        want.push_back("1 NOTE caf\xE9 " + std::to_string(bytes.size()));
        bytes += l + "\r\n";
    }
    std::string pad(65536 - bytes.size() - 1 - 7, 'x');
    bytes += "2 CONC " + pad + "\r\n"; // the CR is the last byte of the first block
    want.push_back("2 CONC " + pad);
    bytes += "\n0 TRLR";
    want.push_back("");
    want.push_back("0 TRLR");
    GedcomCharset cs;
    long unmapped;
    EXPECT_EQ(readLines(s, bytes, cs, unmapped), want);

    // A resume point: the position after a line starts the next read there.
    s.writeFile("R.GED", "\xEF\xBB\xBF"
                         "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \xC3\xA9mile\n");
    openFile(s.startDir() + "R.GED", OpenMode::Binary, 3, Access::Read);
    GedcomLineSource src;
    src.start(3);
    std::string line;
    src.next(line);
    src.next(line);
    long long resume = src.position();
    EXPECT_EQ(resume, 3 + 7 + 13 + 1);
    GedcomLineSource again;
    again.start(3, resume, src.charset());
    ASSERT_TRUE(again.next(line));
    EXPECT_EQ(line, "0 @I1@ INDI");
    ASSERT_TRUE(again.next(line));
    EXPECT_EQ(line, "1 NAME \xE9mile");
    EXPECT_FALSE(again.next(line));
    closeFile(3);
}

TEST(GedCharset, LineEndsAndLettersAtEveryPlaceOfAWord) {
    // The reader looks at eight bytes at a time: a line end, a tab or a UTF-8 letter at
    // each place of a word, after any length of plain text, must come out as it does
    // byte by byte.
    kvtest::Session s;
    std::string bytes = "0 HEAD\n1 CHAR UTF-8\n";
    std::vector<std::string> want = {"0 HEAD", "1 CHAR UTF-8"};
    const char* ends[] = {"\r\n", "\n", "\r"};
    struct Middle {
        const char* in;
        const char* out;
    };
    const Middle middles[] = {{"", ""},
                              {"\t", "\t"},
                              {"\xC3\xA9", "\xE9"},
                              {"\x0E\x1F", "\x0E\x1F"},
                              {"\t\x0E", "\t\x0E"}};
    int n = 0;
    for (int before = 0; before < 18; ++before)
        for (const auto& m : middles)
            for (int after : {0, 1, 7, 9}) {
                const std::string head = "1 NOTE" + std::string(static_cast<size_t>(before), 'a');
                const std::string tail(static_cast<size_t>(after), 'z');
                bytes += head + m.in + tail + ends[n++ % 3];
                want.push_back(head + m.out + tail);
            }
    bytes += "0 TRLR";
    want.push_back("0 TRLR");
    GedcomCharset cs;
    long unmapped = 0;
    EXPECT_EQ(readLines(s, bytes, cs, unmapped), want);
    EXPECT_EQ(cs, GedcomCharset::Utf8);
    EXPECT_EQ(unmapped, 0);
}

TEST(GedCharset, CharsetNames) {
    struct Case {
        const char* value;
        GedcomCharset cs;
        bool known;
    };
    const Case cases[] = {
        {"ANSEL", GedcomCharset::Ansel, true}, {"UTF-8", GedcomCharset::Utf8, true},
        {"utf-8 ", GedcomCharset::Utf8, true}, {"UNICODE", GedcomCharset::Utf16LE, true},
        {"ANSI", GedcomCharset::Ansi, true},   {"ASCII", GedcomCharset::Ansi, true},
        {"IBMPC", GedcomCharset::Ansi, false}, {"", GedcomCharset::Ansi, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        bool known = !c.known;
        EXPECT_EQ(charsetFromName(c.value, known), c.cs);
        EXPECT_EQ(known, c.known);
    }
}
