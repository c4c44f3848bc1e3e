// The person update form on the headless backend: navigation, the modes and their buttons,
// saving with the parent checks and the child chains, new persons, Restore, and the way out
// when the family file does not open. Every saved change is read back from disk after the
// family file was closed and opened again.
#include "formfix.h"

#include "base/state.h"
#include "dialogs/frmQRKWList.h"
#include "forms/frmQRKWChld.h"
#include "forms/frmQRKWRCLC.h"
#include "forms/frmQRKWSlct.h"
#include "forms/frmQRKWUPDT.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kvtest;
using Ids = std::vector<int>;

TEST(UpdateForm, StepsThroughTheIdsAndRefusesIdsOutsideTheFile) {
    UpdateSession s;
    s.open();
    EXPECT_EQ(form().Height(), 1650);
    EXPECT_FALSE(form().NRFrame.Visible());
    EXPECT_EQ(FormBits[2] & 0x20, 0x20);
    EXPECT_EQ(form().Top(), 1060) << "placed below the main menu's place";

    hl::click(form().cmdPREV); // nobody shown yet: nothing before
    EXPECT_EQ(shownId(), 0);
    hl::click(form().cmdNEXT); // the first person
    EXPECT_EQ(shownId(), John);
    EXPECT_EQ(form().Height(), 5250);
    EXPECT_EQ(text(forms::BoxSurname), "Smith");
    EXPECT_EQ(text(forms::BoxGiven), "John");
    EXPECT_EQ(text(forms::BoxBirthDate), "05-12-1820");
    EXPECT_EQ(text(forms::BoxId), " 1");
    EXPECT_EQ(text(forms::BoxLevel), "0");
    hl::click(form().cmdPREV); // id 1: nothing before it
    EXPECT_EQ(shownId(), John);

    showId("6");
    EXPECT_EQ(shownId(), Ed);
    hl::click(form().cmdNEXT); // the highest: nothing after it
    EXPECT_EQ(shownId(), Ed);

    // Ids the file does not hold are refused with a message, and never cut to 16 bits:
    // 70000 would be 4464 and 65537 would be 1.
    for (const char* id : {"7", "65537", "70000", "99999"}) {
        SCOPED_TRACE(id);
        s.reply("\r");
        showId(id);
        EXPECT_EQ(s.takeShown(), (std::vector<std::string>{"XXXXM050"}));
        EXPECT_EQ(shownId(), Ed);
        EXPECT_EQ(text(forms::BoxSurname), "Jones");
    }
    for (const char* id : {"0", "abc", ""}) { // nothing happens
        showId(id);
        EXPECT_EQ(shownId(), Ed);
    }
    EXPECT_TRUE(s.takeShown().empty());
}

TEST(UpdateForm, FollowsTheNameListOrder) {
    UpdateSession s;
    s.open();
    // Picked in the "Last, First" sequence: Brown, Jones, then the Smiths Al, Bo, Cy, John.
    hl::expectModal("frmQRKWList", [](Form&) {
        hl::pick(frmQRKWList->SortSEQ, 1);
        hl::pick(frmQRKWList->lstBOX, 1);
    });
    hl::click(form().cmdRID);
    EXPECT_EQ(shownId(), Ed);
    hl::expectModal("frmQRKWList", [](Form&) { hl::click(frmQRKWList->cmdCANCEL); });
    hl::click(form().cmdRID); // cancelled: nothing changes
    EXPECT_EQ(shownId(), Ed);

    hl::click(form().cmdNEXT);
    EXPECT_EQ(shownId(), Al);
    EXPECT_EQ(frmQRKWList->lstBOX.ListIndex(), 2);
    hl::click(form().cmdPREV);
    hl::click(form().cmdPREV);
    EXPECT_EQ(shownId(), Mary);
    hl::click(form().cmdPREV); // the first entry: nothing before it
    EXPECT_EQ(shownId(), Mary);
    showId("1");
    hl::click(form().cmdNEXT); // the last entry: nothing after it
    EXPECT_EQ(shownId(), John);
}

