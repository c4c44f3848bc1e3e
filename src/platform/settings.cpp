// INI-file settings store. Files are read on every call so that two programs never hold
// a stale copy; a write goes to a temporary file that is renamed over the old one.
#include "platform/settings.h"

#include "platform/text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kv {

namespace {

std::string g_folder;

struct Entry {
    std::string key, value;
};
struct Section {
    std::string name;
    std::vector<Entry> entries;
};

std::string iniPath(const std::string& app) {
    return settingsFolder() + "/" + app + ".ini";
}

std::vector<Section> readIni(const std::string& app) {
    std::vector<Section> out;
    std::ifstream in(iniPath(app), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trim(line);
        if (t.empty() || t[0] == ';') continue;
        if (t.front() == '[' && t.back() == ']') {
            out.push_back(Section{t.substr(1, t.size() - 2), {}});
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos || out.empty()) continue;
        out.back().entries.push_back(Entry{trim(line.substr(0, eq)), line.substr(eq + 1)});
    }
    return out;
}

void makeFolders(const std::string& path) {
    std::string cur;
    std::stringstream ss(path);
    std::string part;
    if (!path.empty() && path[0] == '/') cur = "";
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        cur += "/" + part;
        ::mkdir(cur.c_str(), 0700);
    }
}

void writeIni(const std::string& app, const std::vector<Section>& secs) {
    makeFolders(settingsFolder());
    std::string path = iniPath(app);
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (auto& s : secs) {
            out << "[" << s.name << "]\n";
            for (auto& e : s.entries)
                out << e.key << "=" << e.value << "\n";
            out << "\n";
        }
        if (!out) return;
    }
    ::rename(tmp.c_str(), path.c_str());
}

bool same(const std::string& a, const std::string& b) {
    return ucase(a) == ucase(b);
}

} // namespace

void setSettingsFolder(const std::string& linuxFolder) {
    g_folder = linuxFolder;
}

std::string settingsFolder() {
    if (!g_folder.empty()) return g_folder;
    const char* xdg = getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/kinvault";
    const char* home = getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config/kinvault";
}

std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    for (auto& s : readIni(app))
        if (same(s.name, section))
            for (auto& e : s.entries)
                if (same(e.key, key)) return e.value;
    return defaultValue;
}

long GetSettingInt(const std::string& app, const std::string& section, const std::string& key,
                   long defaultValue) {
    std::string v = trim(GetSetting(app, section, key, ""));
    if (v.empty()) return defaultValue;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    return end && *end == '\0' ? n : defaultValue;
}

void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value) {
    auto secs = readIni(app);
    Section* sec = nullptr;
    for (auto& s : secs)
        if (same(s.name, section)) sec = &s;
    if (!sec) {
        secs.push_back(Section{section, {}});
        sec = &secs.back();
    }
    for (auto& e : sec->entries)
        if (same(e.key, key)) {
            if (e.value == value) return; // the file holds it already
            e.value = value;
            writeIni(app, secs);
            return;
        }
    sec->entries.push_back(Entry{key, value});
    writeIni(app, secs);
}

void DeleteSetting(const std::string& app, const std::string& section, const std::string& key) {
    auto secs = readIni(app);
    for (size_t i = 0; i < secs.size(); ++i) {
        if (!same(secs[i].name, section)) continue;
        if (key.empty()) {
            secs.erase(secs.begin() + static_cast<long>(i));
        } else {
            auto& en = secs[i].entries;
            for (size_t k = 0; k < en.size(); ++k)
                if (same(en[k].key, key)) {
                    en.erase(en.begin() + static_cast<long>(k));
                    break;
                }
        }
        break;
    }
    writeIni(app, secs);
}

} // namespace kv
