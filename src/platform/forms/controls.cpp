// Labels, frames, lines, command buttons, check boxes and option buttons.
#include "platform/forms/controls.h"

#include "platform/errors.h"
#include "platform/forms/form.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

Label::Label(Form& f, std::string name, int index)
    : Control(&f, ControlKind::Label, std::move(name), index) {
    setBackColor(vbButtonFace);
}

void Label::setAutoSize(bool v) {
    autoSize_ = v;
    changed(Prop::Style);
}
void Label::setWordWrap(bool v) {
    wordWrap_ = v;
    changed(Prop::Style);
}
void Label::setBackStyle(int v) {
    backStyle_ = v;
    changed(Prop::Colors);
}

Frame::Frame(Form& f, std::string name, int index)
    : Control(&f, ControlKind::Frame, std::move(name), index) {
    setBorderStyle(1); // a frame has its border unless a form takes it away
}

Line::Line(Form& f, std::string name, int index)
    : Control(&f, ControlKind::Line, std::move(name), index) {}

void Line::setPoints(int x1, int y1, int x2, int y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    Move(std::min(x1, x2), std::min(y1, y2), std::max(TwipsPerPixel, std::abs(x2 - x1)),
         std::max(TwipsPerPixel, std::abs(y2 - y1)));
}

// ---- command button ----

CommandButton::CommandButton(Form& f, std::string name, int index)
    : Control(&f, ControlKind::CommandButton, std::move(name), index) {}

void CommandButton::setDefault(bool v) {
    // One default button per form: the one that loses it is drawn plain again.
    if (v)
        for (Control* c : form().controls())
            if (c != this && c->kind() == ControlKind::CommandButton) {
                auto* b = static_cast<CommandButton*>(c);
                if (!b->default_) continue;
                b->default_ = false;
                b->changed(Prop::Style);
            }
    default_ = v;
    changed(Prop::Style);
}

void CommandButton::setCancel(bool v) {
    if (v)
        for (Control* c : form().controls())
            if (c != this && c->kind() == ControlKind::CommandButton)
                static_cast<CommandButton*>(c)->cancel_ = false;
    cancel_ = v;
}

void CommandButton::setValue(bool v) {
    if (v) raise(onClick);
}

void CommandButton::press() {
    if (focusable() && form().ActiveControl() != this) form().focusTo(this);
    raise(onClick);
}

void CommandButton::defaultMouseClick() {
    raise(onClick);
}

void CommandButton::defaultKeyUp(int keyCode, int shift) {
    if (keyCode == vbKeySpace) raise(onClick);
}

void CommandButton::copyFrom(const Control& other) {
    Control::copyFrom(other);
}

// ---- check box ----

CheckBox::CheckBox(Form& f, std::string name, int index)
    : Control(&f, ControlKind::CheckBox, std::move(name), index) {}

void CheckBox::setValue(int v) {
    if (v < vbUnchecked || v > vbGrayed) throw RunError(380, "invalid property value");
    if (v == value_) return;
    value_ = v;
    changed(Prop::Value);
    raise(onClick);
}

void CheckBox::defaultMouseClick() {
    setValue(value_ == vbChecked ? vbUnchecked : vbChecked);
}

void CheckBox::defaultKeyUp(int keyCode, int shift) {
    if (keyCode == vbKeySpace) defaultMouseClick();
}

void CheckBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
    value_ = static_cast<const CheckBox&>(other).value_;
}

// ---- option button ----

OptionButton::OptionButton(Form& f, std::string name, int index)
    : Control(&f, ControlKind::OptionButton, std::move(name), index) {}

void OptionButton::setValue(bool v) {
    if (v == value_) return;
    value_ = v;
    if (v)
        for (Control* c : form().controls())
            if (c != this && c->kind() == ControlKind::OptionButton &&
                c->Container() == Container()) {
                auto* o = static_cast<OptionButton*>(c);
                if (o->value_) {
                    o->value_ = false;
                    o->changed(Prop::Value);
                }
            }
    changed(Prop::Value);
    if (v) raise(onClick);
}

void OptionButton::defaultMouseClick() {
    setValue(true);
}

void OptionButton::defaultKeyUp(int keyCode, int shift) {
    if (keyCode == vbKeySpace) setValue(true);
}

} // namespace kv
