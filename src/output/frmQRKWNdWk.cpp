// The node work file form's design and handlers. A field is applied when it is left (or by
// OKAY while it has the focus); the form's own fills apply nothing. "Number Nodes:" shows the
// file's true number of nodes, one more than the header's NodeCount.
#include "output/frmQRKWNdWk.h"

#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWList.h"
#include "output/frmQRKWRPgm.h"
#include "output/nodebuild.h"
#include "platform/files.h"
#include "platform/forms/runtime.h"
#include "platform/forms/screen.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/nodework.h"
#include "store/recaccess.h"
#include "store/setupstore.h"
#include "store/texthelp.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWNdWk> frmQRKWNdWk;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmNDWK";
const char* const NameFont = "MS LineDraw";
constexpr int FormWidth = 6600, FormHeight = 3900;

enum Field {
    FileField = 0,
    BaseField = 1,
    BaseName = 2,
    SecondField = 3,
    SecondName = 4,
    HiGLField = 5,
    NodesField = 6,
    ColumnField = 7,
    MaxGLField = 8
};

std::string idText(int id) {
    return id > 0 ? numText(id) : "";
}

int numberOf(const std::string& text) {
    const double v = val(text);
    return v < 0 ? 0 : v > 99999 ? 99999 : static_cast<int>(v);
}

} // namespace

frmQRKWNdWk::frmQRKWNdWk() : Form("frmQRKWNdWk") {
    setCaption("QRKWNDWK - Node Work File");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setClientSize(FormWidth - 90, FormHeight - 400);

    const int rowH = 315, field = 1200;
    auto label = [&](int i, const char* caption, int left, int top, int width = 1020) {
        lblNF[i].setCaption(caption);
        lblNF[i].Move(left, top + 45, width, 255);
    };
    NFType.setStyle(vbComboDropDownList);
    NFType.Move(120, 120, 1800, rowH);
    label(0, "File:", 2100, 120, 500);
    NFValue[FileField].Move(2640, 120, 1800, rowH);
    NFValue[FileField].setMaxLength(12);
    cmdBROWSE.setCaption("Browse");
    cmdBROWSE.Move(4560, 120, 1000, rowH);

    label(1, "Base ID:", 120, 540);
    NFValue[BaseField].Move(field, 540, 800, rowH);
    NFValue[BaseField].setMaxLength(5);
    cmdLIST[0].setCaption("<");
    cmdLIST[0].Move(2040, 540, 375, rowH);
    NFValue[BaseName].Move(2520, 585, 3900, 255);
    label(2, "ID2:", 120, 900);
    NFValue[SecondField].Move(field, 900, 800, rowH);
    NFValue[SecondField].setMaxLength(5);
    cmdLIST[1].setCaption("<");
    cmdLIST[1].Move(2040, 900, 375, rowH);
    NFValue[SecondName].Move(2520, 945, 3900, 255);
    for (int i : {BaseName, SecondName}) {
        NFValue[i].setBorderStyle(0);
        NFValue[i].setEnabled(false);
        NFValue[i].setTabStop(false);
        NFValue[i].setFontName(NameFont);
        NFValue[i].setFontSize(8.25);
    }

    label(3, "Align:", 120, 1320);
    cboAlign.setStyle(vbComboDropDownList);
    cboAlign.Move(field, 1320, 1500, rowH);
    label(4, "Max GL:", 2880, 1320, 800);
    NFValue[MaxGLField].Move(3720, 1320, 500, rowH);
    NFValue[MaxGLField].setMaxLength(2);
    label(5, "Show Siblings:", 120, 1740, 1300);
    cboSIBLING.setStyle(vbComboDropDownList);
    cboSIBLING.Move(1500, 1740, 700, rowH);

    fraStats.setCaption("Statistics:");
    fraStats.Move(120, 2160, 6300, 720);
    auto stat = [&](int lbl, const char* caption, int box, int left, int labelW) {
        lblNF[lbl].setContainer(&fraStats);
        lblNF[lbl].setCaption(caption);
        lblNF[lbl].Move(left, 330, labelW, 255);
        NFValue[box].setContainer(&fraStats);
        NFValue[box].Move(left + labelW + 60, 285, 700, rowH);
        NFValue[box].setLocked(true);
        NFValue[box].setTabStop(false);
    };
    stat(6, "HiGL:", HiGLField, 120, 600);
    stat(7, "Number Nodes:", NodesField, 1560, 1300);
    stat(8, "Hi Column:", ColumnField, 3720, 1000);

    cmdCREATE.setCaption("Create File");
    cmdCREATE.Move(120, 3000, 1500, 420);
    cmdOKAY.setCaption("OKAY");
    cmdOKAY.Move(3660, 3000, 1200, 420);
    cmdOKAY.setDefault(true);
    cmdCANCEL.setCaption("Cancel");
    cmdCANCEL.Move(5040, 3000, 1200, 420);
    cmdCANCEL.setCancel(true);

    int tab = 0;
    for (Control* c : std::initializer_list<Control*>{
             &NFValue[FileField], &cmdBROWSE, &NFValue[BaseField], &cmdLIST[0],
             &NFValue[SecondField], &cmdLIST[1], &cboAlign, &NFValue[MaxGLField], &cboSIBLING,
             &cmdCREATE, &cmdOKAY, &cmdCANCEL, &NFType})
        c->setTabIndex(tab++);

    onLoad = [this] { Form_Load(); };
    onQueryUnload = [this](int& c, int m) { Form_QueryUnload(c, m); };
    onUnload = [this](int& c) { Form_Unload(c); };
    NFValue.onGotFocus = [this](int i) { NFValue_GotFocus(i); };
    NFValue.onLostFocus = [this](int i) { NFValue_LostFocus(i); };
    NFValue.onKeyPress = [this](int i, int& k) { NFValue_KeyPress(i, k); };
    cboAlign.onClick = [this] { cboAlign_Click(); };
    cboSIBLING.onClick = [this] { cboSIBLING_Click(); };
    cmdBROWSE.onClick = [this] { cmdBROWSE_Click(); };
    cmdLIST.onClick = [this](int i) { cmdLIST_Click(i); };
    cmdCREATE.onClick = [this] { cmdCREATE_Click(); };
    cmdOKAY.onClick = [this] { cmdOKAY_Click(); };
    cmdCANCEL.onClick = [this] { cmdCANCEL_Click(); };
}

