// The file locator on the headless backend: the choice of each kind and where OK stores it,
// the presets by kind and mode, the name box, Cancel, Esc and the close box, the drive list,
// the choices that cannot be stored as they stand, the store's requests through it, and the
// folder and file lists themselves.
#include "dialogfix.h"

#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "output/outstate.h"
#include "platform/files.h"
#include "platform/forms/filelists.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/familyfile.h"
#include "store/openfdf.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace kv;

namespace {

using Locator = forms::frmQRKWFile;

// Everything OK may store.
struct Stores {
    std::array<std::string, 16> files;
    std::string workDrive, workFolder, transferDrive, transferFolder, reportDrive, reportFolder;
    std::string familyPath, workPath, transferPath, reportPath, filesName, printName;
    std::string reportFile;
    bool operator==(const Stores&) const = default;
};

Stores stores() {
    return {FileNames,
            CurSetup.WorkDrive,
            CurSetup.WorkFolder,
            CurSetup.TransferDrive,
            CurSetup.TransferFolder,
            CurSetup.ReportDrive,
            CurSetup.ReportFolder,
            FamilyPath,
            WorkPath,
            TransferPath,
            ReportPath,
            Config.FilesName,
            Config.PrintName,
            OutDest.FileName};
}

// Runs LOCATE with a script that drives the open dialog.
void locate(const std::string& kind, const std::string& opt, std::function<void(Locator&)> script) {
    headless::expectModal("frmQRKWFile", [script](Form&) { script(*frmQRKWFile.get()); });
    LOCATE(kind, opt);
}

int entryOf(const ListControl& list, const std::string& text) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (trim(list.List(i)) == text) return i;
    return -1;
}

// Opens a folder shown in the folder list, as a double click does.
void openFolder(Locator& d, const std::string& name) {
    int i = entryOf(d.dirPATH, name);
    ASSERT_GE(i, 0) << "no folder " << name << " in the list";
    headless::pick(d.dirPATH, i);
    headless::dblClick(d.dirPATH);
}

void pickDrive(Locator& d, char letter) {
    for (int i = 0; i < d.drvDRIVE.ListCount(); ++i)
        if (d.drvDRIVE.List(i)[0] == letter) return headless::pick(d.drvDRIVE, i);
    FAIL() << "no drive " << letter;
}

void typeName(Locator& d, const std::string& name) {
    headless::type(d.txtFileName, name);
}
void ok(Locator& d) {
    headless::click(d.cmdButton[0]);
}

class LocatorTest : public ::testing::Test {
  protected:
    kvtest::DialogSession s;
};

} // namespace

