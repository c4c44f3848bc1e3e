// Helpers of the text-helper and derived-file tests: a family file of the default setup,
// open for writing, with persons added through the store's own record access.
#pragma once

#include "storefix.h"

#include <functional>
#include <string>

namespace kvtest {

// Creates the family file of the default setup and opens it for writing with `persons`
// blank persons (ids 1 to persons).
void openFamilyWith(StoreSession& s, int persons);
// Appends a person with these names and sex code; returns the new id.
int addPerson(const std::string& given, const std::string& surname, const std::string& sex);
// Allocates a MISCINFO record of a kind, fills it through `fill` and writes it; returns its
// record number.
int addMisc(int kind, const std::function<void()>& fill);

} // namespace kvtest
