// The file locator's design, its presets by kind and mode, and the stores of OK. A choice
// that would be stored as something else is refused with a message and the dialog stays
// open: a setup folder longer than its field, a name longer than its slot, and a family or
// printer definition file picked outside the folder it is opened from.
#include "dialogs/frmQRKWFile.h"

#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/forms/runtime.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/setupstore.h"

namespace kv {

FormRef<forms::frmQRKWFile> frmQRKWFile;

void LOCATE(const std::string& xType, const std::string& OPT) {
    frmQRKWFile->LOCATE(xType, OPT);
}

std::function<std::string&()> ReportFileName;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmFILE";
constexpr size_t SetupFolderLen = 25;
constexpr size_t SlotNameLen = 12, ReportNameLen = 14, DefNameLen = 8;

// The report output's file name, which the REPORT kind shows and stores.
std::string& reportFileName() {
    static std::string unwired;
    return ReportFileName ? ReportFileName() : unwired;
}

struct KindRow {
    std::string caption, folder, name, ext;
};

KindRow kindRow(const std::string& kind, int workKind) {
    static const char* const workCaption[] = {"", "Ancestor", "Descendant", "Relative"};
    if (kind == "REPORT") return {"Report File", ReportPath, reportFileName(), "TXT"};
    if (kind == "RELATIVE") {
        int k = workKind >= 1 && workKind <= 3 ? workKind : 3;
        return {std::string(workCaption[k]) + " Work File", WorkPath, FileNames[4 + k], "WRK"};
    }
    if (kind == "SELECT") return {"Select Work File", WorkPath, FileNames[10], "SEL"};
    if (kind == "NODEWORK") return {"Node Work File", WorkPath, FileNames[8], "WRK"};
    if (kind == "RELWORK") {
        // The work file of the kind chosen on the main menu; the relative file otherwise.
        int slot = RelKind >= 1 && RelKind <= 3 ? 4 + RelKind : 7;
        return {"Relationship Work File", WorkPath, FileNames[slot], "WRK"};
    }
    if (kind == "GEDCOM") return {"GEDCOM File", TransferPath, FileNames[11], "GED"};
    if (kind == "MAILMERG") return {"MailMerge File", TransferPath, FileNames[12], "CSV"};
    if (kind == "FDF") return {"Family Definition File", BaseDir, Config.FilesName, "FDF"};
    if (kind == "PDF") return {"Printer Definition File", BaseDir, Config.PrintName, "PDF"};
    if (kind == "INDEX") return {"Index File", FamilyPath, FileNames[4], "NDX"};
    if (kind == "RPTREF") return {"Report Reference File", WorkPath, FileNames[9], "REF"};
    if (kind == "FAMFPATH") return {"Family File Path", FamilyPath, "", "NAM"};
    if (kind == "WRKFPATH") return {"Work File Path", WorkPath, "", "WRK"};
    if (kind == "TRNFPATH") return {"Transfer File Path", TransferPath, "", "GED"};
    if (kind == "RPTFPATH") return {"Report File Path", ReportPath, "", "TXT"};
    return {"", "", "", ""};
}

// Which setup folder a kind stores: 'R' report, 'W' work, 'T' transfer, 0 none.
char folderOf(const std::string& kind) {
    if (kind == "REPORT") return 'R';
    if (kind == "RELATIVE" || kind == "SELECT" || kind == "NODEWORK") return 'W';
    if (kind == "GEDCOM" || kind == "MAILMERG") return 'T';
    return 0;
}

bool folderKind(const std::string& kind) {
    return kind == "FAMFPATH" || kind == "WRKFPATH" || kind == "TRNFPATH" || kind == "RPTFPATH";
}

// A folder and a name joined by one backslash (the root already ends in one).
std::string joined(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// Two folders are the same when their full paths match without regard to case.
bool sameFolder(const std::string& a, const std::string& b) {
    try {
        std::string fa = fullPath(rtrim(a)), fb = fullPath(rtrim(b));
        if (fa.size() > 3 && fa.back() == '\\') fa.pop_back();
        if (fb.size() > 3 && fb.back() == '\\') fb.pop_back();
        return ucase(fa) == ucase(fb);
    } catch (const RunError&) {
        return false;
    }
}

} // namespace

frmQRKWFile::frmQRKWFile() : Form("frmQRKWFile") {
    setCaption("QRKWFILE - Identify Path/File");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setClientSize(6375, 3480);

    Label1.setCaption("Type:");
    Label1.Move(120, 150, 600, 255);
    txtTypeFile.Move(780, 120, 4260, 285);
    txtTypeFile.setLocked(true);
    txtTypeFile.setTabStop(false);
    txtFileName.Move(120, 600, 2400, 285);
    txtFileName.setTabIndex(0);
    filFILE.Move(120, 960, 2400, 2340);
    filFILE.setTabIndex(1);
    dirPATH.Move(2640, 600, 2400, 2280);
    dirPATH.setTabIndex(2);
    drvDRIVE.Move(2640, 2985, 2400, 315);
    drvDRIVE.setTabIndex(3);
    cmdButton[0].setCaption("OK");
    cmdButton[0].Move(5160, 600, 1095, 375);
    cmdButton[0].setDefault(true);
    cmdButton[0].setTabIndex(4);
    cmdButton[1].setCaption("Cancel");
    cmdButton[1].Move(5160, 1080, 1095, 375);
    cmdButton[1].setCancel(true);
    cmdButton[1].setTabIndex(5);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cmdButton.onClick = [this](int i) { cmdButton_Click(i); };
    drvDRIVE.onChange = [this] { drvDRIVE_Change(); };
    dirPATH.onChange = [this] { dirPATH_Change(); };
    filFILE.onClick = [this] { filFILE_Click(); };
    filFILE.onDblClick = [this] { filFILE_DblClick(); };
    txtFileName.onChange = [this] { txtFileName_Change(); };
    txtFileName.onGotFocus = [this] { txtFileName_GotFocus(); };
    txtFileName.onKeyPress = [this](int& k) { txtFileName_KeyPress(k); };
    txtFileName.onDblClick = [this] { txtFileName_DblClick(); };
}

void frmQRKWFile::Form_Load() {
    setFormBit("frmQRKWFile", true);
    int defaultTop = 1440, defaultLeft = 1440;
    if (GetSettingInt(App, Section, "TOP", 0) == 0) {
        Form* m = mainWindow();
        int mTop = m ? m->Top() : 0, mLeft = m ? m->Left() : 0;
        int mWidth = m ? m->Width() : Screen.Width();
        defaultTop = mTop + 2615;
        defaultLeft = mLeft + (mWidth - Width()) / 2;
    }
    setTop(static_cast<int>(GetSettingInt(App, Section, "Top", defaultTop)));
    setLeft(static_cast<int>(GetSettingInt(App, Section, "Left", defaultLeft)));
    SavedDrive = drvDRIVE.Drive();
}

void frmQRKWFile::Form_Unload(int& Cancel) {
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    setFormBit("frmQRKWFile", false);
}

void frmQRKWFile::LOCATE(const std::string& xType, const std::string& OPT) {
    formsys::DispatchScope scope;
    RetCode = 0;
    std::string kind = rtrim(ucase(xType));
    LocateWorkKind = 0;
    if (kind == "ANCESTOR")
        LocateWorkKind = 1;
    else if (kind == "DESCENDANT")
        LocateWorkKind = 2;
    else if (kind == "RELATIVE")
        LocateWorkKind = 3;
    if (LocateWorkKind) kind = "RELATIVE";
    LocateKind = kind;
    LocateMode = rtrim(ucase(OPT));

    KindRow row = kindRow(LocateKind, LocateWorkKind);
    txtTypeFile.setText(row.caption);
    LocateExt = row.ext;

    // Presets that cannot be made (a missing drive or folder) leave the lists where they are.
    presetFolder(row.folder);
    std::string name = rtrim(row.name);
    if (long dot = instr(name, "."); dot > 0) name = left(name, dot - 1);
    txtFileName.setText(name + "." + LocateExt);
    try {
        filFILE.setPattern("*." + LocateExt);
    } catch (const RunError&) {
    }

    const bool path = LocateMode == "PATH", file = LocateMode == "FILE";
    drvDRIVE.setEnabled(!file);
    dirPATH.setEnabled(!file);
    filFILE.setEnabled(!path);
    txtFileName.setEnabled(!path);

    ReplyKey = 27;
    LastReply = chr(27);
    Show(1);
    if (kv::frmQRKWFile.get() == this) Unload();
}

void frmQRKWFile::presetFolder(const std::string& folder) {
    std::string f = rtrim(folder);
    long p = instr(f, ":");
    if (p > 0) {
        SavedDrive = drvDRIVE.Drive();
        std::string drive = left(f, p - 1);
        if (drive != " " && drive != std::string(1, '\0') && !drive.empty()) {
            try {
                drvDRIVE.setDrive(drive);
            } catch (const RunError&) {
            }
        } else {
            f = mid(f, p + 1);
        }
    }
    try {
        dirPATH.setPath(f);
    } catch (const RunError&) {
    }
}

void frmQRKWFile::drvDRIVE_Change() {
    try {
        dirPATH.setPath(drvDRIVE.Drive());
    } catch (const RunError&) {
        // A drive that cannot be read: back to the one before, without a message.
        try {
            drvDRIVE.setDrive(SavedDrive);
        } catch (const RunError&) {
        }
    }
    SavedDrive = drvDRIVE.Drive();
}

void frmQRKWFile::dirPATH_Change() {
    try {
        filFILE.setPath(dirPATH.Path());
    } catch (const RunError&) {
        filFILE.reload();
    }
}

void frmQRKWFile::filFILE_Click() {
    if (filFILE.ListIndex() >= 0) txtFileName.setText(filFILE.FileName());
}

void frmQRKWFile::filFILE_DblClick() {
    if (filFILE.ListIndex() >= 0) cmdButton_Click(0);
}

void frmQRKWFile::txtFileName_Change() {
    const std::string& t = txtFileName.Text();
    if (ownExtension_ || instr(t, ".") > 0) return;
    // A deleted dot comes back at once with the kind's extension; the caret stays put.
    int caret = txtFileName.SelStart();
    txtFileName.setText(rtrim(t) + "." + LocateExt);
    txtFileName.setSelStart(std::min(caret, static_cast<int>(txtFileName.Text().size())));
}

void frmQRKWFile::txtFileName_GotFocus() {
    txtFileName.setSelStart(0);
    txtFileName.setSelLength(static_cast<int>(txtFileName.Text().size()));
}

void frmQRKWFile::txtFileName_KeyPress(int& KeyAscii) {
    if (KeyAscii > 0 && KeyAscii < 256)
        KeyAscii = static_cast<unsigned char>(ucaseChar(static_cast<char>(KeyAscii)));
    // A name typed with its own extension: the "." typed in front of the extension that the
    // box appended replaces it, so that "DUPS.GED" does not become "DUPS.GED.GED".
    if (KeyAscii == '.' && txtFileName.SelLength() == 0) {
        const std::string& t = txtFileName.Text();
        const size_t caret = static_cast<size_t>(std::max(txtFileName.SelStart(), 0));
        if (caret < t.size() && t.substr(caret) == "." + LocateExt) {
            ownExtension_ = true;
            txtFileName.setText(t.substr(0, caret));
            txtFileName.setSelStart(static_cast<int>(caret));
            ownExtension_ = false;
        }
    }
}

void frmQRKWFile::txtFileName_DblClick() {
    const std::string own = "*." + LocateExt;
    try {
        filFILE.setPattern(filFILE.Pattern() == own ? "*.*" : own);
    } catch (const RunError&) {
    }
}

void frmQRKWFile::cmdButton_Click(int Index) {
    if (Index == 0) {
        okay();
        return;
    }
    RetCode = 0;
    ReplyKey = 27;
    LastReply = chr(27);
    Unload();
}

void frmQRKWFile::refuse(const std::string& code) {
    ShowMsg(code);
    RetCode = 0;
    ReplyKey = 27;
    LastReply = chr(27);
}

void frmQRKWFile::okay() {
    const std::string folder = dirPATH.Path();
    const std::string name = rtrim(txtFileName.Text());
    const std::string full = LocateMode == "PATH" ? folder : joined(folder, name);
    MsgValues.FileName = fixed(full, 100);

    // Everything is checked before anything is stored.
    const char setupFolder = folderOf(LocateKind);
    std::string folderText;
    if (setupFolder) {
        folderText = rtrim(mid(folder, 3));
        if (folderText.empty() || folderText.back() != '\\') folderText += '\\';
        if (folderText.size() > SetupFolderLen) {
            MsgValues.FileName = fixed(folder, 100);
            MsgValues.Nvar1 = static_cast<int32_t>(SetupFolderLen);
            refuse("XXXXM140");
            return;
        }
    }
    size_t nameLen = 0;
    std::string stored = name;
    if (LocateKind == "FDF" || LocateKind == "PDF") {
        if (long dot = instr(name, "."); dot > 0) stored = left(name, dot - 1);
        nameLen = DefNameLen;
        // The family definition file opens in the current folder, the printer definition
        // file in the start folder: a file chosen elsewhere would not be the one opened.
        const std::string home = LocateKind == "FDF" ? curDir() : BaseDir;
        if (!sameFolder(folder, home)) {
            MsgValues.Mvar =
                fixed(LocateKind == "FDF" ? "family definition" : "printer definition", 50);
            MsgValues.FileName = fixed(home, 100);
            refuse("XXXXM141");
            return;
        }
    } else if (LocateKind == "REPORT") {
        nameLen = ReportNameLen;
    } else if (LocateKind == "RELATIVE" || LocateKind == "SELECT" || LocateKind == "NODEWORK" ||
               LocateKind == "MAILMERG" || LocateKind == "INDEX") {
        nameLen = SlotNameLen;
    }
    // A GEDCOM file comes from other programs: its name is kept whole, whatever its length.
    if (nameLen && stored.size() > nameLen) {
        MsgValues.FileName = fixed(stored, 100);
        MsgValues.Nvar1 = static_cast<int32_t>(nameLen);
        refuse("XXXXM142");
        return;
    }

    RetCode = -1;
    if (LocateKind == "REPORT") {
        reportFileName() = padTo(stored, ReportNameLen);
    } else if (LocateKind == "RELATIVE") {
        FileNames[4 + LocateWorkKind] = padTo(stored, SlotNameLen);
    } else if (LocateKind == "SELECT") {
        FileNames[10] = padTo(stored, SlotNameLen);
    } else if (LocateKind == "NODEWORK") {
        FileNames[8] = padTo(stored, SlotNameLen);
    } else if (LocateKind == "GEDCOM") {
        FileNames[11] = stored.size() > SlotNameLen ? stored : padTo(stored, SlotNameLen);
    } else if (LocateKind == "MAILMERG") {
        FileNames[12] = padTo(stored, SlotNameLen);
    } else if (LocateKind == "INDEX") {
        FileNames[4] = padTo(stored, SlotNameLen);
    } else if (LocateKind == "FDF") {
        Config.FilesName = padTo(stored, DefNameLen);
    } else if (LocateKind == "PDF") {
        Config.PrintName = padTo(stored, DefNameLen);
    }

    if (setupFolder) {
        // The drive list names its drive in lower case; the setup keeps the capital that
        // SelectSetup forms a folder from.
        const std::string d = drvDRIVE.Drive();
        const std::string drive = d.empty() ? " " : std::string(1, ucaseChar(d[0]));
        const std::string global = drive + ":" + folderText;
        const std::string field = padTo(folderText, SetupFolderLen);
        if (setupFolder == 'R') {
            CurSetup.ReportDrive = drive;
            CurSetup.ReportFolder = field;
            ReportPath = global;
        } else if (setupFolder == 'W') {
            CurSetup.WorkDrive = drive;
            CurSetup.WorkFolder = field;
            WorkPath = global;
        } else {
            CurSetup.TransferDrive = drive;
            CurSetup.TransferFolder = field;
            TransferPath = global;
        }
    } else if (folderKind(LocateKind)) {
        std::string global = ucase(rtrim(folder));
        if (global.size() > 3 && global.back() == '\\') global.pop_back();
        if (LocateKind == "FAMFPATH")
            FamilyPath = global;
        else if (LocateKind == "WRKFPATH")
            WorkPath = global;
        else if (LocateKind == "TRNFPATH")
            TransferPath = global;
        else
            ReportPath = global;
    }

    ReplyKey = 0;
    LastReply = chr(0);
    Unload();
}

} // namespace forms
} // namespace kv
