// The address form opened from the update form: a blank first entry, addresses kept newest
// first with the owner's head, the short and long layouts as stored on disk, deleting with
// comments, deletes that cannot free everything, and a chain that loops.
#include "companionfix.h"
#include "rawfix.h"

#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/familyfile.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

int firstAddress(int person) {
    GetNameRec(person);
    return PersonBuf.FirstAddress;
}

} // namespace

TEST(AddressForm, AFirstAddressIsTypedIntoABlankEntryAndStoredInTheShortLayout) {
    UpdateSession s;
    s.open();
    openAddresses(John);
    auto& f = addresses();
    EXPECT_EQ(f.mode(), 3);
    EXPECT_EQ(f.ARValue[0].Text(), "00-00-0000");
    EXPECT_EQ(f.ARValue[1].Text(), "00-00-0000");
    EXPECT_EQ(f.ARValue[2].Text(), "(000) 000-0000");
    EXPECT_FALSE(f.ARValue[8].Visible()) << "no country in the short layout";
    EXPECT_EQ(FormBits[3] & 4, 4);

    hl::click(f.cmdButton[1]); // Cancel with nothing shown closes the form
    EXPECT_FALSE(frmQRKWAdrs.Loaded());
    EXPECT_TRUE(form().Enabled());

    hl::click(button(1)); // Res again (the update form is still in its other-records mode)
    auto& g = addresses();
    enterAddress({"06151980", "5551234567", "12 Main Street", "Springfield"});
    EXPECT_EQ(g.ARValue[2].Text(), "(555) 123-4567");
    EXPECT_EQ(shownOf(g.ARValue[9], g.ARValue[10]), "1 of 1");
    hl::click(g.cmdButton[3]); // Return
    s.closeAndReopen();
    CloseFamilyFile();

    // Decoded from the bytes: the person's first address (offset 19) and the 108-byte record.
    const int head = raw16(rawRecord(s, "KINVAULT.NAM", John, 100), 19);
    const std::string a = rawRecord(s, AddrFile, head, 108);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(rawByte(a, 0), 2);
    EXPECT_EQ(raw16(a, 1), head);
    EXPECT_EQ(rawByte(a, 3), 1) << "owner kind: person";
    EXPECT_EQ(raw16(a, 4), John);
    EXPECT_EQ(raw16(a, 6), 0);
    EXPECT_EQ(raw16(a, 10), 1980);
    EXPECT_EQ(raw16(a, 12), 615);
    EXPECT_EQ(raw16(a, 18), 555);
    EXPECT_EQ(raw16(a, 20), 123);
    EXPECT_EQ(raw16(a, 22), 4567);
    EXPECT_EQ(a.substr(24, 30), padTo("12 Main Street", 30));
    EXPECT_EQ(a.substr(84, 15), padTo("Springfield", 15));

    s.open();
    openAddresses(John);
    auto& h = addresses();
    EXPECT_EQ(h.mode(), 1);
    EXPECT_EQ(h.ARValue[2].Text(), "(555) 123-4567") << "the phone comes back as typed";
    EXPECT_EQ(rtrim(h.ARValue[3].Text()), "12 Main Street");
}

TEST(AddressForm, AddressesRunNewestFirstAndTheOwnerKeepsTheHead) {
    UpdateSession s;
    s.open();
    openAddresses(Mary);
    auto& f = addresses();
    enterAddress({"01011990", "", "Second", "B"});
    addAddress({"01012000", "", "Third", "C"});
    addAddress({"01011980", "", "First", "A"});
    EXPECT_EQ(shownOf(f.ARValue[9], f.ARValue[10]), "1 of 3") << "the saved one is shown";
    hl::click(f.cmdNAV[3]); // >> the newest
    EXPECT_EQ(shownOf(f.ARValue[9], f.ARValue[10]), "3 of 3");
    EXPECT_EQ(rtrim(f.ARValue[3].Text()), "Third");
    hl::click(f.cmdNAV[0]); // << the oldest
    EXPECT_EQ(rtrim(f.ARValue[3].Text()), "First");
    EXPECT_FALSE(f.cmdNAV[1].Enabled()) << "nothing older";
    hl::click(f.cmdNAV[2]); // -> a newer one
    EXPECT_EQ(rtrim(f.ARValue[3].Text()), "Second");
    EXPECT_EQ(addressYears(firstAddress(Mary)), (std::vector<int>{2000, 1990, 1980}));

    const int oldHead = firstAddress(Mary);
    addAddress({"01012010", "", "Fourth", "D"});
    EXPECT_NE(firstAddress(Mary), oldHead) << "the newest is the owner's head";
    const std::string person = s.readFile("KINVAULT.NAM");
    addAddress({"01011970", "", "Zeroth", "E"});
    EXPECT_EQ(addressYears(firstAddress(Mary)), (std::vector<int>{2010, 2000, 1990, 1980, 1970}));

    // Same date again: the saved one goes ahead. The oldest made the newest moves to the head.
    hl::click(f.cmdNAV[0]); // 1970
    hl::click(f.cmdButton[0]);
    hl::click(f.cmdButton[0]); // Change
    typeInto(f.ARValue[0], "01012010");
    hl::click(f.cmdButton[0]);
    EXPECT_EQ(shownOf(f.ARValue[9], f.ARValue[10]), "5 of 5");
    GetAddressRec(firstAddress(Mary));
    EXPECT_EQ(rtrim(AddrShortBuf.Line1), "Zeroth");
    EXPECT_EQ(addressYears(firstAddress(Mary)), (std::vector<int>{2010, 2010, 2000, 1990, 1980}));

    // Deleting the head stores the next as the owner's head; deleting the last leaves none.
    for (int left = 4; left >= 0; --left) {
        SCOPED_TRACE(left);
        hl::click(f.cmdNAV[3]);
        hl::click(f.cmdButton[0]);
        s.reply("Y");
        hl::click(f.cmdButton[2]); // Delete
        EXPECT_EQ(static_cast<int>(addressChain(firstAddress(Mary)).size()), left);
    }
    EXPECT_EQ(firstAddress(Mary), 0);
    EXPECT_EQ(f.mode(), 3) << "a blank entry";
    EXPECT_EQ(RecNoToLong(AddrHeader.FreeCount), 5);
    hl::click(f.cmdButton[1]); // Cancel closes
    s.closeAndReopen();
    EXPECT_EQ(firstAddress(Mary), 0);
}

