// The relationship work file form: the user picks the work file of one kind, its base
// person and its rules, sees the statistics of the file on disk and builds a new one.
// Every program that needs a work file opens it modally through BUILD.
#pragma once

#include "platform/forms/forms.h"

#include <string>

namespace kv {

namespace forms {

class frmQRKWRelW : public Form {
  public:
    frmQRKWRelW();

    // X 1 to 3 fixes the type (1 ancestor, 2 descendant, 3 relative); 0 or 4 and above
    // mean relative with the type box left free. Shows the form modally; RetCode -1 and
    // ReplyKey 0 after OKAY, RetCode 0 and ReplyKey 27 after Cancel.
    void BUILD(int X);
    // The statistics of WorkHeader; the build calls it as it goes.
    void ShowStats();

    ControlArray<Label> lblWF{*this, "lblWF", 14};
    ComboBox cboWFType{*this, "cboWFType"};
    ControlArray<TextBox> WFValue{*this, "WFValue", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    CommandButton cmdBROWSE{*this, "cmdBROWSE"};
    CommandButton cmdLIST{*this, "cmdLIST"};
    ControlArray<ComboBox> cboValue{*this, "cboValue", 4};
    Frame fraAncestors{*this, "fraAncestors"};
    Frame fraDescendants{*this, "fraDescendants"};
    CommandButton cmdOKAY{*this, "cmdOKAY"};
    CommandButton cmdCANCEL{*this, "cmdCANCEL"};
    CommandButton cmdCREATE{*this, "cmdCREATE"};

    // 1 ancestor, 2 descendant, 3 relative.
    int WFType = 3;
    // Change mask: 1 file name, 2 base id, 4 rules.
    int ChangeMask = 0;

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void cboWFType_Click();
    void WFValue_Change(int Index);
    void WFValue_GotFocus(int Index);
    void WFValue_LostFocus(int Index);
    void WFValue_KeyPress(int Index, int& KeyAscii);
    void cboValue_Click(int Index);
    void cmdBROWSE_Click();
    void cmdLIST_Click();
    void cmdOKAY_Click();
    void cmdCANCEL_Click();
    void cmdCREATE_Click();

    void EnableRuleFields();
    void SetRuleDefaults();
    void LoadWorkHeader();
    void ShowBaseName();
    void OptionsToRules();
    void ShowSavedRules();
    void ClearWorkStats();
    void RulesToOptions();
    // Leaving a text box, or OKAY and Create File with a change not yet handled.
    void handleField(int index);
    void handlePending();
    // The field values become the saved rules (OKAY and Create File with changed rules).
    void applyChanges();
    // A max GL or level that the file cannot hold: the message, and false.
    bool levelFits(int index);
    void setField(int index, const std::string& text);
    void setCombo(int index, int listIndex);
    int fieldValue(int index) const;
    int slot() const { return WFType + 4; }

    std::string LoadedName;
    int SavedMaxGL = 0, SavedMaxLevel = 0;
    int SavedCombo[4] = {0, 0, 0, 0};
    int PendingIndex = 0;
    std::string FocusValue;
    // Set while the form fills its own fields, whose changes mark nothing.
    int filling_ = 0;
};

} // namespace forms

extern FormRef<forms::frmQRKWRelW> frmQRKWRelW;

// The form's BUILD as its callers name it: frmQRKWRelW->BUILD.
void BUILD(int X);

} // namespace kv
