// The interface between the forms model and what draws it. The model holds every property
// and decides every event; a backend creates a window and a widget per control, mirrors
// property changes, runs the nested loop of a modal form, and turns its input into the
// calls of input.h. The headless backend keeps nothing but the model.
#pragma once

#include "platform/forms/control.h"

#include <string>

namespace kv {

class Form;

enum class ListChange { Inserted, Removed, Cleared, Replaced };

class FormsBackend {
  public:
    virtual ~FormsBackend() = default;
    virtual const char* name() const = 0;

    // A form was created and is about to run its Load: make its window, hidden.
    virtual void formLoaded(Form& f) {}
    // A form unloaded: drop its window; the model object is deleted soon after.
    virtual void formUnloaded(Form& f) {}
    // A control array element was loaded or unloaded while its form is loaded.
    virtual void controlAdded(Control& c) {}
    virtual void controlRemoved(Control& c) {}
    virtual void changed(Control& c, Prop p) {}
    virtual void listChanged(Control& c, ListChange what, int index) {}
    virtual void formShown(Form& f) {}
    virtual void formHidden(Form& f) {}
    // Runs until f.modalShowing() is false; endModal(f) tells that it became false.
    virtual void runModal(Form& f) = 0;
    virtual void endModal(Form& f) {}
    virtual void formActivated(Form& f) {}
    // The model moved the focus (c is nullptr when the form itself holds it).
    virtual void focusChanged(Form& f, Control* c) {}
    virtual void refresh(Control& c) {}
    // Opens the drop-down list of a combo box.
    virtual void dropDown(Control& c) {}
    virtual void doEvents() {}
    virtual int msgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
    virtual int screenWidth() const = 0;  // twips
    virtual int screenHeight() const = 0; // twips
    virtual int twipsPerPixel() const { return TwipsPerPixel; }
    virtual void screenPointerChanged(int pointer) {}
};

// The backend in use; the headless one until another is installed.
FormsBackend& formsBackend();
void setFormsBackend(FormsBackend* backend);

} // namespace kv
