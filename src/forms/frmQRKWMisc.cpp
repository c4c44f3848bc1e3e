// The education, occupation, military and medical form's design and handlers.
//
// A save starts from the record as stored, so the address and comment chains that the forms
// opened from here stored in it meanwhile are kept. A delete frees the addresses (with their
// comments) and the comments first and the record only when all of them went: otherwise the
// record stays naming only what is left (UPDTM051), and no record keeps a link to a freed
// one; the person's new head is stored before the record is freed. A new record that cannot
// be written is given back. Coming back to the form refreshes the Bold marks only in browse
// mode, so an edit in progress keeps its mode.
#include "forms/frmQRKWMisc.h"

#include "base/dates.h"
#include "base/formbits.h"
#include "base/maskkey.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "forms/frmQRKWAdrs.h"
#include "forms/frmQRKWNote.h"
#include "forms/frmQRKWUPDT.h"
#include "forms/maskedbox.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/attachedchains.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/texthelp.h"

namespace kv {

FormRef<forms::frmQRKWMisc> frmQRKWMisc;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmMRec";
const char* const NotDeletedMsg = "UPDTM051";
constexpr int DesignWidth = 7300;
constexpr int FieldPad = 30;

// The detail fields: index, kind, label, width, offset in the 30-character detail.
struct MiscField {
    int index, kind;
    const char* label;
    int width, offset;
};
constexpr MiscField Fields[] = {
    {1, 7, "ED Level:", 8, 0},        {2, 7, "Degree:", 4, 26},
    {3, 7, "Major Subject 1:", 9, 8}, {4, 7, "Major Subject 2:", 9, 17},
    {5, 8, "Title:", 30, 0},          {6, 9, "Service:", 22, 0},
    {7, 9, "Status:", 8, 22},         {8, 10, "Diagnosis:", 22, 0},
    {9, 10, "Status:", 8, 22},
};

// The layout of each kind: caption, frame, command frame top, form height, data frame height.
// The data frame ends 90 twips below the command frame, so that the frame's border and the
// command frame's own bottom line both show (with 30 twips they fell on one pixel row).
struct KindLayout {
    const char* caption;
    int frame, cmdTop, formHeight, dataHeight;
};
const KindLayout& layoutOf(int kind) {
    static const KindLayout layouts[] = {
        {"QRKWEDUC - Education Record", 1, 1920, 3030, 2550},
        {"QRKWOCCU - Occupation Record", 2, 1200, 2310, 1830},
        {"QRKWMILI - Military Record", 3, 1560, 2670, 2190},
        {"QRKWMEDI - Medical Record", 4, 1560, 2670, 2190},
    };
    return layouts[std::clamp(kind, 7, 10) - 7];
}

const char* chainName(int kind) {
    switch (kind) {
    case 7:
        return "education";
    case 8:
        return "occupation";
    case 9:
        return "military";
    default:
        return "medical";
    }
}

// The kind of the record in MiscRecId, older kind characters read as their codes.
int kindRead() {
    return miscKindOf(asc(MiscRecId.Kind));
}

DatedChain::Access miscAccess(int kind) {
    DatedChain::Access a;
    a.name = chainName(kind);
    a.read = [kind](int r, int& next, int& year, int& md) {
        GetMiscRec(r);
        if (RetCode != -1) return false;
        if (kindRead() != kind) {
            reportDamagedChain(chainName(kind), r, r);
            return false;
        }
        next = MiscItemBuf.Next;
        year = MiscItemBuf.FromYear;
        md = MiscItemBuf.FromMD;
        return true;
    };
    a.link = [kind](int r, int next) {
        GetMiscRec(r);
        if (RetCode != -1) return false;
        MiscRecId.Kind = chr(kind);
        MiscItemBuf.Next = next;
        return PutMiscRec();
    };
    a.limit = [] { return miscChainLimit(); };
    return a;
}

bool yes() {
    return LastReply == answerKey(1);
}

} // namespace

