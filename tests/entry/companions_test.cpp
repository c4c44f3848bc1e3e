// The parents and children forms opened from the update form: what they show and enable,
// the generation level of the person they lead to, and child moves stored in the chains of
// the listed parents, read back from disk.
#include "formfix.h"

#include "forms/frmQRKWChld.h"
#include "forms/frmQRKWPare.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"

#include <gtest/gtest.h>

using namespace kvtest;
using Ids = std::vector<int>;

namespace {

forms::frmQRKWPare& parents() {
    return *frmQRKWPare;
}
forms::frmQRKWChld& children() {
    return *frmQRKWChld;
}

// Ids of the children form's lines, in list order.
Ids listedIds() {
    Ids out;
    for (int i = 0; i < children().lstBOX.ListCount(); ++i)
        out.push_back(static_cast<int>(children().lstBOX.ItemData(i)));
    return out;
}

// Adds persons to the closed family file of the session.
int addLater(const NewPerson& p) {
    OpenFamilyFile("WRITE");
    int id = addPerson(p);
    CloseFamilyFile();
    return id;
}

// Moves the child on line `from` by pressing Up (negative steps) or Down, then presses the
// button that ends the move ("Save Move" 0 or "Cancel" 2).
void moveChild(int from, int steps, int endButton) {
    hl::pick(children().lstBOX, from);
    hl::click(children().CMDButton[1]);
    ASSERT_TRUE(children().moving());
    for (int i = 0; i < std::abs(steps); ++i)
        hl::pressKey(steps < 0 ? vbKeyUp : vbKeyDown);
    hl::click(children().CMDButton[endButton]);
    ASSERT_FALSE(children().moving());
}

} // namespace

TEST(ParentsForm, ShowsTheParentsAndLeadsOneGenerationUp) {
    UpdateSession s;
    int fy = addLater({"Fy", "Jones", 1830, 0, Ed, 0});
    s.open();

    showId(std::to_string(fy)); // only a father
    hl::click(button(2));
    ASSERT_TRUE(frmQRKWPare.Loaded());
    EXPECT_FALSE(form().Enabled()) << "the update form waits";
    EXPECT_EQ(FormBits[3] & 1, 1);
    EXPECT_EQ(parents().FIData[1].Text(), "Ed");
    EXPECT_EQ(parents().FIData[2].Text(), "Jones");
    for (int i = 0; i <= 7; ++i)
        EXPECT_EQ(parents().MIData[i].Text(), "") << "mother box " << i;
    EXPECT_FALSE(parents().CMDButton[2].Enabled());
    EXPECT_TRUE(parents().CMDButton[1].FontBold());
    EXPECT_TRUE(parents().CMDButton[3].FontBold()) << "the father has a first child";

    hl::click(parents().CMDButton[1]); // Select Father
    EXPECT_FALSE(frmQRKWPare.Loaded());
    EXPECT_TRUE(form().Enabled());
    EXPECT_EQ(shownId(), Ed);
    EXPECT_EQ(text(forms::BoxLevel), "-1");

    showId("5"); // both parents; Return without choosing keeps person and level
    hl::click(button(2));
    EXPECT_EQ(parents().FIData[0].Text(), " 1");
    EXPECT_EQ(parents().MIData[1].Text(), "Mary");
    EXPECT_EQ(parents().MIData[4].Text(), "01-01-1825");
    hl::pressKey(vbKeyEscape);
    EXPECT_FALSE(frmQRKWPare.Loaded());
    EXPECT_EQ(shownId(), Cy);
    EXPECT_EQ(text(forms::BoxGiven), "Cy");
    EXPECT_EQ(text(forms::BoxLevel), "0");
    EXPECT_EQ(form().mode(), 1);
}

TEST(ChildrenForm, ListsTheCoupleAndLeadsOneGenerationDown) {
    UpdateSession s;
    int half = addLater({"Gus", "Smith", 1860, 0, John, 0}); // John's, not Mary's
    s.open();
    showId("5");
    hl::click(button(2));
    hl::click(parents().CMDButton[3]);
    ASSERT_TRUE(frmQRKWChld.Loaded());
    EXPECT_FALSE(parents().Enabled());
    EXPECT_EQ(listedIds(), (Ids{Al, Bo, Cy}));
    const std::string line = children().lstBOX.List(1);
    EXPECT_EQ(mid(line, 1, 8), " 2     4");
    EXPECT_EQ(mid(line, 10, 12), "    1     2 ");
    EXPECT_EQ(mid(line, 24, 1), "M");
    EXPECT_EQ(mid(line, 27, 10), "07-04-1852");
    EXPECT_EQ(mid(line, 50, 4), " 171") << "alive: the age is counted to today";
    EXPECT_EQ(mid(line, 56, 2), "Bo");

    hl::pick(children().lstBOX, 1);
    hl::click(children().CMDButton[0]); // Select Child
    EXPECT_FALSE(frmQRKWChld.Loaded());
    EXPECT_FALSE(frmQRKWPare.Loaded());
    EXPECT_TRUE(form().Enabled());
    EXPECT_EQ(shownId(), Bo);
    EXPECT_EQ(text(forms::BoxLevel), "0") << "the level of the person the parents were shown for";

    showId("1"); // one parent: every child of the chain, whatever its other parent
    hl::click(button(3));
    EXPECT_EQ(listedIds(), (Ids{Al, Bo, Cy, half}));
    s.reply("\r");
    hl::click(children().CMDButton[0]); // nothing selected
    EXPECT_TRUE(s.wasShown("First Click on Child to Select..."));
    hl::pick(children().lstBOX, 3);
    hl::pressKey(vbKeyReturn); // Enter with a line selected chooses it
    EXPECT_EQ(shownId(), half);
    EXPECT_EQ(text(forms::BoxLevel), "1");
}

