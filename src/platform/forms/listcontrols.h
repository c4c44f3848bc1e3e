// Combo boxes and list boxes: a list of texts with item data, an optional sorted order and
// a selected entry. Setting ListIndex fires Click, as a pick by the user does.
#pragma once

#include "platform/forms/backend.h"
#include "platform/forms/control.h"
#include "platform/forms/textbox.h"

#include <vector>

namespace kv {

class ListControl : public Control {
  public:
    ListControl(Form& f, ControlKind kind, std::string name, int index);

    int ListCount() const { return static_cast<int>(items_.size()); }
    // The entry's text; empty for an index outside the list.
    std::string List(int i) const;
    void setList(int i, const std::string& v);
    // -1 when nothing is selected. A different value fires Click; outside -1..ListCount-1
    // is error 380.
    int ListIndex() const { return listIndex_; }
    virtual void setListIndex(int i);
    long ItemData(int i) const;
    void setItemData(int i, long v);
    // Index of the entry AddItem put in last.
    int NewIndex() const { return newIndex_; }
    // Adds at the index, or at the end (in order when Sorted); error 5 for a bad index.
    void AddItem(const std::string& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    bool Sorted() const { return sorted_; }
    void setSorted(bool v) { sorted_ = v; }
    int TopIndex() const { return topIndex_; }
    void setTopIndex(int v);
    // First entry equal to the text, without regard to case; -1 when none.
    int findExact(const std::string& text) const;

    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;
    // A list clicks when its selection moves, not when the button comes up.
    void defaultMouseClick() override {}
    void copyFrom(const Control& other) override;

  protected:
    virtual void selectionMoved() {}
    void checkIndex(int i) const;
    void notify(ListChange what, int index);
    std::vector<std::string> items_;
    std::vector<long> data_;
    std::vector<char> selected_; // the marks of a multi-select list box
    int listIndex_ = -1, newIndex_ = -1, topIndex_ = 0;
    bool sorted_ = false;
};

class ComboBox : public ListControl {
  public:
    explicit ComboBox(Form& f, std::string name, int index = -1);
    // vbComboDropDown (0), vbComboSimple (1) or vbComboDropDownList (2).
    int Style() const { return style_; }
    void setStyle(int v);
    // The edit text; for a drop-down list the selected entry's text. Setting it on a
    // drop-down list selects the entry with that text (error 383 when there is none).
    std::string Text() const;
    void setText(const std::string& v);
    int SelStart() const { return edit_.selStart(); }
    void setSelStart(int v);
    int SelLength() const { return edit_.selLength(); }
    void setSelLength(int v);
    std::string SelText() const { return edit_.selText(); }
    void setSelText(const std::string& v);
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int v) { maxLength_ = v; }
    bool Locked() const { return locked_; }
    void setLocked(bool v) { locked_ = v; }

    // Opens the drop-down list, as F4 does on the box; open until an entry is chosen.
    void dropDown();
    bool DroppedDown() const { return dropped_; }

    void setListIndex(int i) override;
    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;
    void copyFrom(const Control& other) override;
    void userEdited(const std::string& text, int selStart, int selLength);

  private:
    TextEdit edit_;
    int style_ = vbComboDropDown, maxLength_ = 0;
    bool locked_ = false, dropped_ = false;
};

class ListBox : public ListControl {
  public:
    explicit ListBox(Form& f, std::string name, int index = -1);
    // The selected entry's text.
    std::string Text() const { return List(listIndex_); }
    // 0 one entry, 1 simple, 2 extended.
    int MultiSelect() const { return multiSelect_; }
    void setMultiSelect(int v) { multiSelect_ = v; }
    bool Selected(int i) const;
    void setSelected(int i, bool v);
    int SelCount() const;
    void copyFrom(const Control& other) override;

  protected:
    void selectionMoved() override;

  private:
    int multiSelect_ = 0;
};

} // namespace kv
