// Record access to the open family-file set through the shared buffers: persons are read,
// written and appended; addresses and MISCINFO records are read, written, allocated from
// their free chains (or at the end) and freed back onto them. Every write keeps the change
// bookkeeping: the header's changed bit, the person change marks and counters, FileChanged
// and AttachChange. Record numbers are passed in their stored 16-bit form. Writes happen
// inside a family-file change (familyfile.h); each gives true when it was done (RetCode -1),
// false after its message, and a caller must look.
#pragma once

namespace kv {

void GetNameRec(int n);
[[nodiscard]] bool PutNameRec();
[[nodiscard]] bool AppendNameRec();
// n = 0 allocates a blank record.
void GetAddressRec(int n);
[[nodiscard]] bool PutAddressRec();
[[nodiscard]] bool FreeAddressRec(int n);
// n = 0 allocates a blank record of the kind preset in MiscRecId.
void GetMiscRec(int n);
[[nodiscard]] bool PutMiscRec();
[[nodiscard]] bool FreeMiscRec(int n);

} // namespace kv
