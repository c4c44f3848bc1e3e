// User input turned into the events of the classic forms runtime.
#include "platform/forms/input.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/listcontrols.h"
#include "platform/forms/menu.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textbox.h"

namespace kv::input {

using formsys::DispatchScope;

namespace {

// The control that took the last space press, so that only its release acts.
Control* spaceDownOn = nullptr;

Control* focused(Form& f) {
    Control* c = f.ActiveControl();
    return c && c->focusable() ? c : nullptr;
}

constexpr int CtrlOrAlt = vbCtrlMask | vbAltMask;

void toForm(const Control& c, int& x, int& y) {
    x += c.absLeft();
    y += c.absTop();
}

void fromForm(const Control& c, int& x, int& y) {
    x -= c.absLeft();
    y -= c.absTop();
}

// A disabled control passes the mouse to its container, and so on up to the form.
Control* receiver(Control& target) {
    Control* r = &target;
    while (r->kind() != ControlKind::Form && !(r->effectiveEnabled() && r->effectiveVisible()))
        r = r->Container() ? static_cast<Control*>(r->Container()) : &r->form();
    return r;
}

bool inside(const Control& c, int x, int y) {
    int w = c.Width(), h = c.Height();
    if (c.kind() == ControlKind::Form) {
        auto& f = static_cast<const Form&>(c);
        w = f.ScaleWidth();
        h = f.ScaleHeight();
    }
    return x >= 0 && y >= 0 && x < w && y < h;
}

} // namespace

void keyDown(Form& f, int keyCode, int shift) {
    DispatchScope scope;
    if (formsys::inputHeld() && !f.TakesInputWhileBusy()) {
        if (keyCode == vbKeyEscape && f.Loaded() && f.Visible()) formsys::noteEscape();
        return;
    }
    f.swallowPress = false;
    if (!formsys::acceptsInput(f)) return;
    Control* c = focused(f);
    // Tab moves the focus; with no other control to take it, the control gets the key.
    if (keyCode == vbKeyTab && !(shift & CtrlOrAlt) && !(c && c->takesTab()) &&
        (f.focusNext(!(shift & vbShiftMask)) || !c)) {
        f.swallowPress = true;
        return;
    }
    if (keyCode == vbKeyReturn && !(shift & CtrlOrAlt)) {
        CommandButton* b = nullptr;
        if (c && c->kind() == ControlKind::CommandButton)
            b = static_cast<CommandButton*>(c);
        else if (CommandButton* d = f.defaultButton(); d && d->focusable())
            b = d;
        if (b) {
            f.swallowPress = true;
            b->press();
            return;
        }
    }
    if (keyCode == vbKeyEscape && !(shift & CtrlOrAlt)) {
        if (CommandButton* b = f.cancelButton(); b && b->focusable()) {
            f.swallowPress = true;
            b->press();
            return;
        }
    }
    int code = keyCode;
    if (f.KeyPreview() || !c) {
        f.raise(f.onKeyDown, code, shift);
        if (code == 0 || !c || !f.live()) return;
    }
    c->raise(c->onKeyDown, code, shift);
    if (code == 0 || !f.live()) return;
    if (code == vbKeySpace) spaceDownOn = c;
    c->defaultKeyDown(code, shift);
}

void keyPress(Form& f, int keyAscii) {
    DispatchScope scope;
    if (!formsys::acceptsInput(f)) return;
    if (f.swallowPress) {
        f.swallowPress = false;
        return;
    }
    Control* c = focused(f);
    int k = keyAscii;
    if (f.KeyPreview() || !c) {
        f.raise(f.onKeyPress, k);
        if (k == 0 || !c || !f.live()) return;
    }
    c->raise(c->onKeyPress, k);
    if (k == 0 || !f.live()) return;
    c->defaultKeyPress(k);
}

void keyUp(Form& f, int keyCode, int shift) {
    DispatchScope scope;
    if (!formsys::acceptsInput(f)) return;
    Control* c = focused(f);
    int code = keyCode;
    if (f.KeyPreview() || !c) {
        f.raise(f.onKeyUp, code, shift);
        if (code == 0 || !c || !f.live()) return;
    }
    c->raise(c->onKeyUp, code, shift);
    if (code == 0 || !f.live()) return;
    if (code == vbKeySpace) {
        // A button clicks on the release of a space that was pressed on it: the release of a
        // space that answered a message in another window clicks nothing.
        const bool pressedHere = spaceDownOn == c;
        spaceDownOn = nullptr;
        if (!pressedHere) return;
    }
    c->defaultKeyUp(code, shift);
}

void mouseDown(Control& target, int button, int shift, int x, int y) {
    DispatchScope scope;
    Form& f = target.form();
    if (!formsys::acceptsInput(f)) return;
    toForm(target, x, y);
    Control* r = receiver(target);
    formsys::setMouseCapture(r);
    if (r->kind() != ControlKind::Form && r->focusable() && button == vbLeftButton) {
        f.focusTo(r);
        // The control that had the focus kept it (its LostFocus refused what it holds): the
        // press goes no further, so a button pressed so does not click.
        if (f.live() && f.ActiveControl() != r) {
            formsys::setMouseCapture(nullptr);
            return;
        }
    }
    if (!f.live()) return;
    fromForm(*r, x, y);
    if (r->live()) r->beforeMouseDown(button, shift, x, y);
    if (!f.live()) return;
    r->raise(r->onMouseDown, button, shift, x, y);
}

void mouseMove(Control& target, int button, int shift, int x, int y) {
    DispatchScope scope;
    Form& f = target.form();
    if (!formsys::acceptsInput(f)) return;
    toForm(target, x, y);
    Control* r = formsys::mouseCapture();
    if (!r || &r->form() != &f) r = receiver(target);
    fromForm(*r, x, y);
    if (r->live()) r->beforeMouseMove(button, shift, x, y);
    if (!f.live()) return;
    r->raise(r->onMouseMove, button, shift, x, y);
}

void mouseUp(Control& target, int button, int shift, int x, int y) {
    DispatchScope scope;
    Form& f = target.form();
    Control* down = formsys::mouseCapture();
    formsys::setMouseCapture(nullptr);
    if (!formsys::acceptsInput(f)) return;
    toForm(target, x, y);
    Control* r = down && &down->form() == &f ? down : receiver(target);
    fromForm(*r, x, y);
    r->raise(r->onMouseUp, button, shift, x, y);
    if (!f.live() || r != down || button != vbLeftButton || !inside(*r, x, y)) return;
    if (r->kind() == ControlKind::Form || r->effectiveEnabled()) r->defaultMouseClick();
}

void dblClick(Control& target) {
    DispatchScope scope;
    Form& f = target.form();
    if (!formsys::acceptsInput(f)) return;
    Control* r = receiver(target);
    r->raise(r->onDblClick);
    if (f.live()) r->defaultDblClick();
}

void pick(ListControl& list, int index) {
    DispatchScope scope;
    Form& f = list.form();
    if (!formsys::acceptsInput(f) || !list.effectiveEnabled()) return;
    if (list.focusable() && f.ActiveControl() != &list) f.focusTo(&list);
    if (!f.live()) return;
    // Choosing the entry a drop-down list already shows clicks it again.
    const bool again = index == list.ListIndex() && list.kind() == ControlKind::ComboBox &&
                       static_cast<ComboBox&>(list).Style() == vbComboDropDownList;
    list.setListIndex(index);
    if (again && f.live()) list.raise(list.onClick);
}

void clickAgain(ListControl& list) {
    DispatchScope scope;
    Form& f = list.form();
    if (!formsys::acceptsInput(f) || !list.effectiveEnabled() || list.ListIndex() < 0) return;
    list.raise(list.onClick);
}

void edited(Control& c, const std::string& text, int selStart, int selLength) {
    DispatchScope scope;
    if (!formsys::acceptsInput(c.form())) return;
    if (c.kind() == ControlKind::TextBox)
        static_cast<TextBox&>(c).userEdited(text, selStart, selLength);
    else if (c.kind() == ControlKind::ComboBox)
        static_cast<ComboBox&>(c).userEdited(text, selStart, selLength);
}

void focus(Control& c) {
    DispatchScope scope;
    if (!formsys::acceptsInput(c.form()) || !c.focusable()) return;
    c.form().focusTo(&c);
}

void menuOpened(Menu& m) {
    DispatchScope scope;
    if (!formsys::acceptsInput(m.form()) || !m.available()) return;
    m.raise(m.onClick);
}

void menuChosen(Menu& m) {
    DispatchScope scope;
    if (!formsys::acceptsInput(m.form()) || !m.available() || m.isSeparator()) return;
    m.raise(m.onClick);
}

void closeBox(Form& f) {
    DispatchScope scope;
    if (!formsys::acceptsInput(f) || !f.ControlBox()) return;
    f.unloadWith(vbFormControlMenu);
}

void activated(Form& f) {
    DispatchScope scope;
    if (!formsys::acceptsInput(f)) return;
    formsys::setActiveForm(&f);
}

void moved(Form& f, int left, int top) {
    DispatchScope scope;
    if (!f.Loaded()) return;
    f.setLeft(left);
    f.setTop(top);
}

void resized(Form& f, int width, int height) {
    DispatchScope scope;
    if (!f.Loaded()) return;
    f.sizeFromUser(width, height);
}

void windowState(Form& f, int state) {
    DispatchScope scope;
    if (!f.Loaded()) return;
    f.setWindowState(state);
}

} // namespace kv::input
