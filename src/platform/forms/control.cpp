// Common properties of controls, their container chain and the focus.
#include "platform/forms/control.h"

#include "platform/errors.h"
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace kv {

Control::Control(Form* form, ControlKind kind, std::string name, int index)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index) {
    if (kind == ControlKind::TextBox || kind == ControlKind::ComboBox ||
        kind == ControlKind::ListBox)
        backColor_ = vbWindowBackground;
    // The size a control has when first drawn on a form.
    if (kind != ControlKind::Form && kind != ControlKind::Menu) {
        width_ = 1215;
        height_ = kind == ControlKind::ComboBox  ? 315
                  : kind == ControlKind::ListBox ? 645
                  : kind == ControlKind::Frame   ? 1215
                                                 : 495;
    }
    if (kind != ControlKind::Form) form_->addControl(this);
}

Control::~Control() {
    if (kind_ != ControlKind::Form) form_->removeControl(this);
}

std::string Control::path() const {
    return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

bool Control::live() const {
    return form_->live_;
}

void Control::changed(Prop p) {
    if (form_->loaded_) formsBackend().changed(*this, p);
}

void Control::setContainer(Frame* frame) {
    if (frame == container_) return;
    container_ = frame;
    changed(Prop::Container);
    form_->checkFocus();
}

void Control::setLeft(int v) {
    if (v == left_) return;
    left_ = v;
    changed(Prop::Geometry);
}
void Control::setTop(int v) {
    if (v == top_) return;
    top_ = v;
    changed(Prop::Geometry);
}
void Control::setWidth(int v) {
    if (v < 0) throw RunError(380, "invalid property value");
    if (v == width_) return;
    width_ = v;
    changed(Prop::Geometry);
}
void Control::setHeight(int v) {
    if (v < 0) throw RunError(380, "invalid property value");
    if (v == height_) return;
    height_ = v;
    changed(Prop::Geometry);
}
void Control::Move(int left, int top) {
    setLeft(left);
    setTop(top);
}
void Control::Move(int left, int top, int width, int height) {
    setLeft(left);
    setTop(top);
    setWidth(width);
    setHeight(height);
}

void Control::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    changed(Prop::Enabled);
    form_->checkFocus();
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(Prop::Visible);
    form_->checkFocus();
}

void Control::setCaption(const std::string& v) {
    if (v == caption_) return;
    caption_ = v;
    changed(Prop::Caption);
}

void Control::setTabIndex(int v) {
    if (v < 0) throw RunError(380, "invalid property value");
    auto& list = form_->tabList_;
    std::erase(list, this);
    size_t at = std::min(static_cast<size_t>(v), list.size());
    list.insert(list.begin() + static_cast<long>(at), this);
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->tabIndex_ = static_cast<int>(i);
    changed(Prop::TabOrder);
}

void Control::setTabStop(bool v) {
    tabStop_ = v;
}

void Control::setFontName(const std::string& v) {
    if (v == fontName_) return;
    fontName_ = v;
    changed(Prop::Font);
}
void Control::setFontSize(double v) {
    if (v <= 0) throw RunError(380, "invalid property value");
    if (v == fontSize_) return;
    fontSize_ = v;
    changed(Prop::Font);
}
void Control::setFontBold(bool v) {
    if (v == fontBold_) return;
    fontBold_ = v;
    changed(Prop::Font);
}
void Control::setFontItalic(bool v) {
    if (v == fontItalic_) return;
    fontItalic_ = v;
    changed(Prop::Font);
}
void Control::setForeColor(long v) {
    if (v == foreColor_) return;
    foreColor_ = v;
    changed(Prop::Colors);
}
void Control::setBackColor(long v) {
    if (v == backColor_) return;
    backColor_ = v;
    changed(Prop::Colors);
}
void Control::setMousePointer(int v) {
    if (v == mousePointer_) return;
    mousePointer_ = v;
    changed(Prop::MousePointer);
}
void Control::setBorderStyle(int v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    changed(Prop::Style);
}
void Control::setAlignment(int v) {
    if (v < 0 || v > 2) throw RunError(380, "invalid property value");
    if (v == alignment_) return;
    alignment_ = v;
    changed(Prop::Style);
}

bool Control::canFocus() const {
    return true;
}

bool Control::effectiveEnabled() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->enabled_) return false;
    return form_->enabled_;
}

bool Control::effectiveVisible() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_) return false;
    return form_->visible_;
}

bool Control::focusable() const {
    return kind_ != ControlKind::Form && canFocus() && effectiveEnabled() && effectiveVisible();
}

int Control::absLeft() const {
    int x = 0;
    for (const Control* c = this; c && c->kind_ != ControlKind::Form; c = c->container_)
        x += c->left_;
    return x;
}

int Control::absTop() const {
    int y = 0;
    for (const Control* c = this; c && c->kind_ != ControlKind::Form; c = c->container_)
        y += c->top_;
    return y;
}

void Control::SetFocus() {
    if (kind_ == ControlKind::Form) {
        if (!form_->Loaded() || !form_->Visible() || !form_->Enabled())
            throw RunError(5, "invalid procedure call");
        formsys::setActiveForm(form_);
        return;
    }
    if (!focusable()) throw RunError(5, "invalid procedure call");
    form_->focusTo(this);
}

void Control::ZOrder(int position) {
    static long front = 0, back = 0;
    if (position != 0 && position != 1) throw RunError(5, "invalid procedure call");
    zPos_ = position == 0 ? ++front : --back;
    changed(Prop::ZOrder);
}

void Control::Refresh() {
    if (form_->loaded_) formsBackend().refresh(*this);
}

void Control::defaultMouseClick() {
    raise(onClick);
}

void Control::copyFrom(const Control& o) {
    setLeft(o.left_);
    setTop(o.top_);
    setWidth(o.width_);
    setHeight(o.height_);
    setEnabled(o.enabled_);
    setCaption(o.caption_);
    setTabStop(o.tabStop_);
    setFontName(o.fontName_);
    setFontSize(o.fontSize_);
    setFontBold(o.fontBold_);
    setFontItalic(o.fontItalic_);
    setForeColor(o.foreColor_);
    setBackColor(o.backColor_);
    setMousePointer(o.mousePointer_);
    setBorderStyle(o.borderStyle_);
    setAlignment(o.alignment_);
    setContainer(o.container_);
    tag_ = o.tag_;
}

} // namespace kv
