// The configuration file (name + ".CFG": one 69-byte record and five owner lines) and the
// environment variables that override it for one run.
#pragma once

#include "base/state.h"

#include <string>

namespace kv {

constexpr int ConfigRecLen = 69;
ConfigRec decodeConfigRec(const std::string& b);
std::string encodeConfigRec(const ConfigRec& c);

// The configuration name: QRKCONFG from the environment, "QRKCONFG" when unset or empty.
std::string configName();
// Reads name + ".CFG" from the current folder into Config and OwnerLines, or applies the
// defaults; Config.Name tells the outcome ("NOTFOUND", "INVALID" or the name read).
void ReadConfig(const std::string& name);
// QRKFILES, QRKPRINT, QRKLANG and QRKDATE, in this order.
void ApplyEnvironment();
// The two rules on their own, for the start-up code and the tests.
void applyLangPrefixes(const std::string& value);
void applyDateFormat(const std::string& value);

} // namespace kv
