// OpenFdfFile: the family definition file's existence test, header check and the load of
// the setup store, and the finishing step of a new file.
//
// A load reads the whole file into new arrays first and replaces the store only when every
// entry and setup was read, so a damaged or short file leaves the setups as they were.
// A new file is written beside the old one and renamed over it in one step when complete,
// so there is no moment without the file; a new file that fails is removed.
#include "store/openfdf.h"

#include "base/msg.h"
#include "base/request.h"
#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/familyfile.h"
#include "store/locatefile.h"
#include "store/setupstore.h"

#include <array>

namespace kv {

namespace {

// Steps reported in [NVAR2] with XXXXM030.
enum Step { StepOpen = 1, StepHeader = 2, StepEntries = 3, StepSetups = 4, StepNew = 5 };

std::string newName() {
    return fdfFileName() + "$";
}

void refuse(const char* code) {
    MsgValues.Mvar = fixed("FDF", 50);
    ShowMsg(code);
    RetCode = 0;
}

// Reads the file entries and setups after the header; RetCode 0 when the counts do not fit
// the file.
void loadStore(const FamDefnHDR& hdr, int& step) {
    int entries = hdr.SetupFileCount + hdr.SharedFileCount;
    int recLen = hdr.Version == 0 ? FamSetupLenV0 : FamSetupLen;
    long long blockLen = recLen + SetupFileNames * SetupFileNameLen;
    long long need = FamDefnHdrLen + static_cast<long long>(FamDefnFileLen) * entries +
                     blockLen * hdr.SetupCount;
    if (hdr.SetupFileCount < 0 || hdr.SharedFileCount < 0 || hdr.SetupCount < 1 ||
        lof(FdfFileNo) < need) {
        refuse("XXXXM085");
        return;
    }
    step = StepEntries;
    std::array<std::string, 16> names = FileNames;
    long long pos = FamDefnHdrLen + 1;
    for (int i = 0; i < entries; ++i) {
        FamDefnFileREC e = decodeFamDefnFileREC(getBytesExact(FdfFileNo, pos, FamDefnFileLen));
        pos += FamDefnFileLen;
        for (int slot = 1; slot <= 14; ++slot) {
            if (padTo(FileKeys[slot], 8) == e.Key) {
                names[slot] = e.FileName;
                break;
            }
        }
    }
    step = StepSetups;
    int count = hdr.SetupCount;
    std::vector<FamSetup> recs(count + 1);
    std::vector<std::string> texts(count + 1);
    std::vector<ListLinkRec> links(count + 1);
    std::vector<std::string> files(4 * count + 1);
    for (int n = 1; n <= count; ++n) {
        recs[n] = decodeFamSetup(getBytesExact(FdfFileNo, pos, recLen), hdr.Version);
        pos += recLen;
        texts[n] = padTo(padTo(recs[n].Name, 8) + recs[n].Description, 38);
        for (int k = 1; k <= SetupFileNames; ++k) {
            files[4 * (n - 1) + k] = rtrim(getBytesExact(FdfFileNo, pos, SetupFileNameLen));
            pos += SetupFileNameLen;
        }
    }
    InitFreeList(links, 1, count);

    FamDefnHeader = hdr;
    SetupSlots = count;
    SetupRecs = std::move(recs);
    SetupTexts = std::move(texts);
    SetupLinks = std::move(links);
    SetupFiles = std::move(files);
    prepareSetupList();
    SetupList.Head = 1;
    SetupList.Tail = count;
    SetupList.Count = count;
    SetupList.Free = 0;
    SetupList.Current = 0;
    for (int slot = 1; slot <= 14; ++slot)
        FileNames[slot] = names[slot];
    // A new store: no slot of the old one is current any more.
    SysState.SetupIndex = 0;

    closeFile(FdfFileNo);
    SelectSetup("DEFAULT");
    RetCode = -1;
}

void openNew() {
    if (fileExists(newName())) killFile(newName());
    openFile(newName(), OpenMode::Binary, FdfFileNo, Access::ReadWrite);
    RetCode = -1;
}

} // namespace

std::string fdfFileName() {
    return padTo(Config.FilesName, 8) + ".FDF";
}

void OpenFdfFile(const std::string& request) {
    RetCode = 0;
    const RequestWord rq = splitRequest(request);
    const std::string& w = rq.word;
    const bool quiet = rq.quiet;

    int step = 0;
    bool located = quiet || locateFile("FDF", "FILE");
    if (located) {
        MsgValues.FileName = fixed(fdfFileName(), 100);
        try {
            bool opened = false;
            for (;;) {
                int err = existenceError(fdfFileName());
                if (err == 0 && w == "NEW") {
                    LastReply.clear();
                    ShowMsg("XXXXM002");
                    if (replyIsYes()) {
                        step = StepNew;
                        openNew();
                    }
                    break;
                }
                if (err == 0) {
                    opened = true;
                    break;
                }
                if (w == "NEW") {
                    step = StepNew;
                    openNew();
                    break;
                }
                CloseFamilyFile();
                ShowErrMsg("XXXXM030", err, 0);
                // Retried until Esc; a message without a reply ends it too.
                if (ReplyKey == 27 || ReplyKey == 0) break;
            }
            if (opened && (w == "INIT" || w == "READ" || w == "WRITE")) {
                step = StepOpen;
                openFile(fdfFileName(), OpenMode::Binary, FdfFileNo,
                         w == "WRITE" ? Access::ReadWrite : Access::Read);
                step = StepHeader;
                FamDefnHDR hdr = decodeFamDefnHDR(getBytesExact(FdfFileNo, 1, FamDefnHdrLen));
                MsgValues.Mvar = fixed("FDF", 50);
                if (hdr.Signature != "FDF") {
                    refuse("XXXXM085");
                } else if (hdr.Version >= 2) {
                    refuse("XXXXM086");
                } else if (w == "INIT") {
                    loadStore(hdr, step);
                } else {
                    RetCode = -1;
                }
            }
        } catch (const RunError& e) {
            ShowErrMsg("XXXXM030", e.Number, step);
            RetCode = 0;
        }
    }
    if (RetCode == -1)
        SysState.PrevFilesName = padTo(Config.FilesName, 8);
    else
        CloseFamilyFile();
}

void commitFdfFile() {
    RetCode = 0;
    std::string name = fdfFileName();
    MsgValues.FileName = fixed(name, 100);
    try {
        closeFile(FdfFileNo);
        replaceFile(newName(), name);
        RetCode = -1;
    } catch (const RunError& e) {
        discardFdfFile();
        ShowErrMsg("XXXXM030", e.Number, StepNew);
        RetCode = 0;
    }
}

void discardFdfFile() {
    closeFile(FdfFileNo);
    try {
        if (fileExists(newName())) killFile(newName());
    } catch (const RunError&) {
        // Written over by the next save.
    }
}

} // namespace kv
