// The spouse and family form opened from the update form: a first family entered with its
// spouse, marriage and place and read back from the bytes, families latest first and re-sorted
// in both partners' chains, refused spouse ids, the length of a marriage, deletes with and
// without a spouse, and a family added and not saved.
#include "companionfix.h"
#include "rawfix.h"

#include "base/state.h"
#include "dialogs/frmQRKWList.h"
#include "forms/frmQRKWSpse.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/familyfile.h"

#include <gtest/gtest.h>

using namespace kvtest;
using Ids = std::vector<int>;

namespace {

forms::frmQRKWSpse& spouse() {
    return *frmQRKWSpse;
}
TextBox& field(int i) {
    return spouse().FRValue[i];
}

// Shows the person and opens its families: Spouse.
void openSpouse(int person) {
    showId(std::to_string(person));
    ASSERT_EQ(button(4).Caption(), "Spouse");
    hl::click(button(4));
    ASSERT_TRUE(frmQRKWSpse.Loaded());
    ASSERT_FALSE(form().Enabled());
}

int addLater(const NewPerson& p) {
    OpenFamilyFile("WRITE");
    const int id = addPerson(p);
    CloseFamilyFile();
    return id;
}

int familyLater(int a, int b, int year, int md) {
    OpenFamilyFile("WRITE");
    const int f = addFamily(a, b, year, md);
    CloseFamilyFile();
    return f;
}

std::string shownNo() {
    return field(forms::FRShownNo).Text() + " of " + field(forms::FRCount).Text();
}

// Update, Change: the family opens for editing.
void change() {
    hl::click(spouse().cmdBUTTON[1]);
    hl::click(spouse().cmdBUTTON[1]);
    ASSERT_EQ(spouse().mode(), 3);
}

int marriageYear(int family) {
    GetMiscRec(RecNoFromLong(family));
    return FamilyBuf.MarrYear;
}

std::vector<int> marriageYears(int person) {
    std::vector<int> out;
    for (int f : familyChain(person))
        out.push_back(marriageYear(f));
    return out;
}

} // namespace

TEST(SpouseForm, AFirstFamilyIsEnteredWithItsSpouseMarriageAndPlace) {
    UpdateSession s;
    s.open();
    openSpouse(John);
    EXPECT_EQ(spouse().Height(), 1650);
    EXPECT_EQ(spouse().MSGLabel.Caption(), "No Family Record Present");
    EXPECT_FALSE(spouse().DATAFrame.Visible());
    EXPECT_EQ(FormBits[2] & 0x40, 0x40);

    hl::click(spouse().cmdFRMNU[1]); // Add Spouse
    EXPECT_EQ(spouse().mode(), 3);
    EXPECT_EQ(spouse().MSGLabel.Caption(), "New Family Record");
    retype(field(forms::FRSpouseId), "2");
    hl::click(spouse().cmdSHOW);
    EXPECT_EQ(field(forms::FRGiven).Text(), "Mary");
    typeInto(field(forms::FRMarrType), "Married");
    typeInto(field(forms::FRMarrDate), "06151845");
    typeInto(field(forms::FRMarrPlace), "St. Mary's Church, Boston");
    hl::click(spouse().cmdBUTTON[1]); // Save
    EXPECT_TRUE(s.takeShown().empty());
    EXPECT_EQ(spouse().mode(), 1);
    EXPECT_EQ(shownNo(), "1 of 1");
    EXPECT_EQ(field(forms::FRLength).Text(), "178") << "married until today";
    EXPECT_TRUE(spouse().cmdBUTTON[3].Enabled()) << "both have children";
    hl::click(spouse().cmdFRMNU[5]);
    EXPECT_FALSE(frmQRKWSpse.Loaded());
    EXPECT_TRUE(form().Enabled());
    s.closeAndReopen();
    const Ids chain = familyChain(John);
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(familyChain(Mary), chain);
    CloseFamilyFile();

    // Decoded from the bytes: the family record and its place pair.
    const std::string f = rawMisc(s, chain[0]);
    EXPECT_EQ(rawByte(f, 0), 3);
    EXPECT_EQ(rawByte(f, 3), 1);
    EXPECT_EQ(raw16(f, 4), John);
    EXPECT_EQ(raw16(f, 6), 0);
    EXPECT_EQ(raw16(f, 12), 1845);
    EXPECT_EQ(raw16(f, 14), 615);
    EXPECT_EQ(raw16(f, 22), Mary);
    EXPECT_EQ(f.substr(26, 12), padTo("Married", 12));
    const std::string place = rawMisc(s, raw16(f, 20));
    EXPECT_EQ(rawByte(place, 0), 4);
    EXPECT_EQ(rawByte(place, 3), 3) << "owner kind: family";
    EXPECT_EQ(raw16(place, 4), chain[0]);
    EXPECT_EQ(place.substr(6, 22), "St. Mary's Church, Bos") << "short places: 22 characters";
}

