// The form handles and their registry.
#include "platform/forms/formref.h"

#include "platform/forms/runtime.h"

#include <algorithm>
#include <vector>

namespace kv {

namespace {
std::vector<FormRefBase*>& refs() {
    static std::vector<FormRefBase*> r;
    return r;
}
} // namespace

FormRefBase::FormRefBase() {
    refs().push_back(this);
}

FormRefBase::~FormRefBase() {
    // The global handles go at exit, when the backends may be gone: a form still loaded is
    // only let go of (resetForms drops it when a handle of a test goes early).
    if (form_) form_->attachRef(nullptr);
    std::erase(refs(), this);
}

void FormRefBase::Load() {
    if (form_) return;
    formsys::DispatchScope scope;
    Form* f = create();
    form_ = f;
    f->attachRef(this);
    f->loadNow();
}

bool FormRefBase::Unload() {
    if (!form_) return true;
    return form_->Unload();
}

void FormRefBase::Show(int modal) {
    formsys::DispatchScope scope;
    Load();
    if (form_) form_->Show(modal);
}

void FormRefBase::Hide() {
    if (form_) form_->Hide();
}

void FormRefBase::released(Form* f) {
    if (form_ == f) form_ = nullptr;
}

const std::vector<FormRefBase*>& FormRefBase::every() {
    return refs();
}

void FormRefBase::discardAll() {
    for (FormRefBase* r : refs())
        if (r->form_) r->form_->discard();
}

} // namespace kv
