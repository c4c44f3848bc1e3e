// The education, occupation, military and medical form opened from the update form: records
// newest first by Date1 with the person's head of the kind, the education fields as stored,
// the address and comment chains opened from a record surviving its next save, and deletes.
#include "companionfix.h"
#include "rawfix.h"

#include "base/state.h"
#include "forms/frmQRKWSpse.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/familyfile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kvtest;

namespace {

int educationHead(int person) {
    GetNameRec(person);
    return PersonBuf.FirstEducation;
}

// Date1 years of the person's education chain in link order.
std::vector<int> educationYears(int person) {
    std::vector<int> out;
    std::set<int> seen;
    for (int r = educationHead(person); r != 0 && seen.insert(r).second; r = MiscItemBuf.Next) {
        GetMiscRec(r);
        out.push_back(MiscItemBuf.FromYear);
    }
    return out;
}

// Update, Add (or Change), the two dates and the education fields, then Save.
void enterEducation(bool add, const std::string& date1, const std::vector<std::string>& fields) {
    auto& f = misc();
    if (f.mode() == 1) {
        hl::click(f.cmdButton[0]);
        hl::click(f.cmdButton[add ? 1 : 0]);
    }
    ASSERT_EQ(f.mode(), 3);
    typeInto(f.DTValue[0], date1);
    for (size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].empty()) typeInto(f.MRValue[static_cast<int>(i) + 1], fields[i]);
    hl::click(f.cmdButton[0]);
    ASSERT_EQ(f.mode(), 1);
}

} // namespace

TEST(MiscForm, EducationRecordsRunNewestFirstAndStoreTheirFieldsInTheirOwnOrder) {
    UpdateSession s;
    s.open();
    openMisc(Al, 7);
    auto& f = misc();
    EXPECT_EQ(f.Caption(), "QRKWEDUC - Education Record");
    EXPECT_EQ(f.mode(), 3) << "no records yet: a blank entry";
    EXPECT_TRUE(f.MRData[1].Visible());
    EXPECT_FALSE(f.MRData[2].Visible());
    enterEducation(true, "09011960", {"HIGH", "BA", "History", "Latin"});
    enterEducation(true, "09011970", {"COLLEGE", "MA", "", ""});
    enterEducation(true, "09011965", {"BACHELOR", "BSc", "", ""});
    hl::click(f.cmdNAV[3]); // >> the newest
    EXPECT_EQ(shownOf(f.NAValue[0], f.NAValue[1]), "3 of 3");
    EXPECT_EQ(rtrim(f.MRValue[1].Text()), "COLLEGE");
    hl::click(f.cmdNAV[1]); // <- an older one
    EXPECT_EQ(shownOf(f.NAValue[0], f.NAValue[1]), "2 of 3");
    EXPECT_EQ(educationYears(Al), (std::vector<int>{1970, 1965, 1960}));

    const int head1970 = educationHead(Al);
    enterEducation(true, "09011975", {"DOCTOR", "PhD", "", ""});
    EXPECT_NE(educationHead(Al), head1970) << "1975 is the person's head";
    const std::string names = s.readFile("KINVAULT.NAM");
    enterEducation(true, "09011950", {"PRIMARY", "", "", ""});
    EXPECT_EQ(educationYears(Al), (std::vector<int>{1975, 1970, 1965, 1960, 1950}));

    // Only Date2 and the detail changed: the record keeps its place.
    hl::click(f.cmdNAV[0]); // << 1950
    hl::click(f.cmdButton[0]);
    hl::click(f.cmdButton[0]);
    typeInto(f.DTValue[1], "06301956");
    typeInto(f.MRValue[1], "ELEMENT");
    hl::click(f.cmdButton[0]);
    EXPECT_EQ(s.readFile("KINVAULT.NAM"), names) << "appending and changing leave the person";
    EXPECT_EQ(educationYears(Al), (std::vector<int>{1975, 1970, 1965, 1960, 1950}));
    hl::click(f.cmdButton[3]); // Return
    s.closeAndReopen();
    CloseFamilyFile();

    // The 1960 record decoded from the bytes: shown as level, degree, subject 1, subject 2,
    // stored as level (20), subject 1 (28), subject 2 (37), degree (46).
    int r = raw16(rawRecord(s, "KINVAULT.NAM", Al, 100), 23);
    std::string rec;
    for (int i = 0; i < 5 && r != 0; ++i, r = raw16(rec, 6)) {
        rec = rawMisc(s, r);
        if (raw16(rec, 12) == 1960) break;
    }
    ASSERT_EQ(raw16(rec, 12), 1960);
    EXPECT_EQ(rawByte(rec, 0), 7);
    EXPECT_EQ(rawByte(rec, 3), 1);
    EXPECT_EQ(raw16(rec, 4), Al);
    EXPECT_EQ(raw16(rec, 14), 901);
    EXPECT_EQ(rec.substr(20, 30), "HIGH    History  Latin    BA  ");
}

