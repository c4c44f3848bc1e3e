// The utility run form frmQRKWUPgm: the run form of GEDCOM export and import, mail merge,
// Tiny Tafel and the family file validation. Like the report run form it chooses the setup,
// the printer setup, the destination and the options; its first setup is run with "PROCESS",
// the others with "PRINT", and the running utility shows its counters on it (ShowStats) in
// place of the option grid.
#pragma once

#include "output/runformparts.h"
#include "platform/forms/forms.h"

#include <functional>
#include <string>
#include <vector>

namespace kv {

namespace forms {

class frmQRKWUPgm : public Form {
  public:
    frmQRKWUPgm();
    // Selects the setup (ReportCode when none is selected), loads its definition, shows its
    // title and fills the option grid; the first setup is the processing setup. Also the
    // click of UPSetup.
    void UPSetup_Click();
    // Commits the value typed into the current grid row.
    void RptOptUPDATE();
    // "SHOW" or "HIDE" the counters of the current setup, or a counter group ("GEDCOM",
    // "MAILMERG", "PTRVLDT", "DATVLDT", "DUPVLDT"): X below 0 clears the group and shows it,
    // 99 ends a run (hiding the counters when Y is empty), any other X puts Y into counter X.
    void ShowStats(const std::string& sTYPE, int X, const std::string& Y);

    Label lblSetup{*this, "lblSetup"};
    ComboBox UPSetup{*this, "UPSetup"};
    TextBox RPDesc{*this, "RPDesc"};
    Label lblPrinter{*this, "lblPrinter"};
    ComboBox PRTSetup{*this, "PRTSetup"};
    CommandButton cmdCHANGE{*this, "cmdCHANGE"};
    TextBox PRTDesc{*this, "PRTDesc"};
    Label lblDest{*this, "lblDest"};
    ComboBox PRTDest{*this, "PRTDest"};
    TextBox RFDest{*this, "RFDest"};
    CommandButton cmdRFBrowse{*this, "cmdRFBrowse"};
    CommandButton cmdRFView{*this, "cmdRFView"};
    Grid grdOPTIONS{*this, "grdOPTIONS"};
    // 0 Options, 1 Select, 2 Process (Print), 3 Counters, 4 Return, 5 Save; the caption, not
    // the index, decides what a click does.
    ControlArray<CommandButton> CMDButton{*this, "CMDButton", 6};
    CommandButton cmdCANCEL{*this, "cmdCANCEL"};

    // The counter frames and their boxes (locked text boxes, text right-aligned).
    Frame GCStats{*this, "GCStats"};
    ControlArray<Label> GCLbl{*this, "GCLbl", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
    ControlArray<TextBox> GCValue{*this, "GCValue", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
    Frame MMStats{*this, "MMStats"};
    ControlArray<Label> MMLbl{*this, "MMLbl", 7};
    ControlArray<TextBox> MMValue{*this, "MMValue", 7};
    Frame PVStats{*this, "PVStats"};
    ControlArray<Label> PVLbl{*this, "PVLbl", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    ControlArray<TextBox> PVValue{*this, "PVValue", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    Frame DVStats{*this, "DVStats"};
    ControlArray<Label> DVLbl{*this, "DVLbl", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    ControlArray<TextBox> DVValue{*this, "DVValue", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    Frame DDStats{*this, "DDStats"};
    Label lblCompare{*this, "lblCompare"};
    ControlArray<CheckBox> DDCheck{*this, "DDCheck", {1, 2, 3, 4, 5, 6, 7, 8}};
    Label lblGroupSize{*this, "lblGroupSize"};
    ControlArray<Label> DDLbl{*this, "DDLbl", {10, 11, 12, 13, 14}};
    ControlArray<TextBox> DDValue{*this, "DDValue", {10, 11, 12, 13, 14}};

    bool editing() const { return options_.editing(); }
    // While a counter frame is on view.
    bool countersShown() const { return shown_ != 0; }

  private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    void CMDButton_Click(int Index);
    void cmdCANCEL_Click();

    void layoutCounters();
    // The frame of ReportCode's counters, or nullptr.
    Frame* statsFrame();
    void showCounters();
    void hideCounters();
    void clearGroup(const std::string& group);
    // The counter box of a group's number, or nullptr.
    TextBox* counterBox(const std::string& group, int X);
    void saveFlagged();
    void endEditing() { options_.end(); }
    void closeForm();
    void runProgram(const char* request);

    RunFormOptions options_{grdOPTIONS, CMDButton[0], CMDButton[4], 9};
    RunFormOutput output_{PRTSetup, PRTDesc, PRTDest, RFDest, cmdRFBrowse, cmdRFView};
    int shown_ = 0;      // -1 while counters are on view
    int available_ = 0;  // -1 once counters have been hidden
    bool quiet_ = false; // selecting in the setup list without acting on it
    bool running_ = false;     // a program call of the run buttons is under way
    bool closeAfterRun_ = false; // Return or Cancel asked to close during that call
};

} // namespace forms

extern FormRef<forms::frmQRKWUPgm> frmQRKWUPgm;

// The selection form, shown modally by "Select"; the button stays disabled until the layer
// that holds that form installs it.
extern std::function<void()> ShowSelectionForm;
// The result of the last validation pass (element 0 the number of persons flagged), which
// "Save" writes as a select file; the validation program fills it.
extern std::vector<int> ErrorFlags;

} // namespace kv
