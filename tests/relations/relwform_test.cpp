// The relationship work file form on the headless backend: BUILD on a new and on an existing
// file, OKAY and Cancel with and without changes, the type box when BUILD leaves it free, the
// limit of the maximum generation and level, the base id field, the name list and the
// locator behind "<" and "Browse".
#include "workfix.h"

#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWList.h"
#include "forms/frmQRKWRelW.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/workfile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kv;
using namespace kvtest;

namespace {

using RelW = forms::frmQRKWRelW;
using Shown = std::vector<std::string>;

constexpr int AncestorFile = 1, DescendantFile = 2, RelativeFile = 3;

void expectForm(std::function<void(RelW&)> script) {
    headless::expectModal("frmQRKWRelW", [script](Form&) { script(*frmQRKWRelW.get()); });
}

// The statistics boxes: ancestors Hi GL and Number, descendants Hi GL and Number, Total.
Shown stats(RelW& f) {
    Shown out;
    for (int i = 6; i <= 10; ++i)
        out.push_back(f.WFValue[i].Text());
    return out;
}

Shown rules(RelW& f) {
    return {f.WFValue[4].Text(),  f.cboValue[0].Text(), f.WFValue[5].Text(),
            f.cboValue[1].Text(), f.cboValue[2].Text(), f.cboValue[3].Text()};
}

// Types into a field and leaves it for the next one, as a user does.
void enter(TextBox& box, const std::string& text, Control& next) {
    headless::type(box, text);
    headless::focus(next);
}

class RelWForm : public ::testing::Test {
  protected:
    WorkSession s;
};

TEST_F(RelWForm, ANewFileIsBuiltForTheTypedBaseAndAcceptedWithOkay) {
    expectForm([&](RelW& f) {
        EXPECT_EQ(FormBits[1] & 1, 1);
        EXPECT_EQ(f.cboWFType.Text(), "Relative");
        EXPECT_FALSE(f.cboWFType.Enabled());
        EXPECT_EQ(f.WFValue[1].Text(), "RELATIVE.WRK");
        EXPECT_EQ(rules(f), (Shown{"53", "All Lines", "99", "All Lines", "Family", "No"}));
        EXPECT_EQ(stats(f), (Shown{"", "", "", "", ""}));

        headless::type(f.WFValue[2], "10");
        headless::click(f.cmdCREATE);
        EXPECT_EQ(f.WFValue[3].Text(), "Ian Fixture");
        EXPECT_EQ(stats(f), (Shown{"3", "7", "3", "5", "12"}));
        EXPECT_TRUE(s.takeShown().empty());
        headless::click(f.cmdOKAY);
    });
    BUILD(RelativeFile);
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(ReplyKey, 0);
    EXPECT_FALSE(frmQRKWRelW.Loaded());
    EXPECT_EQ(FormBits[1] & 1, 0);
    EXPECT_EQ(WorkBaseId, Ian);
    EXPECT_EQ(WorkHeader.Persons, 12);
    EXPECT_EQ(AncestorBuf.PersonId, Ian);
    EXPECT_FALSE(GetSetting("QRKWIN", "frmRELW", "Top").empty());

    // The caller reads the file just built.
    EXPECT_EQ(walkEntries(RelativeFile).size(), 26u);
}

TEST_F(RelWForm, AnExistingFileShowsItsBaseAndRulesAndCancelTakesChangesBack) {
    ASSERT_EQ(buildWork(RelativeFile, Ian, 2, 5, workOptions(WorkOrderGenerations, 1, 0, true)),
              -1);
    WorkBaseId = 0;
    expectForm([&](RelW& f) {
        EXPECT_EQ(f.WFValue[2].Text(), "10");
        EXPECT_EQ(f.WFValue[3].Text(), "Ian Fixture");
        const Shown onDisk = {"2", "Male Only", "5", "All Lines", "Generations", "Yes"};
        EXPECT_EQ(rules(f), onDisk);
        EXPECT_EQ(stats(f), (Shown{"2", "4", "3", "7", "11"}));

        enter(f.WFValue[4], "7", f.WFValue[5]);
        headless::pick(f.cboValue[3], "No");
        EXPECT_EQ(stats(f), (Shown{"", "", "", "", ""}));
        headless::click(f.cmdCANCEL);
        EXPECT_TRUE(f.Loaded());
        EXPECT_EQ(rules(f), onDisk);
        EXPECT_EQ(f.ChangeMask, 0);

        // OKAY with changed rules takes them and stays; the next OKAY leaves.
        enter(f.WFValue[5], "9", f.WFValue[4]);
        headless::click(f.cmdOKAY);
        EXPECT_TRUE(f.Loaded());
        EXPECT_EQ(f.ChangeMask, 0);
        headless::click(f.cmdCANCEL);
    });
    BUILD(RelativeFile);
    EXPECT_EQ(RetCode, 0);
    EXPECT_EQ(ReplyKey, 27);
    EXPECT_FALSE(frmQRKWRelW.Loaded());
    EXPECT_EQ(WorkBaseId, Ian);
}

TEST_F(RelWForm, TheTypeChosenInAFreeTypeBoxIsTheFileBuilt) {
    expectForm([&](RelW& f) {
        EXPECT_TRUE(f.cboWFType.Enabled());
        EXPECT_EQ(f.cboWFType.Text(), "Relative");
        headless::pick(f.cboWFType, "Ancestor");
        EXPECT_EQ(f.WFValue[1].Text(), "ANCESTOR.WRK");
        EXPECT_EQ(f.WFValue[5].Text(), "0");
        EXPECT_FALSE(f.WFValue[5].Enabled());
        EXPECT_FALSE(f.cboValue[1].Enabled());
        EXPECT_FALSE(f.cboValue[2].Enabled());
        EXPECT_TRUE(f.WFValue[4].Enabled());

        headless::type(f.WFValue[2], "10");
        headless::click(f.cmdCREATE);
        EXPECT_EQ(stats(f), (Shown{"3", "7", "0", "0", "7"}));
        headless::click(f.cmdOKAY);
    });
    BUILD(4);
    EXPECT_EQ(RetCode, -1);
    EXPECT_TRUE(s.exists("ANCESTOR.WRK"));
    EXPECT_FALSE(s.exists("RELATIVE.WRK"));
    EXPECT_EQ(WorkHeader.MaxLevel, 0);
    EXPECT_EQ(WorkHeader.HighLevel, 0);
    // A caller asking for the kind of the header in memory opens that file.
    EXPECT_EQ(walkEntries(0).size(), 10u);

    // Back to Relative: its own file and the defaults again.
    expectForm([&](RelW& f) {
        headless::pick(f.cboWFType, "Ancestor");
        EXPECT_EQ(f.WFValue[2].Text(), "10");
        headless::pick(f.cboWFType, "Relative");
        EXPECT_EQ(f.WFValue[1].Text(), "RELATIVE.WRK");
        EXPECT_EQ(rules(f), (Shown{"53", "All Lines", "99", "All Lines", "Family", "No"}));
        EXPECT_TRUE(f.WFValue[5].Enabled());
        headless::click(f.cmdCANCEL);
    });
    BUILD(0);
    EXPECT_EQ(RetCode, 0);
}

TEST_F(RelWForm, AGenerationOrLevelTheFileCannotHoldIsRefusedOnTheForm) {
    for (int field : {4, 5}) {
        SCOPED_TRACE(field);
        expectForm([&](RelW& f) {
            const std::string old = f.WFValue[field].Text();
            s.reply("\r");
            enter(f.WFValue[field], "300", f.WFValue[2]);
            EXPECT_EQ(s.takeShown(), (Shown{"XXXXM067"}));
            EXPECT_EQ(MsgValues.Nvar1, 300);
            EXPECT_EQ(f.WFValue[field].Text(), old);
            enter(f.WFValue[field], "255", f.WFValue[2]);
            EXPECT_TRUE(s.takeShown().empty());
            headless::click(f.cmdCANCEL);
            headless::click(f.cmdCANCEL);
        });
        BUILD(RelativeFile);
    }

    // A file built with a wider rule shows it, and Create File refuses it before asking to
    // replace the file.
    ASSERT_EQ(buildWork(RelativeFile, Ian, 300, 99, workOptions(WorkOrderFamily)), -1);
    const std::string before = workBytes(s, RelativeFile);
    expectForm([&](RelW& f) {
        EXPECT_EQ(f.WFValue[4].Text(), "300");
        s.reply("\r");
        headless::click(f.cmdCREATE);
        EXPECT_EQ(s.takeShown(), (Shown{"XXXXM067"}));
        headless::click(f.cmdCANCEL);
    });
    BUILD(RelativeFile);
    EXPECT_EQ(workBytes(s, RelativeFile), before);
}

TEST_F(RelWForm, TheBaseIdStaysWithinTheFamilyFile) {
    WorkBaseId = Dan;
    expectForm([&](RelW& f) {
        struct Case {
            const char* typed;
            const char* shown;
            const char* name;
        };
        const Case cases[] = {
            {"99", "18", "Pia Fixture"}, // above the highest id
            {"0", "18", "Pia Fixture"},  // 0 gives the base back
            {"1a3", "13", "Jack Fixture"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            enter(f.WFValue[2], c.typed, f.WFValue[4]);
            EXPECT_EQ(f.WFValue[2].Text(), c.shown);
            EXPECT_EQ(f.WFValue[3].Text(), c.name);
        }
        EXPECT_EQ(WorkBaseId, Jack);
        // Leaving the field empty puts the old value back.
        headless::focus(f.WFValue[2]);
        headless::pressKey(vbKeyDelete);
        headless::focus(f.WFValue[4]);
        EXPECT_EQ(f.WFValue[2].Text(), "13");
        headless::click(f.cmdCANCEL);
        headless::click(f.cmdCANCEL);
    });
    BUILD(RelativeFile);
}

TEST_F(RelWForm, ADescendantFileHasNoAncestorGenerations) {
    expectForm([&](RelW& f) {
        EXPECT_EQ(f.WFValue[1].Text(), "DESCEND.WRK");
        EXPECT_EQ(f.WFValue[4].Text(), "0");
        EXPECT_FALSE(f.WFValue[4].Enabled());
        EXPECT_FALSE(f.cboValue[0].Enabled());
        headless::type(f.WFValue[2], "10");
        headless::click(f.cmdCREATE);
        EXPECT_EQ(stats(f), (Shown{"0", "0", "3", "4", "4"}));
        headless::click(f.cmdOKAY);
    });
    BUILD(DescendantFile);
    EXPECT_EQ(RetCode, -1);
    const WorkHDR h = headerOf(workBytes(s, DescendantFile));
    EXPECT_EQ(h.MaxGL, 0);
    EXPECT_EQ(h.HighGL, 0);
}

TEST_F(RelWForm, TheNameListAndTheLocatorChooseBaseAndFile) {
    expectForm([&](RelW& f) {
        headless::expectModal("frmQRKWList", [](Form&) {
            ListBox& list = frmQRKWList->lstBOX;
            for (int i = 0; i < list.ListCount(); ++i)
                if (list.ItemData(i) == Lea) {
                    headless::pick(list, i);
                    break;
                }
        });
        headless::click(f.cmdLIST);
        EXPECT_EQ(f.WFValue[2].Text(), "14");
        EXPECT_EQ(f.WFValue[3].Text(), "Lea Fixture");

        headless::expectModal("frmQRKWFile", [](Form&) {
            headless::type(frmQRKWFile->txtFileName, "other"); // the extension stays
            headless::click(frmQRKWFile->cmdButton[0]);
        });
        headless::click(f.cmdBROWSE);
        EXPECT_EQ(f.WFValue[1].Text(), "OTHER.WRK");
        EXPECT_EQ(f.ChangeMask, 0);

        headless::click(f.cmdCREATE);
        headless::click(f.cmdOKAY);
    });
    BUILD(RelativeFile);
    EXPECT_EQ(RetCode, -1);
    EXPECT_EQ(rtrim(FileNames[7]), "OTHER.WRK");
    EXPECT_TRUE(s.exists("OTHER.WRK"));
    EXPECT_EQ(ancestorAt(s.readFile("OTHER.WRK"), BaseEntryPos).PersonId, Lea);
}

} // namespace
