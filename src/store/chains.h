// Keeping the linked chains of the family file in order when a person or a family changes:
// a person's families by marriage date (latest first), a parent's children by birth date
// (earliest first), and the place records of a person or a family. Everything goes through
// the record access of recaccess.h; RetCode is left as the last record operation set it.
// Record numbers are passed in their stored 16-bit form.
#pragma once

#include <string>

namespace kv {

// "ADD" puts family f into person p's family chain at its place by marriage date; "REM"
// takes it out (the family record keeps its own links).
void ChainMarriage(const std::string& request, int person, int family);

// "ADD" puts the child held in PersonSave into the parent's child chain at its place by birth
// date and sets the matching next-child link of PersonSave (the caller writes the child).
// "REM" takes the child stored in PersonBuf out of the chain, clears that parent's links in
// PersonSave and in the stored child, and writes the stored child.
void ChainChild(const std::string& request, int parent);

// Rewrites the place records of owner o (kind 1 person, 3 family) when a typed place differs
// from the place as shown; chainField receives the new head of the place chain.
void SavePlaces(int& chainField, int ownerKind, int owner);

} // namespace kv
