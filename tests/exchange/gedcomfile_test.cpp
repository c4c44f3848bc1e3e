// The GEDCOM frame shared by export and import: the tag columns of the shipped table, the
// choice of dialect, the line forms of each dialect read back by the line reader, mixed
// case, the volume names, the write beside the chosen file, the empty volume, and the
// pointer work files.
#include "exchange/gedcom.h"
#include "exchange/gedcomfile.h"
#include "exchange/gedcomrules.h"
#include "exchange/gedcomslots.h"
#include "exchange/gedptr.h"

#include "base/msg.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/setupstore.h"
#include "support/layoutcheck.h"
#include "support/session.h"
#include "support/shipped.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

using namespace kv;

namespace {

class GedcomFrame : public ::testing::Test {
  protected:
    kvtest::Session s{true};
    void SetUp() override {
        kvtest::loadShippedDefinitions();
        kvtest::useDefaultSetup();
        TransferPath = WorkPath = s.startDir();
        s.msgs().log.clear();
    }
    void tags(int column, const std::string& mode = "EXPORT") {
        s.reply(numText(column));
        LoadGedcomTags(mode);
        ASSERT_EQ(RetCode, -1);
        s.msgs().log.clear();
    }
    // Opens OUT.GED for writing without the dialog, as a quiet next volume would.
    void openOut() {
        GedcomPath = s.startDir() + "OUT.GED";
        GedcomVolume = 0;
        OpenGedcomFile("WRITEQ");
        ASSERT_EQ(RetCode, -1);
    }
    void openIn(const std::string& name) {
        GedcomPath = s.startDir() + name;
        GedcomVolume = 0;
        OpenGedcomFile("READQ");
        ASSERT_EQ(RetCode, -1);
    }
};

TEST_F(GedcomFrame, ColumnsLoadTheirTagsAndFillers) {
    tags(4);
    EXPECT_EQ(GedcomTagTable[0], "..");
    EXPECT_EQ(GedcomTagTable[30], "IN");
    EXPECT_EQ(GedcomTagTable[35], ".."); // QRKV1 writes no birth event line
    EXPECT_EQ(GedcomTagTable[2], "");    // no code reaches slot 2
    EXPECT_FALSE(GedcomTagDefined(35));
    EXPECT_TRUE(GedcomTagDefined(36));

    tags(1);
    EXPECT_EQ(GedcomTagTable[0], "....");
    EXPECT_EQ(GedcomTagTable[31], "RIN"); // trimmed for the export
    EXPECT_EQ(GedcomTagTable[36], "....");
    EXPECT_EQ(GedcomTagTable[76], "_MRK");
    tags(1, "IMPORT");
    EXPECT_EQ(GedcomTagTable[31], "RIN "); // the import compares the whole width

    // Every code of every column has a tag that fits its width; QRKV1's tags are distinct.
    for (int column = 1; column <= 5; ++column) {
        tags(column);
        for (int slot = 1; slot <= GedcomSlots; ++slot)
            EXPECT_LE(GedcomTagTable[static_cast<size_t>(slot)].size(), column == 4 ? 2u : 4u);
    }
    tags(4);
    for (int a = 1; a <= GedcomSlots; ++a)
        for (int b = a + 1; b <= GedcomSlots; ++b) {
            if (!GedcomTagDefined(a) || !GedcomTagDefined(b)) continue;
            EXPECT_NE(GedcomTagTable[static_cast<size_t>(a)],
                      GedcomTagTable[static_cast<size_t>(b)])
                << "slots " << a << " and " << b;
        }
}

TEST_F(GedcomFrame, TheColumnQuestionAsksAgainUntilOneToFiveAndEscCancels) {
    s.reply("9");
    s.reply("X");
    s.reply("3");
    LoadGedcomTags("EXPORT");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(GedcomColumn, 3);
    EXPECT_EQ(s.takeShown(), (std::vector<std::string>{"GDCMM005", "GDCMM005", "GDCMM005"}));

    GedcomTagTable.assign(GedcomSlots + 1, "");
    s.reply("\x1B");
    LoadGedcomTags("EXPORT");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(GedcomTagTable[30], "");
}

TEST_F(GedcomFrame, TheUserColumnAsksForItsBehaviour) {
    const struct {
        const char* reply;
        int dialect;
    } cases[] = {{"2", PAFV21}, {"3", PAFV20}, {"4", QRKV2}, {"5", QRKV2},
                 {"1", LDSV55}, {"0", LDSV55}, {"Q", LDSV55}};
    for (const auto& c : cases) {
        GedcomColumn = 5;
        s.reply(c.reply);
        EXPECT_TRUE(ChooseGedcomDialect());
        EXPECT_EQ(GedcomDialect, c.dialect) << c.reply;
    }
    GedcomColumn = 2;
    EXPECT_TRUE(ChooseGedcomDialect());
    EXPECT_EQ(GedcomDialect, PAFV21);
    GedcomColumn = 5;
    s.reply("\x1B");
    EXPECT_FALSE(ChooseGedcomDialect());
}

TEST_F(GedcomFrame, EachDialectsLinesReadBackTheSame) {
    struct Line {
        int level;
        const char* xref;
        int code;
        const char* value;
    };
    const Line lines[] = {
        {0, "@I12@", 30, ""}, {1, "", 32, "John /Smith/"}, {1, "", 61, "@F3@*"}, {0, "", 140, ""}};
    const struct {
        int column;
        const char* expected; // the four lines written
    } cases[] = {
        {1, "0 @I12@ INDI \r\n1 NAME John /Smith/\r\n1 .... @F3@*\r\n0 TRLR \r\n"},
        {2, "0 @I12@ INDI \r\n1 NAME John /Smith/\r\n1 .... @F3@*\r\n0 TRLR \r\n"},
        {3, "0 @I12@INDI \r\n1 NAME John /Smith/\r\n1 .... @F3@*\r\n0 TRLR \r\n"},
        {4, "0@I12@IN \r\n1NA John /Smith/\r\n1FA @F3@*\r\n0TR \r\n"},
        {5, "0 @I12@INDI \r\n1 NAME John /Smith/\r\n1 FATH @F3@*\r\n0 TRLR \r\n"},
    };
    for (const auto& c : cases) {
        tags(c.column);
        GedcomDialect = c.column;
        openOut();
        for (const Line& l : lines) {
            GedcomOutLevel = l.level;
            WriteGedcomLine(l.code, l.xref, std::string(l.value));
        }
        closeAll();
        EXPECT_EQ(s.readFile("OUT.GED$"), c.expected) << "column " << c.column;
        EXPECT_EQ(GedcomLineCount, 4);
        EXPECT_EQ(GedcomIndiCount, 1);

        s.writeFile("IN.GED", c.expected);
        GedcomInTagWidth = c.column == 4 ? 2 : 4;
        openIn("IN.GED");
        ReadGedcomLine();
        EXPECT_EQ(GedcomInLevel, 0);
        EXPECT_EQ(GedcomInXref, 12);
        EXPECT_EQ(rtrim(GedcomInTag), rtrim(GedcomTagTable[30]));
        EXPECT_EQ(rtrim(GedcomInValue), "");
        ReadGedcomLine();
        EXPECT_EQ(GedcomInLevel, 1);
        EXPECT_EQ(GedcomInXref, 0);
        EXPECT_EQ(rtrim(GedcomInValue), "John /Smith/");
        ReadGedcomLine();
        EXPECT_EQ(GedcomInPointer, 3);
        EXPECT_EQ(GedcomInStatus, "*");
        ReadGedcomLine();
        EXPECT_EQ(rtrim(GedcomInTag), rtrim(GedcomTagTable[140]));
        EXPECT_EQ(GedcomEnd, -1) << "the last line ends the file";
        ReadGedcomLine();
        EXPECT_EQ(RetCode, 0);
        closeAll();
    }
}

TEST_F(GedcomFrame, TheReaderSkipsAByteOrderMarkAndReadsLargeNumbersAsNone) {
    tags(1, "IMPORT");
    s.writeFile("IN.GED", "\xEF\xBB\xBF"
                          "0 HEAD\r\n1 CHIL @I1234567@\n2 XY\r\n");
    openIn("IN.GED");
    ReadGedcomLine();
    EXPECT_EQ(GedcomInLevel, 0);
    EXPECT_EQ(GedcomInTag, "HEAD");
    ReadGedcomLine();
    EXPECT_EQ(GedcomInTag, "CHIL");
    EXPECT_EQ(GedcomInPointer, 0);
    ReadGedcomLine();
    EXPECT_EQ(GedcomInLevel, 2);
    EXPECT_EQ(GedcomInTag, "XY  ");
}

TEST_F(GedcomFrame, ASecondReadingFromKeptLinesReadsAsTheFileDoes) {
    tags(1, "IMPORT");
    GedcomInValueWidth = 0;
    // Line ends of three kinds, a blank line, accents in UTF-8, a character without a
    // Windows-1252 form, pointers with a status, a calendar escape, no line end at the end.
    s.writeFile("IN.GED", "0 HEAD\r\n1 CHAR UTF-8\n0 @I1@ INDI\r\n1 NAME Jos\xC3\xA9 /M\xC3\xBCller/\r"
                          "1 FAMC @F1@*\n\n2 DATE @#DJULIAN@ 1 JAN 1700\r\n1 NOTE \xE2\x82\xAC \xE2\x98\x83\n"
                          "0 @F1@ FAM\n1 CHIL @I1@\n0 TRLR");
    struct Line {
        std::string text, tag, value, xref, pointer;
        int level, count;
        long unmapped;
        bool last;
    };
    auto readAll = [&](int from) {
        std::vector<Line> out;
        for (int n = 1; n < 100; ++n) {
            ReadGedcomLine();
            if (RetCode == 0) break;
            if (n >= from)
                out.push_back({GedcomInLine, GedcomInTag, GedcomInValue, GedcomInXrefText,
                               GedcomInPointerText, GedcomInLevel, GedcomLineCount,
                               GedcomUnmappedChars(), GedcomEnd != 0});
        }
        return out;
    };
    auto same = [](const std::vector<Line>& a, const std::vector<Line>& b, const std::string& why) {
        ASSERT_EQ(a.size(), b.size()) << why;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].text, b[i].text) << why << " line " << i;
            EXPECT_EQ(a[i].tag + "|" + a[i].value + "|" + a[i].xref + "|" + a[i].pointer,
                      b[i].tag + "|" + b[i].value + "|" + b[i].xref + "|" + b[i].pointer)
                << why << " line " << i;
            EXPECT_EQ(a[i].level, b[i].level) << why << " line " << i;
            EXPECT_EQ(a[i].count, b[i].count) << why << " line " << i;
            EXPECT_EQ(a[i].last, b[i].last) << why << " line " << i;
        }
    };
    // What a reading of the file from the third line gives, as pass 2 reads it.
    openIn("IN.GED");
    const std::vector<Line> plain = readAll(3);
    closeAll();
    ASSERT_EQ(plain.size(), 9u);
    EXPECT_EQ(plain.back().unmapped, 1);

    // Kept from the line in hand (the third), whole or up to a limit past which the second
    // reading reads on in the file, then read again.
    for (size_t limit : {size_t{64} << 20, size_t{40}, size_t{0}}) {
        const std::string why = "limit " + std::to_string(limit);
        SetGedcomKeepLimit(limit);
        openIn("IN.GED");
        ReadGedcomLine();
        ReadGedcomLine();
        ReadGedcomLine();
        ASSERT_EQ(GedcomInTag, "INDI");
        KeepGedcomLines(true);
        std::vector<Line> first = readAll(1);
        first.insert(first.begin(), plain.front());
        same(first, plain, why + ", first reading");
        ASSERT_TRUE(ReplayKeptGedcomLines()) << why;
        const std::vector<Line> again = readAll(1);
        same(again, plain, why + ", second reading");
        EXPECT_EQ(GedcomUnmappedChars(), 1) << why;
        closeAll();
    }
    // Nothing kept: the reading goes on from the file.
    SetGedcomKeepLimit(size_t{64} << 20);
    openIn("IN.GED");
    ReadGedcomLine();
    EXPECT_FALSE(ReplayKeptGedcomLines());
    ReadGedcomLine();
    EXPECT_EQ(GedcomInTag, "CHAR");
}

