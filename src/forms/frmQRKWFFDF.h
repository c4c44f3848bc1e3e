// The family file setup editor: one setup at a time with its description, its four folders
// and its file names; adding, deleting and choosing the default setup in memory; saving all
// setups to the family definition file and loading them again; creating an empty family
// file in the setup's folders, showing the headers of its datasets and resetting their
// change marks; and the start of the file setup report or the family file summary.
#pragma once

#include "platform/forms/forms.h"

#include <string>

namespace kv {

namespace forms {

class frmQRKWFFDF : public Form {
  public:
    frmQRKWFFDF();

    Label lblSetup{*this, "lblSetup"};
    ComboBox FAMSetup{*this, "FAMSetup"};
    Label lblDesc{*this, "lblDesc"};
    TextBox FAMDesc{*this, "FAMDesc"};
    CheckBox chkDefault{*this, "chkDefault"};
    ControlArray<kv::Label> lblPATH{*this, "lblPATH", 4};
    ControlArray<TextBox> txtPATH{*this, "txtPATH", 4};
    ControlArray<CommandButton> cmdBROWSE{*this, "cmdBROWSE", 4};
    ControlArray<CommandButton> cmdFILES{*this, "cmdFILES", 4};
    ControlArray<Frame> frameFiles{*this, "frameFiles", 4};
    ControlArray<kv::Label> lblFILE{*this, "lblFILE", 14};
    ControlArray<TextBox> txtFILE{*this, "txtFILE", 14};
    Frame frameSTATS{*this, "frameSTATS"};
    ControlArray<kv::Label> lblSTAT{*this, "lblSTAT", 11};
    ControlArray<TextBox> txtSTAT{*this, "txtSTAT", 14};
    CommandButton cmdRESET{*this, "cmdRESET"};
    CommandButton cmdSTATS{*this, "cmdSTATS"};
    CommandButton cmdADD{*this, "cmdADD"};
    CommandButton cmdDEL{*this, "cmdDEL"};
    CommandButton cmdINIT{*this, "cmdINIT"};
    CommandButton cmdRETURN{*this, "cmdRETURN"};
    CommandButton cmdCANCEL{*this, "cmdCANCEL"};
    CommandButton cmdSAVE{*this, "cmdSAVE"};
    CommandButton cmdLOAD{*this, "cmdLOAD"};
    CommandButton cmdPRINT{*this, "cmdPRINT"};

    // The setup that is the default on the form (a slot of the setup store).
    int DefaultSlot = 0;

  private:
    void Form_Load();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    void FAMSetup_Click();
    void chkDefault_Click();
    void cmdADD_Click();
    void cmdDEL_Click();
    void cmdSAVE_Click();
    void cmdLOAD_Click();
    void cmdINIT_Click();
    void cmdSTATS_Click();
    void cmdFILES_Click(int Index);
    void cmdRESET_Click();
    void cmdPRINT_Click();
    void cmdBROWSE_Click(int Index);
    void cmdRETURN_Click();
    void cmdCANCEL_Click();
    void upperKeyPress(int& KeyAscii);
    void selectText(TextBox& t);

    void FillSetupCombo();
    void ShowSetup();
    void ReadSetupForm();
    void CheckPath(const std::string& path);
    void MakePath(const std::string& folder);
    void ShowFileStats();

    void layOut();
    void closeFrames();
    void openFrame(Frame& frame, int height);
    // Writes the whole definition file opened by OpenFdfFile("NEW"); RunError on failure.
    void writeFdf();
    // The main menu shows the setups as the form leaves them.
    void refreshMainMenu();
    // The current setup as the store holds it, without the edits on show.
    void dropShownEdits();

    // FillSetupCombo is filling the box: its Clicks are not the user's.
    bool filling_ = false;
    // The slot of the setup on show.
    int shownSlot_ = 0;
};

} // namespace forms

extern FormRef<forms::frmQRKWFFDF> frmQRKWFFDF;

// The text before a colon is a drive (its first character), the rest the folder or name;
// one trailing backslash of the rest is removed, then its trailing blanks.
void SplitDrivePath(const std::string& text, std::string& drive, std::string& rest);

} // namespace kv