TEST(UpdateForm, ModesSetTheButtons) {
    UpdateSession s;
    s.open();
    showId("6"); // no parents, no children
    using C = std::vector<std::string>;
    EXPECT_EQ(captions(), (C{"Update", "Parents", "Children", "Spouse", "Other"}));
    EXPECT_FALSE(button(2).Enabled());
    EXPECT_FALSE(button(3).Enabled());
    EXPECT_TRUE(form().cmdNRMNU[5].Cancel());
    EXPECT_TRUE(form().cmdSHOW.Default());

    showId("3"); // both parents, no children
    EXPECT_TRUE(button(2).Enabled());
    EXPECT_TRUE(button(2).FontBold());
    EXPECT_FALSE(button(3).Enabled());
    showId("1"); // children
    EXPECT_TRUE(button(3).Enabled());
    EXPECT_TRUE(button(3).FontBold());
    EXPECT_FALSE(button(2).Enabled());

    hl::click(button(1));
    EXPECT_EQ(captions(), (C{"Change", "Add", "Cancel", "-", "-"}));
    EXPECT_FALSE(form().BRIDFrame.Enabled());
    EXPECT_FALSE(form().NRMNUframe.Enabled());
    hl::pressKey(vbKeyEscape); // Esc is Cancel here
    EXPECT_EQ(form().mode(), 1);
    EXPECT_TRUE(form().BRIDFrame.Enabled());

    startEditing();
    EXPECT_EQ(captions(), (C{"Save", "Cancel", "Restore", "-", "-"}));
    EXPECT_TRUE(form().NRFrame.Enabled());
    EXPECT_EQ(form().ActiveControl(), &box(forms::BoxGiven));
    hl::pressKey(vbKeyEscape); // Esc is Restore here: still editing
    EXPECT_EQ(form().mode(), 3);
    hl::click(button(2));
    EXPECT_EQ(form().mode(), 1);
    EXPECT_FALSE(form().NRFrame.Enabled());

    hl::click(button(5));
    EXPECT_EQ(captions(), (C{"Res", "Notes", "Events", "Other", "Main"}));
    hl::click(button(4));
    EXPECT_EQ(captions(), (C{"Educ", "Work", "Military", "Medical", "Main"}));
    hl::pressKey(vbKeyEscape); // Esc is Main
    EXPECT_EQ(form().mode(), 1);
}

TEST(UpdateForm, TheButtonsWorkForAPersonPickedAfterSearchOrTheCalculator) {
    // Search and the relationship calculator disable the button frame while nobody is shown
    // and the frame is hidden; the person picked afterwards must get working buttons.
    for (int menu : {2, 3}) {
        SCOPED_TRACE(menu);
        UpdateSession s;
        s.open();
        hl::click(form().cmdNRMNU[menu]);
        if (menu == 2)
            hl::click(frmQRKWSlct->cmdCancel);
        else
            hl::click(frmQRKWRCLC->cmdRETURN);
        hl::click(form().cmdNEXT);
        ASSERT_EQ(shownId(), John);
        for (int i = 1; i <= 5; ++i)
            EXPECT_TRUE(button(i).focusable() || !button(i).Enabled()) << i;
        EXPECT_TRUE(form().cmdFRAME.effectiveEnabled());
        hl::click(button(3)); // Children: John has some
        EXPECT_TRUE(kv::frmQRKWChld.Loaded());
    }
}

