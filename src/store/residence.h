// The latest residence of the person in PersonBuf: its own first address, or the first
// address of the first of its families that has one when that one is not older.
#pragma once

namespace kv {

// Address record chosen by the last FindLatestResidence (0 none), and the partner of the
// family it came from (0 when it is the person's own address).
extern int ResidenceAddress;
extern int ResidencePartner;

// Leaves the chosen address in the address buffers; PersonBuf is left as it was.
void FindLatestResidence();

} // namespace kv
