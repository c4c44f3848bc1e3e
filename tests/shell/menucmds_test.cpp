// The main menu's own commands on the headless backend, started by start-up on the shipped
// files: which commands can be reached in which state, the about box, the person set from a
// select file and from the whole file, long place names, and the relationship codes built
// from fixture relative work files.
#include "dialogfix.h"

#include "base/helppages.h"
#include "base/msghost.h"
#include "base/state.h"
#include "dialogs/frmQRKWList.h"
#include "forms/frmQRKWRelW.h"
#include "forms/selection.h"
#include "main/frmQRKWINFO.h"
#include "main/mnuQRKWMain.h"
#include "main/startup.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "store/workfile.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace kv;

namespace {

// ---- a relative work file laid out as the builder writes one -----------------------------

struct Node {
    int id;
    int flags = 0;
    std::vector<Node> kids = {};
};

// generations[g]: the ancestors of generation g (the base alone in generation 0), each with
// the tree of its descendants below it. Written in generations order: the ancestor part,
// then every tree level by level, each level record directly before its entries.
std::string relativeWorkFile(const std::vector<std::vector<Node>>& generations) {
    struct Entry {
        const Node* node;
        int32_t pos, parent;
        int sibling;
    };
    std::vector<std::vector<int32_t>> ancPos(generations.size());
    std::vector<int32_t> genPos;
    int32_t end = 34;
    for (size_t g = 0; g < generations.size(); ++g) {
        for (size_t i = 0; i < generations[g].size(); ++i, end += 36)
            ancPos[g].push_back(end);
        genPos.push_back(end);
        end += 20;
    }
    std::string b(static_cast<size_t>(end), '\0');
    auto grow = [&] { b.resize(static_cast<size_t>(end), '\0'); };
    int highLevel = 0, persons = 0;
    for (size_t g = 0; g < generations.size(); ++g) {
        for (size_t i = 0; i < generations[g].size(); ++i) {
            const Node& anc = generations[g][i];
            const int32_t a = ancPos[g][i];
            putI32(b, static_cast<size_t>(a), static_cast<int32_t>(i + 1));
            putI16(b, static_cast<size_t>(a + 12), anc.id);
            putI16(b, static_cast<size_t>(a + 14), anc.flags);
            // The tree: positions of one level first, so that parents know their first child.
            std::vector<Entry> level{{&anc, 0, 0, 1}};
            int32_t prevLevelRec = 0;
            for (int l = 0; !level.empty(); ++l) {
                const int32_t rec = end;
                end += 20;
                for (Entry& e : level) {
                    e.pos = end;
                    end += 26;
                }
                grow();
                if (l == 0) putI32(b, static_cast<size_t>(a + 16), rec);
                if (prevLevelRec) putI32(b, static_cast<size_t>(prevLevelRec + 12), rec);
                putI32(b, static_cast<size_t>(rec), a);
                putI16(b, static_cast<size_t>(rec + 4), -static_cast<int>(g));
                putI16(b, static_cast<size_t>(rec + 6), l);
                putI16(b, static_cast<size_t>(rec + 18), static_cast<int>(level.size()));
                std::vector<Entry> below;
                for (size_t k = 0; k < level.size(); ++k) {
                    const Entry& e = level[k];
                    const size_t o = static_cast<size_t>(e.pos);
                    putI32(b, o, rec);
                    putI32(b, o + 4, e.parent);
                    if (k + 1 < level.size()) putI32(b, o + 8, level[k + 1].pos);
                    putI16(b, o + 12, e.node->id);
                    putI16(b, o + 14, e.node->flags);
                    putU8(b, o + 24, e.sibling);
                    putU8(b, o + 25, static_cast<int>(e.node->kids.size()));
                    for (size_t c = 0; c < e.node->kids.size(); ++c)
                        below.push_back({&e.node->kids[c], 0, e.pos, static_cast<int>(c + 1)});
                    ++persons;
                }
                // The first child of each entry is the first entry below with it as parent.
                int32_t next = end + 20;
                for (const Entry& e : level)
                    for (size_t c = 0; c < e.node->kids.size(); ++c, next += 26)
                        if (c == 0) putI32(b, static_cast<size_t>(e.pos + 20), next);
                highLevel = std::max(highLevel, l);
                prevLevelRec = rec;
                level = below;
            }
        }
        const size_t r = static_cast<size_t>(genPos[g]);
        putI32(b, r, ancPos[g][0]);
        putI16(b, r + 4, static_cast<int>(g));
        if (g + 1 < generations.size()) putI32(b, r + 12, genPos[g + 1]);
        putI16(b, r + 18, static_cast<int>(generations[g].size()));
    }
    b[0] = 'W';
    b[1] = 3;
    b[2] = 3;
    b[3] = 1; // generations order
    putI16(b, 4, NameHeader.CreateYear);
    putI16(b, 6, NameHeader.CreateMD);
    putI16(b, 8, NameHeader.CreateHM);
    putU8(b, 18, static_cast<int>(generations.size()) - 1);
    putU8(b, 19, highLevel);
    putI32(b, 26, persons);
    return b;
}

void writeWorkFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(nativePath(WorkPath + name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

class MenuCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* v : {"QRKCONFG", "QRKFILES", "QRKPRINT", "QRKLANG", "QRKDATE"})
            unsetenv(v);
        setDocumentOpener([](const std::string&) { return true; });
        s.reply("N"); // no help getting started: the family file does not exist yet
        Main();
        ASSERT_TRUE(mnuQRKWMain.Loaded());
    }
    void TearDown() override { setSelectLocator(nullptr); }

