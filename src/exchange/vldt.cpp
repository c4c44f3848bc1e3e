// The validation program's entry, the interrupt test, the person column and the error line
// writer of the pointer pass, and the counters on the utility form.
#include "exchange/vldt.h"

#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "exchange/vlddups.h"
#include "output/reportout.h"
#include "output/rptdefs.h"
#include "output/rptvars.h"
#include "platform/files.h"
#include "platform/forms/screen.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/texthelp.h"

#include <algorithm>

namespace kv {

std::vector<int> ErrorCounts;
std::string ErrPersonText(5, ' ');
int ErrPerson = 0;
int LastErrPerson = 0;
int RepairMode = 0;
int WholeFile = 0;
std::vector<int> DupSet1, DupSet2;
std::vector<std::string> DupKeyTexts;

namespace {

const bool registered = (registerStateReset([] {
                             ErrorCounts.clear();
                             ErrPersonText = std::string(5, ' ');
                             ErrPerson = LastErrPerson = RepairMode = WholeFile = 0;
                             DupSet1.clear();
                             DupSet2.clear();
                             DupKeyTexts.clear();
                         }),
                         true);

// Calls between two looks at the window: often enough to notice Cancel, rarely enough that
// a large file is not slowed by repaints.
constexpr int EventsEvery = 64;
int sinceEvents = 0;
// A pass is running: the window stays live during it (Cancel is noticed through it).
bool running = false;

std::string rightAligned(int value, size_t width) {
    std::string s = FormatInt(value);
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

} // namespace

void ShowVldtStats(const std::string& group, int X, const std::string& text) {
    if (forms::frmQRKWUPgm* f = kv::frmQRKWUPgm.get()) f->ShowStats(group, X, text);
}

void CheckInterrupt() {
    if (ReplyKey == 27) return;
    if (++sinceEvents >= EventsEvery) {
        sinceEvents = 0;
        DoEvents();
        if (ReplyKey == 27 || LastReply == "\x1B") {
            // Cancel pressed during the pass: nothing more is repaired or reported.
            ReplyKey = 27;
            RepairMode = 0;
            return;
        }
    }
    LastReply.clear();
}

std::string vldtPersonColumn(const std::string& group) {
    if (ErrPerson < 1) {
        ErrPersonText = "-----";
    } else {
        const size_t id = static_cast<size_t>(ErrPerson);
        if (id < ErrorFlags.size() && ErrorFlags[id]++ == 0 && !ErrorFlags.empty()) {
            // A person is counted once, however its lines are interleaved with others.
            ErrorFlags[0] += 1;
            ShowVldtStats(group, 12, numText(ErrorFlags[0]));
        }
        ErrPersonText = rightAligned(ErrPerson, 5);
    }
    if (ErrPerson == LastErrPerson) return std::string(5, ' ');
    LastErrPerson = ErrPerson;
    return ErrPersonText;
}

void ReportPtrError(int group, int error) {
    if (ReplyKey != 27) CheckInterrupt();
    if (ReplyKey == 27) return;
    if (ErrorCounts.size() < 21) ErrorCounts.resize(21, 0);
    group = std::clamp(group, 0, 9);
    ErrorCounts[static_cast<size_t>(group)] += 1;
    if (group != 0) {
        ErrorCounts[12] += 1;
        ShowVldtStats("PTRVLDT", group, numText(ErrorCounts[static_cast<size_t>(group)]));
        ShowVldtStats("PTRVLDT", 10, numText(ErrorCounts[12]));
    }
    writeVldtErrorLine(vldtPersonColumn("PTRVLDT"), error);
}

void writeVldtErrorLine(const std::string& column, int error) {
    const size_t len = std::max<size_t>(LineBuf.size(), 8);
    LineBuf = padTo(column, len);
    const std::string key = "EM" + RecNoZeroText(error, 2);
    int index = 0;
    FindRptText(key, index);
    std::string text = Found == -1 ? namedText(key) : "Error Message " + key + " Not Found";
    const size_t n = std::min({text.size(), size_t{255}, len - 7});
    LineBuf.replace(7, n, text.substr(0, n));
    SubstRptVars(LineBuf, 1);
    FlushLine();
}

void RunValidation(const std::string& request) {
    // A second Process (or the menu) while a pass runs waits for it to end: the state the
    // pass works on is not touched.
    if (running) return;
    ErrorFlags.assign(2, 0);
    DupSet1.assign(2, 0);
    DupSet2.assign(2, 0);
    DupKeyTexts.assign(2, std::string());
    DupColField.assign(2, 0);
    DupColPos.assign(2, 0);
    const std::string code = rtrim(ReportCode);
    if (request == "PROCESS") {
        if (NameHeader.Highest <= 0) {
            // The header in memory may not have been read since start-up.
            OpenNameFile("READQ");
            closeAll();
        }
        if (NameHeader.Highest <= 0) {
            ShowMsg("VLDTM015");
            return;
        }
        running = true;
        struct Ended {
            ~Ended() { running = false; }
        } ended;
        sinceEvents = 0;
        if (code == "PVLD")
            ValidatePointers();
        else if (code == "DVLD")
            ValidateData();
        else if (code == "MDAT")
            FindDuplicates();
        return;
    }
    SetProgram("QRKVLDT");
    if (RetCode == 0) return;
    LoadRptDef(ReportCode);
    forms::frmQRKWUPgm& f = *kv::frmQRKWUPgm;
    f.UPSetup.Clear();
    f.UPSetup.AddItem(code);
    f.UPSetup_Click();
    kv::frmQRKWUPgm.Show();
}

} // namespace kv
