// The form bit table's lookups and the main window calls.
#include "base/formbits.h"

#include "base/state.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <algorithm>

#include <stdexcept>
#include <string>

namespace kv {

MainWindowCalls MainWindow;

const FormBitEntry& formBit(std::string_view form) {
    for (const FormBitEntry& e : FormBitTable)
        if (form == e.name) return e;
    throw std::logic_error("form without a bit: " + std::string(form));
}

void setFormBit(std::string_view form, bool loaded) {
    const FormBitEntry& e = formBit(form);
    if (loaded)
        FormBits[static_cast<size_t>(e.word)] |= e.bit;
    else
        FormBits[static_cast<size_t>(e.word)] &= ~e.bit;
}

bool formBitSet(std::string_view form) {
    const FormBitEntry& e = formBit(form);
    return (FormBits[static_cast<size_t>(e.word)] & e.bit) != 0;
}

Form* loadedForm(std::string_view name) {
    for (Form* f : Forms())
        if (f->Loaded() && f->Name() == name) return f;
    return nullptr;
}

Form* mainWindow() {
    return loadedForm("mnuQRKWMain");
}

void placeBelowMain(Form& f, const std::string& section, int topOffset, int leftOffset) {
    const char* const App = "QRKWIN";
    int top = 1440, left = 1440;
    if (val(GetSetting(App, section, "Top")) == 0) {
        if (Form* m = mainWindow()) {
            top = m->Top() + topOffset;
            left =
                leftOffset >= 0 ? m->Left() + leftOffset : m->Left() + (m->Width() - f.Width()) / 2;
        }
        top = std::max(top, 1);
        left = std::max(left, 1);
    }
    f.setTop(static_cast<int>(GetSettingInt(App, section, "Top", top)));
    f.setLeft(static_cast<int>(GetSettingInt(App, section, "Left", left)));
}

void mainChangeEnable() {
    if (MainWindow.changeEnable) MainWindow.changeEnable();
}

void mainSetupsChanged() {
    if (MainWindow.setupsChanged) MainWindow.setupsChanged();
}
void mainCountsChanged() {
    if (MainWindow.countsChanged) MainWindow.countsChanged();
}

} // namespace kv
