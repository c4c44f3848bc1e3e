// The table driver: the start folder kept as it was laid out and put back before every run.
#include "saves/savetable.h"

#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "store/familyfile.h"
#include "support/familycheck.h"
#include "support/killtest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kvtest {

namespace {

const char* const Datasets[] = {"KINVAULT.NAM", "KINVAULT.ADR", "KINVAULT.OTH"};

std::map<std::string, std::string> folderBytes(const Session& s) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(s.start()))
        if (e.is_regular_file()) out[e.path().filename().string()] = s.readFile(e.path().filename().string());
    return out;
}

void putBack(const Session& s, const std::map<std::string, std::string>& files) {
    for (const auto& e : fs::directory_iterator(s.start()))
        if (e.is_regular_file() && !files.count(e.path().filename().string())) fs::remove(e.path());
    for (const auto& [name, bytes] : files)
        s.writeFile(name, bytes);
}

// The records of the datasets without their header records (stamps and changed bits that a
// close writes later), then the row's own files.
std::string stateOf(const Session& s, const SaveRow& row) {
    std::string out;
    for (const char* f : Datasets) {
        if (!s.exists(f)) {
            out += std::string("no ") + f + "|";
            continue;
        }
        std::string b = s.readFile(f);
        const size_t header = b.size() >= 3 && b[0] == 'A' ? ((b[1] & 0xFF) ? 152 : 108)
                              : b.size() && b[0] == 'N' ? 100
                                                        : 50;
        // The format byte, the highest record numbers and free chains count; stamps and the
        // changed bit do not.
        out += b.substr(1, 1) + b.substr(3, 2) + (b.size() > 18 && b[0] != 'N' ? b.substr(15, 4) : "") +
               (b.size() > header ? b.substr(header) : "") + "|";
    }
    for (const auto& f : row.files)
        out += (s.exists(f) ? s.readFile(f) : "(none)") + "|";
    return out;
}

// The text fn gives, worked out in a child process, so that what it loads leaves the memory
// of the next run as it was.
std::string textInChild(const std::function<std::string()>& fn) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return "no child";
    if (pid == 0) {
        ::close(fds[0]);
        std::string text;
        try {
            text = fn();
        } catch (...) {
            text = "the check threw";
        }
        const ssize_t w = ::write(fds[1], text.data(), text.size());
        ::_exit(w == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return text;
}

// Runs the save in the child with the store's guard on.
void guarded(Session& s, const SaveRow& row) {
    kv::allowUnguardedWrites(false);
    row.save(s);
}

std::vector<SaveRow>& saveTable() {
    static std::vector<SaveRow> rows;
    return rows;
}

// A test name of a row's name: its letters and digits.
std::string rowTestName(const std::string& name) {
    std::string out;
    bool up = true;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            up = false;
        } else {
            up = true;
        }
    }
    return out;
}


void runSaveRow(const SaveRow& row) {
    // Thousands of small saves: a memory file system, where there is one, keeps them fast.
    if (fs::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 1);
    kv::syncJournals(false);
    std::unique_ptr<Session> s = row.layOut();
    ASSERT_TRUE(s);
    const auto laidOut = folderBytes(*s);
    const std::string old = stateOf(*s, row);
    if (std::getenv("KV_SAVE_IN_PARENT")) {
        guarded(*s, row);
        kv::allowUnguardedWrites(true);
        for (const auto& m : kv::scriptedMessages().log)
            std::fprintf(stderr, "shown: %s %s\n", m.code.c_str(), m.text.c_str());
        return;
    }
    std::string saved;
    auto prepare = [&] { putBack(*s, laidOut); };
    // The next start: the open finishes what a journal holds, then everything is read.
    auto check = [&](const std::string& where, bool finished, bool first) {
        kv::OpenFamilyFile("VLDTQ");
        ASSERT_EQ(kv::RetCode, -1) << where;
        kv::CloseFamilyFile();
        EXPECT_FALSE(s->exists("KINVAULT.NAM.JNL")) << where;
        if (!row.oldIsDamaged) {
            EXPECT_EQ(familyFileFaults(*s), "") << where;
        }
        if (row.faults) {
            EXPECT_EQ(textInChild([&] { return row.faults(*s); }), "") << where;
        }
        const std::string now = stateOf(*s, row);
        if (first) saved = now;
        EXPECT_TRUE(row.steps || now == old || now == saved) << "a third state " << where;
        if (finished) {
            EXPECT_EQ(now, saved) << where;
        }
    };
    const int total = killAtEveryChange(prepare, [&] { guarded(*s, row); },
                                        [&](int n, bool finished) {
                                            check("at change " + std::to_string(n), finished, n == 0);
                                        });
    EXPECT_NE(saved, old) << "the save changed nothing";
    for (int n = 1; n <= total; ++n) {
        prepare();
        runInChild(0, [&] {
            kv::injectWriteFault(n, kv::ErrDiskFull);
            guarded(*s, row);
        });
        check("with write " + std::to_string(n) + " failing", false, false);
    }
    kv::scriptedMessages().replies.clear();
    kv::scriptedMessages().log.clear();
    kv::scriptedMessages().unexpected.clear();
    kv::syncJournals(true);
}

} // namespace

bool addSaveRows(const std::vector<SaveRow>& rows) {
    saveTable().insert(saveTable().end(), rows.begin(), rows.end());
    return true;
}

namespace {

class Save : public ::testing::TestWithParam<SaveRow> {};

TEST_P(Save, HoldsTheOldOrTheNewStateAtEveryKillAndWriteFault) {
    runSaveRow(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, Save, ::testing::ValuesIn(saveTable()),
                         [](const auto& info) { return rowTestName(info.param.name); });

} // namespace

} // namespace kvtest
