// Names in capitals by the UCTRAN table and their Soundex codes by the SOUNDEX table.
#pragma once

#include <string>

namespace kv {

// Capitals by the UCTRAN table (one character may become up to three), trailing blanks
// removed; at most 100 characters.
std::string TranslateName(const std::string& text);
// Fills code, keeping its length on entry, with the Soundex code of name.
void SoundexCode(const std::string& name, std::string& code);

} // namespace kv
