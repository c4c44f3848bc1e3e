// The comments form: the free comment text of a person, an address, a family, an event or an
// education, occupation, military or medical record, shown whole in one box and stored as the
// owner's chain of 38-character comment records; line counters in units of those records, and
// a question before unsaved changes are dropped.
#pragma once

#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {

namespace forms {

class frmQRKWNote : public Form {
  public:
    frmQRKWNote();

    // Shows the comments of owner z of kind Y (1 person, 2 address, 3 family, 6 event, 7 to 10
    // the misc kinds) whose chain starts at X.
    void ViewCOMMENTS(int& X, int& Y, int& z);
    // Reads the chain into the box and shows the form; RetCode 0 when it could not.
    void LoadComments();
    // Stores the box as the chain and the chain head in the owner; RetCode 0 when refused.
    void SaveComments();
    // The caret's line and the number of lines, in 38-character records.
    void ShowLineCounts();

    int ownerKind() const { return ownerKind_; }
    int ownerId() const { return ownerId_; }
    int chainHead() const { return head_; }

    Frame NoteMNUFrame{*this, "NoteMNUFrame"};
    CommandButton cmdSAVE{*this, "cmdSAVE"};
    TextBox txtLNUM{*this, "txtLNUM"};
    TextBox txtLCNT{*this, "txtLCNT"};
    CommandButton cmdRETURN{*this, "cmdRETURN"};
    TextBox txtNOTES{*this, "txtNOTES"};

  private:
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    void cmdSAVE_Click();
    void cmdRETURN_Click();
    void txtNOTES_Change();
    void txtNOTES_KeyUp(int& KeyCode, int Shift);
    void txtNOTES_MouseDown(int Button, int Shift, int X, int Y);

    // Whether the box holds what was loaded, ignoring blanks at its end.
    bool unchanged() const;
    // Asks before unsaved changes are dropped; true when they may be.
    bool mayDropChanges();
    // Stores the new chain head in the owner record.
    [[nodiscard]] bool storeHead(int head);
    // The form that opened this one for its owner kind, when it is loaded.
    Form* opener() const;

    int head_ = 0, ownerKind_ = 0, ownerId_ = 0;
    std::string loadedText_;
    std::vector<int> records_ = std::vector<int>(1); // by position from 1; entry 0 is 0
    int loaded_ = 0, written_ = 0;
};

} // namespace forms

extern FormRef<forms::frmQRKWNote> frmQRKWNote;

} // namespace kv