TEST(ChildrenForm, OpensBelowTheUpdateFormOrHigherWhenItWouldPassTheScreen) {
    struct Case {
        int screenHeight, expectedTop;
    };
    // The update form at top 1000: below it at 3715 when 3715 + 3400 fits the screen,
    // else at 1450.
    const Case cases[] = {{9000, 3715}, {7115, 3715}, {7114, 1450}, {6000, 1450}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        UpdateSession s;
        s.open();
        hl::setScreenSize(1024 * 15, c.screenHeight);
        form().setTop(1000);
        showId("1");
        hl::click(button(3));
        ASSERT_TRUE(frmQRKWChld.Loaded());
        EXPECT_EQ(children().Top(), c.expectedTop);
    }
}

TEST(ChildrenForm, ACoupleWithoutCommonChildrenShowsAnEmptyList) {
    UpdateSession s;
    s.open();
    showId("6");
    int john = John, ed = Ed, level = 0;
    s.reply("\r");
    children().ShowCHILDREN(john, ed, level);
    EXPECT_TRUE(s.wasShown("UPDTM018"));
    EXPECT_EQ(children().lstBOX.ListCount(), 0);
    ASSERT_TRUE(frmQRKWChld.Loaded());
    hl::pressKey(vbKeyEscape); // no line selected: the form closes
    EXPECT_FALSE(frmQRKWChld.Loaded());
    EXPECT_TRUE(form().Enabled());
}

TEST(ChildrenForm, MovesAreStoredInTheListedParentsChains) {
    UpdateSession s;
    s.open();
    showId("1");
    hl::click(button(3)); // John's children alone
    ASSERT_EQ(listedIds(), (Ids{Al, Bo, Cy}));

    moveChild(2, -2, 0); // to the top
    EXPECT_EQ(listedIds(), (Ids{Cy, Al, Bo}));
    EXPECT_EQ(children().lstBOX.ListIndex(), 0);
    EXPECT_EQ(mid(children().lstBOX.List(0), 1, 2), " 1") << "numbered again";
    moveChild(1, 2, 0); // to the bottom; the second Down does nothing
    EXPECT_EQ(listedIds(), (Ids{Cy, Bo, Al}));
    moveChild(0, -1, 0); // Up on the first line: nothing moves, nothing is written
    EXPECT_EQ(listedIds(), (Ids{Cy, Bo, Al}));
    moveChild(0, 2, 2); // moved, then cancelled
    EXPECT_EQ(listedIds(), (Ids{Cy, Bo, Al}));
    EXPECT_EQ(children().lstBOX.ListIndex(), 0);

    hl::click(children().CMDButton[2]); // Return with a line selected chooses it
    EXPECT_EQ(shownId(), Cy);
    s.closeAndReopen();
    EXPECT_EQ(childChain(John), (Ids{Cy, Bo, Al}));
    EXPECT_EQ(childChain(Mary), (Ids{Al, Bo, Cy})) << "the other parent was not listed";
}

TEST(ChildrenForm, ACoupleMoveChangesBothChains) {
    UpdateSession s;
    s.open();
    showId("3");
    hl::click(button(2));
    hl::click(parents().CMDButton[3]);
    moveChild(0, 2, 0);
    EXPECT_EQ(listedIds(), (Ids{Bo, Cy, Al}));
    hl::pressKey(vbKeyEscape); // Return: Al is selected and shown
    s.closeAndReopen();
    EXPECT_EQ(childChain(John), (Ids{Bo, Cy, Al}));
    EXPECT_EQ(childChain(Mary), (Ids{Bo, Cy, Al}));
}

TEST(ChildrenForm, AMoveIntoADamagedChainKeepsTheChildReachable) {
    UpdateSession s;
    // Bo is missing from Mary's chain: Al's link for her skips him.
    OpenFamilyFile("WRITE");
    GetNameRec(Al);
    PersonBuf.NextMotherChild = Cy;
    EXPECT_TRUE(PutNameRec());
    CloseFamilyFile();
    s.open();
    showId("3");
    hl::click(button(2));
    hl::click(parents().CMDButton[3]);
    ASSERT_EQ(listedIds(), (Ids{Al, Bo, Cy}));
    s.reply("\r");
    moveChild(0, 1, 0); // Al after Bo, whom Mary's chain does not hold
    EXPECT_TRUE(s.wasShown("XXXXM093"));
    hl::closeBox(children());
    hl::click(parents().CMDButton[4]);
    s.closeAndReopen();
    EXPECT_EQ(childChain(John), (Ids{Bo, Al, Cy}));
    EXPECT_EQ(childChain(Mary), (Ids{Al, Cy}));
}
