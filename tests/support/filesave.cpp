// The kill and write-fault runs of a save that replaces one file whole.
#include "support/filesave.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "support/killtest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>

namespace kvtest {

namespace {

std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file()) names.insert(e.path().filename().string());
    return names;
}

} // namespace

void checkFileSave(Session& s, const FileSave& save) {
    // Messages of a failed or killed run are not what these runs look at.
    auto forget = [&s] {
        s.msgs().replies.clear();
        s.msgs().unexpected.clear();
    };
    auto onDisk = [&] { return s.exists(save.file) ? s.readFile(save.file) : "missing"; };
    forget();
    ASSERT_EQ(save.run(0), Saved) << save.name << ": the old state could not be saved";
    forget();
    const std::string old = onDisk();
    // What a killed run left beside (work files of its own, the file beside the saved one)
    // is cleared, so that every run starts from the same folder.
    const std::set<std::string> before = filesIn(s.start());
    auto prepare = [&] {
        s.writeFile(save.file, old);
        for (const std::string& f : filesIn(s.start()))
            if (!before.count(f)) std::filesystem::remove(s.start() + "/" + f);
    };
    std::string made;
    killAtEveryChange(
        prepare,
        [&] {
            if (save.run(1) != Saved) throw std::runtime_error("not saved");
        },
        [&](int n, bool finished) {
            const std::string now = onDisk();
            if (n == 0) made = now;
            EXPECT_TRUE(now == old || now == made)
                << save.name << ": a third state after a kill at change " << n;
            if (finished) {
                EXPECT_EQ(now, made) << save.name;
            }
        });
    EXPECT_NE(made, old) << save.name << ": the two saves wrote the same file";

    for (int nth = 1;; ++nth) {
        prepare();
        kv::injectWriteFault(nth, kv::ErrDeviceIO);
        const int end = save.run(1);
        const bool met = !kv::writeFaultPending();
        kv::injectWriteFault(0, 0);
        forget();
        if (!met) {
            EXPECT_EQ(end, Saved) << save.name;
            break;
        }
        // A write of another file of the run may fail without harm to this one.
        const std::string now = onDisk();
        if (end == Other) {
            EXPECT_TRUE(now == old || now == made)
                << save.name << ": a third state at write " << nth;
        } else {
            EXPECT_EQ(now, end == Saved ? made : old)
                << save.name << ": write " << nth << " failed and the save "
                << (end == Saved ? "said it was done" : "failed");
        }
        EXPECT_FALSE(s.exists(save.file + "$")) << save.name << " at write " << nth;
    }
}

} // namespace kvtest
