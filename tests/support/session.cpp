// Test session set-up and the test main().
#include "support/session.h"
#include "app/wiring.h"

#include "base/state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/printer.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

Session::Session(bool copyShipped) {
    kv::closeAll();
    kv::injectWriteFault(0, 0);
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

Session::~Session() {
    kv::closeAll();
    kv::injectWriteFault(0, 0);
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