TEST_F(LocatorTest, OkStoresTheChoiceOfEachKind) {
    s.folder("WORK");
    s.folder("XFER");
    s.folder("RPT");
    struct Case {
        const char* kind;
        const char* opt;
        const char* open;  // folder opened in the folder list ("" none)
        const char* typed; // typed into the name box ("" keeps the offered name)
        const char* fileName;
        std::function<void(Stores&)> expect;
    };
    auto work = [](Stores& e) {
        e.workDrive = "C";
        e.workFolder = padTo("\\start\\WORK\\", 25);
        e.workPath = "C:\\start\\WORK\\";
    };
    auto transfer = [](Stores& e) {
        e.transferDrive = "C";
        e.transferFolder = padTo("\\start\\XFER\\", 25);
        e.transferPath = "C:\\start\\XFER\\";
    };
    const Case cases[] = {
        {"ANCESTOR", "FULL", "WORK", "anc", "C:\\start\\WORK\\ANC.WRK",
         [&](Stores& e) {
             e.files[5] = "ANC.WRK     ";
             work(e);
         }},
        {"DESCENDANT", "FULL", "WORK", "", "C:\\start\\WORK\\DESCEND.WRK",
         [&](Stores& e) {
             e.files[6] = "DESCEND.WRK ";
             work(e);
         }},
        {"RELATIVE", "FULL", "WORK", "rel", "C:\\start\\WORK\\REL.WRK",
         [&](Stores& e) {
             e.files[7] = "REL.WRK     ";
             work(e);
         }},
        {"SELECT", "FULL", "WORK", "", "C:\\start\\WORK\\SELECT.SEL",
         [&](Stores& e) {
             e.files[10] = "SELECT.SEL  ";
             work(e);
         }},
        {"NODEWORK", "FULL", "WORK", "tree", "C:\\start\\WORK\\TREE.WRK",
         [&](Stores& e) {
             e.files[8] = "TREE.WRK    ";
             work(e);
         }},
        {"GEDCOM", "FULL", "XFER", "", "C:\\start\\XFER\\FAMILY.GED",
         [&](Stores& e) {
             e.files[11] = "FAMILY.GED  ";
             transfer(e);
         }},
        // The offered name keeps its part before the dot and takes the kind's extension.
        {"MAILMERG", "FULL", "XFER", "", "C:\\start\\XFER\\MAILMERG.CSV",
         [&](Stores& e) {
             e.files[12] = "MAILMERG.CSV";
             transfer(e);
         }},
        {"INDEX", "FILE", "", "names", "C:\\start\\NAMES.NDX",
         [](Stores& e) { e.files[4] = "NAMES.NDX   "; }},
        {"RPTREF", "FULL", "WORK", "", "C:\\start\\WORK\\REPORTS.REF", [](Stores&) {}},
        {"RELWORK", "FULL", "", "", "C:\\start\\RELATIVE.WRK", [](Stores&) {}},
        {"REPORT", "FULL", "RPT", "out", "C:\\start\\RPT\\OUT.TXT",
         [](Stores& e) {
             e.reportFile = "OUT.TXT       ";
             e.reportDrive = "C";
             e.reportFolder = padTo("\\start\\RPT\\", 25);
             e.reportPath = "C:\\start\\RPT\\";
         }},
        // The definition files keep only the name before the dot.
        {"FDF", "FILE", "", "myfam", "C:\\start\\MYFAM.FDF",
         [](Stores& e) { e.filesName = "MYFAM   "; }},
        {"PDF", "FILE", "", "", "C:\\start\\QRKPRINT.PDF", [](Stores&) {}},
        // The folder kinds give the folder alone, in capitals and without the backslash.
        {"FAMFPATH", "PATH", "WORK", "", "C:\\start\\WORK",
         [](Stores& e) { e.familyPath = "C:\\START\\WORK"; }},
        {"WRKFPATH", "PATH", "XFER", "", "C:\\start\\XFER",
         [](Stores& e) { e.workPath = "C:\\START\\XFER"; }},
        {"TRNFPATH", "PATH", "", "", "C:\\start", [](Stores& e) { e.transferPath = "C:\\START"; }},
        {"RPTFPATH", "PATH", "RPT", "", "C:\\start\\RPT",
         [](Stores& e) { e.reportPath = "C:\\START\\RPT"; }},
    };
    const auto files = FileNames;
    for (const Case& c : cases) {
        // Each case starts from the shipped names and the built-in setup.
        FileNames = files;
        Config.FilesName = "QRKFILES";
        SysState.SetupIndex = 0;
        SelectSetup("DEFAULT");
        Stores want = stores();
        c.expect(want);
        RetCode = 0;
        locate(c.kind, c.opt, [&](Locator& d) {
            if (*c.open) openFolder(d, c.open);
            if (*c.typed) typeName(d, c.typed);
            ok(d);
        });
        EXPECT_FALSE(frmQRKWFile.Loaded()) << c.kind;
        EXPECT_EQ(RetCode, -1) << c.kind;
        EXPECT_EQ(ReplyKey, 0) << c.kind;
        EXPECT_EQ(LastReply, chr(0)) << c.kind;
        EXPECT_EQ(rtrim(MsgValues.FileName), c.fileName) << c.kind;
        EXPECT_TRUE(stores() == want) << c.kind;
    }
}

