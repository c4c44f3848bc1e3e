// The selection form's design, layouts and handlers. The father and mother mark fields take
// the marks they are compared with ("*" and "?") and a blank; the other one-character
// fields go through the masked editor in capitals. An empty id or date field stands for
// the empty rule's value, so that clearing a field never makes a criterion of it.
#include "forms/frmQRKWSlct.h"

#include "base/dates.h"
#include "base/formbits.h"
#include "base/maskkey.h"
#include "base/msg.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWList.h"
#include "forms/maskedbox.h"
#include "forms/selection.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/texthelp.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWSlct> frmQRKWSlct;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmSLCT";
const char* const FormName = "frmQRKWSlct";
const char* const ListGroup = "LIST";
constexpr int IdleHeight = 1750, RuleHeight = 5200, SecondHeight = 2950;
constexpr int SecondTop = 1200;
constexpr int MaxRuleId = 32767;

// The six yes/no fields: their flags and the SINGLKEY entry of their third letter.
struct YesNoField {
    int box, yes, no, third, thirdKey;
};
constexpr YesNoField YesNoFields[] = {
    {RuleMarried, MarriedYes, MarriedNo, MarriedCurrent, 18},
    {RuleChildren, ChildrenYes, ChildrenNo, 0, 0},
    {RuleResidence, ResidenceYes, ResidenceNo, ResidenceCurrent, 18},
    {RuleComments, CommentsYes, CommentsNo, 0, 0},
    {RuleEvents, EventsYes, EventsNo, 0, 0},
    {RuleChanged, ChangedYes, ChangedNo, ChangedAny, 4},
};

bool isDateBox(int i) {
    return i == RuleBirthFrom || i == RuleBirthTo || i == RuleDeathFrom || i == RuleDeathTo;
}

bool isLinkMarkBox(int i) {
    return i == RuleFatherMark || i == RuleMotherMark;
}

int editKindOf(int i) {
    if (i == RuleIdFrom || i == RuleIdTo) return EditNumber;
    if (isDateBox(i)) return EditDate;
    if (i == RuleSexBox || i >= RuleMarried) return EditCapitals;
    return EditFreeText;
}

// The form that opened this one: the spouse form, else the update form, else the work
// file form, else the report run form.
Form* callerForm() {
    for (const char* name : {"frmQRKWSpse", "frmQRKWUPDT", "frmQRKWRelW", "frmQRKWRPgm"})
        if (Form* f = loadedForm(name)) return f;
    return nullptr;
}

Form* entryForm() {
    if (Form* f = loadedForm("frmQRKWSpse")) return f;
    return loadedForm("frmQRKWUPDT");
}

bool listGroupOwned() {
    return rtrim(ReportCode) != ListGroup;
}

std::string markText(const std::string& mark) {
    return rtrim(mark);
}

} // namespace

