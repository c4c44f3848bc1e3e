// The one global handle per form: `FormRef<forms::frmQRKWMsg> frmQRKWMsg;`. Load creates
// the instance and runs its Load; Unload runs QueryUnload and Unload and destroys it, so
// form-level state does not outlive an unload. `->` loads the form first, as the classic
// runtime did when code touched an unloaded form.
#pragma once

#include "platform/errors.h"
#include "platform/forms/form.h"

#include <memory>
#include <vector>

namespace kv {

class FormRefBase {
  public:
    FormRefBase();
    virtual ~FormRefBase();
    FormRefBase(const FormRefBase&) = delete;
    FormRefBase& operator=(const FormRefBase&) = delete;

    bool Loaded() const { return form_ != nullptr; }
    void Load();
    // QueryUnload (mode 1) and Unload; false when the form refused. Nothing when not loaded.
    bool Unload();
    // Loads when needed, then shows (modal 1 waits until the form hides or unloads).
    void Show(int modal = 0);
    // Hides a loaded form; an unloaded form stays unloaded.
    void Hide();
    Form* form() const { return form_; }

    // The form let go of its handle when it unloaded.
    void released(Form* f);
    // Every handle, so that tests can drop every form.
    static void discardAll();
    // Every handle of the program (and of the tests), loaded or not.
    static const std::vector<FormRefBase*>& every();

  protected:
    virtual Form* create() = 0;
    Form* form_ = nullptr;
};

template <class T> class FormRef : public FormRefBase {
  public:
    T* operator->() { return &loadedForm(); }
    T& operator*() { return loadedForm(); }
    // The instance, or nullptr when the form is not loaded.
    T* get() const { return static_cast<T*>(form_); }

  private:
    T& loadedForm() {
        Load();
        // A form that unloaded itself in its Load is gone (error 364: object was unloaded).
        if (!form_) throw RunError(364, "form was unloaded");
        return *static_cast<T*>(form_);
    }
    Form* create() override { return new T(); }
};

} // namespace kv