TEST_F(LocatorTest, PresetsFollowTheKindAndTheMode) {
    s.touch("A.WRK");
    s.touch("b.wrk");
    s.touch("C.TXT");
    FileNames[6] = "OLD.XYZ     ";
    locate("DESCENDANT", "FULL", [&](Locator& d) {
        EXPECT_EQ(d.Caption(), "QRKWFILE - Identify Path/File");
        EXPECT_EQ(d.txtTypeFile.Text(), "Descendant Work File");
        EXPECT_EQ(d.txtFileName.Text(), "OLD.WRK");
        EXPECT_EQ(d.dirPATH.Path(), "C:\\start");
        EXPECT_EQ(d.filFILE.Pattern(), "*.WRK");
        ASSERT_EQ(d.filFILE.ListCount(), 2);
        EXPECT_EQ(d.filFILE.List(0), "A.WRK");
        EXPECT_EQ(d.filFILE.List(1), "b.wrk");
        EXPECT_EQ(FormBits[1] & 0x04, 0x04);
        headless::pressKey(vbKeyEscape);
    });
    EXPECT_EQ(FormBits[1] & 0x04, 0);

    struct Mode {
        const char* opt;
        bool drive, folder, files, name;
    };
    for (const Mode& m :
         {Mode{"PATH", true, true, false, false}, Mode{"FILE", false, false, true, true},
          Mode{"FULL", true, true, true, true}}) {
        locate("GEDCOM", m.opt, [&](Locator& d) {
            EXPECT_EQ(d.drvDRIVE.Enabled(), m.drive) << m.opt;
            EXPECT_EQ(d.dirPATH.Enabled(), m.folder) << m.opt;
            EXPECT_EQ(d.filFILE.Enabled(), m.files) << m.opt;
            EXPECT_EQ(d.txtFileName.Enabled(), m.name) << m.opt;
            headless::click(d.cmdButton[1]);
        });
    }

    // A folder that does not exist leaves the lists in the current folder.
    WorkPath = "C:\\start\\GONE\\";
    locate("SELECT", "FULL", [](Locator& d) {
        EXPECT_EQ(d.dirPATH.Path(), "C:\\start");
        headless::click(d.cmdButton[1]);
    });
}

TEST_F(LocatorTest, TheNameBoxTypesCapitalsAndKeepsItsExtension) {
    WorkPath = s.folder("LISTS");
    s.touch("LISTS/A.WRK");
    s.touch("LISTS/C.TXT");
    locate("ANCESTOR", "FULL", [](Locator& d) {
        headless::focus(d.txtFileName);
        EXPECT_EQ(d.txtFileName.SelLength(), static_cast<int>(d.txtFileName.Text().size()));
        headless::type("smith");
        EXPECT_EQ(d.txtFileName.Text(), "SMITH.WRK");
        // Deleting the dot puts the extension back at once, the caret where it was.
        headless::pressKey(vbKeyEnd);
        for (int i = 0; i < 3; ++i)
            headless::pressKey(vbKeyLeft);
        headless::pressKey(vbKeyBack);
        EXPECT_EQ(d.txtFileName.Text(), "SMITHWRK.WRK");
        EXPECT_EQ(d.txtFileName.SelStart(), 5);
        // A double click switches the file list between the kind's files and every file.
        headless::dblClick(d.txtFileName);
        EXPECT_EQ(d.filFILE.Pattern(), "*.*");
        EXPECT_EQ(d.filFILE.ListCount(), 2);
        headless::dblClick(d.txtFileName);
        EXPECT_EQ(d.filFILE.Pattern(), "*.WRK");
        EXPECT_EQ(d.filFILE.ListCount(), 1);
        // A click on a file names it; a double click takes it.
        headless::pick(d.filFILE, "A.WRK");
        EXPECT_EQ(d.txtFileName.Text(), "A.WRK");
        headless::dblClick(d.filFILE);
    });
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(FileNames[5], "A.WRK       ");
}

TEST_F(LocatorTest, CancelEscAndTheCloseBoxStoreNothing) {
    s.folder("WORK");
    const Stores before = stores();
    const std::function<void(Locator&)> ways[] = {
        [](Locator& d) { headless::click(d.cmdButton[1]); },
        [](Locator&) { headless::pressKey(vbKeyEscape); },
        [](Locator& d) { headless::closeBox(d); },
    };
    for (const auto& way : ways) {
        RetCode = -1;
        ReplyKey = 0;
        locate("SELECT", "FULL", [&](Locator& d) {
            openFolder(d, "WORK");
            typeName(d, "other");
            way(d);
        });
        EXPECT_FALSE(frmQRKWFile.Loaded());
        EXPECT_EQ(RetCode, 0);
        EXPECT_EQ(ReplyKey, 27);
        EXPECT_EQ(LastReply, chr(27));
        EXPECT_TRUE(stores() == before);
    }
}

