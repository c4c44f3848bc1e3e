// The codes that tie the report definitions to the programs: every field and option code a
// definition names is one a program reads, and every code a program reads is defined. The
// programs' codes are the string literals of their sources (field codes are five digits;
// option codes are the literals given to the option lookups); the definitions are the field
// and option lines of data/reports and the rows of the RPTOPTS tables in data/tables.
#include "platform/text.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The functions the programs look options up with, each taking the code first.
const std::set<std::string> OptionLookups = {
    "rptOption", "GetRptOption", "optionOr", "on", "opt", "option", "ch", "gapOption", "gapOr"};

struct SourceCodes {
    std::set<std::string> literals;                     // every string literal, trailing blanks cut
    std::map<std::string, std::string> fields;          // five-digit literals and a file of each
    std::map<std::string, std::string> optionArguments; // literals given to an option lookup
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The string literals of one source, comments and character literals passed over.
void scanSource(const fs::path& path, SourceCodes& codes) {
    const std::string t = readAll(path);
    const std::string file = path.filename().string();
    for (size_t i = 0; i < t.size(); ++i) {
        if (t.compare(i, 2, "//") == 0) {
            i = t.find('\n', i);
            if (i == std::string::npos) return;
        } else if (t.compare(i, 2, "/*") == 0) {
            i = t.find("*/", i + 2);
            if (i == std::string::npos) return;
            ++i;
        } else if (t[i] == '\'') {
            for (++i; i < t.size() && t[i] != '\''; ++i)
                if (t[i] == '\\') ++i;
        } else if (t[i] == '"') {
            const size_t start = i;
            std::string lit;
            for (++i; i < t.size() && t[i] != '"'; ++i) {
                if (t[i] == '\\') ++i;
                lit += t[i];
            }
            const std::string code = kv::rtrim(lit);
            codes.literals.insert(code);
            if (code.size() == 5 && std::all_of(code.begin(), code.end(), [](char c) {
                    return std::isdigit(static_cast<unsigned char>(c));
                }))
                codes.fields.emplace(code, file);
            // name("CODE") or name("CODE", ...): the name before the parenthesis.
            size_t b = start;
            while (b > 0 && t[b - 1] == ' ')
                --b;
            size_t after = i + 1;
            while (after < t.size() && t[after] == ' ')
                ++after;
            if (b == 0 || t[b - 1] != '(' || after >= t.size() ||
                (t[after] != ')' && t[after] != ','))
                continue;
            size_t e = b - 1, n = e;
            while (n > 0 && (std::isalnum(static_cast<unsigned char>(t[n - 1])) || t[n - 1] == '_'))
                --n;
            if (OptionLookups.count(t.substr(n, e - n))) codes.optionArguments.emplace(code, file);
        }
    }
}

SourceCodes programCodes() {
    SourceCodes codes;
    for (const auto& e : fs::recursive_directory_iterator(kvtest::sourceDir() + "/src")) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) scanSource(e.path(), codes);
    }
    return codes;
}

struct DefinedCodes {
    std::map<std::string, std::string> fields;  // field lines of the .rpt files, and a file
    std::map<std::string, std::string> options; // option lines of the .rpt files, and a file
    std::set<std::string> rows;                 // RPTOPTS rows
};

DefinedCodes definedCodes() {
    DefinedCodes d;
    const std::string data = kvtest::sourceDir() + "/data";
    for (const auto& e : fs::directory_iterator(data + "/reports")) {
        if (e.path().extension() != ".rpt") continue;
        std::istringstream in(readAll(e.path()));
        for (std::string line; std::getline(in, line);) {
            std::istringstream w(line);
            std::string word, code;
            w >> word >> code;
            if (word == "field") d.fields.emplace(code, e.path().filename().string());
            if (word == "option") d.options.emplace(code, e.path().filename().string());
        }
    }
    for (const auto& e : fs::directory_iterator(data + "/tables")) {
        if (e.path().filename().string().rfind("RPTOPTS.", 0) != 0) continue;
        std::istringstream in(readAll(e.path()));
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#' || line[0] == '!') continue;
            if (line[0] == '\\') line.erase(0, 1);
            d.rows.insert(kv::rtrim(line.substr(0, 4)));
        }
    }
    return d;
}

// A code a program reads: a literal of its own, or one it builds from a number (the literal
// "GD0" followed by a digit, or "%02dMM" with two).
bool readByProgram(const std::string& code, const SourceCodes& p) {
    if (p.literals.count(code)) return true;
    if (!code.empty() && std::isdigit(static_cast<unsigned char>(code.back())) &&
        p.literals.count(code.substr(0, code.size() - 1)))
        return true;
    return code.size() > 2 && std::isdigit(static_cast<unsigned char>(code[0])) &&
           std::isdigit(static_cast<unsigned char>(code[1])) &&
           p.literals.count("%02d" + code.substr(2));
}

} // namespace

TEST(ReportCodes, EveryFieldCodeIsDefinedAndRead) {
    const SourceCodes program = programCodes();
    const DefinedCodes defined = definedCodes();
    ASSERT_GT(program.fields.size(), 50u);
    ASSERT_GT(defined.fields.size(), 50u);
    for (const auto& [code, file] : program.fields)
        EXPECT_TRUE(defined.fields.count(code))
            << file << " asks for the field " << code << ", which no report definition holds";
    for (const auto& [code, file] : defined.fields)
        EXPECT_TRUE(program.fields.count(code))
            << file << " defines the field " << code << ", which no program asks for";
}

TEST(ReportCodes, EveryOptionCodeIsARowOfTheOptionTableAndRead) {
    const SourceCodes program = programCodes();
    const DefinedCodes defined = definedCodes();
    ASSERT_GT(program.optionArguments.size(), 50u);
    ASSERT_GT(defined.rows.size(), 50u);
    for (const auto& [code, file] : program.optionArguments)
        EXPECT_TRUE(defined.rows.count(code))
            << file << " looks up the option \"" << code << "\", which is no row of RPTOPTS";
    for (const auto& [code, file] : defined.options)
        EXPECT_TRUE(defined.rows.count(code))
            << file << ": the option " << code << " is no row of RPTOPTS";
    for (const std::string& code : defined.rows)
        EXPECT_TRUE(readByProgram(code, program))
            << "the RPTOPTS row " << code << " is an option no program reads";
}

TEST(ReportCodes, TheCompilerRefusesAnOptionWithoutItsRow) {
    kvtest::Session s;
    const fs::path data = fs::path(s.home()) / "data";
    fs::copy(kvtest::sourceDir() + "/data", data, fs::copy_options::recursive);
    const fs::path out = fs::path(s.home()) / "out";
    fs::create_directories(out);
    const std::string run = std::string(KV_DEFC) + " " + data.string() + " " + out.string() +
                            " 2>" + (out / "errors").string();
    ASSERT_EQ(std::system(run.c_str()), 0) << "the shipped definitions compile";

    std::ofstream(data / "reports" / "LIST.rpt", std::ios::app) << "option ZQXW 1\n";
    EXPECT_NE(std::system(run.c_str()), 0);
    const std::string errors = readAll(out / "errors");
    EXPECT_NE(errors.find("LIST.rpt"), std::string::npos) << errors;
    EXPECT_NE(errors.find("the option ZQXW is no row of the table RPTOPTS"), std::string::npos)
        << errors;
}
