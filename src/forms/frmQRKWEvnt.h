// The event form: the events of one person as a grid, one row per event record in the order
// of the person's event chain. Each row stands for a 100-character event line (code,
// importance, comment mark, date, date mark, place, description); the form changes, adds,
// deletes and reorders events, keeps their long places and opens their comments, and keeps
// the rows of the grid equal to the chain on disk.
#pragma once

#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {

namespace forms {

class frmQRKWEvnt : public Form {
  public:
    frmQRKWEvnt();

    // Shows the chain that starts at EVNTBGN (0: none) of owner SRNO of kind SRTYPE.
    void ViewEVENTS(int& EVNTBGN, int& SRTYPE, int& SRNO);
    // A key-down of the grid while a row operation is in progress.
    void KeyDown(int& KeyCode, int& Shift);
    void Form_GotFocus();

    // Form state that tests read.
    int eventCount() const { return count_; }
    bool editing() const { return editing_; }
    bool adding() const { return adding_; }
    int currentRow() const { return curRow_; }
    int currentColumn() const { return curCol_; }
    // Record number (stored form), edited flag and long place record of a row.
    int rowRecord(int row) const { return rowEntry(recNo_, row); }
    int rowEdited(int row) const { return rowEntry(edited_, row); }
    int rowLongPlace(int row) const { return rowEntry(longPlace_, row); }
    int caret(int col) const { return caret_[static_cast<size_t>(col)]; }

    Frame frameEventLIST{*this, "frameEventLIST"};
    Grid grdEventLIST{*this, "grdEventLIST"};
    ComboBox EventLIST{*this, "EventLIST"};
    ControlArray<CommandButton> cmdButton{*this, "cmdButton", 6};
    TextBox NumEvnts{*this, "NumEvnts"};
    Label Label1{*this, "Label1"};
    CommandButton HB{*this, "HB"};
    Frame EventROW{*this, "EventROW"};
    ControlArray<TextBox> EFld{*this, "EFld", {1, 2, 3, 4, 5, 6, 7}};

  private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int& Cancel);
    void cmdButton_Click(int Index);
    void HB_Click();
    void grdEventLIST_KeyDown(int& KeyCode, int Shift);
    void grdEventLIST_KeyPress(int& KeyAscii);
    void grdEventLIST_MouseDown(int Button, int Shift, int X, int Y);
    void grdEventLIST_MouseMove(int Button, int Shift, int X, int Y);
    void grdEventLIST_MouseUp(int Button, int Shift, int X, int Y);
    void grdEventLIST_SelChange();
    void EventLIST_Click();
    void EventLIST_KeyDown(int& KeyCode, int Shift);
    void EventLIST_LostFocus();
    // Keyboard use of the code list: the first letters typed pick a code; F4 opens the list.
    bool pickCodeByLetter(int ch);
    void openCodeList();
    // The date of the edited row when no calendar has it: message, the Date column current.
    bool refuseRowDate();

    // The event line and the grid row.
    void EventRecToLine(std::string& line);
    void LookupEventDesc(std::string& line);
    void GridRowToLine(std::string& line);
    void LineToGridRow(std::string& line, int firstCol);
    void RestoreGridRow(std::string& line);
    // Modes.
    void BeginEventEdit();
    void EndEventEdit();
    void CancelEventEdit();
    void ShowEventComments();
    void HighlightEventRow();
    void ReportEventError();
    // Storage.
    bool EventLineToRec(std::string& line, int row);
    void SaveEvent();
    void AddEventRow();
    void DeleteEvent();
    void MoveEventUp();
    void MoveEventDown();
    void RemoveEventRow();
    void GrowEventRows(int n);

    // Helpers.
    void layOut();
    void selectCells(int row0, int col0, int row1, int col1);
    void listToFront(bool front);
    void keepRowShown(int row);
    void numberRows(int from);
    void swapRows(int a, int b);
    void damagedChain(int rec);
    void operationFailed();
    static int rowEntry(const std::vector<int>& v, int row);
    int recordOf(int row) const { return rowEntry(recNo_, row); }

    int ownerKind_ = 0, ownerNo_ = 0;
    int eventsTable_ = 0;
    std::vector<std::string> eventEntries_;
    int count_ = 0;
    int curRow_ = 0, curCol_ = 1;
    int rowIdx_ = 0;
    int curRec_ = 0;
    int capacity_ = 0;
    std::vector<int> recNo_, comHead_, edited_, longPlace_;
    std::vector<int> caret_ = std::vector<int>(8, 0);
    std::string work_, saved_, blank_, addRow_;
    bool editing_ = false, operation_ = false, adding_ = false, comments_ = false;
    bool keepCol_ = false;
    std::string typedCode_; // the first letters of a code typed since the column was entered
    int selRow0_ = 1, selRow1_ = 1, selCol0_ = 1, selCol1_ = 7;
};

} // namespace forms

extern FormRef<forms::frmQRKWEvnt> frmQRKWEvnt;

} // namespace kv
