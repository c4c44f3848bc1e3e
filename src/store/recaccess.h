// Record access to the open family-file set through the shared buffers: persons are read,
// written and appended; addresses and MISCINFO records are read, written, allocated from
// their free chains (or at the end) and freed back onto them. Every write keeps the change
// bookkeeping: the header's changed bit, the person change marks and counters, FileChanged
// and AttachChange. Record numbers are passed in their stored 16-bit form.
#pragma once

namespace kv {

void GetNameRec(int n);
void PutNameRec();
void AppendNameRec();
// n = 0 allocates a blank record.
void GetAddressRec(int n);
void PutAddressRec();
void FreeAddressRec(int n);
// n = 0 allocates a blank record of the kind preset in MiscRecId.
void GetMiscRec(int n);
void PutMiscRec();
void FreeMiscRec(int n);

} // namespace kv
