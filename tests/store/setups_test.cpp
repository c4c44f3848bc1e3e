// Family-file setups: the definition file in versions 0 and 1, SelectSetup with the folders
// it forms, bad and missing files, saving a new file, and start-up's LoadFileSetups.
#include "storefix.h"

#include "base/state.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/familyfile.h"
#include "store/loadfilesetups.h"
#include "store/openfdf.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kv;
using kvtest::rawI16;

namespace {

using Shown = std::vector<std::string>;

struct SetupDef {
    std::string name, desc;
    std::string famDrive = " ", famFolder;
    std::string fileDrives = "    ";
    int base = 0, rel = 0;
    std::vector<std::string> files;
};

// A definition file built byte by byte: header, entries (key, kind, name), setup blocks.
std::string fdfBytes(int version, const std::vector<std::vector<std::string>>& entries,
                     const std::vector<SetupDef>& setups, int defaultSetup, int setupCount = -1) {
    std::string b(14, '\0');
    putText(b, 0, 3, "FDF");
    putU8(b, 3, version);
    putI16(b, 4, 4);
    putI16(b, 6, static_cast<int>(entries.size()) - 4);
    putI16(b, 8, setupCount >= 0 ? setupCount : static_cast<int>(setups.size()));
    putI16(b, 10, defaultSetup);
    for (auto& e : entries) {
        std::string r(21, ' ');
        putText(r, 0, 8, e[0]);
        putText(r, 8, 1, e[1]);
        putText(r, 9, 12, e[2]);
        b += r;
    }
    for (auto& s : setups) {
        std::string r(version == 0 ? 146 : 150, ' ');
        putText(r, 0, 8, s.name);
        putText(r, 8, 30, s.desc);
        putText(r, 38, 1, s.famDrive);
        putText(r, 39, 25, s.famFolder);
        putText(r, 142, 4, s.fileDrives);
        if (version != 0) {
            putI16(r, 146, s.base);
            putI16(r, 148, s.rel);
        }
        for (auto& f : s.files)
            r += padTo(f, 12);
        b += r;
    }
    putI16(b, 12, static_cast<int>(b.size()));
    return b;
}

const std::vector<std::vector<std::string>> Entries = {
    {"NAMEFILE", "D", "A.NAM"},  {"ADDRFILE", "D", "A.ADR"},   {"MISCFILE", "D", "A.OTH"},
    {"INDXFILE", "I", "A.NDX"},  {"ANCWORK", "W", "ANC.WRK"},  {"BOGUSKEY", "W", "BOGUS.WRK"},
    {"RELWORK", "W", "REL.WRK"}, {"NODEWORK", "W", "NOD.WRK"}, {"REFFILE", "R", "R.REF"},
    {"SELFILE", "S", "S.SEL"},   {"GEDCOM", "T", "G.GED"},     {"MAILMERG", "T", "M.TXT"},
    {"TTAFEL", "T", "T.TXT"},    {"DESWORK", "W", "DES.WRK"},
};

std::vector<SetupDef> twoSetups() {
    return {{"JONES",
             "The Jones family",
             "C",
             "\\JONES",
             "    ",
             12,
             3,
             {"JONES.NAM", "JONES.ADR", "JONES.OTH", "JONES.NDX"}},
            {"SMITH",
             "The Smith family",
             " ",
             "SMITH",
             "  C ",
             40,
             7,
             {"SMITH.NAM", "SMITH.ADR", "SMITH.OTH", "SMITH.NDX"}}};
}

void storeFile(kvtest::Session& s, const std::string& bytes) {
    s.writeFile("QRKFILES.FDF", bytes);
}

} // namespace

TEST(FamilyDefinition, BothVersionsLoadEverySetup) {
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        kvtest::StoreSession s;
        std::string bytes = fdfBytes(version, Entries, twoSetups(), 2);
        EXPECT_EQ(bytes.size(), 14u + 21 * 14 + 2u * (version == 0 ? 194 : 198));
        storeFile(s, bytes);
        OpenFdfFile("INITQ");
        ASSERT_EQ(RetCode, -1);
        EXPECT_EQ(openCount(), 0);
        EXPECT_EQ(SetupSlots, 2);
        EXPECT_EQ(SetupList.Head, 1);
        EXPECT_EQ(SetupList.Tail, 2);
        EXPECT_EQ(SetupList.Count, 2);
        EXPECT_EQ(SetupList.Free, 0);
        EXPECT_EQ(SetupLinks[1].Next, 2);
        EXPECT_EQ(SetupTexts[2], padTo("SMITH   The Smith family", 38));
        EXPECT_EQ(SetupFiles[5], "SMITH.NAM");
        EXPECT_EQ(SetupRecs[1].BaseId, version == 0 ? 0 : 12);
        EXPECT_EQ(SetupRecs[2].RelCount, version == 0 ? 0 : 7);
        // The default setup is current, with its names in slots 1 to 4.
        EXPECT_EQ(SysState.SetupIndex, 2);
        EXPECT_EQ(rtrim(CurSetup.Name), "SMITH");
        EXPECT_EQ(FileNames[1], padTo("SMITH.NAM", 12));
        EXPECT_EQ(FileNames[4], padTo("SMITH.NDX", 12));
        // Shared entries by key; an unknown key is skipped, a slot no entry names is kept.
        EXPECT_EQ(FileNames[5], padTo("ANC.WRK", 12));
        EXPECT_EQ(FileNames[6], padTo("DES.WRK", 12));
        EXPECT_EQ(FileNames[14], padTo("REPORT.TXT", 12));
        EXPECT_EQ(SysState.PrevFilesName, "QRKFILES");
        EXPECT_TRUE(s.shown().empty());
    }
}

