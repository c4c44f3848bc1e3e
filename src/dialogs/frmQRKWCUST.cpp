// The parameters form's design, its copy of the configuration, and the load and save of
// configuration files (written beside the old file and renamed over it).
#include "dialogs/frmQRKWCUST.h"

#include "base/config.h"
#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/program.h"
#include "base/tables.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWCUST> frmQRKWCUST;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmCUST";
constexpr size_t OwnerLineMax = 255;
const char* const DateFormats[] = {"MM-DD-YYYY", "DD.MM.YYYY", "YYYY.MM.DD", "INVALID"};

// The copy's field behind Data(k) and its width.
std::string& fieldOf(ConfigRec& c, int k, size_t& width) {
    switch (k) {
    case 1:
        width = 8;
        return c.Name;
    case 2:
        width = 8;
        return c.FilesName;
    case 3:
        width = 8;
        return c.PrintName;
    case 4:
        width = 3;
        return c.TdfPrefix;
    case 5:
        width = 3;
        return c.MdfPrefix;
    default:
        width = 3;
        return c.RdfPrefix;
    }
}

// A plain file name: letters, digits, "_" and "-" only.
bool plainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
               ch == '_' || ch == '-';
    });
}

void applyDefaults(ConfigRec& c, std::vector<std::string>& owners) {
    c.Colours = std::string(12, '\0');
    c.EditWord = fixed("EDIT", 8);
    c.FilesName = fixed("QRKFILES", 8);
    c.PrintName = fixed("QRKPRINT", 8);
    c.OptionChar = "Y";
    c.DateDigit = "0";
    c.TdfPrefix = c.SparePrefix = c.MdfPrefix = c.RdfPrefix = "QRK";
    c.ParamA = 63;
    c.ParamB = 1;
    owners.assign(6, std::string(32, ' '));
}

} // namespace

frmQRKWCUST::frmQRKWCUST() : Form("frmQRKWCUST") {
    setCaption("QRKWPARM - QRK Customization");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(7785, 5310);

    frameCONFIG.setCaption("Configuration Parameters");
    frameCONFIG.Move(200, 120, 7380, 5040);
    frameCONFIG.setVisible(false);
    const char* const names[] = {"CONFIG File:",    "FileDEF File:",     "Print DEF File:",
                                 "Table DEF File:", "Message DEF File:", "Report DEF File:"};
    const char* const tails[] = {".CFG", ".FDF", ".PDF", "TABLE.TDF", "MSGS.MDF", "RPTS.RDF"};
    for (int k = 1; k <= 6; ++k) {
        const int top = 300 + (k - 1) * 360;
        Label& l = lblData[k - 1];
        l.setContainer(&frameCONFIG);
        l.setCaption(names[k - 1]);
        l.Move(120, top + 30, 1740, 255);
        Data[k].setContainer(&frameCONFIG);
        Data[k].Move(1920, top, k <= 3 ? 1200 : 600, 300);
        Label& t = lblData[6 + k - 1];
        t.setContainer(&frameCONFIG);
        t.setCaption(tails[k - 1]);
        t.Move(k <= 3 ? 3180 : 2580, top + 30, 1200, 255);
    }
    lblDate.setContainer(&frameCONFIG);
    lblDate.setCaption("Date Format");
    lblDate.Move(4800, 300, 1500, 255);
    lbDateFMT.setContainer(&frameCONFIG);
    lbDateFMT.Move(4800, 600, 1800, 1100);
    lblOwner.setContainer(&frameCONFIG);
    lblOwner.setCaption("Your Name and Address");
    lblOwner.Move(120, 2520, 3000, 255);
    for (int k = 1; k <= 5; ++k) {
        const int top = 2820 + (k - 1) * 360;
        lblAL[k].setContainer(&frameCONFIG);
        lblAL[k].setCaption("[.AL" + numText(k) + "]");
        lblAL[k].Move(120, top + 30, 720, 255);
        Data1[k].setContainer(&frameCONFIG);
        Data1[k].Move(900, top, 6300, 300);
    }
    cmdLOAD.setContainer(&frameCONFIG);
    cmdLOAD.setCaption("LOAD");
    cmdLOAD.Move(4800, 1800, 1100, 360);
    cmdSAVE.setContainer(&frameCONFIG);
    cmdSAVE.setCaption("SAVE");
    cmdSAVE.Move(6000, 1800, 1100, 360);
    cmdRETURN.setContainer(&frameCONFIG);
    cmdRETURN.setCaption("RETURN");
    cmdRETURN.Move(4800, 2220, 2300, 360);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    onQueryUnload = [this](int& c, int m) { Form_QueryUnload(c, m); };
    Data.onChange = [this](int i) { Data_Change(i); };
    Data1.onChange = [this](int i) { Data1_Change(i); };
    lbDateFMT.onClick = [this] { lbDateFMT_Click(); };
    cmdLOAD.onClick = [this] { cmdLOAD_Click(); };
    cmdSAVE.onClick = [this] { cmdSAVE_Click(); };
    cmdRETURN.onClick = [this] { cmdRETURN_Click(); };
}

