// The person update form's design and handlers.
//
// An id typed into the id box is taken as a whole number, never cut to 16 bits: an id above
// the highest person is refused with XXXXM050. When the family file does not open at load,
// the form unloads itself at once and updating ends, so the main menu is usable again.
// After a save the places as stored become the places as shown, so that typing the old
// place back and saving again is not taken for "unchanged". A character typed into a
// one-character box through the masked editor replaces what the box held.
#include "forms/frmQRKWUPDT.h"
#include "forms/buttonrow.h"

#include "dialogs/frmQRKWDCLC.h"

#include "forms/maskedbox.h"

#include "base/dates.h"
#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/maskkey.h"
#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWList.h"
#include "dialogs/frmQRKWMsg.h"
#include "forms/frmQRKWAdrs.h"
#include "forms/frmQRKWChld.h"
#include "forms/frmQRKWEvnt.h"
#include "forms/frmQRKWMisc.h"
#include "forms/frmQRKWNote.h"
#include "forms/frmQRKWPare.h"
#include "forms/frmQRKWRCLC.h"
#include "forms/frmQRKWSlct.h"
#include "forms/frmQRKWSpse.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/chains.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kv {

FormRef<forms::frmQRKWUPDT> frmQRKWUPDT;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmUPDT";
constexpr int ClosedHeight = 1650, OpenHeight = 5250;
constexpr int FormWidth = 7620;
const char* const BoxFont = "MS LineDraw";

int byteOf(const std::string& s) {
    return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
}

// The number a text starts with, as a whole number (0 when it starts with none).
long long leadingNumber(const std::string& text) {
    double v = val(text);
    if (!std::isfinite(v) || v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return roundHalfEven(v);
}

void selectConfiguredDates() {
    SelectDateFormat(configDateFormat());
}

// The name list's entries in their shown order; empty while the list is not loaded.
int nameListCount() {
    auto* l = kv::frmQRKWList.get();
    return l ? l->lstBOX.ListCount() : 0;
}
int nameListIndex() {
    auto* l = kv::frmQRKWList.get();
    return l ? l->lstBOX.ListIndex() : -1;
}
int nameListId(int i) {
    return static_cast<int>(kv::frmQRKWList->lstBOX.ItemData(i));
}
void setNameListIndex(int i) {
    kv::frmQRKWList->lstBOX.setListIndex(i);
}

// Updating ends and the main menu takes the focus back.
void updatingEnded() {
    Updating = 0;
    Form* m = mainWindow();
    if (m && m->Visible() && m->Enabled()) m->SetFocus();
}

} // namespace

