// The about box: the product name, the platform line, a release line and a notice, placed
// just below the top of the main window. It shows itself when loaded and closes on a click
// or as soon as it loses the focus.
#pragma once

#include "platform/forms/forms.h"

namespace kv {

namespace forms {

class frmQRKWINFO : public Form {
  public:
    frmQRKWINFO();

    Frame fraINFO{*this, "fraINFO"};
    Label lblProduct{*this, "lblProduct"};
    Label lblPlatform{*this, "lblPlatform"};
    Label lblRelease{*this, "lblRelease"};
    Label lblNotice{*this, "lblNotice"};

  private:
    void Form_Load();
    void Form_LostFocus();
    void fraINFO_Click();
};

} // namespace forms

extern FormRef<forms::frmQRKWINFO> frmQRKWINFO;

} // namespace kv
