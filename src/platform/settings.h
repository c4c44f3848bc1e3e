// Per-user settings store: one INI file per application under the settings folder
// ($XDG_CONFIG_HOME/kinvault, default ~/.config/kinvault), sections and keys matched
// without regard to case, values as text, rewritten whole through a temporary file.
#pragma once

#include <string>

namespace kv {

// Points the store at another folder (tests); an empty text returns to the default.
void setSettingsFolder(const std::string& linuxFolder);
std::string settingsFolder();

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue = "");
// Whole-number read; the default when the key is missing or not a number.
long GetSettingInt(const std::string& app, const std::string& section, const std::string& key,
                   long defaultValue = 0);
void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value);
void DeleteSetting(const std::string& app, const std::string& section, const std::string& key = "");

} // namespace kv
