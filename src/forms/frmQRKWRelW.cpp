// The relationship work file form's design and handlers. A field the user changes is marked
// in the change mask and handled when the field is left (or by OKAY and Create File); the
// form's own fills mark nothing. A maximum generation or level that the file's one-byte
// fields cannot hold is refused on the field, before any build starts.
#include "forms/frmQRKWRelW.h"

#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWList.h"
#include "platform/forms/runtime.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "relations/workbuild.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/setupstore.h"
#include "store/texthelp.h"
#include "store/workfile.h"

#include <algorithm>
#include <cstdlib>

namespace kv {

FormRef<forms::frmQRKWRelW> frmQRKWRelW;

void BUILD(int X) {
    frmQRKWRelW->BUILD(X);
}

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmRELW";
const char* const LevelTooHigh = "XXXXM067";
constexpr int TypeAncestor = 1, TypeDescendant = 2;

// How the user left the form: RetCode and ReplyKey for the caller of BUILD.
struct Outcome {
    int ret = 0, key = 27;
};
Outcome g_outcome;

const bool registered = (registerStateReset([] { g_outcome = Outcome{}; }), true);

bool ruleField(int index) {
    return index == 1 || index == 2 || index == 4 || index == 5;
}

bool numberField(int index) {
    return index == 2 || index == 4 || index == 5;
}

// A combo index held in a header's two bits, 0 when outside the list.
int lineIndex(int bits) {
    return bits <= 2 ? bits : 0;
}

std::string idText(int id) {
    return id > 0 ? FormatInt(id) : "";
}

} // namespace