int frmQRKWNdWk::kind() const {
    return HBoxKind >= 1 && HBoxKind <= 3 ? HBoxKind : 2;
}

void frmQRKWNdWk::Form_Load() {
    if (kv::frmQRKWRPgm.Loaded()) kv::frmQRKWRPgm->setEnabled(false);
    setFormBit("frmQRKWNdWk", true);
    const long top = GetSettingInt(App, Section, "Top", 0);
    if (top == 0) {
        int y = 2770, left = 1;
        if (kv::frmQRKWRPgm.Loaded()) {
            const Form& r = *kv::frmQRKWRPgm;
            y = r.Top() + 2770;
            left = std::max(1, r.Left() + (r.Width() - Width()) / 2);
        }
        Move(left, y);
    } else {
        Move(static_cast<int>(GetSettingInt(App, Section, "Left", 1440)), static_cast<int>(top));
    }
    {
        FillGuard f(filling_);
        for (const char* t : {"Ancestor", "Descendant", "Family Path"})
            NFType.AddItem(t);
        NFType.setListIndex(kind() - 1);
        NFType.setEnabled(false);
        cboAlign.AddItem("None");
        if (kind() == 1) {
            cboAlign.AddItem("Father");
            cboAlign.AddItem("Mother");
        } else {
            cboAlign.AddItem("First Child");
            cboAlign.AddItem("Last Child");
        }
        cboAlign.AddItem("Between");
        cboSIBLING.AddItem("Y");
        cboSIBLING.AddItem("N");
        NFValue[FileField].setText(rtrim(FileNames[8]));
    }
    LoadNodeSettings();
    ShowNodeSettings();
    LoadNodeHeader();
    EnablePathFields();
}

