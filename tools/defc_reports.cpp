// Compile step for the report definition file QRKRPTS.RDF from data/reports/: the language
// tables of langtables.txt, the global texts, fields and options of globals.rpt, and one
// report setup per other *.rpt file. data/reports/README.txt describes the formats.
#include "kvdefc.h"
#include "tablesource.h"

#include "output/rptfile.h"
#include "platform/bytes.h"
#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace kvdefc {
namespace {

struct Source {
    std::string file;
    int line = 0;
    [[noreturn]] void error(const std::string& what) const { fail(file, line, what); }
};

// Trailing blanks are dropped unless the text ends with "|", which is dropped instead.
std::string entryText(const std::string& raw) {
    if (!raw.empty() && raw.back() == '|') return raw.substr(0, raw.size() - 1);
    return kv::rtrim(raw);
}

std::vector<std::string> sourceLines(const std::string& path) {
    std::istringstream in(readSource(path));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool skipped(const std::string& line) {
    return kv::rtrim(line).empty() || line[0] == '#';
}

// The keyword of a line and the text after it and one blank.
void splitKeyword(const std::string& line, std::string& word, std::string& rest) {
    size_t sp = line.find(' ');
    word = line.substr(0, sp);
    rest = sp == std::string::npos ? "" : line.substr(sp + 1);
}

int number(const Source& at, const std::string& text, int low, int high) {
    std::string t = kv::trim(text);
    if (t.empty()) at.error("a number is missing");
    size_t used = 0;
    long v = 0;
    try {
        v = std::stol(t, &used);
    } catch (...) {
        at.error("not a number: " + t);
    }
    if (used != t.size()) at.error("not a number: " + t);
    if (v < low || v > high)
        at.error("the number " + t + " lies outside " + std::to_string(low) + " to " +
                 std::to_string(high));
    return static_cast<int>(v);
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

std::string lengthPrefixed(const Source& at, const std::string& text) {
    if (text.size() > 255) at.error("a text holds at most 255 characters");
    return std::string(1, static_cast<char>(text.size())) + text;
}

// ---- language tables ---------------------------------------------------------------------

struct LangTable {
    std::string name;
    std::vector<std::string> entries;
};

std::vector<LangTable> readLangTables(const std::string& path) {
    std::vector<LangTable> tables;
    Source at{path};
    for (const std::string& line : sourceLines(path)) {
        ++at.line;
        if (skipped(line)) continue;
        if (line[0] == '[') {
            std::string name = kv::rtrim(line);
            if (name.back() != ']' || name.size() < 3 || name.size() > 10)
                at.error("a table starts with [NAME], the name up to 8 characters");
            tables.push_back(LangTable{name.substr(1, name.size() - 2), {}});
            continue;
        }
        if (tables.empty()) at.error("an entry before the first [NAME]");
        std::string e = line[0] == '\\' ? line.substr(1) : entryText(line);
        if (e.size() > 255) at.error("an entry holds at most 255 characters");
        tables.back().entries.push_back(e);
    }
    for (const char* must : {"MONTHS", "GENDER", "RELATION", "REFERENC", "EVENTS"})
        if (std::none_of(tables.begin(), tables.end(), [&](auto& t) { return t.name == must; }))
            fail(path, 0, std::string("the table ") + must + " is missing");
    for (auto& t : tables) {
        if (t.name == "MONTHS" && t.entries.size() != 14)
            fail(path, 0, "MONTHS has 14 entries: no month, January to December, year 9999");
        if (t.name == "REFERENC")
            for (auto& e : t.entries) {
                int k = e.size() >= 2 && isdigit(static_cast<unsigned char>(e[0])) &&
                                isdigit(static_cast<unsigned char>(e[1]))
                            ? (e[0] - '0') * 10 + (e[1] - '0')
                            : 0;
                if (k < 1 || k > static_cast<int>(t.entries.size()))
                    fail(path, 0,
                         "a REFERENC entry starts with its kind number, 01 to the count: " + e);
            }
    }
    return tables;
}

// ---- report setups -----------------------------------------------------------------------

struct ReportSource {
    std::string file;
    kv::RptRecord rec;
    std::string options, lines, texts, fields; // encoded entries
    int optionCount = 0, lineCount = 0, textCount = 0, fieldCount = 0;
    std::vector<std::pair<std::string, int>> optionCodes; // blank-padded, with the source line
};

void addOption(ReportSource& r, const Source& at, const std::string& rest) {
    std::vector<std::string> w = words(rest);
    if (w.size() != 2 || w[0].size() > 4) at.error("expected: option CODE VALUE");
    const std::string& v = w[1];
    int value;
    if (v.size() == 3 && v[0] == '\'' && v[2] == '\'')
        value = static_cast<unsigned char>(v[1]);
    else if (v[0] == '+')
        value = -number(at, v.substr(1), 0, 32767);
    else
        value = number(at, v, -32768, 32767);
    std::string b = kv::padTo(w[0], 4);
    r.optionCodes.emplace_back(b, at.line);
    kv::putI16(b, 4, value);
    r.options += b;
    ++r.optionCount;
}

void addLine(ReportSource& r, const Source& at, const std::string& rest) {
    if (rest.size() < 3 || std::string("HTF").find(rest[0]) == std::string::npos ||
        !isdigit(static_cast<unsigned char>(rest[2])) || (rest.size() > 3 && rest[3] != ' '))
        at.error("expected: line KSM text (kind H, T or F, a section character, a mode digit)");
    std::string text = rest.size() > 4 ? entryText(rest.substr(4)) : "";
    r.lines += rest.substr(0, 3) + lengthPrefixed(at, text);
    ++r.lineCount;
}

void addText(ReportSource& r, const Source& at, const std::string& rest) {
    std::string key, text;
    splitKeyword(rest, key, text);
    if (key.empty() || key.size() > 8)
        at.error("expected: text KEY text (the key up to 8 characters)");
    kv::RptText t;
    t.Key = kv::padTo(key, 8);
    text = entryText(text);
    if (text.size() > 255) at.error("a text holds at most 255 characters");
    t.Len = static_cast<int>(text.size());
    r.texts += kv::encodeRptText(t) + text;
    ++r.textCount;
}

void addField(ReportSource& r, const Source& at, const std::string& rest) {
    std::string code, tail, width, parts;
    splitKeyword(rest, code, tail);
    splitKeyword(tail, width, parts);
    if (code.empty() || code.size() > 5) at.error("expected: field CODE WIDTH A|L|H");
    std::vector<std::string> p;
    std::string cur;
    for (char c : parts) {
        if (c == '|') {
            p.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    p.push_back(kv::rtrim(cur));
    if (p.size() == 4 && p[3].empty()) p.pop_back();
    if (p.size() != 3) at.error("a field has three parts A|L|H");
    kv::RptField f;
    f.Code = kv::padTo(code, 5);
    f.Width = number(at, width, 0, 255);
    for (auto& s : p)
        if (s.size() > 255) at.error("a field part holds at most 255 characters");
    f.LenA = static_cast<int>(p[0].size());
    f.LenL = static_cast<int>(p[1].size());
    f.LenH = static_cast<int>(p[2].size());
    r.fields += kv::encodeRptField(f) + p[0] + p[1] + p[2];
    ++r.fieldCount;
}

ReportSource readReport(const std::string& path, bool global) {
    ReportSource r;
    r.file = path;
    r.rec.Msg1 = "M015";
    r.rec.Msg2 = "M016";
    r.rec.Msg3 = "M017";
    r.rec.Msg4 = "M018";
    r.rec.Msg5 = "M019";
    Source at{path};
    bool haveCode = false;
    for (const std::string& line : sourceLines(path)) {
        ++at.line;
        if (skipped(line)) continue;
        std::string word, rest;
        splitKeyword(line, word, rest);
        if (word == "option")
            addOption(r, at, rest);
        else if (word == "text")
            addText(r, at, rest);
        else if (word == "field")
            addField(r, at, rest);
        else if (global)
            at.error("globals.rpt holds only option, text and field lines");
        else if (word == "line")
            addLine(r, at, rest);
        else if (word == "code") {
            std::string c = kv::trim(rest);
            if (c.size() != 4) at.error("a setup code has 4 characters");
            r.rec.Code = c;
            haveCode = true;
        } else if (word == "title") {
            std::string t = kv::trim(rest);
            if (t.size() > 40) at.error("a title holds at most 40 characters");
            r.rec.Title = kv::padTo(t, 40);
        } else if (word == "kind") {
            r.rec.Kind = number(at, rest, 0, 255);
        } else if (word == "messages") {
            std::vector<std::string> w = words(rest);
            if (w.size() != 5)
                at.error("expected five message ids, such as M015 M016 M017 M018 M019");
            for (auto& id : w)
                if (id.size() != 4) at.error("a message id has 4 characters: " + id);
            r.rec.Msg1 = w[0];
            r.rec.Msg2 = w[1];
            r.rec.Msg3 = w[2];
            r.rec.Msg4 = w[3];
            r.rec.Msg5 = w[4];
        } else if (word == "width") {
            r.rec.Width = number(at, rest, -32768, 32767);
        } else if (word == "blanks") {
            std::vector<std::string> w = words(rest);
            if (w.size() != 4) at.error("expected: blanks AFTERHEAD AFTERTITLE SPARE BEFOREFOOT");
            r.rec.BlankAfterHead = number(at, w[0], 0, 255);
            r.rec.BlankAfterTitle = number(at, w[1], 0, 255);
            r.rec.BlankSpare = number(at, w[2], 0, 255);
            r.rec.BlankBeforeFoot = number(at, w[3], 0, 255);
        } else {
            at.error("unknown keyword: " + word);
        }
    }
    if (!global && !haveCode) fail(path, 0, "the setup has no code line");
    r.rec.OptionCount = r.optionCount;
    r.rec.LineCount = r.lineCount;
    r.rec.TextCount = r.textCount;
    r.rec.FieldCount = r.fieldCount;
    return r;
}

void compileReports(const std::string& dataDir, const std::string& outDir) {
    const std::string dir = dataDir + "/reports";
    std::vector<LangTable> tables = readLangTables(dir + "/langtables.txt");
    ReportSource globals;
    if (fs::exists(dir + "/globals.rpt")) globals = readReport(dir + "/globals.rpt", true);

    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".rpt" &&
            e.path().filename() != "globals.rpt")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::vector<ReportSource> reports;
    std::set<std::string> codes;
    for (auto& f : files) {
        reports.push_back(readReport(f, false));
        if (!codes.insert(reports.back().rec.Code).second)
            fail(f, 0, "setup code defined twice: " + reports.back().rec.Code);
    }

    // A setup the init file does not list would only be skipped with a message at start-up;
    // an option without its RPTOPTS row is one no program reads and no run form shows.
    if (fs::exists(dataDir + "/tables")) {
        std::vector<TableSource> all = readTableSources(dataDir + "/tables");
        if (const TableSource* listed = findTableSource(all, "REPORTS")) {
            std::set<std::string> known;
            for (auto& e : listed->entries)
                known.insert(kv::padTo(e, 4));
            for (auto& r : reports)
                if (!known.count(r.rec.Code))
                    fail(r.file, 0, "setup " + r.rec.Code + " is not listed in the table REPORTS");
        }
        if (const TableSource* rows = findTableSource(all, "RPTOPTS")) {
            std::set<std::string> known;
            for (auto& e : rows->entries)
                known.insert(kv::padTo(e, 4));
            auto check = [&](const ReportSource& r) {
                for (auto& [code, line] : r.optionCodes)
                    if (!known.count(code))
                        fail(r.file, line,
                             "the option " + kv::rtrim(code) + " is no row of the table RPTOPTS");
            };
            check(globals);
            for (auto& r : reports)
                check(r);
        }
    }

    std::string tableBytes;
    for (auto& t : tables) {
        kv::RptTableHead h;
        h.Name = kv::padTo(t.name, 8);
        h.Count = static_cast<int>(t.entries.size());
        tableBytes += kv::encodeRptTableHead(h);
        for (auto& e : t.entries)
            tableBytes += lengthPrefixed(Source{dir + "/langtables.txt"}, e);
    }
    std::string globalBytes = globals.texts + globals.fields + globals.options;

    kv::RptFileHeader h;
    h.Magic = "RDF";
    h.Version = 1;
    h.Reports = static_cast<int>(reports.size());
    h.Tables = static_cast<int>(tables.size());
    h.GlobalTexts = globals.textCount;
    h.GlobalFields = globals.fieldCount;
    h.GlobalOptions = globals.optionCount;
    long long lines = 0, texts = 0, fieldsTotal = 0, options = 0;
    for (auto& r : reports) {
        lines += r.lineCount;
        texts += r.textCount;
        fieldsTotal += r.fieldCount;
        options += r.optionCount;
    }
    if (lines > 32767 || texts > 32767 || fieldsTotal > 32767 || options > 32767)
        fail(dir, 0, "the totals of lines, texts, fields or options exceed 32767");
    h.LineTotal = static_cast<int>(lines);
    h.TextTotal = static_cast<int>(texts);
    h.FieldTotal = static_cast<int>(fieldsTotal);
    h.OptionTotal = static_cast<int>(options);

    std::string body;
    std::string dirBytes;
    const long long recordsAt = kv::RptFileHeaderLen +
                                static_cast<long long>(reports.size()) * kv::RptDirEntryLen +
                                static_cast<long long>(tableBytes.size() + globalBytes.size());
    for (auto& r : reports) {
        const long long pos = recordsAt + static_cast<long long>(body.size()) + 1;
        // Record positions are unsigned 16-bit: every record starts within the first 65535
        // bytes.
        if (pos > 65535)
            fail(r.file, 0, "the record of " + r.rec.Code + " would start beyond byte 65535");
        kv::RptDirEntry d;
        d.Code = r.rec.Code;
        d.RecordPos = static_cast<int>(pos);
        dirBytes += kv::encodeRptDirEntry(d);
        body += kv::encodeRptRecord(r.rec) + r.options + r.lines + r.texts + r.fields;
    }
    writeBinary(outDir + "/QRKRPTS.RDF",
                kv::encodeRptFileHeader(h) + dirBytes + tableBytes + globalBytes + body);
}

Register step("reports", 50, &compileReports);

} // namespace
} // namespace kvdefc
