// The address form's design and handlers.
//
// A delete frees the address's comments first and the address only when all of them went:
// otherwise the address stays with what is left of its comments (UPDTM051), and no record
// keeps a link to a freed one; the owner's new head is stored before the address is freed.
// A save writes the address before it moves it in the chain, and a new address that cannot
// be written is given back. Each save starts from the address as stored, so a comment chain
// stored meanwhile by the comments form is kept. In the long layout a blank entry has a blank
// phone. Coming back to the form refreshes the Bold marks only in browse mode, so an edit in
// progress keeps its mode.
#include "forms/frmQRKWAdrs.h"

#include "base/dates.h"
#include "base/formbits.h"
#include "base/maskkey.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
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

FormRef<forms::frmQRKWAdrs> frmQRKWAdrs;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmADRS";
const char* const NotDeletedMsg = "UPDTM051";
constexpr int DesignWidth = 6300, DesignHeight = 4260;
constexpr int FieldPad = 40;

// Field widths of the short and the long layout (fields 2 to 8; 0 for a field not shown).
constexpr int ShortWidths[] = {0, 0, 14, 30, 30, 15, 4, 5, 0};
constexpr int LongWidths[] = {0, 0, 14, 30, 30, 20, 12, 12, 16};

DatedChain::Access addressAccess() {
    DatedChain::Access a;
    a.name = "address";
    a.read = [](int r, int& next, int& year, int& md) {
        GetAddressRec(r);
        if (RetCode != -1) return false;
        if (AddrBuf.Mark != "\x02") {
            reportDamagedChain("address", r, r);
            return false;
        }
        next = AddrBuf.Next;
        year = AddrBuf.FromYear;
        md = AddrBuf.FromMD;
        return true;
    };
    a.link = [](int r, int next) {
        GetAddressRec(r);
        if (RetCode != -1) return false;
        AddrBuf.Next = next;
        return PutAddressRec();
    };
    a.limit = [] { return addressChainLimit(); };
    return a;
}

bool yes() {
    return LastReply == answerKey(1);
}

} // namespace

