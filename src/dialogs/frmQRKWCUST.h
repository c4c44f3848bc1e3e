// The parameters form: a copy of the running configuration (definition file names, prefixes,
// date format, the five owner lines) that the user edits, loads from another configuration
// file and saves as a configuration file, which takes effect at the next start.
#pragma once

#include "base/state.h"
#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {
namespace forms {

class frmQRKWCUST : public Form {
  public:
    frmQRKWCUST();

    void CopyGlobalConfig();
    void ShowGlobalConfig();
    void ShowConfigCopy();
    void CompareConfig();
    // Reads name + ".CFG" of the start folder into the copy; false, with XXXXM033, when the
    // file is not a configuration file (the copy is then unchanged).
    bool LoadConfigCopy(const std::string& name);
    // Writes the copy after CUSTM001 is answered yes; true when written.
    bool SaveConfig();

    Frame frameCONFIG{*this, "frameCONFIG"};
    ControlArray<Label> lblData{*this, "lblData", 14};
    ControlArray<TextBox> Data{*this, "Data", {1, 2, 3, 4, 5, 6}};
    ControlArray<TextBox> Data1{*this, "Data1", {1, 2, 3, 4, 5}};
    Label lblOwner{*this, "lblOwner"};
    ControlArray<Label> lblAL{*this, "lblAL", {1, 2, 3, 4, 5}};
    Label lblDate{*this, "lblDate"};
    ListBox lbDateFMT{*this, "lbDateFMT"};
    CommandButton cmdLOAD{*this, "cmdLOAD"};
    CommandButton cmdSAVE{*this, "cmdSAVE"};
    CommandButton cmdRETURN{*this, "cmdRETURN"};

    ConfigRec ConfigCopy;
    std::vector<std::string> OwnerLinesCopy = std::vector<std::string>(6);
    int ConfigDiffers = 0;

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Data_Change(int Index);
    void Data1_Change(int Index);
    void lbDateFMT_Click();
    void cmdLOAD_Click();
    void cmdSAVE_Click();
    void cmdRETURN_Click();
    void showFields(const ConfigRec& c, const std::vector<std::string>& owners);
    // True when the edits may be dropped: none, or the user said so.
    bool mayDropEdits();

    int filling_ = 0;
};

} // namespace forms

extern FormRef<forms::frmQRKWCUST> frmQRKWCUST;

} // namespace kv
