// The one place that wires the program: every program entry by its code and every hook by
// which a lower layer reaches a higher one.
#pragma once

namespace kv {

// Registers the program entries and installs the hooks; calling it again does the same.
void wireProgram();

} // namespace kv
