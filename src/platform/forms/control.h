// The base of every object on a form (and of the form itself): name and index, container,
// geometry in twips, the common properties and the common events. Properties are read by
// the name the classic runtime gives them (Left(), Caption()) and written by set...();
// each write is mirrored to the backend, and events fire only while the form is loaded.
#pragma once

#include "platform/forms/keys.h"

#include <functional>
#include <string>
#include <utility>

namespace kv {

class Form;
class Frame;

enum class ControlKind {
    Form,
    Label,
    TextBox,
    CommandButton,
    CheckBox,
    OptionButton,
    Frame,
    ComboBox,
    ListBox,
    Grid,
    Menu,
    ScrollBar,
    Line,
};

// What a property write changed, so that a backend mirrors only that.
enum class Prop {
    Caption,
    Text,
    Geometry,
    Enabled,
    Visible,
    Font,
    Colors,
    Value,
    ListIndex,
    Selection,
    Style,
    MousePointer,
    Container,
    TabOrder,
    ZOrder,
};

class Control {
  public:
    Control(Form* form, ControlKind kind, std::string name, int index);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    // Index in its control array; -1 for a control that is not in one.
    int Index() const { return index_; }
    // "cmdButton(2)" or "cmdOK": how messages of the layer name it.
    std::string path() const;
    // The form the control is on; a form answers itself.
    Form& form() const { return *form_; }
    // The frame that contains the control; nullptr when it sits on the form.
    Frame* Container() const { return container_; }
    void setContainer(Frame* frame);

    // Geometry in twips, relative to the container.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual void setLeft(int v);
    virtual void setTop(int v);
    virtual void setWidth(int v);
    virtual void setHeight(int v);
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);

    bool Enabled() const { return enabled_; }
    virtual void setEnabled(bool v);
    bool Visible() const { return visible_; }
    virtual void setVisible(bool v);
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& v);
    int TabIndex() const { return tabIndex_; }
    void setTabIndex(int v);
    bool TabStop() const { return tabStop_; }
    void setTabStop(bool v);

    const std::string& FontName() const { return fontName_; }
    void setFontName(const std::string& v);
    double FontSize() const { return fontSize_; }
    void setFontSize(double v);
    bool FontBold() const { return fontBold_; }
    void setFontBold(bool v);
    bool FontItalic() const { return fontItalic_; }
    void setFontItalic(bool v);
    long ForeColor() const { return foreColor_; }
    void setForeColor(long v);
    long BackColor() const { return backColor_; }
    void setBackColor(long v);
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int v);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);
    int Alignment() const { return alignment_; }
    void setAlignment(int v);
    const std::string& Tag() const { return tag_; }
    void setTag(const std::string& v) { tag_ = v; }

    // Brings the control in front of the others of its container (0) or puts it behind
    // them (1); error 5 for another position.
    void ZOrder(int position = 0);
    // Stacking position among the controls: higher is in front; 0 for one never moved.
    long zPosition() const { return zPos_; }

    // Moves the focus here; error 5 when the control can not take it now.
    void SetFocus();
    void Refresh();

    // Events. Handlers are wired by the form; a handler may set KeyCode or KeyAscii to 0
    // to cancel the key.
    std::function<void()> onClick, onDblClick, onChange, onGotFocus, onLostFocus;
    std::function<void(int&KeyCode, int Shift)> onKeyDown, onKeyUp;
    std::function<void(int& KeyAscii)> onKeyPress;
    std::function<void(int Button, int Shift, int X, int Y)> onMouseDown, onMouseMove, onMouseUp;

    // --- used by the layer and its backends ---
    // The kind can hold the focus at all (labels, frames and menus never do).
    virtual bool canFocus() const;
    // Tab goes to the control (a grid that moves between its cells) instead of moving on.
    virtual bool takesTab() const { return false; }
    // Enabled and visible along the whole container chain and on its form.
    bool effectiveEnabled() const;
    bool effectiveVisible() const;
    bool focusable() const;
    // Position of the top left corner in the form's client area.
    int absLeft() const;
    int absTop() const;
    // Default handling of keys that no handler cancelled.
    virtual void defaultKeyDown(int keyCode, int shift) {}
    virtual void defaultKeyPress(int keyAscii) {}
    virtual void defaultKeyUp(int keyCode, int shift) {}
    // A mouse button released over the control it went down on.
    virtual void defaultMouseClick();
    // The control's own handling of a button going down or the mouse moving, done before
    // its MouseDown and MouseMove events (a grid moves its current cell first).
    virtual void beforeMouseDown(int button, int shift, int x, int y) {}
    virtual void beforeMouseMove(int button, int shift, int x, int y) {}
    // A double click after its DblClick event (a folder list opens the folder).
    virtual void defaultDblClick() {}
    // Copies the design properties of the first element when a control array grows.
    virtual void copyFrom(const Control& other);
    // The backend's object for this control.
    void* peer = nullptr;
    // Runs a handler when the form is loaded and the handler is set.
    template <class F, class... A> void raise(const F& f, A&&... a) const {
        if (f && live()) f(std::forward<A>(a)...);
    }
    bool live() const;

  protected:
    void changed(Prop p);

  private:
    friend class Form;
    Form* form_;
    ControlKind kind_;
    std::string name_;
    int index_;
    Frame* container_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool enabled_ = true, visible_ = true, tabStop_ = true;
    int tabIndex_ = 0;
    std::string caption_;
    std::string fontName_ = "MS Sans Serif";
    double fontSize_ = 8.25;
    bool fontBold_ = false, fontItalic_ = false;
    long foreColor_ = vbWindowText, backColor_ = vbButtonFace;
    int mousePointer_ = vbDefault;
    int borderStyle_ = 0;
    int alignment_ = vbLeftJustify;
    long zPos_ = 0;
    std::string tag_;
};

} // namespace kv
