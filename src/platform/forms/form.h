// A form: a top-level window holding controls and menus, with the load, show, activate and
// unload life cycle of the classic forms runtime. A form class derives from Form, holds its
// controls as members and wires their events in its constructor; it is created and
// destroyed only through its FormRef handle (formref.h).
#pragma once

#include "platform/forms/control.h"

#include <string>
#include <vector>

namespace kv {

class CommandButton;
class FormRefBase;
class Menu;

class Form : public Control {
  public:
    explicit Form(std::string name);
    ~Form() override;

    // Window properties.
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool v) { keyPreview_ = v; }
    // The form is made to be used while its own long job runs (its Cancel and Return work
    // then): input held back for a job's keyboard reading still reaches it.
    bool TakesInputWhileBusy() const { return inputWhileBusy_; }
    void setTakesInputWhileBusy(bool v) { inputWhileBusy_ = v; }
    bool ControlBox() const { return controlBox_; }
    void setControlBox(bool v);
    bool MinButton() const { return minButton_; }
    void setMinButton(bool v);
    bool MaxButton() const { return maxButton_; }
    void setMaxButton(bool v);
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void setShowInTaskbar(bool v);
    int WindowState() const { return windowState_; }
    void setWindowState(int v);
    // Width and Height are the outer size; the client area is smaller by the border, the
    // caption and the menu bar.
    void setWidth(int v) override;
    void setHeight(int v) override;
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Sets the outer size from a client size (the sizes a form design lists).
    void setClientSize(int width, int height);
    int frameWidth() const;           // outer width less client width
    int frameHeight() const;          // outer height less client height
    void setVisible(bool v) override; // true shows modeless, false hides

    // The control that has the focus when this form is active (nullptr: the form itself).
    Control* ActiveControl() const { return activeControl_; }
    // Loaded and not yet unloaded: a dead instance waits only for its handlers to return.
    bool Loaded() const { return loaded_; }
    bool modalShowing() const { return modal_; }

    // Shows the form; modal (1) waits until it is hidden or unloaded.
    void Show(int modal = 0);
    void Hide();
    // Unloads the form as code does (QueryUnload mode 1); false when a handler cancelled.
    bool Unload();
    // Unloads with the given QueryUnload mode (0 is the close box).
    bool unloadWith(int mode);

    // Form events; Click, DblClick, the key and mouse events and GotFocus/LostFocus (when no
    // control can take the focus) come from Control.
    std::function<void()> onLoad, onActivate, onDeactivate, onResize;
    std::function<void(int& Cancel, int UnloadMode)> onQueryUnload;
    std::function<void(int& Cancel)> onUnload;

    // --- used by the layer, the backends and the tests ---
    const std::vector<Control*>& controls() const { return controls_; }
    Control* control(const std::string& name, int index = -1) const;
    // Menus of the menu bar, in order.
    std::vector<Menu*> topMenus() const;
    bool hasMenuBar() const;
    // Controls that can hold the focus, in tab order.
    std::vector<Control*> tabOrder() const;
    CommandButton* defaultButton() const;
    CommandButton* cancelButton() const;
    // Moves the focus to c (nullptr: the form) and fires LostFocus and GotFocus.
    void focusTo(Control* c);
    // Tab and Shift+Tab; false when no other control can take the focus, so that the key
    // goes to the focused control as the classic runtime does.
    bool focusNext(bool forward);
    // A control that can no longer hold the focus loses it.
    void checkFocus();
    // The user moved or sized the window (outer size): one Resize.
    void sizeFromUser(int width, int height);

    // Handle and bookkeeping (formref.cpp, form.cpp).
    void attachRef(FormRefBase* ref) { ref_ = ref; }
    void loadNow();
    // Destroys the window with no events (tests starting afresh).
    void discard();
    void addControl(Control* c);
    void removeControl(Control* c);
    // Key swallowed by the dialog keys (Enter, Esc, Tab) so its KeyPress is dropped.
    bool swallowPress = false;
    // Activation by the runtime: focus events and Activate/Deactivate.
    void activateNow();
    void deactivateNow();
    // No control can take the focus, so the form takes it and gets GotFocus/LostFocus.
    bool takesFocusItself() const;

  private:
    friend class Control;
    std::vector<Control*> controls_;
    std::vector<Control*> tabList_; // every control with a tab index, in tab order
    Control* activeControl_ = nullptr;
    FormRefBase* ref_ = nullptr;
    bool keyPreview_ = false, controlBox_ = true, minButton_ = true, maxButton_ = true;
    bool inputWhileBusy_ = false;
    bool showInTaskbar_ = true;
    int windowState_ = vbNormal;
    bool loaded_ = false, live_ = false, modal_ = false, unloading_ = false, shownOnce_ = false;
};

// Counts a form's own fills of its controls while it lives, so that the change and click
// handlers those fills raise can tell them from the user's (a handler returns while the
// count is above 0).
struct FillGuard {
    explicit FillGuard(int& count) : count_(count) { ++count_; }
    ~FillGuard() { --count_; }
    FillGuard(const FillGuard&) = delete;
    FillGuard& operator=(const FillGuard&) = delete;

  private:
    int& count_;
};

} // namespace kv
