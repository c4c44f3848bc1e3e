// Relationship words: the words that name how a person is related to a person of reference,
// from their generations relative to the closest common ancestor, in the Common, Civil or
// Latin style and in short, long or mixed form, taken from a 34-row word table.
#pragma once

#include <string>
#include <vector>

namespace kv {

// form "S" short codes, "L" long words separated by blanks, anything else short prefixes
// with the long main word. sex: the named person's sex code ("X" with form "L": the
// sex-neutral words of the direct lines). A: generation of the closest common ancestor
// seen from the person of reference (0 itself, -1 its parents, ...); B: generation of the
// named person seen the same way. table: rows 1 to 34 (RelCodeTable or RelationNames).
// The style comes from bits 0-1 of SysState.RelStyleBits. The text ends in one blank.
std::string RelationshipText(const std::string& form, const std::string& sex, int A, int B,
                             const std::vector<std::string>& table);

} // namespace kv
