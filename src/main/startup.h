// Start-up (module QRKINIT): the run state, the configuration and environment, the default
// file names, the setups, the printer setups, the system tables, the messages, the report
// definitions and the date tables, then the main menu and the getting-started offer.
#pragma once

namespace kv {

// Runs once, before any window exists. On return the main menu is the only window, or,
// after a start-up failure, no form is left loaded and the program ends.
void Main();

// The text of the getting-started offer (a literal message: one key, Enter by default).
extern const char* const GettingStartedQuestion;

} // namespace kv
