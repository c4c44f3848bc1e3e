// The address form: the dated addresses of a person, a family or a misc record, one at a time
// and newest first; an address is added, changed or deleted with its comments, the chain is
// kept in date order and the owner's head up to date, and the comments of the address shown
// open from here.
#pragma once

#include "base/maskkey.h"
#include "forms/datedchain.h"
#include "platform/forms/forms.h"

#include <string>

namespace kv {

namespace forms {

class frmQRKWAdrs : public Form {
  public:
    frmQRKWAdrs();

    // Shows the addresses of owner SRNO of kind SRTYPE (1 person, 3 family, 10 misc record)
    // whose chain starts at ADRNO, or a blank entry in edit mode when it is 0.
    void ViewADDRESS(int& ADRNO, int& SRTYPE, int& SRNO);
    // Places address X into the list by its From date and relinks its neighbours.
    void BldADRCHN(int X);
    // Reads the current address and shows it.
    void ShowADRInfo();
    // Shows field X from the address buffers.
    void ShowADRFld(int X);
    // Copies the fields into the address buffers.
    void GetADRInfo();
    // Save: RetCode 0 when nothing could be stored.
    void SaveADRInfo();
    // Delete the address shown with its comments; RetCode 0 when it was kept.
    void DeleteADRRec();
    // A blank entry for a new address.
    void ClearSCRN();
    // Captions, Bold, Default, Cancel and enabling for mode 1 browse, 2 update, 3 edit.
    void cmdSetup(int cmdOPT);

    int mode() const { return mode_; }
    int ownerKind() const { return ownerKind_; }
    int ownerId() const { return ownerId_; }
    const DatedChain& list() const { return chain_; }
    bool longLayout() const { return layout_ != 0; }
    // The edit kind of a field: the From and To dates, the telephone of the short layout.
    int fieldKind(int i) const {
        return i <= 1 ? EditDate : i == 2 && !longLayout() ? EditPhone : EditFreeText;
    }

    Frame DATAFrame{*this, "DATAFrame"};
    ControlArray<TextBox> ARValue{*this, "ARValue", 11};
    ControlArray<Label> lblARValue{*this, "lblARValue", 10};
    Frame NAVFrame{*this, "NAVFrame"};
    ControlArray<CommandButton> cmdNAV{*this, "cmdNAV", 4}; // "<<", "<-", "->", ">>"
    Frame CMDFrame{*this, "CMDFrame"};
    ControlArray<CommandButton> cmdButton{*this, "cmdButton", 4};

  private:
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload(int& Cancel);
    void cmdButton_Click(int Index);
    void cmdNAV_Click(int Index);
    void ARValue_GotFocus(int Index);
    void ARValue_KeyDown(int Index, int& KeyCode, int Shift);
    void ARValue_KeyPress(int Index, int& KeyAscii);

    // Stores a new chain head in the owner record; RetCode as the write left it.
    [[nodiscard]] bool StoreADRHead(int head);
    // Takes the current entry out of the list and the chain.
    bool RemoveADREntry();
    // Reads the address shown into the buffers; false when none is shown or it does not read.
    bool readCurrent();
    void showNumbers();
    void restore();
    int maxLength(int field) const;
    static std::string fieldText(const std::string& value);

    DatedChain chain_;
    DatedCommands commands_;
    int layout_ = 0, ownerKind_ = 0, ownerId_ = 0, mode_ = 0;
    bool newEntry_ = false;
    int focusField_ = -1, editKind_ = 0;
    std::string focusText_, emptyDate_;
};

} // namespace forms

extern FormRef<forms::frmQRKWAdrs> frmQRKWAdrs;

} // namespace kv
