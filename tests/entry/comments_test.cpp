// The comments form opened from the update form: texts saved and read back after the family
// file was closed and opened again, the chain as stored on disk, records reused and freed,
// the question before unsaved changes go, and saves that cannot be completed.
#include "formfix.h"
#include "rawfix.h"

#include "base/state.h"
#include "forms/frmQRKWNote.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"

#include <gtest/gtest.h>

#include <set>

using namespace kvtest;

namespace {

forms::frmQRKWNote& notes() {
    return *frmQRKWNote;
}

// Shows a person on the update form and opens its comments: Other, then Notes.
void openNotes(int person) {
    showId(std::to_string(person));
    hl::click(button(5));
    ASSERT_EQ(button(2).Caption(), "Notes");
    hl::click(button(2));
    ASSERT_TRUE(frmQRKWNote.Loaded());
    ASSERT_TRUE(notes().Visible());
}

void saveAndReturn() {
    hl::click(notes().cmdSAVE);
    hl::click(notes().cmdRETURN);
    ASSERT_FALSE(frmQRKWNote.Loaded());
}

// The record numbers of a person's comment chain, read through the record access.
std::vector<int> chainOf(int person) {
    std::vector<int> out;
    GetNameRec(person);
    for (int r = PersonBuf.FirstComment; r != 0 && out.size() < 1000; r = CommentBuf.Next) {
        out.push_back(RecNoToLong(r));
        GetMiscRec(r);
    }
    return out;
}

std::string lines(const std::vector<std::string>& ls) {
    std::string out;
    for (size_t i = 0; i < ls.size(); ++i)
        out += (i ? "\r\n" : "") + ls[i];
    return out;
}

} // namespace

TEST(CommentsForm, TextsLoadBackExactlyAfterAReopen) {
    std::string longText;
    for (int i = 0; longText.size() < 5000; ++i)
        longText += "Line " + std::to_string(i) + std::string(static_cast<size_t>(i % 50), '.') +
                    (i % 7 == 0 ? "\\" : "") + "\r\n" + (i % 11 == 0 ? "\r\n" : "");
    longText = rtrim(longText.substr(0, 5000));
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"one character", "x"},
        {"38 characters", std::string(38, 'a')},
        {"39 characters", std::string(38, 'a') + "b"},
        {"last line of one character", "first line\r\nz"},
        {"a run of 38 blanks inside", "before" + std::string(40, ' ') + "after"},
        {"a whole blank record inside", std::string(38, 'x') + std::string(38, ' ') + "y"},
        {"typed backslashes", "C:\\Family\\notes\r\n\\\r\nends in \\"},
        {"paragraphs and blanks inside lines",
         lines({"Para one.", "", "Para two ends in blanks.   ", "", "", "Third"})},
        {"5000 characters", longText},
        {"empty", ""},
    };
    UpdateSession s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.open();
        openNotes(Al);
        notes().txtNOTES.setText(c.text);
        saveAndReturn();
        EXPECT_TRUE(s.takeShown().empty());
        s.closeAndReopen();
        const size_t records = chainOf(Al).size();
        CloseFamilyFile();

        s.open();
        openNotes(Al);
        EXPECT_EQ(notes().txtNOTES.Text(), c.text);
        EXPECT_EQ(notes().txtLCNT.Text(), std::to_string((c.text.size() + 37) / 38));
        if (c.text.size() == 5000) {
            EXPECT_GT(records, 100u);
        }
        if (c.text.empty()) {
            EXPECT_EQ(records, 0u);
        }
        hl::click(notes().cmdRETURN);
        EXPECT_FALSE(frmQRKWNote.Loaded()) << "nothing changed, so nothing is asked";
        s.closeAndReopen();
        CloseFamilyFile();
    }
}

TEST(CommentsForm, TypedTextIsStoredAsTheOtherReadersReadIt) {
    UpdateSession s;
    s.open();
    openNotes(Bo);
    hl::type(notes().txtNOTES, "Born at home.\rSee C:\\LETTERS");
    EXPECT_EQ(notes().txtLCNT.Text(), "1");
    saveAndReturn();
    s.closeAndReopen();
    CloseFamilyFile();

    // The person's first comment (offset 21) names one comment record, decoded here.
    const std::string person = rawRecord(s, "KINVAULT.NAM", Bo, 100);
    const int head = raw16(person, 21);
    ASSERT_GT(head, 0);
    const std::string rec = rawMisc(s, head);
    EXPECT_EQ(rawByte(rec, 0), 5) << "kind";
    EXPECT_EQ(raw16(rec, 1), head);
    EXPECT_EQ(rawByte(rec, 3), 1) << "owner kind: person";
    EXPECT_EQ(raw16(rec, 4), Bo);
    EXPECT_EQ(raw16(rec, 6), 0) << "next";
    EXPECT_EQ(raw16(rec, 8), 0) << "previous";
    EXPECT_EQ(raw16(rec, 10), 1) << "records in the chain";
    EXPECT_EQ(rec.substr(12), padTo("Born at home.\\See C:\x81LETTERS", 38));
}

