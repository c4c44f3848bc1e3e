// The family file setup editor's design, its moves between the form and the setup store,
// the folder checks, the statistics of the family file and the writing of the definition
// file.
//
// Beyond the design: a setup name whose four file names would not stay distinct once cut to
// 12 characters is refused, and so is an Initialize whose setup names one file twice (the
// second dataset created would replace the first); a folder that could not be made fails
// its check with a message; a typed folder gets its closing backslash before file names
// are joined to it; a folder too long for its setup field is refused; and the form's
// default setup follows the renumbered slots after Save and Load.
#include "forms/frmQRKWFFDF.h"

#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/program.h"
#include "base/programentry.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWMsgD.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/famrecords.h"
#include "store/openfdf.h"
#include "store/recno.h"
#include "store/setupstore.h"
#include "store/stampclock.h"
#include "store/texthelp.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWFFDF> frmQRKWFFDF;

void SplitDrivePath(const std::string& text, std::string& drive, std::string& rest) {
    long colon = instr(text, ":");
    if (colon > 0) {
        drive = left(text, 1);
        rest = mid(text, colon + 1);
    } else {
        drive.clear();
        rest = text;
    }
    rest = rtrim(rest);
    // The root keeps its backslash: an empty folder would mean the drive's current folder.
    if (rest.size() > 1 && rest.back() == '\\') rest.pop_back();
    rest = rtrim(rest);
}

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmFFDF";
constexpr int FolderFieldLen = 25;
constexpr int SlotNameLen = 12;
constexpr int DescLen = 30;

constexpr int HeightClosed = 3135, HeightFiles = 4700, HeightTransfer = 3975, HeightStats = 5100;
constexpr int FrameTop = 2750, FrameLeft = 120, FrameWidth = 6570;

// Reported in [NVAR2] with XXXXM030.
enum Step { StepHeader = 1, StepEntries = 2, StepSetups = 3, StepReset = 4 };

const char* const ExtOf[] = {".NAM", ".ADR", ".OTH", ".NDX"};
const char* const PathKinds[] = {"FAMFPATH", "WRKFPATH", "TRNFPATH", "RPTFPATH"};
const char* const PathCaptions[] = {
    "Family File Path:", "Work File Path:", "Transfer File Path:", "Report File Path:"};
const char* const FileCaptions[] = {
    "Name Dataset:",     "Address Dataset:", "Misc. Dataset:",  "Index File:",     "Ancestor File:",
    "Descendant  File:", "Relative File:",   "Node Reference:", "Reference File:", "Select File:",
    "GEDCOM File:",      "MailMerge File:",  "Report File:",    "Tiny Tafel File:"};
// The frame of each file box.
constexpr int FrameOfFile[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3};

const char* const ExistsText = "Setup Name Already Exists...";
const char* const OnlySetupText = "Cannot Delete the Only Setup...";
const char* const DriveText = "Drive [MVAR] Not Found...";
const char* const PathText = "Path '[MVAR]' Does Not Exist...Create Path Now? (Y/N)";
const char* const ResetText = "Reset Change Date and Counters?  (Y/N)";
const char* const ReportText = "Select  1) File Setup Report  2) Family File Summary Report";

// The FILES slot shown by a file box.
int slotOfBox(int k) {
    if (k == 12) return 14;
    if (k == 13) return 13;
    return k + 1;
}

std::string& folderOf(int k) {
    switch (k) {
    case 0:
        return FamilyPath;
    case 1:
        return WorkPath;
    case 2:
        return TransferPath;
    default:
        return ReportPath;
    }
}

bool isDriveLetter(const std::string& d) {
    return !d.empty() && d[0] != ' ' && d[0] != '\0';
}

int unsigned16(int v) {
    return v & 0xFFFF;
}

int listSlots() {
    return static_cast<int>(std::min(SetupTexts.size(), SetupLinks.size())) - 1;
}

// Slots of the setup list from its head along the links; a damaged chain ends the walk.
std::vector<int> setupListSlots() {
    std::vector<int> out;
    const int slots = listSlots();
    int s = SetupList.Head;
    for (int steps = 0; s > 0 && s <= slots && steps <= slots; ++steps) {
        out.push_back(s);
        s = SetupLinks[s].Next;
    }
    return out;
}

bool inSetupList(int slot) {
    for (int s : setupListSlots())
        if (s == slot) return true;
    return false;
}

bool validSlot(int slot) {
    return slot >= 1 && slot < static_cast<int>(SetupRecs.size()) &&
           slot < static_cast<int>(SetupTexts.size());
}

