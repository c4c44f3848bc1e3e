// The horizontal and vertical scroll bars of the classic forms runtime: a value between Min
// and Max moved by the arrows (SmallChange), the trough (LargeChange) and the thumb, with a
// Change event for every new value. Code sets Value within the range (error 380 outside);
// a narrowed range brings the value into it.
#pragma once

#include "platform/forms/control.h"

namespace kv {

class ScrollBar : public Control {
  public:
    // A horizontal bar (HScrollBar) or a vertical one (VScrollBar).
    ScrollBar(Form& f, std::string name, bool horizontal = true, int index = -1);

    bool Horizontal() const { return horizontal_; }
    int Min() const { return min_; }
    void setMin(int v);
    int Max() const { return max_; }
    void setMax(int v);
    int Value() const { return value_; }
    // A different value fires Change; error 380 outside Min..Max.
    void setValue(int v);
    int SmallChange() const { return smallChange_; }
    void setSmallChange(int v);
    int LargeChange() const { return largeChange_; }
    void setLargeChange(int v);

    // The user moved the bar to this value (brought into the range), as the arrows, the
    // trough and the thumb do.
    void userScrolled(int value);

    // Arrow and page keys move the value while the bar has the focus.
    void defaultKeyDown(int keyCode, int shift) override;
    void copyFrom(const Control& other) override;

  private:
    int clamp(int v) const;
    void rangeChanged();

    bool horizontal_;
    int min_ = 0, max_ = 32767, value_ = 0, smallChange_ = 1, largeChange_ = 1;
};

} // namespace kv
