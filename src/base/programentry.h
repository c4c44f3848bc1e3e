// The entry procedures of the report, chart and utility programs by program code ("RELR",
// "GRPR", "GDCM"...): each program registers its entry once, and the run forms call the
// entry of the current ProgramCode with "PRINT" or "PROCESS" without knowing the program.
//
//     static kv::ProgramEntryRegistration relr("RELR", &RunRelativeReport);
#pragma once

#include <functional>
#include <string>

namespace kv {

// An entry takes a request word and a text, as every program entry does.
using ProgramEntry = std::function<void(const std::string& request, const std::string& text)>;

// Registers (or replaces) the entry of a four-letter program code; an empty entry removes it.
void registerProgramEntry(const std::string& code, ProgramEntry entry);
// Whether a program code has an entry.
bool hasProgramEntry(const std::string& code);
// Calls the entry of the program code with the request; false, calling nothing, when the
// code has no entry.
bool callProgramEntry(const std::string& code, const std::string& request,
                      const std::string& text = "");

struct ProgramEntryRegistration {
    ProgramEntryRegistration(const std::string& code, ProgramEntry entry) {
        registerProgramEntry(code, std::move(entry));
    }
};

} // namespace kv
