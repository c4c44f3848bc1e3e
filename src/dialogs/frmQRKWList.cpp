// The name list's design, its lines and their three orders, the pick and the browse list.
// The lines are rebuilt when their number no longer matches the persons of the file, when
// the user changes the order or the kind, and after any person record was written, a new
// base person was chosen or the relationship style changed.
#include "dialogs/frmQRKWList.h"

#include "base/formbits.h"
#include "base/langtables.h"
#include "base/mainstate.h"
#include "base/state.h"
#include "platform/forms/runtime.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/texthelp.h"

namespace kv {

FormRef<forms::frmQRKWList> frmQRKWList;

void SelectName(int& IDNUM) {
    frmQRKWList->SelectName(IDNUM);
}
void ShowNames(int OPT) {
    frmQRKWList->ShowNames(OPT);
}

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmLIST";
constexpr int DesignWidth = 6870, DesignHeight = 4150;
constexpr size_t LineLen = 100, WordsLen = 15, RelationLen = 20;

std::string rightIn(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

int highestId() {
    return NameHeader.Highest > 0 ? NameHeader.Highest : 0;
}

} // namespace

frmQRKWList::frmQRKWList() : Form("frmQRKWList") {
    setCaption("QRKWLIST - Name List");
    setShowInTaskbar(false);
    setMinButton(false);
    setWidth(DesignWidth);
    setHeight(DesignHeight);

    lblNames.setCaption("Names");
    lblNames.Move(120, 150, 600, 255);
    NameCNT.Move(720, 90, 700, 315);
    NameCNT.setEnabled(false);
    NameCNT.setFontName("Courier New");
    lblSequence.setCaption("Sequence");
    lblSequence.Move(3360, 150, 750, 255);
    SortSEQ.Move(4120, 90, 1150, 315);
    SortSEQ.setStyle(vbComboDropDownList);
    SortSEQ.AddItem("ID Number");
    SortSEQ.AddItem("Last, First");
    SortSEQ.AddItem("First Last");
    cmdSWITCH.setCaption("><");
    cmdSWITCH.Move(5320, 90, 390, 315);
    cmdCANCEL.setCaption("CANCEL");
    cmdCANCEL.Move(5760, 90, 735, 315);
    cmdCANCEL.setCancel(true);
    lstBOX.Move(120, 480, DesignWidth - 375, DesignHeight - 900);
    lstBOX.setSorted(true);
    lstBOX.setFontName("Courier New");

    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    SortSEQ.onClick = [this] { SortSEQ_Click(); };
    cmdSWITCH.onClick = [this] { cmdSWITCH_Click(); };
    cmdCANCEL.onClick = [this] { cmdCANCEL_Click(); };
    onActivate = [this] { Form_Activate(); };
    lstBOX.onClick = [this] { lstBOX_Click(); };
    lstBOX.onKeyDown = [this](int& k, int sh) { lstBOX_KeyDown(k, sh); };
    lstBOX.onKeyUp = [this](int& k, int sh) { lstBOX_KeyUp(k, sh); };
    lstBOX.onMouseDown = [this](int b, int sh, int x, int y) { lstBOX_MouseDown(b, sh, x, y); };
    NameCNT.onChange = [this] { NameCNT_Change(); };
    NameCNT.onGotFocus = [this] { NameCNT_Change(); };
}

void frmQRKWList::Form_Load() {
    setFormBit("frmQRKWList", true);
    int defaultTop = 1440, defaultLeft = 1440;
    if (GetSettingInt(App, Section, "TOP", 0) == 0) {
        Form* m = mainWindow();
        const int mTop = m ? m->Top() : 0, mLeft = m ? m->Left() : 0;
        const int mWidth = m ? m->Width() : Screen.Width();
        defaultTop = mTop + 2515;
        defaultLeft = mLeft + (mWidth - DesignWidth) / 2;
        if (defaultLeft < 0) defaultLeft = 1;
    }
    setTop(static_cast<int>(GetSettingInt(App, Section, "Top", defaultTop)));
    setLeft(static_cast<int>(GetSettingInt(App, Section, "Left", defaultLeft)));
    setWidth(static_cast<int>(GetSettingInt(App, Section, "Width", DesignWidth)));
    setHeight(static_cast<int>(GetSettingInt(App, Section, "Height", DesignHeight)));
}

// The pick starts in the list, so Down and Enter work at once.
void frmQRKWList::Form_Activate() {
    if (PickMode == 0 && modalShowing() && lstBOX.focusable()) lstBOX.SetFocus();
}

void frmQRKWList::Form_Resize() {
    if (WindowState() == vbMinimized) return;
    if (Width() < 5000) setWidth(5000);
    if (Height() < 2500) setHeight(2500);
    lstBOX.setWidth(Width() - 375);
    lstBOX.setHeight(Height() - 900);
    const int r = lstBOX.Left() + lstBOX.Width();
    lblSequence.setLeft(r - 3255);
    SortSEQ.setLeft(r - 2495);
    cmdSWITCH.setLeft(r - 1295);
    cmdCANCEL.setLeft(r - 855);
}

void frmQRKWList::Form_Unload(int& Cancel) {
    Screen.setMousePointer(vbHourglass);
    setFormBit("frmQRKWList", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    SaveSetting(App, Section, "Width", numText(Width()));
    SaveSetting(App, Section, "Height", numText(Height()));
    Screen.setMousePointer(vbDefault);
}

std::string frmQRKWList::NameRelText(int id) {
    if (id < 1 || id >= static_cast<int>(RelCodes.size())) return "";
    const int code = RelCodes[static_cast<size_t>(id)];
    if (code == 0) return "";
    const int gl = (code >> 8) & 0xFF, level = code & 0x7F;
    std::string words = RelationshipText("M", PersonBuf.Sex, -gl, level - gl, RelationNames);
    // A relationship through a qualified link (adoption and the like) is marked.
    if (code & 0x80) words = "*" + words;
    return padTo(words, WordsLen);
}

std::string frmQRKWList::personLine(int id, bool withRelation) {
    std::string life;
    const int b = PersonBuf.BirthYear, d = PersonBuf.DeathYear;
    if (b > 0 || d > 0)
        life = " (" + (b > 0 ? numText(b) : "") + "-" + (d > 0 ? numText(d) : "") + ")";
    std::string rel;
    if (withRelation) {
        std::string words = NameRelText(id);
        if (!words.empty()) rel = padTo(" [" + words + "]", RelationLen);
    }
    const std::string idText = numText(id);
    std::string line;
    switch (SortIndex) {
    case 1:
        line = FormatName(2) + life + " [" + idText + "]" + rel;
        break;
    case 2:
        line = FormatName(1) + life + " [" + idText + "]" + rel;
        break;
    default:
        line = rightIn(idText, 5) + " " + FormatName(1) + life + rel;
        break;
    }
    return rtrim(left(line, LineLen));
}

void frmQRKWList::BuildNameList() {
    formsys::DispatchScope scope;
    SortSEQ.setEnabled(false);
    setCaption(SelectListMode ? "QRKWLIST - Select List" : "QRKWLIST - Name List");
    lstBOX.Clear();
    lstBOX.setMousePointer(vbHourglass);
    setMousePointer(vbHourglass);
    ReplyKey = 0;

    const bool withRelation = RelCodesReady != 0 && RelStyleChoice >= 1 && RelStyleChoice <= 3;
    if (withRelation) SysState.RelStyleBits = (SysState.RelStyleBits & ~3) | (RelStyleChoice - 1);

    bool opened = false;
    if (!SysState.FamilyOpen) {
        OpenFamilyFile("READ");
        opened = RetCode == -1;
    }
    if (SysState.FamilyOpen) {
        const int highest = highestId();
        if (static_cast<int>(RelCodes.size()) < highest + 1) RelCodes.resize(highest + 1, 0);
        if (static_cast<int>(SelFlags.size()) < highest + 1) SelFlags.resize(highest + 1, 0);
        for (int id = 1; id <= highest; ++id) {
            if (!SelectListMode || SelFlags[static_cast<size_t>(id)] != 0) {
                GetNameRec(id);
                if (RetCode == -1) {
                    lstBOX.AddItem(personLine(id, withRelation));
                    lstBOX.setItemData(lstBOX.NewIndex(), id);
                }
            }
            if (id % 100 == 0) {
                NameCNT.setText(numText(id));
                DoEvents();
            }
            // A read error answered with Esc ends the list with the persons read so far.
            if (ReplyKey == 27) break;
        }
    }

    lstBOX.setMousePointer(vbDefault);
    setMousePointer(vbDefault);
    if (opened) CloseFamilyFile();
    NameCNT_Change();
    SortSEQ.setEnabled(true);
    if (LastPickedId > 0) selectPerson(LastPickedId);
}

void frmQRKWList::selectPerson(int id) {
    for (int i = 0; i < lstBOX.ListCount(); ++i)
        if (lstBOX.ItemData(i) == id) {
            selecting_ = true;
            lstBOX.setListIndex(i);
            selecting_ = false;
            return;
        }
}

void frmQRKWList::showSequence(int index) {
    SortIndex = index;
    if (SortSEQ.ListIndex() == index)
        BuildNameList();
    else
        SortSEQ.setListIndex(index);
}

void frmQRKWList::SelectName(int& IDNUM) {
    formsys::DispatchScope scope;
    ReplyKey = 27;
    PickMode = 0;
    if (lstBOX.ListCount() != highestId() || NameListStale) {
        SysState.HusbandSurname = 0;
        showSequence(SortIndex);
        NameListStale = 0;
    }
    if (IDNUM > 0) {
        selecting_ = true;
        lstBOX.setListIndex(-1);
        selecting_ = false;
        selectPerson(IDNUM);
        LastPickedId = IDNUM;
    }
    ReplyKey = 27;
    keyMoving_ = false;
    // The browse list may be open: the pick takes its place as a modal window.
    if (Visible()) Hide();
    Show(1);
    if (kv::frmQRKWList.get() != this || !Loaded()) {
        // Closed by its close box: a cancel.
        ReplyKey = 27;
        return;
    }
    if (lstBOX.ListIndex() < 0) ReplyKey = 27;
    if (ReplyKey != 27) IDNUM = static_cast<int>(lstBOX.ItemData(lstBOX.ListIndex()));
    LastPickedId = IDNUM;
    PickMode = -1;
}

void frmQRKWList::ShowNames(int OPT) {
    formsys::DispatchScope scope;
    ReplyKey = 27;
    PickMode = -1;
    if (OPT < 0) {
        SelectListMode = -1;
        lstBOX.Clear();
    }
    try {
        Show();
    } catch (const RunError&) {
    }
    if (lstBOX.ListCount() == highestId() && !NameListStale) return;
    SysState.HusbandSurname = 0;
    if (SortSEQ.ListIndex() >= 0)
        BuildNameList();
    else
        showSequence(0);
    NameListStale = 0;
    ReplyKey = 27;
}

void frmQRKWList::SortSEQ_Click() {
    SortIndex = SortSEQ.ListIndex() < 0 ? 0 : SortSEQ.ListIndex();
    if (SelectListMode)
        SelectListSort = SortIndex;
    else
        NameListSort = SortIndex;
    BuildNameList();
}

void frmQRKWList::cmdSWITCH_Click() {
    SelectListMode = SelectListMode ? 0 : -1;
    showSequence(SelectListMode ? SelectListSort : NameListSort);
}

void frmQRKWList::cmdCANCEL_Click() {
    ReplyKey = 27;
    Hide();
}

// A click picks; the keys only move the selection, and Enter picks it.
void frmQRKWList::lstBOX_Click() {
    if (selecting_ || keyMoving_ || PickMode != 0 || !modalShowing()) return;
    ReplyKey = 13;
    Hide();
}

void frmQRKWList::lstBOX_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode == vbKeyReturn) {
        if (PickMode == 0 && modalShowing() && lstBOX.ListIndex() >= 0) {
            KeyCode = 0;
            ReplyKey = 13;
            Hide();
        }
        return;
    }
    // The letter keys move the selection in KeyPress, between this KeyDown and its KeyUp.
    if ((Shift & (vbCtrlMask | vbAltMask)) == 0) keyMoving_ = true;
}

void frmQRKWList::lstBOX_KeyUp(int& KeyCode, int Shift) {
    keyMoving_ = false;
}

void frmQRKWList::lstBOX_MouseDown(int Button, int Shift, int X, int Y) {
    keyMoving_ = false;
}

void frmQRKWList::NameCNT_Change() {
    const std::string count = rightIn(numText(lstBOX.ListCount()), 5);
    if (NameCNT.Text() != count) NameCNT.setText(count);
    NameCNT.setSelLength(0);
}

} // namespace forms
} // namespace kv
