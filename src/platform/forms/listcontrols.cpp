// Lists of combo boxes and list boxes: entries with item data, sorted insertion in the
// order a reader expects (accents and case folded, hyphens and apostrophes ignored, as the
// classic list boxes did), keyboard movement and the selected entry.
#include "platform/forms/listcontrols.h"

#include "platform/forms/backend.h"

#include "platform/errors.h"
#include "platform/forms/form.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

namespace {

// Windows-1252 letter folded to its base capital ("É" to "E", "æ" to "AE").
std::string foldChar(unsigned char c) {
    static const char* const high[] = {
        // 0xC0 - 0xFF
        "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
        "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "SS",
        "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
        "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "Y"};
    if (c >= 0xC0) {
        std::string s = high[c - 0xC0];
        if (!s.empty()) return s;
        return std::string(1, static_cast<char>(c));
    }
    switch (c) {
    case 0x8A:
    case 0x9A:
        return "S";
    case 0x8C:
    case 0x9C:
        return "OE";
    case 0x8E:
    case 0x9E:
        return "Z";
    case 0x9F:
        return "Y";
    case '-':
    case '\'':
        return "";
    default:
        break;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    return std::string(1, static_cast<char>(c));
}

std::string sortKey(const std::string& s) {
    std::string k;
    for (unsigned char c : s)
        k += foldChar(c);
    return k;
}

// The list order: folded text first, then the case-folded bytes, then the bytes.
bool listBefore(const std::string& a, const std::string& b) {
    std::string ka = sortKey(a), kb = sortKey(b);
    if (ka != kb)
        return std::lexicographical_compare(
            ka.begin(), ka.end(), kb.begin(), kb.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    std::string ua = ucase(a), ub = ucase(b);
    if (ua != ub) return ua < ub;
    return a < b;
}

} // namespace

ListControl::ListControl(Form& f, ControlKind kind, std::string name, int index)
    : Control(&f, kind, std::move(name), index) {}

void ListControl::notify(ListChange what, int index) {
    if (form().Loaded()) formsBackend().listChanged(*this, what, index);
}

void ListControl::checkIndex(int i) const {
    if (i < 0 || i >= ListCount()) throw RunError(381, "invalid property array index");
}

std::string ListControl::List(int i) const {
    if (i < 0 || i >= ListCount()) return "";
    return items_[static_cast<size_t>(i)];
}

void ListControl::setList(int i, const std::string& v) {
    checkIndex(i);
    items_[static_cast<size_t>(i)] = v;
    notify(ListChange::Replaced, i);
}

void ListControl::setListIndex(int i) {
    if (i < -1 || i >= ListCount()) throw RunError(380, "invalid property value");
    if (i == listIndex_) return;
    listIndex_ = i;
    selectionMoved();
    changed(Prop::ListIndex);
    raise(onClick);
}

long ListControl::ItemData(int i) const {
    checkIndex(i);
    return data_[static_cast<size_t>(i)];
}

void ListControl::setItemData(int i, long v) {
    checkIndex(i);
    data_[static_cast<size_t>(i)] = v;
}

void ListControl::AddItem(const std::string& item, int index) {
    if (index < -1 || index > ListCount()) throw RunError(5, "invalid procedure call");
    size_t at;
    if (index >= 0)
        at = static_cast<size_t>(index);
    else if (sorted_)
        at = static_cast<size_t>(std::upper_bound(items_.begin(), items_.end(), item, listBefore) -
                                 items_.begin());
    else
        at = items_.size();
    items_.insert(items_.begin() + static_cast<long>(at), item);
    data_.insert(data_.begin() + static_cast<long>(at), 0);
    selected_.insert(selected_.begin() + static_cast<long>(at), 0);
    newIndex_ = static_cast<int>(at);
    notify(ListChange::Inserted, newIndex_);
    if (listIndex_ >= newIndex_) {
        ++listIndex_;
        changed(Prop::ListIndex);
    }
}

void ListControl::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) throw RunError(5, "invalid procedure call");
    items_.erase(items_.begin() + index);
    data_.erase(data_.begin() + index);
    selected_.erase(selected_.begin() + index);
    notify(ListChange::Removed, index);
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    else
        return;
    changed(Prop::ListIndex);
}

void ListControl::Clear() {
    items_.clear();
    data_.clear();
    selected_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    notify(ListChange::Cleared, -1);
    changed(Prop::ListIndex);
}

void ListControl::setTopIndex(int v) {
    topIndex_ = std::clamp(v, 0, std::max(0, ListCount() - 1));
    changed(Prop::ListIndex);
}

int ListControl::findExact(const std::string& text) const {
    std::string u = ucase(text);
    for (size_t i = 0; i < items_.size(); ++i)
        if (ucase(items_[i]) == u) return static_cast<int>(i);
    return -1;
}

void ListControl::defaultKeyDown(int keyCode, int shift) {
    const int n = ListCount();
    if (n == 0) return;
    const int page = std::max(1, Height() / 195 - 1);
    int i = listIndex_;
    switch (keyCode) {
    case vbKeyUp:
        i = std::max(0, i - 1);
        break;
    case vbKeyDown:
        i = std::min(n - 1, i + 1);
        break;
    case vbKeyHome:
        i = 0;
        break;
    case vbKeyEnd:
        i = n - 1;
        break;
    case vbKeyPageUp:
        i = std::max(0, i - page);
        break;
    case vbKeyPageDown:
        i = std::min(n - 1, std::max(0, i) + page);
        break;
    default:
        return;
    }
    setListIndex(i);
}

void ListControl::defaultKeyPress(int keyAscii) {
    const int n = ListCount();
    if (n == 0 || keyAscii < 33 || keyAscii > 255) return;
    char want = ucaseChar(static_cast<char>(keyAscii));
    for (int step = 1; step <= n; ++step) {
        int i = (std::max(listIndex_, -1) + step) % n;
        const std::string& s = items_[static_cast<size_t>(i)];
        if (!s.empty() && ucaseChar(s[0]) == want) {
            setListIndex(i);
            return;
        }
    }
}

void ListControl::copyFrom(const Control& other) {
    Control::copyFrom(other);
    sorted_ = static_cast<const ListControl&>(other).sorted_;
}

// ---- combo box ----

ComboBox::ComboBox(Form& f, std::string name, int index)
    : ListControl(f, ControlKind::ComboBox, std::move(name), index) {}

void ComboBox::setStyle(int v) {
    if (v < vbComboDropDown || v > vbComboDropDownList)
        throw RunError(380, "invalid property value");
    style_ = v;
    changed(Prop::Style);
}

std::string ComboBox::Text() const {
    return style_ == vbComboDropDownList ? List(listIndex_) : edit_.text();
}

void ComboBox::setText(const std::string& v) {
    if (style_ == vbComboDropDownList) {
        int i = findExact(v);
        if (i < 0) throw RunError(383, "'Text' property is read-only");
        setListIndex(i);
        return;
    }
    if (!edit_.setText(v)) return;
    listIndex_ = findExact(v);
    changed(Prop::Text);
    raise(onChange);
}

void ComboBox::setSelStart(int v) {
    if (v < 0) throw RunError(380, "invalid property value");
    edit_.setSelStart(v);
    changed(Prop::Selection);
}

void ComboBox::setSelLength(int v) {
    if (v < 0) throw RunError(380, "invalid property value");
    edit_.setSelLength(v);
    changed(Prop::Selection);
}

void ComboBox::setSelText(const std::string& v) {
    if (style_ == vbComboDropDownList || !edit_.replaceSel(v, 0)) return;
    changed(Prop::Text);
    raise(onChange);
}

void ComboBox::dropDown() {
    if (style_ == vbComboSimple) return;
    dropped_ = true;
    if (live()) formsBackend().dropDown(*this);
}

void ComboBox::setListIndex(int i) {
    if (i < -1 || i >= ListCount()) throw RunError(380, "invalid property value");
    dropped_ = false;
    if (i == listIndex_) return;
    listIndex_ = i;
    if (style_ != vbComboDropDownList) {
        edit_.setText(List(i));
        edit_.setSelStart(0);
        edit_.setSelLength(static_cast<int>(List(i).size()));
    }
    changed(Prop::ListIndex);
    raise(onClick);
}

void ComboBox::defaultKeyDown(int keyCode, int shift) {
    switch (keyCode) {
    case vbKeyUp:
    case vbKeyDown:
    case vbKeyPageUp:
    case vbKeyPageDown:
        ListControl::defaultKeyDown(keyCode, shift);
        return;
    case vbKeyHome:
    case vbKeyEnd:
        if (style_ == vbComboDropDownList) {
            ListControl::defaultKeyDown(keyCode, shift);
            return;
        }
        break;
    default:
        break;
    }
    if (style_ == vbComboDropDownList) return;
    if (edit_.editKey(keyCode, shift, locked_)) {
        listIndex_ = findExact(edit_.text());
        changed(Prop::Text);
        raise(onChange);
    } else {
        changed(Prop::Selection);
    }
}

void ComboBox::defaultKeyPress(int keyAscii) {
    if (style_ == vbComboDropDownList) {
        ListControl::defaultKeyPress(keyAscii);
        return;
    }
    if (edit_.typeChar(keyAscii, locked_, false, maxLength_)) {
        listIndex_ = findExact(edit_.text());
        changed(Prop::Text);
        raise(onChange);
    }
}

void ComboBox::userEdited(const std::string& text, int selStart, int selLength) {
    bool differs = edit_.setText(text);
    edit_.setSelStart(selStart);
    edit_.setSelLength(selLength);
    if (!differs) return;
    listIndex_ = findExact(text);
    raise(onChange);
}

void ComboBox::copyFrom(const Control& other) {
    ListControl::copyFrom(other);
    auto& o = static_cast<const ComboBox&>(other);
    style_ = o.style_;
    maxLength_ = o.maxLength_;
    locked_ = o.locked_;
}

// ---- list box ----

ListBox::ListBox(Form& f, std::string name, int index)
    : ListControl(f, ControlKind::ListBox, std::move(name), index) {}

bool ListBox::Selected(int i) const {
    checkIndex(i);
    return multiSelect_ == 0 ? i == listIndex_ : selected_[static_cast<size_t>(i)] != 0;
}

void ListBox::setSelected(int i, bool v) {
    checkIndex(i);
    if (multiSelect_ == 0) {
        if (v)
            setListIndex(i);
        else if (listIndex_ == i) {
            listIndex_ = -1;
            changed(Prop::ListIndex);
        }
        return;
    }
    if ((selected_[static_cast<size_t>(i)] != 0) == v && listIndex_ == i) return;
    selected_[static_cast<size_t>(i)] = v ? 1 : 0;
    listIndex_ = i;
    changed(Prop::ListIndex);
    raise(onClick);
}

int ListBox::SelCount() const {
    if (multiSelect_ == 0) return listIndex_ >= 0 ? 1 : 0;
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), 1));
}

void ListBox::selectionMoved() {
    if (multiSelect_ != 0 && listIndex_ >= 0) {
        if (multiSelect_ == 2) std::fill(selected_.begin(), selected_.end(), 0);
        selected_[static_cast<size_t>(listIndex_)] = 1;
    }
}

void ListBox::copyFrom(const Control& other) {
    ListControl::copyFrom(other);
    multiSelect_ = static_cast<const ListBox&>(other).multiSelect_;
}

} // namespace kv