frmQRKWRelW::frmQRKWRelW() : Form("frmQRKWRelW") {
    setCaption("QRKWRELW - Relationship Work File");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setClientSize(7200, 4260);

    const int labelW = 1080, rowH = 315, field = 1320;
    auto label = [&](int i, const char* caption, int left, int top, Frame* in = nullptr) {
        Label& l = lblWF[i];
        if (in) l.setContainer(in);
        l.setCaption(caption);
        l.Move(left, top + 45, labelW, 255);
    };
    label(0, "Type:", 120, 120);
    cboWFType.Move(field, 120, 1800, rowH);
    cboWFType.setStyle(vbComboDropDownList);
    label(1, "Work File:", 120, 540);
    WFValue[1].Move(field, 540, 1800, rowH);
    WFValue[1].setMaxLength(12);
    cmdBROWSE.setCaption("Browse");
    cmdBROWSE.Move(3240, 540, 1000, rowH);
    label(2, "Base ID:", 120, 960);
    WFValue[2].Move(field, 960, 800, rowH);
    WFValue[2].setMaxLength(5);
    cmdLIST.setCaption("<");
    cmdLIST.Move(2160, 960, 375, rowH);
    WFValue[3].Move(2640, 960, 4440, rowH);

    // Each frame: the rules on its first row, the statistics on its second.
    auto block = [&](Frame& f, const char* caption, int left, int firstLabel, int maxBox,
                     int lineCombo, int statBox) {
        f.setCaption(caption);
        f.Move(left, 1380, 3420, 1140);
        label(firstLabel, "Max GL:", 120, 300, &f);
        WFValue[maxBox].setContainer(&f);
        WFValue[maxBox].Move(900, 300, 600, rowH);
        WFValue[maxBox].setMaxLength(5);
        label(firstLabel + 1, "Line:", 1620, 300, &f);
        lblWF[firstLabel + 1].setWidth(480);
        cboValue[lineCombo].setContainer(&f);
        cboValue[lineCombo].Move(2100, 300, 1200, rowH);
        label(firstLabel + 2, "Hi GL:", 120, 720, &f);
        WFValue[statBox].setContainer(&f);
        WFValue[statBox].Move(900, 720, 600, rowH);
        label(firstLabel + 3, "Number:", 1620, 720, &f);
        lblWF[firstLabel + 3].setWidth(780);
        WFValue[statBox + 1].setContainer(&f);
        WFValue[statBox + 1].Move(2400, 720, 900, rowH);
    };
    block(fraAncestors, "Ancestors", 120, 3, 4, 0, 6);
    block(fraDescendants, "Descendants", 3660, 7, 5, 1, 8);

    label(11, "Order:", 120, 2640);
    cboValue[2].Move(field, 2640, 1500, rowH);
    label(12, "Adoptions?", 3660, 2640);
    cboValue[3].Move(4860, 2640, 900, rowH);
    label(13, "Total:", 120, 3060);
    WFValue[10].Move(field, 3060, 900, rowH);
    for (int i : {0, 1, 2, 3}) {
        cboValue[i].setStyle(vbComboDropDownList);
    }
    // The name and the statistics are shown, not edited.
    for (int i : {3, 6, 7, 8, 9, 10}) {
        WFValue[i].setLocked(true);
        WFValue[i].setTabStop(false);
    }

    cmdOKAY.setCaption("OKAY");
    cmdOKAY.Move(120, 3600, 1200, 420);
    cmdOKAY.setDefault(true);
    cmdCANCEL.setCaption("Cancel");
    cmdCANCEL.Move(1440, 3600, 1200, 420);
    cmdCANCEL.setCancel(true);
    cmdCREATE.setCaption("Create File");
    cmdCREATE.Move(2760, 3600, 1500, 420);

    int tab = 0;
    for (Control* c : std::initializer_list<Control*>{
             &cboWFType, &WFValue[1], &cmdBROWSE, &WFValue[2], &cmdLIST, &WFValue[4], &cboValue[0],
             &WFValue[5], &cboValue[1], &cboValue[2], &cboValue[3], &cmdOKAY, &cmdCANCEL,
             &cmdCREATE})
        c->setTabIndex(tab++);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cboWFType.onClick = [this] { cboWFType_Click(); };
    WFValue.onChange = [this](int i) { WFValue_Change(i); };
    WFValue.onGotFocus = [this](int i) { WFValue_GotFocus(i); };
    WFValue.onLostFocus = [this](int i) { WFValue_LostFocus(i); };
    WFValue.onKeyPress = [this](int i, int& k) { WFValue_KeyPress(i, k); };
    cboValue.onClick = [this](int i) { cboValue_Click(i); };
    cmdBROWSE.onClick = [this] { cmdBROWSE_Click(); };
    cmdLIST.onClick = [this] { cmdLIST_Click(); };
    cmdOKAY.onClick = [this] { cmdOKAY_Click(); };
    cmdCANCEL.onClick = [this] { cmdCANCEL_Click(); };
    cmdCREATE.onClick = [this] { cmdCREATE_Click(); };
}

void frmQRKWRelW::Form_Load() {
    setFormBit("frmQRKWRelW", true);
    {
        FillGuard f(filling_);
        for (const char* t : {"Ancestor", "Descendant", "Relative"})
            cboWFType.AddItem(t);
        for (int i : {0, 1})
            for (const char* t : {"All Lines", "Male Only", "Female Only"})
                cboValue[i].AddItem(t);
        for (const char* t : {"", "Generations", "Family"})
            cboValue[2].AddItem(t);
        for (const char* t : {"No", "Yes"})
            cboValue[3].AddItem(t);
    }
    placeBelowMain(*this, Section, 1885);
}

