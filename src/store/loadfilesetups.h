// Start-up's load of the family-file setups.
#pragma once

namespace kv {

// Loads the setups of the configured family definition file, trying the configured name,
// the previous good name and "QRKFILES", or builds the single default setup. RetCode -1
// when the setups are in place; leaves no file open.
void LoadFileSetups();

} // namespace kv