TEST(FamilyDefinition, DefaultSetupOutOfRangeSelectsTheFirst) {
    for (int def : {0, 3, -1}) {
        SCOPED_TRACE(def);
        kvtest::StoreSession s;
        storeFile(s, fdfBytes(1, Entries, twoSetups(), def));
        OpenFdfFile("INITQ");
        ASSERT_EQ(RetCode, -1);
        EXPECT_EQ(SysState.SetupIndex, 1);
        EXPECT_EQ(FamDefnHeader.DefaultSetup, 1);
    }
}

TEST(SelectSetup, ByNameExactlyAndWithoutReselecting) {
    kvtest::StoreSession s;
    storeFile(s, fdfBytes(1, Entries, twoSetups(), 1));
    OpenFdfFile("INITQ");
    ASSERT_EQ(rtrim(CurSetup.Name), "JONES");

    SelectSetup("SMITH");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(SysState.SetupIndex, 2);
    EXPECT_EQ(FileNames[2], padTo("SMITH.ADR", 12));

    s.reply("\r");
    SelectSetup("smith");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM027"}));
    EXPECT_EQ(rtrim(MsgValues.Mvar), "smith");
    EXPECT_EQ(SysState.SetupIndex, 2);

    // The current setup again: nothing is formed anew and no file is closed.
    int fn = freeFile();
    openFile("probe.txt", OpenMode::Output, fn);
    FamilyPath = "changed";
    SelectSetup("SMITH");
    EXPECT_EQ(RetCode, -1);
    EXPECT_TRUE(isOpen(fn));
    EXPECT_EQ(FamilyPath, "changed");
    // Selecting another closes every file.
    SelectSetup("JONES");
    EXPECT_FALSE(isOpen(fn));
    EXPECT_EQ(FamilyPath, "C:\\JONES\\");
}

TEST(SelectSetup, FormsTheFourFolders) {
    struct Case {
        const char* drive;
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {"C", "\\FAMILY\\DATA", "C:\\FAMILY\\DATA\\"},
        {" ", "\\FAMILY\\DATA", "\\FAMILY\\DATA\\"},
        {"C", "DATA", "C:\\start\\DATA\\"},
        {" ", "DATA\\", "C:\\start\\DATA\\"},
        {"C", "", "C:\\start\\"},
        {"c", "\\X", "\\X\\"}, // only upper-case letters are drives
        {"Z", "", "Z:\\"},     // a root folder gets no second backslash
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.drive) + c.folder);
        kvtest::StoreSession s;
        buildDefaultSetup();
        SetupRecs[1].FamilyDrive = c.drive;
        SetupRecs[1].FamilyFolder = padTo(c.folder, 25);
        SetupRecs[1].WorkFolder = padTo("\\W", 25);
        SetupRecs[1].TransferFolder = padTo("\\T", 25);
        SetupRecs[1].ReportFolder = padTo("\\R", 25);
        SelectSetup("DEFAULT");
        EXPECT_EQ(RetCode, -1);
        EXPECT_EQ(FamilyPath, c.expected);
        EXPECT_EQ(WorkPath + TransferPath + ReportPath, "\\W\\\\T\\\\R\\");
    }
}

TEST(SelectSetup, DriveWithoutCurrentFolderStartsAtItsRoot) {
    kvtest::StoreSession s;
    buildDefaultSetup();
    SetupRecs[1].WorkDrive = "Q";
    SetupRecs[1].WorkFolder = padTo("DATA", 25);
    s.reply("\r");
    SelectSetup("DEFAULT");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(s.shown(), (Shown{"XXXXM097"}));
    ASSERT_FALSE(s.msgs().log.empty());
    EXPECT_NE(s.msgs().log.back().text.find("drive Q:"), std::string::npos);
    EXPECT_EQ(MsgValues.Nvar1, ErrDeviceUnavailable);
    EXPECT_EQ(WorkPath, "Q:\\DATA\\");
    EXPECT_EQ(FamilyPath, "C:\\start\\");
}

