// What a user does, as the backends report it to the model: keys, mouse, picks in lists,
// menu choices, the close box, moving and sizing a window. The model turns each into the
// events of the classic forms runtime; the headless driver and the Qt backend both come in
// here, so the two behave alike.
#pragma once

#include <string>

namespace kv {

class Control;
class Form;
class ListControl;
class Menu;

namespace input {

// A key went down on the active form: the dialog keys (Tab moves the focus, Enter clicks
// the default button, Esc the cancel button), else KeyDown to the form when it previews
// keys, then to the focused control, then the control's own handling.
void keyDown(Form& f, int keyCode, int shift);
// The character the key typed (not sent for keys that type none).
void keyPress(Form& f, int keyAscii);
void keyUp(Form& f, int keyCode, int shift);

// Mouse events on a control (or the form), x and y in twips relative to it. A disabled
// control passes them to its container; the control that got the button down keeps the
// mouse until the button comes up, and a release over it clicks it.
void mouseDown(Control& target, int button, int shift, int x, int y);
void mouseMove(Control& target, int button, int shift, int x, int y);
void mouseUp(Control& target, int button, int shift, int x, int y);
void dblClick(Control& target);

// The user picked an entry of a list or a combo box (with the mouse or in its drop-down).
void pick(ListControl& list, int index);
// The user clicked the entry a list already shows: no row changes, but it is a Click.
void clickAgain(ListControl& list);
// The user changed the text of a text box or combo box in the backend's own editor.
void edited(Control& c, const std::string& text, int selStart, int selLength);
// The user put the focus on a control.
void focus(Control& c);
// A menu opened (its Click fires so that it can set its items) or an item was chosen.
void menuOpened(Menu& m);
void menuChosen(Menu& m);
// The close box of the window.
void closeBox(Form& f);
// The user made the window active, moved it or changed its size (outer size, twips).
void activated(Form& f);
void moved(Form& f, int left, int top);
void resized(Form& f, int width, int height);
void windowState(Form& f, int state);

} // namespace input
} // namespace kv
