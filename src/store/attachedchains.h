// The chains that hang from a record of the family file: comment chains, and address chains
// whose addresses carry comment chains of their own. A walk along one of them never takes more
// steps than its dataset holds records, and a chain that goes on longer (a loop), names a
// record that does not read or is of another kind is reported as damaged (XXXXM095) instead
// of followed. Freeing a chain never leaves a link to a freed record: when a record cannot be
// freed, what is left of the chain stays whole and its new head is returned to the caller,
// who stores it in the owner. Record numbers are in their stored 16-bit form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv {

// Most steps a walk of a MISCINFO or ADDRESS chain may take.
int32_t miscChainLimit();
int32_t addressChainLimit();

// XXXXM095: the chain named `chain` that starts at `head` cannot be followed at `record`.
void reportDamagedChain(const std::string& chain, int head, int record);

// The record numbers of a comment chain in link order, each read into CommentBuf on the way
// (`each`, when given, sees it there). RetCode -1, or 0 when the chain is damaged (reported)
// or a record does not read; `records` then holds those read before.
void walkCommentChain(int head, std::vector<int>& records,
                      const std::function<void(int record)>& each = {});

// Frees every record of a comment chain. RetCode -1 when all were freed, and 0 when the
// chain is damaged (nothing is freed) or a free failed; the result is the head of what is
// left (0 when nothing is).
int FreeCommentChain(int head);

// Frees every address of an address chain with its comments, as FreeCommentChain does. An
// address whose comments were freed only in part keeps the rest as its comment chain; the
// result is the head of the addresses left.
int FreeAddressChain(int head);

} // namespace kv
