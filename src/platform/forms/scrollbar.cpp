// Scroll bars.
#include "platform/forms/scrollbar.h"

#include "platform/errors.h"

#include <algorithm>

namespace kv {

ScrollBar::ScrollBar(Form& f, std::string name, bool horizontal, int index)
    : Control(&f, ControlKind::ScrollBar, std::move(name), index), horizontal_(horizontal) {}

int ScrollBar::clamp(int v) const {
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    return std::clamp(v, lo, hi);
}

void ScrollBar::rangeChanged() {
    changed(Prop::Style);
    const int v = clamp(value_);
    if (v != value_) {
        value_ = v;
        changed(Prop::Value);
        raise(onChange);
    }
}

void ScrollBar::setMin(int v) {
    if (v < -32768 || v > 32767) throw RunError(380, "invalid property value");
    min_ = v;
    rangeChanged();
}

void ScrollBar::setMax(int v) {
    if (v < -32768 || v > 32767) throw RunError(380, "invalid property value");
    max_ = v;
    rangeChanged();
}

void ScrollBar::setValue(int v) {
    if (v != clamp(v)) throw RunError(380, "invalid property value");
    if (v == value_) return;
    value_ = v;
    changed(Prop::Value);
    raise(onChange);
}

void ScrollBar::setSmallChange(int v) {
    if (v < 1 || v > 32767) throw RunError(380, "invalid property value");
    smallChange_ = v;
    changed(Prop::Style);
}

void ScrollBar::setLargeChange(int v) {
    if (v < 1 || v > 32767) throw RunError(380, "invalid property value");
    largeChange_ = v;
    changed(Prop::Style);
}

void ScrollBar::userScrolled(int value) {
    setValue(clamp(value));
}

void ScrollBar::defaultKeyDown(int keyCode, int shift) {
    const int step = min_ <= max_ ? 1 : -1;
    switch (keyCode) {
    case vbKeyLeft:
    case vbKeyUp:
        userScrolled(value_ - step * smallChange_);
        break;
    case vbKeyRight:
    case vbKeyDown:
        userScrolled(value_ + step * smallChange_);
        break;
    case vbKeyPageUp:
        userScrolled(value_ - step * largeChange_);
        break;
    case vbKeyPageDown:
        userScrolled(value_ + step * largeChange_);
        break;
    case vbKeyHome:
        userScrolled(min_);
        break;
    case vbKeyEnd:
        userScrolled(max_);
        break;
    default:
        break;
    }
}

void ScrollBar::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != ControlKind::ScrollBar) return;
    auto& o = static_cast<const ScrollBar&>(other);
    horizontal_ = o.horizontal_;
    min_ = o.min_;
    max_ = o.max_;
    smallChange_ = o.smallChange_;
    largeChange_ = o.largeChange_;
}

} // namespace kv
