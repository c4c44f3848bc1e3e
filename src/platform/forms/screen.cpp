// Screen, DoEvents, MsgBox, the Forms collection and the backend in use.
#include "platform/forms/screen.h"

#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/formref.h"
#include "platform/forms/runtime.h"

namespace kv {

FormsBackend& headlessFormsBackend(); // headless/headless.cpp

namespace {
FormsBackend* g_backend = nullptr;
}

FormsBackend& formsBackend() {
    return g_backend ? *g_backend : headlessFormsBackend();
}
void setFormsBackend(FormsBackend* backend) {
    g_backend = backend;
}

ScreenObject Screen;

int ScreenObject::Width() const {
    return formsBackend().screenWidth();
}
int ScreenObject::Height() const {
    return formsBackend().screenHeight();
}
int ScreenObject::TwipsPerPixelX() const {
    return formsBackend().twipsPerPixel();
}
int ScreenObject::TwipsPerPixelY() const {
    return formsBackend().twipsPerPixel();
}
Form* ScreenObject::ActiveForm() const {
    return formsys::activeForm();
}

Control* ScreenObject::ActiveControl() const {
    Form* f = formsys::activeForm();
    return f ? f->ActiveControl() : nullptr;
}

void ScreenObject::setMousePointer(int v) {
    if (v == pointer_) return;
    pointer_ = v;
    formsBackend().screenPointerChanged(v);
}

int DoEvents() {
    formsys::DispatchScope scope;
    formsBackend().doEvents();
    return static_cast<int>(formsys::loadedForms().size());
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    formsys::DispatchScope scope;
    return formsBackend().msgBox(prompt, buttons, title.empty() ? "Kinvault" : title);
}

const std::vector<Form*>& Forms() {
    return formsys::loadedForms();
}

void resetForms() {
    FormRefBase::discardAll();
    formsys::clearAll();
    if (Screen.pointer_ != vbDefault) Screen.setMousePointer(vbDefault);
}

} // namespace kv
