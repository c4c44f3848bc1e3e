// The node work file form frmQRKWNdWk: the user names the node work file of the horizontal
// box chart kind the main menu chose, picks the base person (and for a family path the
// second person), the alignment, the maximum generation and whether siblings are shown,
// sees the file's statistics and builds it. Shown modeless by the run form's NodeFile
// button, which stays disabled while the form is open.
#pragma once

#include "platform/forms/forms.h"

#include <string>

namespace kv {

namespace forms {

class frmQRKWNdWk : public Form {
  public:
    frmQRKWNdWk();

    // Builds or lays out again the node work file from the form's settings.
    void BUILD();
    void ShowNodeStats();

    ComboBox NFType{*this, "NFType"};
    ControlArray<TextBox> NFValue{*this, "NFValue", 9};
    ControlArray<Label> lblNF{*this, "lblNF", 11};
    CommandButton cmdBROWSE{*this, "cmdBROWSE"};
    ControlArray<CommandButton> cmdLIST{*this, "cmdLIST", 2};
    ComboBox cboAlign{*this, "cboAlign"};
    ComboBox cboSIBLING{*this, "cboSIBLING"};
    Frame fraStats{*this, "fraStats"};
    CommandButton cmdCREATE{*this, "cmdCREATE"};
    CommandButton cmdOKAY{*this, "cmdOKAY"};
    CommandButton cmdCANCEL{*this, "cmdCANCEL"};

    int FormBaseId = 0, FormSecondId = 0;
    int AlignIndex = 0, SiblingIndex = 0, MaxGen = 99;
    // 1 file name, 2 a person id, 4 the maximum generation changed since the file was loaded.
    int ChangeBits = 0;
    int FocusField = 0;
    std::string EntryValue;
    std::string LoadedName;
    int LayoutState = 0;

  private:
    void Form_Load();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    void NFValue_GotFocus(int Index);
    void NFValue_LostFocus(int Index);
    void NFValue_KeyPress(int Index, int& KeyAscii);
    void cboAlign_Click();
    void cboSIBLING_Click();
    void cmdBROWSE_Click();
    void cmdLIST_Click(int Index);
    void cmdCREATE_Click();
    void cmdOKAY_Click();
    void cmdCANCEL_Click();

    void LoadNodeSettings();
    void ShowNodeSettings();
    void LoadNodeHeader();
    void ShowNodeNames(int id, int index);
    void ClearNodeNames();
    void ClearNodeStats();
    void EnablePathFields();
    // Leaving field index (or OKAY with it in focus).
    void applyField(int index);
    void setField(int index, const std::string& text);
    int kind() const;

    int filling_ = 0;
    bool building_ = false;
};

} // namespace forms

extern FormRef<forms::frmQRKWNdWk> frmQRKWNdWk;

} // namespace kv
