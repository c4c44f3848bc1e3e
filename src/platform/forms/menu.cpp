// Menu items and their place under their parent.
#include "platform/forms/menu.h"

#include "platform/forms/form.h"

#include <algorithm>

namespace kv {

Menu::Menu(Form& f, std::string name, Menu* parent, int index)
    : Control(&f, ControlKind::Menu, std::move(name), index), parent_(parent) {
    if (parent_) parent_->items_.push_back(this);
}

Menu::~Menu() {
    if (parent_) std::erase(parent_->items_, this);
    for (Menu* m : items_)
        m->parent_ = nullptr;
}

void Menu::setChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    changed(Prop::Value);
}

bool Menu::available() const {
    for (const Menu* m = this; m; m = m->parent_)
        if (!m->Enabled() || !m->Visible()) return false;
    return form().Enabled();
}

void Menu::copyFrom(const Control& other) {
    Control::copyFrom(other);
    checked_ = static_cast<const Menu&>(other).checked_;
    // An element loaded into a menu array goes after the array's last element, not at the
    // end of the menu.
    if (!parent_) return;
    auto& list = parent_->items_;
    std::erase(list, this);
    auto last =
        std::find_if(list.rbegin(), list.rend(), [&](Menu* m) { return m->Name() == Name(); });
    list.insert(last == list.rend() ? list.end() : last.base(), this);
}

} // namespace kv
