// Runs every report, chart, exchange and validation program on a family file imported from
// a GEDCOM file, each as its Print or Process button runs it with the output to a text
// file, and prints each program's time, peak memory and output size beside the time of
// reading every NAME record once. Each run is a child process of its own (the figures are
// the best time and the highest peak of RUNS runs, 3 by default); the files each needs
// (index, work files, select set, reference file, node work file) are made before it and
// not timed.
//
//     reportbench FILE.ged [RUNS] [-v] [-only=LABEL]   (-v: the messages answered)
#include "base/config.h"
#include "base/mainstate.h"
#include "base/msghost.h"
#include "base/programentry.h"
#include "base/state.h"
#include "benchsession.h"
#include "dialogs/frmQRKWMsgD.h"
#include "output/frmQRKWRPgm.h"
#include "output/frmQRKWTTFL.h"
#include "output/frmQRKWUPgm.h"
#include "output/frmQRKWView.h"
#include "output/nodebuild.h"
#include "output/outstate.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "relations/indexbuild.h"
#include "relations/indexsort.h"
#include "relations/workbuild.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "store/workfile.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace kv;

namespace {

bool g_verbose = false;

// Answers every message as Enter would (its default reply) unless a reply was queued, and
// keeps the codes shown.
class BenchHost : public MessageHost {
  public:
    bool isOpen() override { return open_; }
    void open() override { open_ = true; }
    void close() override { open_ = false; }
    void hideRepaint() override {}
    void show(const std::string& text, bool wantReply) override {
        showMessage("", text, wantReply);
    }
    void showMessage(const std::string& code, const std::string& text, bool wantReply) override {
        open_ = true;
        if (g_verbose && wantReply) std::fprintf(stderr, "    %s %s\n", code.c_str(), text.c_str());
        shown.push_back(code);
        if (!wantReply) return;
        // A queued answer first, then the answer a user gives to run the program through,
        // then Enter.
        auto& queued = scriptedMessages().replies;
        std::string key = "\r";
        if (!queued.empty()) {
            key = queued.front();
            queued.pop_front();
        } else {
            for (const auto& [c, k] : Answers)
                if (code == c) key = k;
        }
        LastReply = key.substr(0, 1);
        LastReply[0] = ucaseChar(LastReply[0]);
        ReplyKey = asc(LastReply);
        open_ = false;
    }
    void plainBox(const std::string&) override {}

    std::vector<std::string> shown;
    // Print a report wider than the paper, replace a node work file, print every group
    // sheet, full boxes, one wide page in a text file.
    static constexpr std::pair<const char*, const char*> Answers[] = {
        {"XXXXM009", "Y"}, {"XXXXM002", "Y"}, {"GRPRM012", "A"},
        {"VBOXM002", "2"}, {"HBOXM020", "2"}, {"XXXXM070", "2"}};

