// The configuration file (name + ".CFG": one 69-byte record and five owner lines) and the
// environment variables that override it for one run.
#pragma once

#include "base/state.h"
#include "platform/recordlayout.h"

#include <string>

namespace kv {

constexpr int ConfigRecLen = 69;
// The record of the file (ConfigRec in base/state.h).
// clang-format off
inline constexpr RecordField<ConfigRec> ConfigRecFields[] = {
    {&ConfigRec::Name,         0,  8, AsText},
    {&ConfigRec::Version,      8,  2, AsI16},
    {&ConfigRec::OptionChar,  10,  1, AsText},
    {&ConfigRec::DateDigit,   11,  1, AsText},
    {&ConfigRec::FilesName,   12,  8, AsText},
    {&ConfigRec::PrintName,   20,  8, AsText},
    {&ConfigRec::TdfPrefix,   28,  3, AsText},
    {&ConfigRec::MdfPrefix,   31,  3, AsText},
    {&ConfigRec::SparePrefix, 34,  3, AsText},
    {&ConfigRec::RdfPrefix,   37,  3, AsText},
    {&ConfigRec::Colours,     40, 12, AsText},
    {&ConfigRec::ParamA,      52,  2, AsI16},
    {&ConfigRec::ParamB,      54,  2, AsI16},
    {&ConfigRec::EditWord,    56,  8, AsText},
    {&ConfigRec::SpareFlags,  64,  5, AsText},
};
// clang-format on
inline constexpr auto ConfigRecLayout = recordLayout(ConfigRecLen, ConfigRecFields);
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
