// The inputs that once made a reader crash, hang or raise a sanitizer report, kept under
// fuzz/regressions/<reader>/, read again through the readers of the fuzz targets.
#include "fuzz/readers.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(FuzzRegressions, InputsThatOnceFailedAreReadSafely) {
    const fs::path root = fs::path(kvtest::sourceDir()) / "fuzz" / "regressions";
    ASSERT_TRUE(fs::is_directory(root));
    int read = 0;
    for (const std::string& reader : kvfuzz::readerNames()) {
        if (!fs::is_directory(root / reader)) continue;
        for (auto& e : fs::directory_iterator(root / reader)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            SCOPED_TRACE(reader + "/" + e.path().filename().string());
            EXPECT_TRUE(kvfuzz::runReader(reader, ss.str()));
            ++read;
        }
    }
    EXPECT_GT(read, 0) << "no input under " << root;
}