TEST(MiscForm, ChainsStoredFromTheFormsOpenedHereSurviveTheNextSave) {
    UpdateSession s;
    s.open();
    openMisc(Bo, 8);
    auto& f = misc();
    typeInto(f.DTValue[0], "01011990");
    typeInto(f.MRValue[5], "Carpenter");
    hl::click(f.cmdButton[0]);
    GetNameRec(Bo);
    const int rec = PersonBuf.FirstOccupation;
    ASSERT_NE(rec, 0);

    hl::click(f.cmdButton[1]); // Address
    ASSERT_TRUE(frmQRKWAdrs.Loaded());
    EXPECT_TRUE(f.Enabled()) << "the misc form stays usable";
    EXPECT_EQ(addresses().ownerKind(), 10);
    enterAddress({"01011990", "", "Workshop", "Town"});
    hl::click(addresses().cmdButton[3]);
    EXPECT_FALSE(frmQRKWAdrs.Loaded());
    hl::click(f.cmdButton[2]); // Notes
    EXPECT_EQ(frmQRKWNote->ownerKind(), 8) << "comments carry the record's kind";
    frmQRKWNote->txtNOTES.setText("Apprenticed to his uncle.");
    hl::click(frmQRKWNote->cmdSAVE);
    hl::click(frmQRKWNote->cmdRETURN);
    EXPECT_TRUE(f.cmdButton[1].FontBold());
    EXPECT_TRUE(f.cmdButton[2].FontBold());

    // Date1 changes: the record is saved from the stored one and keeps both chains.
    hl::click(f.cmdButton[0]);
    hl::click(f.cmdButton[0]);
    typeInto(f.DTValue[0], "01011991");
    hl::click(f.cmdButton[0]);
    hl::click(f.cmdButton[3]);
    s.closeAndReopen();
    GetMiscRec(rec);
    EXPECT_EQ(MiscItemBuf.FromYear, 1991);
    ASSERT_NE(MiscItemBuf.FirstAddress, 0);
    ASSERT_NE(MiscItemBuf.FirstComment, 0);
    const int comment = MiscItemBuf.FirstComment;
    GetAddressRec(MiscItemBuf.FirstAddress);
    EXPECT_EQ(asc(AddrBuf.OwnerKind), 10);
    EXPECT_EQ(AddrBuf.Owner, rec);
    GetMiscRec(comment);
    EXPECT_EQ(asc(CommentBuf.OwnerKind), 8);
    EXPECT_EQ(rtrim(CommentBuf.Text), "Apprenticed to his uncle.");
}

TEST(MiscForm, DeletingARecordFreesItsAddressesAndCommentsOrKeepsWhatIsLeft) {
    UpdateSession s;
    s.open();
    openMisc(Cy, 9);
    auto& f = misc();
    typeInto(f.DTValue[0], "01011942");
    typeInto(f.MRValue[6], "Navy");
    hl::click(f.cmdButton[0]);
    hl::click(f.cmdButton[1]); // Address, with a comment of its own
    enterAddress({"01011942", "", "Base", "Port"});
    hl::click(addresses().cmdButton[1]);
    frmQRKWNote->txtNOTES.setText(std::string(80, 'a'));
    hl::click(frmQRKWNote->cmdSAVE);
    hl::click(frmQRKWNote->cmdRETURN);
    hl::click(addresses().cmdButton[3]);
    hl::click(f.cmdButton[2]); // Notes of the record
    frmQRKWNote->txtNOTES.setText(std::string(80, 'b'));
    hl::click(frmQRKWNote->cmdSAVE);
    hl::click(frmQRKWNote->cmdRETURN);
    GetNameRec(Cy);
    const int rec = PersonBuf.FirstMilitary;

    // No to any question changes nothing.
    const std::string before = s.readFile(MiscFile);
    for (const char* answers : {"N", "YN", "YYN"}) {
        SCOPED_TRACE(answers);
        hl::click(f.cmdButton[0]);
        for (const char* a = answers; *a; ++a)
            s.reply(std::string(1, *a));
        hl::click(f.cmdButton[2]);
        EXPECT_EQ(s.readFile(MiscFile), before);
    }

    // Each write failing in turn: the record stays naming only chains that are whole, or is
    // gone with all of them.
    bool deleted = false;
    for (int n = 1; n < 30 && !deleted; ++n) {
        SCOPED_TRACE(n);
        if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
        hl::click(f.cmdButton[0]);
        for (int i = 0; i < 3; ++i)
            s.reply("Y");
        injectWriteFault(n, ErrDiskFull);
        hl::click(f.cmdButton[2]);
        injectWriteFault(0, 0);
        s.msgs().unexpected.clear();
        s.msgs().replies.clear();
        // A fault after the journal was in place closed the file; the open finishes it.
        if (!SysState.FamilyOpen) OpenFamilyFile("VLDT");
        GetNameRec(Cy);
        deleted = PersonBuf.FirstMilitary == 0;
        if (!deleted) {
            EXPECT_TRUE(s.wasShown("UPDTM051"));
            GetMiscRec(rec);
            ASSERT_EQ(asc(MiscRecId.Kind), KindMilitary);
            const int comments = MiscItemBuf.FirstComment;
            for (int a : addressChain(MiscItemBuf.FirstAddress)) {
                GetAddressRec(RecNoFromLong(a));
                ASSERT_EQ(AddrBuf.Mark, "\x02");
            }
            for (int c = comments; c != 0; c = CommentBuf.Next) {
                GetMiscRec(c);
                ASSERT_EQ(asc(MiscRecId.Kind), KindComment);
            }
        }
        s.takeShown();
    }
    ASSERT_TRUE(deleted);
    EXPECT_EQ(f.mode(), 3) << "nothing left: a blank entry";
    GetMiscRec(rec);
    EXPECT_EQ(asc(MiscRecId.Kind), KindFree);
    EXPECT_EQ(RecNoToLong(AddrHeader.FreeCount), 1);
    hl::click(f.cmdButton[1]); // Cancel closes
    EXPECT_FALSE(frmQRKWMisc.Loaded());
    EXPECT_TRUE(form().Enabled());
}