void frmQRKWRelW::Form_Unload(int& Cancel) {
    (void)Cancel;
    setFormBit("frmQRKWRelW", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    mainChangeEnable();
}

void frmQRKWRelW::BUILD(int X) {
    formsys::DispatchScope scope;
    const bool fixedType = X >= 1 && X <= 3;
    WFType = fixedType ? X : 3;
    {
        FillGuard f(filling_);
        cboWFType.setListIndex(WFType - 1);
    }
    cboWFType.setEnabled(!fixedType);
    EnableRuleFields();
    setField(1, "");
    SetRuleDefaults();
    LoadWorkHeader();
    mainChangeEnable();
    g_outcome = Outcome{};
    Show(1);
    // Closed by a button or by the close box (a cancel).
    if (kv::frmQRKWRelW.get() == this && Loaded()) kv::frmQRKWRelW.Unload();
    RetCode = g_outcome.ret;
    ReplyKey = g_outcome.key;
}

void frmQRKWRelW::ShowStats() {
    FillGuard f(filling_);
    const WorkHDR& h = WorkHeader;
    WFValue[6].setText(FormatInt(h.HighGL));
    WFValue[7].setText(FormatLong(h.Ancestors));
    WFValue[8].setText(FormatInt(h.HighLevel));
    WFValue[9].setText(FormatLong(h.HighLevel > 0 ? h.Persons - h.Ancestors : 0));
    WFValue[10].setText(FormatLong(h.Persons));
    Refresh();
}

void frmQRKWRelW::ClearWorkStats() {
    FillGuard f(filling_);
    for (int i = 6; i <= 10; ++i)
        WFValue[i].setText("");
}

void frmQRKWRelW::EnableRuleFields() {
    for (int i : {1, 2, 4, 5})
        WFValue[i].setEnabled(true);
    for (int i = 0; i <= 3; ++i)
        cboValue[i].setEnabled(true);
    if (WFType == TypeAncestor) {
        WFValue[5].setEnabled(false);
        cboValue[1].setEnabled(false);
        cboValue[2].setEnabled(false);
    } else if (WFType == TypeDescendant) {
        WFValue[4].setEnabled(false);
        cboValue[0].setEnabled(false);
    }
}

void frmQRKWRelW::SetRuleDefaults() {
    SavedMaxGL = 53;
    SavedMaxLevel = 99;
    SavedCombo[0] = 0;
    SavedCombo[1] = 0;
    SavedCombo[2] = WorkOrderFamily;
    SavedCombo[3] = 0;
}

void frmQRKWRelW::LoadWorkHeader() {
    if (rtrim(WFValue[1].Text()).empty())
        setField(1, rtrim(FileNames[static_cast<size_t>(slot())]));
    FileNames[static_cast<size_t>(slot())] = fixed(rtrim(WFValue[1].Text()), 12);
    LoadedName = rtrim(WFValue[1].Text());
    OpenFamilyFile("READ");
    bool complete = false;
    if (RetCode == -1) {
        OpenWorkFile("READQ", WFType);
        complete = RetCode == -1;
    }
    if (complete) {
        WorkBaseId = std::abs(AncestorBuf.PersonId);
        setField(2, idText(WorkBaseId));
        ShowBaseName();
        OptionsToRules();
        ShowStats();
    } else {
        // Without a file the form shows the base person it works with.
        if (WorkBaseId > 0) {
            setField(2, idText(WorkBaseId));
            ShowBaseName();
        }
        ShowSavedRules();
        ClearWorkStats();
    }
    CloseFamilyFile();
    ChangeMask = 0;
    PendingIndex = 0;
}

void frmQRKWRelW::ShowBaseName() {
    bool opened = false;
    if (!SysState.FamilyOpen) {
        OpenFamilyFile("READ");
        opened = RetCode == -1;
    }
    std::string name;
    if (SysState.FamilyOpen && WorkBaseId >= 1 && WorkBaseId <= NameHeader.Highest) {
        GetNameRec(WorkBaseId);
        if (RetCode == -1) name = rtrim(FormatName(1));
    }
    setField(3, name);
    if (opened) CloseFamilyFile();
}

void frmQRKWRelW::OptionsToRules() {
    const int o = WorkHeader.Options;
    SavedMaxGL = std::abs(WorkHeader.MaxGL);
    SavedMaxLevel = std::max(0, WorkHeader.MaxLevel);
    SavedCombo[0] = lineIndex((o >> 2) & 3);
    SavedCombo[1] = lineIndex((o >> 4) & 3);
    SavedCombo[2] = lineIndex(o & 3);
    SavedCombo[3] = (o >> 6) & 1;
    setField(4, FormatInt(SavedMaxGL));
    setField(5, FormatInt(SavedMaxLevel));
    for (int i = 0; i <= 3; ++i)
        setCombo(i, SavedCombo[i]);
}

void frmQRKWRelW::ShowSavedRules() {
    setField(4, FormatInt(WFType == TypeDescendant ? 0 : SavedMaxGL));
    setField(5, FormatInt(WFType == TypeAncestor ? 0 : SavedMaxLevel));
    for (int i = 0; i <= 3; ++i)
        setCombo(i, SavedCombo[i]);
}

void frmQRKWRelW::RulesToOptions() {
    WorkHeader.MaxGL = WFType == TypeDescendant ? 0 : fieldValue(4);
    WorkHeader.MaxLevel = WFType == TypeAncestor ? 0 : fieldValue(5);
    WorkHeader.Options = cboValue[2].ListIndex() + 4 * cboValue[0].ListIndex() +
                         16 * cboValue[1].ListIndex() + 64 * cboValue[3].ListIndex();
}

void frmQRKWRelW::setField(int index, const std::string& text) {
    FillGuard f(filling_);
    WFValue[index].setText(text);
}

void frmQRKWRelW::setCombo(int index, int listIndex) {
    FillGuard f(filling_);
    cboValue[index].setListIndex(listIndex);
}

int frmQRKWRelW::fieldValue(int index) const {
    const double v = val(WFValue[index].Text());
    return v < 0 ? 0 : v > 99999 ? 99999 : static_cast<int>(v);
}

bool frmQRKWRelW::levelFits(int index) {
    const int v = fieldValue(index);
    if (v <= WorkLevelLimit) return true;
    MsgValues.Nvar1 = v;
    MsgValues.Nvar2 = WorkLevelLimit;
    ShowMsg(LevelTooHigh);
    return false;
}

// ---- events -----------------------------------------------------------------------------

void frmQRKWRelW::cboWFType_Click() {
    if (filling_ || !cboWFType.Enabled()) return;
    const int type = cboWFType.ListIndex() + 1;
    if (type < 1 || type > 3 || type == WFType) return;
    // The chosen type is the file shown and built, as if BUILD had been called with it.
    WFType = type;
    EnableRuleFields();
    setField(1, "");
    SetRuleDefaults();
    LoadWorkHeader();
}

void frmQRKWRelW::WFValue_Change(int Index) {
    if (filling_ || !ruleField(Index)) return;
    ChangeMask |= Index == 1 ? 1 : Index == 2 ? 2 : 4;
    PendingIndex = Index;
}

void frmQRKWRelW::WFValue_GotFocus(int Index) {
    FocusValue = WFValue[Index].Text();
    WFValue[Index].setSelStart(0);
    WFValue[Index].setSelLength(static_cast<int>(FocusValue.size()));
}

void frmQRKWRelW::WFValue_LostFocus(int Index) {
    handleField(Index);
}

void frmQRKWRelW::WFValue_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii >= 32 && KeyAscii < 256 && numberField(Index) &&
        (KeyAscii < '0' || KeyAscii > '9')) {
        MsgPause(0);
        KeyAscii = 0;
        return;
    }
    if (KeyAscii > 0 && KeyAscii < 256)
        KeyAscii = static_cast<unsigned char>(ucaseChar(static_cast<char>(KeyAscii)));
}