    // A family file of these persons for the current setup, then the setup opened anew.
    void makeFamily(const std::vector<kvtest::PersonSpec>& persons) {
        s.reply("N");
        s.reply("1");
        OpenFamilyFile("INIT");
        ASSERT_EQ(RetCode, -1);
        CloseFamilyFile();
        kvtest::addPersons(persons);
        scriptedMessages().log.clear();
        menu().BuildFAMSetup();
        ASSERT_EQ(FamilyValid, -1);
    }
    void makeFamily(int persons) {
        makeFamily(std::vector<kvtest::PersonSpec>(static_cast<size_t>(persons), {"A", "B"}));
    }
    forms::mnuQRKWMain& menu() { return *mnuQRKWMain; }
    // Messages shown since the last call.
    std::vector<std::string> takeShown() {
        auto out = s.shown();
        scriptedMessages().log.clear();
        return out;
    }

    kvtest::Session s{true};
};

TEST_F(MenuCommands, EachCommandIsReachableOnlyInTheStatesThatAllowIt) {
    makeFamily(2);
    auto& m = menu();
    struct Case {
        const char* name;
        int valid, updating, word1;
        bool family; // the family-dependent commands: "<", the person sets, update
        bool utilities;
    };
    const Case cases[] = {
        {"valid, idle", -1, 0, 0, true, true},
        {"not valid", 0, 0, 0, false, true},
        {"the work file form open", -1, 0, 0x01, false, false},
        {"updating", -1, -1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FamilyValid = c.valid;
        Updating = c.updating;
        FormBits[1] = c.word1;
        m.ChangeEnable();
        EXPECT_EQ(m.cmdLIST.Enabled(), c.family);
        EXPECT_EQ(m.mnuQRKWMainF[10].available(), c.family);
        EXPECT_EQ(m.mnuQRKWMAINS[5].available(), c.family);
        EXPECT_EQ(m.mnuQRKWMAINS[15].available(), c.family);
        EXPECT_EQ(m.mnuQRKWMainRelS[20].available(), c.family);
        EXPECT_EQ(m.mnuQRKWMainU55[20].available(), c.utilities);
        EXPECT_EQ(m.mnuQRKWMAINS[20].available(), c.family);
        EXPECT_EQ(m.mnuQRKWMainRel[30].available(), c.family);
        EXPECT_EQ(m.mnuQRKWMainU60[20].available(), c.family);
        // The about box and Exit whatever the state.
        EXPECT_TRUE(m.mnuQRKWMainA[10].available());
        EXPECT_TRUE(m.mnuQRKWMainF[50].available());
    }
    // "<" opens the name list to browse.
    FamilyValid = -1;
    Updating = FormBits[1] = 0;
    m.ChangeEnable();
    headless::click(m.cmdLIST);
    ASSERT_TRUE(frmQRKWList.Loaded());
    EXPECT_TRUE(frmQRKWList->Visible());
    EXPECT_FALSE(frmQRKWList->modalShowing());
    EXPECT_EQ(frmQRKWList->lstBOX.ListCount(), 2);
}

TEST_F(MenuCommands, TheAboutBoxOpensBelowTheMenuTopCentredAndClosesOnAClickOrTheFocus) {
    auto& m = menu();
    m.Move(2000, 1500);
    headless::chooseMenu(m.mnuQRKWMainA[10]);
    ASSERT_TRUE(frmQRKWINFO.Loaded());
    auto& box = *frmQRKWINFO;
    EXPECT_EQ(box.Caption(), "QRKWINFO - About the Kinvault");
    EXPECT_TRUE(box.Visible());
    EXPECT_FALSE(box.modalShowing());
    EXPECT_EQ(box.Top(), 1500 + 1075);
    EXPECT_EQ(box.Left(), 2000 + (m.Width() - box.Width()) / 2);
    EXPECT_EQ(box.lblProduct.Caption(), "Kinvault");
    EXPECT_TRUE(box.lblProduct.FontBold());
    EXPECT_EQ(box.lblPlatform.Caption(), "for Windows");
    EXPECT_FALSE(box.lblRelease.Caption().empty());
    EXPECT_FALSE(box.lblNotice.Caption().empty());

    headless::click(box.fraINFO);
    EXPECT_FALSE(frmQRKWINFO.Loaded());

    headless::chooseMenu(m.mnuQRKWMainA[10]);
    ASSERT_TRUE(frmQRKWINFO.Loaded());
    headless::focus(m.MFSetup);
    EXPECT_FALSE(frmQRKWINFO.Loaded());
    EXPECT_TRUE(mnuQRKWMain.Loaded());
}

TEST_F(MenuCommands, ASelectFileBecomesThePersonSetCountedFromTheCodesOfThisFamily) {
    makeFamily(5);
    bool choose = true;
    setSelectLocator([&](const std::string&, const std::string&) { return choose; });
    // Primary 1 and 4, secondary 3, and id 7, which this family file does not have.
    WriteSelectFile({0, 1, 0, 2, 1, 0, 0, 1}, 7, 0);
    ASSERT_EQ(RetCode, -1);
    ASSERT_EQ(SelectHeader.Total, 4);
    takeShown();

    auto& m = menu();
    headless::chooseMenu(m.mnuQRKWMAINS[15]);
    EXPECT_EQ(SelKind, 4);
    EXPECT_EQ(SelBase, 4);
    EXPECT_EQ(SelFlags, (std::vector<int>{1, 1, 0, 2, 1, 0}));
    EXPECT_EQ(SelCount, 3);
    EXPECT_EQ(SelPrimary, 2);
    EXPECT_EQ(SelSecondary, 1);
    EXPECT_EQ(SelLow, 1);
    EXPECT_EQ(SelHigh, 4);
    EXPECT_EQ(m.MFName[1].Text(), "SELECT.SEL");
    EXPECT_EQ(m.MFCount[1].Text(), "3");
    EXPECT_EQ(openCount(), 0);

    // All Records gives every person back.
    headless::chooseMenu(m.mnuQRKWMAINS[5]);
    EXPECT_EQ(SelKind, 0);
    EXPECT_EQ(SelFlags, (std::vector<int>{0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(SelCount, 5);
    EXPECT_EQ(SelPrimary, 5);
    EXPECT_EQ(m.MFName[1].Text(), "Full File");

    // No file chosen: an empty set, whose flags agree with its count.
    choose = false;
    headless::chooseMenu(m.mnuQRKWMAINS[15]);
    EXPECT_EQ(SelKind, 4);
    EXPECT_EQ(SelCount, 0);
    EXPECT_EQ(SelHigh, 0);
    EXPECT_EQ(SelFlags, (std::vector<int>{32767, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.MFCount[1].Text(), "0");
    EXPECT_EQ(openCount(), 0);
}

TEST_F(MenuCommands, LongPlaceNamesAreAllowedOnlyOnTheYesKey) {
    makeFamily(1);
    struct Case {
        const char* name;
        int flagsBefore;
        const char* reply;
        bool asked; // else told that the file already has them
        int flagsAfter;
    };
    const Case cases[] = {
        {"yes", 0, "Y", true, 1},
        {"no", 0, "N", true, 0},
        {"Esc", 0, "\x1b", true, 0},
        {"Enter", 0, "\r", true, 0},
        {"already allowed", 1, "\r", false, 1},
        {"yes keeps a changed bit left open", 0x100, "Y", true, 0x101},
        {"already allowed, changed bit left", 0x101, "\r", false, 0x101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = s.readFile("KINVAULT.NAM");
        putI16(name, 1, c.flagsBefore);
        s.writeFile("KINVAULT.NAM", name);
        takeShown();
        s.reply(c.reply);
        const bool yes = std::string(c.reply) == "Y";
        if (yes) s.reply(" ");
        headless::chooseMenu(menu().mnuQRKWMainU55[20]);

        const std::string after = s.readFile("KINVAULT.NAM");
        EXPECT_EQ(getI16(after, 1), c.flagsAfter);
        if (c.flagsAfter == c.flagsBefore) {
            EXPECT_EQ(after, name);
        }
        std::vector<std::string> want{c.asked ? "Allow File to have Long Place Names?...(Y/N)"
                                              : "File already has support for Long Place Names..."};
        if (yes) want.push_back("GDCMM057");
        EXPECT_EQ(takeShown(), want);
        if (yes) {
            EXPECT_EQ(rtrim(MsgValues.Mvar), "DEFAULT");
        }
        EXPECT_EQ(openCount(), 0);
        EXPECT_EQ(SysState.FamilyOpen, 0);
    }
    EXPECT_EQ(rtrim(SysState.Program), "REDORID");
}

TEST_F(MenuCommands, TheLongPlaceNameCommandStopsWhenTheFamilyFileDoesNotOpenOrCannotBeWritten) {
    makeFamily(1);
    const std::string name = s.readFile("KINVAULT.NAM");
    std::string bad = name;
    bad[0] = 'Z';
    s.writeFile("KINVAULT.NAM", bad);
    takeShown();
    s.reply("N"); // no repair of the header
    headless::chooseMenu(menu().mnuQRKWMainU55[20]);
    EXPECT_EQ(takeShown(), std::vector<std::string>{"XXXXM085"});
    EXPECT_EQ(s.readFile("KINVAULT.NAM"), bad);
    EXPECT_EQ(openCount(), 0);

    // A header write that fails is reported, and no success follows.
    s.writeFile("KINVAULT.NAM", name);
    s.reply("Y");
    s.reply("\x1b");
    injectWriteFault(1, 61);
    headless::chooseMenu(menu().mnuQRKWMainU55[20]);
    injectWriteFault(0, 0);
    EXPECT_EQ(takeShown(), (std::vector<std::string>{"Allow File to have Long Place Names?...(Y/N)",
                                                     "XXXXM030"}));
    EXPECT_EQ(s.readFile("KINVAULT.NAM"), name);
    EXPECT_EQ(openCount(), 0);
}

// Base 1; father 2 and mother 3 in generation 1, grandfather 4 in generation 2. The base
// stands again in its parents' trees as a repeat. 5 is the base's brother, reached through
// the father by a qualified link (flag bit 0) and again through the mother; 6 is the
// father's half-brother (flag bit 2); 7 is a child of 5 (flag bit 1 is no qualified link);
// the grandfather's tree reaches the father again below it.
std::vector<std::vector<Node>> family() {
    return {
        {Node{1}},
        {Node{2, 0, {Node{-1}, Node{5, 1, {Node{7, 2}}}}}, Node{3, 0, {Node{-1}, Node{5}}}},
        {Node{4, 0, {Node{2, 2}, Node{6, 4}}}},
    };
}

TEST_F(MenuCommands, RelationshipCodesKeepTheFirstOccurrenceUnlessALaterOneIsAnAncestor) {
    makeFamily(8);
    writeWorkFile("RELATIVE.WRK", relativeWorkFile(family()));
    OpenFamilyFile("READ");
    ASSERT_EQ(RetCode, -1);
    RelCodes.assign(3, 99); // codes of an earlier base person
    menu().BuildRelCodes();

    // GL * 256 + level, + 128 through a qualified link.
    const std::vector<int> want = {
        0,
        0,               // 1 the base
        0x100,           // 2 father: his own entry wins over the later one below 4
        0x100,           // 3 mother
        0x200,           // 4 grandfather
        0x100 + 1 + 128, // 5 through the father first, with the qualified link
        0x200 + 1 + 128, // 6 through the grandfather, flag bit 2
        0x100 + 2,       // 7 grandson of the father, not qualified
        0,               // 8 not related
    };
    EXPECT_EQ(RelCodes, want);
    EXPECT_EQ(RelCodesReady, -1);
    EXPECT_EQ(takeShown(), std::vector<std::string>{"XXXXM064"});
    EXPECT_FALSE(scriptedMessages().isOpen());
    EXPECT_EQ(SysState.FamilyOpen, 0);
    EXPECT_EQ(openCount(), 0);

    // An ancestor's own entry that comes after another occurrence replaces it.
    std::vector<std::vector<Node>> later = {
        {Node{1, 0, {Node{2}}}},
        {Node{2, 1}},
    };
    writeWorkFile("RELATIVE.WRK", relativeWorkFile(later));
    OpenFamilyFile("READ");
    menu().BuildRelCodes();
    EXPECT_EQ(RelCodes[2], 0x100 + 128);
    takeShown();
}

TEST_F(MenuCommands, RelationshipCodesOfAFileThatCannotBeReadOrFollowedAreNeverStale) {
    makeFamily(8);
    // Persons beyond the family file, such as those of a file built before it shrank.
    writeWorkFile("RELATIVE.WRK", relativeWorkFile({{Node{1, 0, {Node{3}, Node{40}}}}}));
    OpenFamilyFile("READ");
    menu().BuildRelCodes();
    EXPECT_EQ(RelCodes, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0, 0}));
    takeShown();

    // A first-child link that leaves the file: the walk stops with its message.
    std::string damaged = relativeWorkFile(family());
    const size_t baseRoot = static_cast<size_t>(getI32(damaged, 34 + 16)) + 20;
    putI32(damaged, baseRoot + 8, static_cast<int32_t>(damaged.size()) + 500);
    writeWorkFile("RELATIVE.WRK", damaged);
    OpenFamilyFile("READ");
    s.reply("\x1b");
    menu().BuildRelCodes();
    EXPECT_EQ(takeShown(), (std::vector<std::string>{"XXXXM064", "XXXXM031"}));
    EXPECT_EQ(openCount(), 0);

    // No work file: the codes of the earlier base are gone.
    RelCodes.assign(9, 5);
    RelCodesReady = 0;
    killFile(WorkPath + "RELATIVE.WRK");
    OpenFamilyFile("READ");
    s.reply("\x1b");
    menu().BuildRelCodes();
    EXPECT_EQ(takeShown(), std::vector<std::string>{"XXXXM030"});
    EXPECT_EQ(RelCodes, std::vector<int>(9, 0));
    EXPECT_EQ(RelCodesReady, 0);
    EXPECT_EQ(openCount(), 0);
}

} // namespace

namespace {

// Base 2 (Carl Baker), whose father is 1; 3 is the base's child.
const std::vector<kvtest::PersonSpec> Bakers = {
    {"Adam", "Baker"}, {"Carl", "Baker"}, {"Dora", "Baker", "F"}, {"Eve", "Other", "F"}};
std::vector<std::vector<Node>> bakerTrees() {
    return {{Node{2, 0, {Node{3}}}}, {Node{1, 0, {Node{-2}}}}};
}

TEST_F(MenuCommands, SelectBaseTakesTheWorkFileAcceptedAndCancelLeavesEverythingAsItWas) {
    makeFamily(Bakers);
    writeWorkFile("RELATIVE.WRK", relativeWorkFile(bakerTrees()));
    auto& m = menu();
    int shownType = 0;
    headless::expectModal("frmQRKWRelW", [&](Form&) {
        shownType = frmQRKWRelW->WFType;
        EXPECT_FALSE(m.MFSetup.Enabled()); // the menu is busy while the form is open
        headless::click(frmQRKWRelW->cmdOKAY);
    });
    headless::chooseMenu(m.mnuQRKWMainRel[10]);
    EXPECT_EQ(shownType, 3);
    EXPECT_EQ(RelKind, 3);
    EXPECT_EQ(BaseName, "Carl Baker");
    EXPECT_EQ(m.MFName[2].Text(), "Carl Baker");
    EXPECT_EQ(m.MFCount[2].Text(), "4");
    EXPECT_EQ(CurSetup.BaseId, 2);
    EXPECT_EQ(CurSetup.RelCount, 4);
    EXPECT_EQ(SetupRecs[static_cast<size_t>(SysState.SetupIndex)].BaseId, 2);
    EXPECT_EQ(RelCodes, (std::vector<int>{0, 0x100, 0, 1, 0}));
    EXPECT_EQ(RelCodesReady, -1);
    EXPECT_EQ(NameListStale, -1);
    for (int l : {2, 6})
        EXPECT_TRUE(m.MFLabel[l].Enabled()) << l;
    EXPECT_TRUE(m.MFSetup.Enabled());
    EXPECT_EQ(openCount(), 0);
    takeShown();

    // Another base on disk, but the form is cancelled: nothing changes.
    writeWorkFile("RELATIVE.WRK", relativeWorkFile({{Node{4}}}));
    NameListStale = 0;
    headless::expectModal("frmQRKWRelW", [&](Form&) { headless::click(frmQRKWRelW->cmdCANCEL); });
    headless::chooseMenu(m.mnuQRKWMainRel[10]);
    EXPECT_EQ(m.MFName[2].Text(), "Carl Baker");
    EXPECT_EQ(m.MFCount[2].Text(), "4");
    EXPECT_EQ(CurSetup.BaseId, 2);
    EXPECT_EQ(RelCodes, (std::vector<int>{0, 0x100, 0, 1, 0}));
    EXPECT_EQ(NameListStale, 0);
    EXPECT_TRUE(takeShown().empty());

    // Opening the setup again forgets the base.
    m.BuildFAMSetup();
    EXPECT_EQ(RelCodesReady, 0);
    EXPECT_FALSE(m.MFLabel[2].Enabled());

    // OKAY with no work file on disk names no base person: nobody is shown as one.
    killFile(WorkPath + "RELATIVE.WRK");
    WorkBaseId = 0;
    takeShown();
    s.reply("\r");
    headless::expectModal("frmQRKWRelW", [&](Form&) { headless::click(frmQRKWRelW->cmdOKAY); });
    headless::chooseMenu(m.mnuQRKWMainRel[10]);
    EXPECT_EQ(takeShown(), std::vector<std::string>{"XXXXM050"});
    EXPECT_EQ(m.MFName[2].Text(), "");
    EXPECT_EQ(RelCodesReady, 0);
    EXPECT_EQ(openCount(), 0);
}

TEST_F(MenuCommands, ARelationshipSetHoldsEachPersonOfItsWorkFileOnce) {
    makeFamily(Bakers);
    writeWorkFile("ANCESTOR.WRK", relativeWorkFile({{Node{2}}, {Node{1}}}));
    writeWorkFile("RELATIVE.WRK", relativeWorkFile(bakerTrees()));
    auto& m = menu();
    struct Case {
        int item;
        bool accept;
        std::vector<int> flags;
        int count, low, high;
        const char* name;
    };
    const Case cases[] = {
        {10, true, {1, 1, 1, 0, 0}, 2, 1, 2, "Ancestors"},
        {30, true, {1, 1, 1, 1, 0}, 3, 1, 3, "Relatives"},
        {20, false, {32767, 0, 0, 0, 0}, 0, 32767, 0, "Descendants"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int shownType = 0;
        headless::expectModal("frmQRKWRelW", [&](Form&) {
            shownType = frmQRKWRelW->WFType;
            headless::click(c.accept ? frmQRKWRelW->cmdOKAY : frmQRKWRelW->cmdCANCEL);
        });
        headless::chooseMenu(m.mnuQRKWMainS10[c.item]);
        EXPECT_EQ(shownType, c.item / 10);
        EXPECT_EQ(RelKind, c.item / 10);
        EXPECT_EQ(SelKind, c.item / 10);
        EXPECT_EQ(SelBase, c.item / 10);
        EXPECT_EQ(SelFlags, c.flags);
        EXPECT_EQ(SelCount, c.count);
        EXPECT_EQ(SelPrimary, c.count);
        EXPECT_EQ(SelLow, c.low);
        EXPECT_EQ(SelHigh, c.high);
        EXPECT_EQ(m.MFName[1].Text(), c.name);
        EXPECT_EQ(m.MFCount[1].Text(), numText(c.count));
        EXPECT_EQ(openCount(), 0);
        EXPECT_EQ(SysState.FamilyOpen, 0);
    }
    EXPECT_TRUE(takeShown().empty());
}

} // namespace
