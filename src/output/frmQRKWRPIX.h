// The report index form frmQRKWRPIX: the report reference file with its counts and its
// reports, the relative work file whose base person the relationships refer to, and the
// name index file whose order the index follows. Continue starts the report index program.
#pragma once

#include "platform/forms/forms.h"

#include <string>

namespace kv {
namespace forms {

class frmQRKWRPIX : public Form {
  public:
    frmQRKWRPIX();

    void ShowRelBASE();
    void CheckRefFILE();
    void ShowRptLIST();
    void CheckNdxFILE();

    ControlArray<kv::Label> Label{*this, "Label", 9};
    ControlArray<TextBox> txtFILE{*this, "txtFILE", 3};
    ControlArray<kv::Label> Data{*this, "Data", 5};
    CommandButton cmdLOCATE{*this, "cmdLOCATE"};
    CommandButton cmdCREATE{*this, "cmdCREATE"};
    CommandButton cmdBROWSE{*this, "cmdBROWSE"};
    kv::Label IndexMSG{*this, "IndexMSG"};
    Grid grdRL{*this, "grdRL"};
    CommandButton cmdCONTINUE{*this, "cmdCONTINUE"};
    CommandButton cmdEXIT{*this, "cmdEXIT"};

    int RefFileOpen = 0, IndexFileOk = 0, RelFileOpen = 0, GridReports = 0, IndexFirstPage = 0;
    std::string RelBaseName;

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void LayoutReportGrid();
    void cmdLOCATE_Click();
    void cmdBROWSE_Click();
    void cmdCREATE_Click();
    void cmdCONTINUE_Click();
    void cmdEXIT_Click();
};

} // namespace forms

extern FormRef<forms::frmQRKWRPIX> frmQRKWRPIX;

} // namespace kv
