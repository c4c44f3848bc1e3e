// The state the forms share: which forms are loaded, which is active, the stack of modal
// forms, the capture of the mouse, and the deferred deletion of unloaded forms, so that a
// handler that unloads its own form returns into an object that still exists.
#pragma once

#include <vector>

namespace kv {

class Control;
class Form;

namespace formsys {

const std::vector<Form*>& loadedForms();
void formLoaded(Form* f);
void formGone(Form* f);

Form* activeForm();
// Deactivates the active form and activates f (nullptr: none), with the focus events.
void setActiveForm(Form* f);
// The form to activate when the active one hides or unloads.
Form* nextActiveForm(const Form* leaving);
void brought(Form* f); // f came to the front

const std::vector<Form*>& modalStack();
void pushModal(Form* f);
void popModal(Form* f);
// The form takes user input: loaded, visible, enabled and not behind a modal form.
bool acceptsInput(const Form& f);

// Input held back while a long job reads the keyboard through DoEvents: the forms take no
// keys, clicks or closes meanwhile (but those made for use during their job, see
// Form::TakesInputWhileBusy), and an Esc pressed on any of them is only noted.
class InputHold {
  public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
    bool escaped() const;
};
bool inputHeld();
void noteEscape();

// The control that receives the mouse until its button is released.
Control* mouseCapture();
void setMouseCapture(Control* c);

// Every entry from a backend or a test into the model opens a scope; unloaded forms are
// deleted when the outermost scope closes.
class DispatchScope {
  public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};
void bury(Form* f);

// Forgets every form with no events (the forms' own resetForms() calls it).
void clearAll();

} // namespace formsys
} // namespace kv
