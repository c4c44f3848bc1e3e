// The start of a windowed program's main(): a display to open windows on, the drives from
// the home folder and the current folder, then start inside the Qt event loop. Without a
// display or without the Qt backend it says so and returns 1.
#pragma once

#include <functional>

namespace kv {

// program: the name the messages start with; windows: what cannot be opened without a
// display ("Kinvault cannot open its windows").
int runWindowed(const char* program, const char* windows, int argc, char** argv,
                const std::function<void()>& start);

} // namespace kv
