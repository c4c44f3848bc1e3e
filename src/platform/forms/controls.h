// The simple controls: labels, frames, lines, command buttons, check boxes and option buttons.
#pragma once

#include "platform/forms/control.h"

namespace kv {

class Label : public Control {
  public:
    explicit Label(Form& f, std::string name, int index = -1);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    // 0 transparent, 1 opaque.
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int v);
    // Bytes 176 to 223 of the caption are shown as the code page 437 box-drawing characters.
    bool BoxDrawing() const { return boxDrawing_; }
    void setBoxDrawing(bool v) {
        boxDrawing_ = v;
        changed(Prop::Caption);
    }
    bool canFocus() const override { return false; }

  private:
    bool autoSize_ = false, wordWrap_ = false, boxDrawing_ = false;
    int backStyle_ = 1;
};

// A frame groups controls: their positions are relative to it, they follow its Enabled and
// Visible, and option buttons in it form one group.
class Frame : public Control {
  public:
    explicit Frame(Form& f, std::string name, int index = -1);
    bool canFocus() const override { return false; }
};

// A line drawn between two points of its container; it takes neither the focus nor the mouse.
class Line : public Control {
  public:
    explicit Line(Form& f, std::string name, int index = -1);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    // The geometry becomes the box around the two points, one pixel wide at least.
    void setPoints(int x1, int y1, int x2, int y2);
    bool canFocus() const override { return false; }

  private:
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

class CommandButton : public Control {
  public:
    explicit CommandButton(Form& f, std::string name, int index = -1);
    // Enter clicks the default button, Esc the cancel button; one of each per form.
    bool Default() const { return default_; }
    void setDefault(bool v);
    bool Cancel() const { return cancel_; }
    void setCancel(bool v);
    // Setting Value to true clicks the button.
    void setValue(bool v);
    // The click of the mouse, of Space, Enter or Esc: focus, then Click.
    void press();
    void defaultMouseClick() override;
    void defaultKeyUp(int keyCode, int shift) override;
    void copyFrom(const Control& other) override;

  private:
    bool default_ = false, cancel_ = false;
};

class CheckBox : public Control {
  public:
    explicit CheckBox(Form& f, std::string name, int index = -1);
    // vbUnchecked, vbChecked or vbGrayed; a change fires Click.
    int Value() const { return value_; }
    void setValue(int v);
    void defaultMouseClick() override;
    void defaultKeyUp(int keyCode, int shift) override;
    void copyFrom(const Control& other) override;

  private:
    int value_ = vbUnchecked;
};

class OptionButton : public Control {
  public:
    explicit OptionButton(Form& f, std::string name, int index = -1);
    // Setting true clears the other option buttons of the same container and fires Click.
    bool Value() const { return value_; }
    void setValue(bool v);
    void defaultMouseClick() override;
    void defaultKeyUp(int keyCode, int shift) override;

  private:
    bool value_ = false;
};

} // namespace kv