TEST_F(LocatorTest, TheDriveListMovesTheFoldersAndStoresACapital) {
    locate("SELECT", "FULL", [](Locator& d) {
        EXPECT_EQ(left(d.drvDRIVE.Drive(), 2), "c:");
        pickDrive(d, 'z');
        EXPECT_EQ(d.dirPATH.Path(), "Z:\\");
        EXPECT_EQ(d.filFILE.Path(), "Z:\\");
        ok(d);
    });
    EXPECT_EQ(CurSetup.WorkDrive, "Z");
    EXPECT_EQ(rtrim(CurSetup.WorkFolder), "\\");
    EXPECT_EQ(WorkPath, "Z:\\");
    EXPECT_EQ(rtrim(MsgValues.FileName), "Z:\\SELECT.SEL");

    // A drive whose folder cannot be read sends the list back to the drive before.
    s.folder("GONE");
    chDir("C:\\start\\GONE");
    std::filesystem::remove(s.start() + "/GONE");
    locate("SELECT", "FULL", [](Locator& d) {
        pickDrive(d, 'z');
        pickDrive(d, 'c');
        EXPECT_EQ(left(d.drvDRIVE.Drive(), 2), "z:");
        EXPECT_EQ(d.dirPATH.Path(), "Z:\\");
        headless::click(d.cmdButton[1]);
    });
}

TEST_F(LocatorTest, AChoiceThatCannotBeStoredIsRefusedAndTheDialogStaysOpen) {
    // "\start\" + 17 + "\" fills the 25 characters of the setup's folder; one more does not.
    s.folder("ABCDEFGHIJKLMNOPQ");
    s.folder("ABCDEFGHIJKLMNOPQR");
    s.folder("OTHER");
    const Stores before = stores();
    s.reply("\r");
    locate("SELECT", "FULL", [&](Locator& d) {
        openFolder(d, "ABCDEFGHIJKLMNOPQR");
        ok(d);
        EXPECT_TRUE(frmQRKWFile.Loaded());
        EXPECT_EQ(s.takeShown(), std::vector<std::string>{"XXXXM140"});
        EXPECT_EQ(RetCode, 0);
        EXPECT_TRUE(stores() == before);
        openFolder(d, "start");
        openFolder(d, "ABCDEFGHIJKLMNOPQ");
        ok(d);
    });
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(CurSetup.WorkFolder, "\\start\\ABCDEFGHIJKLMNOPQ\\");

    struct Case {
        const char* kind;
        const char* folder; // opened before OK ("" none)
        const char* typed;
        const char* code;
    };
    const Case cases[] = {
        // A definition file chosen outside the folder it is opened from.
        {"FDF", "OTHER", "", "XXXXM141"},
        {"PDF", "OTHER", "", "XXXXM141"},
        // A name longer than the place that keeps it.
        {"SELECT", "", "abcdefghi.sel", "XXXXM142"},
        {"FDF", "", "longname9", "XXXXM142"},
    };
    for (const Case& c : cases) {
        const Stores now = stores();
        s.reply("\r");
        locate(c.kind, "FULL", [&](Locator& d) {
            if (*c.folder) openFolder(d, c.folder);
            if (*c.typed) typeName(d, c.typed);
            ok(d);
            EXPECT_TRUE(frmQRKWFile.Loaded()) << c.kind;
            EXPECT_EQ(s.takeShown(), std::vector<std::string>{c.code}) << c.kind;
            headless::closeBox(d);
        });
        EXPECT_EQ(RetCode, 0) << c.kind;
        EXPECT_EQ(ReplyKey, 27) << c.kind;
        EXPECT_TRUE(stores() == now) << c.kind;
    }
}

// The box appends the kind's extension while a name is typed; a name typed with its own
// extension keeps just that one.
TEST_F(LocatorTest, ANameTypedWithItsExtensionKeepsOneExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"dups.ged", "DUPS.GED"},
        {"dups", "DUPS.GED"},
        {"dups.txt", "DUPS.TXT"},
        {"a.b", "A.B"},
    };
    for (const auto& [typed, shown] : cases) {
        locate("GEDCOM", "FULL", [&](Locator& d) {
            typeName(d, typed);
            EXPECT_EQ(d.txtFileName.Text(), shown) << typed;
            headless::closeBox(d);
        });
    }
}

