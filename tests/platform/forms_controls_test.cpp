// Controls on the headless backend: option groups by container, check boxes, list and
// combo boxes (Click on ListIndex, sorted order, item data, keyboard), control arrays, and
// menus with enabling, check marks and the Click of the menus that open on the way.
#include "platform/forms/forms.h"
#include "platform/headless/headless.h"
#include "support/session.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

std::vector<std::string> events;
void log(const std::string& e) {
    events.push_back(e);
}

namespace forms {

class frmParts : public Form {
  public:
    frmParts() : Form("frmParts") {
        fraKind.Move(3000, 0, 2500, 1500);
        optKind(1).setContainer(&fraKind);
        optKind(2).setContainer(&fraKind);
        optKind.onClick = [](int i) { log("optKind(" + std::to_string(i) + ").Click"); };
        optWhere.onClick = [](int i) { log("optWhere(" + std::to_string(i) + ").Click"); };
        chkAll.onClick = [] { log("chkAll.Click"); };
        lstNames.Move(0, 2000, 3000, 1000);
        lstNames.setSorted(true);
        lstNames.onClick = [this] {
            log("lstNames.Click " + std::to_string(lstNames.ListIndex()));
        };
        lstNames.onDblClick = [] { log("lstNames.DblClick"); };
        cboSetup.setStyle(vbComboDropDownList);
        cboSetup.onClick = [this] { log("cboSetup.Click " + cboSetup.Text()); };
        cboName.onChange = [this] { log("cboName.Change " + cboName.Text()); };
        cboName.onClick = [] { log("cboName.Click"); };
        cmdButton.onClick = [](int i) { log("cmdButton(" + std::to_string(i) + ").Click"); };
        cmdButton[0].setCaption("Save");
        cmdButton[0].Move(0, 4000, 900, 375);

        mnuFileOpen.setCaption("&Open");
        mnuFileSep.setCaption("-");
        mnuFile.onClick = [this] {
            log("mnuFile.Click");
            mnuFileOpen.setEnabled(!lockOpen);
        };
        mnuFileOpen.onClick = [] { log("mnuFileOpen.Click"); };
        mnuStyle.onClick = [this](int i) {
            log("mnuStyle(" + std::to_string(i) + ").Click");
            mnuStyle.forEach([i](Menu& m) { m.setChecked(m.Index() == i); });
        };
    }
    Frame fraKind{*this, "fraKind"};
    ControlArray<OptionButton> optKind{*this, "optKind", 3}; // 0 on the form, 1 and 2 framed
    ControlArray<OptionButton> optWhere{*this, "optWhere", 2};
    CheckBox chkAll{*this, "chkAll"};
    ListBox lstNames{*this, "lstNames"};
    ComboBox cboSetup{*this, "cboSetup"};
    ComboBox cboName{*this, "cboName"};
    ControlArray<CommandButton> cmdButton{*this, "cmdButton", 1};
    Menu mnuFile{*this, "mnuFile"};
    Menu mnuFileOpen{*this, "mnuFileOpen", &mnuFile};
    Menu mnuFileSep{*this, "mnuFileSep", &mnuFile};
    Menu mnuRel{*this, "mnuRel"};
    MenuArray mnuStyle{*this, "mnuStyle", {10, 20, 30}, &mnuRel};
    bool lockOpen = false;
};

} // namespace forms

FormRef<forms::frmParts> frmParts;

class FormsControls : public ::testing::Test {
  protected:
    void SetUp() override {
        frmParts.Show();
        events.clear();
    }
    kvtest::Session s;
};

using Events = std::vector<std::string>;

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RunError& e) {
        return e.Number;
    }
    return 0;
}

} // namespace

TEST_F(FormsControls, AnOptionButtonClearsOnlyItsOwnContainer) {
    auto& opt = frmParts->optKind;
    opt[0].setValue(true);
    opt[1].setValue(true);
    EXPECT_TRUE(opt[0].Value()); // on the form, not in the frame
    headless::click(opt[2]);
    EXPECT_FALSE(opt[1].Value());
    EXPECT_TRUE(opt[2].Value());
    headless::click(frmParts->optWhere[1]);
    EXPECT_TRUE(opt[0].Value() == false && frmParts->optWhere[1].Value());
    // Only the button set fires Click; setting it again fires nothing.
    opt[2].setValue(true);
    EXPECT_EQ(events, (Events{"optKind(0).Click", "optKind(1).Click", "optKind(2).Click",
                              "optWhere(1).Click"}));
}

TEST_F(FormsControls, CheckBoxValueFiresClick) {
    CheckBox& c = frmParts->chkAll;
    headless::click(c);
    EXPECT_EQ(c.Value(), vbChecked);
    c.setValue(vbChecked);
    c.setValue(vbGrayed);
    headless::pressKey(c, vbKeySpace);
    EXPECT_EQ(c.Value(), vbChecked);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(errorOf([&] { c.setValue(3); }), 380);
}

