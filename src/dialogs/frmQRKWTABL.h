// The system table viewer: every table of the table definition file with its change count,
// mark, size and description, and the entries of a chosen table in the columns of its
// layout. It only reads.
#pragma once

#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {
namespace forms {

class frmQRKWTABL : public Form {
  public:
    frmQRKWTABL();

    // The table list from the list rows.
    void ShowTABLES();
    // The entries of the chosen table.
    void ShowTABLE();

    Frame frameTABLES{*this, "frameTABLES"};
    ControlArray<Label> lblT{*this, "lblT", 8};
    TextBox TDFPFX{*this, "TDFPFX"};
    ControlArray<TextBox> TDATA{*this, "TDATA", 4};
    Grid grdTABLS{*this, "grdTABLS"};
    ControlArray<CommandButton> TCMD{*this, "TCMD", 5};
    Frame frameTABLE{*this, "frameTABLE"};
    TextBox TableNM{*this, "TableNM"};
    Grid grdTABL{*this, "grdTABL"};

    // The list rows by table slot (1..TableCount).
    const std::vector<std::string>& listRows() const { return rows_; }

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void grdTABLS_DblClick();
    void TCMD_Click(int Index);
    void buildRows();

    std::vector<std::string> rows_;
    int chosen_ = 0;
    std::string chosenDesc_;
};

} // namespace forms

extern FormRef<forms::frmQRKWTABL> frmQRKWTABL;

} // namespace kv