// The four default file names of a new setup stay apart once cut to their 12 characters.
bool defaultNamesDistinct(const std::string& name) {
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (padTo(name + ExtOf[a], SlotNameLen) == padTo(name + ExtOf[b], SlotNameLen))
                return false;
    return true;
}

// The comparable form of a file path: full and in capitals, as the file layer finds names.
std::string pathKey(const std::string& path) {
    try {
        return ucase(fullPath(path));
    } catch (const RunError&) {
        return ucase(path);
    }
}

void giveMainMenuFocus() {
    Form* m = mainWindow();
    if (m && m->Visible() && m->Enabled()) m->SetFocus();
}

} // namespace

frmQRKWFFDF::frmQRKWFFDF() : Form("frmQRKWFFDF") {
    setCaption("QRKWFFDF - Family File Definition");
    setBorderStyle(vbFixedSingle);
    setMaxButton(false);
    setWidth(6900);
    setHeight(HeightClosed);
    layOut();

    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
        // The main menu may have made another setup current while this form waited.
        if (SysState.SetupIndex != shownSlot_) {
            DefaultSlot = FamDefnHeader.DefaultSetup;
            FillSetupCombo();
            ShowSetup();
        }
    };
    onQueryUnload = [this](int& c, int m) { Form_QueryUnload(c, m); };
    onUnload = [this](int& c) { Form_Unload(c); };
    FAMSetup.onClick = [this] { FAMSetup_Click(); };
    chkDefault.onClick = [this] { chkDefault_Click(); };
    cmdADD.onClick = [this] { cmdADD_Click(); };
    cmdDEL.onClick = [this] { cmdDEL_Click(); };
    cmdSAVE.onClick = [this] { cmdSAVE_Click(); };
    cmdLOAD.onClick = [this] { cmdLOAD_Click(); };
    cmdINIT.onClick = [this] { cmdINIT_Click(); };
    cmdSTATS.onClick = [this] { cmdSTATS_Click(); };
    cmdFILES.onClick = [this](int i) { cmdFILES_Click(i); };
    cmdRESET.onClick = [this] { cmdRESET_Click(); };
    cmdPRINT.onClick = [this] { cmdPRINT_Click(); };
    cmdBROWSE.onClick = [this](int i) { cmdBROWSE_Click(i); };
    cmdRETURN.onClick = [this] { cmdRETURN_Click(); };
    cmdCANCEL.onClick = [this] { cmdCANCEL_Click(); };
    txtPATH.onKeyPress = [this](int, int& k) { upperKeyPress(k); };
    txtFILE.onKeyPress = [this](int, int& k) { upperKeyPress(k); };
    txtPATH.onGotFocus = [this](int i) { selectText(txtPATH[i]); };
    txtFILE.onGotFocus = [this](int i) { selectText(txtFILE[i]); };
    FAMDesc.onGotFocus = [this] { selectText(FAMDesc); };
}

