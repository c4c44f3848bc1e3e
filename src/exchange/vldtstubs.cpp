// Passes of the validation program that are not built yet.
#include "exchange/vldt.h"

namespace kv {

void ValidateData() {}
void FindDuplicates() {}

} // namespace kv
