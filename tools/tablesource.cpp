// Table source reader (format in tablesource.h).
#include "tablesource.h"

#include "kvdefc.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace kvdefc {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string rtrimBlanks(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

void readOne(const std::string& path, TableSource& t, bool base) {
    std::vector<std::string> lines = splitLines(readSource(path));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& raw = lines[i];
        const int lineNo = static_cast<int>(i) + 1;
        if (raw.empty() || raw[0] == '#') continue;
        if (raw[0] == '!') {
            if (!base) fail(path, lineNo, "directives belong in the base file of the table");
            std::istringstream d(raw.substr(1));
            std::string word;
            d >> word;
            if (word == "entrylen") {
                if (!(d >> t.entryLen) || t.entryLen < 1 || t.entryLen > 255)
                    fail(path, lineNo, "entrylen needs a length from 1 to 255");
            } else if (word == "key") {
                if (!(d >> t.keyPos >> t.keyLen))
                    fail(path, lineNo, "key needs a position and a length");
            } else {
                fail(path, lineNo, "unknown directive " + word);
            }
            continue;
        }
        std::string entry;
        if (raw[0] == '\\') {
            entry = raw.substr(1);
        } else {
            std::string line = rtrimBlanks(raw);
            if (!line.empty() && line.back() == '|') line.pop_back();
            entry = line;
        }
        if (entry.size() > 255) fail(path, lineNo, "an entry holds at most 255 characters");
        t.entries.push_back(entry);
    }
}

} // namespace

std::vector<TableSource> readTableSources(const std::string& tablesDir) {
    std::map<std::string, std::vector<std::string>> parts; // table name -> files
    std::vector<std::string> files;
    if (fs::is_directory(tablesDir))
        for (auto& e : fs::directory_iterator(tablesDir))
            if (e.is_regular_file() && e.path().extension() == ".tbl")
                files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> order;
    for (auto& f : files) {
        std::string stem = fs::path(f).stem().string();
        std::string name = stem.substr(0, stem.find('.'));
        if (name.empty() || name.size() > 8) fail(f, 0, "a table name has 1 to 8 characters");
        for (char c : name)
            if (!(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9'))
                fail(f, 0, "a table name is written in capitals");
        if (!parts.count(name)) order.push_back(name);
        parts[name].push_back(f);
    }
    std::vector<TableSource> out;
    for (auto& name : order) {
        TableSource t;
        t.name = name;
        auto& fl = parts[name];
        // The base file NAME.tbl sorts before NAME.<part>.tbl only by this rule, not by bytes.
        std::stable_sort(fl.begin(), fl.end(), [](const std::string& a, const std::string& b) {
            bool ab = fs::path(a).stem().string().find('.') == std::string::npos;
            bool bb = fs::path(b).stem().string().find('.') == std::string::npos;
            if (ab != bb) return ab;
            return a < b;
        });
        if (fs::path(fl.front()).stem().string().find('.') != std::string::npos)
            fail(fl.front(), 0, "table " + name + " has parts but no base file " + name + ".tbl");
        for (size_t i = 0; i < fl.size(); ++i)
            readOne(fl[i], t, i == 0);
        if (t.entryLen == 0)
            for (auto& e : t.entries)
                t.entryLen = std::max(t.entryLen, static_cast<int>(e.size()));
        for (auto& e : t.entries)
            if (static_cast<int>(e.size()) > t.entryLen)
                fail(fl.front(), 0, "an entry of " + name + " is longer than its entry length");
        out.push_back(std::move(t));
    }
    return out;
}

const TableSource* findTableSource(const std::vector<TableSource>& all, const std::string& name) {
    for (auto& t : all)
        if (t.name == name) return &t;
    return nullptr;
}

} // namespace kvdefc
