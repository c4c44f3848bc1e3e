// The family file setup editor on the headless backend: adding setups and the names refused,
// folders typed and chosen through the locator, Initialize with its folder checks, Save and
// the file read back in a new session, Delete and the default setup, Stats and Reset on a
// family file with changes, the Report command, and the road from the main menu to a valid
// new setup.
#include "storefix.h"

#include "base/programentry.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWMsgD.h"
#include "forms/frmQRKWFFDF.h"
#include "forms/frmQRKWUPDT.h"
#include "main/mnuQRKWMain.h"
#include "main/startup.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/openfdf.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace kv;
namespace fs = std::filesystem;
using kvtest::rawI16;
using kvtest::rawLE16;

namespace {

using Editor = forms::frmQRKWFFDF;
using Shown = std::vector<std::string>;

const char* const PathQuestion = "Path '[MVAR]' Does Not Exist...Create Path Now? (Y/N)";

// The literal folder question as shown for a folder part.
std::string pathQuestion(const std::string& folder) {
    std::string t = PathQuestion;
    return t.replace(t.find("[MVAR]"), 6, folder);
}

// A new name typed into the get-data dialog (Enter), or the dialog left with Esc.
void expectName(const std::string& name) {
    headless::expectModal("frmQRKWMsgD", [name](Form&) {
        if (name == "\x1b") {
            headless::pressKey(vbKeyEscape);
            return;
        }
        headless::type(name);
        headless::pressKey(vbKeyReturn);
    });
}

// Replaces a box's text as a user does: select it all, then type.
void retype(TextBox& t, const std::string& text) {
    headless::focus(t);
    headless::pressKey(t, vbKeyHome);
    headless::pressKey(t, vbKeyEnd, vbShiftMask);
    if (text.empty())
        headless::pressKey(t, vbKeyDelete);
    else
        headless::type(t, text);
}

void expectLocator(std::function<void(forms::frmQRKWFile&)> script) {
    headless::expectModal("frmQRKWFile", [script](Form&) { script(*frmQRKWFile.get()); });
}
void locatorOk() {
    expectLocator([](forms::frmQRKWFile& d) { headless::click(d.cmdButton[0]); });
}

std::vector<std::string> items(const ComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.ListCount(); ++i)
        out.push_back(box.List(i));
    return out;
}

// Names of the setup blocks of a definition file, in file order.
std::vector<std::string> blockNames(const std::string& fdf) {
    std::vector<std::string> out;
    const int count = rawI16(fdf, 8);
    for (int n = 0; n < count; ++n)
        out.push_back(rtrim(fdf.substr(308 + 198 * n, 8)));
    return out;
}

class SetupEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shipped definition file: the one setup DEFAULT in the start folder.
        OpenFdfFile("INITQ");
        ASSERT_EQ(RetCode, -1);
        s.takeShown();
    }
    Editor& open() {
        kv::frmQRKWFFDF.Show();
        return *kv::frmQRKWFFDF.get();
    }
    void add(Editor& f, const std::string& name) {
        expectName(name);
        headless::click(f.cmdADD);
    }
    void save(Editor& f) {
        locatorOk();
        s.reply("Y"); // replace the file
        headless::click(f.cmdSAVE);
        ASSERT_EQ(RetCode, -1);
    }
    void mkdir(const std::string& rel) { fs::create_directories(fs::path(s.start()) / rel); }
    bool exists(const std::string& rel) { return fs::exists(fs::path(s.start()) / rel); }

    kvtest::StoreSession s;
};

} // namespace

