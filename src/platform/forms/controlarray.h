// A control array: controls of one kind sharing a name and handlers, told apart by their
// index (`cmdButton(0)` to `cmdButton(5)`, or menu items 10, 20, 30). The array's handlers
// take the index first; elements can be loaded and unloaded while the form runs.
#pragma once

#include "platform/errors.h"
#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

namespace kv {

template <class T, class... Extra> class ControlArray {
  public:
    // Elements 0 to count-1.
    ControlArray(Form& f, std::string name, int count, Extra... extra)
        : form_(f), name_(std::move(name)), extra_(extra...) {
        for (int i = 0; i < count; ++i)
            make(i);
    }
    // Elements with the given indexes.
    ControlArray(Form& f, std::string name, std::initializer_list<int> indexes, Extra... extra)
        : form_(f), name_(std::move(name)), extra_(extra...) {
        for (int i : indexes)
            make(i);
    }

    // The element; error 340 when the array has no element with this index.
    T& operator[](int index) const {
        auto it = items_.find(index);
        if (it == items_.end()) throw RunError(340, "control array element does not exist");
        return *it->second;
    }
    T& operator()(int index) const { return (*this)[index]; }
    bool has(int index) const { return items_.count(index) != 0; }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    const std::string& Name() const { return name_; }
    template <class F> void forEach(F f) const {
        for (auto& [i, c] : items_)
            f(*c);
    }

    // Loads a new element with the design of the lowest one, hidden (error 360 when the
    // index is taken).
    T& load(int index) {
        if (has(index)) throw RunError(360, "control array element already loaded");
        const T* first = items_.empty() ? nullptr : items_.begin()->second.get();
        T& c = make(index);
        if (first) {
            c.copyFrom(*first);
            if constexpr (std::is_same_v<T, Menu>)
                c.setVisible(first->Visible());
            else
                c.setVisible(false);
        }
        if (form_.Loaded()) formsBackend().controlAdded(c);
        return c;
    }
    void unload(int index) {
        auto it = items_.find(index);
        if (it == items_.end()) throw RunError(340, "control array element does not exist");
        if (form_.ActiveControl() == it->second.get()) form_.focusTo(nullptr);
        if (form_.Loaded()) formsBackend().controlRemoved(*it->second);
        items_.erase(it);
    }

    // Handlers of every element, present and future; each gets the element's index.
    std::function<void(int)> onClick, onDblClick, onChange, onGotFocus, onLostFocus;
    std::function<void(int, int&, int)> onKeyDown, onKeyUp;
    std::function<void(int, int&)> onKeyPress;
    std::function<void(int, int, int, int, int)> onMouseDown, onMouseMove, onMouseUp;

  private:
    T& make(int index) {
        auto c = std::apply(
            [&](Extra... e) { return std::make_unique<T>(form_, name_, index, e...); }, extra_);
        T& r = *c;
        r.onClick = [this, index] {
            if (onClick) onClick(index);
        };
        r.onDblClick = [this, index] {
            if (onDblClick) onDblClick(index);
        };
        r.onChange = [this, index] {
            if (onChange) onChange(index);
        };
        r.onGotFocus = [this, index] {
            if (onGotFocus) onGotFocus(index);
        };
        r.onLostFocus = [this, index] {
            if (onLostFocus) onLostFocus(index);
        };
        r.onKeyDown = [this, index](int& k, int s) {
            if (onKeyDown) onKeyDown(index, k, s);
        };
        r.onKeyUp = [this, index](int& k, int s) {
            if (onKeyUp) onKeyUp(index, k, s);
        };
        r.onKeyPress = [this, index](int& k) {
            if (onKeyPress) onKeyPress(index, k);
        };
        r.onMouseDown = [this, index](int b, int s, int x, int y) {
            if (onMouseDown) onMouseDown(index, b, s, x, y);
        };
        r.onMouseMove = [this, index](int b, int s, int x, int y) {
            if (onMouseMove) onMouseMove(index, b, s, x, y);
        };
        r.onMouseUp = [this, index](int b, int s, int x, int y) {
            if (onMouseUp) onMouseUp(index, b, s, x, y);
        };
        items_[index] = std::move(c);
        return r;
    }

    Form& form_;
    std::string name_;
    std::tuple<Extra...> extra_;
    std::map<int, std::unique_ptr<T>> items_;
};

// Menu items in an array share their parent menu.
using MenuArray = ControlArray<Menu, Menu*>;

} // namespace kv
