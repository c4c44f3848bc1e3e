// Text boxes and the editing they share with combo boxes: caret keys, Delete, Backspace,
// typed characters within MaxLength, and the selection.
#include "platform/forms/textbox.h"

#include "platform/errors.h"
#include "platform/forms/form.h"

namespace kv {

bool TextEdit::setText(const std::string& t) {
    if (t == text_) return false;
    text_ = t;
    anchor_ = caret_ = 0;
    return true;
}

bool TextEdit::replaceSel(const std::string& s, int maxLength) {
    int start = selStart(), len = selLength();
    std::string ins = s;
    if (maxLength > 0) {
        int room = maxLength - (length() - len);
        if (room < 0) room = 0;
        if (static_cast<int>(ins.size()) > room) ins.resize(static_cast<size_t>(room));
    }
    if (len == 0 && ins.empty()) return false;
    text_.replace(static_cast<size_t>(start), static_cast<size_t>(len), ins);
    anchor_ = caret_ = start + static_cast<int>(ins.size());
    return true;
}

void TextEdit::setSelStart(int v) {
    anchor_ = caret_ = std::clamp(v, 0, length());
}

void TextEdit::setSelLength(int v) {
    int start = selStart();
    anchor_ = start;
    caret_ = start + std::clamp(v, 0, length() - start);
}

bool TextEdit::editKey(int keyCode, int shift, bool locked) {
    const bool extend = (shift & vbShiftMask) != 0;
    auto moveTo = [&](int pos) {
        caret_ = std::clamp(pos, 0, length());
        if (!extend) anchor_ = caret_;
    };
    switch (keyCode) {
    case vbKeyLeft:
        if (!extend && selLength() > 0)
            moveTo(selStart());
        else
            moveTo(caret_ - 1);
        return false;
    case vbKeyRight:
        if (!extend && selLength() > 0)
            moveTo(selStart() + selLength());
        else
            moveTo(caret_ + 1);
        return false;
    case vbKeyHome:
        moveTo(0);
        return false;
    case vbKeyEnd:
        moveTo(length());
        return false;
    case vbKeyDelete:
        if (locked) return false;
        if (selLength() == 0) {
            if (caret_ >= length()) return false;
            caret_ = anchor_ + 1;
        }
        return replaceSel("", 0);
    default:
        return false;
    }
}

bool TextEdit::typeChar(int keyAscii, bool locked, bool multiLine, int maxLength) {
    if (locked) return false;
    if (keyAscii == vbKeyBack) {
        if (selLength() == 0) {
            if (caret_ == 0) return false;
            anchor_ = caret_ - 1;
        }
        return replaceSel("", 0);
    }
    if (keyAscii == vbKeyReturn) return multiLine && replaceSel("\r\n", maxLength);
    if (keyAscii < 32 || keyAscii > 255 || keyAscii == 127) return false;
    if (maxLength > 0 && length() - selLength() + 1 > maxLength) return false;
    return replaceSel(std::string(1, static_cast<char>(keyAscii)), 0);
}

TextBox::TextBox(Form& f, std::string name, int index)
    : Control(&f, ControlKind::TextBox, std::move(name), index) {
    setBorderStyle(1);
}

void TextBox::setText(const std::string& v) {
    if (!edit_.setText(v)) return;
    changed(Prop::Text);
    raise(onChange);
}

void TextBox::setSelStart(int v) {
    if (v < 0) throw RunError(380, "invalid property value");
    edit_.setSelStart(v);
    changed(Prop::Selection);
}

void TextBox::setSelLength(int v) {
    if (v < 0) throw RunError(380, "invalid property value");
    edit_.setSelLength(v);
    changed(Prop::Selection);
}

void TextBox::setSelText(const std::string& v) {
    if (!edit_.replaceSel(v, 0)) return;
    changed(Prop::Text);
    raise(onChange);
}

void TextBox::setMaxLength(int v) {
    if (v < 0) throw RunError(380, "invalid property value");
    maxLength_ = v;
}
void TextBox::setLocked(bool v) {
    locked_ = v;
    changed(Prop::Style);
}
void TextBox::setMultiLine(bool v) {
    multiLine_ = v;
    changed(Prop::Style);
}
void TextBox::setPasswordChar(char c) {
    passwordChar_ = c;
    changed(Prop::Style);
}

void TextBox::defaultKeyDown(int keyCode, int shift) {
    if (edit_.editKey(keyCode, shift, locked_)) {
        changed(Prop::Text);
        raise(onChange);
    } else {
        changed(Prop::Selection);
    }
}

void TextBox::defaultKeyPress(int keyAscii) {
    if (edit_.typeChar(keyAscii, locked_, multiLine_, maxLength_)) {
        changed(Prop::Text);
        raise(onChange);
    }
}

void TextBox::userEdited(const std::string& text, int selStart, int selLength) {
    bool differs = edit_.setText(text);
    edit_.setSelStart(selStart);
    edit_.setSelLength(selLength);
    if (differs) raise(onChange);
}

void TextBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
    auto& o = static_cast<const TextBox&>(other);
    maxLength_ = o.maxLength_;
    locked_ = o.locked_;
    multiLine_ = o.multiLine_;
    passwordChar_ = o.passwordChar_;
    edit_.setText(o.edit_.text());
}

} // namespace kv
