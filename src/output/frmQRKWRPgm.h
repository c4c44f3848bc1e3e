// The report run form frmQRKWRPgm: the one window from which every report and chart is set
// up and started. The user picks the report setup, the printer setup and the destination,
// may edit and save the setup's options in the option grid, and presses Print, which calls
// the entry of ProgramCode with "PRINT". Everything chosen is left in the shared state the
// report engine reads (ReportCode, CurReport, CurOptions, CurPrinter, OutDest).
#pragma once

#include "output/runformparts.h"
#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {

namespace forms {

class frmQRKWRPgm : public Form {
  public:
    frmQRKWRPgm();
    // Selects the setup (ReportCode when none is selected), loads its definition, shows its
    // title and fills the option grid. Also the click of RPSetup.
    void RPSetup_Click();
    // Commits the value typed into the current grid row.
    void RptOptUPDATE();

    Label lblSetup{*this, "lblSetup"};
    ComboBox RPSetup{*this, "RPSetup"};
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
    CommandButton cmdOptions{*this, "cmdOptions"};
    CommandButton cmdWorkFile{*this, "cmdWorkFile"};
    CommandButton cmdPrint{*this, "cmdPrint"};
    CommandButton cmdRETURN{*this, "cmdRETURN"};
    CommandButton cmdCANCEL{*this, "cmdCANCEL"};

    // While the option grid is being edited.
    bool editing() const { return options_.editing(); }

  private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    void cmdOptions_Click();
    void cmdWorkFile_Click();
    void cmdPrint_Click();
    void cmdRETURN_Click();
    void cmdCANCEL_Click();

    // The caption and the work file button of the current ProgramCode.
    void showProgram();
    void endEditing() { options_.end(); }
    void closeForm();

    RunFormOptions options_{grdOPTIONS, cmdOptions, cmdRETURN, 8};
    RunFormOutput output_{PRTSetup, PRTDesc, PRTDest, RFDest, cmdRFBrowse, cmdRFView};
    bool quiet_ = false; // selecting in the setup list without acting on it
};

} // namespace forms

extern FormRef<forms::frmQRKWRPgm> frmQRKWRPgm;

} // namespace kv