void frmQRKWFFDF::layOut() {
    const int rowH = 285, btnH = 330;
    int tab = 0;
    lblSetup.setCaption("Setup Name:");
    lblSetup.Move(120, 165, 1200, 255);
    FAMSetup.Move(1380, 120, 1500, 315);
    FAMSetup.setStyle(vbComboDropDownList);
    FAMSetup.setSorted(true);
    FAMSetup.setFontName("Courier New");
    FAMSetup.setTabIndex(tab++);
    chkDefault.setCaption("Default Setup");
    chkDefault.Move(3060, 150, 1800, 255);
    chkDefault.setTabIndex(tab++);
    lblDesc.setCaption("Description:");
    lblDesc.Move(120, 555, 1200, 255);
    FAMDesc.Move(1380, 520, 3900, rowH);
    FAMDesc.setMaxLength(DescLen);
    FAMDesc.setTabIndex(tab++);

    for (int k = 0; k < 4; ++k) {
        const int top = 940 + k * 360;
        lblPATH[k].setCaption(PathCaptions[k]);
        lblPATH[k].Move(120, top + 35, 1500, 255);
        txtPATH[k].Move(1680, top, 2820, rowH);
        txtPATH[k].setMaxLength(27);
        txtPATH[k].setTabIndex(tab++);
        cmdBROWSE[k].setCaption("<");
        cmdBROWSE[k].Move(4560, top, 330, rowH);
        cmdBROWSE[k].setTabIndex(tab++);
        cmdFILES[k].setCaption("Files");
        cmdFILES[k].Move(4950, top, 630, rowH);
        cmdFILES[k].setTabIndex(tab++);
    }

    // Right column: the store commands; bottom row: the family file commands.
    struct Btn {
        CommandButton* b;
        const char* caption;
        int left, top;
    };
    const Btn buttons[] = {
        {&cmdRETURN, "Return", 5700, 120}, {&cmdCANCEL, "Cancel", 5700, 500},
        {&cmdSAVE, "Save", 5700, 940},     {&cmdLOAD, "Load", 5700, 1300},
        {&cmdADD, "Add", 5700, 1660},      {&cmdDEL, "Delete", 5700, 2020},
        {&cmdSTATS, "Stats", 1680, 2380},  {&cmdINIT, "Initialize", 2760, 2380},
        {&cmdPRINT, "Report", 3840, 2380},
    };
    for (const Btn& b : buttons) {
        b.b->setCaption(b.caption);
        b.b->Move(b.left, b.top, 990, btnH);
        b.b->setTabIndex(tab++);
    }
    cmdRETURN.setDefault(true);

    for (int f = 0; f < 4; ++f) {
        frameFiles[f].setVisible(false);
        frameFiles[f].Move(FrameLeft, FrameTop, FrameWidth, f < 2 ? 1560 : 840);
    }
    frameFiles[0].setCaption("Family File Names");
    frameFiles[1].setCaption("Work File Names");
    frameFiles[2].setCaption("Transfer File Names");
    frameFiles[3].setCaption("Report File Names");
    int row[4] = {0, 0, 0, 0};
    for (int k = 0; k < 14; ++k) {
        const int f = FrameOfFile[k];
        const int r = row[f]++;
        // Two columns of three in the work frame, one column elsewhere.
        const int col = f == 1 ? r / 3 : 0, line = f == 1 ? r % 3 : r;
        const int left = 120 + col * 3240;
        const int top = f < 2 ? 270 + line * 320 : 240 + line * 290;
        lblFILE[k].setContainer(&frameFiles[f]);
        lblFILE[k].setCaption(FileCaptions[k]);
        lblFILE[k].Move(left, top + 35, 1500, 255);
        txtFILE[k].setContainer(&frameFiles[f]);
        txtFILE[k].Move(left + 1560, top, 1560, rowH);
        txtFILE[k].setMaxLength(k < 4 ? 14 : SlotNameLen);
        txtFILE[k].setTabIndex(tab++);
    }

    frameSTATS.setVisible(false);
    frameSTATS.setCaption("Family File Statistics");
    frameSTATS.Move(FrameLeft, FrameTop, FrameWidth, 1860);
    const char* const heads[] = {"Dataset", "VER", "Last Update", "Records", "Free Recs"};
    const int colLeft[] = {120, 1200, 1980, 3420, 4500};
    const int colWidth[] = {1020, 720, 1380, 1020, 1020};
    for (int c = 0; c < 5; ++c) {
        lblSTAT[c].setContainer(&frameSTATS);
        lblSTAT[c].setCaption(heads[c]);
        lblSTAT[c].Move(colLeft[c], 270, colWidth[c], 255);
    }
    const char* const rows[] = {"Name", "Address", "MiscInfo"};
    for (int r = 0; r < 3; ++r) {
        lblSTAT[5 + r].setContainer(&frameSTATS);
        lblSTAT[5 + r].setCaption(rows[r]);
        lblSTAT[5 + r].Move(120, 570 + r * 330, 1020, 255);
    }
    // Boxes by row: Name 0-2, Address 3-6, MiscInfo 7-10.
    const int firstOfRow[] = {0, 3, 7}, countOfRow[] = {3, 4, 4};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < countOfRow[r]; ++c) {
            TextBox& t = txtSTAT[firstOfRow[r] + c];
            t.setContainer(&frameSTATS);
            t.Move(colLeft[c + 1], 540 + r * 330, colWidth[c + 1], rowH);
        }
    const char* const bottom[] = {"Change  Date:", "Count 1=", "Count 2="};
    const int bottomLeft[] = {120, 2880, 4560};
    const int labelWidth[] = {1140, 780, 780};
    const int bottomBox[] = {1260, 3660, 5340};
    const int boxWidth[] = {1380, 720, 720};
    for (int i = 0; i < 3; ++i) {
        lblSTAT[8 + i].setContainer(&frameSTATS);
        lblSTAT[8 + i].setCaption(bottom[i]);
        lblSTAT[8 + i].Move(bottomLeft[i], 1545, labelWidth[i], 255);
        TextBox& t = txtSTAT[11 + i];
        t.setContainer(&frameSTATS);
        t.Move(bottomBox[i], 1510, boxWidth[i], rowH);
    }
    txtSTAT.forEach([](TextBox& t) {
        t.setLocked(true);
        t.setTabStop(false);
        t.setAlignment(vbRightJustify);
    });
    cmdRESET.setContainer(&frameSTATS);
    cmdRESET.setCaption("Reset");
    cmdRESET.Move(5520, 240, 930, btnH);
    cmdRESET.setTabIndex(tab++);
}

