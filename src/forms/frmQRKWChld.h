// The children form: the children of one person, or the common children of a couple, one
// line per child in the order of the stored child chain; a child can be chosen (shown on
// the update form one generation down) or moved up and down the list, and the new order is
// stored in the child chain of each listed parent.
#pragma once

#include "base/liststore.h"
#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {

namespace forms {

class frmQRKWChld : public Form {
  public:
    frmQRKWChld();

    // Lists the children of PID1 and PID2 (either may be 0) whose parents are at level xGL.
    void ShowCHILDREN(int& PID1, int& PID2, int& xGL);
    // Reads the child chain, builds the lines and their links and fills the list.
    void BuildChildLIST(int& PID1, int& PID2);
    // Stores the moved child's new place in the child chain of each listed parent.
    void MoveCHILD();

    bool moving() const { return moving_; }

    Frame INFOFrame{*this, "INFOFrame"};
    Label INFOLbl{*this, "INFOLbl"};
    ListBox lstBOX{*this, "lstBOX"};
    Frame CMDFrame{*this, "CMDFrame"};
    ControlArray<CommandButton> CMDButton{*this, "CMDButton", 3};
    TextBox MsgLine{*this, "MsgLine"};

  private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload(int& Cancel);
    void Form_KeyDown(int& KeyCode, int Shift);
    void CMDButton_Click(int Index);
    void lstBOX_DblClick();

    void ShowChildLIST();
    void chooseChild();
    void startMove();
    void endMove();
    // Puts the child of PersonSave into parent's chain after child `after` (0: first).
    void placeAfter(int parent, int after, int moved);
    std::string childLine(int lineNo) const;
    static int lineId(const std::string& line);
    // Slot s changes places with the slot before it.
    void swapWithPrevious(int s);

    std::vector<std::string> lines_;
    std::vector<ListLinkRec> links_;
    ListHdr hdr_;
    int capacity_ = 0;
    int mainParent_ = 0, otherParent_ = 0;
    int childLevel_ = 0;
    bool moving_ = false;
    int startIndex_ = -1;
    int lineCount_ = 0;
};

} // namespace forms

extern FormRef<forms::frmQRKWChld> frmQRKWChld;

} // namespace kv