TEST(CompanionForms, EveryChainTheyWalkStopsAtALoopAndSaysSo) {
    struct Case {
        const char* name;
        // Makes a chain of two records of the person that leads back to its first one.
        std::function<void(int person)> make;
        std::function<void(int person)> open;
        int listed; // records the form lists (-1: the form stays closed)
    };
    auto loopOf = [](int kind, int ownerKind, int person) {
        int r[2];
        for (int& x : r) {
            MiscRecId.Kind = chr(kind);
            MiscRecId.Id = 0;
            GetMiscRec(0);
            x = MiscRecId.Id;
        }
        for (int i = 0; i < 2; ++i) {
            GetMiscRec(r[i]);
            if (kind == KindComment) {
                CommentBuf.OwnerKind = chr(ownerKind);
                CommentBuf.Owner = person;
                CommentBuf.Next = r[1 - i];
                CommentBuf.Text = padTo("loop", 38);
            } else {
                MiscItemBuf.OwnerKind = chr(ownerKind);
                MiscItemBuf.Owner = person;
                MiscItemBuf.Next = r[1 - i];
                MiscItemBuf.FromYear = 1900 - i;
            }
            EXPECT_TRUE(PutMiscRec());
        }
        return r[0];
    };
    const std::vector<Case> cases = {
        {"comments",
         [&](int p) {
             const int head = loopOf(KindComment, 1, p);
             GetNameRec(p);
             PersonBuf.FirstComment = head;
             EXPECT_TRUE(PutNameRec());
         },
         [](int p) {
             showId(std::to_string(p));
             hl::click(button(5));
             hl::click(button(2));
         },
         -1},
        {"education",
         [&](int p) {
             const int head = loopOf(KindEducation, 1, p);
             GetNameRec(p);
             PersonBuf.FirstEducation = head;
             EXPECT_TRUE(PutNameRec());
         },
         [](int p) { openMisc(p, 7); }, 2},
        {"families",
         [](int p) {
             const int later = addFamily(p, Mary, 1900, 101), earlier = addFamily(p, Ed, 1890, 101);
             GetMiscRec(RecNoFromLong(earlier));
             FamilyBuf.Partner1Next = RecNoFromLong(later);
             EXPECT_TRUE(PutMiscRec());
         },
         [](int p) {
             showId(std::to_string(p));
             hl::click(button(4));
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateSession s;
        OpenFamilyFile("WRITE");
        c.make(John);
        CloseFamilyFile();
        s.open();
        s.reply("\r");
        c.open(John);
        EXPECT_EQ(s.takeShown(), std::vector<std::string>{"XXXXM095"});
        if (c.listed < 0) {
            EXPECT_FALSE(frmQRKWNote.Loaded()) << "nothing half read is shown";
            EXPECT_TRUE(form().Enabled());
        } else if (frmQRKWMisc.Loaded()) {
            EXPECT_EQ(misc().list().count(), c.listed);
        } else {
            ASSERT_TRUE(frmQRKWSpse.Loaded());
            EXPECT_EQ(frmQRKWSpse->familyCount(), c.listed);
        }
    }
}

TEST(MiscForm, AnImpossibleDateIsNeitherLeftNorSaved) {
    UpdateSession s;
    s.open();
    openMisc(Al, 7);
    auto& f = misc();
    ASSERT_EQ(f.mode(), 3);
    typeInto(f.DTValue[0], "02301960");
    s.reply(" ");
    hl::click(f.cmdButton[0]); // Save: the date keeps the focus, nothing is clicked
    EXPECT_EQ(s.takeShown(), std::vector<std::string>{"XXXXM048"});
    EXPECT_EQ(f.ActiveControl(), &f.DTValue[0]);
    typeInto(f.DTValue[0], "02291960"); // a leap year
    f.DTValue[1].setText("13-01-1961"); // as an earlier build may have stored it
    hl::focus(f.MRValue[1]);
    s.reply(" ");
    hl::click(f.cmdButton[0]);
    EXPECT_EQ(s.takeShown(), std::vector<std::string>{"XXXXM048"});
    EXPECT_EQ(f.mode(), 3) << "nothing stored";
    EXPECT_EQ(f.ActiveControl(), &f.DTValue[1]);
    GetNameRec(Al);
    EXPECT_EQ(PersonBuf.FirstEducation, 0);
}
