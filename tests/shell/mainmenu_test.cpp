// The main menu window on the headless backend, started by start-up on the shipped files:
// the setup box and the counts of a valid, a damaged and a missing family file, the enabling
// by the family file, the update form and the open forms, the window's place, the style
// check marks, the help items, and the closing of the other forms before the window closes.
#include "base/helppages.h"
#include "base/mainstate.h"
#include "base/state.h"
#include "main/mnuQRKWMain.h"
#include "main/startup.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/familyfile.h"
#include "store/familylock.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "support/othercopy.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

using namespace kv;

namespace {

// Stand-ins for forms of the program that are opened from the menus: one with a bit that
// may refuse to close, as the comments form does with unsaved text, and one without a bit.
namespace forms {
class frmQRKWNote : public Form {
  public:
    frmQRKWNote() : Form("frmQRKWNote") {
        onLoad = [] { FormBits[2] |= 0x80; };
        onQueryUnload = [this](int& cancel, int) {
            if (unsaved) {
                RetCode = 0;
                cancel = 1;
            }
        };
        onUnload = [](int&) { FormBits[2] &= ~0x80; };
    }
    bool unsaved = false;
};
class frmQRKWCUST : public Form {
  public:
    frmQRKWCUST() : Form("frmQRKWCUST") {}
};
} // namespace forms
FormRef<forms::frmQRKWNote> frmQRKWNote;
FormRef<forms::frmQRKWCUST> frmQRKWCUST;

const char* const App = "QRKWIN";
const char* const Section = "mnuMAIN";

class MainMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* v : {"QRKCONFG", "QRKFILES", "QRKPRINT", "QRKLANG", "QRKDATE"})
            unsetenv(v);
        setDocumentOpener([this](const std::string& d) {
            opened.push_back(d);
            return true;
        });
    }

    // Start-up on the shipped files; the family file is missing, so the offer is declined.
    void start() {
        s.reply("N");
        Main();
        ASSERT_TRUE(mnuQRKWMain.Loaded());
    }
    // A family file with this many persons for the current setup, then the setup opened anew.
    void makeFamily(int persons) {
        s.reply("N");
        s.reply("1");
        OpenFamilyFile("INIT");
        ASSERT_EQ(RetCode, -1);
        for (int i = 0; i < persons; ++i)
            EXPECT_TRUE(AppendNameRec());
        CloseFamilyFile();
        scriptedMessages().log.clear();
        mnuQRKWMain->BuildFAMSetup();
    }
    kv::forms::mnuQRKWMain& menu() { return *mnuQRKWMain; }

    kvtest::Session s{true};
    std::vector<std::string> opened;
};

