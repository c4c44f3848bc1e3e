// The form bookkeeping: every form that has a bit in FormBits, in one table, in the order the
// main window closes them; the loaded forms by name; and the calls a form makes to the main
// window, which the main window installs when the program is wired.
#pragma once

#include "platform/forms/forms.h"

#include <functional>
#include <string>
#include <string_view>

namespace kv {

struct FormBitEntry {
    const char* name;
    int word; // index into FormBits
    int bit;
    bool mainCloses; // the main window closes it; false: its owner form does
};

// In the order UnloadQRKWForms closes them.
inline constexpr FormBitEntry FormBitTable[] = {
    {"frmQRKWMsgD", 9, 0x02, true},    {"frmQRKWMsg", 9, 0x01, true},
    {"frmQRKWList", 2, 0x01, true},    {"frmQRKWFile", 1, 0x04, true},
    {"frmQRKWView", 1, 0x08, true},    {"frmQRKWRelW", 1, 0x01, true},
    {"frmQRKWSlct", 1, 0x10, true},    {"frmQRKWNdWk", 1, 0x20, true},
    {"frmQRKWINDX", 3, 0x20, true},    {"frmQRKWTTFL", 3, 0x40, true},
    {"frmQRKWUPgm", 1, 0x40, true},    {"frmQRKWRPgm", 1, 0x02, true},
    {"frmQRKWPrinter", 1, 0x80, true}, {"frmQRKWRPIX", 3, 0x80, true},
    {"frmQRKWFFDF", 2, 0x04, true},    {"frmQRKWRCLC", 2, 0x08, true},
    {"frmQRKWDCLC", 2, 0x10, true},    {"frmQRKWUPDT", 2, 0x20, true},
    {"frmQRKWNote", 2, 0x80, true},    {"frmQRKWPare", 3, 0x01, false},
    {"frmQRKWChld", 3, 0x02, false},   {"frmQRKWSpse", 2, 0x40, false},
    {"frmQRKWAdrs", 3, 0x04, false},   {"frmQRKWMisc", 3, 0x10, false},
    {"frmQRKWEvnt", 3, 0x08, false},
};

// The entry of a form that has a bit; a form without one is a programming error.
const FormBitEntry& formBit(std::string_view form);
// Sets or clears a form's bit.
void setFormBit(std::string_view form, bool loaded);
// Whether a form's bit is set.
bool formBitSet(std::string_view form);

// The loaded form of that name, or nullptr.
Form* loadedForm(std::string_view name);
// The main window when it is loaded, or nullptr.
Form* mainWindow();

// Top and Left from the form's settings section (application "QRKWIN"); a form never
// placed before (no stored "Top") stands topOffset twips below the main window's top,
// centred on it or leftOffset from its left when that is not negative, at least 1.
void placeBelowMain(Form& f, const std::string& section, int topOffset, int leftOffset = -1);

// What lower forms ask of the main window; empty until the main window's layer installs them.
struct MainWindowCalls {
    std::function<void()> changeEnable;  // re-enable the menus for the state of the run
    std::function<void()> setupsChanged; // refill the setup box from the loaded setups
    std::function<void()> countsChanged; // persons were added: show the counts anew
};
extern MainWindowCalls MainWindow;

// Calls the installed main window calls, if any.
void mainChangeEnable();
void mainSetupsChanged();
void mainCountsChanged();

} // namespace kv