void frmQRKWRelW::cboValue_Click(int Index) {
    (void)Index;
    if (!filling_) ChangeMask |= 4;
}

void frmQRKWRelW::handleField(int index) {
    if (!ruleField(index)) return;
    if (rtrim(WFValue[index].Text()).empty()) {
        setField(index, FocusValue);
        if (PendingIndex == index) PendingIndex = 0;
        return;
    }
    if (PendingIndex != index) return;
    PendingIndex = 0;
    switch (index) {
    case 1:
        LoadWorkHeader();
        break;
    case 2: {
        int id = fieldValue(2);
        if (id == 0) id = WorkBaseId;
        bool opened = false;
        if (!SysState.FamilyOpen) {
            OpenFamilyFile("READ");
            opened = RetCode == -1;
        }
        id = std::min(id, std::max(0, NameHeader.Highest));
        WorkBaseId = id;
        setField(2, idText(id));
        ShowBaseName();
        if (opened) CloseFamilyFile();
        ClearWorkStats();
        break;
    }
    default:
        if (!levelFits(index)) {
            setField(index, FocusValue);
            return;
        }
        ClearWorkStats();
        break;
    }
}

void frmQRKWRelW::handlePending() {
    if (PendingIndex != 0) handleField(PendingIndex);
}

void frmQRKWRelW::applyChanges() {
    if (ChangeMask & 4) {
        SavedMaxGL = fieldValue(4);
        SavedMaxLevel = fieldValue(5);
        for (int i = 0; i <= 3; ++i)
            SavedCombo[i] = std::max(0, cboValue[i].ListIndex());
        ClearWorkStats();
    }
    ChangeMask = 0;
}

