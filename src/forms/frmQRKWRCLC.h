// The relationship calculator: how person ID #2 is related to person ID #1, found through
// their closest common ancestors one at a time, with the generations and ahnentafel numbers
// of each common ancestor on both sides; the relationship rule and line type chosen here
// are the program's relationship style.
#pragma once

#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {

namespace forms {

class frmQRKWRCLC : public Form {
  public:
    frmQRKWRCLC();

    // Person X (when above 0) as ID #1, no ID #2, the style's rule and type in the boxes;
    // shows the form modeless.
    void RelCALC(int X);
    // "FIRST", "PREV", "NEXT" or "LAST" common ancestor; nothing unless both ids are set.
    void CalcREL(const std::string& OPT);

    ControlArray<Label> lblRCLC{*this, "lblRCLC", 13};
    ControlArray<TextBox> txtRID{*this, "txtRID", 2};
    ControlArray<CommandButton> cmdLIST{*this, "cmdLIST", 2};
    ControlArray<TextBox> txtValue{*this, "txtValue", 13};
    ComboBox cboRULE{*this, "cboRULE"};
    ComboBox cboTYPE{*this, "cboTYPE"};
    CommandButton cmdSEARCH{*this, "cmdSEARCH"};
    CommandButton cmdFIRST{*this, "cmdFIRST"};
    CommandButton cmdPREV{*this, "cmdPREV"};
    CommandButton cmdNEXT{*this, "cmdNEXT"};
    CommandButton cmdLAST{*this, "cmdLAST"};
    CommandButton cmdRETURN{*this, "cmdRETURN"};

    // The common ancestors found so far and the one shown (0 none).
    int hitCount() const { return static_cast<int>(hits_.size()); }
    int shownHit() const { return shown_; }
    bool searchComplete() const { return complete_; }

  private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload(int& Cancel);
    void txtRID_Change(int Index);
    void txtRID_KeyPress(int Index, int& KeyAscii);
    void cmdLIST_Click(int Index);
    void cboRULE_Click();
    void cboTYPE_Click();

    void layOut();
    bool familyOpen();
    void clearResults();
    void buildAncestorSet();
    void startSearch();
    // One step of the search from ID #2: true when a common ancestor was found.
    bool searchNext();
    void showHit(int h);
    bool followed(bool father) const;

    struct Ancestor {
        int id;
        int gen;
        double ahn;
    };
    struct Queued {
        int id;
        double ahn;
    };
    struct Hit {
        int id;
        double ahn;
        int gen;
    };

    int id_[2] = {0, 0};
    std::string sex2_ = " ";
    int type_ = 0; // 0 all lines, 1 mothers only, 2 fathers only
    // ID #1's ancestors; marks: position in it (from 1), below 0 reached from ID #2.
    std::vector<Ancestor> set_;
    std::vector<int> marks_;
    bool setValid_ = false;
    // ID #2's search: the queue, its head, the end of the generation, the parent side to
    // try next for the head (0 father, 1 mother), and the generation of the parents found.
    std::vector<Queued> queue_;
    size_t head_ = 0, generationEnd_ = 0;
    int side_ = 0, generation_ = 0;
    std::vector<Hit> hits_;
    int shown_ = 0;
    bool complete_ = false;
    bool started_ = false;
    int filling_ = 0;
    int designHeight_ = 0, designWidth_ = 0;
};

} // namespace forms

extern FormRef<forms::frmQRKWRCLC> frmQRKWRCLC;

// The calculator's RelCALC as its callers name it.
void RelCALC(int X);

} // namespace kv