TEST(CommentsForm, AGrowingTextReusesTheChainAndAShrinkingOneFreesItsEnd) {
    UpdateSession s;
    s.open();
    openNotes(Cy);
    notes().txtNOTES.setText(std::string(38 * 2, 'a'));
    saveAndReturn();
    s.closeAndReopen();
    const std::vector<int> two = chainOf(Cy);
    ASSERT_EQ(two.size(), 2u);
    CloseFamilyFile();

    s.open();
    openNotes(Cy);
    notes().txtNOTES.setText(std::string(38 * 4, 'b'));
    hl::click(notes().cmdSAVE);
    EXPECT_EQ(notes().txtNOTES.Text(), std::string(38 * 4, 'b')) << "the box shows what is stored";
    hl::click(notes().cmdRETURN);
    s.closeAndReopen();
    const std::vector<int> four = chainOf(Cy);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0], two[0]);
    EXPECT_EQ(four[1], two[1]);
    // Each record names its predecessor; the first holds the record count.
    GetMiscRec(RecNoFromLong(four[0], 0));
    EXPECT_EQ(CommentBuf.LineCount, 4);
    for (size_t i = 1; i < four.size(); ++i) {
        GetMiscRec(RecNoFromLong(four[i], 0));
        EXPECT_EQ(RecNoToLong(CommentBuf.Prev), four[i - 1]);
        EXPECT_EQ(CommentBuf.LineCount, static_cast<int>(i) + 1);
    }
    CloseFamilyFile();

    s.open();
    openNotes(Cy);
    notes().txtNOTES.setText("short");
    saveAndReturn();
    s.closeAndReopen();
    EXPECT_EQ(chainOf(Cy), std::vector<int>{four[0]});
    // The three records beyond the new end are on the free chain, last freed first.
    EXPECT_EQ(RecNoToLong(MiscHeader.FreeHead), four[3]);
    EXPECT_EQ(RecNoToLong(MiscHeader.FreeCount), 3);
}

TEST(CommentsForm, UnsavedChangesAreAskedAbout) {
    UpdateSession s;
    s.open();
    openNotes(John);
    hl::type(notes().txtNOTES, "Draft");
    s.reply("N");
    hl::click(notes().cmdRETURN);
    EXPECT_TRUE(frmQRKWNote.Loaded()) << "no keeps the form and its text";
    EXPECT_EQ(notes().txtNOTES.Text(), "Draft");
    EXPECT_EQ(s.takeShown(),
              std::vector<std::string>{"Changes to NOTES have NOT been Saved...Continue? (Y/N)"});

    // Closing the update form asks the same, and no keeps both open.
    s.reply("N");
    EXPECT_FALSE(frmQRKWUPDT.Unload());
    EXPECT_TRUE(frmQRKWNote.Loaded());
    EXPECT_TRUE(frmQRKWUPDT.Loaded());

    // Blanks typed at the end are no change; yes drops the text.
    hl::type(notes().txtNOTES, std::string("\b\b\b\b\b"));
    hl::type(notes().txtNOTES, "   ");
    s.takeShown();
    hl::click(notes().cmdRETURN);
    EXPECT_FALSE(frmQRKWNote.Loaded());
    EXPECT_TRUE(s.takeShown().empty());
    EXPECT_TRUE(form().Enabled()) << "the update form is usable again";
    s.closeAndReopen();
    EXPECT_TRUE(chainOf(John).empty());
}

TEST(CommentsForm, ASaveThatCannotTakeItsRecordsChangesNothing) {
    UpdateSession s;
    s.open();
    openNotes(Mary);
    notes().txtNOTES.setText("kept");
    hl::click(notes().cmdSAVE);
    s.takeShown();
    const std::string before = s.readFile(MiscFile);

    // No record can be allocated: the dataset is full.
    OpenFamilyFile("WRITE");
    const int highest = MiscHeader.Highest;
    MiscHeader.Highest = RecNoFromLong(65534, 0);
    notes().txtNOTES.setText(std::string(38 * 3, 'n'));
    hl::click(notes().cmdSAVE);
    EXPECT_EQ(s.takeShown(), std::vector<std::string>{"UPDTM050"});
    EXPECT_EQ(notes().txtNOTES.Text(), std::string(38 * 3, 'n')) << "the text stays on view";
    MiscHeader.Highest = highest;
    CloseFamilyFile();
    EXPECT_EQ(s.readFile(MiscFile).substr(19), before.substr(19)) << "no record was written";

    // Each write of the save failing in turn: what is left always reads to its end and holds
    // only comment records, none of them named twice or given back; then the save goes through.
    const std::string wanted = std::string(38 * 3, 'w');
    bool saved = false;
    int failed = 0;
    for (int n = 1; n < 40 && !saved; ++n) {
        SCOPED_TRACE(n);
        if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
        notes().txtNOTES.setText(wanted);
        injectWriteFault(n, ErrDiskFull);
        hl::click(notes().cmdSAVE);
        injectWriteFault(0, 0);
        s.msgs().unexpected.clear(); // the write errors, answered with Esc
        saved = !s.wasShown("XXXXM030");
        failed += saved ? 0 : 1;
        if (!saved) {
            // Said so, the text kept as typed and unsaved: Return asks before it goes.
            EXPECT_TRUE(s.wasShown("UPDTM050"));
            EXPECT_EQ(notes().txtNOTES.Text(), wanted);
            s.reply("N");
            hl::click(notes().cmdRETURN);
            EXPECT_TRUE(frmQRKWNote.Loaded()) << "a failed save is not taken as done";
        }
        s.takeShown();
        if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
        GetNameRec(Mary);
        std::set<int> seen;
        std::string text;
        for (int r = PersonBuf.FirstComment; r != 0; r = CommentBuf.Next) {
            ASSERT_TRUE(seen.insert(r).second) << "record " << r << " is named twice";
            GetMiscRec(r);
            ASSERT_EQ(RetCode, -1);
            ASSERT_EQ(asc(MiscRecId.Kind), KindComment) << "record " << RecNoToLong(r);
            text += CommentBuf.Text;
        }
        if (saved) {
            EXPECT_EQ(rtrim(text), wanted);
        }
    }
    EXPECT_TRUE(saved);
    // A fault before the journal is in place fails the save; one after it is finished at once.
    EXPECT_GE(failed, 1);
    hl::click(notes().cmdRETURN);
}
