// What a main() needs from the windowed backend, without including Qt.
#pragma once

#include <functional>

namespace kv {

// A display to open windows on (X11, Wayland, or a platform named in QT_QPA_PLATFORM).
bool qtDisplayAvailable();
// Creates the Qt application when there is none (tests; the program uses runQt).
void ensureQtApplication();
// Installs the Qt backend on the existing application.
void useQtBackend();
// Runs start inside the Qt event loop with the Qt backend installed, then the loop until the
// last form unloads (at once when start left no form loaded); returns the exit code.
int runQt(int& argc, char** argv, std::function<void()> start);

} // namespace kv
