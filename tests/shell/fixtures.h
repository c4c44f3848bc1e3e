// Small byte builders for the shell's files: message and table files, init files and
// configuration files, written by the tests into the session's start folder.
#pragma once

#include "platform/bytes.h"

#include <string>
#include <utility>
#include <vector>

namespace kvtest {

// One message as stored: id, reply flag, default reply, pause digit, text.
inline std::string msgEntry(const std::string& id, char flag, char def, const std::string& text) {
    return id + std::string(1, flag) + std::string(1, def) + "0" + text;
}

struct GroupSpec {
    std::string code;
    std::vector<std::string> entries;
};

// A message or table file: header, directory, then each group's or table's entries.
// Table directory entries carry the entry length 20, key 1 and length 0.
inline std::string defFile(const std::string& sig, const std::vector<GroupSpec>& groups,
                           int status = 0) {
    const bool tables = sig == "TDF";
    const size_t dirLen = tables ? 20 : 10;
    std::string dir, body;
    size_t pos = 11 + groups.size() * dirLen;
    int total = 0;
    for (auto& g : groups) {
        std::string d(dirLen, '\0');
        int dataPos = g.entries.empty() ? 0 : static_cast<int>(pos + body.size());
        int count = static_cast<int>(g.entries.size());
        if (tables) {
            kv::putText(d, 0, 8, g.code);
            kv::putI16(d, 10, count);
            kv::putI16(d, 12, dataPos);
            kv::putI16(d, 14, 20);
            kv::putI16(d, 16, 1);
        } else {
            kv::putText(d, 0, 4, g.code);
            kv::putI16(d, 6, count);
            kv::putI16(d, 8, dataPos);
        }
        for (auto& e : g.entries)
            body += static_cast<char>(e.size()) + e;
        total += count;
        dir += d;
    }
    std::string h(10, '\0');
    kv::putText(h, 0, 3, sig);
    kv::putU8(h, 3, status);
    kv::putI16(h, 4, static_cast<int>(groups.size()));
    kv::putI16(h, 6, total);
    kv::putI16(h, 8, static_cast<int>(10 + dir.size() + body.size()));
    return h + dir + body;
}

struct SectionSpec {
    std::string name;
    std::vector<std::string> lines;
};

// An init file with its section directory in front (names written as given).
inline std::string initFile(const std::vector<SectionSpec>& sections) {
    std::string body;
    std::vector<size_t> offs;
    for (auto& s : sections) {
        offs.push_back(body.size());
        for (auto& l : s.lines)
            body += l + "\r\n";
    }
    std::string dir;
    for (size_t dirLen = 0;;) {
        dir = std::to_string(sections.size()) + "\r\n";
        for (size_t i = 0; i < sections.size(); ++i)
            dir += "\"" + sections[i].name + "\"," + std::to_string(dirLen + offs[i] + 1) + "\r\n";
        if (dir.size() == dirLen) break;
        dirLen = dir.size();
    }
    return dir + body;
}

} // namespace kvtest