frmQRKWUPDT::frmQRKWUPDT() : Form("frmQRKWUPDT") {
    setCaption("QRKWUPDT - Update Family File Information");
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setWidth(FormWidth);
    setHeight(ClosedHeight);
    layOut();

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onGotFocus = [this] { Form_GotFocus(); };
    onQueryUnload = [this](int& c, int m) { Form_QueryUnload(c, m); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cmdSHOW.onClick = [this] { cmdSHOW_Click(); };
    cmdRID.onClick = [this] { cmdRID_Click(); };
    cmdPREV.onClick = [this] { cmdPREV_Click(); };
    cmdNEXT.onClick = [this] { cmdNEXT_Click(); };
    cmdFID.onClick = [this] { cmdFID_Click(); };
    cmdMID.onClick = [this] { cmdMID_Click(); };
    cmdBUTTON.onClick = [this](int i) { cmdBUTTON_Click(i); };
    cmdNRMNU.onClick = [this](int i) { cmdNRMNU_Click(i); };
    NRValue.onGotFocus = [this](int i) { NRValue_GotFocus(i); };
    NRValue.onKeyDown = [this](int i, int& k, int s) { NRValue_KeyDown(i, k, s); };
    NRValue.onKeyPress = [this](int i, int& k) { NRValue_KeyPress(i, k); };
    wireMaskedFields(NRValue, editKindOf);
}

void frmQRKWUPDT::layOut() {
    const int inner = FormWidth - frameWidth() - 120;
    NRMNUframe.Move(60, 0, inner, 480);
    const char* menu[] = {"", "Add Name", "Search", "RELCalc", "Date Calc", "Return"};
    layButtonRow(cmdNRMNU, NRMNUframe, 120, 300, menu);

    BRIDFrame.Move(60, 480, inner, 600);
    for (Control* c :
         std::initializer_list<Control*>{&lblRID, &newRID, &cmdRID, &cmdSHOW, &cmdPREV, &cmdNEXT})
        c->setContainer(&BRIDFrame);
    lblRID.setCaption("Display Record for ID:");
    lblRID.Move(120, 210, 1860, 255);
    newRID.Move(2000, 180, 800, 300);
    newRID.setMaxLength(5);
    cmdRID.setCaption("<");
    cmdRID.Move(2840, 180, 300, 300);
    cmdSHOW.setCaption("Show");
    cmdSHOW.Move(3360, 180, 900, 300);
    cmdPREV.setCaption("<-");
    cmdPREV.Move(4440, 180, 600, 300);
    cmdNEXT.setCaption("->");
    cmdNEXT.Move(5160, 180, 600, 300);

    NRFrame.Move(60, 1080, inner, 2820);
    NRFrame.setEnabled(false);
    const LabelledBox boxes[] = {
        {BoxId, "ID=", 0, 120, 600, 900},
        {BoxLevel, "RGL=", 0, 1620, 2160, 600},
        {BoxSurname, "Surname:", 1, 120, 1320, 2600},
        {BoxSurnameUse, "Use:", 1, 4080, 4560, 300},
        {BoxGiven, "Given Name:", 2, 120, 1320, 3900},
        {BoxBirthDate, "Birth DATE:", 3, 120, 1320, 1200},
        {BoxBirthMark, "", 3, 0, 2560, 300},
        {BoxBirthTime, "TIME:", 3, 3000, 3540, 700},
        {BoxAge, "Age:", 3, 4380, 4860, 600},
        {BoxBirthPlace, "PLACE:", 4, 120, 1320, 5800},
        {BoxDeathDate, "Death DATE:", 5, 120, 1320, 1200},
        {BoxDeathMark, "", 5, 0, 2560, 300},
        {BoxDeathTime, "TIME:", 5, 3000, 3540, 700},
        {BoxDeathPlace, "PLACE:", 6, 120, 1320, 5800},
        {BoxFather, "Father ID:", 7, 120, 1320, 800},
        {BoxFatherMark, "", 7, 0, 2500, 300},
        {BoxMother, "Mother ID:", 7, 2940, 4020, 800},
        {BoxMotherMark, "", 7, 0, 5200, 300},
        {BoxSex, "Sex:", 7, 5640, 6120, 300},
    };
    layLabelledBoxes(NRValue, lblNRValue, NRFrame, boxes);
    for (const LabelledBox& b : boxes) {
        TextBox& t = NRValue[b.n];
        const bool plainFont = b.n == BoxId || b.n == BoxLevel || b.n == BoxBirthDate ||
                               b.n == BoxBirthTime || b.n == BoxAge || b.n == BoxDeathDate ||
                               b.n == BoxDeathTime;
        if (!plainFont) {
            t.setFontName(BoxFont);
            t.setFontSize(8.25);
        }
    }
    for (int n : {BoxId, BoxLevel}) {
        NRValue[n].setEnabled(false);
        NRValue[n].setBorderStyle(0);
        NRValue[n].setBackColor(vbButtonFace);
    }
    NRValue[BoxAge].setEnabled(false);
    NRValue[BoxAge].setBorderStyle(0);
    NRValue[BoxAge].setAlignment(vbCenter);
    NRValue[BoxSurname].setMaxLength(20);
    NRValue[BoxGiven].setMaxLength(30);
    for (int n :
         {BoxSurnameUse, BoxBirthMark, BoxDeathMark, BoxFatherMark, BoxMotherMark, BoxSex}) {
        NRValue[n].setMaxLength(1);
        NRValue[n].setAlignment(vbCenter);
    }
    for (int n : {BoxFather, BoxMother})
        NRValue[n].setAlignment(vbRightJustify);
    for (CommandButton* b : {&cmdFID, &cmdMID}) {
        b->setContainer(&NRFrame);
        b->setCaption("<");
    }
    cmdFID.Move(2160, 150 + 7 * 330, 300, 300);
    cmdMID.Move(4860, 150 + 7 * 330, 300, 300);

    cmdFRAME.Move(60, 3900, inner, 600);
    layButtonRow(cmdBUTTON, cmdFRAME, 150, 330);
    NRFrame.setVisible(false);
    cmdFRAME.setVisible(false);
}

// ---- life cycle ----

void frmQRKWUPDT::Form_Load() {
    SetProgram("QRKUPDT");
    OpenFamilyFile("WRITE");
    if (RetCode != -1) {
        // The open has said why; nothing is shown and updating ends here.
        updatingEnded();
        kv::frmQRKWUPDT.Unload();
        return;
    }
    opened_ = true;
    highestAtOpen_ = NameHeader.Highest;
    setFormBit("frmQRKWUPDT", true);
    int defTop = 0, defLeft = 0;
    if (GetSettingInt(App, Section, "TOP", 0) == 0) {
        const Form* m = mainWindow();
        const int mTop = m ? m->Top() : 0, mLeft = m ? m->Left() : 0;
        const int mWidth = m ? m->Width() : Screen.Width();
        defTop = mTop + 1060;
        defLeft = static_cast<int>(roundHalfEven(mLeft + (mWidth - Width()) / 2.0));
        if (defLeft < 0) defLeft = 1;
    }
    setTop(static_cast<int>(GetSettingInt(App, Section, "Top", defTop)));
    setLeft(static_cast<int>(GetSettingInt(App, Section, "Left", defLeft)));
    savedText_.assign(27, std::string());
    mode_ = 0;
    curId_ = 0;
    showPerson(false);
    Show();
}

void frmQRKWUPDT::Form_Activate() {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    refreshOnActivation();
}

void frmQRKWUPDT::Form_GotFocus() {
    refreshOnActivation();
}

void frmQRKWUPDT::refreshOnActivation() {
    if (refresh_) NRDisplay(curId_, genLevel_);
    cmdSetup(0);
}

void frmQRKWUPDT::Form_QueryUnload(int& Cancel, int UnloadMode) {
    if (!opened_) return;
    UnloadQRKWForms();
    if (RetCode != -1) Cancel = 1;
}

void frmQRKWUPDT::Form_Unload(int& Cancel) {
    if (!opened_) return;
    const bool added = NameHeader.Highest != highestAtOpen_;
    CloseFamilyFile();
    setFormBit("frmQRKWUPDT", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    updatingEnded();
    // Persons added here count on the main window at once, not after a restart.
    if (added) mainCountsChanged();
}

void frmQRKWUPDT::UnloadQRKWForms() {
    // The companions of later work are not in the program yet; those that are go in the
    // designed order, and unsaved comments that the user keeps stop the unloading.
    if (formBitSet("frmQRKWMsg")) kv::frmQRKWMsg.Unload();
    if (formBitSet("frmQRKWNote") && !kv::frmQRKWNote.Unload()) {
        RetCode = 0;
        return;
    }
    if (formBitSet("frmQRKWSlct")) kv::frmQRKWSlct.Unload();
    if (formBitSet("frmQRKWRCLC")) kv::frmQRKWRCLC.Unload();
    for (const char* name : {"frmQRKWAdrs", "frmQRKWMisc", "frmQRKWSpse"})
        if (Form* f = loadedForm(name)) f->Unload();
    if (formBitSet("frmQRKWPare")) kv::frmQRKWPare.Unload();
    if (formBitSet("frmQRKWChld")) kv::frmQRKWChld.Unload();
    RetCode = -1;
}

void frmQRKWUPDT::showPerson(bool shown) {
    NRFrame.setVisible(shown);
    cmdFRAME.setVisible(shown);
    setHeight(shown ? OpenHeight : ClosedHeight);
}

// ---- display ----

void frmQRKWUPDT::NRDisplay(int xRID, int xGL) {
    selectConfiguredDates();
    if (xRID <= 0) return;
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    GetNameRec(xRID);
    if (RetCode != -1) return;
    curId_ = xRID;
    newRID.setText(numText(xRID));
    genLevel_ = xGL;
    shownFather_ = PersonBuf.Father;
    shownMother_ = PersonBuf.Mother;
    PersonSave = PersonBuf;

    BirthPlace = space(41);
    DeathPlace = space(41);
    int chain = PersonBuf.PlaceChain;
    for (int reads = 0; chain != 0 && reads < 2; ++reads) {
        GetMiscRec(chain);
        if (RetCode != -1) break;
        if (asc(MiscRecId.Kind) != KindLongPlace) {
            BirthPlace = padTo(rtrim(PlacePairBuf.Place1), 41);
            DeathPlace = padTo(rtrim(PlacePairBuf.Place2), 41);
            break;
        }
        int sort = byteOf(LongPlaceBuf.Sort);
        if (sort == 1) BirthPlace = padTo(rtrim(LongPlaceBuf.Place), 41);
        if (sort == 2) DeathPlace = padTo(rtrim(LongPlaceBuf.Place), 41);
        chain = LongPlaceBuf.Next;
    }
    NewBirthPlace = BirthPlace;
    NewDeathPlace = DeathPlace;

    ShowNameDATA();
    cmdSetup(mode_);
    savedText_.assign(27, std::string());
    NRValue.forEach([this](TextBox& t) {
        if (t.Index() >= BoxSurname || t.Index() == BoxLevel)
            savedText_[t.Index()] = rtrim(t.Text());
    });
    showPerson(true);
    NRFrame.setEnabled(false);
}

void frmQRKWUPDT::ShowNameDATA() {
    const NameREC& p = PersonBuf;
    NRValue[BoxId].setText(" " + numText(p.Id));
    NRValue[BoxLevel].setText(numText(genLevel_));
    NRValue[BoxSurname].setText(rtrim(p.Surname));
    NRValue[BoxSurnameUse].setText(QualifierMark("SNU"));
    NRValue[BoxGiven].setText(rtrim(p.Given));
    NRValue[BoxBirthDate].setText(DateFieldText(p.BirthMD, p.BirthYear));
    NRValue[BoxBirthMark].setText(rtrim(QualifierMark("BD")));
    NRValue[BoxBirthTime].setText(TimeText(p.BirthHM));
    NRValue[BoxBirthPlace].setText(rtrim(BirthPlace));
    NRValue[BoxDeathDate].setText(DateFieldText(p.DeathMD, p.DeathYear));
    NRValue[BoxDeathMark].setText(rtrim(QualifierMark("DD")));
    NRValue[BoxDeathTime].setText(TimeText(p.DeathHM));
    NRValue[BoxDeathPlace].setText(rtrim(DeathPlace));
    NRValue[BoxSex].setText(rtrim(p.Sex));
    NRValue[BoxAge].setText(AgeText(p.BirthMD, p.BirthYear, p.DeathMD, p.DeathYear));
    NRValue[BoxFather].setText(numText(p.Father));
    NRValue[BoxFatherMark].setText(rtrim(QualifierMark("FID")));
    NRValue[BoxMother].setText(numText(p.Mother));
    NRValue[BoxMotherMark].setText(rtrim(QualifierMark("MID")));
    shownFather_ = p.Father;
    shownMother_ = p.Mother;
    refresh_ = false;
}

void frmQRKWUPDT::cmdSetup(int cmdOPT) {
    int m = cmdOPT != 0 ? cmdOPT : mode_;
    if (m == 0) m = 1;
    mode_ = m;

    for (int i = 1; i <= 5; ++i) {
        CommandButton& b = cmdBUTTON[i];
        b.setVisible(true);
        b.setFontBold(false);
        b.setEnabled(true);
        b.setCancel(false);
    }
    cmdSHOW.setDefault(false);
    NRFrame.setEnabled(false);
    BRIDFrame.setEnabled(true);
    NRMNUframe.setEnabled(true);
    // Search and the calculator disable the frame while it may be hidden (nobody shown):
    // the person shown next needs it enabled.
    cmdFRAME.setEnabled(true);

    if (curId_ > 0 && PersonBuf.Id != curId_) GetNameRec(curId_);
    const NameREC& p = PersonBuf;
    const bool shown = curId_ > 0;

    auto set = [this](int i, const char* caption, bool bold) {
        cmdBUTTON[i].setCaption(caption);
        cmdBUTTON[i].setFontBold(bold);
    };
    auto focusButton5 = [this] {
        if (cmdFRAME.Visible() && cmdBUTTON[5].focusable()) cmdBUTTON[5].SetFocus();
    };
    switch (m) {
    case 1: {
        const bool parents = shown && (p.Father != 0 || p.Mother != 0);
        const bool children = shown && p.FirstChild != 0;
        const bool other =
            shown && (p.FirstAddress != 0 || p.FirstComment != 0 || p.FirstEvent != 0 ||
                      p.FirstEducation != 0 || p.FirstOccupation != 0 || p.FirstMilitary != 0 ||
                      p.FirstMedical != 0);
        set(1, "Update", false);
        set(2, "Parents", parents);
        cmdBUTTON[2].setEnabled(parents);
        set(3, "Children", children);
        cmdBUTTON[3].setEnabled(children);
        set(4, "Spouse", shown && p.FirstFamily != 0);
        set(5, "Other", other);
        cmdNRMNU[5].setCancel(true);
        cmdSHOW.setDefault(true);
        break;
    }
    case 2:
        set(1, "Change", false);
        set(2, "Add", false);
        set(3, "Cancel", false);
        cmdBUTTON[4].setVisible(false);
        cmdBUTTON[5].setVisible(false);
        cmdBUTTON[3].setCancel(true);
        BRIDFrame.setEnabled(false);
        NRMNUframe.setEnabled(false);
        break;
    case 3:
        set(1, "Save", false);
        set(2, "Cancel", false);
        set(3, "Restore", false);
        cmdBUTTON[4].setVisible(false);
        cmdBUTTON[5].setVisible(false);
        cmdBUTTON[3].setCancel(true);
        NRFrame.setEnabled(true);
        BRIDFrame.setEnabled(false);
        NRMNUframe.setEnabled(false);
        if (NRValue[BoxGiven].focusable()) NRValue[BoxGiven].SetFocus();
        break;
    case 5:
        set(1, "Res", p.FirstAddress != 0);
        set(2, "Notes", p.FirstComment != 0);
        set(3, "Events", p.FirstEvent != 0);
        set(4, "Other",
            p.FirstEducation != 0 || p.FirstOccupation != 0 || p.FirstMilitary != 0 ||
                p.FirstMedical != 0);
        set(5, "Main", false);
        cmdBUTTON[5].setCancel(true);
        break;
    case 6:
        set(1, "Educ", p.FirstEducation != 0);
        set(2, "Work", p.FirstOccupation != 0);
        set(3, "Military", p.FirstMilitary != 0);
        set(4, "Medical", p.FirstMedical != 0);
        set(5, "Main", false);
        cmdBUTTON[5].setCancel(true);
        break;
    default:
        return;
    }
    for (int i = 1; i <= 5; ++i)
        cmdNRMNU[i].setEnabled(true);
    if (m == 1 || m == 6) focusButton5();
}

// ---- choosing a person ----

void frmQRKWUPDT::cmdSHOW_Click() {
    long long id = leadingNumber(newRID.Text());
    if (id <= 0) return;
    if (id > NameHeader.Highest) {
        MsgValues.Mvar = fixed(numText(id), 50);
        ShowMsg("XXXXM050");
        return;
    }
    NRDisplay(static_cast<int>(id), 0);
}

void frmQRKWUPDT::cmdRID_Click() {
    long long typed = leadingNumber(newRID.Text());
    int id = typed > 0 && typed <= NameHeader.Highest ? static_cast<int>(typed) : 0;
    SelectName(id);
    if (ReplyKey == 27) return;
    genLevel_ = 0;
    if (id > 0) NRDisplay(id, 0);
}

void frmQRKWUPDT::stepTo(int id) {
    if (id <= 0) return;
    genLevel_ = 0;
    NRDisplay(id, 0);
}

void frmQRKWUPDT::cmdPREV_Click() {
    int id = 0;
    if (nameListCount() > 0) {
        FindListEntry(curId_);
        int i = nameListIndex();
        if (i > 0) {
            setNameListIndex(i - 1);
            id = nameListId(i - 1);
        }
    } else if (curId_ > 0) {
        id = curId_ - 1;
    }
    stepTo(id);
}

void frmQRKWUPDT::cmdNEXT_Click() {
    int id = 0;
    const int n = nameListCount();
    if (n > 0) {
        FindListEntry(curId_);
        int i = nameListIndex();
        if (i < n - 1) {
            setNameListIndex(i + 1);
            id = nameListId(i + 1);
        }
    } else if (curId_ < NameHeader.Highest) {
        id = curId_ + 1;
    }
    stepTo(id);
}

void frmQRKWUPDT::FindListEntry(int xRID) {
    const int n = nameListCount();
    if (n == 0) return;
    Found = 0;
    for (int i = 0; i < n; ++i) {
        if (nameListId(i) == xRID) {
            setNameListIndex(i);
            Found = -1;
            return;
        }
    }
}

// ---- editing ----

int frmQRKWUPDT::editKindOf(int box) {
    switch (box) {
    case BoxSurnameUse:
    case BoxSex:
        return EditCapitals;
    case BoxBirthDate:
    case BoxDeathDate:
        return EditDate;
    case BoxBirthTime:
    case BoxDeathTime:
        return EditTime;
    case BoxFather:
    case BoxMother:
        return EditNumber;
    default:
        return EditFreeText;
    }
}

void frmQRKWUPDT::NRValue_GotFocus(int Index) {
    TextBox& t = NRValue[Index];
    focusText_ = rtrim(t.Text());
    curBox_ = Index;
    editKind_ = editKindOf(Index);
    t.setSelStart(0);
    if (editKind_ == EditFreeText || editKind_ == EditNumber)
        t.setSelLength(static_cast<int>(focusText_.size()));
    else
        t.setSelLength(0);
}

void frmQRKWUPDT::NRValue_KeyDown(int Index, int& KeyCode, int Shift) {
    if (editKind_ < EditNumber || editKind_ > EditCapitals) return;
    // A one-character mark box keeps one character: what is typed replaces the mark.
    maskedKeyDown(NRValue[Index], KeyCode, Shift, editKind_);
}

void frmQRKWUPDT::NRValue_KeyPress(int Index, int& KeyAscii) {
    // The masked editor has applied the key at KeyDown already.
    if (editKind_ >= EditNumber && editKind_ <= EditCapitals) KeyAscii = 0;
}

void frmQRKWUPDT::restore() {
    if (curBox_ == 0 || !NRValue.has(curBox_)) return;
    TextBox& t = NRValue[curBox_];
    if (rtrim(t.Text()) != focusText_)
        t.setText(focusText_);
    else
        RestoreField(curBox_);
    if (t.focusable()) t.SetFocus();
}

void frmQRKWUPDT::RestoreField(int FldNum) {
    RetCode = 0;
    if (!NRValue.has(FldNum) || FldNum >= static_cast<int>(savedText_.size())) return;
    TextBox& t = NRValue[FldNum];
    if (rtrim(t.Text()) != savedText_[static_cast<size_t>(FldNum)]) {
        t.setText(savedText_[static_cast<size_t>(FldNum)]);
        RetCode = -1;
    }
}

void frmQRKWUPDT::cmdFID_Click() {
    int id = static_cast<int>(
        std::max(0LL, std::min(leadingNumber(NRValue[BoxFather].Text()), 32767LL)));
    SelectName(id);
    if (ReplyKey != 27) NRValue[BoxFather].setText(numText(id));
}

void frmQRKWUPDT::cmdMID_Click() {
    int id = static_cast<int>(
        std::max(0LL, std::min(leadingNumber(NRValue[BoxMother].Text()), 32767LL)));
    SelectName(id);
    if (ReplyKey != 27) NRValue[BoxMother].setText(numText(id));
}

void frmQRKWUPDT::ReadNameDATA() {
    selectConfiguredDates();
    PersonBuf = PersonSave;
    NameREC& p = PersonBuf;
    p.Surname = padTo(NRValue[BoxSurname].Text(), 20);
    std::string use = NRValue[BoxSurnameUse].Text();
    if (use == answerKey(1)) use = "Y";
    p.Status = SetQualifier("SNU", use);
    p.Given = padTo(NRValue[BoxGiven].Text(), 30);
    p.BirthMD = DateMonthDay(NRValue[BoxBirthDate].Text(), CurDateFormat);
    p.BirthYear = DateYear(NRValue[BoxBirthDate].Text(), CurDateFormat);
    p.Qualifier = SetQualifier("BD", NRValue[BoxBirthMark].Text());
    p.BirthHM = TimeToHHMM(NRValue[BoxBirthTime].Text());
    BirthPlace = padTo(NRValue[BoxBirthPlace].Text(), 41);
    p.DeathMD = DateMonthDay(NRValue[BoxDeathDate].Text(), CurDateFormat);
    p.DeathYear = DateYear(NRValue[BoxDeathDate].Text(), CurDateFormat);
    p.Qualifier = SetQualifier("DD", NRValue[BoxDeathMark].Text());
    p.DeathHM = TimeToHHMM(NRValue[BoxDeathTime].Text());
    DeathPlace = padTo(NRValue[BoxDeathPlace].Text(), 41);
    p.Sex = padTo(NRValue[BoxSex].Text(), 1);
    typedFather_ = val(NRValue[BoxFather].Text());
    p.Qualifier = SetQualifier("FID", NRValue[BoxFatherMark].Text());
    typedMother_ = val(NRValue[BoxMother].Text());
    p.Qualifier = SetQualifier("MID", NRValue[BoxMotherMark].Text());
    if (typedFather_ <= NameHeader.Highest && typedFather_ != p.Id)
        p.Father = static_cast<int>(typedFather_);
    if (typedMother_ <= NameHeader.Highest && typedMother_ != p.Id)
        p.Mother = static_cast<int>(typedMother_);
    ShowNameDATA();
}

void frmQRKWUPDT::UpdtNameREC() {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    GetNameRec(curId_);
    if (RetCode != -1) return;
    PersonSave = PersonBuf;
    ReadNameDATA();
    if (typedFather_ != PersonBuf.Father || typedMother_ != PersonBuf.Mother ||
        (typedFather_ > 0 && typedFather_ == typedMother_)) {
        ShowMsg("UPDTM003");
        RetCode = 0;
        return;
    }
    PersonSave = PersonBuf;
    const int id = PersonSave.Id;
    const int newFather = static_cast<int>(typedFather_);
    const int newMother = static_cast<int>(typedMother_);

    GetNameRec(id);
    if (RetCode != -1) return;
    const int oldFather = PersonBuf.Father, oldMother = PersonBuf.Mother;
    shownFather_ = oldFather;
    shownMother_ = oldMother;
    const bool birthChanged =
        PersonSave.BirthYear != PersonBuf.BirthYear || PersonSave.BirthMD != PersonBuf.BirthMD;
    const bool fatherMoves = birthChanged || oldFather != newFather;
    const bool motherMoves = birthChanged || oldMother != newMother;
    // The re-links, places and the person are written together or not at all; the save
    // stops at the first record operation that fails.
    beginFamilyChange();
    bool ok = true;
    auto step = [&ok](const char* request, bool moves, int parent) {
        if (ok && moves && parent > 0) {
            ChainChild(request, parent);
            ok = RetCode == -1;
        }
    };
    step("REM", fatherMoves, oldFather);
    step("REM", motherMoves, oldMother);
    step("ADD", fatherMoves, newFather);
    step("ADD", motherMoves, newMother);
    const std::string typedBirth = BirthPlace, typedDeath = DeathPlace;
    if (ok) {
        RetCode = -1;
        SavePlaces(PersonSave.PlaceChain, 1, id);
        ok = RetCode == -1;
    }
    if (ok) {
        PersonBuf = PersonSave;
        ok = PutNameRec();
    }
    endFamilyChange(ok);
    if (RetCode != -1) {
        // Nothing was written: the typed places are still to be saved.
        BirthPlace = typedBirth;
        DeathPlace = typedDeath;
        return;
    }
    NewBirthPlace = BirthPlace;
    NewDeathPlace = DeathPlace;
    ShowNameDATA();
}

void frmQRKWUPDT::NewNameRec() {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    // The new person's record is in place at once, as its own change: Save only fills it.
    beginFamilyChange();
    endFamilyChange(AppendNameRec());
    if (RetCode != -1) return;
    idBeforeAdd_ = curId_ > 0 ? curId_ : -1;
    curId_ = NameHeader.Highest;
    genLevel_ = 0;
    PersonSave = PersonBuf;
    BirthPlace = DeathPlace = NewBirthPlace = NewDeathPlace = space(41);
    ShowNameDATA();
    showPerson(true);
    cmdSetup(3);
    RetCode = -1;
}

void frmQRKWUPDT::cancelEdit() {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    if (idBeforeAdd_ != 0) {
        // The appended person is given back; the next Add takes its number again.
        NameHeader.Highest -= 1;
        FileChanged = -1;
        curId_ = idBeforeAdd_ == -1 ? 0 : idBeforeAdd_;
        idBeforeAdd_ = 0;
    }
    if (curId_ == 0)
        showPerson(false);
    else
        NRDisplay(curId_, 0);
    cmdSetup(1);
}

// ---- commands ----

void frmQRKWUPDT::cmdBUTTON_Click(int Index) {
    const std::string caption = cmdBUTTON[Index].Caption();
    if (caption == "Update") {
        cmdSetup(2);
    } else if (caption == "Parents") {
        refresh_ = true;
        int f = shownFather_, m = shownMother_, gl = genLevel_;
        kv::frmQRKWPare->ViewPARENTS(f, m, gl);
    } else if (caption == "Children") {
        int id = curId_, none = 0, gl = genLevel_;
        kv::frmQRKWChld->ShowCHILDREN(id, none, gl);
    } else if (caption == "Spouse") {
        refresh_ = true;
        if (PersonBuf.Id != curId_) GetNameRec(curId_);
        int id = curId_, first = PersonBuf.FirstFamily, gl = genLevel_;
        kv::frmQRKWSpse->ViewMARRIAGES(id, first, gl);
    } else if (caption == "Res") {
        if (PersonBuf.Id != curId_) GetNameRec(curId_);
        int head = PersonBuf.FirstAddress, kind = 1, id = curId_;
        kv::frmQRKWAdrs->ViewADDRESS(head, kind, id);
        setEnabled(false);
    } else if (caption == "Educ" || caption == "Work" || caption == "Military" ||
               caption == "Medical") {
        if (PersonBuf.Id != curId_) GetNameRec(curId_);
        const NameREC& p = PersonBuf;
        const int k = caption == "Educ"       ? 7
                      : caption == "Work"     ? 8
                      : caption == "Military" ? 9
                                              : 10;
        int head = k == 7   ? p.FirstEducation
                   : k == 8 ? p.FirstOccupation
                   : k == 9 ? p.FirstMilitary
                            : p.FirstMedical;
        int id = curId_, kind = k;
        kv::frmQRKWMisc->ViewMiscRec(head, id, kind);
    } else if (caption == "Notes") {
        if (PersonBuf.Id != curId_) GetNameRec(curId_);
        int head = PersonBuf.FirstComment, kind = 1, id = curId_;
        kv::frmQRKWNote->ViewCOMMENTS(head, kind, id);
    } else if (caption == "Events") {
        if (PersonBuf.Id != curId_) GetNameRec(curId_);
        int head = PersonBuf.FirstEvent, kind = 1, id = curId_;
        kv::frmQRKWEvnt->ViewEVENTS(head, kind, id);
    } else if (caption == "Other") {
        cmdSetup(mode_ == 5 ? 6 : 5);
    } else if (caption == "Change") {
        idBeforeAdd_ = 0;
        cmdSetup(3);
    } else if (caption == "Add") {
        NewNameRec();
        if (RetCode != -1) cmdSetup(1);
    } else if (caption == "Cancel") {
        if (mode_ == 3)
            cancelEdit();
        else
            cmdSetup(1);
    } else if (caption == "Save") {
        for (int b : {BoxBirthDate, BoxBirthTime, BoxDeathDate, BoxDeathTime})
            if (refuseImpossible(NRValue[b], editKindOf(b))) return;
        UpdtNameREC();
        idBeforeAdd_ = 0;
        cmdSetup(1);
    } else if (caption == "Restore") {
        restore();
    } else if (caption == "Main") {
        cmdSetup(1);
    }
}

void frmQRKWUPDT::cmdNRMNU_Click(int Index) {
    switch (Index) {
    case 1:
        NewNameRec();
        if (RetCode != -1) cmdSetup(1);
        NRMNUframe.setEnabled(false);
        BRIDFrame.setEnabled(false);
        break;
    case 2: // not modal: the selection form disables this form while it is open
    case 3:
        if (Index == 2)
            kv::frmQRKWSlct.Show();
        else
            RelCALC(curId_);
        cmdFRAME.setEnabled(false);
        NRMNUframe.setEnabled(false);
        BRIDFrame.setEnabled(false);
        break;
    case 4:
        kv::frmQRKWDCLC.Show();
        break;
    case 5:
        kv::frmQRKWUPDT.Unload();
        break;
    default:
        break; // forms of later work: their buttons are disabled
    }
}

} // namespace forms
} // namespace kv
