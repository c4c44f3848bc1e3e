// The pattern test of the search rules: a text found in a name or place, negated, exact, by
// Soundex, or also with its first letter in lower case.
#pragma once

#include <string>

namespace kv {

// Tests pattern against value (both taken without trailing blanks). Prefixes, in this
// order: "#" negates, "^" also tries the first letter in lower case, a second "^" makes a
// Soundex match count only the significant characters of the code, "=" asks for the
// whole value, "~" for a Soundex match at some occurrence of the code's first letter.
// Without "=" or "~" the text must occur in the value. Returns and sets RetCode: -1 match,
// 0 no match.
int TEXTSearch(const std::string& pattern, const std::string& value);

} // namespace kv
