// The parents form: the father and the mother of the person on the update form, read only,
// with the way to either of them (one generation up) and to the children of the couple.
#pragma once

#include "platform/forms/forms.h"

#include <string>

namespace kv {

namespace forms {

class frmQRKWPare : public Form {
  public:
    frmQRKWPare();

    // Shows father xFID and mother xMID (0 = none) of a person at level xAGL.
    void ViewPARENTS(int& xFID, int& xMID, int& xAGL);
    // The birth and death places of the person in PersonBuf, along its whole place chain.
    void GetPLACES();

    Frame PARENTFrame{*this, "PARENTFrame"};
    ControlArray<TextBox> FIData{*this, "FIData", 8};
    ControlArray<TextBox> MIData{*this, "MIData", 8};
    ControlArray<Label> lblFather{*this, "lblFather", {0, 1, 3, 4, 5, 6, 7}};
    ControlArray<Label> lblMother{*this, "lblMother", {0, 1, 3, 4, 5, 6, 7}};
    Label linParents{*this, "linParents"};
    Frame CMDFrame{*this, "CMDFrame"};
    ControlArray<CommandButton> CMDButton{*this, "CMDButton", {1, 2, 3, 4}};

    std::string BirthPlaceText, DeathPlaceText;

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void CMDButton_Click(int Index);
    // Fills one block from the parent in PersonBuf.
    void fillBlock(ControlArray<TextBox>& block);

    int fatherId_ = 0, motherId_ = 0, level_ = 0;
};

} // namespace forms

extern FormRef<forms::frmQRKWPare> frmQRKWPare;

} // namespace kv
