// Test session set-up and the test main().
#include "support/session.h"
#include "app/wiring.h"
#include "fuzz/readers.h"

#include "base/state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/printer.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kvtest {

std::string runDir() {
    return KV_RUN_DIR;
}
std::string sourceDir() {
    return KV_SOURCE_DIR;
}
std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Session::Session(bool copyShipped) {
    kv::closeAll();
    kv::injectWriteFault(0, 0);
    kv::allowFileBuffers(true);
    // Fixtures are laid out by record writes outside a change; the table of saves (tests/saves)
    // runs every save with the guard on.
    kv::allowUnguardedWrites(true);
    kv::setOpenHook(nullptr);
    kv::resetSharedState();
    kv::wireProgram();
    kv::resetPrinter();
    kv::headless::reset();
    kv::setMessageHost(nullptr);
    auto& m = kv::scriptedMessages();
    m.replies.clear();
    m.log.clear();
    m.unexpected.clear();
    m.close();
    std::string tmpl = (fs::temp_directory_path() / "kvtest-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    home_ = made;
    start_ = home_ + "/start";
    fs::create_directories(start_);
    kv::setSettingsFolder(home_ + "/settings");
    kv::initDrives(home_, start_);
    kv::BaseDir = startDir();
    if (copyShipped) {
        for (auto& e : fs::directory_iterator(runDir())) {
            if (e.path().filename() == ".stamp") continue;
            fs::copy(e.path(), start_ / e.path().filename(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
}

namespace {

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The fuzz reader of a file the tests left, by its name; empty for none.
std::string readerOf(const fs::path& p) {
    std::string ext = p.extension().string(), name = p.filename().string();
    for (auto& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "QRKWINIT.DAT") return "init";
    static const std::map<std::string, std::string> byExt{
        {".CFG", "config"},     {".MDF", "messages"}, {".TDF", "tables"},  {".RDF", "reports"},
        {".PDF", "printers"},   {".FDF", "families"}, {".NDX", "index"},   {".WRK", "workfile"},
        {".SEL", "selectfile"}, {".REF", "reffile"},  {".JNL", "journal"}, {".GED", "gedcom"},
        {".CSV", "mailmerge"}};
    auto it = byExt.find(ext);
    return it == byExt.end() ? "" : it->second;
}

void keepSeed(const fs::path& dir, const std::string& reader, const std::string& bytes) {
    if (bytes.empty() || bytes.size() > (1u << 20)) return;
    fs::create_directories(dir / reader);
    std::ostringstream name;
    name << std::hex << std::hash<std::string>{}(bytes);
    std::ofstream out(dir / reader / name.str(), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// With KV_FUZZ_SEEDS set, the files a test leaves become seed inputs of the fuzz targets:
// tools/fuzz.sh runs the suite so.
void keepSeeds(const std::string& start) {
    const char* to = std::getenv("KV_FUZZ_SEEDS");
    if (!to || !*to || !fs::is_directory(start)) return;
    const fs::path dir = to;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(start, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec || it.depth() > 2 || !it->is_regular_file()) continue;
        const fs::path p = it->path();
        std::string reader = readerOf(p);
        std::string ext = p.extension().string();
        for (auto& c : ext)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ext == ".NAM") {
            // The three datasets of a set go together.
            fs::path adr = p, oth = p;
            adr.replace_extension(p.extension().string() == ".NAM" ? ".ADR" : ".adr");
            oth.replace_extension(p.extension().string() == ".NAM" ? ".OTH" : ".oth");
            keepSeed(dir, "familyset",
                     kvfuzz::packFamilySet(readBytes(p), readBytes(adr), readBytes(oth)));
            continue;
        }
        if (reader.empty()) continue;
        std::string bytes = readBytes(p);
        // Node work files share the extension; their kind byte is 6.
        if (reader == "workfile" && bytes.size() > 1 && bytes[1] == 6) reader = "nodework";
        if (reader == "workfile") {
            std::string n = p.filename().string();
            for (auto& c : n)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            char kind = n.rfind("ANC", 0) == 0 ? 1 : n.rfind("DES", 0) == 0 ? 2 : 3;
            bytes = std::string(1, kind) + bytes;
        }
        keepSeed(dir, reader, bytes);
        // The import and the parameters form read the same files as other readers.
        if (reader == "gedcom") keepSeed(dir, "gedimport", bytes);
        if (reader == "config") keepSeed(dir, "custconfig", bytes);
    }
}

} // namespace

Session::~Session() {
    keepSeeds(start_);
    kv::closeAll();
    kv::injectWriteFault(0, 0);
    kv::allowFileBuffers(true);
    kv::setOpenHook(nullptr);
    auto& m = kv::scriptedMessages();
    EXPECT_TRUE(m.unexpected.empty()) << "a message wanted a reply that no test expected: "
                                      << (m.unexpected.empty() ? "" : m.unexpected.front());
    EXPECT_TRUE(m.replies.empty()) << m.replies.size() << " queued replies were not used";
    m.replies.clear();
    m.unexpected.clear();
    EXPECT_TRUE(kv::headless::failures().empty())
        << "the forms were driven wrongly: " << kv::headless::failures().front();
    EXPECT_EQ(kv::headless::pendingModals(), 0) << "scripts for modal forms were not used";
    kv::headless::reset();
    kv::setSettingsFolder("");
    std::error_code ec;
    fs::remove_all(home_, ec);
}

std::string Session::startDir() const {
    return kv::classicPath(start_) + "\\";
}

void Session::writeFile(const std::string& name, const std::string& bytes) const {
    fs::path p = fs::path(start_) / name;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Session::readFile(const std::string& name) const {
    std::ifstream in(fs::path(start_) / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Session::exists(const std::string& name) const {
    return fs::exists(fs::path(start_) / name);
}

std::vector<std::string> Session::shown() const {
    std::vector<std::string> out;
    for (auto& m : kv::scriptedMessages().log)
        out.push_back(m.code.empty() ? m.text : m.code);
    return out;
}

std::vector<std::string> Session::takeShown() {
    auto out = shown();
    kv::scriptedMessages().log.clear();
    return out;
}

bool Session::wasShown(const std::string& codeOrText) const {
    for (auto& m : kv::scriptedMessages().log)
        if (m.code == codeOrText || m.text == codeOrText) return true;
    return false;
}

} // namespace kvtest