  private:
    bool open_ = false;
};

BenchHost g_host;

void reply(std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        kvbench::answer(k);
}

// The get-data dialog's next showing takes the text typed and Enter.
void typeIntoDialog(const std::string& text) {
    headless::expectModal("frmQRKWMsgD", [text](Form&) { headless::type(text + "\r"); });
}

// The get-data dialog's next showing of a header frame takes its OK (0 the GEDCOM header,
// 1 the Tiny Tafel header).
void okDialog(int button = 0) {
    headless::expectModal("frmQRKWMsgD",
                          [button](Form&) { headless::click(frmQRKWMsgD.get()->cmdOK[button]); });
}

const std::string ReportName = "BENCH.TXT";

// A report program's run form: the setup, the destination "File" and its name, then Print.
void printFromRunForm(const std::string& setup) {
    auto& r = *frmQRKWRPgm;
    headless::pick(r.RPSetup, setup);
    headless::pick(r.PRTDest, "File");
    r.RFDest.setText(ReportName);
    OutDest.FileName = padTo(ReportName, 14);
    headless::click(r.cmdPrint);
}

void reportProgram(const std::string& program, const std::string& setup, int relKind) {
    ProgramCode = program;
    ReportCode = setup;
    RelKind = relKind;
    callProgramEntry(program, "INIT");
    printFromRunForm(setup);
}

// A utility program's run form: the setup, the destination "File", then Process (or Print).
void utilityProgram(const std::string& program, const std::string& setup,
                    const std::function<void()>& beforePress = {}) {
    UtilityCode = program;
    ReportCode = setup;
    callProgramEntry(program, "INIT");
    auto& u = *frmQRKWUPgm;
    headless::pick(u.UPSetup, setup);
    headless::pick(u.PRTDest, "File");
    u.RFDest.setText(ReportName);
    OutDest.FileName = padTo(ReportName, 14);
    if (beforePress)
        beforePress();
    else
        headless::click(u.CMDButton[2]);
}

struct Program {
    const char* label;
    // The file the run writes, when not the report file.
    const char* output;
    // Lays out what the run needs (not timed); may be empty.
    std::function<void()> prepare;
    std::function<void()> run;
};

// Sets an option of a setup as the run form's option grid leaves it.
void setOption(const std::string& code, const std::string& option, int value) {
    LoadRptDef(code);
    for (int i = 1; i <= ReportCount; ++i) {
        if (ReportDir[static_cast<size_t>(i)].Code != code) continue;
        for (int slot : chainSlots(ReportDir[static_cast<size_t>(i)].OptionHead, OptionLinks))
            if (left(OptionStore[static_cast<size_t>(slot)], 4) == padTo(option, 4))
                OptionStore[static_cast<size_t>(slot)].replace(4, 2, optValueText(value));
    }
}

int g_persons = 0;
int g_deepest = 0; // the person at the end of the longest line of descent from person 1

// Every person in the select set, as the selection form's "all" leaves it.
void selectAll() {
    SelFlags.assign(static_cast<size_t>(g_persons) + 1, 1);
    SelFlags[0] = 0;
    SelCount = g_persons;
    SelLow = 1;
    SelHigh = g_persons;
    SelKind = 0;
}

void buildWork(int kind, int base, int maxGen, int maxLevel) {
    WorkHeader.MaxGL = maxGen;
    WorkHeader.MaxLevel = maxLevel;
    WorkHeader.Options = 1;
    reply({"Y"});
    RWRKBuild(kind, base, 0, 0);
    if (RetCode != -1) std::fprintf(stderr, "work file of kind %d not built\n", kind);
    closeAll();
}

void buildNodes(int kind, int base, int second) {
    NodeBuildInput in;
    in.kind = kind;
    in.baseId = base;
    in.secondId = second;
    in.maxGen = 99;
    in.changeBits = 7;
    reply({"Y", "Y"});
    OpenFamilyFile("READ");
    if (!BuildNodeWork(in, [] {}))
        std::fprintf(stderr, "node work file of kind %d not built\n", kind);
    closeAll();
}

void buildNameIndex() {
    SortSpec.assign(10, 0);
    SortSpec[1] = 1 * 256 + 10;
    SortSpec[2] = 2 * 256 + 15;
    SortSpec[3] = 3 * 256 + 4;
    SortSpec[9] = 4 * 256 + 2;
    SysState.IndexOptions = 0;
    reply({" "});
    BuildIndex();
    if (RetCode != -1) std::fprintf(stderr, "name index not built\n");
    closeAll();
}

// The person whose line of descent from person 1 is longest, by the father and mother
// links of every person.
int deepestPerson() {
    OpenFamilyFile("READ");
    std::vector<int> depth(static_cast<size_t>(g_persons) + 1, 0);
    int best = 1;
    for (int id = 1; id <= g_persons; ++id) {
        GetNameRec(id);
        int d = 0;
        for (int parent : {PersonBuf.Father, PersonBuf.Mother})
            if (parent > 0 && parent < id) d = std::max(d, depth[static_cast<size_t>(parent)] + 1);
        depth[static_cast<size_t>(id)] = d;
        if (d > depth[static_cast<size_t>(best)]) best = id;
    }
    closeAll();
    return best;
}

// Runs the job in a child process and waits for it.
void inChild(const std::function<void()>& job) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        job();
        closeAll();
        std::fflush(nullptr);
        ::_exit(0);
    }
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
}

struct Figures {
    double seconds = 1e9;
    long peakKb = 0;
    long long bytes = 0;
    bool ok = true;
    std::string messages;
};

