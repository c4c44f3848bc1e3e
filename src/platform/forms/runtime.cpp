// The shared state of the forms: loaded forms, front-to-back order, the active form, the
// modal stack, the mouse capture and the forms waiting to be deleted.
#include "platform/forms/runtime.h"

#include "platform/forms/backend.h"
#include "platform/forms/form.h"

#include <algorithm>

namespace kv::formsys {

namespace {

struct State {
    std::vector<Form*> loaded;
    std::vector<Form*> zorder; // front first
    std::vector<Form*> modal;
    std::vector<Form*> graveyard;
    Form* active = nullptr;
    Control* capture = nullptr;
    int depth = 0;
    int holds = 0;
    bool escaped = false;
};

State& st() {
    static State s;
    return s;
}

void flush() {
    auto& g = st().graveyard;
    while (!g.empty()) {
        Form* f = g.back();
        g.pop_back();
        delete f;
    }
}

} // namespace

const std::vector<Form*>& loadedForms() {
    return st().loaded;
}

void formLoaded(Form* f) {
    st().loaded.push_back(f);
    st().zorder.push_back(f);
}

void formGone(Form* f) {
    State& s = st();
    std::erase(s.loaded, f);
    std::erase(s.zorder, f);
    std::erase(s.modal, f);
    if (s.capture && &s.capture->form() == f) s.capture = nullptr;
    if (s.active == f) s.active = nullptr;
}

Form* activeForm() {
    return st().active;
}

void setActiveForm(Form* f) {
    State& s = st();
    Form* old = s.active;
    if (old == f) return;
    if (old && old->live()) old->deactivateNow();
    if (s.active != old) return; // a handler activated another form meanwhile
    s.active = f;
    if (!f) return;
    brought(f);
    formsBackend().formActivated(*f);
    f->activateNow();
}

Form* nextActiveForm(const Form* leaving) {
    State& s = st();
    for (auto it = s.modal.rbegin(); it != s.modal.rend(); ++it)
        if (*it != leaving && (*it)->Loaded() && (*it)->Visible()) return *it;
    for (Form* f : s.zorder)
        if (f != leaving && f->Loaded() && f->Visible()) return f;
    return nullptr;
}

void brought(Form* f) {
    auto& z = st().zorder;
    auto it = std::find(z.begin(), z.end(), f);
    if (it == z.end()) return;
    z.erase(it);
    z.insert(z.begin(), f);
}

const std::vector<Form*>& modalStack() {
    return st().modal;
}
void pushModal(Form* f) {
    st().modal.push_back(f);
}
void popModal(Form* f) {
    std::erase(st().modal, f);
}

InputHold::InputHold() {
    if (st().holds++ == 0) st().escaped = false;
}
InputHold::~InputHold() {
    --st().holds;
}
bool InputHold::escaped() const {
    return st().escaped;
}
bool inputHeld() {
    return st().holds > 0;
}
void noteEscape() {
    if (st().holds > 0) st().escaped = true;
}

bool acceptsInput(const Form& f) {
    if (inputHeld() && !f.TakesInputWhileBusy()) return false;
    if (!f.Loaded() || !f.Visible() || !f.Enabled()) return false;
    const auto& m = st().modal;
    return m.empty() || m.back() == &f;
}

Control* mouseCapture() {
    return st().capture;
}
void setMouseCapture(Control* c) {
    st().capture = c;
}

DispatchScope::DispatchScope() {
    ++st().depth;
}
DispatchScope::~DispatchScope() {
    if (--st().depth == 0) flush();
}

void bury(Form* f) {
    st().graveyard.push_back(f);
    if (st().depth == 0) flush();
}

void clearAll() {
    State& s = st();
    while (!s.loaded.empty())
        s.loaded.back()->discard();
    s.zorder.clear();
    s.modal.clear();
    s.active = nullptr;
    s.capture = nullptr;
    if (s.depth == 0) flush();
}

} // namespace kv::formsys