TEST_F(SetupEditor, AddedSetupGetsItsFolderAndFamilyFileThroughInitialize) {
    Editor& f = open();
    EXPECT_EQ(f.Caption(), "QRKWFFDF - Family File Definition");
    EXPECT_EQ(f.Height(), 3135);
    EXPECT_EQ(FormBits[2] & 0x04, 0x04);
    EXPECT_EQ(items(f.FAMSetup), (std::vector<std::string>{"DEFAULT"}));
    EXPECT_EQ(f.chkDefault.Value(), vbChecked);
    EXPECT_EQ(f.txtPATH[0].Text(), "C:\\start\\");

    add(f, "smith");
    EXPECT_EQ(items(f.FAMSetup), (std::vector<std::string>{"DEFAULT", "SMITH"}));
    EXPECT_EQ(f.FAMSetup.Text(), "SMITH");
    EXPECT_EQ(rtrim(CurSetup.Name), "SMITH");
    EXPECT_EQ(FamDefnHeader.SetupCount, 2);
    EXPECT_EQ(f.FAMDesc.Text(), "");
    EXPECT_EQ(f.chkDefault.Value(), vbUnchecked);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(f.txtPATH[k].Text(), "C:\\start\\") << k;
    EXPECT_EQ(f.txtFILE[0].Text(), "SMITH.NAM");
    EXPECT_EQ(f.txtFILE[3].Text(), "SMITH.NDX");
    EXPECT_TRUE(f.frameFiles[0].Visible());
    EXPECT_EQ(f.Height(), 4700);
    EXPECT_EQ(f.ActiveControl(), &f.FAMDesc);

    // A folder typed without its closing backslash, missing until Initialize makes it.
    headless::type("Smith family");
    retype(f.txtPATH[0], "c:\\start\\smith");
    EXPECT_EQ(f.txtPATH[0].Text(), "C:\\START\\SMITH");
    s.reply("Y"); // make the folder
    s.reply("N"); // no long place names
    s.reply("1"); // short addresses
    headless::click(f.cmdINIT);
    EXPECT_EQ(s.takeShown(), (Shown{pathQuestion("\\START\\SMITH\\"), "XXXXM056", "XXXXM053"}));
    EXPECT_EQ(FamilyValid, -1);
    for (const char* file : {"SMITH/SMITH.NAM", "SMITH/SMITH.ADR", "SMITH/SMITH.OTH"})
        EXPECT_TRUE(exists(file)) << file;
    EXPECT_FALSE(exists("SMITHSMITH.NAM"));
    EXPECT_EQ(fs::file_size(fs::path(s.start()) / "SMITH/SMITH.NAM"), 100u);

    // The statistics of the new family file.
    EXPECT_TRUE(f.frameSTATS.Visible());
    EXPECT_FALSE(f.frameFiles[0].Visible());
    EXPECT_EQ(f.Height(), 5100);
    EXPECT_EQ(f.txtSTAT[1].Text(), "15 Mar 2024");
    EXPECT_EQ(f.txtSTAT[2].Text(), "0");
    EXPECT_EQ(f.txtSTAT[6].Text(), "0");
    EXPECT_EQ(openCount(), 0);

    // The setup keeps the folder without its backslash, the description and its names.
    const FamSetup& rec = SetupRecs[SysState.SetupIndex];
    EXPECT_EQ(rec.FamilyDrive, "C");
    EXPECT_EQ(rec.FamilyFolder, padTo("\\START\\SMITH", 25));
    EXPECT_EQ(rtrim(rec.Description), "Smith family");
    EXPECT_EQ(SetupFiles[4 * (SysState.SetupIndex - 1) + 2], "SMITH.ADR");
    // The setup before it kept its own folder, as it was shown.
    EXPECT_EQ(SetupRecs[1].FamilyFolder, padTo("\\start", 25));
}

