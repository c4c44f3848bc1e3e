// Builds the name index of a family file of N persons (default 32,000) with four keys and
// prints its time beside the time of reading every NAME record once.
#include "base/config.h"
#include "base/initfile.h"
#include "base/msghost.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "benchsession.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "relations/indexbuild.h"
#include "relations/indexsort.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/setupstore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace kv;

namespace {} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 32000;
    const std::string home = kvbench::startSession("kvbench");
    kvbench::answer("N");
    kvbench::answer("1");
    OpenFamilyFile("INIT");
    CloseFamilyFile();
    OpenFamilyFile("WRITE");
    beginFamilyRun();
    unsigned x = 7;
    for (int i = 1; i <= n; ++i) {
        if (!AppendNameRec()) return 1;
        std::string sur(8, 'a'), given(6, 'a');
        for (char& c : sur)
            c = static_cast<char>('a' + (x = x * 1103515245u + 12345u) % 26);
        for (char& c : given)
            c = static_cast<char>('a' + (x = x * 1103515245u + 12345u) % 26);
        sur[0] = static_cast<char>(sur[0] - 32);
        PersonBuf.Surname = padTo(sur, 20);
        PersonBuf.Given = padTo(given, 30);
        PersonBuf.Sex = i % 2 ? "M" : "F";
        PersonBuf.BirthYear = 1700 + static_cast<int>(x % 300);
        PersonBuf.BirthMD = 101 + static_cast<int>(x % 12) * 100;
        if (!PutNameRec()) return 1;
    }
    endFamilyChange(true);
    CloseFamilyFile();

    auto t0 = std::chrono::steady_clock::now();
    OpenFamilyFile("READ");
    for (int i = 1; i <= n; ++i)
        GetNameRec(i);
    CloseFamilyFile();
    const double floor = kvbench::secondsSince(t0);

    // Surname, given names, birth date and the id.
    SortSpec.assign(10, 0);
    SortSpec[1] = 1 * 256 + 10;
    SortSpec[2] = 2 * 256 + 15;
    SortSpec[3] = 3 * 256 + 4;
    SortSpec[9] = 4 * 256 + 2;
    SysState.IndexOptions = 0;
    kvbench::answer(" ");
    auto t1 = std::chrono::steady_clock::now();
    BuildIndex();
    const double build = kvbench::secondsSince(t1);
    const bool ok = RetCode == -1;
    std::printf("persons %d, segment size %d\n", n, indexSegmentSize(n, 31));
    std::printf("read every NAME record: %.3f s\n", floor);
    std::printf("build the index (4 keys): %.3f s, %.1f times the read%s\n", build,
                floor > 0 ? build / floor : 0.0, ok ? "" : " (FAILED)");
    fs::remove_all(home);
    return ok ? 0 : 1;
}
