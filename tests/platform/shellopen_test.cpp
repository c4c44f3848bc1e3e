// shellOpen hands the document to xdg-open as one argument, never through a command
// shell: a fake opener on PATH records what it received.
#include "platform/shell.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class ShellOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* p = std::getenv("PATH");
        oldPath_ = p ? p : "";
        bin_ = s.home() + "/bin";
        fs::create_directories(bin_);
        out_ = s.home() + "/opened.txt";
        std::ofstream script(bin_ + "/xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out_ << ".tmp\"\nmv \"" << out_
               << ".tmp\" \"" << out_ << "\"\n";
        script.close();
        fs::permissions(bin_ + "/xdg-open", fs::perms::owner_all);
        setenv("PATH", (bin_ + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

    // What the opener received, waiting for it with a deadline.
    std::string opened() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(out_) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    kvtest::Session s;
    std::string oldPath_, bin_, out_;
};

} // namespace

TEST_F(ShellOpen, TheDocumentIsOneArgumentWhateverItsName) {
    const std::string name = "Help; touch INJECTED $(touch INJECTED2) 'x'.html";
    s.writeFile("QRKWIN-Help/" + name, "<html></html>");
    ASSERT_TRUE(kv::shellOpen("qrkwin-help\\" + name));
    EXPECT_EQ(opened(), "1\n" + s.start() + "/QRKWIN-Help/" + name + "\n");
    EXPECT_FALSE(s.exists("INJECTED"));
    EXPECT_FALSE(fs::exists(s.home() + "/INJECTED2"));
}

TEST_F(ShellOpen, WebAddressesPassAsTheyAreAndAMissingOpenerFails) {
    ASSERT_TRUE(kv::shellOpen("https://example.org/kinvault"));
    EXPECT_EQ(opened(), "1\nhttps://example.org/kinvault\n");
    setenv("PATH", s.home().c_str(), 1); // no opener anywhere
    EXPECT_FALSE(kv::shellOpen("QRKWIN-Help\\GETSTARTED\\Startup.html"));
    EXPECT_FALSE(kv::shellOpen(""));
}