frmQRKWMisc::frmQRKWMisc() : Form("frmQRKWMisc"), chain_(miscAccess(7)) {
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setClientSize(DesignWidth, 2600);

    DATAFrame.Move(60, 0, DesignWidth - 120, 2535);
    for (int i = 0; i < 2; ++i) {
        Label& l = lblDTValue[i];
        l.setContainer(&DATAFrame);
        l.setCaption(i == 0 ? "Date1:" : "Date2:");
        l.Move(120 + i * 2700, 150, 660, 255);
        TextBox& t = DTValue[i];
        t.setContainer(&DATAFrame);
        t.Move(840 + i * 2700, 120, 1260, 300);
        t.setBackColor(vbWindowBackground);
        t.setBorderStyle(1);
        t.setTabIndex(i);
    }
    for (int f = 1; f <= 4; ++f) {
        MRData[f].setContainer(&DATAFrame);
        MRData[f].setVisible(false);
        MRData[f].setEnabled(false);
    }
    int row[11] = {};
    for (const MiscField& m : Fields) {
        const int frame = layoutOf(m.kind).frame;
        const int top = 180 + row[m.kind]++ * 330;
        Label& l = lblMRValue[m.index];
        l.setContainer(&MRData[frame]);
        l.setCaption(m.label);
        l.Move(120, top + 30, 1560, 255);
        TextBox& t = MRValue[m.index];
        t.setContainer(&MRData[frame]);
        t.Move(1740, top, 300 + m.width * 120, 300);
        t.setMaxLength(m.width);
        t.setBackColor(vbWindowBackground);
        t.setBorderStyle(1);
        t.setTabIndex(2 + m.index);
    }
    for (int f = 1; f <= 4; ++f)
        MRData[f].Move(60, 480, DesignWidth - 240, 180 + (f == 1 ? 4 : f == 2 ? 1 : 2) * 330 + 60);

    CMDFrame.setContainer(&DATAFrame);
    CMDFrame.Move(60, 1920, DesignWidth - 240, 540);
    for (int i = 0; i < 4; ++i) {
        CommandButton& b = cmdButton[i];
        b.setContainer(&CMDFrame);
        b.Move(120 + i * 1020, 150, 960, 330);
        b.setTabIndex(20 + i);
    }
    NAVFrame.setContainer(&CMDFrame);
    NAVFrame.setBorderStyle(0);
    NAVFrame.Move(4200, 120, 2820, 390);
    const char* nav[] = {"<<", "<-", "->", ">>"};
    const int navLeft[] = {0, 420, 2010, 2430};
    for (int i = 0; i < 4; ++i) {
        cmdNAV[i].setContainer(&NAVFrame);
        cmdNAV[i].setCaption(nav[i]);
        cmdNAV[i].Move(navLeft[i], 30, 390, 330);
    }
    for (int i = 0; i < 2; ++i) {
        TextBox& t = NAValue[i];
        t.setContainer(&NAVFrame);
        t.Move(i == 0 ? 840 : 1560, 45, 420, 300);
        t.setEnabled(false);
        t.setAlignment(vbCenter);
        t.setTabStop(false);
    }
    lblOf.setContainer(&NAVFrame);
    lblOf.setCaption("of");
    lblOf.setAlignment(vbCenter);
    lblOf.Move(1275, 75, 270, 255);

    commands_.setup = [this](int m) { MiscSetup(m); };
    commands_.show = [this] {
        newEntry_ = false;
        ShowMiscRec();
    };
    commands_.blank = [this] { ClearMiscSCRN(); };
    commands_.save = [this] {
        RetCode = 0;
        for (int i = 0; i < 2; ++i)
            if (refuseImpossible(DTValue[i], EditDate)) return;
        SaveMiscRec();
    };
    commands_.remove = [this] { DeleteMiscRec(); };
    commands_.close = [] { kv::frmQRKWMisc.Unload(); };

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cmdButton.onClick = [this](int i) { cmdButton_Click(i); };
    cmdNAV.onClick = [this](int i) { cmdNAV_Click(i); };
    DTValue.onGotFocus = [this](int i) { DTValue_GotFocus(i); };
    DTValue.onKeyDown = [this](int i, int& k, int s) { DTValue_KeyDown(i, k, s); };
    DTValue.onKeyPress = [this](int i, int& k) { DTValue_KeyPress(i, k); };
    wireMaskedFields(DTValue, [](int) { return int(EditDate); });
    MRValue.onGotFocus = [this](int i) { MRValue_GotFocus(i); };
}

// ---- life cycle ----

