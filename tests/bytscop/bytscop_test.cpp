// The file display form driven as a user drives it: locating a file by folder, type, pattern
// and typed path, paging through it, offsets typed in decimal and hexadecimal, the message
// frame and its RETURN, and the window's place kept between runs.
#include "bytscop/frmBYSCMAIN.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/settings.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Bytes 0, 1, 2 ... 255, 0, 1 ...: every byte shows its own offset modulo 256.
std::string counting(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i & 0xFF);
    return s;
}

// Eight decimal digits with leading zeros.
std::string dec8(long long v) {
    return std::to_string(100000000 + v).substr(1);
}

int bytesIn(const std::string& hexLine) {
    return static_cast<int>(
               std::count_if(hexLine.begin(), hexLine.end(), [](char c) { return c != ' '; })) /
           2;
}

class Bytscop : public ::testing::Test {
  protected:
    forms::frmBYSCMAIN& form() { return *frmBYSCMAIN; }
    void start() { frmBYSCMAIN.Show(); }
    void view(const std::string& name) {
        headless::pick(form().flbFILE, name);
        headless::click(form().cmdOPEN);
    }
    // Selects the box's text and types over it, as a user does.
    template <class Box> void retype(Box& box, const std::string& text) {
        headless::focus(box);
        box.setSelStart(0);
        box.setSelLength(static_cast<int>(box.Text().size()));
        headless::type(text);
    }
    int lines() { return form().decLOFST.ListCount(); }
    int lastLineBytes() { return bytesIn(form().hexLINES.List(lines() - 1)); }
    std::string message() {
        return form().frameMESSAGE.Visible() ? form().ERRMessage.Caption() : "";
    }

    kvtest::Session s;
};