TEST_F(MainMenu, AValidFamilyFileShowsItsCountsAndADamagedOneIsRefusedQuietly) {
    start();
    EXPECT_EQ(menu().Caption(), "   QRKWIN - Kinvault  for  Windows");
    EXPECT_EQ(menu().MFSetup.Text(), "DEFAULT ");
    EXPECT_EQ(menu().MFDesc.Text(), "Kinvault Default Family File");
    EXPECT_EQ(menu().MFName[3].Text(), "KINVAULT.NDX");

    makeFamily(3);
    EXPECT_EQ(FamilyValid, -1);
    EXPECT_EQ(menu().MFCount[0].Text(), "3");
    EXPECT_EQ(menu().MFCount[1].Text(), "3");
    EXPECT_EQ(menu().MFName[1].Text(), "Full File");
    EXPECT_EQ(SelFlags, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(SelLow, 1);
    EXPECT_EQ(SelHigh, 3);
    for (int l : {0, 1, 4, 5})
        EXPECT_TRUE(menu().MFLabel[l].Enabled()) << l;
    // No index file yet, and no base person chosen.
    EXPECT_EQ(menu().IndexOk, 0);
    for (int l : {3, 2, 6})
        EXPECT_FALSE(menu().MFLabel[l].Enabled()) << l;
    EXPECT_EQ(openCount(), 0);
    EXPECT_TRUE(s.shown().empty());

    // A NAME dataset whose header is not a NAME header: no message, nothing counted.
    std::string name = s.readFile("KINVAULT.NAM");
    name[0] = 'Z';
    s.writeFile("KINVAULT.NAM", name);
    menu().BuildFAMSetup();
    EXPECT_EQ(FamilyValid, 0);
    for (int c : {0, 1, 2})
        EXPECT_EQ(menu().MFCount[c].Text(), "") << c;
    EXPECT_EQ(menu().MFName[1].Text(), "Full File");
    for (int l : {0, 1, 4, 5})
        EXPECT_FALSE(menu().MFLabel[l].Enabled()) << l;
    EXPECT_TRUE(s.shown().empty()) << s.shown().front();
    EXPECT_EQ(openCount(), 0);
}

// A definition file with two setups: ZED (the default) and ALPHA, which sorts first.
std::string twoSetups() {
    std::string b(14, '\0');
    putText(b, 0, 3, "FDF");
    putU8(b, 3, 1);
    putI16(b, 4, 4);
    putI16(b, 6, 10);
    putI16(b, 8, 2);
    putI16(b, 10, 1);
    const char* shared[][3] = {
        {"NAMEFILE", "D", "KINVAULT.NAM"}, {"ADDRFILE", "D", "KINVAULT.ADR"},
        {"MISCFILE", "D", "KINVAULT.OTH"}, {"INDXFILE", "I", "KINVAULT.NDX"},
        {"ANCWORK", "W", "ANCESTOR.WRK"},  {"DESWORK", "W", "DESCEND.WRK"},
        {"RELWORK", "W", "RELATIVE.WRK"},  {"NODEWORK", "W", "NODES.WRK"},
        {"REFFILE", "R", "REPORTS.REF"},   {"SELFILE", "S", "SELECT.SEL"},
        {"GEDCOM", "T", "FAMILY.GED"},     {"MAILMERG", "T", "MAILMERG.TXT"},
        {"TTAFEL", "T", "TINYTAFL.TXT"},   {"RPTFILE", "R", "REPORT.TXT"},
    };
    for (auto& e : shared) {
        std::string r(21, ' ');
        putText(r, 0, 8, e[0]);
        putText(r, 8, 1, e[1]);
        putText(r, 9, 12, e[2]);
        b += r;
    }
    for (const char* name : {"ZED", "ALPHA"}) {
        std::string r(150, ' ');
        putText(r, 0, 8, name);
        putText(r, 8, 30, std::string(name) + " family");
        putI16(r, 146, 0);
        putI16(r, 148, 0);
        for (const char* ext : {".NAM", ".ADR", ".OTH", ".NDX"})
            r += padTo(name + std::string(ext), 12);
        b += r;
    }
    putI16(b, 12, static_cast<int>(b.size()));
    return b;
}

TEST_F(MainMenu, TheSetupBoxListsTheSetupsSortedAndOpensTheOnePicked) {
    s.writeFile("QRKFILES.FDF", twoSetups());
    start();
    makeFamily(2);
    ASSERT_EQ(menu().MFSetup.ListCount(), 2);
    EXPECT_EQ(menu().MFSetup.List(0), "ALPHA   ");
    EXPECT_EQ(menu().MFSetup.ListIndex(), 1);
    EXPECT_EQ(FamilyValid, -1);

    headless::pick(menu().MFSetup, "ALPHA   ");
    EXPECT_EQ(CurSetup.Name, "ALPHA   ");
    EXPECT_EQ(menu().MFDesc.Text(), "ALPHA family");
    EXPECT_EQ(menu().MFName[3].Text(), "ALPHA.NDX");
    EXPECT_EQ(FamilyValid, 0);
    EXPECT_EQ(menu().MFCount[0].Text(), "");
    EXPECT_FALSE(menu().mnuQRKWMainO[20].Enabled());

    headless::pick(menu().MFSetup, "ZED     ");
    EXPECT_EQ(FamilyValid, -1);
    EXPECT_EQ(menu().MFCount[0].Text(), "2");
    EXPECT_TRUE(menu().mnuQRKWMainO[20].Enabled());
}

TEST_F(MainMenu, ChangeEnableFollowsTheFamilyFileTheUpdateFormAndTheOpenForms) {
    start();
    makeFamily(1);
    struct Case {
        const char* name;
        int valid, updating, word1, word2;
        bool familyMenus, utilities, setupBox, familyLabels;
    };
    // Run in order, so that each state is also left for the next.
    const Case cases[] = {
        {"valid, idle", -1, 0, 0, 0, true, true, true, true},
        {"a run form open", -1, 0, 0x02, 0, false, false, false, true},
        {"the report viewer open", -1, 0, 0x08, 0, false, false, false, true},
        {"the name list open is not busy", -1, 0, 0, 0x01, true, true, true, true},
        {"updating", -1, -1, 0, 0, false, false, false, true},
        {"valid, idle again", -1, 0, 0, 0, true, true, true, true},
        {"not valid", 0, 0, 0, 0, false, true, true, false},
        {"not valid, a run form open", 0, 0, 0x40, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FamilyValid = c.valid;
        Updating = c.updating;
        FormBits[1] = c.word1;
        FormBits[2] = c.word2;
        menu().ChangeEnable();
        for (int top : {15, 20, 30})
            EXPECT_EQ(menu().mnuQRKWMainO[top].Enabled(), c.familyMenus) << top;
        EXPECT_EQ(menu().mnuQRKWMainO[40].Enabled(), c.utilities);
        for (int item : {40, 50, 60})
            EXPECT_EQ(menu().mnuQRKWMainU[item].Enabled(), c.familyMenus) << item;
        EXPECT_EQ(menu().MFSetup.Enabled(), c.setupBox);
        for (int l : {0, 1, 4, 5})
            EXPECT_EQ(menu().MFLabel[l].Enabled(), c.familyLabels) << l;
        EXPECT_EQ(menu().MFCount[1].Text(), c.valid ? "1" : "");
        // File, Exit and About are never touched; what is not built never comes on.
        EXPECT_TRUE(menu().mnuQRKWMainO[10].Enabled());
        EXPECT_TRUE(menu().mnuQRKWMainF[50].Enabled());
        EXPECT_TRUE(menu().mnuQRKWMainAbout.Enabled());
        for (Control* item : menu().controls()) {
            if ((item->kind() == ControlKind::Menu || item == &menu().cmdLIST) &&
                !menu().built(*item)) {
                EXPECT_FALSE(item->Enabled()) << item->path();
            }
        }
    }
}

TEST_F(MainMenu, TheWindowOpensCentredUnlessAPlaceWasSaved) {
    start();
    const int width = menu().Width();
    struct Case {
        const char* name;
        int screenW, screenH;
        const char* top; // saved Top, nullptr for none
        const char* left;
        int wantTop, wantLeft;
    };
    const Case cases[] = {
        {"nothing saved", 15360, 11520, nullptr, nullptr, 1660, (15360 - width) / 2},
        {"a screen lower than 8200", 15360, 7000, nullptr, nullptr, 1000, (15360 - width) / 2},
        {"a screen narrower than the window", 4000, 11520, nullptr, nullptr, 1660, 1},
        {"a saved place", 15360, 11520, "900", "700", 900, 700},
        {"a saved top without a left", 15360, 11520, "900", nullptr, 900, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(mnuQRKWMain.Unload());
        DeleteSetting(App, Section);
        if (c.top) SaveSetting(App, Section, "Top", c.top);
        if (c.left) SaveSetting(App, Section, "Left", c.left);
        headless::setScreenSize(c.screenW, c.screenH);
        mnuQRKWMain.Show();
        EXPECT_EQ(menu().Top(), c.wantTop);
        EXPECT_EQ(menu().Left(), c.wantLeft);
    }
    // The window keeps its size, and its place is saved when it closes.
    headless::resize(menu(), width + 600, menu().Height() + 600);
    EXPECT_EQ(menu().Width(), width);
    ASSERT_TRUE(mnuQRKWMain.Unload());
    EXPECT_EQ(GetSetting(App, Section, "Top"), "900");
    EXPECT_EQ(GetSetting(App, Section, "Left"), "1440");
    EXPECT_EQ(GetSetting(App, Section, "Width"), numText(width));
}

TEST_F(MainMenu, TheRelationshipStyleCarriesOneCheckMarkAndIsSaved) {
    start();
    struct Case {
        const char* saved; // nullptr: none saved
        int choice;
        int checked; // index of the checked item, 0 for none
    };
    for (const Case& c : {Case{nullptr, 1, 10}, Case{"3", 3, 30}, Case{"4", 4, 40}, Case{"0", 0, 0},
                          Case{"5", 0, 0}, Case{"-1", 0, 0}}) {
        SCOPED_TRACE(c.saved ? c.saved : "none");
        ASSERT_TRUE(mnuQRKWMain.Unload());
        DeleteSetting(App, Section, "RELStyle");
        if (c.saved) SaveSetting(App, Section, "RELStyle", c.saved);
        mnuQRKWMain.Show();
        EXPECT_EQ(RelStyleChoice, c.choice);
        for (int i : {10, 20, 30, 40})
            EXPECT_EQ(menu().mnuQRKWMainRelS[i].Checked(), i == c.checked) << i;
    }

    // The Relationships menu wants a valid family file.
    makeFamily(0);
    NameListStale = 0;
    headless::chooseMenu(menu().mnuQRKWMainRelS[20]);
    EXPECT_EQ(RelStyleChoice, 2);
    EXPECT_EQ(NameListStale, -1);
    NameListStale = 0;
    headless::chooseMenu(menu().mnuQRKWMainRelS[30]);
    for (int i : {10, 20, 30, 40})
        EXPECT_EQ(menu().mnuQRKWMainRelS[i].Checked(), i == 30) << i;
    EXPECT_EQ(NameListStale, -1);
    // The style already checked marks nothing for rebuilding.
    NameListStale = 0;
    headless::chooseMenu(menu().mnuQRKWMainRelS[30]);
    EXPECT_EQ(NameListStale, 0);
    ASSERT_TRUE(mnuQRKWMain.Unload());
    EXPECT_EQ(GetSetting(App, Section, "RELStyle"), "3");
}

TEST_F(MainMenu, TheHelpItemsOpenTheirPagesAndAllRecordsSelectsTheWholeFile) {
    start();
    headless::chooseMenu(menu().mnuQRKWMainA20[10]);
    headless::chooseMenu(menu().mnuQRKWMainA20[15]);
    headless::chooseMenu(menu().mnuQRKWMainA20[20]);
    headless::chooseMenu(menu().mnuQRKWMainA20[25]);
    headless::chooseMenu(menu().mnuQRKWMainA[15]);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"QRKWIN-Help\\QRKManuals.html", "QRKWIN-Help\\Startup.html",
                                        "QRKWIN-HELP\\QRKWForms.html",
                                        "QRKWIN-HELP\\QRKWRepts.html", ProductPage}));
    // The pages are shipped: each one is found from the start folder.
    for (const std::string& page : opened)
        EXPECT_TRUE(fileExists(page)) << page;
    EXPECT_TRUE(fileExists(GettingStartedPage));

    makeFamily(4);
    SelKind = 3;
    SelCount = 1;
    menu().ChangeEnable();
    EXPECT_EQ(menu().MFName[1].Text(), "Relatives");
    headless::chooseMenu(menu().mnuQRKWMAINS[5]);
    EXPECT_EQ(SelKind, 0);
    EXPECT_EQ(SelCount, 4);
    EXPECT_EQ(menu().MFName[1].Text(), "Full File");
    EXPECT_EQ(menu().MFCount[1].Text(), "4");
}

