// The spouse and family form: the families of one person, one at a time as n of N, with the
// spouse's vital data, the marriage and its end with their places, and the length of the
// marriage; families are added, changed and deleted, both partners' family chains kept in
// marriage order, and the couple's children, the family's addresses and comments and the
// name list to pick a spouse open from here.
#pragma once

#include "platform/forms/forms.h"
#include "store/famrecords.h"

#include <string>
#include <vector>

namespace kv {

namespace forms {

// Indexes of the form's fields (FRValue).
enum : int {
    FRShownNo = 0,
    FRCount = 1,
    FRSpouseId = 2,
    FRGiven = 4,
    FRSurname = 5,
    FRAge = 6,
    FRBirth = 7,
    FRDeath = 8,
    FRMarrType = 9,
    FRMarrDate = 10,
    FRMarrPlace = 11,
    FREndType = 12,
    FREndDate = 13,
    FREndPlace = 14,
    FRLength = 15,
};

class frmQRKWSpse : public Form {
  public:
    frmQRKWSpse();

    // Shows the families of person x1, the family Y1 first (else the latest), at level xGL.
    void ViewMARRIAGES(int& x1, int& Y1, int& xGL);
    // Shows family n = MNUM of the list (0 means 1), or the empty state when there is none.
    void FRDisplay(int MNUM);
    void ShowSpouseDATA();
    void ShowMarriageDATA();
    // Checks the spouse id and copies the fields into FamilyBuf; RetCode -1 when the save
    // may go on.
    void ReadFamilyDATA();
    // Save: the family, its places and both partners' chains, written together or not at all.
    void UpdateFamilyREC();
    // The attached-record-changed mark for the partners after family writes.
    void UpdateCHG();
    // Add: a new family of the person, in edit mode.
    void NewFamilyRec();
    // Deletes the family shown, or only takes the person out of it when it has a spouse.
    void DeleteFamilyREC();
    // Puts back the text field FldNum had when the family was shown; RetCode -1 when it
    // differed.
    void RestoreField(int FldNum);
    // Mode 1 browse, 2 update, 3 edit.
    void cmdSetup(int cmdOPT);

    int mode() const { return mode_; }
    int person() const { return person_; }
    int spouse() const { return spouse_; }
    int familyCount() const { return static_cast<int>(list_.size()); }
    int familyIndex() const { return n_; }
    int currentFamily() const { return currentFamily_; }
    bool adding() const { return adding_; }

    Frame MNUFrame{*this, "MNUFrame"};
    ControlArray<CommandButton> cmdFRMNU{*this, "cmdFRMNU", {1, 2, 3, 4, 5}};
    Frame MSGFrame{*this, "MSGFrame"};
    Label MSGLabel{*this, "MSGLabel"};
    Frame RNFrame{*this, "RNFrame"};
    Label lblRN{*this, "lblRN"};
    Label lblOf{*this, "lblOf"};
    CommandButton cmdRESHOW{*this, "cmdRESHOW"};
    CommandButton cmdPREV{*this, "cmdPREV"};
    CommandButton cmdNEXT{*this, "cmdNEXT"};
    Frame DATAFrame{*this, "DATAFrame"};
    ControlArray<TextBox> FRValue{
        *this, "FRValue", {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    ControlArray<Label> lblFRValue{*this, "lblFRValue", {2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}};
    Label lblYears{*this, "lblYears"};
    CommandButton cmdSHOW{*this, "cmdSHOW"};
    CommandButton cmdLIST{*this, "cmdLIST"};
    Frame CMDFrame{*this, "CMDFrame"};
    ControlArray<CommandButton> cmdBUTTON{*this, "cmdBUTTON", {1, 2, 3, 4, 5}};

  private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    void cmdFRMNU_Click(int Index);
    void cmdBUTTON_Click(int Index);
    void cmdRESHOW_Click();
    void cmdPREV_Click();
    void cmdNEXT_Click();
    void cmdSHOW_Click();
    void cmdLIST_Click();
    void FRValue_GotFocus(int Index);
    void FRValue_KeyDown(int Index, int& KeyCode, int Shift);
    void FRValue_KeyPress(int Index, int& KeyAscii);

    void layOut();
    // Height 5250 with the family shown, 1650 with only the menu and the message.
    void showFamilyFrames(bool shown);
    // The person's families in chain order, read from the file.
    void collectFamilies(int Y1);
    // The family's two places from its place chain, into MarriagePlace and EndPlace.
    void readPlaces(int chain);
    // Gives back a family added and not saved.
    void dropNewFamily();
    void restore();
    static int editKindOf(int field);

    int person_ = 0, spouse_ = 0, spouseAtDisplay_ = 0;
    int personFirstChild_ = 0, spouseFirstChild_ = 0;
    int personDeathYear_ = 0, personDeathMD_ = 0, firstDeathYear_ = 0, firstDeathMD_ = 0;
    std::vector<int> list_; // family record numbers in chain order
    int n_ = 0, currentFamily_ = 0, editFamily_ = 0;
    FamilyREC shown_; // the family as read for display
    int genLevel_ = 0, mode_ = 0;
    int focusField_ = -1, editKind_ = 0;
    std::string focusText_;
    bool redisplay_ = false, adding_ = false, opened_ = false;
    std::vector<std::string> saved_ = std::vector<std::string>(16);
};

} // namespace forms

extern FormRef<forms::frmQRKWSpse> frmQRKWSpse;

} // namespace kv
