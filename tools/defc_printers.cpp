// Compile step for the printer definition files: each data/printers/NAME.txt becomes
// NAME.PDF. A source lists setups, each started by "setup NAME" and followed by its values:
//   description TEXT            dest SCRN: | LPT1: | FILE     device NAME    font NAME
//   size POINTS                 style 0-3 (1 bold, 2 italic)
//   symbols TYPEWRIT | CP437 | CP850 (a preset), or symbols NAME with line, box and hibox
//   line C1 .. C11, box C1 .. C10, hibox C1 .. C10 (character codes; override the preset)
//   paper WIDTH LENGTH, margins TOP BOTTOM INSIDE OUTSIDE (hundredths of an inch)
//   options BITS (1 single side, 2 form feed, 4 page wait, 16 portrait, 32 landscape)
// "default NAME" names the default setup (the first one when absent); "#" starts a comment.
#include "kvdefc.h"

#include "base/deffile.h"
#include "output/prtsetup.h"
#include "platform/text.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace kvdefc {
namespace {

struct SetupSource {
    kv::PrtSetup rec;
    std::string device, font;
    bool symbolsGiven = false;
};

std::vector<int> codeNumbers(const std::string& file, int line, const std::string& text,
                             size_t count, int low, int high) {
    std::istringstream in(text);
    std::vector<int> out;
    std::string w;
    while (in >> w) {
        size_t used = 0;
        long v = 0;
        try {
            v = std::stol(w, &used);
        } catch (...) {
            used = 0;
        }
        if (used != w.size() || v < low || v > high)
            fail(file, line,
                 "expected numbers from " + std::to_string(low) + " to " + std::to_string(high));
        out.push_back(static_cast<int>(v));
    }
    if (out.size() != count) fail(file, line, "expected " + std::to_string(count) + " numbers");
    return out;
}

std::string codesText(const std::vector<int>& codes) {
    std::string s;
    for (int c : codes)
        s += static_cast<char>(c);
    return s;
}

void compileFile(const std::string& path, const std::string& outPath) {
    std::istringstream in(readSource(path));
    std::vector<SetupSource> setups;
    std::string defaultName, line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = kv::rtrim(line);
        if (line.empty() || line[0] == '#') continue;
        size_t sp = line.find(' ');
        std::string word = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : kv::trim(line.substr(sp + 1));
        if (word == "default") {
            defaultName = rest;
            continue;
        }
        if (word == "setup") {
            if (rest.empty() || rest.size() > 15 || kv::ucase(rest) != rest)
                fail(path, lineNo, "a setup name has up to 15 characters, in upper case");
            for (auto& s : setups)
                if (kv::rtrim(s.rec.Name) == rest)
                    fail(path, lineNo, "setup defined twice: " + rest);
            SetupSource s;
            s.rec.Name = kv::padTo(rest, 15);
            setups.push_back(s);
            continue;
        }
        if (setups.empty()) fail(path, lineNo, "a value before the first setup line");
        SetupSource& s = setups.back();
        kv::PrtSetup& p = s.rec;
        if (word == "description") {
            if (rest.size() > 50) fail(path, lineNo, "a description holds at most 50 characters");
            p.Description = kv::padTo(rest, 50);
        } else if (word == "dest") {
            if (rest != "SCRN:" && rest != "LPT1:" && rest != "FILE")
                fail(path, lineNo, "the destination is SCRN:, LPT1: or FILE");
            p.Dest = kv::padTo(rest, 5);
        } else if (word == "device" || word == "font") {
            if (rest.size() > 255) fail(path, lineNo, "a name holds at most 255 characters");
            (word == "device" ? s.device : s.font) = rest;
        } else if (word == "size") {
            p.FontSize = codeNumbers(path, lineNo, rest, 1, 1, 144)[0];
        } else if (word == "style") {
            p.FontStyle = codeNumbers(path, lineNo, rest, 1, 0, 3)[0];
        } else if (word == "symbols") {
            if (rest.empty() || rest.size() > 8)
                fail(path, lineNo, "a symbol set name has up to 8 characters");
            if (!kv::applySymbolPreset(p, rest)) p.SymbolSet = kv::padTo(rest, 8);
            s.symbolsGiven = true;
        } else if (word == "line") {
            p.LineSymbols = kv::padTo(codesText(codeNumbers(path, lineNo, rest, 11, 1, 255)), 12);
        } else if (word == "box") {
            p.BoxSymbols = codesText(codeNumbers(path, lineNo, rest, 10, 1, 255));
        } else if (word == "hibox") {
            p.HiBoxSymbols = codesText(codeNumbers(path, lineNo, rest, 10, 1, 255));
        } else if (word == "paper") {
            auto v = codeNumbers(path, lineNo, rest, 2, 100, 32767);
            p.PaperWidth = v[0];
            p.PaperLength = v[1];
        } else if (word == "margins") {
            auto v = codeNumbers(path, lineNo, rest, 4, 0, 32767);
            p.TopMargin = v[0];
            p.BottomMargin = v[1];
            p.InsideMargin = v[2];
            p.OutsideMargin = v[3];
        } else if (word == "options") {
            p.Options = codeNumbers(path, lineNo, rest, 1, 0, 0x37)[0];
        } else {
            fail(path, lineNo, "unknown keyword: " + word);
        }
    }
    if (setups.empty()) fail(path, 0, "no setup");
    int defaultNo = 1;
    if (!defaultName.empty()) {
        auto it = std::find_if(setups.begin(), setups.end(),
                               [&](auto& s) { return kv::rtrim(s.rec.Name) == defaultName; });
        if (it == setups.end())
            fail(path, 0, "the default setup " + defaultName + " is not defined");
        defaultNo = static_cast<int>(it - setups.begin()) + 1;
    }
    std::string body;
    for (auto& s : setups) {
        if (!s.symbolsGiven)
            fail(path, 0, "setup " + kv::rtrim(s.rec.Name) + " names no symbol set");
        body += kv::encodePrtSetup(s.rec);
        body += static_cast<char>(s.device.size()) + s.device;
        body += static_cast<char>(s.font.size()) + s.font;
    }
    kv::DefFileHdr h;
    h.Signature = "PDF";
    h.Status = 1;
    h.DirCount = static_cast<int>(setups.size());
    h.EntryCount = defaultNo;
    const size_t len = kv::DefFileHdrLen + body.size();
    if (len > 32767) fail(path, 0, "the printer definition file outgrows its 16-bit length");
    h.FileLen = static_cast<int>(len);
    writeBinary(outPath, kv::encodeDefFileHdr(h) + body);
}

void compilePrinters(const std::string& dataDir, const std::string& outDir) {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dataDir + "/printers"))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto& f : files)
        compileFile(f.string(), outDir + "/" + kv::ucase(f.stem().string()) + ".PDF");
}

Register step("printers", 60, &compilePrinters);

} // namespace
} // namespace kvdefc
