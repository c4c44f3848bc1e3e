// The program entries by code. They are code, not state: a reset of the shared state keeps
// them.
#include "base/programentry.h"

#include "platform/text.h"

#include <map>

namespace kv {

namespace {

std::map<std::string, ProgramEntry>& entries() {
    static std::map<std::string, ProgramEntry> e;
    return e;
}

std::string key(const std::string& code) {
    return ucase(rtrim(code));
}

} // namespace

void registerProgramEntry(const std::string& code, ProgramEntry entry) {
    if (entry)
        entries()[key(code)] = std::move(entry);
    else
        entries().erase(key(code));
}

bool hasProgramEntry(const std::string& code) {
    return entries().count(key(code)) != 0;
}

bool callProgramEntry(const std::string& code, const std::string& request,
                      const std::string& text) {
    auto it = entries().find(key(code));
    if (it == entries().end()) return false;
    // A copy: the entry may register programs itself.
    ProgramEntry entry = it->second;
    entry(request, text);
    return true;
}

} // namespace kv
