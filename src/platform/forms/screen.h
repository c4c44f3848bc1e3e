// Screen, DoEvents, the plain message box and the collection of loaded forms.
#pragma once

#include "platform/forms/keys.h"

#include <string>
#include <vector>

namespace kv {

class Control;
class Form;

class ScreenObject {
  public:
    int Width() const;  // twips
    int Height() const; // twips
    // The scale of the backend that draws the windows.
    int TwipsPerPixelX() const;
    int TwipsPerPixelY() const;
    Form* ActiveForm() const;
    Control* ActiveControl() const;
    // vbHourglass while a long job runs, vbDefault after it.
    int MousePointer() const { return pointer_; }
    void setMousePointer(int v);

  private:
    friend void resetForms();
    int pointer_ = vbDefault;
};
extern ScreenObject Screen;

// Lets the windows repaint and take input during a long job; returns the number of loaded
// forms.
int DoEvents();

// A plain message box, usable before any form exists; returns vbOK, vbYes, ...
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = "");

// The loaded forms, in load order.
const std::vector<Form*>& Forms();

// Drops every loaded form without running its events, so that a test starts afresh.
void resetForms();

} // namespace kv
