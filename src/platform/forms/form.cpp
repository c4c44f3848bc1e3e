// The form's life cycle (load, show, hide, unload), its focus and tab order, and its size
// with the window frame around the client area.
#include "platform/forms/form.h"

#include "platform/errors.h"
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/formref.h"
#include "platform/forms/menu.h"
#include "platform/forms/runtime.h"

#include <algorithm>

namespace kv {

namespace {
// Window frame sizes in twips, as the classic desktop drew them.
constexpr int CaptionTwips = 285;
constexpr int ToolCaptionTwips = 225;
constexpr int MenuBarTwips = 285;
constexpr int SizableBorderTwips = 60;
constexpr int FixedBorderTwips = 45;
} // namespace

Form::Form(std::string name) : Control(this, ControlKind::Form, std::move(name), -1) {
    visible_ = false;
    width_ = 4800;
    height_ = 3600;
    borderStyle_ = vbSizable;
}

Form::~Form() = default;

void Form::addControl(Control* c) {
    controls_.push_back(c);
    if (c->kind() != ControlKind::Menu) {
        c->tabIndex_ = static_cast<int>(tabList_.size());
        tabList_.push_back(c);
    }
}

void Form::removeControl(Control* c) {
    std::erase(controls_, c);
    auto it = std::find(tabList_.begin(), tabList_.end(), c);
    if (it != tabList_.end()) {
        it = tabList_.erase(it);
        for (; it != tabList_.end(); ++it)
            --(*it)->tabIndex_;
    }
    if (activeControl_ == c) activeControl_ = nullptr;
    if (formsys::mouseCapture() == c) formsys::setMouseCapture(nullptr);
}

Control* Form::control(const std::string& name, int index) const {
    for (Control* c : controls_)
        if (c->Name() == name && c->Index() == index) return c;
    return nullptr;
}

std::vector<Menu*> Form::topMenus() const {
    std::vector<Menu*> out;
    for (Control* c : controls_)
        if (c->kind() == ControlKind::Menu) {
            auto* m = static_cast<Menu*>(c);
            if (!m->parentMenu()) out.push_back(m);
        }
    return out;
}

bool Form::hasMenuBar() const {
    for (Menu* m : topMenus())
        if (m->Visible()) return true;
    return false;
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> out;
    for (Control* c : tabList_)
        if (c->focusable() && c->TabStop()) out.push_back(c);
    return out;
}

CommandButton* Form::defaultButton() const {
    for (Control* c : controls_)
        if (c->kind() == ControlKind::CommandButton && static_cast<CommandButton*>(c)->Default())
            return static_cast<CommandButton*>(c);
    return nullptr;
}

CommandButton* Form::cancelButton() const {
    for (Control* c : controls_)
        if (c->kind() == ControlKind::CommandButton && static_cast<CommandButton*>(c)->Cancel())
            return static_cast<CommandButton*>(c);
    return nullptr;
}

// ---- size and window properties ----

int Form::frameWidth() const {
    switch (borderStyle_) {
    case vbBSNone:
        return 0;
    case vbSizable:
    case vbSizableToolWindow:
        return 2 * SizableBorderTwips;
    default:
        return 2 * FixedBorderTwips;
    }
}

int Form::frameHeight() const {
    int h = frameWidth();
    if (borderStyle_ == vbFixedToolWindow || borderStyle_ == vbSizableToolWindow)
        h += ToolCaptionTwips;
    else if (borderStyle_ != vbBSNone)
        h += CaptionTwips;
    if (hasMenuBar()) h += MenuBarTwips;
    return h;
}

int Form::ScaleWidth() const {
    return std::max(0, width_ - frameWidth());
}
int Form::ScaleHeight() const {
    return std::max(0, height_ - frameHeight());
}

void Form::setClientSize(int width, int height) {
    setWidth(width + frameWidth());
    setHeight(height + frameHeight());
}

void Form::setWidth(int v) {
    int old = width_;
    Control::setWidth(v);
    if (width_ != old) raise(onResize);
}

void Form::setHeight(int v) {
    int old = height_;
    Control::setHeight(v);
    if (height_ != old) raise(onResize);
}

void Form::sizeFromUser(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    changed(Prop::Geometry);
    raise(onResize);
}

void Form::setControlBox(bool v) {
    controlBox_ = v;
    changed(Prop::Style);
}
void Form::setMinButton(bool v) {
    minButton_ = v;
    changed(Prop::Style);
}
void Form::setMaxButton(bool v) {
    maxButton_ = v;
    changed(Prop::Style);
}
void Form::setShowInTaskbar(bool v) {
    showInTaskbar_ = v;
    changed(Prop::Style);
}

void Form::setWindowState(int v) {
    if (v < vbNormal || v > vbMaximized) throw RunError(380, "invalid property value");
    if (v == windowState_) return;
    windowState_ = v;
    changed(Prop::Geometry);
    raise(onResize);
}

void Form::setVisible(bool v) {
    if (v)
        Show(0);
    else
        Hide();
}

// ---- life cycle ----

void Form::loadNow() {
    loaded_ = true;
    formsys::formLoaded(this);
    formsBackend().formLoaded(*this);
    live_ = true;
    raise(onLoad);
}

void Form::Show(int modal) {
    if (!loaded_) throw RunError(364, "form was unloaded");
    if (modal && visible_) throw RunError(400, "form already displayed; can't show modally");
    formsys::DispatchScope scope;
    if (modal) {
        modal_ = true;
        formsys::pushModal(this);
    }
    if (!visible_) {
        visible_ = true;
        formsBackend().formShown(*this);
        if (!shownOnce_) {
            shownOnce_ = true;
            raise(onResize);
        }
    }
    // A modeless form shown while a modal one waits does not take the input from it.
    if (loaded_ && visible_) {
        const auto& stack = formsys::modalStack();
        if (stack.empty() || stack.back() == this) formsys::setActiveForm(this);
    }
    if (modal && modal_ && loaded_) formsBackend().runModal(*this);
}

void Form::Hide() {
    if (!loaded_ || !visible_) return;
    formsys::DispatchScope scope;
    visible_ = false;
    if (modal_) {
        modal_ = false;
        formsys::popModal(this);
        formsBackend().endModal(*this);
    }
    formsBackend().formHidden(*this);
    if (formsys::activeForm() == this) formsys::setActiveForm(formsys::nextActiveForm(this));
}

bool Form::Unload() {
    return unloadWith(vbFormCode);
}

bool Form::unloadWith(int mode) {
    if (!loaded_) return true;
    if (unloading_) return true;
    formsys::DispatchScope scope;
    unloading_ = true;
    int cancel = 0;
    raise(onQueryUnload, cancel, mode);
    if (cancel == 0 && loaded_) raise(onUnload, cancel);
    unloading_ = false;
    if (!loaded_) return true;
    if (cancel != 0) return false;

    bool wasActive = formsys::activeForm() == this;
    live_ = false;
    loaded_ = false;
    visible_ = false;
    if (modal_) {
        modal_ = false;
        formsys::popModal(this);
        formsBackend().endModal(*this);
    }
    formsys::formGone(this);
    if (wasActive) formsys::setActiveForm(formsys::nextActiveForm(this));
    formsBackend().formUnloaded(*this);
    if (ref_) ref_->released(this);
    formsys::bury(this);
    return true;
}

void Form::discard() {
    if (!loaded_) return;
    live_ = false;
    loaded_ = false;
    visible_ = false;
    if (modal_) {
        modal_ = false;
        formsys::popModal(this);
        formsBackend().endModal(*this);
    }
    formsys::formGone(this);
    formsBackend().formUnloaded(*this);
    if (ref_) ref_->released(this);
    formsys::bury(this);
}

// ---- focus ----

bool Form::takesFocusItself() const {
    for (Control* c : tabList_)
        if (c->focusable()) return false;
    return true;
}

void Form::focusTo(Control* c) {
    if (c && &c->form() != this) {
        c->form().focusTo(c);
        return;
    }
    if (formsys::activeForm() != this) {
        activeControl_ = c;
        if (loaded_ && visible_) formsys::setActiveForm(this);
        return;
    }
    Control* old = activeControl_;
    if (old == c) return;
    activeControl_ = c;
    formsBackend().focusChanged(*this, c);
    if (old) old->raise(old->onLostFocus);
    if (activeControl_ != c) return; // LostFocus moved the focus on
    if (c) c->raise(c->onGotFocus);
}

bool Form::focusNext(bool forward) {
    if (tabList_.empty()) return false;
    const long n = static_cast<long>(tabList_.size());
    long at = -1;
    if (activeControl_) {
        auto it = std::find(tabList_.begin(), tabList_.end(), activeControl_);
        if (it != tabList_.end()) at = it - tabList_.begin();
    }
    for (long step = 1; step <= n; ++step) {
        long i = at < 0 ? (forward ? step - 1 : n - step)
                        : ((at + (forward ? step : -step)) % n + n) % n;
        Control* c = tabList_[static_cast<size_t>(i)];
        if (c->focusable() && c->TabStop()) {
            if (c == activeControl_) return false;
            focusTo(c);
            return true;
        }
    }
    return false;
}

void Form::checkFocus() {
    if (!activeControl_ || activeControl_->focusable()) return;
    Control* old = activeControl_;
    activeControl_ = nullptr;
    if (!loaded_) return;
    formsBackend().focusChanged(*this, nullptr);
    if (formsys::activeForm() == this) old->raise(old->onLostFocus);
}

void Form::deactivateNow() {
    if (activeControl_)
        activeControl_->raise(activeControl_->onLostFocus);
    else if (takesFocusItself())
        raise(onLostFocus);
    raise(onDeactivate);
}

void Form::activateNow() {
    raise(onActivate);
    if (formsys::activeForm() != this || !loaded_) return;
    if (!activeControl_ || !activeControl_->focusable()) {
        auto order = tabOrder();
        activeControl_ = nullptr;
        if (!order.empty())
            activeControl_ = order.front();
        else
            for (Control* c : tabList_)
                if (c->focusable()) {
                    activeControl_ = c;
                    break;
                }
    }
    formsBackend().focusChanged(*this, activeControl_);
    if (activeControl_)
        activeControl_->raise(activeControl_->onGotFocus);
    else
        raise(onGotFocus);
}

} // namespace kv