TEST(AddressForm, TheLongLayoutKeepsAFreeTextPhoneAndACountry) {
    UpdateSession s(true);
    s.open();
    openAddresses(Bo);
    auto& f = addresses();
    EXPECT_TRUE(f.longLayout());
    EXPECT_TRUE(f.ARValue[8].Visible());
    EXPECT_EQ(f.ARValue[2].Text(), "");
    typeInto(f.ARValue[0], "03021999");
    typeInto(f.ARValue[2], "+44 20 7946 0018");
    typeInto(f.ARValue[6], "Greater London");
    typeInto(f.ARValue[8], "United Kingdom");
    hl::click(f.cmdButton[0]);
    hl::click(f.cmdButton[3]);
    s.closeAndReopen();
    CloseFamilyFile();
    const std::string a =
        rawRecord(s, AddrFile, raw16(rawRecord(s, "KINVAULT.NAM", Bo, 100), 19), 152);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.substr(18, 14), "+44 20 7946 00") << "cut to 14 as typed";
    EXPECT_EQ(a.substr(112, 12), "Greater Lond");
    EXPECT_EQ(a.substr(136, 16), padTo("United Kingdom", 16));
}

TEST(AddressForm, DeletingAnAddressFreesItsCommentsOrKeepsWhatIsLeft) {
    UpdateSession s;
    s.open();
    openAddresses(Cy);
    auto& f = addresses();
    enterAddress({"01011900", "", "Old farm", "X"});
    hl::click(f.cmdButton[1]); // Notes
    ASSERT_TRUE(frmQRKWNote.Loaded());
    EXPECT_EQ(frmQRKWNote->ownerKind(), 2);
    frmQRKWNote->txtNOTES.setText(std::string(38 * 3, 'c'));
    hl::click(frmQRKWNote->cmdSAVE);
    hl::click(frmQRKWNote->cmdRETURN);
    EXPECT_TRUE(f.cmdButton[1].FontBold()) << "the address has comments now";

    // The address is saved again after its comments were stored: they stay.
    hl::click(f.cmdButton[0]);
    hl::click(f.cmdButton[0]);
    typeInto(f.ARValue[3], "Old farmhouse");
    hl::click(f.cmdButton[0]);
    const int addr = firstAddress(Cy);
    GetAddressRec(addr);
    const int comments = AddrBuf.FirstComment;
    ASSERT_NE(comments, 0);

    // Each write failing in turn: the address stays with a whole comment chain, or is gone
    // with all of it; no record left names a freed one.
    bool deleted = false;
    for (int n = 1; n < 20 && !deleted; ++n) {
        SCOPED_TRACE(n);
        if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
        hl::click(f.cmdButton[0]);
        s.reply("Y");
        s.reply("Y");
        injectWriteFault(n, ErrDiskFull);
        hl::click(f.cmdButton[2]);
        injectWriteFault(0, 0);
        s.msgs().unexpected.clear();
        s.msgs().replies.clear(); // no comments left: the second question is not asked
        // A fault after the journal was in place closed the file; the open finishes it.
        if (!SysState.FamilyOpen) OpenFamilyFile("VLDT");
        deleted = firstAddress(Cy) == 0;
        if (!deleted) {
            EXPECT_TRUE(s.wasShown("UPDTM051"));
            GetAddressRec(addr);
            ASSERT_EQ(AddrBuf.Mark, "\x02");
            std::set<int> seen;
            for (int r = AddrBuf.FirstComment; r != 0; r = CommentBuf.Next) {
                ASSERT_TRUE(seen.insert(r).second);
                GetMiscRec(r);
                ASSERT_EQ(asc(MiscRecId.Kind), KindComment) << "comment " << RecNoToLong(r);
            }
        }
        s.takeShown();
    }
    ASSERT_TRUE(deleted);
    for (int r : {addr}) {
        GetAddressRec(r);
        EXPECT_EQ(AddrBuf.Mark, "\xff");
    }
    GetMiscRec(comments);
    EXPECT_EQ(asc(MiscRecId.Kind), KindFree);
    EXPECT_EQ(f.mode(), 3);
    hl::click(f.cmdButton[1]);
}

TEST(AddressForm, AChainThatLoopsIsReportedInsteadOfFollowed) {
    UpdateSession s;
    s.open();
    openAddresses(Ed);
    enterAddress({"01011950", "", "One", "A"});
    addAddress({"01011940", "", "Two", "B"});
    hl::click(addresses().cmdButton[3]);
    // The older address is made to lead back to the newer one.
    const std::vector<int> chain = addressChain(firstAddress(Ed));
    ASSERT_EQ(chain.size(), 2u);
    GetAddressRec(chain[1]);
    AddrBuf.Next = chain[0];
    EXPECT_TRUE(PutAddressRec());

    s.reply("\r");
    hl::click(button(1)); // Res
    EXPECT_EQ(s.takeShown(), std::vector<std::string>{"XXXXM095"});
    EXPECT_EQ(shownOf(addresses().ARValue[9], addresses().ARValue[10]), "2 of 2");
}
