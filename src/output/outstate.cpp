// Definition of the report output state and its reset.
#include "output/outstate.h"

#include "base/state.h"

namespace kv {

OutputState OutDest;

namespace {
const bool registered = (registerStateReset([] { OutDest = OutputState{}; }), true);
} // namespace

} // namespace kv
