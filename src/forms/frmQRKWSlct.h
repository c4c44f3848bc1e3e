// The selection form: the base set of the selection (full file, a relationship work file or
// a select file), up to nine search rules that narrow it, the secondary selections that
// widen it, the select files it is saved to and combined with, and the list of the
// persons selected.
#pragma once

#include "forms/searchrules.h"
#include "platform/forms/forms.h"
#include "platform/forms/scrollbar.h"

#include <string>

namespace kv {

namespace forms {

// Boxes of txtRule.
enum RuleBox : int {
    RuleIdFrom = 0,
    RuleIdTo = 1,
    RuleSexBox = 2,
    RuleFatherMark = 3,
    RuleMotherMark = 4,
    RuleGivenBox = 5,
    RuleSurnameBox = 6,
    RuleBirthFrom = 7,
    RuleBirthTo = 8,
    RuleBirthMark = 9,
    RuleBirthPlaceBox = 10,
    RuleDeathFrom = 11,
    RuleDeathTo = 12,
    RuleDeathMark = 13,
    RuleDeathPlaceBox = 14,
    RuleMarried = 15,
    RuleChildren = 16,
    RuleResidence = 17,
    RuleComments = 18,
    RuleEvents = 19,
    RuleChanged = 20,
};

class frmQRKWSlct : public Form {
  public:
    frmQRKWSlct();

    // "SAVE", "LOAD", "MERG", "AND" or "EXCL"; any other value offers them as a menu
    // (LISTM009), again after each operation when OPT is empty.
    void SelectFILE(const std::string& OPT);
    // "AppRule" or "App2ndS" on the current selection.
    void SelectSET(const std::string& OPT);
    // The layout of the state: 1 rule editing, 2 secondary selection, other idle.
    void ChangeEnable();
    // SelPrimary and SelSecondary into the counts.
    void ShowStats();
    // The rule fields into a slot (and its mask for slots up to 10), and a slot to them.
    void ReadRuleFields(int slot);
    void ShowRuleFields(int slot);

    ComboBox cboBaseType{*this, "cboBaseType"};
    kv::Label lblBase{*this, "lblBase"};
    ControlArray<CommandButton> cmdFILE{*this, "cmdFILE", 4};
    ControlArray<kv::Label> lblCount{*this, "lblCount", 2};
    ControlArray<TextBox> txtCount{*this, "txtCount", 2};
    ControlArray<CommandButton> cmdRule{*this, "cmdRule", 3};
    CommandButton cmdCancel{*this, "cmdCancel"};

    Frame SearchRule{*this, "SearchRule"};
    ControlArray<TextBox> txtRule{*this, "txtRule", 21};
    ControlArray<kv::Label> lblRule{*this, "lblRule", 22};
    ControlArray<TextBox> txtRulenum{*this, "txtRulenum", 2};
    ScrollBar nxtRULE{*this, "nxtRULE"};
    ControlArray<CommandButton> cmdRCHG{*this, "cmdRCHG", 3};

    Frame SecondSelect{*this, "SecondSelect"};
    ControlArray<CheckBox> chk2ndSelect{*this, "chk2ndSelect", 6};

    SearchRules Rules;
    int State = 0;
    // The rule slot shown in the rule fields.
    int CurSlot = 1;

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void cboBaseType_Click();
    void cmdFILE_Click(int Index);
    void cmdRule_Click(int Index);
    void cmdCancel_Click();
    void nxtRULE_Change();
    void cmdRCHG_Click(int Index);
    void txtRule_GotFocus(int Index);
    void txtRule_KeyDown(int Index, int& KeyCode, int Shift);
    void txtRule_KeyPress(int Index, int& KeyAscii);

    void layOut();
    // Shows the rule of a slot without storing it (the empty and the held rule).
    void showRule(const SelectRuleREC& r);
    void refreshCounts();
    bool fileOperation(const std::string& op);

    int editKind_ = 1; // of the rule field that has the focus
    int filling_ = 0;
};

} // namespace forms

extern FormRef<forms::frmQRKWSlct> frmQRKWSlct;

} // namespace kv
