// The message window: a one-line strip sized to the message and centred on a remembered
// point, answered by one key or by picking one character of the text with the mouse.
#pragma once

#include "platform/forms/forms.h"

#include <string>

namespace kv {

namespace forms {

class frmQRKWMsg : public Form {
  public:
    frmQRKWMsg();
    // Puts the message in the window: sizes and centres it and presets the reply to Esc.
    void ShowText(const std::string& text);

    TextBox QRKWMsg{*this, "QRKWMsg"};
    // The horizontal point (twips) the window is centred on.
    int Center = 0;

  private:
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    void Form_MouseDown(int Button, int Shift, int X, int Y);
    void Form_MouseMove(int Button, int Shift, int X, int Y);
    void Form_MouseUp(int Button, int Shift, int X, int Y);
    void Form_Unload(int& Cancel);
    void QRKWMsg_Change();
    // The character position under the pointer.
    int charAt(int x) const;
    void closeWindow();
};

} // namespace forms

extern FormRef<forms::frmQRKWMsg> frmQRKWMsg;

// The top of the message window (twips): where it is, or where it opens next.
int messageWindowTop();

} // namespace kv