frmQRKWAdrs::frmQRKWAdrs() : Form("frmQRKWAdrs"), chain_(addressAccess()) {
    setCaption("QRKWADRS - Address");
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setClientSize(DesignWidth, DesignHeight);

    DATAFrame.Move(60, 0, DesignWidth - 120, 2820);
    // Field, label, label left, row, box left, box width.
    struct Cell {
        int field;
        const char* label;
        int labelLeft, row, left, width;
    };
    const Cell cells[] = {
        {0, "From:", 120, 0, 1500, 1200},           {1, "To:", 3000, 0, 3500, 1200},
        {2, "Phone:", 120, 1, 1500, 1800},          {3, "Line1:", 120, 2, 1500, 4500},
        {4, "Line2:", 120, 3, 1500, 4500},          {5, "City:", 120, 4, 1500, 2700},
        {6, "State/Province:", 120, 5, 1500, 1700}, {7, "Postal Code:", 3300, 5, 4500, 1500},
        {8, "Country:", 120, 6, 1500, 2400},
    };
    for (const Cell& c : cells) {
        const int top = 180 + c.row * 360;
        TextBox& t = ARValue[c.field];
        t.setContainer(&DATAFrame);
        t.Move(c.left, top, c.width, 300);
        t.setTabIndex(c.field);
        t.setBackColor(vbWindowBackground);
        t.setBorderStyle(1);
        Label& l = lblARValue[c.field];
        l.setContainer(&DATAFrame);
        l.setCaption(c.label);
        l.Move(c.labelLeft, top + 30, c.left - c.labelLeft - 60, 255);
    }

    NAVFrame.Move(60, 2820, DesignWidth - 120, 600);
    const char* nav[] = {"<<", "<-", "->", ">>"};
    const int navLeft[] = {1200, 1800, 4200, 4800};
    for (int i = 0; i < 4; ++i) {
        cmdNAV[i].setContainer(&NAVFrame);
        cmdNAV[i].setCaption(nav[i]);
        cmdNAV[i].Move(navLeft[i], 180, 540, 300);
    }
    for (int f : {9, 10}) {
        ARValue[f].setContainer(&NAVFrame);
        ARValue[f].Move(f == 9 ? 2460 : 3420, 180, 540, 300);
        ARValue[f].setEnabled(false);
        ARValue[f].setAlignment(vbCenter);
        ARValue[f].setTabStop(false);
    }
    lblARValue[9].setContainer(&NAVFrame);
    lblARValue[9].setCaption("of");
    lblARValue[9].setAlignment(vbCenter);
    lblARValue[9].Move(3000, 210, 420, 255);

    CMDFrame.Move(60, 3420, DesignWidth - 120, 660);
    for (int i = 0; i < 4; ++i) {
        cmdButton[i].setContainer(&CMDFrame);
        cmdButton[i].Move(240 + i * 1500, 180, 1320, 330);
        cmdButton[i].setTabIndex(20 + i);
    }

    commands_.setup = [this](int m) { cmdSetup(m); };
    commands_.show = [this] {
        ShowADRInfo();
        cmdSetup(1);
    };
    commands_.blank = [this] { ClearSCRN(); };
    commands_.save = [this] {
        RetCode = 0;
        for (int i = 0; i < 2; ++i)
            if (refuseImpossible(ARValue[i], EditDate)) return;
        SaveADRInfo();
    };
    commands_.remove = [this] { DeleteADRRec(); };
    commands_.close = [] { kv::frmQRKWAdrs.Unload(); };

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onResize = [this] { Form_Resize(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cmdButton.onClick = [this](int i) { cmdButton_Click(i); };
    cmdNAV.onClick = [this](int i) { cmdNAV_Click(i); };
    ARValue.onGotFocus = [this](int i) { ARValue_GotFocus(i); };
    ARValue.onKeyDown = [this](int i, int& k, int s) { ARValue_KeyDown(i, k, s); };
    ARValue.onKeyPress = [this](int i, int& k) { ARValue_KeyPress(i, k); };
    wireMaskedFields(ARValue, [this](int i) { return fieldKind(i); });
}

// ---- life cycle ----

void frmQRKWAdrs::Form_Load() {
    setFormBit("frmQRKWAdrs", true);
    chain_.clear();
    int top = 1440, left = 1440;
    if (GetSettingInt(App, Section, "TOP", 0) == 0) {
        if (const Form* u = kv::frmQRKWUPDT.get()) {
            top = u->Top() + 3585;
            if (top + Height() > Screen.Height()) top = u->Top() + 450;
            left = static_cast<int>(roundHalfEven(u->Left() - (Width() - u->Width()) / 2.0));
            if (left < 0) left = u->Left();
        }
    } else {
        top = static_cast<int>(GetSettingInt(App, Section, "Top", top));
        left = static_cast<int>(GetSettingInt(App, Section, "Left", left));
    }
    Move(left, top);
}

void frmQRKWAdrs::Form_Activate() {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    if (mode_ == 1 && chain_.index() != 0) cmdSetup(1);
}

void frmQRKWAdrs::Form_Resize() {
    if (WindowState() == vbMinimized) return;
    // The form keeps its designed size.
    if (ScaleWidth() != DesignWidth || ScaleHeight() != DesignHeight)
        setClientSize(DesignWidth, DesignHeight);
}

void frmQRKWAdrs::Form_Unload(int& Cancel) {
    setFormBit("frmQRKWAdrs", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    Form* back = loadedForm("frmQRKWSpse");
    if (!back) back = loadedForm("frmQRKWMisc");
    if (!back) back = kv::frmQRKWUPDT.get();
    if (back) {
        back->setEnabled(true);
        if (back->Visible()) back->SetFocus();
    }
}

// ---- entry and display ----

void frmQRKWAdrs::ViewADDRESS(int& ADRNO, int& SRTYPE, int& SRNO) {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    SelectDateFormat(configDateFormat());
    ownerKind_ = SRTYPE;
    ownerId_ = SRNO;
    layout_ = AddrHeader.Flags & 0xFF;
    for (int f = 2; f <= 8; ++f)
        ARValue[f].setMaxLength(maxLength(f));
    ARValue[8].setVisible(longLayout());
    lblARValue[8].setVisible(longLayout());
    emptyDate_ = DateFieldText(0, 0);
    ARValue[0].setText(emptyDate_);
    ARValue[1].setText(emptyDate_);
    chain_.clear();
    if (ADRNO != 0) {
        chain_.build(ADRNO);
        if (chain_.count() > 0) {
            ShowADRInfo();
            cmdSetup(1);
            return;
        }
    }
    ClearSCRN();
    cmdSetup(3);
}

int frmQRKWAdrs::maxLength(int field) const {
    if (field < 2 || field > 8) return 0;
    return longLayout() ? LongWidths[field] : ShortWidths[field];
}

std::string frmQRKWAdrs::fieldText(const std::string& value) {
    return padTo(rtrim(value), FieldPad);
}

void frmQRKWAdrs::BldADRCHN(int X) {
    chain_.place(X);
    showNumbers();
}

void frmQRKWAdrs::showNumbers() {
    ARValue[9].setText(chain_.shownNumber());
    ARValue[10].setText(chain_.countText());
}

bool frmQRKWAdrs::readCurrent() {
    if (chain_.current() == 0) return false; // 0 would allocate a record
    GetAddressRec(chain_.current());
    return RetCode == -1;
}

void frmQRKWAdrs::ShowADRInfo() {
    if (readCurrent()) {
        for (int f = 0; f <= (longLayout() ? 8 : 7); ++f)
            ShowADRFld(f);
    }
    showNumbers();
    Show();
}

void frmQRKWAdrs::ShowADRFld(int X) {
    const ADRRec& a = AddrBuf;
    std::string text;
    switch (X) {
    case 0:
        text = DateFieldText(a.FromMD, a.FromYear);
        break;
    case 1:
        text = DateFieldText(a.ToMD, a.ToYear);
        break;
    case 2:
        if (longLayout()) {
            text = fieldText(AddrLongBuf.Phone);
        } else {
            text = "(" + RecNoZeroText(AddrShortBuf.AreaCode, 3) + ") " +
                   RecNoZeroText(AddrShortBuf.Exchange, 3) + "-" +
                   RecNoZeroText(AddrShortBuf.Number, 4);
        }
        break;
    case 3:
        text = fieldText(longLayout() ? AddrLongBuf.Line1 : AddrShortBuf.Line1);
        break;
    case 4:
        text = fieldText(longLayout() ? AddrLongBuf.Line2 : AddrShortBuf.Line2);
        break;
    case 5:
        text = fieldText(longLayout() ? AddrLongBuf.City : AddrShortBuf.City);
        break;
    case 6:
        text = fieldText(longLayout() ? AddrLongBuf.State : AddrShortBuf.State);
        break;
    case 7:
        text = fieldText(longLayout() ? AddrLongBuf.Postal : AddrShortBuf.Zip);
        break;
    case 8:
        if (!longLayout()) return;
        text = fieldText(AddrLongBuf.Country);
        break;
    default:
        return;
    }
    ARValue[X].setText(text);
}

void frmQRKWAdrs::GetADRInfo() {
    auto field = [this](int f) { return padTo(ARValue[f].Text(), FieldPad); };
    ADRRec& a = AddrBuf;
    a.FromMD = DateMonthDay(field(0), CurDateFormat);
    a.FromYear = DateYear(field(0), CurDateFormat);
    a.ToMD = DateMonthDay(field(1), CurDateFormat);
    a.ToYear = DateYear(field(1), CurDateFormat);
    auto cut = [&](int f) { return padTo(field(f), static_cast<size_t>(maxLength(f))); };
    if (longLayout()) {
        AddrLongBuf.Phone = cut(2);
        AddrLongBuf.Line1 = cut(3);
        AddrLongBuf.Line2 = cut(4);
        AddrLongBuf.City = cut(5);
        AddrLongBuf.State = cut(6);
        AddrLongBuf.Postal = cut(7);
        AddrLongBuf.Country = cut(8);
    } else {
        const std::string phone = field(2);
        auto number = [](const std::string& s) {
            return static_cast<int>(std::min(9999.0, std::max(0.0, val(s))));
        };
        AddrShortBuf.AreaCode = number(mid(phone, 2, 3));
        AddrShortBuf.Exchange = number(mid(phone, 7, 3));
        AddrShortBuf.Number = number(mid(phone, 11, 4));
        AddrShortBuf.Line1 = cut(3);
        AddrShortBuf.Line2 = cut(4);
        AddrShortBuf.City = cut(5);
        AddrShortBuf.State = cut(6);
        AddrShortBuf.Zip = cut(7);
    }
}

// ---- saving and deleting ----

void frmQRKWAdrs::SaveADRInfo() {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    SelectDateFormat(configDateFormat());
    const int oldHead = chain_.head();
    // The address, a new record taken for it, its place in the chain and the head land
    // together.
    ScopedFamilyChange change;
    auto failed = [&] {
        change.end(false);
        chain_.build(oldHead);
        showNumbers();
        RetCode = 0;
    };
    int rec = 0;
    if (newEntry_) {
        GetAddressRec(0);
        if (RetCode != -1) return;
        rec = AddrBuf.Id;
        AddrBuf.OwnerKind = chr(ownerKind_);
        AddrBuf.Owner = ownerId_;
    } else {
        rec = chain_.current();
        if (!readCurrent()) {
            RetCode = 0;
            return;
        }
    }
    GetADRInfo();
    if (!PutAddressRec()) return failed();
    if (!newEntry_ && !RemoveADREntry()) return failed();
    BldADRCHN(rec);
    if (chain_.head() != oldHead && !StoreADRHead(chain_.head())) return failed();
    if (!change.end(true)) return failed();
    newEntry_ = false;
    RetCode = -1;
}

bool frmQRKWAdrs::RemoveADREntry() {
    const bool done = chain_.remove();
    showNumbers();
    return done;
}

bool frmQRKWAdrs::StoreADRHead(int head) {
    if (ownerKind_ == 1) {
        GetNameRec(ownerId_);
        if (RetCode != -1) return false;
        PersonBuf.FirstAddress = head;
        return PutNameRec();
    }
    GetMiscRec(ownerId_);
    if (RetCode != -1) return false;
    if (ownerKind_ == 3)
        FamilyBuf.FirstAddress = head;
    else
        MiscItemBuf.FirstAddress = head;
    return PutMiscRec();
}

void frmQRKWAdrs::DeleteADRRec() {
    RetCode = 0;
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    ShowMsg("UPDTM007");
    if (!yes()) return;
    const int rec = chain_.current();
    if (!readCurrent()) {
        RetCode = 0;
        return;
    }
    const int comments = AddrBuf.FirstComment;
    if (comments != 0) {
        ShowMsg("UPDTM009");
        if (!yes()) {
            RetCode = 0;
            return;
        }
    }
    // The comments, the address and its place in the chain go in one change; when it fails
    // the address stays whole, and the user is told.
    const int oldHead = chain_.head();
    ScopedFamilyChange change;
    auto keep = [&] {
        change.end(false);
        chain_.build(oldHead);
        showNumbers();
        MsgValues.Nvar1 = RecNoToLong(rec);
        ShowMsg(NotDeletedMsg);
        RetCode = 0;
    };
    if (comments != 0) {
        FreeCommentChain(comments);
        if (RetCode != -1) return keep();
    }
    if (!RemoveADREntry()) return keep();
    if (chain_.head() != oldHead && !StoreADRHead(chain_.head())) return keep();
    if (!FreeAddressRec(rec) || !change.end(true)) return keep();
    RetCode = -1;
}

void frmQRKWAdrs::ClearSCRN() {
    ARValue[0].setText(emptyDate_);
    ARValue[1].setText(emptyDate_);
    ARValue[2].setText(longLayout() ? "" : "(000) 000-0000");
    for (int f = 3; f <= 8; ++f)
        ARValue[f].setText("");
    Show();
    newEntry_ = true;
}

// ---- modes and buttons ----

void frmQRKWAdrs::cmdSetup(int cmdOPT) {
    mode_ = cmdOPT;
    for (int i = 1; i <= 3; ++i) {
        cmdButton[i].setVisible(true);
        cmdButton[i].setFontBold(false);
        cmdButton[i].setEnabled(true);
        cmdButton[i].setDefault(false);
        cmdButton[i].setCancel(false);
    }
    cmdButton[0].setDefault(false);
    for (int f = 0; f <= 8; ++f)
        ARValue[f].setEnabled(false);
    NAVFrame.setEnabled(false);
    switch (cmdOPT) {
    case 1: {
        const bool comments = readCurrent() && AddrBuf.FirstComment != 0;
        cmdButton[0].setCaption("Update");
        cmdButton[1].setCaption("Notes");
        cmdButton[1].setFontBold(comments);
        cmdButton[2].setVisible(false);
        cmdButton[3].setCaption("Return");
        cmdButton[3].setDefault(true);
        cmdButton[3].setCancel(true);
        NAVFrame.setEnabled(true);
        cmdNAV[1].setEnabled(chain_.index() < chain_.count());
        cmdNAV[2].setEnabled(chain_.index() > 1);
        newEntry_ = false;
        break;
    }
    case 2:
        cmdButton[0].setCaption("Change");
        cmdButton[1].setCaption("Add");
        cmdButton[2].setCaption("Delete");
        cmdButton[3].setCaption("Cancel");
        cmdButton[3].setCancel(true);
        break;
    case 3:
        cmdButton[0].setCaption("Save");
        cmdButton[1].setCaption("Cancel");
        cmdButton[1].setCancel(true);
        cmdButton[2].setCaption("Restore");
        cmdButton[3].setVisible(false);
        for (int f = 0; f <= 8; ++f)
            ARValue[f].setEnabled(true);
        if (ARValue[0].focusable()) ARValue[0].SetFocus();
        break;
    default:
        break;
    }
}

void frmQRKWAdrs::cmdButton_Click(int Index) {
    const std::string caption = cmdButton[Index].Caption();
    if (runDatedCommand(caption, chain_, commands_)) return;
    if (caption == "Notes") {
        if (!readCurrent()) return;
        int head = AddrBuf.FirstComment, kind = 2, id = chain_.current();
        kv::frmQRKWNote->ViewCOMMENTS(head, kind, id);
    } else if (caption == "Restore") {
        restore();
    }
}

void frmQRKWAdrs::cmdNAV_Click(int Index) {
    chain_.go(Index);
    commands_.show();
}

void frmQRKWAdrs::restore() {
    if (focusField_ < 0 || focusField_ > 8) return;
    TextBox& t = ARValue[focusField_];
    if (rtrim(t.Text()) != focusText_) {
        t.setText(focusText_);
    } else {
        // The stored value of the address shown; for a new entry, of the one shown before.
        if (readCurrent()) ShowADRFld(focusField_);
    }
    if (t.focusable()) t.SetFocus();
}

// ---- keys ----

void frmQRKWAdrs::ARValue_GotFocus(int Index) {
    if (Index > 8) return;
    TextBox& t = ARValue[Index];
    focusField_ = Index;
    focusText_ = rtrim(t.Text());
    t.setText(focusText_);
    editKind_ = fieldKind(Index);
    t.setSelStart(editKind_ == EditPhone ? 1 : 0);
    t.setSelLength(editKind_ == EditFreeText ? static_cast<int>(focusText_.size()) : 0);
}

void frmQRKWAdrs::ARValue_KeyDown(int Index, int& KeyCode, int Shift) {
    if (Index != focusField_ || editKind_ == EditFreeText) return;
    maskedKeyDown(ARValue[Index], KeyCode, Shift, editKind_);
}

void frmQRKWAdrs::ARValue_KeyPress(int Index, int& KeyAscii) {
    if (Index == focusField_ && editKind_ != EditFreeText) KeyAscii = 0;
}

} // namespace forms
} // namespace kv