void frmQRKWCUST::Form_Load() {
    placeBelowMain(*this, Section, 1075);
    SetProgram("QRKCUST");
    {
        FillGuard f(filling_);
        for (const char* d : DateFormats)
            lbDateFMT.AddItem(d);
    }
    if (CustomizeKind == "PARMS") {
        frameCONFIG.setVisible(true);
        CopyGlobalConfig();
        ShowGlobalConfig();
    }
    cmdRETURN.setCaption("RETURN");
}

void frmQRKWCUST::Form_Unload(int& Cancel) {
    (void)Cancel;
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
}

void frmQRKWCUST::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The close box drops edits only when the user agrees.
    if (UnloadMode == vbFormControlMenu && !mayDropEdits()) Cancel = 1;
}

void frmQRKWCUST::CopyGlobalConfig() {
    ConfigCopy = Config;
    OwnerLinesCopy.assign(6, "");
    for (int k = 1; k <= 5 && k < static_cast<int>(OwnerLines.size()); ++k)
        OwnerLinesCopy[static_cast<size_t>(k)] = OwnerLines[static_cast<size_t>(k)];
}

void frmQRKWCUST::showFields(const ConfigRec& c, const std::vector<std::string>& owners) {
    ConfigRec shown = c;
    const std::vector<std::string> lines = owners;
    for (int k = 1; k <= 6; ++k) {
        size_t w = 0;
        Data[k].setText(fieldOf(shown, k, w));
    }
    for (int k = 1; k <= 5; ++k)
        Data1[k].setText(k < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(k)] : "");
    const char d = shown.DateDigit.empty() ? ' ' : shown.DateDigit[0];
    lbDateFMT.setListIndex(d >= '0' && d <= '2' ? d - '0' : 3);
    // The boxes' change handling made the copy what they show; the date digit too.
    ConfigCopy.DateDigit = shown.DateDigit;
}

void frmQRKWCUST::ShowGlobalConfig() {
    std::vector<std::string> owners(6);
    for (int k = 1; k <= 5 && k < static_cast<int>(OwnerLines.size()); ++k)
        owners[static_cast<size_t>(k)] = OwnerLines[static_cast<size_t>(k)];
    showFields(Config, owners);
    ConfigCopy.Name = Config.Name;
    ConfigDiffers = 0;
    cmdRETURN.setCaption("RETURN");
}

void frmQRKWCUST::ShowConfigCopy() {
    const ConfigRec c = ConfigCopy;
    const std::vector<std::string> owners = OwnerLinesCopy;
    showFields(c, owners);
    ConfigCopy = c;
    OwnerLinesCopy = owners;
    CompareConfig();
}

void frmQRKWCUST::CompareConfig() {
    const ConfigRec& a = ConfigCopy;
    bool differs = a.FilesName != Config.FilesName || a.PrintName != Config.PrintName ||
                   a.TdfPrefix != Config.TdfPrefix || a.MdfPrefix != Config.MdfPrefix ||
                   a.RdfPrefix != Config.RdfPrefix || a.DateDigit != Config.DateDigit;
    for (int k = 1; k <= 5 && !differs; ++k) {
        const std::string mine = trim(OwnerLinesCopy[static_cast<size_t>(k)]);
        const std::string theirs =
            k < static_cast<int>(OwnerLines.size()) ? trim(OwnerLines[static_cast<size_t>(k)]) : "";
        differs = mine != theirs;
    }
    ConfigDiffers = differs ? -1 : 0;
    cmdRETURN.setCaption(differs ? "RESTORE" : "RETURN");
}

void frmQRKWCUST::Data_Change(int Index) {
    size_t w = 0;
    std::string& field = fieldOf(ConfigCopy, Index, w);
    field = padTo(Data[Index].Text(), w);
    cmdRETURN.setCaption("RESTORE");
}

void frmQRKWCUST::Data1_Change(int Index) {
    OwnerLinesCopy[static_cast<size_t>(Index)] = Data1[Index].Text();
    cmdRETURN.setCaption("RESTORE");
}

void frmQRKWCUST::lbDateFMT_Click() {
    if (filling_) return;
    const int i = lbDateFMT.ListIndex();
    ConfigCopy.DateDigit = i >= 0 && i <= 2 ? numText(i) : "3";
    if (ConfigCopy.DateDigit != Config.DateDigit) cmdRETURN.setCaption("RESTORE");
}