TEST(UpdateForm, SaveRefusesBadParentIds) {
    struct Case {
        const char* name;
        std::string father, mother;
        bool saved;
        std::string shownFather, shownMother; // after a refusal
    };
    const Case cases[] = {
        {"both unknown", "0", "0", true, "", ""},
        {"other parents", "6", "2", true, "", ""},
        {"father equal to mother", "6", "6", false, "6", "6"},
        {"the person's own id", "5", "2", false, "1", "2"},
        {"an id above the highest", "1", "70000", false, "1", "2"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        UpdateSession s;
        s.open();
        showId("5");
        startEditing();
        retype(box(forms::BoxFather), tc.father);
        retype(box(forms::BoxMother), tc.mother);
        if (!tc.saved) s.reply("\r");
        hl::click(button(1)); // Save
        EXPECT_EQ(s.wasShown("UPDTM003"), !tc.saved);
        EXPECT_EQ(form().mode(), 1);
        if (!tc.saved) {
            // The boxes show the typed values with a refused id put back.
            EXPECT_EQ(text(forms::BoxFather), tc.shownFather);
            EXPECT_EQ(text(forms::BoxMother), tc.shownMother);
        }
        s.closeAndReopen();
        int father = tc.saved ? static_cast<int>(val(tc.father)) : John;
        int mother = tc.saved ? static_cast<int>(val(tc.mother)) : Mary;
        EXPECT_EQ(kvtest::fatherOf(Cy), father);
        EXPECT_EQ(kvtest::motherOf(Cy), mother);
        Ids johns = childChain(John), eds = childChain(Ed), marys = childChain(Mary);
        EXPECT_EQ(std::count(johns.begin(), johns.end(), Cy), father == John ? 1 : 0);
        EXPECT_EQ(std::count(eds.begin(), eds.end(), Cy), father == Ed ? 1 : 0);
        EXPECT_EQ(std::count(marys.begin(), marys.end(), Cy), mother == Mary ? 1 : 0);
    }
}

TEST(UpdateForm, ABirthDateChangeResortsTheChildInBothParentsChains) {
    UpdateSession s;
    s.open();
    showId("5");
    startEditing();
    hl::focus(box(forms::BoxBirthDate));
    hl::type("04011851"); // typed over the mask
    EXPECT_EQ(text(forms::BoxBirthDate), "04-01-1851");
    retype(box(forms::BoxSurname), "Smyth");
    hl::click(button(1));
    EXPECT_TRUE(s.takeShown().empty());
    s.closeAndReopen();
    EXPECT_EQ(childChain(John), (Ids{Al, Cy, Bo}));
    EXPECT_EQ(childChain(Mary), (Ids{Al, Cy, Bo}));
    GetNameRec(Cy);
    EXPECT_EQ(PersonBuf.BirthYear, 1851);
    EXPECT_EQ(PersonBuf.BirthMD, 401);
    EXPECT_EQ(rtrim(PersonBuf.Surname), "Smyth");
}

TEST(UpdateForm, ImpossibleDatesAndTimesAreRefusedWhereTyped) {
    UpdateSession s;
    s.open();
    showId("5");
    startEditing();
    struct Case {
        int box;
        const char* typed;
        const char* message; // nullptr: taken
    };
    const Case cases[] = {
        {forms::BoxBirthDate, "02311890", "XXXXM048"}, {forms::BoxBirthDate, "13451900", "XXXXM048"},
        {forms::BoxDeathTime, "2500", "XXXXM049"},     {forms::BoxDeathTime, "1260", "XXXXM049"},
        {forms::BoxBirthDate, "00001890", nullptr},    {forms::BoxBirthDate, "02001890", nullptr},
        {forms::BoxDeathTime, "2359", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        hl::focus(box(c.box));
        box(c.box).setSelStart(0);
        hl::type(c.typed);
        if (c.message) s.reply(" ");
        hl::pressKey(vbKeyTab);
        EXPECT_EQ(s.takeShown(), c.message ? std::vector<std::string>{c.message}
                                           : std::vector<std::string>{});
        EXPECT_EQ(form().ActiveControl() == &box(c.box), c.message != nullptr)
            << "a refused field keeps the focus";
        if (c.message) { // a click elsewhere is refused too, and Save saves nothing
            s.reply(" ");
            hl::click(box(forms::BoxSurname));
            EXPECT_EQ(form().ActiveControl(), &box(c.box));
            s.reply(" ");
            hl::click(button(1));
            EXPECT_EQ(form().mode(), 3) << "still editing";
            EXPECT_EQ(s.takeShown().size(), 2u);
            box(c.box).setText(c.box == forms::BoxDeathTime ? "  :  " : "00-00-0000");
        }
    }
    // Home takes the caret back to the first digit, as after a click past the end.
    hl::focus(box(forms::BoxBirthDate));
    box(forms::BoxBirthDate).setSelStart(10);
    hl::pressKey(vbKeyHome);
    hl::type("03");
    EXPECT_EQ(text(forms::BoxBirthDate), "03-00-1890");
    hl::click(button(1));
    EXPECT_TRUE(s.takeShown().empty());
    s.closeAndReopen();
    GetNameRec(Cy);
    EXPECT_EQ(PersonBuf.BirthMD, 300);
    EXPECT_EQ(PersonBuf.BirthYear, 1890);
    EXPECT_EQ(PersonBuf.DeathHM, 2359);
}

TEST(UpdateForm, PlacesAreStoredAndShownAgain) {
    UpdateSession s;
    s.open();
    showId("4");
    startEditing();
    retype(box(forms::BoxBirthPlace), "Dublin");
    hl::click(button(1));
    // Changed back and saved again without another display: stored, not taken as unchanged.
    startEditing();
    retype(box(forms::BoxBirthPlace), "Cork");
    hl::click(button(1));
    startEditing();
    retype(box(forms::BoxBirthPlace), "Dublin");
    hl::click(button(1));
    s.closeAndReopen();
    s.open();
    showId("4");
    EXPECT_EQ(text(forms::BoxBirthPlace), "Dublin");
    EXPECT_EQ(text(forms::BoxDeathPlace), "");
}

TEST(UpdateForm, ACancelledAddGivesItsIdToTheNextAdd) {
    UpdateSession s;
    s.open();
    hl::click(form().cmdNRMNU[1]); // Add Name with nobody shown
    EXPECT_EQ(shownId(), 7);
    EXPECT_EQ(form().mode(), 3);
    EXPECT_EQ(text(forms::BoxId), " 7");
    hl::click(button(2)); // Cancel
    EXPECT_EQ(shownId(), 0);
    EXPECT_EQ(form().Height(), 1650);
    EXPECT_EQ(NameHeader.Highest, 6);

    showId("2");
    hl::click(button(1));
    hl::click(button(2)); // Add
    EXPECT_EQ(shownId(), 7);
    hl::click(button(2)); // Cancel: the person shown before comes back
    EXPECT_EQ(shownId(), Mary);
    EXPECT_EQ(text(forms::BoxGiven), "Mary");

    hl::click(button(1));
    hl::click(button(2));
    EXPECT_EQ(shownId(), 7) << "the same id again";
    hl::type("Nell");
    retype(box(forms::BoxSurname), "Smith");
    retype(box(forms::BoxFather), "1");
    retype(box(forms::BoxMother), "2");
    hl::click(button(1));
    s.closeAndReopen();
    EXPECT_EQ(NameHeader.Highest, 7);
    GetNameRec(7);
    EXPECT_EQ(rtrim(PersonBuf.Given), "Nell");
    EXPECT_EQ(childChain(John), (Ids{7, Al, Bo, Cy})) << "no birth date: first";
}

TEST(UpdateForm, RestoreUndoesTheTypingThenTheWholeEdit) {
    UpdateSession s;
    s.open();
    showId("3");
    startEditing();
    retype(box(forms::BoxSurname), "Jones");
    hl::focus(box(forms::BoxGiven));
    retype(box(forms::BoxSurname), "Brown");
    hl::click(button(3));
    EXPECT_EQ(text(forms::BoxSurname), "Jones") << "the text the box had when it got the focus";
    hl::click(button(3));
    EXPECT_EQ(text(forms::BoxSurname), "Smith") << "the text shown at the display";
    hl::click(button(3));
    EXPECT_EQ(text(forms::BoxSurname), "Smith");
    EXPECT_EQ(form().ActiveControl(), &box(forms::BoxSurname));
}

TEST(UpdateForm, LoadWithoutAFamilyFileEndsUpdating) {
    UpdateSession s;
    std::filesystem::remove(s.start() + "/KINVAULT.NAM");
    s.reply("\x1b");
    frmQRKWUPDT.Load();
    EXPECT_FALSE(frmQRKWUPDT.Loaded());
    EXPECT_TRUE(s.wasShown("XXXXM030"));
    EXPECT_EQ(Updating, 0);
    EXPECT_EQ(FormBits[2] & 0x20, 0);
}

TEST(UpdateForm, ClosingSavesThePositionAndEndsUpdating) {
    UpdateSession s;
    s.open();
    form().Move(1234, 2345);
    hl::click(form().cmdNRMNU[5]);
    EXPECT_FALSE(frmQRKWUPDT.Loaded());
    EXPECT_EQ(Updating, 0);
    EXPECT_EQ(FormBits[2] & 0x20, 0);
    EXPECT_FALSE(SysState.FamilyOpen);
    s.open();
    EXPECT_EQ(form().Top(), 2345);
    EXPECT_EQ(form().Left(), 1234);
}

TEST(UpdateForm, TheUseAndSexBoxesTakeOneTypedLetter) {
    UpdateSession s;
    for (const char* use : {"y", "n"}) {
        SCOPED_TRACE(use);
        s.open();
        showId("5");
        startEditing();
        hl::type(box(forms::BoxSurnameUse), use);
        EXPECT_EQ(text(forms::BoxSurnameUse), ucase(use)) << "the letter replaces the mark";
        hl::type(box(forms::BoxSex), "m");
        EXPECT_EQ(text(forms::BoxSex), "M");
        hl::click(button(1));
        s.closeAndReopen();
        GetNameRec(Cy);
        const int status = static_cast<unsigned char>(PersonBuf.Status[0]);
        EXPECT_EQ((status & StatusSNU) != 0, std::string(use) == "y");
        EXPECT_EQ(PersonBuf.Sex, "M");
        CloseFamilyFile();
    }
}