// ---- life cycle ----

void frmQRKWFFDF::Form_Load() {
    setFormBit("frmQRKWFFDF", true);
    setHeight(HeightClosed);
    int defTop = 1440, defLeft = 1440;
    if (GetSettingInt(App, Section, "TOP", 0) == 0) {
        const Form* m = mainWindow();
        const int mTop = m ? m->Top() : 0, mLeft = m ? m->Left() : 0;
        const int mWidth = m ? m->Width() : Screen.Width();
        defTop = mTop + 400;
        defLeft = std::max(1, mLeft + (mWidth - 6945) / 2);
    }
    setTop(static_cast<int>(GetSettingInt(App, Section, "Top", defTop)));
    setLeft(static_cast<int>(GetSettingInt(App, Section, "Left", defLeft)));
    // The report programs start only where they are part of the program.
    cmdPRINT.setEnabled(hasProgramEntry("FILE") || hasProgramEntry("LIST"));
    DefaultSlot = FamDefnHeader.DefaultSetup;
    FillSetupCombo();
    ShowSetup();
}

void frmQRKWFFDF::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The close box counts as Cancel.
    if (UnloadMode != 0) return;
    dropShownEdits();
    refreshMainMenu();
}

void frmQRKWFFDF::Form_Unload(int& Cancel) {
    setFormBit("frmQRKWFFDF", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    giveMainMenuFocus();
}

void frmQRKWFFDF::refreshMainMenu() {
    mainSetupsChanged();
}

void frmQRKWFFDF::cmdRETURN_Click() {
    ReadSetupForm();
    refreshMainMenu();
    giveMainMenuFocus();
    kv::frmQRKWFFDF.Unload();
}

void frmQRKWFFDF::cmdCANCEL_Click() {
    dropShownEdits();
    refreshMainMenu();
    kv::frmQRKWFFDF.Unload();
}

void frmQRKWFFDF::dropShownEdits() {
    // The folders may hold a choice of Browse, not yet stored and without its backslash: the
    // setup is selected anew from the store.
    const int slot = SysState.SetupIndex;
    if (!validSlot(slot)) return;
    SysState.SetupIndex = 0;
    SelectSetup(padTo(left(SetupTexts[slot], 8), 8));
    if (RetCode != -1) SysState.SetupIndex = slot;
}

// ---- between the form and the store ----

void frmQRKWFFDF::FillSetupCombo() {
    filling_ = true;
    FAMSetup.Clear();
    for (int s : setupListSlots()) {
        FAMSetup.AddItem(rtrim(left(SetupTexts[s], 8)));
        FAMSetup.setItemData(FAMSetup.NewIndex(), s);
    }
    for (int i = 0; i < FAMSetup.ListCount(); ++i)
        if (FAMSetup.ItemData(i) == SysState.SetupIndex) {
            FAMSetup.setListIndex(i);
            break;
        }
    filling_ = false;
}

void frmQRKWFFDF::ShowSetup() {
    shownSlot_ = SysState.SetupIndex;
    FAMDesc.setText(rtrim(CurSetup.Description));
    chkDefault.setValue(DefaultSlot == SysState.SetupIndex ? vbChecked : vbUnchecked);
    for (int k = 0; k < 4; ++k)
        txtPATH[k].setText(rtrim(folderOf(k)));
    for (int k = 0; k < 4; ++k) {
        const std::string d = mid(CurSetup.FileDrives, k + 1, 1);
        const std::string name = rtrim(FileNames[k + 1]);
        txtFILE[k].setText(isDriveLetter(d) ? d + ":" + name : name);
    }
    for (int k = 4; k < 14; ++k)
        txtFILE[k].setText(rtrim(FileNames[slotOfBox(k)]));
    if (frameSTATS.Visible()) ShowFileStats();
}

void frmQRKWFFDF::ReadSetupForm() {
    const int slot = SysState.SetupIndex;
    CurSetup.Description = padTo(FAMDesc.Text(), DescLen);
    FamDefnHeader.DefaultSetup = DefaultSlot;
    if (validSlot(slot)) SetupTexts[slot] = padTo(CurSetup.Name, 8) + rtrim(CurSetup.Description);

    for (int k = 0; k < 4; ++k) {
        // Blanks around a typed folder are no part of it, as the stored folder has none.
        const std::string typed = trim(txtPATH[k].Text());
        // File names are joined straight to the folder: it must end in its backslash (a
        // bare drive "C:" means that drive's current folder and stays as it is).
        std::string global = typed;
        if (!global.empty() && global.back() != '\\' && global.back() != ':') global += '\\';
        folderOf(k) = global;
        std::string drive, folder;
        SplitDrivePath(typed, drive, folder);
        const std::string d = drive.empty() ? " " : std::string(1, ucaseChar(drive[0]));
        const std::string f = padTo(folder, FolderFieldLen);
        switch (k) {
        case 0:
            CurSetup.FamilyDrive = d;
            CurSetup.FamilyFolder = f;
            break;
        case 1:
            CurSetup.WorkDrive = d;
            CurSetup.WorkFolder = f;
            break;
        case 2:
            CurSetup.TransferDrive = d;
            CurSetup.TransferFolder = f;
            break;
        default:
            CurSetup.ReportDrive = d;
            CurSetup.ReportFolder = f;
        }
    }

    CurSetup.FileDrives = "    ";
    for (int k = 0; k < 4; ++k) {
        std::string drive, name;
        SplitDrivePath(txtFILE[k].Text(), drive, name);
        if (!drive.empty()) CurSetup.FileDrives[k] = ucaseChar(drive[0]);
        FileNames[k + 1] = padTo(name, SlotNameLen);
    }
    if (validSlot(slot)) SetupRecs[slot] = CurSetup;
    for (int k = 4; k < 14; ++k)
        FileNames[slotOfBox(k)] = padTo(rtrim(txtFILE[k].Text()), SlotNameLen);
    if (validSlot(slot)) {
        if (SetupFiles.size() < static_cast<size_t>(4 * slot + 1)) SetupFiles.resize(4 * slot + 1);
        for (int k = 1; k <= 4; ++k)
            SetupFiles[4 * (slot - 1) + k] = rtrim(FileNames[k]);
    }
}

// ---- events of the setup box and the default box ----

void frmQRKWFFDF::FAMSetup_Click() {
    if (filling_) return;
    std::string name = rtrim(FAMSetup.Text());
    if (name == rtrim(CurSetup.Name)) return;
    ReadSetupForm();
    if (name.empty()) name = rtrim(CurSetup.Name);
    // By its 8 characters: a setup named DEFAULT is found by name, not as the default.
    SelectSetup(padTo(name, 8));
    if (RetCode == -1)
        ShowSetup();
    else
        FAMDesc.setText("");
}

void frmQRKWFFDF::chkDefault_Click() {
    if (chkDefault.Value() == vbChecked)
        DefaultSlot = SysState.SetupIndex;
    else if (DefaultSlot == SysState.SetupIndex)
        chkDefault.setValue(vbChecked); // the default moves only to another setup
}

// ---- Add and Delete ----

void frmQRKWFFDF::cmdADD_Click() {
    ReadSetupForm();
    std::string name;
    for (;;) {
        GetSETUP(name);
        if (ReplyKey == 27) return;
        // Enter on an empty box names no setup.
        if (rtrim(name).empty()) return;
        const std::string key = padTo(left(name, 8), 8);
        bool exists = false;
        for (int s : setupListSlots())
            if (padTo(left(SetupTexts[s], 8), 8) == key) exists = true;
        if (exists) {
            ShowMsg(ExistsText);
            if (ReplyKey == 27) return;
            continue;
        }
        if (!defaultNamesDistinct(name)) {
            MsgValues.Mvar = fixed(name, 50);
            ShowMsg("XXXXM150");
            if (ReplyKey == 27) return;
            continue;
        }
        break;
    }

    if (SetupList.Free <= 0 || SetupList.Free >= static_cast<int>(SetupLinks.size())) {
        const int n = static_cast<int>(SetupRecs.size());
        SetupRecs.resize(n + 1);
        SetupTexts.resize(n + 1);
        SetupLinks.resize(n + 1);
        SetupLinks[n] = ListLinkRec{};
        SetupFiles.resize(4 * n + 1);
        SetupSlots = n;
        SetupList.Count = n;
        SetupList.Free = n;
    }
    SetupList.Current = SysState.SetupIndex;
    ListLink("ADD", SetupList, SetupLinks);
    if (ReplyKey == 27) return;
    const int slot = SetupList.Current;

    CurSetup.Name = padTo(name, 8);
    FAMDesc.setText("");
    SetupRecs[slot] = CurSetup;
    SysState.SetupIndex = slot;
    chkDefault.setValue(vbUnchecked);
    FamDefnHeader.SetupCount += 1;
    SetupTexts[slot] = padTo(name, 8);
    for (int k = 0; k < 4; ++k)
        txtFILE[k].setText(name + ExtOf[k]);

    ReadSetupForm();
    FillSetupCombo();
    ShowSetup();
    if (!frameFiles[0].Visible()) cmdFILES_Click(0);
    if (FAMDesc.focusable()) FAMDesc.SetFocus();
}

void frmQRKWFFDF::cmdDEL_Click() {
    SetProgram("QRKFILE");
    // The default on the form is the one the store keeps: a default moved by the check box
    // must not leave the store pointing at the setup deleted here.
    FamDefnHeader.DefaultSetup = DefaultSlot;
    const int slot = SysState.SetupIndex;
    if (slot == FamDefnHeader.DefaultSetup) {
        ShowMsg("FILEM002");
        ReplyKey = 27;
        RetCode = 0;
        return;
    }
    if (FamDefnHeader.SetupCount == 1) {
        ShowMsg(OnlySetupText);
        return;
    }
    MsgValues.Mvar = fixed(rtrim(CurSetup.Name), 50);
    ShowMsg("FILEM004");
    if (!replyIsYes()) {
        RetCode = 0;
        ReplyKey = 27;
        return;
    }
    SetupList.Current = slot;
    ListLink("DEL", SetupList, SetupLinks);
    FamDefnHeader.SetupCount -= 1;
    // The default by its name: after additions and deletions its slot number may lie above
    // the setup count, where a selection by number would take a freed slot.
    if (validSlot(DefaultSlot) && inSetupList(DefaultSlot))
        SelectSetup(padTo(left(SetupTexts[DefaultSlot], 8), 8));
    else
        SelectSetup("DEFAULT");
    FillSetupCombo();
    ShowSetup();
}

// ---- Save and Load ----

void frmQRKWFFDF::writeFdf() {
    FamDefnHDR hdr;
    hdr.Signature = "FDF";
    hdr.Version = 1;
    hdr.SetupFileCount = SetupFileNames;
    hdr.SharedFileCount = 14 - SetupFileNames;
    hdr.SetupCount = 0;
    hdr.DefaultSetup = 0;
    hdr.FileLength = 0;
    long long pos = 1;
    putBytes(FdfFileNo, pos, encodeFamDefnHDR(hdr));
    pos += FamDefnHdrLen;

    for (int slot = 1; slot <= 14; ++slot) {
        FamDefnFileREC e;
        e.Key = padTo(FileKeys[slot], 8);
        e.Kind = padTo(FileKinds[slot], 1);
        e.FileName = padTo(FileNames[slot], SlotNameLen);
        putBytes(FdfFileNo, pos, encodeFamDefnFileREC(e));
        pos += FamDefnFileLen;
    }

    for (int i = 0; i < FAMSetup.ListCount(); ++i) {
        const int slot = static_cast<int>(FAMSetup.ItemData(i));
        if (!validSlot(slot)) continue;
        hdr.SetupCount += 1;
        if (slot == FamDefnHeader.DefaultSetup) hdr.DefaultSetup = hdr.SetupCount;
        std::string block = encodeFamSetup(SetupRecs[slot]);
        for (int k = 1; k <= SetupFileNames; ++k) {
            const size_t at = static_cast<size_t>(4 * (slot - 1) + k);
            block += padTo(at < SetupFiles.size() ? SetupFiles[at] : std::string(), SlotNameLen);
        }
        putBytes(FdfFileNo, pos, block);
        pos += static_cast<long long>(block.size());
    }
    if (hdr.DefaultSetup == 0) hdr.DefaultSetup = 1;
    hdr.FileLength = static_cast<int>(pos - 1);
    putBytes(FdfFileNo, 1, encodeFamDefnHDR(hdr));
}

void frmQRKWFFDF::cmdSAVE_Click() {
    ReadSetupForm();
    SetProgram("QRKFILE");
    OpenFdfFile("NEW");
    if (RetCode != -1) return;
    try {
        writeFdf();
    } catch (const RunError& e) {
        // The definition file on disk stays as it was.
        MsgValues.FileName = fixed(fdfFileName(), 100);
        discardFdfFile();
        ShowErrMsg("XXXXM030", e.Number, StepSetups);
        RetCode = 0;
        CloseFamilyFile();
        return;
    }
    commitFdfFile();
    if (RetCode != -1) return;

    const std::string current = padTo(CurSetup.Name, 8);
    OpenFdfFile("INITQ");
    if (RetCode == -1) SelectSetup(current);
    // The slots are numbered anew in file order.
    DefaultSlot = FamDefnHeader.DefaultSetup;
    FillSetupCombo();
    ShowSetup();
}

void frmQRKWFFDF::cmdLOAD_Click() {
    OpenFdfFile("INIT");
    if (RetCode != -1) return;
    DefaultSlot = FamDefnHeader.DefaultSetup;
    FillSetupCombo();
    ShowSetup();
}

// ---- folders ----

void frmQRKWFFDF::CheckPath(const std::string& path) {
    const char savedDrive = curDrive();
    std::string savedFolder;
    try {
        savedFolder = curDir();
    } catch (const RunError&) {
    }
    RetCode = -1;
    std::string drive, folder;
    long colon = instr(path, ":");
    if (colon > 0) {
        drive = left(path, 1);
        folder = mid(path, colon + 1);
    } else {
        folder = path;
    }
    // The current folder of the drive checked is put back as well.
    std::string targetFolder;
    bool driveOk = true;
    if (!drive.empty()) {
        try {
            targetFolder = curDir(drive[0]);
            chDrive(drive[0]);
        } catch (const RunError&) {
            driveOk = false;
            MsgValues.Mvar = fixed(drive, 50);
            ShowMsg(DriveText);
            RetCode = 0;
        }
    }
    // A folder on a drive that is missing is not looked for on another one.
    if (driveOk && !rtrim(folder).empty()) {
        try {
            chDir(folder);
        } catch (const RunError&) {
            MsgValues.Mvar = fixed(folder, 50);
            ShowMsg(PathText);
            if (replyIsYes())
                MakePath(folder);
            else
                RetCode = 0;
        }
    }
    try {
        if (!targetFolder.empty()) chDir(targetFolder);
        chDrive(savedDrive);
        if (!savedFolder.empty()) chDir(savedFolder);
    } catch (const RunError&) {
    }
    if (RetCode != -1) {
        ReplyKey = 27;
        LastReply = chr(27);
    }
}

void frmQRKWFFDF::MakePath(const std::string& folder) {
    RetCode = -1;
    std::string f = rtrim(folder);
    // Every level, the first one of a relative folder too, and the whole folder last.
    std::vector<std::string> levels;
    for (size_t i = 1; i < f.size(); ++i)
        if (f[i] == '\\') levels.push_back(f.substr(0, i));
    if (!f.empty() && f.back() != '\\') levels.push_back(f);
    for (const std::string& level : levels) {
        if (folderExists(level)) continue;
        try {
            mkDir(level);
        } catch (const RunError& e) {
            MsgValues.Mvar = fixed(level, 50);
            ShowErrMsg("XXXXM151", e.Number, 0);
            RetCode = 0;
            return;
        }
    }
    // A folder that is still not there was not made, whatever the levels said.
    std::string whole = f;
    if (whole.size() > 1 && whole.back() == '\\') whole.pop_back();
    if (!whole.empty() && !folderExists(whole)) {
        MsgValues.Mvar = fixed(f, 50);
        ShowErrMsg("XXXXM151", 76, 0);
        RetCode = 0;
    }
}

void frmQRKWFFDF::cmdBROWSE_Click(int Index) {
    const std::string before = txtPATH[Index].Text();
    folderOf(Index) = before;
    CheckPath(before);
    if (RetCode != -1) return;
    LOCATE(PathKinds[Index], "PATH");
    std::string text = before;
    if (RetCode == -1) {
        text = folderOf(Index);
        if (text.size() > 3) text += '\\';
        // The setup keeps 25 characters of the folder after its drive.
        std::string drive, folder;
        SplitDrivePath(text, drive, folder);
        if (static_cast<int>(folder.size()) > FolderFieldLen) {
            MsgValues.FileName = fixed(text, 100);
            MsgValues.Nvar1 = FolderFieldLen;
            ShowMsg("XXXXM140");
            folderOf(Index) = before;
            return;
        }
    }
    txtPATH[Index].setText(ucase(text));
}

// ---- the family file ----

void frmQRKWFFDF::cmdINIT_Click() {
    ReadSetupForm();
    for (int k = 0; k < 4; ++k) {
        CheckPath(folderOf(k));
        if (RetCode != -1) return;
    }
    // Two files of the setup under one name: creating the second would replace the first.
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b)
            if (pathKey(setupFilePath(a)) == pathKey(setupFilePath(b))) {
                MsgValues.FileName = fixed(setupFilePath(a), 100);
                ShowMsg("XXXXM152");
                return;
            }
    OpenFamilyFile("INIT");
    FamilyValid = RetCode;
    closeFrames();
    cmdSTATS_Click();
}

