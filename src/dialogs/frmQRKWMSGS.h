// The message viewer: the message groups with their change count, mark, number of messages
// and description, and the messages of a chosen group split into code, reply flag, default
// reply, pause digit and text. It only reads.
#pragma once

#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {
namespace forms {

class frmQRKWMSGS : public Form {
  public:
    frmQRKWMSGS();

    // The group list from the group rows.
    void ShowGROUPS();

    Frame frameGROUPS{*this, "frameGROUPS"};
    ControlArray<Label> lblM{*this, "lblM", 8};
    TextBox MDFPFX{*this, "MDFPFX"};
    ControlArray<TextBox> MDATA{*this, "MDATA", 4};
    Grid grdGROUPS{*this, "grdGROUPS"};
    ControlArray<CommandButton> MCMD{*this, "MCMD", 6};
    Frame frameGROUP{*this, "frameGROUP"};
    TextBox GroupNM{*this, "GroupNM"};
    Grid grdMSGS{*this, "grdMSGS"};
    // The whole text of the message of the grid's current row, wrapped: a long one is cut
    // at the grid's edge.
    TextBox MsgText{*this, "MsgText"};

    const std::vector<std::string>& groupRows() const { return rows_; }

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void grdGROUPS_DblClick();
    void grdMSGS_RowColChange();
    void MCMD_Click(int Index);
    void buildRows();
    void showGroup(const std::string& code, const std::string& description);

    std::vector<std::string> rows_;
};

} // namespace forms

extern FormRef<forms::frmQRKWMSGS> frmQRKWMSGS;

} // namespace kv
