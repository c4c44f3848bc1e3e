// The Tiny Tafel surname table frmQRKWTTFL: the surname groups in a grid, one row per group;
// in edit mode the user excludes groups (DEL) and changes their ancestor and descendant
// interest levels (AIL, DIL). Shown modally by ShowTABLE.
#pragma once

#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {

namespace forms {

class frmQRKWTTFL : public Form {
  public:
    frmQRKWTTFL();

    void ShowTABLE(std::vector<std::string>& TDATA, int TMAX, int& TCHG);
    void BeginTableEdit();
    void EndTableEdit();

    Grid grdTTFLTable{*this, "grdTTFLTable"};
    ControlArray<CommandButton> cmdButton{*this, "cmdButton", 2};
    Label lblLevels{*this, "lblLevels"};

    bool editing() const { return edit_; }

  private:
    void Form_Load();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    void cmdButton_Click(int Index);
    void grdTTFLTable_KeyPress(int& KeyAscii);
    void grdTTFLTable_KeyDown(int& KeyCode, int Shift);
    void grdTTFLTable_RowColChange();
    void moveTo(int row, int col);

    bool edit_ = false;
    bool discard_ = false;
    int curRow_ = 1, curCol_ = 1;
};

} // namespace forms

extern FormRef<forms::frmQRKWTTFL> frmQRKWTTFL;

// Shows the rows 1 to TMAX of TDATA (TTFLRow texts) modally; on return the edited cells are
// in TDATA, each row's first character has the code of its number of changed cells, and
// TCHG the number of all changed cells. Closed with the close box: TDATA and TCHG unchanged.
void ShowTABLE(std::vector<std::string>& TDATA, int TMAX, int& TCHG);

} // namespace kv