void frmQRKWFFDF::ShowFileStats() {
    OpenFamilyFile("READ");
    FamilyValid = RetCode;
    if (SysState.FamilyOpen) {
        const std::string values[] = {
            numText(unsigned16(NameHeader.Flags)),
            DateMonthText(NameHeader.UpdateMD, NameHeader.UpdateYear, 0),
            numText(RecNoToLong(NameHeader.Highest)),
            numText(unsigned16(AddrHeader.Flags)),
            DateMonthText(AddrHeader.UpdateMD, AddrHeader.UpdateYear, 0),
            numText(RecNoToLong(AddrHeader.Highest)),
            numText(unsigned16(AddrHeader.FreeCount)),
            numText(unsigned16(MiscHeader.Flags)),
            DateMonthText(MiscHeader.UpdateMD, MiscHeader.UpdateYear, 0),
            numText(RecNoToLong(MiscHeader.Highest)),
            numText(RecNoToLong(MiscHeader.FreeCount)),
            DateMonthText(NameHeader.ChangeMD, NameHeader.ChangeYear, 0),
            numText(unsigned16(NameHeader.OwnChanged)),
            numText(unsigned16(NameHeader.AnyChanged)),
        };
        for (int i = 0; i < 14; ++i)
            txtSTAT[i].setText(values[i]);
    } else {
        txtSTAT.forEach([](TextBox& t) { t.setText(""); });
    }
    CloseFamilyFile();
}

