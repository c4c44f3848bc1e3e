// Compile step for the family definition files: data/families/<NAME>.txt becomes <NAME>.FDF
// (format described at the top of data/families/QRKFILES.txt). Written as version 1: the
// header, the 14 file entries of FILES slots 1 to 14, then one 198-byte block per setup in
// alphabetical order of the names.
#include "kvdefc.h"

#include "platform/text.h"
#include "store/famdefn.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace kvdefc {
namespace {

struct SetupSource {
    kv::FamSetup rec;
    std::vector<std::string> files;
    bool isDefault = false;
    int line = 0;
};

std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            out.push_back(kv::trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(kv::trim(cur));
    return out;
}

// "D:\FOLDER", "D:FOLDER", "\FOLDER", "FOLDER" or "" into a drive letter and a folder field.
void splitFolder(const std::string& path, int line, const std::string& value, std::string& drive,
                 std::string& folder) {
    std::string rest = value;
    drive = " ";
    if (rest.size() >= 2 && rest[1] == ':') {
        char d = kv::ucaseChar(rest[0]);
        if (d < 'A' || d > 'Z') fail(path, line, "a drive is a letter A to Z");
        drive = std::string(1, d);
        rest = rest.substr(2);
    }
    if (rest.size() > 25) fail(path, line, "a folder has at most 25 characters");
    folder = kv::padTo(rest, 25);
}

int number(const std::string& path, int line, const std::string& value) {
    for (char c : value)
        if (c < '0' || c > '9') fail(path, line, "expected a whole number: " + value);
    long v = value.empty() ? 0 : std::stol(value);
    if (v > 32767) fail(path, line, "number too large: " + value);
    return static_cast<int>(v);
}

void compileOne(const std::string& path, const std::string& outPath) {
    std::vector<kv::FamDefnFileREC> entries;
    std::vector<SetupSource> setups;
    std::string section;
    std::istringstream in(readSource(path));
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (kv::trim(line).empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close == std::string::npos) fail(path, lineNo, "section header without ]");
            section = kv::trim(line.substr(1, close - 1));
            if (section.rfind("SETUP ", 0) == 0) {
                std::string name = kv::trim(section.substr(6));
                if (name.empty() || name.size() > 8 || name != kv::ucase(name))
                    fail(path, lineNo, "a setup name has 1 to 8 upper-case characters");
                for (auto& s : setups)
                    if (kv::rtrim(s.rec.Name) == name)
                        fail(path, lineNo, "setup named twice: " + name);
                SetupSource s;
                s.rec.Name = kv::padTo(name, 8);
                s.line = lineNo;
                setups.push_back(s);
                section = "SETUP";
            } else if (section != "FILES") {
                fail(path, lineNo, "unknown section " + section);
            }
            continue;
        }
        if (section == "FILES") {
            auto f = splitCommas(line);
            if (f.size() != 3) fail(path, lineNo, "expected key, kind, file name");
            if (f[0].empty() || f[0].size() > 8) fail(path, lineNo, "a key has 1 to 8 characters");
            if (f[1].size() != 1) fail(path, lineNo, "a kind is one character");
            if (f[2].size() > 12) fail(path, lineNo, "a file name has at most 12 characters");
            kv::FamDefnFileREC e;
            e.Key = kv::padTo(f[0], 8);
            e.Kind = f[1];
            e.FileName = kv::padTo(f[2], 12);
            entries.push_back(e);
            continue;
        }
        if (section != "SETUP") fail(path, lineNo, "a line outside any section");
        size_t eq = line.find('=');
        if (eq == std::string::npos) fail(path, lineNo, "expected Field = value");
        std::string key = kv::trim(line.substr(0, eq)), value = kv::trim(line.substr(eq + 1));
        SetupSource& s = setups.back();
        if (key == "Description") {
            if (value.size() > 30) fail(path, lineNo, "a description has at most 30 characters");
            s.rec.Description = kv::padTo(value, 30);
        } else if (key == "Family") {
            splitFolder(path, lineNo, value, s.rec.FamilyDrive, s.rec.FamilyFolder);
        } else if (key == "Work") {
            splitFolder(path, lineNo, value, s.rec.WorkDrive, s.rec.WorkFolder);
        } else if (key == "Transfer") {
            splitFolder(path, lineNo, value, s.rec.TransferDrive, s.rec.TransferFolder);
        } else if (key == "Report") {
            splitFolder(path, lineNo, value, s.rec.ReportDrive, s.rec.ReportFolder);
        } else if (key == "Files") {
            auto names = splitCommas(value);
            if (names.size() != 4) fail(path, lineNo, "expected four file names");
            std::string drives;
            s.files.clear();
            for (auto& n : names) {
                std::string d = " ";
                if (n.size() >= 2 && n[1] == ':') {
                    d = std::string(1, kv::ucaseChar(n[0]));
                    n = n.substr(2);
                }
                if (n.empty() || n.size() > 12)
                    fail(path, lineNo, "a file name has 1 to 12 characters");
                drives += d;
                s.files.push_back(n);
            }
            s.rec.FileDrives = drives;
        } else if (key == "BaseId") {
            s.rec.BaseId = number(path, lineNo, value);
        } else if (key == "RelCount") {
            s.rec.RelCount = number(path, lineNo, value);
        } else if (key == "Default") {
            if (value != "yes") fail(path, lineNo, "Default takes the value yes");
            s.isDefault = true;
        } else {
            fail(path, lineNo, "unknown field " + key);
        }
    }
    if (entries.size() != 14) fail(path, 0, "[FILES] must list the 14 FILES slots 1 to 14");
    if (setups.empty()) fail(path, 0, "no setup");
    int defaults = 0;
    for (auto& s : setups) {
        if (s.files.size() != 4) fail(path, s.line, "setup without its Files line");
        defaults += s.isDefault ? 1 : 0;
    }
    if (defaults != 1) fail(path, 0, "exactly one setup must be the default");
    std::stable_sort(setups.begin(), setups.end(), [](const SetupSource& a, const SetupSource& b) {
        return a.rec.Name < b.rec.Name;
    });

    kv::FamDefnHDR h;
    h.Signature = "FDF";
    h.Version = 1;
    h.SetupFileCount = 4;
    h.SharedFileCount = 10;
    h.SetupCount = static_cast<int>(setups.size());
    for (size_t i = 0; i < setups.size(); ++i)
        if (setups[i].isDefault) h.DefaultSetup = static_cast<int>(i) + 1;
    std::string body;
    for (auto& e : entries)
        body += kv::encodeFamDefnFileREC(e);
    for (auto& s : setups) {
        body += kv::encodeFamSetup(s.rec);
        for (auto& n : s.files)
            body += kv::padTo(n, 12);
    }
    size_t total = kv::FamDefnHdrLen + body.size();
    if (total > 32767) fail(path, 0, "too many setups for one file");
    h.FileLength = static_cast<int>(total);
    writeBinary(outPath, kv::encodeFamDefnHDR(h) + body);
}

void compileFamilies(const std::string& dataDir, const std::string& outDir) {
    std::vector<fs::path> sources;
    for (auto& e : fs::directory_iterator(dataDir + "/families"))
        if (e.is_regular_file() && e.path().extension() == ".txt") sources.push_back(e.path());
    std::sort(sources.begin(), sources.end());
    for (auto& p : sources) {
        std::string stem = p.stem().string();
        if (stem.empty() || stem.size() > 8)
            fail(p.string(), 0, "a definition name has 1 to 8 characters");
        compileOne(p.string(), outDir + "/" + kv::padTo(kv::ucase(stem), 8) + ".FDF");
    }
}

Register step("families", 40, &compileFamilies);

} // namespace
} // namespace kvdefc