// One run in a child process: its time, output size and the codes of the messages shown
// come back through a pipe, its peak memory from wait4.
bool runOnce(const Program& p, Figures& f) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::close(fds[0]);
        scriptedMessages().replies.clear();
        g_host.shown.clear();
        const std::string out = BaseDir + (p.output ? p.output : ReportName);
        if (fileExists(out)) killFile(out);
        if (p.prepare) p.prepare();
        closeAll();
        auto t = std::chrono::steady_clock::now();
        bool failed = false;
        try {
            p.run();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", p.label, e.what());
            failed = true;
        }
        const double secs = kvbench::secondsSince(t);
        closeAll();
        long long bytes = fileExists(out) ? fileLen(out) : 0;
        if (headless::pendingModals() != 0) {
            std::fprintf(stderr, "%s: a form the run was to show was not shown\n", p.label);
            failed = true;
        }
        for (const auto& m : headless::failures()) {
            std::fprintf(stderr, "%s: %s\n", p.label, m.c_str());
            failed = true;
        }
        std::string codes;
        for (const std::string& c : g_host.shown)
            if (!c.empty() && codes.find(c) == std::string::npos) codes += c + " ";
        char buf[600];
        std::snprintf(buf, sizeof buf, "%.6f %lld %d %.500s", secs, bytes, failed ? 1 : 0,
                      codes.c_str());
        ssize_t w = ::write(fds[1], buf, std::strlen(buf) + 1);
        ::_exit(w > 0 ? 0 : 1);
    }
    ::close(fds[1]);
    char buf[600] = {0};
    size_t got = 0;
    for (ssize_t r; (r = ::read(fds[0], buf + got, sizeof buf - 1 - got)) > 0;)
        got += static_cast<size_t>(r);
    ::close(fds[0]);
    int status = 0;
    struct rusage use {};
    ::wait4(pid, &status, 0, &use);
    double secs = 0;
    long long bytes = 0;
    int failed = 1;
    char codes[520] = {0};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(buf, "%lf %lld %d %519[^\n]", &secs, &bytes, &failed, codes) < 3)
        return false;
    f.seconds = std::min(f.seconds, secs);
    f.peakKb = std::max(f.peakKb, use.ru_maxrss);
    f.bytes = bytes;
    f.ok = f.ok && failed == 0;
    f.messages = codes;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: reportbench FILE.ged [RUNS] [-v] [-only=LABEL]\n");
        return 2;
    }
    int runs = 3;
    std::string only; // labels that start with it, or every program
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0)
            g_verbose = true;
        else if (std::strncmp(argv[i], "-only=", 6) == 0)
            only = argv[i] + 6;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    const fs::path source = fs::absolute(argv[1]);
    const std::string home = kvbench::startSession("kvreportbench");
    const std::string start = home + "/start";
    fs::copy_file(source, fs::path(start) / "BENCH.GED");
    TransferPath = WorkPath = ReportPath = BaseDir;

    // The import and the files the programs read are made in child processes, so that the
    // memory they took is not counted in the programs' peaks.
    inChild([] {
        kvbench::newFamilyFile();
        const double import = kvbench::timedImport("BENCH.GED");
        long long bytes = 0;
        for (int slot = 1; slot <= 3; ++slot)
            bytes += fileLen(setupFilePath(slot));
        std::printf("imported in %.3f s, the family file %.1f MB; ", import, bytes / 1048576.0);
    });
    OpenFamilyFile("READ");
    g_persons = NameHeader.Highest;
    CloseFamilyFile();
    if (g_persons <= 0) {
        std::fprintf(stderr, "the import gave no persons\n");
        return 1;
    }
    setMessageHost(&g_host);
    SysState.RefAllowed = 1;

    // The floor: every NAME record read once.
    double floor = 1e9;
    for (int r = 0; r < 3; ++r) {
        auto t = std::chrono::steady_clock::now();
        OpenFamilyFile("READ");
        for (int i = 1; i <= g_persons; ++i)
            GetNameRec(i);
        CloseFamilyFile();
        floor = std::min(floor, kvbench::secondsSince(t));
    }

    g_deepest = deepestPerson();
    inChild([] {
        buildNameIndex();
        buildWork(1, g_deepest, 99, 0);  // the ancestors of the deepest person
        buildWork(2, 1, 0, 99);          // the descendants of person 1: nearly every person
        buildWork(3, g_deepest, 99, 99); // the relatives of the deepest person
    });
    selectAll();

    auto report = [](const char* program, const char* setup, int kind) {
        return [=] { reportProgram(program, setup, kind); };
    };
    auto utility = [](const char* program, const char* setup) {
        return [=] { utilityProgram(program, setup); };
    };
    auto hbox = [](int kind, const char* setup) {
        return [=] {
            HBoxKind = kind;
            reportProgram("HBOX", setup, 0);
        };
    };
    // A descendant report recorded in a new reference file, for the report index.
    auto referencedReport = [] {
        setOption("DRPT", "AREF", 1);
        reply({"Y"});
        reportProgram("RELR", "DRPT", 2);
        frmQRKWRPgm.Unload();
        closeAll();
    };
    // The mail-merge file of every person, for its listing.
    auto mailMergeFile = [] {
        kvbench::pickFile("MAILMERG.TXT");
        utilityProgram("MLMG", "MMEX");
        frmQRKWUPgm.Unload();
        closeAll();
        kvbench::pickFile("MAILMERG.TXT");
    };
    const std::string base = numText(1), deep = numText(g_deepest);
    std::vector<Program> programs = {
        {"ARPT ancestor report", nullptr, nullptr, report("RELR", "ARPT", 1)},
        {"DRPT descendant report", nullptr, nullptr, report("RELR", "DRPT", 2)},
        {"RRPT relative report", nullptr, nullptr, report("RELR", "RRPT", 3)},
        {"RELS relationship table", nullptr, nullptr, report("RELR", "RELS", 3)},
        {"ASUM ancestor generations", nullptr, nullptr, report("RELR", "ASUM", 1)},
        {"DSUM descendant generations", nullptr, nullptr, report("RELR", "DSUM", 2)},
        {"RSUM relative generations", nullptr, nullptr, report("RELR", "RSUM", 3)},
        {"ADUP ancestors met twice", nullptr, nullptr, report("RELR", "ADUP", 1)},
        {"DDUP descendants met twice", nullptr, nullptr, report("RELR", "DDUP", 2)},
        {"BLGR blank group forms", nullptr, nullptr, report("GRPR", "BLGR", 0)},
        {"FXGR group sheets, fixed", nullptr, nullptr, report("GRPR", "FXGR", 0)},
        {"FFGR group sheets, free", nullptr, nullptr, report("GRPR", "FFGR", 0)},
        {"REGR register, ancestors", nullptr, nullptr, report("REGR", "REGR", 1)},
        {"REGR register, descendants", nullptr, nullptr, report("REGR", "REGR", 2)},
        {"REGR register, relatives", nullptr, nullptr, report("REGR", "REGR", 3)},
        {"LIST person list", nullptr, nullptr, report("LIST", "LIST", 0)},
        {"FSUM family file summary", nullptr, nullptr, report("LIST", "FSUM", 0)},
        {"YSUM decades", nullptr, [] { typeIntoDialog(""); }, report("LIST", "YSUM", 4)},
        {"ISUM indexed summary", nullptr, nullptr, report("LIST", "ISUM", 0)},
        {"INDX index file list", nullptr, nullptr, report("LIST", "INDX", 0)},
        {"ACHT ancestor chart", nullptr, nullptr, report("ACHT", "ACHT", 1)},
        {"AMAP ancestor map", nullptr, nullptr, report("ACHT", "AMAP", 1)},
        {"AVBX ancestor vertical box", nullptr, [deep] { typeIntoDialog(deep); },
         report("VBOX", "AVBX", 1)},
        {"DVBX descendant vertical box", nullptr, [base] { typeIntoDialog(base); },
         report("VBOX", "DVBX", 2)},
        {"DVBX the same, 99 levels deep", nullptr,
         [base] {
             setOption("DVBX", "MXDL", 99);
             typeIntoDialog(base);
         },
         report("VBOX", "DVBX", 2)},
        {"viewer: the 99 levels' report", nullptr,
         [base] {
             setOption("DVBX", "MXDL", 99);
             typeIntoDialog(base);
             reportProgram("VBOX", "DVBX", 2);
             frmQRKWRPgm.Unload();
             closeAll();
         },
         [] { showReportFile(); }},
        {"viewer: the fixed group sheets", nullptr,
         [] {
             reportProgram("GRPR", "FXGR", 0);
             frmQRKWRPgm.Unload();
             closeAll();
         },
         [] { showReportFile(); }},
        {"AHBX ancestor horizontal box", nullptr, [] { buildNodes(1, g_deepest, 0); },
         hbox(1, "AHBX")},
        {"DHBX descendant horizontal box", nullptr, [] { buildNodes(2, 1, 0); }, hbox(2, "DHBX")},
        {"FPTH family path chart", nullptr, [] { buildNodes(3, g_deepest, g_persons); },
         hbox(3, "FPTH")},
        {"HSUM node work file summary", nullptr, [] { buildNodes(2, 1, 0); }, hbox(2, "HSUM")},
        {"TOCR report index, contents", nullptr, referencedReport, report("RPIX", "TOCR", 0)},
        {"NDXR report index, names", nullptr, referencedReport, report("RPIX", "NDXR", 0)},
        {"FILE file table", nullptr, nullptr, report("FILE", "FILE", 0)},
        {"PRTC printer table", nullptr, nullptr, report("PRTC", "PRTC", 0)},
        {"GDEX GEDCOM export", "AGAIN.GED",
         [] {
             reply({"1", "1", "N"});
             okDialog();
             kvbench::pickFile("AGAIN");
         },
         utility("GDCM", "GDEX")},
        {"GDLS GEDCOM file listing", nullptr, [] { kvbench::pickFile("BENCH.GED"); },
         utility("GDCM", "GDLS")},
        {"MMEX mail-merge export", "MAILMERG.TXT", [] { kvbench::pickFile("MAILMERG.TXT"); },
         utility("MLMG", "MMEX")},
        {"MMLS mail-merge listing", nullptr, mailMergeFile, utility("MLMG", "MMLS")},
        {"TTFL Tiny Tafel", nullptr, nullptr,
         [] {
             utilityProgram("TTFL", "TTFL", [] {
                 auto& u = *frmQRKWUPgm;
                 headless::expectModal("frmQRKWSlct", [](Form& f) { f.Hide(); });
                 headless::click(u.CMDButton[1]);
                 selectAll();
                 headless::expectModal("frmQRKWTTFL",
                                       [](Form&) { headless::click(frmQRKWTTFL->cmdButton[1]); });
                 headless::click(u.CMDButton[2]);
                 // Build Table is done: Print writes the Tiny Tafel file.
                 okDialog(1);
                 headless::click(u.CMDButton[3]);
             });
         }},
        {"PVLD pointer check", nullptr, nullptr, utility("VLDT", "PVLD")},
        {"DVLD data check", nullptr, nullptr, utility("VLDT", "DVLD")},
        {"MDAT duplicate search", nullptr, nullptr, utility("VLDT", "MDAT")},
        // Last: the import makes the family file anew, and the files made from the one before
        // no longer match it.
        {"GDIM GEDCOM import", nullptr, [] { kvbench::newFamilyFile(); },
         [] { kvbench::timedImport("BENCH.GED"); }},
    };

    std::printf("persons %d; the deepest line of descent ends at %d; best of %d runs, each in "
                "a process of its own\n",
                g_persons, g_deepest, runs);
    std::printf("read every NAME record: %.3f s\n\n", floor);
    std::printf("%-32s %9s %8s %10s %12s\n", "program", "seconds", "x read", "peak MB",
                "output bytes");
    bool allOk = true;
    for (const Program& p : programs) {
        if (std::string(p.label).rfind(only, 0) != 0) continue;
        Figures f;
        bool ran = true;
        for (int r = 0; r < runs && ran; ++r)
            ran = runOnce(p, f);
        if (!ran || !f.ok) allOk = false;
        std::printf("%-32s %9.3f %8.0f %10.1f %12lld%s\n", p.label, f.seconds,
                    floor > 0 ? f.seconds / floor : 0.0, f.peakKb / 1024.0, f.bytes,
                    !ran    ? " (FAILED)"
                    : !f.ok ? " (errors)"
                            : "");
        if (g_verbose) std::printf("    messages: %s\n", f.messages.c_str());
        std::fflush(stdout);
    }
    setMessageHost(nullptr);
    closeAll();
    fs::remove_all(home);
    return allOk ? 0 : 1;
}
