// Compile step for the help pages: data/QRKWIN-Help/ is copied as it is, sub-folders
// included, into QRKWIN-Help/ of the start folder.
#include "kvdefc.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace kvdefc {

namespace {

void copyHelp(const std::string& dataDir, const std::string& outDir) {
    const fs::path from = fs::path(dataDir) / "QRKWIN-Help";
    if (!fs::is_directory(from)) fail(from.string(), 0, "no help pages");
    const fs::path to = fs::path(outDir) / "QRKWIN-Help";
    for (auto& e : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(e.path(), from);
        if (e.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        if (!e.is_regular_file()) continue;
        fs::create_directories(target.parent_path());
        std::ifstream in(e.path(), std::ios::binary);
        if (!in) fail(e.path().string(), 0, "cannot read");
        std::stringstream ss;
        ss << in.rdbuf();
        writeBinary(target.string(), ss.str()); // pages are UTF-8: copied byte for byte
    }
}

Register step("help", 70, &copyHelp);

} // namespace

} // namespace kvdefc