TEST(FamilyDefinition, BadFilesAreRefusedAndTheStoreIsKept) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    std::string wrongSig = fdfBytes(1, Entries, twoSetups(), 1);
    wrongSig[0] = 'X';
    std::string version2 = fdfBytes(1, Entries, twoSetups(), 1);
    version2[3] = 2;
    std::string cut = fdfBytes(1, Entries, twoSetups(), 1);
    cut.resize(cut.size() - 1);
    const Case cases[] = {
        {"wrong signature", wrongSig, "XXXXM085"},
        {"version 2", version2, "XXXXM086"},
        {"no setup", fdfBytes(1, Entries, {}, 1, 0), "XXXXM085"},
        {"more setups than the file holds", fdfBytes(1, Entries, twoSetups(), 1, 3), "XXXXM085"},
        {"file cut short", cut, "XXXXM085"},
        {"header cut short", std::string("FDF\x01\x04", 5), "XXXXM030"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::StoreSession s;
        storeFile(s, fdfBytes(1, Entries, twoSetups(), 1));
        OpenFdfFile("INITQ");
        ASSERT_EQ(RetCode, -1);
        FileNames[5] = padTo("MINE.WRK", 12);
        storeFile(s, c.bytes);
        s.reply("Y");
        OpenFdfFile("INITQ");
        EXPECT_EQ(RetCode, 0);
        EXPECT_EQ(s.takeShown(), (Shown{c.message}));
        EXPECT_EQ(openCount(), 0);
        EXPECT_EQ(SetupSlots, 2);
        EXPECT_EQ(rtrim(CurSetup.Name), "JONES");
        EXPECT_EQ(FileNames[5], padTo("MINE.WRK", 12));
    }
}

TEST(FamilyDefinition, MissingFileIsAskedForUntilEsc) {
    kvtest::StoreSession s;
    std::remove((s.start() + "/QRKFILES.FDF").c_str());
    s.reply("\r");
    s.reply("\x1b");
    OpenFdfFile("READQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM030", "XXXXM030"}));
    EXPECT_EQ(MsgValues.Nvar2, 0);
    EXPECT_EQ(rtrim(MsgValues.FileName), "QRKFILES.FDF");

    // Put in place while the message is up, the file is found on the next try.
    s.reply("\r");
    int tries = 0;
    setOpenHook([&](const std::string&, OpenMode) {
        if (++tries == 2) s.writeFile("QRKFILES.FDF", fdfBytes(1, Entries, twoSetups(), 1));
    });
    OpenFdfFile("READQ");
    setOpenHook(nullptr);
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM030"}));
    EXPECT_EQ(seekPos(FdfFileNo), 15); // left open after the header
    CloseFamilyFile();

    // Without Q the file locator comes first; cancelled, nothing else happens.
    headless::expectModal("frmQRKWFile", [](Form&) { headless::pressKey(vbKeyEscape); });
    OpenFdfFile("INIT");
    EXPECT_EQ(RetCode, 0);
    EXPECT_TRUE(s.takeShown().empty());
}

TEST(FamilyDefinition, NewFileReplacesTheOldOnlyWhenComplete) {
    kvtest::StoreSession s;
    std::string old = s.readFile("QRKFILES.FDF");
    std::string replacement = fdfBytes(1, Entries, twoSetups(), 1);

    s.reply("N");
    OpenFdfFile("NEWQ");
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(s.takeShown(), (Shown{"XXXXM002"}));

    // A write that fails half-way leaves the old file as it was.
    s.reply("Y");
    OpenFdfFile("NEWQ");
    ASSERT_EQ(RetCode, -1);
    injectWriteFault(2, ErrDiskFull);
    try {
        putBytes(FdfFileNo, 1, replacement.substr(0, 14));
        putBytes(FdfFileNo, 15, replacement.substr(14));
        FAIL() << "the write fault did not fire";
    } catch (const RunError&) {
        CloseFamilyFile();
    }
    EXPECT_EQ(s.readFile("QRKFILES.FDF"), old);

    s.reply("Y");
    OpenFdfFile("NEWQ");
    ASSERT_EQ(RetCode, -1);
    putBytes(FdfFileNo, 1, replacement);
    EXPECT_EQ(s.readFile("QRKFILES.FDF"), old);
    commitFdfFile();
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(s.readFile("QRKFILES.FDF"), replacement);
    EXPECT_FALSE(s.exists("QRKFILES.FDF$"));
    EXPECT_FALSE(s.exists("QRKFILES.FDF~"));
    EXPECT_EQ(openCount(), 0);

    // Where no file exists, nothing is asked.
    std::remove((s.start() + "/QRKFILES.FDF").c_str());
    s.takeShown();
    OpenFdfFile("NEWQ");
    ASSERT_EQ(RetCode, -1);
    putBytes(FdfFileNo, 1, replacement);
    commitFdfFile();
    EXPECT_EQ(s.readFile("QRKFILES.FDF"), replacement);
    EXPECT_TRUE(s.shown().empty());
}