void frmQRKWNdWk::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    // A build in progress ends first; the close asks it to stop.
    if (building_) {
        ReplyKey = 27;
        Cancel = 1;
    }
}

void frmQRKWNdWk::Form_Unload(int& Cancel) {
    (void)Cancel;
    setFormBit("frmQRKWNdWk", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    SaveSetting(App, Section, "Align", numText(AlignIndex));
    SaveSetting(App, Section, "MaxGL", numText(MaxGen));
    SaveSetting(App, Section, "Siblings", numText(SiblingIndex));
    if (kv::frmQRKWRPgm.Loaded()) {
        kv::frmQRKWRPgm->setEnabled(true);
        if (kv::frmQRKWRPgm->Visible()) kv::frmQRKWRPgm->SetFocus();
    }
}

// ---- the procedures ---------------------------------------------------------------------

void frmQRKWNdWk::LoadNodeSettings() {
    AlignIndex = std::clamp(static_cast<int>(GetSettingInt(App, Section, "Align", 0)), 0, 3);
    MaxGen = std::clamp(static_cast<int>(GetSettingInt(App, Section, "MaxGL", 99)), 0, 99);
    SiblingIndex = std::clamp(static_cast<int>(GetSettingInt(App, Section, "Siblings", 0)), 0, 1);
}

void frmQRKWNdWk::ShowNodeSettings() {
    FillGuard f(filling_);
    cboAlign.setListIndex(AlignIndex);
    NFValue[MaxGLField].setText(numText(MaxGen));
    cboSIBLING.setListIndex(SiblingIndex);
}

void frmQRKWNdWk::LoadNodeHeader() {
    if (LoadedName.empty()) {
        LoadedName = rtrim(FileNames[8]);
        setField(FileField, LoadedName);
    }
    FileNames[8] = fixed(rtrim(NFValue[FileField].Text()), 12);
    OpenNodeWork("READQ");
    if (RetCode != -1) {
        FileNames[8] = fixed(LoadedName, 12);
    } else {
        LoadedName = rtrim(FileNames[8]);
        LayoutState = nodeLayout(NodeHeader);
        if (LayoutState != 0 && nodeFileFitsKind(NodeHeader.Flags, kind())) {
            if (kind() == 3) {
                FormBaseId = NodeHeader.BaseId;
                FormSecondId = NodeHeader.SecondId;
            } else {
                FormBaseId = NodeHeader.TopPerson;
            }
            ShowNodeNames(0, 0);
            const int s = LayoutState > 5 ? LayoutState - 4 : LayoutState;
            AlignIndex = s == 2 ? 1 : s == 3 ? 3 : s == 4 ? 2 : 0;
            MaxGen = std::clamp(NodeHeader.LastGen, 0, 99);
            ShowNodeSettings();
            ShowNodeStats();
        }
    }
    CloseFamilyFile();
    ChangeBits = 0;
}

void frmQRKWNdWk::ShowNodeNames(int id, int index) {
    const NodeHDR h = NodeHeader;
    if (id == 0 && h.BaseId == 0 && h.SecondId == 0 && h.TopPerson == 0) return;
    const bool wasOpen = SysState.FamilyOpen;
    if (!wasOpen) {
        OpenFamilyFile("READ");
        if (RetCode != -1) return;
    }
    auto nameOf = [](int person) {
        if (person < 1 || person > NameHeader.Highest) return std::string();
        GetNameRec(person);
        return RetCode == -1 ? rtrim(FormatName(1)) : std::string();
    };
    if (id != 0) {
        setField(index + 1, nameOf(id));
    } else {
        ClearNodeNames();
        setField(BaseField, idText(h.BaseId));
        setField(BaseName, nameOf(h.BaseId));
        if (h.TopPerson != 0) {
            setField(BaseField, idText(h.TopPerson));
            setField(BaseName, nameOf(h.TopPerson));
        }
        setField(SecondField, idText(h.SecondId));
        setField(SecondName, nameOf(h.SecondId));
    }
    if (!wasOpen) CloseFamilyFile();
}

void frmQRKWNdWk::ShowNodeStats() {
    // A file whose nodes are not all written yet has nothing to count.
    if (NodeHeader.State != 0) {
        ClearNodeStats();
        Refresh();
        return;
    }
    FillGuard f(filling_);
    NFValue[HiGLField].setText(numText(NodeHeader.HighGen));
    NFValue[NodesField].setText(numText(nodeTotal(NodeHeader)));
    NFValue[ColumnField].setText(numText((NodeHeader.HighPos + 1) / 2));
    Refresh();
}

void frmQRKWNdWk::ClearNodeNames() {
    for (int i = BaseField; i <= SecondName; ++i)
        setField(i, "");
}

void frmQRKWNdWk::ClearNodeStats() {
    for (int i = HiGLField; i <= ColumnField; ++i)
        setField(i, "");
}

void frmQRKWNdWk::EnablePathFields() {
    const bool path = kind() == 3;
    for (Control* c : std::initializer_list<Control*>{&lblNF[2], &NFValue[SecondField], &cmdLIST[1],
                                                      &lblNF[5], &cboSIBLING})
        c->setEnabled(path);
}

void frmQRKWNdWk::setField(int index, const std::string& text) {
    FillGuard f(filling_);
    NFValue[index].setText(text);
}

// ---- fields -----------------------------------------------------------------------------

void frmQRKWNdWk::NFValue_GotFocus(int Index) {
    EntryValue = NFValue[Index].Text();
    FocusField = Index + 1;
    // Enter in a field applies it (KeyPress) instead of pressing OKAY.
    cmdOKAY.setDefault(false);
    NFValue[Index].setSelStart(0);
    NFValue[Index].setSelLength(static_cast<int>(EntryValue.size()));
}

void frmQRKWNdWk::NFValue_LostFocus(int Index) {
    cmdOKAY.setDefault(true);
    applyField(Index);
}

void frmQRKWNdWk::NFValue_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii == 13) {
        KeyAscii = 0;
        cmdOKAY_Click();
        return;
    }
    const bool number = Index == BaseField || Index == SecondField || Index == MaxGLField;
    if (number && KeyAscii >= 32 && KeyAscii < 256 && (KeyAscii < '0' || KeyAscii > '9')) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii > 0 && KeyAscii < 256)
        KeyAscii = static_cast<unsigned char>(ucaseChar(static_cast<char>(KeyAscii)));
}