TEST_F(Bytscop, PagesArePlacedInsideTheFile) {
    struct Case {
        const char* name;
        size_t size;
        std::vector<std::string> buttons;
        long long offset;
        int lines, lastBytes;
    } cases[] = {
        {"first page of a short file", 100, {}, 0, 7, 4},
        {"PGDN past a short file stays", 100, {"PGDN"}, 0, 7, 4},
        {"BOTTOM of a short file", 100, {"BOTTOM"}, 0, 7, 4},
        {"PGDN to the second page", 512, {"PGDN"}, 256, 16, 16},
        {"PGDN at the last page stays", 512, {"PGDN", "PGDN"}, 256, 16, 16},
        {"BOTTOM to the last boundary", 1000, {"BOTTOM"}, 768, 15, 8},
        {"PGUP from the bottom", 1000, {"BOTTOM", "PGUP"}, 512, 16, 16},
        {"PGUP stops at the top", 1000, {"PGDN", "PGUP", "PGUP"}, 0, 16, 16},
        {"TOP after BOTTOM", 1000, {"BOTTOM", "TOP"}, 0, 16, 16},
        {"a file of one byte", 1, {"BOTTOM"}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.writeFile("DATA.BIN", counting(c.size));
        start();
        view("DATA.BIN");
        for (const std::string& b : c.buttons) {
            CommandButton& button = b == "PGDN"     ? form().cmdPGDN
                                    : b == "PGUP"   ? form().cmdPGUP
                                    : b == "BOTTOM" ? form().cmdBOTTOM
                                                    : form().cmdTOP;
            headless::click(button);
        }
        EXPECT_EQ(form().viewOffset(), c.offset);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(lastLineBytes(), c.lastBytes);
        EXPECT_EQ(form().decLOFST.List(0), dec8(c.offset));
        headless::click(form().cmdEND);
        EXPECT_FALSE(frmBYSCMAIN.Loaded());
    }
}

TEST_F(Bytscop, LinesShowOffsetsHexPairsAndCharacters) {
    s.writeFile("ALL.BIN", counting(256));
    start();
    view("ALL.BIN");
    auto& f = form();
    ASSERT_EQ(lines(), 16);
    EXPECT_EQ(f.decLOFST.List(0), "00000000");
    EXPECT_EQ(f.hexLOFST.List(0), "000000");
    EXPECT_EQ(f.hexLINES.List(0), "00010203 04050607 08090A0B 0C0D0E0F");
    EXPECT_EQ(f.chrLINES.List(0), "................");
    EXPECT_EQ(f.decLOFST.List(15), "00000240");
    EXPECT_EQ(f.hexLOFST.List(15), "0000F0");
    EXPECT_EQ(f.chrLINES.List(2), " !\"#$%&'()*+,-./");
    // Byte 127 is a control code; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are not Windows-1252.
    EXPECT_EQ(f.chrLINES.List(7), "pqrstuvwxyz{|}~.");
    EXPECT_EQ(f.chrLINES.List(8), "\x80.\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C.\x8E.");
    EXPECT_EQ(f.chrLINES.List(9), ".\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C.\x9E\x9F");
    EXPECT_EQ(f.chrLINES.List(15),
              "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF");
    EXPECT_EQ(f.numOFFSET.Text(), "       0");
    EXPECT_EQ(f.hexOFFSET.Text(), "0     ");
    EXPECT_EQ(f.txtFileLEN.Caption(), "256");
}

TEST_F(Bytscop, FilesAbove16MBShowTheirFirst16MB) {
    // Sparse: the file takes no room on disk.
    s.writeFile("BIG.BIN", "head");
    fs::resize_file(fs::path(s.start()) / "BIG.BIN", 20000000);
    start();
    view("BIG.BIN");
    auto& f = form();
    EXPECT_EQ(message(), "File is larger than 16 MB: only the first 16 MB are shown");
    EXPECT_EQ(lines(), 16) << "the first page is shown under the message";
    EXPECT_FALSE(f.frameFILEVIEW.Enabled());
    headless::click(f.cmdClrMSG);
    EXPECT_EQ(message(), "");
    headless::click(f.cmdBOTTOM);
    EXPECT_EQ(f.viewOffset(), 16776960);
    EXPECT_EQ(f.decLOFST.List(0), "16776960");
    EXPECT_EQ(f.hexLOFST.List(15), "FFFFF0");
    EXPECT_EQ(lastLineBytes(), 16);
    EXPECT_EQ(f.hexOFFSET.Text(), "FFFF00");
    headless::click(f.cmdPGDN);
    EXPECT_EQ(f.viewOffset(), 16776960);
}

TEST_F(Bytscop, DecimalOffsetsSeekToAnEvenOffset) {
    s.writeFile("DATA.BIN", counting(1000));
    start();
    view("DATA.BIN");
    auto& f = form();
    struct Case {
        const char* typed;
        long long shown;
    } cases[] = {{"17", 16}, {"15", 0}, {"300", 300}, {"999", 768}, {"40.6", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(f.numOFFSET, c.typed);
        headless::click(f.cmdSEEK);
        EXPECT_EQ(f.viewOffset(), c.shown);
        EXPECT_EQ(f.decLOFST.List(0), dec8(c.shown));
    }
    // Leaving the box makes an odd offset even in both boxes.
    retype(f.numOFFSET, "301");
    EXPECT_EQ(f.hexOFFSET.Text(), "12D");
    headless::focus(f.cmdTOP);
    EXPECT_EQ(f.numOFFSET.Text(), " 300");
    EXPECT_EQ(f.hexOFFSET.Text(), "12C");
    // Tabbing through the boxes without typing keeps the offset.
    headless::focus(f.numOFFSET);
    headless::pressKey(vbKeyTab);
    headless::pressKey(vbKeyTab);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(f.numOFFSET.Text(), " 300");
    EXPECT_EQ(f.hexOFFSET.Text(), "12C");
    headless::click(f.cmdSEEK);
    EXPECT_EQ(f.viewOffset(), 300);
}

TEST_F(Bytscop, HexOffsetsSetTheDecimalBox) {
    s.writeFile("DATA.BIN", counting(1000));
    start();
    view("DATA.BIN");
    auto& f = form();
    retype(f.hexOFFSET, "12c");
    EXPECT_EQ(f.numOFFSET.Text(), " 300");
    headless::click(f.cmdSEEK);
    EXPECT_EQ(f.viewOffset(), 300);
    EXPECT_EQ(f.hexLOFST.List(0), "00012C");
}

TEST_F(Bytscop, BadOffsetsAreShownAndRETURNSelectsTheBadCharacter) {
    s.writeFile("DATA.BIN", counting(1000));
    struct Case {
        bool hex;
        const char* typed;
        const char* text;
        const char* selected;
        long long offset;
    } cases[] = {
        {true, "1G", "Bad Hex OFFSET", "G", 1},
        {true, "1000000", "Hex offset must be less than FFFFFF", "0", 0x100000},
        {false, "12x", "Only characters 0-9 for Decimal OFFSET", "x", 12},
        {false, "-", "Only characters 0-9 for Decimal OFFSET", "-", 0},
        {false, "16777216", "Offset must be less than 16,777,216", "6", 1677721},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        start();
        view("DATA.BIN");
        auto& f = form();
        TextBox& box = c.hex ? f.hexOFFSET : f.numOFFSET;
        retype(box, c.typed);
        EXPECT_EQ(message(), c.text);
        EXPECT_EQ(f.viewOffset(), c.offset);
        EXPECT_FALSE(f.frameFILEVIEW.Enabled());
        EXPECT_FALSE(f.frameMAINCMDS.Enabled());
        EXPECT_EQ(f.Height(), 1215 + 4695 + 735 + 500);
        EXPECT_EQ(f.frameMESSAGE.Top(), 1215 + 4695);
        EXPECT_EQ(box.Text(), c.typed) << "the box keeps what was typed for the correction";
        // RETURN by Enter: the key's release reaches the box and shows nothing again.
        ASSERT_EQ(f.ActiveControl(), &f.cmdClrMSG);
        headless::pressKey(vbKeyReturn);
        EXPECT_EQ(message(), "");
        EXPECT_EQ(f.Height(), 1215 + 4695 + 500);
        EXPECT_TRUE(f.frameFILEVIEW.Enabled());
        EXPECT_EQ(f.ActiveControl(), &box);
        EXPECT_EQ(box.SelText(), c.selected);
        headless::click(f.cmdEND);
    }
}

TEST_F(Bytscop, ASelectedLineStartsTheNextPage) {
    s.writeFile("DATA.BIN", counting(1000));
    start();
    view("DATA.BIN");
    auto& f = form();
    headless::pick(f.chrLINES, 3);
    for (ListBox* l : {&f.decLOFST, &f.hexLOFST, &f.hexLINES})
        EXPECT_EQ(l->ListIndex(), 3) << l->Name();
    headless::click(f.cmdPGDN);
    EXPECT_EQ(f.viewOffset(), 48);
    for (ListBox* l : {&f.decLOFST, &f.chrLINES, &f.hexLOFST, &f.hexLINES})
        EXPECT_EQ(l->ListIndex(), 0) << l->Name();
    headless::click(f.cmdPGDN);
    EXPECT_EQ(f.viewOffset(), 304) << "the first line selected: a whole page on";
}

TEST_F(Bytscop, TypedPaths) {
    fs::create_directories(fs::path(s.start()) / "Sub");
    s.writeFile("Sub/IN.TXT", "x");
    const std::string start = s.startDir();
    const std::string sub = start + "Sub";
    struct Case {
        const char* name;
        std::string typed, text, pathAfter;
        bool focusOnPath;
    } cases[] = {
        {"a full path", sub, "", sub, false},
        {"a Linux path on the drive shown", "/start/Sub", "", sub, false},
        {"a path in another case", start + "SUB", "", sub, false},
        {"no drive", "X", "Drive ID is missing", start.substr(0, start.size() - 1), true},
        {"a relative path", "Sub", "Drive ID is missing", start.substr(0, start.size() - 1), true},
        {"no such drive", "Q:\\Sub", "Drive ID is not usable", start.substr(0, start.size() - 1),
         true},
        {"no such folder", start + "Nope", "Bad Path as entered", start + "Nope", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->start();
        auto& f = form();
        retype(f.fldFilePATH, c.typed);
        EXPECT_FALSE(f.frameLOCATE.Enabled()) << "the locator waits while a path is typed";
        headless::click(f.cmdLOCATE);
        EXPECT_EQ(message(), c.text);
        if (!c.text.empty()) headless::click(f.cmdClrMSG);
        EXPECT_EQ(f.fldFilePATH.Text(), c.pathAfter);
        EXPECT_EQ(f.ActiveControl() == &f.fldFilePATH, c.focusOnPath);
        if (c.text.empty()) {
            EXPECT_EQ(f.dirPATH.Path(), sub);
            EXPECT_EQ(f.flbFILE.ListCount(), 1);
            EXPECT_TRUE(f.frameLOCATE.Enabled());
        }
        headless::click(f.cmdEND);
    }
}

TEST_F(Bytscop, TypesPatternsAndFolders) {
    fs::create_directories(fs::path(s.start()) / "Sub");
    s.writeFile("family.nam", "n");
    s.writeFile("OTHER.ADR", "a");
    s.writeFile("REPORT.TXT", "r");
    start();
    auto& f = form();
    EXPECT_EQ(f.flbFILE.ListCount(), 3);
    EXPECT_EQ(f.flbFILE.ListIndex(), -1) << "nothing is picked for the user";
    EXPECT_FALSE(f.cmdOPEN.Enabled());

    headless::pick(f.lbTypeFILE, "Name File");
    EXPECT_EQ(f.txtPattern.Text(), "*.NAM");
    ASSERT_EQ(f.flbFILE.ListCount(), 1);
    EXPECT_EQ(f.flbFILE.List(0), "family.nam");
    headless::pick(f.flbFILE, 0);
    EXPECT_EQ(f.txtFileName.Text(), "family.nam");
    EXPECT_EQ(f.txtFileLEN.Caption(), "1");
    EXPECT_TRUE(f.cmdOPEN.Enabled());
    EXPECT_TRUE(f.cmdOPEN.Default());

    // A pattern typed into the type box filters at once.
    retype(f.lbTypeFILE, "*.txt");
    EXPECT_EQ(f.txtPattern.Text(), "*.txt");
    ASSERT_EQ(f.flbFILE.ListCount(), 1);
    EXPECT_EQ(f.flbFILE.List(0), "REPORT.TXT");

    // A pattern that names a folder is refused and the last good one comes back.
    retype(f.txtPattern, "Sub/*");
    EXPECT_EQ(message(), "Bad File Pattern");
    headless::click(f.cmdClrMSG);
    EXPECT_EQ(f.txtPattern.Text(), "Sub");
    EXPECT_EQ(f.flbFILE.Pattern(), "Sub");

    // Another folder resets the name, the length and the type.
    headless::pick(f.lbTypeFILE, "Report File");
    headless::pick(f.flbFILE, "REPORT.TXT");
    // The root, the start folder, then its folders, indented by depth.
    const int subAt = f.dirPATH.findExact("    Sub");
    ASSERT_GE(subAt, 0);
    headless::pick(f.dirPATH, subAt);
    headless::dblClick(f.dirPATH);
    EXPECT_EQ(f.fldFilePATH.Text(), s.startDir() + "Sub");
    EXPECT_EQ(f.txtFileName.Text(), "*.*");
    EXPECT_EQ(f.txtFileLEN.Caption(), "");
    EXPECT_EQ(f.lbTypeFILE.Text(), "*.*");
    EXPECT_EQ(f.txtPattern.Text(), "*.*");
    EXPECT_FALSE(f.cmdOPEN.Enabled());
}

TEST_F(Bytscop, FilesThatCannotBeShown) {
    s.writeFile("EMPTY.BIN", "");
    s.writeFile("LOCKED.BIN", "secret");
    start();
    auto& f = form();
    view("EMPTY.BIN");
    EXPECT_EQ(message(), "File has no Content");
    headless::click(f.cmdClrMSG);
    EXPECT_TRUE(f.frameLOCATE.Visible());
    EXPECT_EQ(f.ActiveControl(), &f.cmdOPEN) << "the focus goes to the default command";

    setOpenHook([](const std::string& native, OpenMode) {
        if (native.find("LOCKED") != std::string::npos) throw RunError(ErrPermissionDenied);
    });
    view("LOCKED.BIN");
    EXPECT_EQ(message(), "Unable to Open File");
    headless::click(f.cmdClrMSG);
    EXPECT_FALSE(f.frameFILEVIEW.Visible());
    EXPECT_TRUE(f.frameLOCATE.Visible());
    EXPECT_FALSE(isOpen(1));

    setOpenHook(nullptr);
    headless::click(f.cmdOPEN);
    EXPECT_TRUE(f.frameFILEVIEW.Visible());
    EXPECT_TRUE(isOpen(1));
    // Locate closes the file and goes back with nothing picked.
    headless::click(f.cmdLOCATE);
    EXPECT_FALSE(isOpen(1));
    EXPECT_TRUE(f.frameLOCATE.Visible());
    EXPECT_FALSE(f.frameFILEVIEW.Visible());
    EXPECT_EQ(f.flbFILE.ListIndex(), -1);
    EXPECT_EQ(f.Height(), 1215 + 3735 + 500);
}

TEST_F(Bytscop, TheWindowKeepsItsPlace) {
    headless::setScreenSize(19200, 14400);
    start();
    EXPECT_EQ(form().Top(), (14400 - 8200) / 2);
    EXPECT_EQ(form().Left(), (19200 - 9840) / 2);
    form().Move(3000, 2000);
    headless::click(form().cmdEND);
    EXPECT_EQ(GetSetting("BYTSCOP", "mnuMAIN", "Top"), "2000");
    EXPECT_EQ(GetSetting("BYTSCOP", "mnuMAIN", "Left"), "3000");
    EXPECT_EQ(GetSetting("BYTSCOP", "mnuMAIN", "Width"), "9840");
    start();
    EXPECT_EQ(form().Top(), 2000);
    EXPECT_EQ(form().Left(), 3000);
    headless::click(form().cmdEND);

    // A stored top of 0 counts as none: the window is centred again.
    SaveSetting("BYTSCOP", "mnuMAIN", "Top", "0");
    headless::setScreenSize(6000, 6000);
    start();
    EXPECT_EQ(form().Top(), 1000);
    EXPECT_EQ(form().Left(), 1);
}

} // namespace