TEST(LoadFileSetups, FallbackNamesThenTheBuiltInSetup) {
    struct Case {
        const char* name;
        const char* configured;
        const char* previous;
        std::vector<std::string> tried;
    };
    const Case cases[] = {
        // The blanks before the extension do not reach the disk.
        {"default configuration", "QRKFILES", "", {"QRKFILES.FDF", "        .FDF", "QRKFILES.FDF"}},
        {"environment names a missing file",
         "NOSUCH",
         "MYFAM",
         {"NOSUCH.FDF", "MYFAM.FDF", "QRKFILES.FDF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::StoreSession s;
        std::remove((s.start() + "/QRKFILES.FDF").c_str());
        Config.FilesName = padTo(c.configured, 8);
        SysState.PrevFilesName = padTo(c.previous, 8);
        std::vector<std::string> tried;
        setOpenHook([&](const std::string& native, OpenMode mode) {
            if (mode == OpenMode::Input) tried.push_back(native.substr(native.rfind('/') + 1));
        });
        LoadFileSetups();
        setOpenHook(nullptr);
        EXPECT_EQ(RetCode, -1);
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(openCount(), 0);
        EXPECT_EQ(rtrim(CurSetup.Name), "DEFAULT");
        EXPECT_EQ(rtrim(CurSetup.Description), "QRK Default Values");
        EXPECT_EQ(SetupSlots, 6);
        EXPECT_EQ(SetupList.Free, 2);
        EXPECT_EQ(SetupList.Count, 6);
        EXPECT_EQ(SetupLinks[6].Next, 0);
        EXPECT_EQ(SetupFiles[1], "KINVAULT.NAM");
        EXPECT_EQ(SysState.SetupIndex, 1);
        EXPECT_EQ(FamDefnHeader.Signature, "XXX");
        EXPECT_TRUE(s.shown().empty());
    }
}

TEST(LoadFileSetups, FileOfAnotherVersionOrUnreadableGivesTheBuiltInSetup) {
    std::string version2 = fdfBytes(1, Entries, twoSetups(), 1);
    version2[3] = 2;
    struct Case {
        const char* name;
        std::string bytes;
        int opens;
        Shown shown;
    };
    const Case cases[] = {
        {"version 2: no other name is tried", version2, 1, {}},
        {"setups that cannot be read", fdfBytes(1, Entries, twoSetups(), 1, 5), 2, {"XXXXM085"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::StoreSession s;
        storeFile(s, c.bytes);
        int opens = 0;
        setOpenHook([&](const std::string&, OpenMode mode) { opens += mode == OpenMode::Input; });
        for (size_t i = 0; i < c.shown.size(); ++i)
            s.reply("\r");
        LoadFileSetups();
        setOpenHook(nullptr);
        EXPECT_EQ(RetCode, -1);
        EXPECT_EQ(opens, c.opens);
        EXPECT_EQ(s.shown(), c.shown);
        EXPECT_EQ(rtrim(CurSetup.Name), "DEFAULT");
        EXPECT_EQ(openCount(), 0);
    }
}

TEST(LoadFileSetups, ShortNameKeepsItsBlanks) {
    kvtest::StoreSession s;
    s.writeFile("ABC     .FDF", fdfBytes(1, Entries, twoSetups(), 2));
    Config.FilesName = padTo("ABC", 8);
    LoadFileSetups();
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(rtrim(CurSetup.Name), "SMITH");
    EXPECT_EQ(SysState.PrevFilesName, "ABC     ");
}

TEST(LoadFileSetups, ShippedDefinitionMatchesSectionFiles) {
    kvtest::StoreSession s;
    auto fromInit = FileNames;
    LoadFileSetups();
    ASSERT_EQ(RetCode, -1);
    EXPECT_EQ(SetupSlots, 1);
    EXPECT_EQ(rtrim(CurSetup.Name), "DEFAULT");
    EXPECT_EQ(FamilyPath, s.startDir());
    EXPECT_EQ(ReportPath, s.startDir());
    for (int slot = 1; slot <= 14; ++slot)
        EXPECT_EQ(FileNames[slot], fromInit[slot]) << slot;
    // Every entry of the shipped file names a FILES slot by its key.
    std::string b = s.readFile("QRKFILES.FDF");
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(b.substr(14 + 21 * i, 8), FileKeys[i + 1]) << i;
    EXPECT_EQ(rawI16(b, 12), static_cast<int>(b.size()));
}