void frmQRKWNdWk::applyField(int index) {
    // The field taking the focus next may already have announced itself.
    if (FocusField == index + 1) FocusField = 0;
    const std::string text = NFValue[index].Text();
    if (rtrim(text).empty()) {
        setField(index, EntryValue);
        return;
    }
    if (text == EntryValue) return;
    switch (index) {
    case FileField:
        ChangeBits |= 1;
        LoadedName = rtrim(text);
        LoadNodeHeader();
        break;
    case BaseField:
    case SecondField: {
        int& id = index == BaseField ? FormBaseId : FormSecondId;
        int typed = numberOf(text);
        if (typed == 0) {
            setField(index, idText(id));
            return;
        }
        const bool wasOpen = SysState.FamilyOpen;
        if (!wasOpen) OpenFamilyFile("READ");
        const int highest = SysState.FamilyOpen ? NameHeader.Highest : 0;
        typed = std::min(typed, std::max(0, highest));
        id = typed;
        ChangeBits |= 2;
        setField(index, idText(id));
        if (id > 0)
            ShowNodeNames(id, index);
        else
            setField(index + 1, "");
        if (!wasOpen) CloseFamilyFile();
        ClearNodeStats();
        EntryValue = idText(id);
        break;
    }
    case MaxGLField:
        MaxGen = std::min(numberOf(text), 99);
        setField(MaxGLField, numText(MaxGen));
        ChangeBits |= 4;
        ClearNodeStats();
        break;
    default:
        break;
    }
}