// Other programs name their GEDCOM files as they like; the name is kept whole.
TEST_F(LocatorTest, AGedcomFileOfAnyNameIsTaken) {
    s.writeFile("my-family-tree-2024.ged", "0 HEAD\r\n0 TRLR\r\n");
    locate("GEDCOM", "FULL", [&](Locator& d) {
        headless::pick(d.filFILE, "my-family-tree-2024.ged");
        ok(d);
    });
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(rtrim(FileNames[11]), "my-family-tree-2024.ged");
    EXPECT_TRUE(s.takeShown().empty());
}

TEST_F(LocatorTest, TheFamilyDefinitionFileIsChosenBeforeItOpens) {
    s.writeFile("FAMILY01.FDF", s.readFile("QRKFILES.FDF"));
    headless::expectModal("frmQRKWFile", [](Form&) {
        Locator& d = *frmQRKWFile.get();
        EXPECT_EQ(d.txtFileName.Text(), "QRKFILES.FDF");
        headless::pick(d.filFILE, "FAMILY01.FDF");
        ok(d);
    });
    OpenFdfFile("READ");
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(Config.FilesName, "FAMILY01");
    CloseFamilyFile();
}

TEST_F(LocatorTest, TheWindowOpensWhereItWasLeft) {
    headless::setScreenSize(15360, 11520);
    int top = 0, left = 0, width = 0;
    locate("SELECT", "FULL", [&](Locator& d) {
        width = d.Width();
        top = d.Top();
        left = d.Left();
        d.Move(900, 700);
        headless::click(d.cmdButton[1]);
    });
    // No main window here: its place counts as the screen's top left and its width.
    EXPECT_EQ(top, 2615);
    EXPECT_EQ(left, (15360 - width) / 2);
    locate("SELECT", "FULL", [&](Locator& d) {
        EXPECT_EQ(d.Top(), 700);
        EXPECT_EQ(d.Left(), 900);
        headless::click(d.cmdButton[1]);
    });
}

namespace {

class ListsForm : public Form {
  public:
    ListsForm() : Form("ListsForm") {
        dirs.onChange = [this] { ++dirChanges; };
        files.onPathChange = [this] { ++pathChanges; };
        files.onPatternChange = [this] { ++patternChanges; };
    }
    DirListBox dirs{*this, "dirs"};
    FileListBox files{*this, "files"};
    int dirChanges = 0, pathChanges = 0, patternChanges = 0;
};
FormRef<ListsForm> listsForm;

} // namespace

TEST_F(LocatorTest, TheFolderAndFileListsFollowTheDisk) {
    s.folder("Family/Old");
    s.folder("Family/new");
    s.touch("Family/a.ged");
    s.touch("Family/B.CSV");
    s.touch("Family/c.txt");
    ListsForm& f = *listsForm;
    f.Show();
    // A path in another case names the same folder and shows as the disk has it.
    f.dirs.setPath("c:\\START\\FAMILY\\");
    EXPECT_EQ(f.dirs.Path(), "C:\\start\\Family");
    EXPECT_EQ(f.dirChanges, 1);
    std::vector<std::string> shown;
    for (int i = 0; i < f.dirs.ListCount(); ++i)
        shown.push_back(f.dirs.List(i));
    EXPECT_EQ(shown, (std::vector<std::string>{"C:\\", "  start", "    Family", "      new",
                                               "      Old"}));
    EXPECT_EQ(f.dirs.ListIndex(), 2);
    EXPECT_EQ(f.dirs.entryPath(4), "C:\\start\\Family\\Old");
    // The same folder again changes nothing; a missing one is error 76.
    f.dirs.setPath("C:\\start\\family");
    EXPECT_EQ(f.dirChanges, 1);
    try {
        f.dirs.setPath("C:\\start\\nowhere");
        ADD_FAILURE() << "a missing folder was taken";
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number, 76);
    }
    EXPECT_EQ(f.dirs.Path(), "C:\\start\\Family");

    f.files.setPath(f.dirs.Path());
    f.files.setPattern("*.GED;*.csv");
    EXPECT_EQ(f.pathChanges, 1);
    EXPECT_EQ(f.patternChanges, 1);
    ASSERT_EQ(f.files.ListCount(), 2);
    EXPECT_EQ(f.files.List(0), "a.ged");
    EXPECT_EQ(f.files.List(1), "B.CSV");
    EXPECT_EQ(f.files.FileName(), "");
    f.files.setPattern("*.*");
    EXPECT_EQ(f.files.ListCount(), 3);
    listsForm.Unload();
}
