// The dataset openers, OpenFamilyFile and CloseFamilyFile.
//
// A new set is made only after every question has been answered: each dataset is written
// beside its final name ("$"), and a journal beside the NAME dataset lists the renames that
// put them in place. Every open first finishes a journal that a kill left and removes new
// datasets that no journal names, so the set on disk is always the whole old one or the
// whole new one.
#include "store/familyfile.h"

#include "base/msg.h"
#include "base/request.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familylock.h"
#include "store/recno.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <vector>

namespace kv {

std::function<void()> FamilyFileClosed;

namespace {

enum Which { NameSet = 0, AddrSet = 1, MiscSet = 2 };

const char* const SetNames[] = {"NAME", "ADDRESS", "MISCINFO"};
const int SetFileNo[] = {NameFileNo, AddrFileNo, MiscFileNo};

// Steps reported in [NVAR2] with XXXXM030.
enum Step { StepExists = 0, StepOpen = 1, StepHeader = 2, StepCreate = 3, StepReplace = 4 };

// Asks a question when it is shown; one that is not shown counts as answered with no.
bool ask(const std::string& code, bool show) {
    LastReply.clear();
    ReplyKey = 0;
    if (show) ShowMsg(code);
    return replyIsYes();
}

bool stampDiffers(const ADRHDR& h) {
    return h.CreateYear != NameHeader.CreateYear || h.CreateMD != NameHeader.CreateMD ||
           h.CreateHM != NameHeader.CreateHM;
}

void copyStamp(ADRHDR& h) {
    h.CreateYear = NameHeader.CreateYear;
    h.CreateMD = NameHeader.CreateMD;
    h.CreateHM = NameHeader.CreateHM;
}

// Header checks of an opened dataset; RetCode -1 when it may be used.
void checkHeader(Which which, bool write, bool quiet) {
    int fn = SetFileNo[which];
    MsgValues.Mvar = fixed(SetNames[which], 50);
    RetCode = 0;
    if (which == NameSet) {
        NameHeader = decodeNameHDR(getBytes(fn, 1, NameHdrLen));
        if (NameHeader.Letter != "N" || NameHeader.Highest < 0) {
            if (!quiet) ShowMsg("XXXXM085");
            return;
        }
        if (NameHeader.Flags & 0xFE) {
            if (!ask("XXXXM036", true)) return;
            // Only bit 0 is a valid flag below the changed bit.
            NameHeader.Flags = (NameHeader.Flags & 1) | (write ? ChangedBit : 0);
        }
    } else if (which == AddrSet) {
        AddrHeader = decodeADRHDR(getBytes(fn, 1, SetHdrLen));
        if (AddrHeader.Letter != "A") {
            if (!ask("XXXXM046", true)) return;
            AddrHeader.Letter = "A";
        }
        LongAddress = AddrHeader.Flags & 0xFF;
        if (LongAddress > 1) {
            if (!ask("XXXXM036", true)) return;
            if (write) AddrHeader.Flags |= ChangedBit;
        }
        if (stampDiffers(AddrHeader)) {
            if (!ask("XXXXM047", true)) return;
            copyStamp(AddrHeader);
            if (write) AddrHeader.Flags |= ChangedBit;
        }
    } else {
        MiscHeader = decodeMiscHDR(getBytes(fn, 1, SetHdrLen));
        if (MiscHeader.Letter != "M") {
            if (!ask("XXXXM046", !quiet)) return;
            MiscHeader.Letter = "M";
            if (write) MiscHeader.Flags |= ChangedBit;
        }
        if (MiscHeader.Flags & 0xFF) {
            if (!ask("XXXXM036", !quiet)) return;
            MiscHeader.Flags = write ? ChangedBit : 0;
        }
        if (stampDiffers(MiscHeader)) {
            if (!ask("XXXXM047", !quiet)) return;
            copyStamp(MiscHeader);
            if (write) MiscHeader.Flags |= ChangedBit;
        }
    }
    RetCode = -1;
}

// A dataset to be made: where, and the answers its questions gave.
struct NewDataset {
    Which which;
    std::string path;
    bool longFormat = false; // long place names (NAME) or long addresses (ADDRESS)
};

// Asks the questions of one new dataset: whether to replace an existing file, then the
// long-place question (NAME) or the record format (ADDRESS). False when refused.
bool planDataset(Which which, bool askReplace, NewDataset& plan) {
    plan.which = which;
    plan.path = setupFilePath(which + 1);
    MsgValues.FileName = fixed(plan.path, 100);
    MsgValues.Mvar = fixed(SetNames[which], 50);
    if (existenceError(plan.path) == 0 && !ask("XXXXM002", askReplace)) return false;
    if (which == NameSet) {
        LastReply.clear();
        ShowMsg("XXXXM056");
        if (ReplyKey == 27) return false;
        plan.longFormat = replyIsYes();
        SysState.LongPlaces = plan.longFormat ? -1 : 0;
    } else if (which == AddrSet) {
        for (;;) {
            LastReply.clear();
            ReplyKey = 0;
            ShowMsg("XXXXM053");
            // No reply at all (a message defined without one) ends like Esc.
            if (ReplyKey == 27 || ReplyKey == 0) return false;
            if (LastReply == "1" || LastReply == "2") break;
            MsgPause(0);
        }
        plan.longFormat = LastReply == "2";
    }
    return true;
}

std::vector<std::string> datasetPaths() {
    return {setupFilePath(1), setupFilePath(2), setupFilePath(3)};
}

// Finishes a change of the set that a kill stopped, and removes new datasets that were
// never put in place. False after XXXXM030 when that cannot be done.
bool settleFamilySet(bool showError) {
    const std::vector<std::string> files = familyJournalFiles();
    try {
        replayJournal(familyJournal(), files);
        for (size_t i = 3; i < files.size(); ++i)
            if (fileExists(files[i])) killFile(files[i]);
    } catch (const RunError& e) {
        MsgValues.FileName = fixed(familyJournal(), 100);
        if (showError) ShowErrMsg("XXXXM030", e.Number, StepReplace);
        RetCode = 0;
        return false;
    }
    return true;
}

// Writes the planned datasets beside their names, then puts them in place and leaves them
// open for reading and writing. RunError on failure, with nothing on disk replaced.
void createDatasets(const std::vector<NewDataset>& plans, int& step) {
    DayStamp now = stampNow();
    NameHDR name = NameHeader;
    ADRHDR addr = AddrHeader;
    MiscHDR misc = MiscHeader;
    int longAddress = LongAddress;
    step = StepCreate;
    for (const auto& p : plans) {
        std::string temp = besidePath(p.path);
        if (fileExists(temp)) killFile(temp);
        int fn = SetFileNo[p.which];
        openFile(temp, OpenMode::Binary, fn, Access::ReadWrite);
        if (p.which == NameSet) {
            name = NameHDR{};
            name.Flags = p.longFormat ? 1 : 0;
            name.CreateYear = now.Year;
            name.CreateMD = now.MonthDay;
            name.CreateHM = now.HHMM;
            name.UpdateYear = name.ChangeYear = now.Year;
            name.UpdateMD = name.ChangeMD = now.MonthDay;
            std::string rec0(NameRecLen, '\0');
            rec0.replace(0, NameHdrLen, encodeNameHDR(name));
            putBytes(fn, 1, rec0);
        } else {
            ADRHDR h = p.which == AddrSet ? ADRHDR{} : static_cast<ADRHDR>(MiscHDR{});
            h.Flags = p.which == AddrSet && p.longFormat ? 1 : 0;
            h.CreateYear = name.CreateYear;
            h.CreateMD = name.CreateMD;
            h.CreateHM = name.CreateHM;
            h.UpdateYear = name.UpdateYear;
            h.UpdateMD = name.UpdateMD;
            std::string rec0 = encodeSetHDR(h);
            if (p.which == AddrSet) {
                rec0.resize(p.longFormat ? AddrLongLen : AddrShortLen, '\0');
                addr = h;
                longAddress = h.Flags & 0xFF;
            } else {
                static_cast<ADRHDR&>(misc) = h;
            }
            putBytes(fn, 1, rec0);
        }
    }
    step = StepReplace;
    for (const auto& p : plans)
        closeFile(SetFileNo[p.which]);
    std::vector<JournalStep> renames;
    for (const auto& p : plans) {
        JournalStep r;
        r.Op = 'R';
        r.File = 3 + p.which;
        r.To = p.which;
        renames.push_back(r);
    }
    commitJournal(familyJournal(), familyJournalFiles(), renames);
    for (const auto& p : plans)
        openFile(p.path, OpenMode::Binary, SetFileNo[p.which], Access::ReadWrite);
    NameHeader = name;
    AddrHeader = addr;
    MiscHeader = misc;
    LongAddress = longAddress;
}

void removeLeftovers(const std::vector<NewDataset>& plans) {
    for (const auto& p : plans)
        closeFile(SetFileNo[p.which]);
    // A journal in place is finished by the next open: its new datasets must stay.
    if (fileExists(familyJournal())) return;
    for (const auto& p : plans) {
        try {
            if (fileExists(besidePath(p.path))) killFile(besidePath(p.path));
        } catch (const RunError&) {
        }
    }
}

// Creates the planned datasets, showing XXXXM030 on failure. RetCode -1 when done.
void makeDatasets(const std::vector<NewDataset>& plans, bool showError) {
    int step = StepCreate;
    try {
        createDatasets(plans, step);
        RetCode = -1;
    } catch (const RunError& e) {
        removeLeftovers(plans);
        if (showError) ShowErrMsg("XXXXM030", e.Number, step);
        RetCode = 0;
    }
}

// Takes the lock of the family file for a change; false after the message that says why
// changes are off (always shown: the caller asked for a change).
bool mayChange() {
    const FamilyAccess access = claimFamilyFile();
    if (access == FamilyAccess::Change) return true;
    ShowMsg(familyAccessMessage(access));
    RetCode = 0;
    return false;
}

void openDataset(Which which, const std::string& request) {
    RequestWord rq = splitRequest(request);
    const std::string& w = rq.word;
    int fn = SetFileNo[which];
    bool showErrors = !rq.quiet || which == AddrSet;
    RetCode = 0;
    LastReply.clear();
    std::string path = setupFilePath(which + 1);
    MsgValues.FileName = fixed(path, 100);
    int step = StepExists;
    if ((w == "WRITE" || w == "NEW") && !mayChange()) return;
    // The journal of a copy that holds the lock is that copy's, still being written.
    if (!familyInUseElsewhere() && !settleFamilySet(showErrors)) return;
    guardFiles(datasetPaths());
    MsgValues.FileName = fixed(path, 100);
    try {
        int err;
        for (;;) {
            err = existenceError(path);
            if (err == 0) break;
            if (w == "NEW") break;
            if (w == "INIT") {
                RetCode = -1;
                break;
            }
            if ((w == "READ" || w == "WRITE") && !rq.quiet) {
                // Only a drive that is not ready is worth another try.
                if (err != ErrDiskNotReady) {
                    ShowErrMsg("XXXXM030", err, 0);
                    break;
                }
                ShowErrMsg("XXXXM035", err, 0);
                if (ReplyKey != 27) continue;
            }
            break;
        }
        if (err != 0 && w != "NEW") {
            if (which == NameSet) SysState.LongPlaces = (NameHeader.Flags & 0xFF) ? -1 : 0;
            return;
        }
        if (w == "NEW") {
            NewDataset plan;
            if (planDataset(which, !rq.quiet, plan)) makeDatasets({plan}, showErrors);
        } else if (w == "INIT" || w == "READ" || w == "WRITE") {
            if (w != "INIT" || ask("XXXXM051", !rq.quiet)) {
                bool write = w == "WRITE";
                step = StepOpen;
                openFile(path, OpenMode::Binary, fn, write ? Access::ReadWrite : Access::Read);
                step = StepHeader;
                checkHeader(which, write, rq.quiet);
            }
        }
    } catch (const RunError& e) {
        closeFile(fn);
        if (showErrors) ShowErrMsg("XXXXM030", e.Number, step);
        RetCode = 0;
    }
    if (which == NameSet) SysState.LongPlaces = (NameHeader.Flags & 0xFF) ? -1 : 0;
}

// The second half of "INIT": every question first, then the three new datasets together.
void initFamilySet() {
    std::vector<NewDataset> plans;
    for (Which which : {NameSet, AddrSet, MiscSet}) {
        NewDataset plan;
        if (!planDataset(which, true, plan)) {
            RetCode = 0;
            return;
        }
        plans.push_back(plan);
    }
    makeDatasets(plans, true);
    SysState.LongPlaces = (NameHeader.Flags & 0xFF) ? -1 : 0;
}

bool changedBitSet(int flags) {
    return (flags & 0xFFFF) >= ChangedBit;
}

} // namespace

namespace {

// The headers as they were when the change began, given back when it is not written.
struct ChangeStart {
    bool open = false;
    bool run = false; // held in memory copies of the datasets, not as single writes
    int depth = 1;    // changes begun inside it end with it
    bool failed = false;
    NameHDR name;
    ADRHDR addr;
    MiscHDR misc;
    int fileChanged = 0;
    int attachChange = 0;
};
ChangeStart g_change;
// Set when a close dropped a change that was still open: its end then reports a failure.
bool g_droppedByClose = false;

void restoreChangeStart() {
    NameHeader = g_change.name;
    AddrHeader = g_change.addr;
    MiscHeader = g_change.misc;
    FileChanged = g_change.fileChanged;
    AttachChange = g_change.attachChange;
}

void dropHeld() {
    discardWriteBatch();
    for (int fn : SetFileNo)
        dropFileBuffer(fn);
}

bool headersChanged() {
    return encodeNameHDR(NameHeader) != encodeNameHDR(g_change.name) ||
           encodeSetHDR(AddrHeader) != encodeSetHDR(g_change.addr) ||
           encodeSetHDR(MiscHeader) != encodeSetHDR(g_change.misc);
}

void openChange(bool run) {
    if (!g_change.open) g_droppedByClose = false;
    if (g_change.open) {
        ++g_change.depth;
        return;
    }
    g_change = ChangeStart{true,        run,        1,           false,       NameHeader,
                           AddrHeader,  MiscHeader, FileChanged, AttachChange};
    if (run) {
        bool all = true;
        for (int fn : SetFileNo)
            if (isOpen(fn)) {
                bufferFileForJournal(fn);
                all = all && fileBuffered(fn);
            }
        if (all) return;
        // Without memory copies the run's writes are held one by one.
        for (int fn : SetFileNo)
            dropFileBuffer(fn);
        g_change.run = false;
    }
    beginWriteBatch(familyJournalFiles());
}

const bool registered = (registerStateReset([] {
                             if (g_change.open) dropHeld();
                             g_change = ChangeStart{};
                             g_droppedByClose = false;
                         }),
                         true);

} // namespace

void beginFamilyChange() {
    openChange(false);
}

void beginFamilyRun() {
    openChange(true);
}

bool familyChangeOpen() {
    return g_change.open;
}

int commitFamilyChange() {
    if (!g_change.open) return 0;
    if (g_change.depth > 1) {
        --g_change.depth;
        return 0;
    }
    g_change.open = false;
    if (g_change.failed) {
        dropHeld();
        restoreChangeStart();
        return -1;
    }
    const std::vector<std::string> files = familyJournalFiles();
    try {
        if (!heldChanges(files) && !headersChanged()) {
            dropHeld();
            return 0;
        }
        // The headers land with the records they count: the highest number, the free
        // chains and the changed bit.
        if (isOpen(NameFileNo)) putNameHeader();
        if (isOpen(AddrFileNo)) putAddrHeader();
        if (isOpen(MiscFileNo)) putMiscHeader();
        if (g_change.run)
            commitFileBuffers(familyJournal(), files);
        else
            commitWriteBatch(familyJournal());
        dropHeld();
        return 0;
    } catch (const RunError& e) {
        // A journal in place holds the whole change: finishing it now lands the change.
        if (fileExists(familyJournal())) {
            try {
                dropHeld();
                replayJournal(familyJournal(), files);
                return 0;
            } catch (const RunError&) {
                // The next open finishes it.
            }
        }
        dropHeld();
        restoreChangeStart();
        if (fileExists(familyJournal())) {
            closeAll();
            SysState.FamilyOpen = 0;
            FileChanged = 0;
        }
        return e.Number;
    }
}

void endFamilyChange(bool keep) {
    if (!g_change.open) {
        RetCode = keep && !g_droppedByClose ? -1 : 0;
        g_droppedByClose = false;
        return;
    }
    if (!keep && g_change.depth > 1) {
        --g_change.depth;
        g_change.failed = true;
        RetCode = 0;
        return;
    }
    if (!keep) {
        g_change.open = false;
        dropHeld();
        restoreChangeStart();
        RetCode = 0;
        return;
    }
    const bool inner = g_change.depth > 1;
    const int err = commitFamilyChange();
    if (err == 0 || inner) {
        RetCode = -1;
        return;
    }
    RetCode = 0;
    if (err < 0) return; // a change inside it failed and said so
    MsgValues.FileName = fixed(familyJournal(), 100);
    ShowErrMsg("XXXXM030", err, StepReplace);
    RetCode = 0;
}

ScopedFamilyChange::ScopedFamilyChange() {
    beginFamilyChange();
}

ScopedFamilyChange::~ScopedFamilyChange() {
    if (!ended_) end(RetCode == -1);
}

bool ScopedFamilyChange::end(bool keep) {
    if (ended_) return false;
    ended_ = true;
    endFamilyChange(keep);
    return RetCode == -1;
}

std::string familyJournal() {
    return setupFilePath(1) + ".JNL";
}

std::vector<std::string> familyJournalFiles() {
    std::vector<std::string> files = datasetPaths();
    for (int slot = 1; slot <= 3; ++slot)
        files.push_back(besidePath(setupFilePath(slot)));
    return files;
}

void bufferFamilyFile() {
    if (!SysState.FamilyOpen) return;
    for (int fn : {NameFileNo, AddrFileNo, MiscFileNo})
        if (isOpen(fn)) bufferFile(fn);
}

bool replyIsYes() {
    std::string yes = rtrim(answerKey(1));
    return !yes.empty() && LastReply == yes.substr(0, 1);
}

void OpenNameFile(const std::string& request) {
    openDataset(NameSet, request);
}
void OpenAddressFile(const std::string& request) {
    openDataset(AddrSet, request);
}
void OpenMiscFile(const std::string& request) {
    openDataset(MiscSet, request);
}

void putNameHeader() {
    putBytes(NameFileNo, 1, encodeNameHDR(NameHeader));
}
void putAddrHeader() {
    putBytes(AddrFileNo, 1, encodeSetHDR(AddrHeader));
}
void putMiscHeader() {
    putBytes(MiscFileNo, 1, encodeSetHDR(MiscHeader));
}

void OpenFamilyFile(const std::string& request) {
    if (SysState.FamilyOpen) CloseFamilyFile();
    RequestWord rq = splitRequest(request);
    bool validation = false;
    if (rq.word == "VLDT" || rq.word == "VIEW") {
        rq.word = rq.word == "VLDT" ? "WRITE" : "READ";
        validation = true;
    }
    std::string w = rq.word + (rq.quiet ? "Q" : "");
    if (rq.word == "INIT" && !mayChange()) {
        SysState.FamilyOpen = 0;
        FileChanged = 0;
        closeAll();
        return;
    }
    OpenNameFile(w);
    if (RetCode == -1) OpenAddressFile(w);
    if (RetCode == -1) OpenMiscFile(w);
    if (RetCode == -1 && rq.word == "INIT") {
        closeAll();
        initFamilySet();
    }
    SysState.FamilyOpen = RetCode;
    FileChanged = 0;
    // The changed marks of a copy that has the family file open for change are its own.
    if (RetCode == -1 && !validation &&
        (changedBitSet(NameHeader.Flags) || changedBitSet(AddrHeader.Flags) ||
         changedBitSet(MiscHeader.Flags)) &&
        !familyInUseElsewhere()) {
        int keep = RetCode;
        ShowMsg("XXXXM073");
        RetCode = keep;
    }
    if (RetCode != -1) closeAll();
}

void CloseFamilyFile() {
    // A change not ended is not written.
    if (g_change.open) {
        g_change.depth = 1;
        endFamilyChange(false);
        g_droppedByClose = true;
    }
    if (SysState.FamilyOpen && FileChanged == -1) {
        DayStamp today = stampNow();
        beginFamilyChange();
        auto stamp = [&](auto& header) {
            if (!changedBitSet(header.Flags)) return;
            header.UpdateYear = today.Year;
            header.UpdateMD = today.MonthDay;
            header.Flags &= 0xFF;
        };
        stamp(NameHeader);
        stamp(AddrHeader);
        stamp(MiscHeader);
        // The changed bits stay on disk when this fails, so the next open warns.
        if (const int err = commitFamilyChange()) {
            MsgValues.FileName = fixed(setupFilePath(1), 100);
            int keep = RetCode;
            ShowErrMsg("XXXXM030", err, 5);
            RetCode = keep;
        }
    }
    closeAll();
    SysState.FamilyOpen = 0;
    FileChanged = 0;
    if (FamilyFileClosed) FamilyFileClosed();
}

} // namespace kv