TEST(SpouseForm, FamiliesRunLatestFirstAndADateChangeResortsBothChains) {
    UpdateSession s;
    const int a = addLater({"Ann", "Lee", 1830, 101}), b = addLater({"Bea", "Roe", 1830, 101}),
              c = addLater({"Cat", "Fox", 1830, 101});
    const int f1950 = familyLater(John, a, 1950, 101), f1960 = familyLater(John, b, 1960, 101);
    familyLater(John, c, 1970, 101);
    familyLater(a, Ed, 1975, 101);
    s.open();
    openSpouse(John);
    EXPECT_EQ(shownNo(), "3 of 3");
    EXPECT_EQ(field(forms::FRGiven).Text(), "Cat");
    hl::click(spouse().cmdPREV); // an earlier marriage
    EXPECT_EQ(shownNo(), "2 of 3");
    EXPECT_EQ(spouse().currentFamily(), RecNoFromLong(f1960));
    hl::click(spouse().cmdPREV);
    EXPECT_EQ(field(forms::FRGiven).Text(), "Ann");

    // Only the place and type: the chains stay.
    change();
    typeInto(field(forms::FRMarrPlace), "Chapel");
    hl::click(spouse().cmdBUTTON[1]);
    EXPECT_EQ(marriageYears(John), (std::vector<int>{1970, 1960, 1950}));
    EXPECT_EQ(marriageYears(a), (std::vector<int>{1975, 1950}));

    // Only the marriage date: both partners' chains are sorted again.
    EXPECT_EQ(spouse().currentFamily(), RecNoFromLong(f1950));
    change();
    typeInto(field(forms::FRMarrDate), "01011980");
    hl::click(spouse().cmdBUTTON[1]);
    EXPECT_EQ(shownNo(), "3 of 3");
    hl::click(spouse().cmdFRMNU[5]);
    s.closeAndReopen();
    EXPECT_EQ(marriageYears(John), (std::vector<int>{1980, 1970, 1960}));
    EXPECT_EQ(marriageYears(a), (std::vector<int>{1980, 1975}));
}

TEST(SpouseForm, ASpouseIdNotInTheFileOrThePersonsOwnIsRefused) {
    UpdateSession s;
    familyLater(John, Mary, 1845, 615);
    s.open();
    openSpouse(John);
    const std::string misc = s.readFile(MiscFile);
    for (const char* id : {"1", "7", "70000"}) {
        SCOPED_TRACE(id);
        change();
        retype(field(forms::FRSpouseId), id);
        s.reply("\r");
        hl::click(spouse().cmdBUTTON[1]); // Save
        EXPECT_EQ(s.takeShown(), std::vector<std::string>{"UPDTM003"});
        EXPECT_EQ(spouse().mode(), 3) << "still editing";
        hl::click(spouse().cmdBUTTON[2]); // Cancel
    }
    CloseFamilyFile();
    EXPECT_EQ(s.readFile(MiscFile).substr(19), misc.substr(19));
}

