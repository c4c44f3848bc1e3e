// The person update form: one person of the open family file at a time, chosen by id, from
// the name list or by stepping; five command buttons whose captions follow the mode (browse,
// update choice, edit, other records, attached records); editing through the masked-field
// editor, saving with the parents' child chains re-linked, new persons, and the way into
// the parents and children forms.
#pragma once

#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {

namespace forms {

// The person boxes of NRValue (and their labels in lblNRValue) by index.
enum PersonBox : int {
    BoxId = 1,
    BoxLevel = 2,
    BoxSurname = 10,
    BoxSurnameUse = 11,
    BoxGiven = 12,
    BoxBirthDate = 13,
    BoxBirthMark = 14,
    BoxBirthTime = 15,
    BoxAge = 16,
    BoxBirthPlace = 17,
    BoxDeathDate = 18,
    BoxDeathMark = 19,
    BoxDeathTime = 20,
    BoxDeathPlace = 21,
    BoxFather = 22,
    BoxFatherMark = 23,
    BoxMother = 24,
    BoxMotherMark = 25,
    BoxSex = 26,
};

class frmQRKWUPDT : public Form {
  public:
    frmQRKWUPDT();

    // Reads person xRID and shows it at generation level xGL.
    void NRDisplay(int xRID, int xGL);
    // Fills the boxes from PersonBuf, BirthPlace and DeathPlace.
    void ShowNameDATA();
    // Sets the command buttons and frames for a mode (0 keeps the current mode).
    void cmdSetup(int cmdOPT);
    // Selects the name-list entry of person xRID; sets Found.
    void FindListEntry(int xRID);
    // Unloads the forms that depend on this one; RetCode 0 when one refused.
    void UnloadQRKWForms();
    // Appends a blank person and opens it for editing; RetCode -1 when done.
    void NewNameRec();
    // Puts back the text box FldNum had at the last display; RetCode -1 when it differed.
    void RestoreField(int FldNum);
    // Saves the shown person from the boxes; RetCode 0 when refused.
    void UpdtNameREC();
    // Rebuilds PersonBuf from PersonSave and the boxes, then shows it.
    void ReadNameDATA();

    // Form state that the companion forms and tests read.
    int currentId() const { return curId_; }
    int generationLevel() const { return genLevel_; }
    int mode() const { return mode_; }

    Frame NRMNUframe{*this, "NRMNUframe"};
    ControlArray<CommandButton> cmdNRMNU{*this, "cmdNRMNU", {1, 2, 3, 4, 5}};

    Frame BRIDFrame{*this, "BRIDFrame"};
    Label lblRID{*this, "lblRID"};
    TextBox newRID{*this, "newRID"};
    CommandButton cmdRID{*this, "cmdRID"};
    CommandButton cmdSHOW{*this, "cmdSHOW"};
    CommandButton cmdPREV{*this, "cmdPREV"};
    CommandButton cmdNEXT{*this, "cmdNEXT"};

    Frame NRFrame{*this, "NRFrame"};
    ControlArray<TextBox> NRValue{
        *this,
        "NRValue",
        {1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}};
    ControlArray<Label> lblNRValue{
        *this, "lblNRValue", {1, 2, 10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 24, 26}};
    CommandButton cmdFID{*this, "cmdFID"};
    CommandButton cmdMID{*this, "cmdMID"};

    Frame cmdFRAME{*this, "cmdFRAME"};
    ControlArray<CommandButton> cmdBUTTON{*this, "cmdBUTTON", {1, 2, 3, 4, 5}};

  private:
    void Form_Load();
    void Form_Activate();
    void Form_GotFocus();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    void cmdSHOW_Click();
    void cmdRID_Click();
    void cmdPREV_Click();
    void cmdNEXT_Click();
    void cmdFID_Click();
    void cmdMID_Click();
    void cmdBUTTON_Click(int Index);
    void cmdNRMNU_Click(int Index);
    void NRValue_GotFocus(int Index);
    void NRValue_KeyDown(int Index, int& KeyCode, int Shift);
    void NRValue_KeyPress(int Index, int& KeyAscii);

    void layOut();
    // Height 5250 with the person frames shown, or 1650 with only the first two.
    void showPerson(bool shown);
    void refreshOnActivation();
    void restore();
    void cancelEdit();
    void stepTo(int id);
    static int editKindOf(int box);

    bool opened_ = false; // the family file opened at load
    int curId_ = 0;       // person shown; 0 while nobody is
    int genLevel_ = 0;    // RGL of the person shown
    int shownFather_ = 0, shownMother_ = 0;
    int mode_ = 0;
    std::vector<std::string> savedText_ = std::vector<std::string>(27);
    bool refresh_ = false; // re-read the person when activated
    int curBox_ = 0, editKind_ = 0;
    std::string focusText_; // text of the current box when it got the focus
    int idBeforeAdd_ = 0;   // 0 no Add pending, -1 nobody shown before it
    int highestAtOpen_ = 0; // the highest person id when the form opened
    double typedFather_ = 0, typedMother_ = 0;
};

} // namespace forms

extern FormRef<forms::frmQRKWUPDT> frmQRKWUPDT;

} // namespace kv