void frmQRKWNdWk::cboAlign_Click() {
    if (!filling_) AlignIndex = std::max(0, cboAlign.ListIndex());
}

void frmQRKWNdWk::cboSIBLING_Click() {
    if (!filling_) SiblingIndex = std::max(0, cboSIBLING.ListIndex());
}

void frmQRKWNdWk::cmdLIST_Click(int Index) {
    const int field = 2 * Index + 1;
    int id = Index == 0 ? FormBaseId : FormSecondId;
    SelectName(id);
    if (ReplyKey == 27) return;
    EntryValue = NFValue[field].Text();
    setField(field, idText(id));
    applyField(field);
}

void frmQRKWNdWk::cmdBROWSE_Click() {
    const std::string before = LoadedName;
    const std::string folder = WorkPath;
    LOCATE("NODEWORK", "FULL");
    if (RetCode != -1) return;
    const std::string name = rtrim(FileNames[8]);
    setField(FileField, name);
    if (name != before || WorkPath != folder) {
        ChangeBits |= 1;
        LoadedName = name;
    }
    ClearNodeStats();
    LoadNodeHeader();
}

// ---- buttons ----------------------------------------------------------------------------

void frmQRKWNdWk::BUILD() {
    NodeBuildInput in;
    in.kind = kind();
    in.baseId = FormBaseId;
    in.secondId = FormSecondId;
    in.alignIndex = AlignIndex;
    // Ancestor and descendant files carry the setting too (Flags 0x40).
    in.siblingIndex = SiblingIndex;
    in.maxGen = MaxGen;
    in.changeBits = ChangeBits;
    FileNames[8] = fixed(rtrim(NFValue[FileField].Text()), 12);
    building_ = true;
    ReplyKey = 0;
    Screen.setMousePointer(vbHourglass);
    const bool laidOut = BuildNodeWork(in, [this] { ShowNodeStats(); });
    Screen.setMousePointer(vbDefault);
    building_ = false;
    if (laidOut) {
        ChangeBits = 0;
        LoadedName = rtrim(FileNames[8]);
        LayoutState = nodeLayout(NodeHeader);
        ShowNodeStats();
        return;
    }
    // A build that stopped early: the statistics stay only while they still describe the
    // file on disk.
    OpenNodeWork("READQ");
    if (RetCode != -1) ClearNodeStats();
    closeFile(NodeFileNo);
}

void frmQRKWNdWk::cmdCREATE_Click() {
    if (FocusField != 0) applyField(FocusField - 1);
    if (FormBaseId <= 0 || (kind() == 3 && FormSecondId <= 0)) {
        ShowMsg("Base Record(s) have not been selected...");
        return;
    }
    BUILD();
    ShowMsg("");
}

void frmQRKWNdWk::cmdOKAY_Click() {
    if (FocusField == 0) {
        kv::frmQRKWNdWk.Unload();
        return;
    }
    // The field keeps the focus: what it shows now is its value on entry.
    const int field = FocusField;
    applyField(field - 1);
    FocusField = field;
    EntryValue = NFValue[field - 1].Text();
}

void frmQRKWNdWk::cmdCANCEL_Click() {
    ReplyKey = 27;
    RetCode = 0;
    if (building_) return;
    kv::frmQRKWNdWk.Unload();
}

} // namespace forms
} // namespace kv