TEST_F(MainMenu, ExitClosesEveryFormUnlessOneRefuses) {
    start();
    frmQRKWNote->unsaved = true;
    frmQRKWCUST.Show();
    headless::chooseMenu(menu().mnuQRKWMainF[50]);
    // The comments form keeps its text, and so the program keeps running.
    EXPECT_TRUE(mnuQRKWMain.Loaded());
    EXPECT_TRUE(frmQRKWNote.Loaded());
    EXPECT_TRUE(frmQRKWCUST.Loaded());

    frmQRKWNote->unsaved = false;
    headless::chooseMenu(menu().mnuQRKWMainF[50]);
    EXPECT_FALSE(mnuQRKWMain.Loaded());
    EXPECT_FALSE(frmQRKWNote.Loaded());
    EXPECT_FALSE(frmQRKWCUST.Loaded());
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(FormBits[2], 0);
    EXPECT_EQ(GetSetting(App, Section, "PFont"), Printer().FontName());
}

} // namespace

TEST_F(MainMenu, AFamilyFileOpenForReadingOnlyShowsItsCountsAndSaysWhyChangesAreOff) {
    start();
    makeFamily(3);
    releaseFamilyFile();
    auto readOnlyShown = [this](const std::string& message) {
        return FamilyValid == -1 && FamilyReadOnly == -1 && menu().MFCount[0].Text() == "3" &&
               menu().MFCount[1].Text() == "3" && !menu().mnuQRKWMainF[10].Enabled() &&
               menu().cmdLIST.Enabled() && menu().mnuQRKWMainO[30].Enabled() &&
               s.takeShown() == std::vector<std::string>{message} &&
               rtrim(MsgValues.FileName) == s.startDir() + "KINVAULT.NAM";
    };
    {
        // Another copy has the family file open for change.
        kvtest::OtherCopy other([] { return (OpenFamilyFile("WRITE"), RetCode == -1); });
        s.reply("\r");
        menu().BuildFAMSetup();
        EXPECT_TRUE(readOnlyShown("XXXXM175"));
        EXPECT_TRUE(other.finish());
    }
    menu().BuildFAMSetup();
    EXPECT_EQ(FamilyReadOnly, 0);
    EXPECT_TRUE(menu().mnuQRKWMainF[10].Enabled());
    EXPECT_TRUE(s.takeShown().empty());
    releaseFamilyFile();

    // Datasets that cannot be written.
    for (const char* f : {"KINVAULT.NAM", "KINVAULT.ADR", "KINVAULT.OTH"})
        ::chmod((s.start() + "/" + f).c_str(), 0444);
    ::chmod(s.start().c_str(), 0777);
    EXPECT_TRUE(kvtest::withoutRootRights(s.start().c_str(), [&] {
        s.reply("\r");
        menu().BuildFAMSetup();
        return readOnlyShown("XXXXM176");
    }));
}