bool frmQRKWCUST::LoadConfigCopy(const std::string& name) {
    ConfigRec read = ConfigCopy;
    std::vector<std::string> owners = OwnerLinesCopy;
    const std::string path = name + ".CFG";
    bool found = plainName(name);
    try {
        if (!found || !fileExists(path)) throw RunError(ErrFileNotFound);
        const int fn = freeFile();
        openFile(path, OpenMode::Binary, fn, Access::Read);
        read = decodeConfigRec(getBytesExact(fn, 1, ConfigRecLen));
        if (read.Name != fixed("QRKCONFG", 8) || read.Version != 1) {
            // Not a configuration file: refused, the copy kept.
            closeAll();
            MsgValues.Mvar = fixed("configuration", 50);
            MsgValues.FileName = fixed(path, 100);
            ShowMsg("XXXXM033");
            return false;
        }
        read.Name = fixed(name, 8);
        if (read.EditWord.empty() || read.EditWord[0] == '\0') {
            applyDefaults(read, owners);
            read.Name = fixed("INVALID", 8);
        } else {
            for (int k = 1; k <= 5; ++k) {
                const int n = getU8(getBytesExact(fn, 0, 1), 0);
                // A line of length 0 is an empty line, not the line loaded before.
                owners[static_cast<size_t>(k)] =
                    n > 0 ? getBytesExact(fn, 0, static_cast<size_t>(n)) : std::string();
            }
        }
    } catch (const RunError&) {
        applyDefaults(read, owners);
        read.Name = fixed("NOTFOUND", 8);
    }
    closeAll();
    if (read.ParamA == 0) {
        read.ParamA = 63;
        read.ParamB = 1;
    }
    ConfigCopy = read;
    OwnerLinesCopy = owners;
    CompareConfig();
    return true;
}

bool frmQRKWCUST::SaveConfig() {
    ConfigRec c = ConfigCopy;
    if (c.DateDigit.empty() || c.DateDigit[0] < '0' || c.DateDigit[0] > '3') c.DateDigit = "0";
    std::string name = trim(c.Name);
    if (name == "INVALID" || name == "NOTFOUND") name = "QRKCONFG";
    if (!plainName(name)) {
        MsgValues.Mvar = fixed(name, 50);
        ShowMsg("CUSTM004");
        return false;
    }
    MsgValues.Mvar = fixed(c.Name, 50);
    for (;;) {
        LastReply.clear();
        ReplyKey = 0;
        ShowMsg("CUSTM001");
        if (ReplyKey == 27 || LastReply == answerKey(2)) return false;
        if (LastReply == answerKey(1)) break;
        MsgPause(0);
    }
    ClearMsg();
    // Lines too long for their length byte are cut, and the user told so.
    bool cut = false;
    for (int k = 1; k <= 5; ++k) {
        std::string& line = OwnerLinesCopy[static_cast<size_t>(k)];
        if (line.size() > OwnerLineMax) {
            line.resize(OwnerLineMax);
            cut = true;
        }
    }
    if (cut) ShowMsg("CUSTM003");
    c.Name = fixed("QRKCONFG", 8);
    c.Version = 1;
    std::string bytes = encodeConfigRec(c);
    for (int k = 1; k <= 5; ++k) {
        const std::string& line = OwnerLinesCopy[static_cast<size_t>(k)];
        bytes += static_cast<char>(line.size());
        bytes += line;
    }
    const std::string path = name + ".CFG", temp = name + ".CF$";
    try {
        if (fileExists(temp)) killFile(temp);
        const int fn = freeFile();
        openFile(temp, OpenMode::Binary, fn, Access::ReadWrite);
        putBytes(fn, 1, bytes);
        closeFile(fn);
        replaceFile(temp, path);
    } catch (const RunError& e) {
        closeAll();
        try {
            if (fileExists(temp)) killFile(temp);
        } catch (const RunError&) {
        }
        MsgValues.FileName = fixed(path, 100);
        ShowErrMsg("XXXXM030", e.Number, 0);
        return false;
    }
    return true;
}

bool frmQRKWCUST::mayDropEdits() {
    if (cmdRETURN.Caption() != "RESTORE") return true;
    CompareConfig();
    if (ConfigDiffers == 0) return true;
    LastReply.clear();
    ReplyKey = 0;
    ShowMsg("CUSTM002");
    return LastReply == answerKey(1);
}

void frmQRKWCUST::cmdLOAD_Click() {
    const std::string name = trim(ConfigCopy.Name);
    if (!plainName(name)) {
        MsgValues.Mvar = fixed(name, 50);
        ShowMsg("CUSTM004");
        return;
    }
    if (LoadConfigCopy(name)) ShowConfigCopy();
}

void frmQRKWCUST::cmdSAVE_Click() {
    if (SaveConfig()) {
        cmdRETURN.setCaption("RETURN");
    } else {
        // Nothing was written: the edits are still unsaved.
        CompareConfig();
    }
}

void frmQRKWCUST::cmdRETURN_Click() {
    if (cmdRETURN.Caption() == "RESTORE") {
        ShowGlobalConfig();
        return;
    }
    if (Form* m = mainWindow())
        if (m->Visible() && m->Enabled()) m->SetFocus();
    kv::frmQRKWCUST.Unload();
}

} // namespace forms
} // namespace kv
