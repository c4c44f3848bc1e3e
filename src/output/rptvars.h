// Report text variables: the substitution of [PAGE], [DATE], named texts, coded-field parts,
// address lines, repeated characters and column jumps in heading, title and footer lines and
// other report texts, and the placing of a heading line's left, centre and right parts.
#pragma once

#include <string>

namespace kv {

// Replaces the variables and commands of the text in place; the result keeps the text's
// length. Mode 1 replaces everything; mode 0 keeps the page-dependent ones for later.
void SubstRptVars(std::string& text, int mode);
// Substitutes in mode 1, then places the part before "<<" at the left, the part between "<<"
// and ">>" centred and the part after ">>" at the right of width columns.
void FormatHeadLine(std::string& line, int width);

} // namespace kv