void frmQRKWFFDF::closeFrames() {
    frameFiles.forEach([](Frame& f) { f.setVisible(false); });
    frameSTATS.setVisible(false);
}

void frmQRKWFFDF::openFrame(Frame& frame, int height) {
    frame.Move(FrameLeft, FrameTop);
    frame.setVisible(true);
    setHeight(height);
}

void frmQRKWFFDF::cmdSTATS_Click() {
    if (frameSTATS.Visible()) {
        frameSTATS.setVisible(false);
        setHeight(HeightClosed);
        return;
    }
    ReadSetupForm();
    frameFiles.forEach([](Frame& f) { f.setVisible(false); });
    frameSTATS.Move(FrameLeft, FrameTop);
    ShowFileStats();
    openFrame(frameSTATS, HeightStats);
}

void frmQRKWFFDF::cmdFILES_Click(int Index) {
    const bool wasOpen = frameFiles[Index].Visible();
    closeFrames();
    if (wasOpen) {
        setHeight(HeightClosed);
        return;
    }
    openFrame(frameFiles[Index], Index < 2 ? HeightFiles : HeightTransfer);
}

void frmQRKWFFDF::cmdRESET_Click() {
    OpenFamilyFile("WRITE");
    FamilyValid = RetCode;
    if (SysState.FamilyOpen) {
        ShowMsg(ResetText);
        if (replyIsYes()) {
            MsgValues.FileName = fixed(setupFilePath(1), 100);
            // Every record's marks and the header's counts are cleared in one change.
            beginFamilyRun();
            try {
                for (int id = 1; id <= NameHeader.Highest; ++id) {
                    const long long at = static_cast<long long>(id) * NameRecLen + 1;
                    NameREC rec = decodeNameREC(getBytes(NameFileNo, at, NameRecLen));
                    const int status = asc(rec.Status);
                    if (status & (StatusAttachChanged | StatusOwnChanged)) {
                        rec.Status = chr(status & 0x9F);
                        NameHeader.Flags |= ChangedBit;
                        FileChanged = -1;
                        putBytes(NameFileNo, at, encodeNameREC(rec));
                    }
                }
                const DayStamp today = stampNow();
                NameHeader.ChangeYear = today.Year;
                NameHeader.ChangeMD = today.MonthDay;
                NameHeader.OwnChanged = 0;
                NameHeader.AnyChanged = 0;
                NameHeader.Flags = (NameHeader.Flags & 0xFF) | ChangedBit;
                FileChanged = -1;
                endFamilyChange(true);
            } catch (const RunError& e) {
                endFamilyChange(false);
                ShowErrMsg("XXXXM030", e.Number, StepReset);
            }
        }
    }
    CloseFamilyFile();
    ShowFileStats();
}

void frmQRKWFFDF::cmdPRINT_Click() {
    ShowMsg(ReportText);
    if (ReplyKey == 27) return;
    ReadSetupForm();
    if (LastReply == "2") {
        ProgramCode = "LIST";
        ReportCode = "FSUM";
        callProgramEntry("LIST", "INIT");
    } else {
        ProgramCode = "FILE";
        ReportCode = "FILE";
        callProgramEntry("FILE", "INIT");
    }
}

// ---- typing ----

void frmQRKWFFDF::upperKeyPress(int& KeyAscii) {
    if (KeyAscii > 0 && KeyAscii < 256)
        KeyAscii = static_cast<unsigned char>(ucaseChar(static_cast<char>(KeyAscii)));
}

void frmQRKWFFDF::selectText(TextBox& t) {
    t.setSelStart(0);
    t.setSelLength(static_cast<int>(rtrim(t.Text()).size()));
}

} // namespace forms
} // namespace kv