void frmQRKWMisc::Form_Load() {
    Form* u = kv::frmQRKWUPDT.get();
    if (u) u->setEnabled(false);
    setFormBit("frmQRKWMisc", true);
    chain_.clear();
    int top = 1440, left = 1440;
    if (GetSettingInt(App, Section, "TOP", 0) == 0) {
        if (u) {
            top = u->Top() + 2715;
            left = static_cast<int>(roundHalfEven(u->Left() + (u->Width() - Width()) / 2.0));
            if (left < 0) left = u->Left();
        }
    } else {
        top = static_cast<int>(GetSettingInt(App, Section, "Top", top));
        left = static_cast<int>(GetSettingInt(App, Section, "Left", left));
    }
    Move(left, top);
}

void frmQRKWMisc::Form_Activate() {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    if (mode_ == 1 && chain_.index() != 0) MiscSetup(1);
}

void frmQRKWMisc::Form_Unload(int& Cancel) {
    setFormBit("frmQRKWMisc", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    if (Form* u = kv::frmQRKWUPDT.get()) {
        u->setEnabled(true);
        if (u->Visible()) u->SetFocus();
    }
}

// ---- entry and display ----

void frmQRKWMisc::ViewMiscRec(int& X, int& Y, int& z) {
    person_ = Y;
    kind_ = std::clamp(z, 7, 10);
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    SelectDateFormat(configDateFormat());
    emptyDate_ = DateFieldText(0, 0);
    DTValue[0].setText(emptyDate_);
    DTValue[1].setText(emptyDate_);
    const KindLayout& k = layoutOf(kind_);
    setCaption(k.caption);
    for (int f = 1; f <= 4; ++f) {
        MRData[f].setVisible(f == k.frame);
        MRData[f].setEnabled(f == k.frame);
    }
    CMDFrame.setTop(k.cmdTop);
    setHeight(k.formHeight);
    DATAFrame.setHeight(k.dataHeight);
    chain_ = DatedChain(miscAccess(kind_));
    if (X != 0) {
        chain_.build(X);
        if (chain_.count() > 0) {
            ShowMiscRec();
            return;
        }
    }
    ClearMiscSCRN();
    MiscSetup(3);
}

bool frmQRKWMisc::readCurrent() {
    if (chain_.current() == 0) return false; // 0 would allocate a record
    GetMiscRec(chain_.current());
    return RetCode == -1 && kindRead() == kind_;
}

std::string& frmQRKWMisc::detail() {
    switch (kind_) {
    case 7:
        return EducationBuf;
    case 8:
        return OccupationBuf;
    case 9:
        return MilitaryBuf;
    default:
        return MedicalBuf;
    }
}

void frmQRKWMisc::showNumbers() {
    NAValue[0].setText(chain_.shownNumber());
    NAValue[1].setText(chain_.countText());
}

void frmQRKWMisc::ShowMiscRec() {
    if (readCurrent()) {
        shown_ = MiscItemBuf;
        shownDetail_ = padTo(detail(), MiscDetailLen);
        ShowMiscFld(0);
        ShowMiscFld(-1);
        for (const MiscField& m : Fields)
            if (m.kind == kind_) ShowMiscFld(m.index);
    }
    showNumbers();
    MiscSetup(1);
    Show();
}

void frmQRKWMisc::ShowMiscFld(int field) {
    if (field == 0) {
        DTValue[0].setText(DateFieldText(shown_.FromMD, shown_.FromYear));
    } else if (field == -1) {
        DTValue[1].setText(DateFieldText(shown_.ToMD, shown_.ToYear));
    } else {
        for (const MiscField& m : Fields)
            if (m.index == field)
                MRValue[field].setText(padTo(shownDetail_.substr(static_cast<size_t>(m.offset),
                                                                 static_cast<size_t>(m.width)),
                                             FieldPad));
    }
}

// ---- saving and deleting ----

void frmQRKWMisc::SaveMiscRec() {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    SelectDateFormat(configDateFormat());
    // The record, a new one taken for it, its place in the chain and the head land together.
    const int shownHead = chain_.head();
    ScopedFamilyChange change;
    int rec = 0;
    if (newEntry_) {
        MiscRecId.Kind = chr(kind_);
        MiscRecId.Id = 0;
        GetMiscRec(0);
        if (RetCode != -1) return;
        rec = MiscRecId.Id;
        MiscItemBuf.OwnerKind = chr(1);
        MiscItemBuf.Owner = person_;
    } else {
        // The record as stored: its address and comment heads may be newer than those shown.
        rec = chain_.current();
        if (!readCurrent()) {
            RetCode = 0;
            return;
        }
        MiscRecId.Kind = chr(kind_);
    }
    const int oldYear = MiscItemBuf.FromYear, oldMd = MiscItemBuf.FromMD;
    auto date = [this](int i) { return padTo(DTValue[i].Text(), 20); };
    MiscItemBuf.FromMD = DateMonthDay(date(0), CurDateFormat);
    MiscItemBuf.FromYear = DateYear(date(0), CurDateFormat);
    MiscItemBuf.ToMD = DateMonthDay(date(1), CurDateFormat);
    MiscItemBuf.ToYear = DateYear(date(1), CurDateFormat);
    std::string d = padTo(detail(), MiscDetailLen);
    for (const MiscField& m : Fields)
        if (m.kind == kind_)
            d.replace(static_cast<size_t>(m.offset), static_cast<size_t>(m.width),
                      padTo(MRValue[m.index].Text(), static_cast<size_t>(m.width)));
    detail() = d;
    auto failed = [&] {
        change.end(false);
        chain_.build(shownHead);
        showNumbers();
        RetCode = 0;
    };
    if (!PutMiscRec()) return failed();
    const int oldHead = chain_.head();
    const bool moved = MiscItemBuf.FromYear != oldYear || MiscItemBuf.FromMD != oldMd;
    if (!newEntry_ && moved && !chain_.remove()) return failed();
    if ((newEntry_ || moved) && !chain_.place(rec)) return failed();
    if (chain_.head() != oldHead && !storeHead(chain_.head())) return failed();
    if (!change.end(true)) return failed();
    newEntry_ = false;
    RetCode = -1;
}

bool frmQRKWMisc::storeHead(int head) {
    GetNameRec(person_);
    if (RetCode != -1) return false;
    switch (kind_) {
    case 7:
        PersonBuf.FirstEducation = head;
        break;
    case 8:
        PersonBuf.FirstOccupation = head;
        break;
    case 9:
        PersonBuf.FirstMilitary = head;
        break;
    default:
        PersonBuf.FirstMedical = head;
        break;
    }
    return PutNameRec();
}

// A delete that failed part-way: its change is dropped, so the record keeps all it had.
void frmQRKWMisc::keepRecord(int rec) {
    MsgValues.Nvar1 = RecNoToLong(rec);
    ShowMsg(NotDeletedMsg);
    RetCode = 0;
}

void frmQRKWMisc::DeleteMiscRec() {
    RetCode = 0;
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    ShowMsg("UPDTM007");
    if (!yes()) return;
    const int rec = chain_.current();
    if (!readCurrent()) {
        RetCode = 0;
        return;
    }
    const int addresses = MiscItemBuf.FirstAddress, comments = MiscItemBuf.FirstComment;
    if (addresses != 0) {
        ShowMsg("UPDTM008");
        if (!yes()) return;
    }
    if (comments != 0) {
        ShowMsg("UPDTM009");
        if (!yes()) return;
    }
    ScopedFamilyChange change;
    if (addresses != 0) {
        FreeAddressChain(addresses);
        if (RetCode != -1) return keepRecord(rec);
    }
    if (comments != 0) {
        FreeCommentChain(comments);
        if (RetCode != -1) return keepRecord(rec);
    }
    const int oldHead = chain_.head();
    if (!chain_.remove()) return keepRecord(rec);
    if ((chain_.head() != oldHead && !storeHead(chain_.head())) || !FreeMiscRec(rec) ||
        !change.end(true)) {
        change.end(false);
        // The person still names the record.
        chain_.build(oldHead);
        showNumbers();
        return keepRecord(rec);
    }
    showNumbers();
    RetCode = -1;
}

void frmQRKWMisc::ClearMiscSCRN() {
    DTValue[0].setText(emptyDate_);
    DTValue[1].setText(emptyDate_);
    MRValue.forEach([](TextBox& t) { t.setText(""); });
    NAVFrame.setEnabled(false);
    NAValue[0].setText("");
    NAValue[1].setText("");
    Show();
    newEntry_ = true;
}

// ---- modes and buttons ----

void frmQRKWMisc::MiscSetup(int mode) {
    mode_ = mode;
    for (int i = 0; i <= 3; ++i) {
        cmdButton[i].setVisible(true);
        cmdButton[i].setFontBold(false);
        cmdButton[i].setEnabled(true);
        cmdButton[i].setDefault(false);
        cmdButton[i].setCancel(false);
    }
    for (int f = 1; f <= 4; ++f)
        MRData[f].setEnabled(false);
    DTValue[0].setEnabled(false);
    DTValue[1].setEnabled(false);
    NAVFrame.setEnabled(false);
    switch (mode) {
    case 1: {
        const bool read = readCurrent();
        cmdButton[0].setCaption("Update");
        cmdButton[1].setCaption("Address");
        cmdButton[1].setFontBold(read && MiscItemBuf.FirstAddress != 0);
        cmdButton[2].setCaption("Notes");
        cmdButton[2].setFontBold(read && MiscItemBuf.FirstComment != 0);
        cmdButton[3].setCaption("Return");
        cmdButton[3].setDefault(true);
        cmdButton[3].setCancel(true);
        NAVFrame.setEnabled(true);
        cmdNAV[1].setEnabled(chain_.index() < chain_.count());
        cmdNAV[2].setEnabled(chain_.index() > 1);
        break;
    }
    case 2:
        cmdButton[0].setCaption("Change");
        cmdButton[1].setCaption("Add");
        cmdButton[2].setCaption("Delete");
        cmdButton[3].setCaption("Cancel");
        cmdButton[3].setDefault(true);
        cmdButton[3].setCancel(true);
        break;
    case 3:
        cmdButton[0].setCaption("Save");
        cmdButton[1].setCaption("Cancel");
        cmdButton[1].setCancel(true);
        cmdButton[2].setCaption("Restore");
        cmdButton[3].setVisible(false);
        DTValue[0].setEnabled(true);
        DTValue[1].setEnabled(true);
        MRData[layoutOf(kind_).frame].setEnabled(true);
        if (DTValue[0].focusable()) DTValue[0].SetFocus();
        break;
    default:
        break;
    }
}

void frmQRKWMisc::cmdButton_Click(int Index) {
    const std::string caption = cmdButton[Index].Caption();
    if (runDatedCommand(caption, chain_, commands_)) return;
    if (caption == "Address") {
        if (!readCurrent()) return;
        int head = MiscItemBuf.FirstAddress, kind = 10, id = chain_.current();
        kv::frmQRKWAdrs->ViewADDRESS(head, kind, id);
    } else if (caption == "Notes") {
        if (!readCurrent()) return;
        int head = MiscItemBuf.FirstComment, kind = kind_, id = chain_.current();
        kv::frmQRKWNote->ViewCOMMENTS(head, kind, id);
    } else if (caption == "Restore") {
        restore();
    }
}

void frmQRKWMisc::cmdNAV_Click(int Index) {
    chain_.go(Index);
    ShowMiscRec();
}

TextBox& frmQRKWMisc::focusBox() {
    return focusField_ > 0 ? MRValue[focusField_] : DTValue[-focusField_];
}

void frmQRKWMisc::restore() {
    TextBox& t = focusBox();
    if (rtrim(t.Text()) != focusText_)
        t.setText(focusText_);
    else
        ShowMiscFld(focusField_);
    if (t.focusable()) t.SetFocus();
}

// ---- keys ----

void frmQRKWMisc::DTValue_GotFocus(int Index) {
    TextBox& t = DTValue[Index];
    focusField_ = -Index;
    focusText_ = rtrim(t.Text());
    t.setText(focusText_);
    t.setSelStart(0);
    t.setSelLength(0);
}

void frmQRKWMisc::DTValue_KeyDown(int Index, int& KeyCode, int Shift) {
    maskedKeyDown(DTValue[Index], KeyCode, Shift, EditDate);
}

void frmQRKWMisc::DTValue_KeyPress(int Index, int& KeyAscii) {
    KeyAscii = 0;
}

void frmQRKWMisc::MRValue_GotFocus(int Index) {
    TextBox& t = MRValue[Index];
    focusField_ = Index;
    focusText_ = rtrim(t.Text());
    t.setText(focusText_);
    t.setSelStart(0);
    t.setSelLength(static_cast<int>(focusText_.size()));
}

} // namespace forms
} // namespace kv