TEST_F(FormsControls, ListsKeepOrderDataAndSelection) {
    ListBox& l = frmParts->lstNames;
    const std::string names[] = {"Olsen", "\xC9mile", "O'Brien", "adams", "Ebert", "Zeller"};
    for (long id = 0; id < 6; ++id) {
        l.AddItem(names[id]);
        l.setItemData(l.NewIndex(), 100 + id);
    }
    std::vector<std::string> order;
    for (int i = 0; i < l.ListCount(); ++i)
        order.push_back(l.List(i));
    EXPECT_EQ(order, (Events{"adams", "Ebert", "\xC9mile", "O'Brien", "Olsen", "Zeller"}));
    EXPECT_EQ(l.ItemData(2), 101);
    EXPECT_TRUE(events.empty()); // adding selects nothing and fires nothing

    // ListIndex fires Click, by code and by a pick; the same value fires nothing.
    l.setListIndex(4);
    headless::pick(l, "ebert");
    l.setListIndex(1);
    headless::pressKey(vbKeyDown);
    headless::pressKey(vbKeyEnd);
    headless::type("o");
    EXPECT_EQ(events, (Events{"lstNames.Click 4", "lstNames.Click 1", "lstNames.Click 2",
                              "lstNames.Click 5", "lstNames.Click 3"}));
    headless::dblClick(l);
    EXPECT_EQ(events.back(), "lstNames.DblClick");

    // The selection follows its entry; removing it selects nothing.
    l.AddItem("Aaron");
    EXPECT_EQ(l.ListIndex(), 4);
    EXPECT_EQ(l.Text(), "O'Brien");
    l.RemoveItem(0);
    EXPECT_EQ(l.ListIndex(), 3);
    l.RemoveItem(3);
    EXPECT_EQ(l.ListIndex(), -1);
    EXPECT_EQ(l.List(99), "");

    EXPECT_EQ(errorOf([&] { l.setListIndex(99); }), 380);
    EXPECT_EQ(errorOf([&] { l.ItemData(99); }), 381);
    EXPECT_EQ(errorOf([&] { l.AddItem("x", 99); }), 5);
    EXPECT_EQ(errorOf([&] { l.RemoveItem(-1); }), 5);
    l.Clear();
    EXPECT_EQ(l.ListCount(), 0);
    EXPECT_EQ(l.ListIndex(), -1);
}

TEST_F(FormsControls, ComboBoxesByStyle) {
    ComboBox& list = frmParts->cboSetup;
    list.AddItem("DEFAULT");
    list.AddItem("SMITH");
    list.setText("smith");
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.Text(), "SMITH");
    EXPECT_EQ(errorOf([&] { list.setText("JONES"); }), 383);
    headless::pick(list, 0);
    headless::pressKey(vbKeyDown);

    // A drop-down combo: typed text fires Change, a picked entry fires Click and sets the text.
    ComboBox& combo = frmParts->cboName;
    combo.AddItem("Anna");
    combo.AddItem("Bert");
    headless::type(combo, "An");
    headless::pick(combo, 1);
    EXPECT_EQ(combo.Text(), "Bert");
    combo.setText("Anna");
    EXPECT_EQ(combo.ListIndex(), 0);
    EXPECT_EQ(events, (Events{"cboSetup.Click SMITH", "cboSetup.Click DEFAULT",
                              "cboSetup.Click SMITH", "cboName.Change A", "cboName.Change An",
                              "cboName.Click", "cboName.Change Anna"}));
}

TEST_F(FormsControls, ControlArraysShareHandlersAndGrow) {
    auto& b = frmParts->cmdButton;
    CommandButton& added = b.load(3);
    EXPECT_EQ(added.Caption(), "Save");
    EXPECT_EQ(added.Top(), 4000);
    EXPECT_FALSE(added.Visible());
    added.setVisible(true);
    headless::click(added);
    headless::click(b[0]);
    EXPECT_EQ(events, (Events{"cmdButton(3).Click", "cmdButton(0).Click"}));
    EXPECT_EQ(b.UBound(), 3);
    EXPECT_EQ(errorOf([&] { b[1]; }), 340);
    EXPECT_EQ(errorOf([&] { b.load(3); }), 360);
    b.unload(3);
    EXPECT_FALSE(b.has(3));
    EXPECT_EQ(frmParts->control("cmdButton", 3), nullptr);
}

TEST_F(FormsControls, MenusOpenOnTheWayAndFollowTheirState) {
    headless::chooseMenu(frmParts->mnuFileOpen);
    EXPECT_EQ(events, (Events{"mnuFile.Click", "mnuFileOpen.Click"}));

    // The menu's own Click disables the item as it opens: the user can not choose it.
    frmParts->lockOpen = true;
    EXPECT_THROW(headless::chooseMenu(frmParts->mnuFileOpen), headless::HeadlessError);
    frmParts->mnuFile.setEnabled(false);
    EXPECT_THROW(headless::chooseMenu(frmParts->mnuFileOpen), headless::HeadlessError);
    EXPECT_THROW(headless::chooseMenu(frmParts->mnuRel), headless::HeadlessError);
    EXPECT_EQ(headless::failures().size(), 3u);
    headless::reset();
    frmParts.Show();

    // Check marks of a menu array with its own indexes.
    auto& style = frmParts->mnuStyle;
    headless::chooseMenu(style[20]);
    headless::chooseMenu(style[30]);
    EXPECT_FALSE(style[20].Checked());
    EXPECT_TRUE(style[30].Checked());
    EXPECT_EQ(frmParts->mnuRel.items().size(), 3u);
    EXPECT_EQ(style.LBound(), 10);
}