void frmQRKWRelW::cmdLIST_Click() {
    int id = fieldValue(2);
    SelectName(id);
    if (ReplyKey == 27) return;
    setField(2, idText(id));
    PendingIndex = 2;
    ChangeMask |= 2;
    handleField(2);
}

void frmQRKWRelW::cmdBROWSE_Click() {
    const char* const kinds[] = {"", "ANCESTOR", "DESCENDANT", "RELATIVE"};
    const std::string folder = WorkPath;
    LOCATE(kinds[WFType], "FULL");
    if (RetCode != -1) return;
    const std::string name = rtrim(FileNames[static_cast<size_t>(slot())]);
    // A file of the same name in another folder is another file too.
    if (name == rtrim(WFValue[1].Text()) && WorkPath == folder) return;
    setField(1, name);
    PendingIndex = 1;
    ChangeMask |= 1;
    handleField(1);
}

void frmQRKWRelW::cmdOKAY_Click() {
    handlePending();
    RetCode = -1;
    ReplyKey = 0;
    if (ChangeMask == 0) {
        g_outcome = Outcome{-1, 0};
        kv::frmQRKWRelW.Unload();
        return;
    }
    applyChanges();
}

void frmQRKWRelW::cmdCANCEL_Click() {
    RetCode = 0;
    if (ChangeMask == 0) {
        ReplyKey = 27;
        g_outcome = Outcome{0, 27};
        kv::frmQRKWRelW.Unload();
        return;
    }
    setField(1, LoadedName);
    FileNames[static_cast<size_t>(slot())] = fixed(LoadedName, 12);
    setField(2, idText(WorkBaseId));
    ShowBaseName();
    if (WFType != TypeDescendant) {
        setField(4, FormatInt(SavedMaxGL));
        setCombo(0, SavedCombo[0]);
    }
    if (WFType != TypeAncestor) {
        setField(5, FormatInt(SavedMaxLevel));
        setCombo(1, SavedCombo[1]);
        setCombo(2, SavedCombo[2]);
    }
    setCombo(3, SavedCombo[3]);
    ChangeMask = 0;
    PendingIndex = 0;
}

void frmQRKWRelW::cmdCREATE_Click() {
    handlePending();
    if (WorkBaseId <= 0 || fieldValue(2) <= 0) return;
    if (WFType != TypeDescendant && !levelFits(4)) return;
    if (WFType != TypeAncestor && !levelFits(5)) return;
    applyChanges();
    RulesToOptions();
    Screen.setMousePointer(vbHourglass);
    RWRKBuild(WFType, WorkBaseId, 0, 0);
    const int built = RetCode;
    Screen.setMousePointer(vbDefault);
    AncestorBuf.PersonId = WorkBaseId;
    // What a failed build leaves on disk is no file to show statistics of.
    if (built != -1) ClearWorkStats();
    RetCode = built;
}

} // namespace forms
} // namespace kv