TEST_F(GedcomFrame, MixedCase) {
    const struct {
        const char* mode;
        const char* in;
        const char* out;
    } cases[] = {
        {"NAME", "JOHN HENRY", "John Henry"},
        {"NAME", "SMITH-JONES", "Smith-Jones"},
        {"NAME", "O'BRIEN", "O'Brien"},
        {"NAME", "MACDONALD", "Macdonald"},
        {"NAME", "McDONALD", "McDONALD"},
        {"NAME", "M\xDCLLER", "M\xFCller"}, // MÜLLER: accented capitals are letters too
        {"NAME", "\xC9MILE", "\xC9mile"},   // ÉMILE
        {"TEXT", "THE FAMILY CAME IN 1850. THEY SETTLED", "The family came in 1850. They settled"},
        {"NAME", "   ", "   "},
    };
    for (const auto& c : cases) {
        std::string t = c.in;
        int pos = 0;
        ToMixedCase(c.mode, t, pos);
        EXPECT_EQ(t, c.out) << c.in;
    }
    // A text goes on over its lines through the sentence position.
    std::string first = "THE FAMILY CAME IN 1850. THEY SETTLED", next = "NEAR THE RIVER.";
    int pos = 0;
    ToMixedCase("TEXT", first, pos);
    ToMixedCase("TEXT", next, pos);
    EXPECT_EQ(next, "near the river.");
}

