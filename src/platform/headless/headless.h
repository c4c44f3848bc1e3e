// The headless backend: the forms model with no window, for the tests and for runs without
// a display. Tests drive it as a user would (click a control, type into it, press a key,
// pick a list entry, choose a menu item, use the mouse or the close box) and answer the
// modal forms through a queue of scripts. Anything a user could not do (a disabled or
// hidden control, a form behind a modal one) and any modal form that no script expected is
// a failure: it is recorded and thrown as HeadlessError.
#pragma once

#include "platform/forms/backend.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

class Control;
class Form;
class Grid;
class ListControl;
class Menu;

// Installs the headless backend (the one in use until another is installed).
void useHeadlessBackend();
FormsBackend& headlessFormsBackend();

namespace headless {

struct HeadlessError : std::logic_error {
    using std::logic_error::logic_error;
};
const std::vector<std::string>& failures();

// Scripts for modal forms, in order: each runs when the form it names shows modally, drives
// it and must close it (hide or unload).
void expectModal(const std::string& formName, std::function<void(Form&)> script);
int pendingModals();

// Answers for message boxes, in order; a box with only an OK button needs none.
void answerMsgBox(int answer);
struct ShownBox {
    std::string prompt, title;
    int buttons = 0;
};
const std::vector<ShownBox>& msgBoxes();

// Actions run by DoEvents, one per call (a key pressed during a long job).
void atDoEvents(std::function<void()> action);
int doEventsCalls();

void setScreenSize(int widthTwips, int heightTwips);

// Drops every form and forgets scripts, answers, boxes and failures.
void reset();

// ---- driving the forms ----
// The active form; a failure when there is none.
Form& activeForm();
void click(Control& c);
void dblClick(Control& c);
// A key on the active form: KeyDown, the character it types (KeyPress), KeyUp.
void pressKey(int keyCode, int shift = 0);
void pressKey(Control& c, int keyCode, int shift = 0);
// Types each character as the key that makes it.
void type(const std::string& text);
void type(Control& c, const std::string& text);
void pick(ListControl& list, int index);
void pick(ListControl& list, const std::string& text);
void chooseMenu(Menu& item);
void focus(Control& c);
// Mouse at x, y twips relative to the control (or the form's client area).
void mouseDown(Control& c, int button, int shift, int x, int y);
void mouseMove(Control& c, int button, int shift, int x, int y);
void mouseUp(Control& c, int button, int shift, int x, int y);
void closeBox(Form& f);
// A click (or double click) on a grid cell that is shown; a failure when it is scrolled out.
void clickCell(Grid& g, int row, int col, int shift = 0);
void dblClickCell(Grid& g, int row, int col);
void resize(Form& f, int width, int height);

// The character a key types with this shift state on a US keyboard; -1 for none.
int charOfKey(int keyCode, int shift);

} // namespace headless
} // namespace kv
