// The setup store, the default setup and the selection of the current setup.
#include "store/setupstore.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/familyfile.h"

namespace kv {

FamDefnHDR FamDefnHeader;
int SetupSlots = 0;
std::vector<FamSetup> SetupRecs;
std::vector<std::string> SetupTexts;
std::vector<ListLinkRec> SetupLinks;
ListHdr SetupList;
std::vector<std::string> SetupFiles;
FamSetup CurSetup;
std::string FamilyPath, WorkPath, TransferPath, ReportPath;

namespace {

const bool registered = (registerStateReset([] {
                             FamDefnHeader = FamDefnHDR{};
                             SetupSlots = 0;
                             SetupRecs.clear();
                             SetupTexts.clear();
                             SetupLinks.clear();
                             SetupList = ListHdr{};
                             SetupFiles.clear();
                             CurSetup = FamSetup{};
                             FamilyPath.clear();
                             WorkPath.clear();
                             TransferPath.clear();
                             ReportPath.clear();
                         }),
                         true);

char driveLetter(const std::string& field) {
    char c = field.empty() ? ' ' : field[0];
    return c >= 'A' && c <= 'Z' ? c : 0;
}

// Step numbers reported with XXXXM097, one per folder.
std::string formFolder(const std::string& drive, const std::string& folder, int step) {
    std::string text;
    char d = driveLetter(drive);
    if (d) text = std::string(1, d) + ":";
    if (folder.empty() || folder[0] != '\\') {
        MsgValues.FileName = fixed(text, 100);
        try {
            text = curDir(d);
        } catch (const RunError& e) {
            // The folder then starts at the root of the drive.
            ShowErrMsg("XXXXM097", e.Number, step);
        }
        if (text.empty() || text.back() != '\\') text += '\\';
    }
    text = rtrim(text + folder);
    if (text.empty() || text.back() != '\\') text += '\\';
    return text;
}

} // namespace

void prepareSetupList() {
    SetupList.Name = fixed("FSETUPS", 8);
    SetupList.EntryLen = 38;
    SetupList.LoadedLen = 38;
    SetupList.KeyLabel = fixed("KEY", 4);
    SetupList.KeyPos = 1;
    SetupList.KeyLen = 8;
}

void buildDefaultSetup() {
    FamDefnHeader = FamDefnHDR{};
    FamDefnHeader.Signature = "XXX";
    FamDefnHeader.Version = 255;
    FamDefnHeader.SetupFileCount = 4;
    FamDefnHeader.SharedFileCount = 10;
    FamDefnHeader.SetupCount = 1;
    FamDefnHeader.DefaultSetup = 1;
    FamDefnHeader.FileLength = 0;

    CurSetup = FamSetup{};
    CurSetup.Name = fixed("DEFAULT", 8);
    CurSetup.Description = fixed("QRK Default Values", 30);

    SetupSlots = FamDefnHeader.SetupCount + 5;
    SetupRecs.assign(SetupSlots + 1, FamSetup{});
    SetupTexts.assign(SetupSlots + 1, std::string());
    SetupLinks.assign(SetupSlots + 1, ListLinkRec{});
    SetupFiles.assign(4 * SetupSlots + 1, std::string());
    SetupRecs[1] = CurSetup;
    SetupTexts[1] = CurSetup.Name + CurSetup.Description;
    for (int k = 1; k <= 4; ++k)
        SetupFiles[k] = rtrim(FileNames[k]);
    InitFreeList(SetupLinks, 2, SetupSlots);

    prepareSetupList();
    SetupList.Head = 1;
    SetupList.Tail = 1;
    SetupList.Free = 2;
    SetupList.Count = SetupSlots;
    SysState.SetupIndex = 1;
}

void SelectSetup(const std::string& name) {
    RetCode = 0;
    MsgValues.Mvar = fixed(name, 50);
    int slots = static_cast<int>(SetupRecs.size()) - 1;
    int slot = 0;
    if (name != "DEFAULT") {
        std::string key = padTo(name, 8);
        int s = SetupList.Head;
        // A damaged link array cannot make the walk run for ever.
        for (int steps = 0; s > 0 && s <= slots && steps <= slots; ++steps) {
            if (s < static_cast<int>(SetupTexts.size()) && padTo(SetupTexts[s], 8) == key) {
                slot = s;
                break;
            }
            s = s < static_cast<int>(SetupLinks.size()) ? SetupLinks[s].Next : 0;
        }
        if (slot == 0) {
            ShowMsg("XXXXM027");
            return;
        }
        if (slot == SysState.SetupIndex) {
            RetCode = -1;
            return;
        }
    } else {
        if (slots < 1) {
            ShowMsg("XXXXM027");
            return;
        }
        slot = FamDefnHeader.DefaultSetup;
        if (slot < 1 || slot > FamDefnHeader.SetupCount || slot > slots) {
            FamDefnHeader.DefaultSetup = 1;
            slot = 1;
        }
    }

    SysState.SetupIndex = slot;
    CurSetup = SetupRecs[slot];
    if (SetupFiles.size() < static_cast<size_t>(4 * slots + 1)) SetupFiles.resize(4 * slots + 1);
    for (int k = 1; k <= 4; ++k)
        FileNames[k] = padTo(SetupFiles[4 * (slot - 1) + k], 12);

    FamilyPath = formFolder(CurSetup.FamilyDrive, CurSetup.FamilyFolder, 1);
    WorkPath = formFolder(CurSetup.WorkDrive, CurSetup.WorkFolder, 2);
    TransferPath = formFolder(CurSetup.TransferDrive, CurSetup.TransferFolder, 3);
    ReportPath = formFolder(CurSetup.ReportDrive, CurSetup.ReportFolder, 4);

    RetCode = -1;
    CloseFamilyFile();
}

std::string setupFilePath(int slot) {
    std::string name = rtrim(FileNames[slot]);
    char d = driveLetter(mid(CurSetup.FileDrives, slot, 1));
    char fam = driveLetter(CurSetup.FamilyDrive);
    if (d && d != fam) return std::string(1, d) + ":" + name;
    return FamilyPath + name;
}

} // namespace kv