TEST_F(GedcomFrame, VolumesTakeTheExtensionFromTheFileNameOnly) {
    const struct {
        const char* first;
        int volume;
        const char* path;
    } cases[] = {
        {"C:\\j.smith\\family.ged", 0, "C:\\j.smith\\family.ged"},
        {"C:\\j.smith\\family.ged", 1, "C:\\j.smith\\family.G00"},
        {"C:\\.local\\FAMILY.TXT", 2, "C:\\.local\\FAMILY.G01"},
        {"C:\\j.smith\\FAMILY", 1, "C:\\j.smith\\FAMILY.G00"},
        {"C:\\A\\F.GED", 101, "C:\\A\\F.G100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gedcomVolumePath(c.first, c.volume), c.path);
}

TEST_F(GedcomFrame, AQuietReopenOpensTheFileChosen) {
    s.writeFile("family.txt", "0 HEAD\r\n0 TRLR\r\n");
    headless::expectModal("frmQRKWFile", [](Form&) {
        frmQRKWFile->txtFileName.setText("FAMILY.TXT"); // pasted: typing adds .GED
        headless::click(frmQRKWFile->cmdButton[0]);
    });
    OpenGedcomFile("READ");
    ASSERT_EQ(RetCode, -1);
    ReadGedcomLine();
    OpenGedcomFile("READQ");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(ucase(GedcomPath), ucase(s.startDir() + "FAMILY.TXT"));
    EXPECT_EQ(GedcomLineCount, 0);
}

TEST_F(GedcomFrame, AQuietReadOfAnEmptyFileEndsWithTheMessage) {
    s.writeFile("EMPTY.GED", "");
    GedcomPath = s.startDir() + "EMPTY.GED";
    s.reply("\r");
    OpenGedcomFile("READQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(GedcomEnd, -1);
    EXPECT_EQ(s.takeShown(), std::vector<std::string>{"GDCMM041"});
}

TEST_F(GedcomFrame, AnExistingFileIsReplacedOnlyWhenCommitted) {
    tags(1);
    GedcomDialect = LDSV55;
    s.writeFile("OUT.GED", "earlier");
    GedcomPath = s.startDir() + "OUT.GED";
    s.reply("N");
    OpenGedcomFile("WRITEQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), std::vector<std::string>{"GDCMM055"});

    s.reply("Y");
    OpenGedcomFile("WRITEQ");
    ASSERT_EQ(RetCode, -1);
    WriteGedcomLine(1, "", "");
    EXPECT_EQ(s.readFile("OUT.GED"), "earlier") << "nothing is replaced while writing";
    DiscardGedcomFile();
    EXPECT_EQ(s.readFile("OUT.GED"), "earlier");
    EXPECT_FALSE(s.exists("OUT.GED$"));

    s.reply("Y");
    OpenGedcomFile("WRITEQ");
    WriteGedcomLine(1, "", "");
    EXPECT_TRUE(CommitGedcomFile());
    EXPECT_EQ(s.readFile("OUT.GED"), "0 HEAD \r\n");
}

TEST_F(GedcomFrame, AFailedWriteEndsTheFileAndIsShown) {
    tags(1);
    GedcomDialect = LDSV55;
    GedcomPath = s.startDir() + "OUT.GED";
    OpenGedcomFile("WRITEQ");
    ASSERT_EQ(RetCode, -1);
    injectWriteFault(1, 57);
    s.reply("\r");
    WriteGedcomLine(1, "", "");
    EXPECT_EQ(GedcomEnd, -1);
    EXPECT_EQ(s.takeShown(), std::vector<std::string>{"GDCMM042"});
    EXPECT_EQ(GedcomLineCount, 0);
}

TEST_F(GedcomFrame, DiskFullGoesOnInTheNextVolumeOnlyOnARemovableDisk) {
    tags(1);
    GedcomDialect = LDSV55;
    // On a fixed drive the full disk ends the file.
    GedcomPath = s.startDir() + "FIXED.GED";
    OpenGedcomFile("WRITEQ");
    ASSERT_EQ(RetCode, -1);
    injectWriteFault(1, 61);
    s.reply("\r");
    WriteGedcomLine(1, "", "");
    EXPECT_EQ(s.takeShown(), std::vector<std::string>{"GDCMM042"});
    EXPECT_EQ(GedcomEnd, -1);
    EXPECT_EQ(GedcomVolume, 0);
    DiscardGedcomFile();
    EXPECT_FALSE(s.exists("FIXED.G00"));
    EXPECT_FALSE(s.exists("FIXED.G00$"));

    // A transfer drive A or B makes the volumes removable: the user is asked for a disk.
    CurSetup.TransferDrive = "A";
    GedcomPath = s.startDir() + "OUT.GED";
    s.reply("\r"); // the disk for volume 0 is in
    OpenGedcomFile("WRITEQ");
    ASSERT_EQ(RetCode, -1);
    injectWriteFault(1, 61);
    s.reply("\r"); // the full disk
    s.reply("\r"); // the next disk is in
    WriteGedcomLine(1, "", "");
    EXPECT_EQ(s.takeShown(), (std::vector<std::string>{"GDCMM043", "GDCMM042", "GDCMM043"}));
    EXPECT_EQ(GedcomEnd, 0);
    EXPECT_EQ(GedcomVolume, 1);
    EXPECT_TRUE(CommitGedcomFile());
    EXPECT_EQ(s.readFile("OUT.G00"), "0 HEAD \r\n");
    EXPECT_EQ(s.readFile("OUT.GED"), "");
}

TEST_F(GedcomFrame, PointerFilesAreMadeNewAndAFailedOpenCanBeLeft) {
    s.writeFile("QK$PTR1", std::string(40, 'x'));
    OpenPtrFiles("OPEN");
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(lof(PtrPersonFileNo), 0);
    GedPersonLinks p;
    p.PersonId = 40000 - 65535; // a stored record number
    p.FirstChild = 7;
    p.Sex = "F";
    putPersonLinks(3, p);
    EXPECT_EQ(lof(PtrPersonFileNo), 60);
    EXPECT_EQ(getPersonLinks(3).FirstChild, 7);
    EXPECT_EQ(getPersonLinks(3).Sex, "F");
    closeAll();
    OpenPtrFiles("DELETE");
    EXPECT_FALSE(s.exists("QK$PTR1"));
    OpenPtrFiles("DELETE"); // nothing there: nothing shown
    EXPECT_TRUE(s.takeShown().empty());

    // The second file cannot be made: the retry finds the first one closed again.
    std::filesystem::create_directory(s.start() + "/QK$PTR2");
    s.reply("R");
    s.reply("\x1B");
    OpenPtrFiles("OPEN");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), (std::vector<std::string>{"XXXXM030", "XXXXM030"}));
    EXPECT_FALSE(isOpen(PtrPersonFileNo));
}

TEST_F(GedcomFrame, PointerRecordsReadBackAsTheFileHoldsThem) {
    OpenPtrFiles("OPEN");
    ASSERT_EQ(RetCode, -1);
    GedPersonLinks p;
    p.FirstChild = 7;
    p.Sex = "MX"; // wider than its field
    putPersonLinks(2, p);
    EXPECT_EQ(getPersonLinks(2).Sex, "M");
    EXPECT_EQ(getPersonLinks(2).FirstChild, 7);
    EXPECT_EQ(getPersonLinks(5).FirstChild, 0); // past the end
    // The whole file written at once: once forgotten, the reads take the new records.
    GedPersonLinks q;
    q.FirstChild = 9;
    putBytes(PtrPersonFileNo, 1, encodeGedPersonLinks(q) + encodeGedPersonLinks(q));
    ForgetPtrRecords();
    EXPECT_EQ(getPersonLinks(2).FirstChild, 9);
    EXPECT_EQ(getPersonLinks(5).FirstChild, 0);
    // Made new: nothing of the earlier files is read back.
    OpenPtrFiles("OPEN");
    EXPECT_EQ(getPersonLinks(2).FirstChild, 0);
    closeAll();
    OpenPtrFiles("DELETE");
}

TEST_F(GedcomFrame, DateMarksReadInEveryForm) {
    const struct {
        const char* value;
        char mark;
    } cases[] = {{"?", '?'}, {"!", '!'}, {" ? ", '?'}, {"0", '?'},
                 {"3", '!'}, {"1", ' '}, {"2", ' '},   {"", ' '}};
    for (const auto& c : cases)
        EXPECT_EQ(dateMarkOf(c.value), c.mark) << c.value;
}

} // namespace

TEST(GedcomPointerFiles, RecordTablesKeepTheirFieldsBothWays) {
    kvtest::expectRoundTrip(GedPersonLinksLayout, "GedPersonLinks");
    kvtest::expectRoundTrip(GedFamilyLinksLayout, "GedFamilyLinks");
}

TEST(GedcomTagSlots, EveryCodeOfTheTableHasOneSlotOfItsOwn) {
    std::set<std::string> table;
    std::istringstream in(kvtest::sourceFile("data/tables/GEDCOM.tbl"));
    for (std::string line; std::getline(in, line);)
        if (line.size() >= 4 && line[0] != '#' && line[0] != '!') table.insert(line.substr(0, 4));
    std::set<std::string> named;
    std::set<int> slots;
    for (const auto& [code, slot] : GedcomCodeSlots) {
        named.insert(code);
        EXPECT_TRUE(slots.insert(slot).second) << code << " shares slot " << slot;
        EXPECT_TRUE(slot >= 1 && slot <= GedcomSlots) << code;
        for (int fixed : {SlotGedc, SlotVers, SlotForm, SlotChar, SlotEndType, SlotConc})
            EXPECT_NE(slot, fixed) << code << " takes a slot no code fills";
    }
    EXPECT_EQ(named, table);
}
