// The education, occupation, military and medical form: one person's records of one of the
// four kinds, one at a time and newest first by their first date, with the two dates and the
// fields of the kind; records are added, changed and deleted with their addresses and
// comments, the chain is kept in date order and the person's head of the kind up to date, and
// the record's addresses and comments open from here.
#pragma once

#include "forms/datedchain.h"
#include "platform/forms/forms.h"
#include "store/famrecords.h"

#include <string>

namespace kv {

namespace forms {

class frmQRKWMisc : public Form {
  public:
    frmQRKWMisc();

    // Shows person Y's records of kind z (7 education, 8 occupation, 9 military, 10 medical)
    // whose chain starts at X, or a blank entry in edit mode when it is 0.
    void ViewMiscRec(int& X, int& Y, int& z);
    // Reads the current record and shows it in browse mode.
    void ShowMiscRec();
    // Shows one field from the record shown: 0 Date1, -1 Date2, 1 to 9 the detail fields.
    void ShowMiscFld(int field);
    // Save; RetCode 0 when nothing could be stored.
    void SaveMiscRec();
    // Delete the record shown with its addresses and comments; RetCode 0 when it was kept.
    void DeleteMiscRec();
    // A blank entry for a new record.
    void ClearMiscSCRN();
    // Mode 1 browse, 2 update, 3 edit.
    void MiscSetup(int mode);

    int kind() const { return kind_; }
    int mode() const { return mode_; }
    const DatedChain& list() const { return chain_; }

    Frame DATAFrame{*this, "DATAFrame"};
    ControlArray<Label> lblDTValue{*this, "lblDTValue", 2};
    ControlArray<TextBox> DTValue{*this, "DTValue", 2};
    ControlArray<Frame> MRData{*this, "MRData", {1, 2, 3, 4}};
    ControlArray<Label> lblMRValue{*this, "lblMRValue", {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    ControlArray<TextBox> MRValue{*this, "MRValue", {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    Frame CMDFrame{*this, "CMDFrame"};
    ControlArray<CommandButton> cmdButton{*this, "cmdButton", 4};
    Frame NAVFrame{*this, "NAVFrame"};
    ControlArray<CommandButton> cmdNAV{*this, "cmdNAV", 4}; // "<<", "<-", "->", ">>"
    ControlArray<TextBox> NAValue{*this, "NAValue", 2};
    Label lblOf{*this, "lblOf"};

  private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int& Cancel);
    void cmdButton_Click(int Index);
    void cmdNAV_Click(int Index);
    void DTValue_GotFocus(int Index);
    void DTValue_KeyDown(int Index, int& KeyCode, int Shift);
    void DTValue_KeyPress(int Index, int& KeyAscii);
    void MRValue_GotFocus(int Index);

    // Reads the record shown into the buffers; false when none is shown or it does not read.
    bool readCurrent();
    // The detail buffer of the form's kind.
    std::string& detail();
    // Stores a new head of the kind in the person; RetCode as the write left it.
    [[nodiscard]] bool storeHead(int head);
    // Keeps a record whose delete stopped, naming only the chains that are left.
    void keepRecord(int rec);
    void showNumbers();
    void restore();
    TextBox& focusBox();

    DatedChain chain_;
    DatedCommands commands_;
    int kind_ = 0, person_ = 0, mode_ = 0;
    bool newEntry_ = false;
    int focusField_ = 1; // above 0 a detail field, 0 or below the negated date index
    std::string focusText_, emptyDate_;
    MiscKindREC shown_;       // the record shown, as read for display
    std::string shownDetail_; // and its 30-character detail
};

} // namespace forms

extern FormRef<forms::frmQRKWMisc> frmQRKWMisc;

} // namespace kv
