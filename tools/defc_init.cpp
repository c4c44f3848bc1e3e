// Compile step for the init file QRKWINIT.DAT from data/QRKWINIT*.src (merged in file-name
// order) and data/tables.
//
// Source format: "[NAME]" starts a section, and its lines follow as they are written (lines
// starting with "#" are comments). Sections are generated for:
//   [TABLES]          must stay empty: the tool writes the count and one line "name,count,
//                     entry length" per table of data/tables, in the order of table TABLES;
//   [GROUPS] [REPORTS] when empty: the count and the entries of the table of that name.
// The tool writes the section directory in front: the section count, then "NAME,position"
// lines, positions counted from 1 and at most 32767. Lines end in CR LF.
#include "kvdefc.h"
#include "tablesource.h"

#include "platform/text.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace kvdefc {

std::vector<const TableSource*> orderedTables(const std::vector<TableSource>& all,
                                              const std::string& dir);

namespace {

struct Section {
    std::string name;
    std::vector<std::string> lines;
    std::string file;
};

std::vector<Section> readInitSources(const std::string& dataDir) {
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dataDir)) {
        std::string n = e.path().filename().string();
        if (e.is_regular_file() && n.rfind("QRKWINIT", 0) == 0 && e.path().extension() == ".src")
            files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) fail(dataDir + "/QRKWINIT.src", 0, "no init file source");
    std::vector<Section> out;
    std::set<std::string> seen;
    for (auto& f : files) {
        std::istringstream in(readSource(f));
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] == '#') continue;
            if (!line.empty() && line[0] == '[') {
                size_t close = line.find(']');
                if (close == std::string::npos) fail(f, lineNo, "section header without ]");
                std::string name = line.substr(1, close - 1);
                if (name.empty() || name.size() > 8)
                    fail(f, lineNo, "a section name has 1 to 8 characters");
                if (name == "INIT") fail(f, lineNo, "INIT is the directory the tool writes");
                if (!seen.insert(name).second) fail(f, lineNo, "section written twice: " + name);
                out.push_back(Section{name, {}, f});
                continue;
            }
            if (out.empty()) {
                if (kv::rtrim(line).empty()) continue;
                fail(f, lineNo, "a line outside any section");
            }
            out.back().lines.push_back(line);
        }
    }
    for (auto& s : out)
        while (!s.lines.empty() && kv::rtrim(s.lines.back()).empty())
            s.lines.pop_back();
    return out;
}

void compileInit(const std::string& dataDir, const std::string& outDir) {
    std::vector<TableSource> tables = readTableSources(dataDir + "/tables");
    std::vector<const TableSource*> ordered = orderedTables(tables, dataDir + "/tables");
    std::vector<Section> sections = readInitSources(dataDir);
    for (auto& s : sections) {
        if (s.name == "TABLES") {
            if (!s.lines.empty())
                fail(s.file, 0, "section TABLES is written by the tool; leave it empty");
            s.lines.push_back(kv::numText(static_cast<long long>(ordered.size())));
            for (auto* t : ordered)
                s.lines.push_back(t->name + "," +
                                  kv::numText(static_cast<long long>(t->entries.size())) + "," +
                                  kv::numText(t->entryLen));
        } else if ((s.name == "GROUPS" || s.name == "REPORTS") && s.lines.empty()) {
            const TableSource* t = findTableSource(tables, s.name);
            if (!t) fail(s.file, 0, "no table " + s.name + " to write section " + s.name + " from");
            s.lines.push_back(kv::numText(static_cast<long long>(t->entries.size())));
            for (auto& e : t->entries)
                s.lines.push_back(e);
        }
    }
    std::string body;
    std::vector<size_t> offsets;
    for (auto& s : sections) {
        offsets.push_back(body.size());
        for (auto& l : s.lines)
            body += l + "\r\n";
    }
    // The directory's own length moves the positions; settle it by trying again.
    std::string dir;
    for (size_t dirLen = 0;;) {
        dir = kv::numText(static_cast<long long>(sections.size())) + "\r\n";
        for (size_t i = 0; i < sections.size(); ++i)
            dir += sections[i].name + "," +
                   kv::numText(static_cast<long long>(dirLen + offsets[i] + 1)) + "\r\n";
        if (dir.size() == dirLen) break;
        dirLen = dir.size();
    }
    for (size_t i = 0; i < sections.size(); ++i)
        if (dir.size() + offsets[i] + 1 > 32767)
            fail(sections[i].file, 0, "section " + sections[i].name + " starts beyond byte 32767");
    writeBinary(outDir + "/QRKWINIT.DAT", dir + body);
}

Register step("init", 10, &compileInit);

} // namespace
} // namespace kvdefc