TEST_F(SetupEditor, AddRefusesNamesTakenOrTooLongForDistinctFileNames) {
    Editor& f = open();
    add(f, "SMITHSON");
    ASSERT_EQ(f.FAMSetup.ListCount(), 2);
    struct Case {
        const char* name;
        std::vector<std::string> typed; // names typed, in order ("\x1b" leaves the dialog)
        std::vector<std::string> replies;
        Shown shown;
        const char* added; // setup name expected new in the box, "" none
        std::vector<std::string> files;
    };
    const std::string tooLong = "XXXXM150";
    const Case cases[] = {
        {"taken", {"SMITHSON"}, {"\x1b"}, {"Setup Name Already Exists..."}, "", {}},
        {"taken in its first 8", {"SMITHSONS"}, {"\x1b"}, {"Setup Name Already Exists..."}, "", {}},
        {"taken, then another",
         {"SMITHSON", "JONES"},
         {"\r"},
         {"Setup Name Already Exists..."},
         "JONES",
         {"JONES.NAM", "JONES.ADR", "JONES.OTH", "JONES.NDX"}},
        {"9 characters",
         {"ABCDEFGHI"},
         {},
         {},
         "ABCDEFGH",
         {"ABCDEFGHI.NA", "ABCDEFGHI.AD", "ABCDEFGHI.OT", "ABCDEFGHI.ND"}},
        {"10 characters", {"KLMNOPQRST"}, {"\x1b"}, {tooLong}, "", {}},
        {"15 characters, then a short one",
         {"UVWXYZABCDEFGHI", "KLM"},
         {"\r"},
         {tooLong},
         "KLM",
         {"KLM.NAM", "KLM.ADR", "KLM.OTH", "KLM.NDX"}},
        {"the dialog left with Esc", {"\x1b"}, {}, {}, "", {}},
        {"an empty name", {""}, {}, {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = f.FAMSetup.ListCount();
        const int count = FamDefnHeader.SetupCount;
        for (const auto& n : c.typed)
            expectName(n);
        for (const auto& r : c.replies)
            s.reply(r);
        headless::click(f.cmdADD);
        EXPECT_EQ(s.takeShown(), c.shown);
        if (*c.added) {
            EXPECT_EQ(f.FAMSetup.ListCount(), before + 1);
            EXPECT_EQ(FamDefnHeader.SetupCount, count + 1);
            EXPECT_EQ(f.FAMSetup.Text(), c.added);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(f.txtFILE[k].Text(), c.files[k]) << k;
        } else {
            EXPECT_EQ(f.FAMSetup.ListCount(), before);
            EXPECT_EQ(FamDefnHeader.SetupCount, count);
        }
    }
}

TEST_F(SetupEditor, BrowseChoosesAFolderThroughTheLocator) {
    mkdir("WORK");
    mkdir("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Editor& f = open();
    auto openFolder = [](forms::frmQRKWFile& d, const std::string& name) {
        for (int i = 0; i < d.dirPATH.ListCount(); ++i)
            if (trim(d.dirPATH.List(i)) == name) {
                headless::pick(d.dirPATH, i);
                headless::dblClick(d.dirPATH);
                return;
            }
        ADD_FAILURE() << "no folder " << name;
    };
    struct Case {
        const char* name;
        const char* before;
        std::function<void(forms::frmQRKWFile&)> script; // nullptr: no locator
        std::vector<std::string> replies;
        Shown shown;
        const char* after;
    };
    const Case cases[] = {
        {"a deeper folder gets its backslash",
         "C:\\start\\",
         [&](forms::frmQRKWFile& d) {
             EXPECT_EQ(d.txtTypeFile.Text(), "Work File Path");
             openFolder(d, "WORK");
             headless::click(d.cmdButton[0]);
         },
         {},
         {},
         "C:\\START\\WORK\\"},
        {"a root keeps its one backslash",
         "C:\\start\\",
         [](forms::frmQRKWFile& d) {
             for (int i = 0; i < d.drvDRIVE.ListCount(); ++i)
                 if (d.drvDRIVE.List(i)[0] == 'z') headless::pick(d.drvDRIVE, i);
             headless::click(d.cmdButton[0]);
         },
         {},
         {},
         "Z:\\"},
        {"cancel keeps the text",
         "C:\\start\\",
         [](forms::frmQRKWFile& d) { headless::click(d.cmdButton[1]); },
         {},
         {},
         "C:\\START\\"},
        {"a folder too long for the setup",
         "C:\\start\\",
         [&](forms::frmQRKWFile& d) {
             openFolder(d, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
             headless::click(d.cmdButton[0]);
         },
         {"\r"},
         {"XXXXM140"},
         "C:\\START\\"},
        {"a missing folder not made",
         "C:\\START\\NOTHERE",
         nullptr,
         {"N"},
         {pathQuestion("\\START\\NOTHERE")},
         "C:\\START\\NOTHERE"},
        // The folder is not looked for on another drive.
        {"a missing drive", "Q:\\DATA", nullptr, {"\r"}, {"Drive Q Not Found..."}, "Q:\\DATA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        retype(f.txtPATH[1], c.before);
        if (c.script) expectLocator(c.script);
        for (const auto& r : c.replies)
            s.reply(r);
        headless::click(f.cmdBROWSE[1]);
        EXPECT_EQ(s.takeShown(), c.shown);
        EXPECT_EQ(f.txtPATH[1].Text(), c.after);
        EXPECT_EQ(curDir(), "C:\\start");
    }
    EXPECT_FALSE(exists("NOTHERE"));

    // Cancel drops a folder chosen but not stored: the folder is the stored one again.
    expectLocator([&](forms::frmQRKWFile& d) {
        openFolder(d, "WORK");
        headless::click(d.cmdButton[0]);
    });
    headless::click(f.cmdBROWSE[0]);
    EXPECT_EQ(f.txtPATH[0].Text(), "C:\\START\\WORK\\");
    headless::click(f.cmdCANCEL);
    EXPECT_FALSE(kv::frmQRKWFFDF.Loaded());
    EXPECT_EQ(FamilyPath, "C:\\start\\");
    EXPECT_EQ(SysState.SetupIndex, 1);
}

TEST_F(SetupEditor, InitializeRefusesFoldersNotMadeAndFilesNamedTwice) {
    s.writeFile("BLOCK", "a file where a folder is wanted");
    Editor& f = open();
    struct Case {
        const char* name;
        const char* folder;
        const char* addressFile; // "" keeps the offered one
        std::vector<std::string> replies;
        Shown shown;
        const char* made; // the NAME dataset expected, "" none
    };
    const Case cases[] = {
        {"a level that is a file",
         "C:\\start\\BLOCK\\DATA",
         "",
         {"Y", "\r"},
         {pathQuestion("\\START\\BLOCK\\DATA\\"), "XXXXM151"},
         ""},
        {"the folder not made",
         "C:\\start\\LATER",
         "",
         {"N"},
         {pathQuestion("\\START\\LATER\\")},
         ""},
        {"two files under one name", "C:\\start\\", "KINVAULT.NAM", {"\r"}, {"XXXXM152"}, ""},
        {"a relative folder of one level",
         "NEWDIR",
         "",
         {"Y", "N", "1"},
         {pathQuestion("NEWDIR\\"), "XXXXM056", "XXXXM053"},
         "NEWDIR/KINVAULT.NAM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FamilyValid = 0;
        retype(f.txtPATH[0], c.folder);
        if (!f.frameFiles[0].Visible()) headless::click(f.cmdFILES[0]);
        retype(f.txtFILE[1], *c.addressFile ? c.addressFile : "KINVAULT.ADR");
        for (const auto& r : c.replies)
            s.reply(r);
        headless::click(f.cmdINIT);
        EXPECT_EQ(s.takeShown(), c.shown);
        EXPECT_EQ(FamilyValid, *c.made ? -1 : 0);
        if (*c.made) {
            EXPECT_TRUE(exists(c.made));
        }
        EXPECT_FALSE(exists("KINVAULT.NAM"));
        EXPECT_FALSE(exists("LATER"));
        EXPECT_EQ(curDir(), "C:\\start");
    }
}

TEST(SetupEditorSave, SavedSetupsAreReadBackInANewSession) {
    std::string saved;
    {
        kvtest::StoreSession s;
        OpenFdfFile("INITQ");
        ASSERT_EQ(RetCode, -1);
        kv::frmQRKWFFDF.Show();
        Editor& f = *kv::frmQRKWFFDF.get();
        expectName("MILLER");
        headless::click(f.cmdADD);
        headless::type("The Millers");
        expectName("ADAMS");
        headless::click(f.cmdADD);
        retype(f.txtPATH[2], "C:\\XFER");
        retype(f.txtPATH[3], "Z:\\");
        headless::click(f.chkDefault);
        EXPECT_EQ(f.DefaultSlot, 3);

        // The setups in alphabetical order; the default, third in the store, becomes first.
        locatorOk();
        s.reply("Y");
        headless::click(f.cmdSAVE);
        EXPECT_EQ(s.takeShown(), Shown{"XXXXM002"});
        saved = s.readFile("QRKFILES.FDF");
        ASSERT_EQ(saved.size(), 308u + 198 * 3);
        EXPECT_EQ(saved.substr(0, 4), std::string("FDF\x01", 4));
        EXPECT_EQ(rawI16(saved, 4), 4);
        EXPECT_EQ(rawI16(saved, 6), 10);
        EXPECT_EQ(rawI16(saved, 8), 3);
        EXPECT_EQ(rawI16(saved, 10), 1);
        EXPECT_EQ(rawI16(saved, 12), static_cast<int>(saved.size()));
        EXPECT_EQ(saved.substr(14, 8), "NAMEFILE");
        // The entries of slots 1 to 4 are the names of the setup current at the save.
        EXPECT_EQ(saved.substr(14 + 9, 12), padTo("ADAMS.NAM", 12));
        EXPECT_EQ(saved.substr(14 + 21 * 13, 8), "RPTFILE ");
        EXPECT_EQ(blockNames(saved), (std::vector<std::string>{"ADAMS", "DEFAULT", "MILLER"}));
        EXPECT_EQ(saved.substr(308 + 150, 12), padTo("ADAMS.NAM", 12));
        EXPECT_EQ(saved.substr(308 + 90, 1), "C");
        EXPECT_EQ(saved.substr(308 + 91, 25), padTo("\\XFER", 25));
        // A root keeps its backslash, so that it does not become the drive's current folder.
        EXPECT_EQ(saved.substr(308 + 116, 26), "Z" + padTo("\\", 25));
        EXPECT_EQ(saved.substr(308 + 2 * 198 + 8, 30), padTo("The Millers", 30));
        EXPECT_FALSE(s.exists("QRKFILES.FDF$"));

        // Reloaded in file order, the form still names the same default setup.
        EXPECT_EQ(items(f.FAMSetup), (std::vector<std::string>{"ADAMS", "DEFAULT", "MILLER"}));
        EXPECT_EQ(rtrim(CurSetup.Name), "ADAMS");
        EXPECT_EQ(SysState.SetupIndex, 1);
        EXPECT_EQ(f.DefaultSlot, 1);
        headless::pick(f.FAMSetup, "MILLER");
        EXPECT_EQ(f.chkDefault.Value(), vbUnchecked);
        locatorOk();
        s.reply("Y");
        headless::click(f.cmdSAVE);
        EXPECT_EQ(rawI16(s.readFile("QRKFILES.FDF"), 10), 1);
        s.takeShown();

        // A write that fails leaves the file on disk as it was.
        const std::string before = s.readFile("QRKFILES.FDF");
        retype(f.FAMDesc, "Not saved");
        locatorOk();
        s.reply("Y");
        s.reply("\x1b");
        injectWriteFault(5, 61);
        headless::click(f.cmdSAVE);
        injectWriteFault(0, 0);
        EXPECT_EQ(s.takeShown(), (Shown{"XXXXM002", "XXXXM030"}));
        EXPECT_EQ(s.readFile("QRKFILES.FDF"), before);
        EXPECT_FALSE(s.exists("QRKFILES.FDF$"));
        EXPECT_EQ(openCount(), 0);
        headless::click(f.cmdRETURN);
        EXPECT_FALSE(kv::frmQRKWFFDF.Loaded());
    }
    {
        kvtest::StoreSession s;
        s.writeFile("QRKFILES.FDF", saved);
        OpenFdfFile("INITQ");
        ASSERT_EQ(RetCode, -1);
        EXPECT_EQ(rtrim(CurSetup.Name), "ADAMS");
        EXPECT_EQ(TransferPath, "C:\\XFER\\");
        EXPECT_EQ(ReportPath, "Z:\\");
        EXPECT_EQ(FileNames[1], padTo("ADAMS.NAM", 12));
        EXPECT_EQ(rtrim(SetupTexts[3]), "MILLER  The Millers");

        // Load through the form takes the file the locator names.
        kv::frmQRKWFFDF.Show();
        Editor& f = *kv::frmQRKWFFDF.get();
        expectName("EXTRA");
        headless::click(f.cmdADD);
        locatorOk();
        headless::click(f.cmdLOAD);
        EXPECT_EQ(items(f.FAMSetup), (std::vector<std::string>{"ADAMS", "DEFAULT", "MILLER"}));
        EXPECT_EQ(f.FAMSetup.Text(), "ADAMS");
        EXPECT_EQ(f.chkDefault.Value(), vbChecked);
        EXPECT_EQ(f.txtPATH[2].Text(), "C:\\XFER\\");
    }
}

TEST_F(SetupEditor, DeleteKeepsTheDefaultAndAsksFirst) {
    Editor& f = open();
    add(f, "A");
    add(f, "B");
    ASSERT_EQ(SysState.SetupIndex, 3);

    // The default cannot be unchecked, only moved to another setup.
    headless::pick(f.FAMSetup, "DEFAULT");
    headless::click(f.chkDefault);
    EXPECT_EQ(f.chkDefault.Value(), vbChecked);
    s.reply("\r");
    headless::click(f.cmdDEL);
    EXPECT_EQ(s.takeShown(), Shown{"FILEM002"});
    EXPECT_EQ(ReplyKey, 27);
    EXPECT_EQ(f.FAMSetup.ListCount(), 3);

    // Not confirmed: nothing deleted.
    headless::pick(f.FAMSetup, "A");
    s.reply("N");
    headless::click(f.cmdDEL);
    EXPECT_EQ(s.takeShown(), Shown{"FILEM004"});
    EXPECT_EQ(ReplyKey, 27);
    EXPECT_EQ(f.FAMSetup.ListCount(), 3);

    // The default moved to B, the last slot, is the default at once: B cannot be deleted,
    // the old default can, and B is then current.
    headless::pick(f.FAMSetup, "B");
    headless::click(f.chkDefault);
    s.reply("\r");
    headless::click(f.cmdDEL);
    EXPECT_EQ(s.takeShown(), Shown{"FILEM002"});
    EXPECT_EQ(f.FAMSetup.ListCount(), 3);
    headless::pick(f.FAMSetup, "DEFAULT");
    EXPECT_EQ(f.chkDefault.Value(), vbUnchecked);
    s.reply("Y");
    headless::click(f.cmdDEL);
    EXPECT_EQ(s.takeShown(), Shown{"FILEM004"});
    EXPECT_EQ(items(f.FAMSetup), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(FamDefnHeader.SetupCount, 2);
    EXPECT_EQ(rtrim(CurSetup.Name), "B");
    EXPECT_EQ(SysState.SetupIndex, 3);
    EXPECT_EQ(f.chkDefault.Value(), vbChecked);

    // The slot freed is taken by the next Add; the file has the two setups left.
    add(f, "C");
    EXPECT_EQ(SysState.SetupIndex, 1);
    EXPECT_EQ(SetupSlots, 3);
    save(f);
    const std::string fdf = s.readFile("QRKFILES.FDF");
    EXPECT_EQ(blockNames(fdf), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(rawI16(fdf, 10), 2);
}

TEST_F(SetupEditor, StatsAndResetOfAFamilyFileWithChanges) {
    s.makeFamily();
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(AppendNameRec());
    for (int id : {1, 3}) {
        GetNameRec(id);
        PersonBuf.Surname = padTo("CHANGED", 20);
        EXPECT_TRUE(PutNameRec());
        ASSERT_EQ(RetCode, -1);
    }
    CloseFamilyFile();
    // An ADDRESS dataset that counts past 32767 records.
    kvtest::patchFile(s, "KINVAULT.ADR", 3, rawLE16(-100));
    s.takeShown();

    Editor& f = open();
    headless::click(f.cmdSTATS);
    EXPECT_TRUE(f.frameSTATS.Visible());
    EXPECT_EQ(f.Height(), 5100);
    EXPECT_EQ(f.txtSTAT[0].Text(), "0");
    EXPECT_EQ(f.txtSTAT[2].Text(), "3");
    EXPECT_EQ(f.txtSTAT[5].Text(), "65435");
    EXPECT_EQ(f.txtSTAT[9].Text(), "0");
    EXPECT_EQ(f.txtSTAT[12].Text(), "2");
    EXPECT_EQ(f.txtSTAT[13].Text(), "2");

    s.reply("Y");
    headless::click(f.cmdRESET);
    EXPECT_EQ(s.takeShown(), Shown{"Reset Change Date and Counters?  (Y/N)"});
    const std::string nam = s.readFile("KINVAULT.NAM");
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ(nam[static_cast<size_t>(id) * 100 + 34] & 0x60, 0) << id;
    EXPECT_EQ(nam.substr(150, 7), "CHANGED");
    EXPECT_EQ(rawI16(nam, 1), 0); // the changed bit cleared at the close
    EXPECT_EQ(rawI16(nam, 11), 2024);
    EXPECT_EQ(rawI16(nam, 13), 315);
    EXPECT_EQ(rawI16(nam, 15), 2024);
    EXPECT_EQ(rawI16(nam, 17), 315);
    EXPECT_EQ(rawI16(nam, 19), 0);
    EXPECT_EQ(rawI16(nam, 21), 0);
    EXPECT_EQ(f.txtSTAT[11].Text(), "15 Mar 2024");
    EXPECT_EQ(f.txtSTAT[12].Text(), "0");
    EXPECT_EQ(f.txtSTAT[13].Text(), "0");
    EXPECT_EQ(openCount(), 0);

    // Refused: nothing written.
    const std::string before = s.readFile("KINVAULT.NAM");
    s.reply("N");
    headless::click(f.cmdRESET);
    EXPECT_EQ(s.readFile("KINVAULT.NAM"), before);
    s.takeShown();

    // A family file that is not there empties the boxes.
    fs::remove(fs::path(s.start()) / "KINVAULT.NAM");
    headless::click(f.cmdSTATS);
    EXPECT_EQ(f.Height(), 3135);
    s.reply("\x1b");
    headless::click(f.cmdSTATS);
    EXPECT_EQ(s.takeShown(), Shown{"XXXXM030"});
    EXPECT_EQ(FamilyValid, 0);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(f.txtSTAT[i].Text(), "") << i;
}

TEST_F(SetupEditor, ReportStartsTheProgramOfTheKeyPressed) {
    Editor& f = open();
    EXPECT_EQ(f.cmdPRINT.Enabled(), hasProgramEntry("FILE") || hasProgramEntry("LIST"));
    // The two programs are not part of this program yet: stand-ins take their codes.
    if (hasProgramEntry("FILE") || hasProgramEntry("LIST")) return;
    std::vector<std::string> calls;
    registerProgramEntry("FILE", [&](const std::string& r, const std::string&) {
        calls.push_back("FILE " + r + " " + ProgramCode + " " + ReportCode);
    });
    registerProgramEntry("LIST", [&](const std::string& r, const std::string&) {
        calls.push_back("LIST " + r + " " + ProgramCode + " " + ReportCode);
    });
    kv::frmQRKWFFDF.Unload();
    Editor& g = open();
    EXPECT_TRUE(g.cmdPRINT.Enabled());
    for (const char* key : {"2", "1", "\r", "\x1b"}) {
        s.reply(key);
        headless::click(g.cmdPRINT);
    }
    registerProgramEntry("FILE", nullptr);
    registerProgramEntry("LIST", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"LIST INIT LIST FSUM", "FILE INIT FILE FILE",
                                               "FILE INIT FILE FILE"}));
}

TEST(SetupEditorFromTheMenu, ANewSetupAndItsFamilyFileAreValidOnTheMainMenu) {
    for (const char* v : {"QRKCONFG", "QRKFILES", "QRKPRINT", "QRKLANG", "QRKDATE"})
        unsetenv(v);
    kvtest::Session s(true);
    s.reply("N"); // no getting-started help
    Main();
    ASSERT_TRUE(mnuQRKWMain.Loaded());
    auto& menu = *mnuQRKWMain;
    EXPECT_EQ(FamilyValid, 0);
    ASSERT_TRUE(menu.mnuQRKWMainF[30].Enabled());

    headless::chooseMenu(menu.mnuQRKWMainF[30]);
    ASSERT_TRUE(kv::frmQRKWFFDF.Loaded());
    Editor& f = *kv::frmQRKWFFDF.get();
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(f.modalShowing());
    EXPECT_EQ(f.Top(), menu.Top() + 400);

    expectName("JONES");
    headless::click(f.cmdADD);
    headless::type("The Jones family");
    // Typed with a trailing blank: the folder made, stored and used is "JONES".
    retype(f.txtPATH[0], "C:\\start\\JONES ");
    s.reply("Y");
    s.reply("N");
    s.reply("1");
    headless::click(f.cmdINIT);
    locatorOk();
    s.reply("Y");
    headless::click(f.cmdSAVE);
    headless::click(f.cmdRETURN);
    EXPECT_FALSE(kv::frmQRKWFFDF.Loaded());
    EXPECT_EQ(FormBits[2] & 0x04, 0);

    EXPECT_EQ(rtrim(menu.MFSetup.Text()), "JONES");
    EXPECT_EQ(menu.MFDesc.Text(), "The Jones family");
    EXPECT_EQ(FamilyValid, -1);
    EXPECT_EQ(menu.MFCount[0].Text(), "0");
    EXPECT_TRUE(menu.mnuQRKWMainF[10].Enabled());
    EXPECT_EQ(FamilyPath, "C:\\START\\JONES\\");
    EXPECT_TRUE(fs::exists(fs::path(s.start()) / "JONES/JONES.NAM"));

    // The first persons, added through the update form, count as soon as it closes.
    headless::chooseMenu(menu.mnuQRKWMainF[10]);
    ASSERT_TRUE(kv::frmQRKWUPDT.Loaded());
    for (const char* given : {"Anna", "Per"}) {
        headless::click(kv::frmQRKWUPDT->cmdNRMNU[1]); // Add Name
        headless::type(given);
        headless::click(kv::frmQRKWUPDT->cmdBUTTON[1]); // Save
    }
    EXPECT_EQ(menu.MFCount[0].Text(), "0") << "counted when the form closes";
    headless::click(kv::frmQRKWUPDT->cmdNRMNU[5]);
    EXPECT_FALSE(kv::frmQRKWUPDT.Loaded());
    EXPECT_EQ(menu.MFCount[0].Text(), "2");
    EXPECT_EQ(menu.MFCount[1].Text(), "2");
    EXPECT_EQ(SelCount, 2);

    // Another setup chosen on the main menu while the form is open is the one it shows
    // when it is used again, so that its fields do not go into the wrong setup.
    headless::chooseMenu(menu.mnuQRKWMainF[30]);
    headless::focus(menu.MFSetup);
    headless::pick(menu.MFSetup, "DEFAULT ");
    ASSERT_EQ(rtrim(CurSetup.Name), "DEFAULT");
    headless::focus(kv::frmQRKWFFDF->FAMDesc);
    EXPECT_EQ(kv::frmQRKWFFDF->FAMSetup.Text(), "DEFAULT");
    EXPECT_EQ(kv::frmQRKWFFDF->FAMDesc.Text(), "Kinvault Default Family File");
    headless::click(kv::frmQRKWFFDF->cmdRETURN);
    EXPECT_EQ(rtrim(SetupTexts[2]), "JONES   The Jones family");
    EXPECT_EQ(rtrim(SetupTexts[1]), "DEFAULT Kinvault Default Family File");

    // Closed by its close box, the form still hands its changes to the main menu.
    headless::chooseMenu(menu.mnuQRKWMainF[30]);
    expectName("TEMP");
    headless::click(kv::frmQRKWFFDF->cmdADD);
    headless::closeBox(*kv::frmQRKWFFDF.get());
    EXPECT_EQ(menu.MFSetup.ListCount(), 3);
    EXPECT_EQ(rtrim(menu.MFSetup.Text()), "TEMP");
    EXPECT_EQ(FamilyValid, 0);
}
