// The report run form frmQRKWRPgm: the one window from which every report and chart is set
// up and started. The user picks the report setup, the printer setup and the destination,
// may edit and save the setup's options in the option grid, and presses Print, which calls
// the entry of ProgramCode with "PRINT". Everything chosen is left in the shared state the
// report engine reads (ReportCode, CurReport, CurOptions, CurPrinter, OutDest).
#pragma once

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
    bool editing() const { return editing_; }

  private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    void PRTSetup_Click();
    void PRTDest_Click();
    void RFDest_Change();
    void RFDest_KeyPress(int& KeyAscii);
    void RFDest_GotFocus();
    void RFDest_LostFocus();
    void cmdRFBrowse_Click();
    void cmdRFView_Click();
    void cmdOptions_Click();
    void cmdWorkFile_Click();
    void cmdPrint_Click();
    void cmdRETURN_Click();
    void cmdCANCEL_Click();
    void cmdCHANGE_Click();
    void grdOPTIONS_RowColChange();
    void grdOPTIONS_KeyPress(int& KeyAscii);

    // The caption and the work file button of the current ProgramCode.
    void showProgram();
    // The printer setups of the store into PRTSetup, in name order.
    void fillPrinterList();
    // The list again when setups were added or deleted elsewhere; the current setup stays
    // chosen (without resetting the destination) while it exists.
    void refreshPrinterList();
    // The destination of CurPrinter into PRTDest, running the destination's choice.
    void destFromPrinter();
    void fillGrid();
    void startEditing();
    void endEditing();
    // The current row's editing state from the row table.
    void loadRowState();
    void enterRow();
    // The cell of the current row shows a text right-aligned in five characters.
    void showValue(const std::string& text);
    void saveControlStates();
    void restoreControlStates();
    void closeForm();

    std::string rememberedFile_;
    std::string rememberedPrinter_;
    std::vector<int> rowTable_; // option slot of each grid row 1..n
    int curRow_ = 0, curSlot_ = 0, curType_ = 0, maxChars_ = 0;
    std::string oldText_, typed_;
    bool editing_ = false;
    bool quiet_ = false; // selecting in a list without acting on it
    std::vector<std::pair<Control*, bool>> savedStates_;
};

} // namespace forms

extern FormRef<forms::frmQRKWRPgm> frmQRKWRPgm;

} // namespace kv