TEST(SpouseForm, TheLengthOfAMarriageRunsToTheEndOrTheFirstDeath) {
    struct Case {
        const char* name;
        int marrYear, marrMD, endYear, endMD, personDeath, personMD, spouseDeath, spouseMD;
        const char* length;
    };
    const Case cases[] = {
        {"spouse died", 1900, 615, 0, 0, 0, 0, 1950, 801, "50"},
        {"person died first, before the day", 1900, 615, 0, 0, 1940, 614, 1950, 801, "39"},
        {"person died first, on the day", 1900, 615, 0, 0, 1940, 615, 1950, 801, "40"},
        {"ended", 1900, 615, 1910, 101, 1940, 615, 0, 0, "9"},
        {"neither died", 1900, 615, 0, 0, 0, 0, 0, 0, "123"},
        {"no marriage year", 0, 0, 0, 0, 0, 0, 0, 0, " ??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateSession s;
        OpenFamilyFile("WRITE");
        const int p = addPerson({"Pat", "Poe", 1880, 101}),
                  q = addPerson({"Quin", "Poe", 1880, 101});
        for (auto [id, year, md] :
             {std::tuple{p, c.personDeath, c.personMD}, std::tuple{q, c.spouseDeath, c.spouseMD}}) {
            GetNameRec(id);
            PersonBuf.DeathYear = year;
            PersonBuf.DeathMD = md;
            EXPECT_TRUE(PutNameRec());
        }
        const int f = addFamily(p, q, c.marrYear, c.marrMD);
        GetMiscRec(RecNoFromLong(f));
        FamilyBuf.EndYear = c.endYear;
        FamilyBuf.EndMD = c.endMD;
        EXPECT_TRUE(PutMiscRec());
        CloseFamilyFile();
        s.open();
        openSpouse(p);
        EXPECT_EQ(field(forms::FRLength).Text(), c.length);
    }
}

TEST(SpouseForm, DeletingAFamilyWithASpouseOnlyTakesThePersonOut) {
    UpdateSession s;
    const int f = familyLater(John, Mary, 1845, 615);
    s.open();
    openSpouse(John);
    s.reply("Y"); // UPDTM007 only: the family stays with its spouse
    hl::click(spouse().cmdBUTTON[1]);
    hl::click(spouse().cmdBUTTON[3]);
    EXPECT_EQ(s.takeShown(), std::vector<std::string>{"UPDTM007"});
    EXPECT_EQ(spouse().MSGLabel.Caption(), "No Family Record Present");
    hl::click(spouse().cmdFRMNU[5]);
    s.closeAndReopen();
    EXPECT_TRUE(familyChain(John).empty());
    EXPECT_EQ(familyChain(Mary), Ids{f});
    GetMiscRec(RecNoFromLong(f));
    EXPECT_EQ(asc(MiscRecId.Kind), KindFamily);
    EXPECT_EQ(FamilyBuf.Partner1, 0);
    EXPECT_EQ(FamilyBuf.Partner2, Mary);
}

TEST(SpouseForm, DeletingAFamilyAloneFreesItsPlacesAddressesAndComments) {
    UpdateSession s;
    s.open();
    openSpouse(Ed);
    hl::click(spouse().cmdFRMNU[1]);
    typeInto(field(forms::FRMarrDate), "01011830");
    typeInto(field(forms::FRMarrPlace), "Town hall");
    hl::click(spouse().cmdBUTTON[1]); // saved with spouse id 0
    const int f = spouse().currentFamily();
    EXPECT_EQ(familyChain(Ed), Ids{RecNoToLong(f)});
    hl::click(spouse().cmdBUTTON[4]); // Res
    ASSERT_TRUE(frmQRKWAdrs.Loaded());
    EXPECT_FALSE(spouse().Enabled());
    EXPECT_EQ(addresses().ownerKind(), 3);
    enterAddress({"01011830", "", "Mill lane", "Town"});
    hl::click(addresses().cmdButton[1]); // the address's comments
    frmQRKWNote->txtNOTES.setText("The mill burnt down.");
    hl::click(frmQRKWNote->cmdSAVE);
    hl::click(frmQRKWNote->cmdRETURN);
    hl::click(addresses().cmdButton[3]);
    EXPECT_TRUE(spouse().Enabled());
    hl::click(spouse().cmdBUTTON[5]); // the family's comments
    EXPECT_FALSE(spouse().Enabled());
    frmQRKWNote->txtNOTES.setText(std::string(50, 'f'));
    hl::click(frmQRKWNote->cmdSAVE);
    hl::click(frmQRKWNote->cmdRETURN);
    EXPECT_TRUE(spouse().cmdBUTTON[4].FontBold());
    EXPECT_TRUE(spouse().cmdBUTTON[5].FontBold());
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    // The records the delete frees: the family, its place pair, its two comment records, the
    // address and the address's comment.
    GetMiscRec(f);
    std::vector<int> records = {f, FamilyBuf.PlaceChain};
    const int address = FamilyBuf.FirstAddress;
    for (int r = FamilyBuf.FirstComment; r != 0; r = CommentBuf.Next) {
        records.push_back(r);
        GetMiscRec(r);
    }
    GetAddressRec(address);
    records.push_back(AddrBuf.FirstComment);
    ASSERT_EQ(records.size(), 5u);

    // A write that fails at any point leaves the family as it was.
    bool deleted = false;
    for (int n = 1; n < 30 && !deleted; ++n) {
        SCOPED_TRACE(n);
        if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
        hl::click(spouse().cmdBUTTON[1]);
        for (int i = 0; i < 3; ++i)
            s.reply("Y");
        injectWriteFault(n, ErrDiskFull);
        hl::click(spouse().cmdBUTTON[3]);
        injectWriteFault(0, 0);
        s.msgs().replies.clear();
        // A journal left half written is finished when the family file opens again.
        if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
        s.msgs().unexpected.clear();
        deleted = familyChain(Ed).empty();
        if (!deleted) {
            EXPECT_TRUE(s.wasShown("UPDTM051"));
            GetMiscRec(f);
            ASSERT_EQ(asc(MiscRecId.Kind), KindFamily);
            EXPECT_NE(FamilyBuf.FirstAddress, 0);
            EXPECT_NE(FamilyBuf.FirstComment, 0);
            EXPECT_NE(FamilyBuf.PlaceChain, 0);
        }
        s.takeShown();
        if (!deleted && spouse().mode() != 1) hl::click(spouse().cmdBUTTON[4]);
    }
    ASSERT_TRUE(deleted);
    for (int r : records) {
        GetMiscRec(r);
        EXPECT_EQ(asc(MiscRecId.Kind), KindFree) << "record " << RecNoToLong(r);
    }
    GetAddressRec(address);
    EXPECT_EQ(AddrBuf.Mark, "\xff");
}

TEST(SpouseForm, AFamilyAddedAndNotSavedTakesNoRecord) {
    UpdateSession s;
    s.open();
    openSpouse(Bo);
    const int highest = RecNoToLong(MiscHeader.Highest);
    hl::click(spouse().cmdFRMNU[1]);
    EXPECT_TRUE(spouse().adding());
    hl::click(spouse().cmdBUTTON[2]); // Cancel
    EXPECT_EQ(spouse().MSGLabel.Caption(), "No Family Record Present");
    EXPECT_EQ(RecNoToLong(MiscHeader.Highest), highest);

    hl::click(spouse().cmdFRMNU[1]); // again, then the window is closed
    hl::closeBox(spouse());
    EXPECT_FALSE(frmQRKWSpse.Loaded());
    EXPECT_TRUE(form().Enabled());
    s.closeAndReopen();
    EXPECT_EQ(RecNoToLong(MiscHeader.Highest), highest) << "no family outside every chain";
    EXPECT_TRUE(familyChain(Bo).empty());
}

TEST(SpouseForm, ASpousePickedFromTheNameListKeepsTheEditOpen) {
    UpdateSession s;
    s.open();
    openSpouse(John);
    const int highest = RecNoToLong(MiscHeader.Highest) + 1; // the one Save takes
    hl::click(spouse().cmdFRMNU[1]);                         // Add Spouse
    hl::expectModal("frmQRKWList", [](Form&) {
        hl::pick(frmQRKWList->lstBOX, 1); // in id order: Mary
    });
    hl::click(spouse().cmdLIST);
    EXPECT_EQ(field(forms::FRSpouseId).Text(), "2");
    EXPECT_EQ(field(forms::FRGiven).Text(), "Mary");
    EXPECT_EQ(spouse().mode(), 3) << "coming back from the list keeps the edit";
    EXPECT_FALSE(spouse().MNUFrame.Enabled()) << "no second Add Spouse while one is open";
    hl::click(spouse().cmdBUTTON[1]); // Save
    EXPECT_EQ(RecNoToLong(MiscHeader.Highest), highest) << "one family record";
    EXPECT_EQ(familyChain(Mary), familyChain(John));
}
