// Menus: the items of a form's menu bar and their sub-menus, with captions, check marks,
// enabling and visibility. Choosing an item fires Click on each menu that opened on the
// way and then on the item itself.
#pragma once

#include "platform/forms/control.h"

#include <vector>

namespace kv {

class Menu : public Control {
  public:
    // A top-level menu (parent nullptr) or an item of the parent menu. A caption of "-" is
    // a separator.
    Menu(Form& f, std::string name, Menu* parent = nullptr, int index = -1);
    Menu(Form& f, std::string name, int index, Menu* parent)
        : Menu(f, std::move(name), parent, index) {}
    ~Menu() override;
    Menu* parentMenu() const { return parent_; }
    const std::vector<Menu*>& items() const { return items_; }
    bool Checked() const { return checked_; }
    void setChecked(bool v);
    bool isSeparator() const { return Caption() == "-"; }
    bool canFocus() const override { return false; }
    // Enabled and visible here and along the parent chain.
    bool available() const;
    void copyFrom(const Control& other) override;

  private:
    Menu* parent_;
    std::vector<Menu*> items_;
    bool checked_ = false;
};

} // namespace kv