frmQRKWSlct::frmQRKWSlct() : Form(FormName) {
    setCaption("QRKWSLCT - Select Records to Process");
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    layOut();

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cboBaseType.onClick = [this] { cboBaseType_Click(); };
    cmdFILE.onClick = [this](int i) { cmdFILE_Click(i); };
    cmdRule.onClick = [this](int i) { cmdRule_Click(i); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    nxtRULE.onChange = [this] { nxtRULE_Change(); };
    cmdRCHG.onClick = [this](int i) { cmdRCHG_Click(i); };
    txtRule.onGotFocus = [this](int i) { txtRule_GotFocus(i); };
    txtRule.onKeyDown = [this](int i, int& k, int s) { txtRule_KeyDown(i, k, s); };
    wireMaskedFields(txtRule, [](int i) { return isLinkMarkBox(i) ? int(EditFreeText) : editKindOf(i); });
    txtRule.onKeyPress = [this](int i, int& k) { txtRule_KeyPress(i, k); };
}

void frmQRKWSlct::layOut() {
    setClientSize(8400, 1350);
    const int rowH = 315;
    auto label = [](kv::Label& l, const char* caption, int left, int top, int width) {
        l.setCaption(caption);
        l.Move(left, top + 45, width, 255);
    };

    label(lblBase, "Base Set:", 120, 90, 900);
    cboBaseType.Move(1080, 90, 1920, rowH);
    cboBaseType.setStyle(vbComboDropDownList);
    label(lblCount[0], "Primary:", 3420, 90, 960);
    lblCount[0].setAlignment(vbRightJustify);
    txtCount[0].Move(4440, 90, 900, rowH);
    label(lblCount[1], "Secondary:", 5700, 90, 1080);
    lblCount[1].setAlignment(vbRightJustify);
    txtCount[1].Move(6840, 90, 900, rowH);
    for (int i : {0, 1}) {
        txtCount[i].setLocked(true);
        txtCount[i].setTabStop(false);
        txtCount[i].setAlignment(vbRightJustify);
    }

    const char* const files[] = {"Merge File", "Exclude File", "AND", "Save Results"};
    const int fileLeft[] = {120, 1500, 2880, 3840}, fileW[] = {1320, 1320, 900, 1500};
    for (int i = 0; i < 4; ++i) {
        cmdFILE[i].setCaption(files[i]);
        cmdFILE[i].Move(fileLeft[i], 450, fileW[i], 345);
    }
    const char* const actions[] = {"Search", "2nd Select", "List"};
    const int actionLeft[] = {120, 1860, 3240}, actionW[] = {1680, 1320, 900};
    for (int i = 0; i < 3; ++i) {
        cmdRule[i].setCaption(actions[i]);
        cmdRule[i].Move(actionLeft[i], 825, actionW[i], 345);
    }
    cmdCancel.setCaption("Return");
    cmdCancel.Move(6840, 825, 1200, 345);
    cmdCancel.setCancel(true);

    // The rule frame: the person's fields on the left, the yes/no fields on the right,
    // the slot controls along the bottom.
    SearchRule.setCaption("Search Rule");
    SearchRule.Move(120, 1350, 8160, 3300);
    auto rule = [&](int i, int left, int top, int width, int maxLength) {
        txtRule[i].setContainer(&SearchRule);
        txtRule[i].Move(left, top, width, rowH);
        txtRule[i].setMaxLength(maxLength);
    };
    auto ruleLabel = [&](int i, const char* caption, int left, int top, int width) {
        lblRule[i].setContainer(&SearchRule);
        label(lblRule[i], caption, left, top, width);
    };
    const int r0 = 270, step = 360;
    rule(RuleIdFrom, 120, r0, 720, 5);
    ruleLabel(0, "<= RID <=", 900, r0, 900);
    rule(RuleIdTo, 1860, r0, 720, 5);
    ruleLabel(1, "Gender:", 2760, r0, 720);
    rule(RuleSexBox, 3480, r0, 315, 1);
    ruleLabel(2, "F: ", 3960, r0, 300);
    rule(RuleFatherMark, 4260, r0, 315, 1);
    ruleLabel(3, "M:", 4740, r0, 300);
    rule(RuleMotherMark, 5040, r0, 315, 1);
    ruleLabel(4, "Given Name:", 120, r0 + step, 1200);
    rule(RuleGivenBox, 1380, r0 + step, 4320, 30);
    ruleLabel(5, "Surname:", 120, r0 + 2 * step, 1200);
    rule(RuleSurnameBox, 1380, r0 + 2 * step, 3000, 20);
    for (int d : {0, 1}) {
        const int top = r0 + (3 + 2 * d) * step;
        rule(d == 0 ? RuleBirthFrom : RuleDeathFrom, 120, top, 1260, 10);
        ruleLabel(6 + 2 * d, d == 0 ? " <= Birth Date <=" : "<= Death Date <=", 1440, top, 1560);
        rule(d == 0 ? RuleBirthTo : RuleDeathTo, 3060, top, 1260, 10);
        rule(d == 0 ? RuleBirthMark : RuleDeathMark, 4380, top, 315, 1);
        ruleLabel(7 + 2 * d, d == 0 ? "Birth Place:" : "Death Place:", 120, top + step, 1200);
        rule(d == 0 ? RuleBirthPlaceBox : RuleDeathPlaceBox, 1380, top + step, 4320, 41);
    }
    const char* const yesNo[] = {"Married  Y/N/C", "Children  Y/N",   "Residence  Y/N/C",
                                 "Comments  Y/N",  "Events    (Y/N)", "Changed (Y/N/A)"};
    for (int k = 0; k < 6; ++k) {
        const int top = r0 + k * step;
        ruleLabel(10 + k, yesNo[k], 5940, top, 1620);
        rule(RuleMarried + k, 7620, top, 315, 1);
    }
    const int slotTop = r0 + 7 * step + 120;
    ruleLabel(16, "Rule", 120, slotTop, 480);
    for (int i : {0, 1}) {
        txtRulenum[i].setContainer(&SearchRule);
        txtRulenum[i].Move(i == 0 ? 660 : 1500, slotTop, 480, rowH);
        txtRulenum[i].setLocked(true);
        txtRulenum[i].setTabStop(false);
        txtRulenum[i].setAlignment(vbRightJustify);
    }
    ruleLabel(17, "of", 1200, slotTop, 300);
    nxtRULE.setContainer(&SearchRule);
    nxtRULE.Move(2100, slotTop, 1800, rowH);
    nxtRULE.setMin(1);
    nxtRULE.setMax(9);
    nxtRULE.setValue(1);
    const char* const changes[] = {"C", "H", "R"};
    for (int i = 0; i < 3; ++i) {
        cmdRCHG[i].setContainer(&SearchRule);
        cmdRCHG[i].setCaption(changes[i]);
        cmdRCHG[i].Move(4140 + i * 480, slotTop, 420, rowH + 45);
    }

    SecondSelect.setCaption("Secondary Selections:");
    SecondSelect.Move(120, SecondTop, 8160, 1140);
    const char* const seconds[] = {"Parents", "Siblings",         "Children ",
                                   "Spouse ", "Parent of Spouse", "(Latest) Spouse of Child"};
    for (int i = 0; i < 6; ++i) {
        chk2ndSelect[i].setContainer(&SecondSelect);
        chk2ndSelect[i].setCaption(seconds[i]);
        chk2ndSelect[i].Move(240 + (i / 2) * 2640, 300 + (i % 2) * 390, 2520, 300);
    }

    int tab = 0;
    std::vector<Control*> order = {&cboBaseType, &cmdFILE[0], &cmdFILE[1], &cmdFILE[2], &cmdFILE[3],
                                   &cmdRule[0],  &cmdRule[1], &cmdRule[2], &cmdCancel};
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
        order.push_back(&txtRule[i]);
    for (Control* c : {static_cast<Control*>(&nxtRULE), static_cast<Control*>(&cmdRCHG[0]),
                       static_cast<Control*>(&cmdRCHG[1]), static_cast<Control*>(&cmdRCHG[2])})
        order.push_back(c);
    for (int i = 0; i < 6; ++i)
        order.push_back(&chk2ndSelect[i]);
    for (Control* c : order)
        c->setTabIndex(tab++);
}

void frmQRKWSlct::Form_Load() {
    if (Form* caller = callerForm()) caller->setEnabled(false);
    setFormBit(FormName, true);
    placeBelowMain(*this, Section, 1960, 1815);
    setHeight(IdleHeight);
    {
        FillGuard f(filling_);
        for (const char* t :
             {"Full File", "Ancestor Wrk", "Descendant Wrk", "Relative Wrk", "Select File"})
            cboBaseType.AddItem(t);
        cboBaseType.setListIndex(std::clamp(SelBase, 0, 4));
    }
    SearchRule.setVisible(false);
    SecondSelect.setVisible(false);
    if (SysState.FamilyOpen) CloseFamilyFile();
    SelectDateFormat(configDateFormat());
    if (listGroupOwned()) LoadMsgs(ListGroup);
    recountSelection(NameHeader.Highest);
    ShowStats();
    Rules.clear();
    ShowRuleFields(1);
    State = 0;
    ChangeEnable();
    mainChangeEnable();
}

void frmQRKWSlct::Form_Unload(int& Cancel) {
    (void)Cancel;
    if (listGroupOwned()) FreeMsgs(ListGroup);
    setFormBit(FormName, false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    Form* back = entryForm();
    if (back) {
        OpenFamilyFile("WRITE");
    } else {
        CloseFamilyFile();
        back = loadedForm("frmQRKWRPgm");
        if (!back) back = loadedForm("frmQRKWRelW");
    }
    if (back) {
        back->setEnabled(true);
        if (back->Visible()) back->SetFocus();
    }
    mainChangeEnable();
}

// ---- layouts and counts ----

void frmQRKWSlct::ChangeEnable() {
    const bool rules = State == 1 || State == 3, second = State == 2 || State == 4;
    const bool busy = rules || second;
    State = rules ? 3 : second ? 4 : 0;
    cmdCancel.setCaption(busy ? "Cancel" : "Return");
    cboBaseType.setEnabled(!busy);
    cmdFILE.forEach([busy](CommandButton& b) { b.setEnabled(!busy); });
    cmdRule[0].setCaption(rules ? "Apply Rules" : second ? "Add Selections" : "Search");
    cmdRule[1].setEnabled(!busy);
    cmdRule[2].setEnabled(!busy);
    if (busy)
        cmdRule[0].setDefault(true);
    else
        cmdCancel.setDefault(true);
    SearchRule.setVisible(rules);
    SearchRule.setEnabled(rules);
    if (second) SecondSelect.setTop(SecondTop);
    SecondSelect.setVisible(second);
    SecondSelect.setEnabled(second);
    setHeight(rules ? RuleHeight : second ? SecondHeight : IdleHeight);
}

void frmQRKWSlct::ShowStats() {
    txtCount[0].setText(trim(RecNoText(SelPrimary, 6)));
    txtCount[1].setText(trim(RecNoText(SelSecondary, 6)));
}

void frmQRKWSlct::refreshCounts() {
    ShowStats();
    mainChangeEnable();
}

// ---- the rule slots ----

void frmQRKWSlct::showRule(const SelectRuleREC& r) {
    FillGuard f(filling_);
    auto set = [this](int i, const std::string& t) { txtRule[i].setText(t); };
    set(RuleIdFrom, numText(r.IdFrom));
    set(RuleIdTo, numText(r.IdTo));
    set(RuleSexBox, markText(r.Sex));
    set(RuleFatherMark, markText(r.FatherMark));
    set(RuleMotherMark, markText(r.MotherMark));
    set(RuleGivenBox, rtrim(r.Given));
    set(RuleSurnameBox, rtrim(r.Surname));
    set(RuleBirthFrom, DateFieldText(r.BirthFromMonthDay, r.BirthFromYear));
    set(RuleBirthTo, DateFieldText(r.BirthToMonthDay, r.BirthToYear));
    set(RuleBirthMark, markText(r.BirthMark));
    set(RuleBirthPlaceBox, rtrim(r.BirthPlace));
    set(RuleDeathFrom, DateFieldText(r.DeathFromMonthDay, r.DeathFromYear));
    set(RuleDeathTo, DateFieldText(r.DeathToMonthDay, r.DeathToYear));
    set(RuleDeathMark, markText(r.DeathMark));
    set(RuleDeathPlaceBox, rtrim(r.DeathPlace));
    for (const YesNoField& y : YesNoFields) {
        std::string letter;
        if (r.Flags & y.yes)
            letter = answerKey(1);
        else if (r.Flags & y.no)
            letter = answerKey(2);
        else if (y.third && (r.Flags & y.third))
            letter = answerKey(y.thirdKey);
        set(y.box, rtrim(letter));
    }
}

void frmQRKWSlct::ShowRuleFields(int slot) {
    if (slot < 1 || slot > EmptyRuleSlot) return;
    showRule(Rules.Slots[static_cast<size_t>(slot)]);
    if (slot <= 10) {
        FillGuard f(filling_);
        if (slot <= MaxSelectRules) {
            CurSlot = slot;
            if (nxtRULE.Value() != slot) nxtRULE.setValue(slot);
        }
        txtRulenum[0].setText(numText(slot));
        txtRulenum[1].setText(numText(Rules.InUse));
    }
}

void frmQRKWSlct::ReadRuleFields(int slot) {
    if (slot < 1 || slot > EmptyRuleSlot) return;
    auto field = [this](int i) {
        const std::string t = trim(txtRule[i].Text());
        return t.empty() ? std::string(" ") : t;
    };
    auto id = [&](int i, int none) {
        const std::string t = trim(txtRule[i].Text());
        if (t.empty()) return none;
        return static_cast<int>(std::clamp(val(t), 0.0, static_cast<double>(MaxRuleId)));
    };
    // A date field left without digits stands for the empty rule's end of the range.
    auto date = [&](int i, int none, int& md, int& year) {
        const std::string t = txtRule[i].Text();
        if (t.find_first_of("0123456789") == std::string::npos) {
            md = year = none;
            return;
        }
        md = DateMonthDay(t, CurDateFormat);
        year = DateYear(t, CurDateFormat);
    };
    SelectRuleREC r;
    r.IdFrom = id(RuleIdFrom, 1);
    r.IdTo = id(RuleIdTo, MaxRuleId);
    r.Sex = padTo(field(RuleSexBox), 1);
    r.FatherMark = padTo(field(RuleFatherMark), 1);
    r.MotherMark = padTo(field(RuleMotherMark), 1);
    r.Given = padTo(field(RuleGivenBox), 30);
    r.Surname = padTo(field(RuleSurnameBox), 20);
    date(RuleBirthFrom, 0, r.BirthFromMonthDay, r.BirthFromYear);
    date(RuleBirthTo, 9999, r.BirthToMonthDay, r.BirthToYear);
    r.BirthMark = padTo(field(RuleBirthMark), 1);
    r.BirthPlace = padTo(field(RuleBirthPlaceBox), 41);
    date(RuleDeathFrom, 0, r.DeathFromMonthDay, r.DeathFromYear);
    date(RuleDeathTo, 9999, r.DeathToMonthDay, r.DeathToYear);
    r.DeathMark = padTo(field(RuleDeathMark), 1);
    r.DeathPlace = padTo(field(RuleDeathPlaceBox), 41);
    r.Flags = 0;
    for (const YesNoField& y : YesNoFields) {
        const std::string letter = padTo(ucase(field(y.box)), 1);
        if (letter == answerKey(1))
            r.Flags |= y.yes;
        else if (letter == answerKey(2))
            r.Flags |= y.no;
        else if (y.third && letter == answerKey(y.thirdKey))
            r.Flags |= y.third;
    }
    Rules.Slots[static_cast<size_t>(slot)] = r;
    if (slot <= 10) {
        const int mask = SelectRuleMask(r);
        Rules.Masks[static_cast<size_t>(slot)] = mask;
        if (slot <= MaxSelectRules && mask != 0 && slot > Rules.InUse) Rules.InUse = slot;
    }
}

// ---- the operations ----

void frmQRKWSlct::SelectSET(const std::string& OPT) {
    if (OPT == "AppRule") ShowRuleFields(1);
    kv::SelectSET(OPT, Rules);
}

bool frmQRKWSlct::fileOperation(const std::string& op) {
    const bool done = selectFileOperation(op, Rules);
    if (done && op == "LOAD") SelBase = SelKind = 4;
    refreshCounts();
    return done;
}

void frmQRKWSlct::SelectFILE(const std::string& OPT) {
    const char* const ops[] = {"SAVE", "LOAD", "MERG", "AND", "EXCL"};
    for (const char* op : ops)
        if (OPT == op) {
            fileOperation(OPT);
            return;
        }
    for (;;) {
        ShowMsg("LISTM009");
        if (ReplyKey == 27) return;
        const int digit = LastReply.size() == 1 ? LastReply[0] - '0' : 0;
        if (digit < 1 || digit > 5) continue;
        const bool done = fileOperation(ops[digit - 1]);
        if (!OPT.empty() || (!done && ReplyKey == 27)) return;
    }
}

// ---- events ----

void frmQRKWSlct::cboBaseType_Click() {
    if (filling_ || !cboBaseType.Enabled()) return;
    const int kind = cboBaseType.ListIndex();
    if (kind == 4)
        fileOperation("LOAD");
    else if (kind >= 0 && kind <= 3)
        SetSelection(kind);
    refreshCounts();
}

void frmQRKWSlct::cmdFILE_Click(int Index) {
    const char* const ops[] = {"MERG", "EXCL", "AND", "SAVE"};
    SelectFILE(ops[Index]);
}

void frmQRKWSlct::cmdRule_Click(int Index) {
    if (Index == 2) {
        ShowNames(-1);
        ShowStats();
        return;
    }
    if (Index == 1) {
        State = 2;
        ChangeEnable();
        for (int i = 0; i < 6; ++i)
            chk2ndSelect[i].setValue((Rules.SecondFlags & (2 << i)) ? vbChecked : vbUnchecked);
        if (chk2ndSelect[0].focusable()) chk2ndSelect[0].SetFocus();
        return;
    }
    switch (State) {
    case 0:
        State = 1;
        ChangeEnable();
        Rules.Masks[1] = SelectRuleMask(Rules.Slots[1]);
        if (Rules.InUse == 1 && Rules.Masks[1] == 0) Rules.InUse = 0;
        {
            FillGuard f(filling_);
            nxtRULE.setMax(MaxSelectRules);
            nxtRULE.setValue(1);
        }
        ShowRuleFields(1);
        if (txtRule[RuleIdFrom].focusable()) txtRule[RuleIdFrom].SetFocus();
        break;
    case 3:
        SelKind = 5;
        ReadRuleFields(CurSlot);
        SelectSET("AppRule");
        refreshCounts();
        State = 0;
        ChangeEnable();
        break;
    case 4: {
        int options = 0;
        for (int i = 0; i < 6; ++i)
            if (chk2ndSelect[i].Value() == vbChecked) options += 2 << i;
        Rules.SecondFlags = options;
        SelectSET("App2ndS");
        SelKind = 5;
        refreshCounts();
        State = 0;
        ChangeEnable();
        break;
    }
    default:
        break;
    }
}

void frmQRKWSlct::cmdCancel_Click() {
    if (State == 0) {
        kv::frmQRKWSlct.Unload();
        return;
    }
    State = 0;
    ChangeEnable();
    if (cmdRule[0].focusable()) cmdRule[0].SetFocus();
}

void frmQRKWSlct::nxtRULE_Change() {
    if (filling_) return;
    const int wanted = nxtRULE.Value();
    ReadRuleFields(CurSlot);
    const size_t cur = static_cast<size_t>(CurSlot);
    if (CurSlot == Rules.InUse && Rules.Masks[cur] == 0) --Rules.InUse;
    ShowRuleFields(std::min(wanted, Rules.InUse + 1));
}

void frmQRKWSlct::cmdRCHG_Click(int Index) {
    switch (Index) {
    case 0:
        showRule(Rules.Slots[EmptyRuleSlot]);
        break;
    case 1:
        ReadRuleFields(HeldRuleSlot);
        break;
    case 2:
        showRule(Rules.Slots[HeldRuleSlot]);
        break;
    default:
        break;
    }
}

void frmQRKWSlct::txtRule_GotFocus(int Index) {
    TextBox& t = txtRule[Index];
    editKind_ = isLinkMarkBox(Index) ? EditFreeText : editKindOf(Index);
    t.setSelStart(0);
    t.setSelLength(editKind_ == EditDate ? 0 : static_cast<int>(t.Text().size()));
}

void frmQRKWSlct::txtRule_KeyDown(int Index, int& KeyCode, int Shift) {
    if (editKind_ >= EditNumber && editKind_ <= EditCapitals)
        maskedKeyDown(txtRule[Index], KeyCode, Shift, editKind_);
}

void frmQRKWSlct::txtRule_KeyPress(int Index, int& KeyAscii) {
    if (editKind_ >= EditNumber && editKind_ <= EditCapitals) {
        KeyAscii = 0;
        return;
    }
    // A link mark is "*" (adopted), "?" (doubtful) or none; what is typed replaces it.
    if (isLinkMarkBox(Index) && KeyAscii >= 32) {
        if (KeyAscii != '*' && KeyAscii != '?' && KeyAscii != ' ') {
            KeyAscii = 0;
            return;
        }
        txtRule[Index].setSelStart(0);
        txtRule[Index].setSelLength(static_cast<int>(txtRule[Index].Text().size()));
    }
}

} // namespace forms
} // namespace kv
