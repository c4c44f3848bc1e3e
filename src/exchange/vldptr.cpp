// The pointer pass of the validation program (setup PVLD).
#include "exchange/vldt.h"

namespace kv {

void ValidatePointers() {}

} // namespace kv
