// The name list: the persons of the open family file, one line each, sorted by id, by
// surname or by given name, with life years and the relationship to the base person. It
// is a modal pick (SelectName) and a modeless browse list (ShowNames), also as the select
// list of only the selected persons.
#pragma once

#include "platform/forms/forms.h"

#include <string>

namespace kv {

namespace forms {

class frmQRKWList : public Form {
  public:
    frmQRKWList();
    // IDNUM in: the person to preselect (0 or less: none); out: the picked person when
    // ReplyKey is 13, unchanged when it is 27.
    void SelectName(int& IDNUM);
    // OPT below 0 shows the select list, anything else the list in its present kind.
    void ShowNames(int OPT);

    kv::Label lblNames{*this, "lblNames"};
    TextBox NameCNT{*this, "NameCNT"};
    kv::Label lblSequence{*this, "lblSequence"};
    ComboBox SortSEQ{*this, "SortSEQ"};
    CommandButton cmdSWITCH{*this, "cmdSWITCH"};
    CommandButton cmdCANCEL{*this, "cmdCANCEL"};
    ListBox lstBOX{*this, "lstBOX"};

    // 0 while SelectName waits for a pick; -1 in the browse list.
    int PickMode = -1;
    // -1: only the selected persons are listed.
    int SelectListMode = 0;
    int SortIndex = 0;
    int NameListSort = 0, SelectListSort = 0;
    int LastPickedId = 0;

  private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload(int& Cancel);
    void SortSEQ_Click();
    void cmdSWITCH_Click();
    void cmdCANCEL_Click();
    void Form_Activate();
    void lstBOX_Click();
    void lstBOX_KeyDown(int& KeyCode, int Shift);
    void lstBOX_KeyUp(int& KeyCode, int Shift);
    void lstBOX_MouseDown(int Button, int Shift, int X, int Y);
    void NameCNT_Change();
    void BuildNameList();
    std::string NameRelText(int id);
    std::string personLine(int id, bool withRelation);
    // Shows the sequence in SortSEQ, which rebuilds; rebuilds directly when it is shown.
    void showSequence(int index);
    // Selects the entry of a person without counting it as a pick.
    void selectPerson(int id);
    bool selecting_ = false;
    // A key is down on the list: its moves of the selection are no pick.
    bool keyMoving_ = false;
};

} // namespace forms

extern FormRef<forms::frmQRKWList> frmQRKWList;

void SelectName(int& IDNUM);
void ShowNames(int OPT);

} // namespace kv
