// The comments form's design and handlers.
//
// Every piece of the text is stored, all-blank pieces inside it too, and a typed "\" is kept
// apart from the line breaks (store/commenttext.h), so what is saved loads back exactly. The
// records a save needs beyond the old chain are all taken before anything is written: when
// one cannot be had, the save stops with UPDTM050, gives the new records back and leaves the
// stored chain and the box as they were. A chain that does not load (a record that does not
// read, or a damaged chain) leaves the form closed and its opener usable again. Closing gives
// the focus back to the form that opened the comments, and enables the update form only when
// that was the opener.
#include "forms/frmQRKWNote.h"

#include "base/formbits.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "forms/frmQRKWUPDT.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/attachedchains.h"
#include "store/commenttext.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWNote> frmQRKWNote;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmNOTE";
const char* const BoxFont = "MS LineDraw";
const char* const UnsavedQuestion = "Changes to NOTES have NOT been Saved...Continue? (Y/N)";
const char* const NotSavedMsg = "UPDTM050";
constexpr int DesignWidth = 7900, DesignHeight = 2655;

// The form of each owner kind that opens the comments.
const char* openerName(int ownerKind) {
    switch (ownerKind) {
    case 1:
        return "frmQRKWUPDT";
    case 2:
        return "frmQRKWAdrs";
    case 3:
        return "frmQRKWSpse";
    case 6:
        return "frmQRKWEvnt";
    default:
        return "frmQRKWMisc";
    }
}

int linesOf(int length) {
    return (length + CommentPieceLen - 1) / CommentPieceLen;
}

} // namespace

frmQRKWNote::frmQRKWNote() : Form("frmQRKWNote") {
    setCaption("QRKWNOTE - Comments");
    setBorderStyle(vbSizable);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Move(1440, 1440, DesignWidth, DesignHeight);

    NoteMNUFrame.Move(60, 0, DesignWidth - 300, 540);
    for (Control* c : std::initializer_list<Control*>{&cmdSAVE, &txtLNUM, &txtLCNT, &cmdRETURN})
        c->setContainer(&NoteMNUFrame);
    cmdSAVE.setCaption("Save");
    cmdSAVE.Move(120, 150, 900, 300);
    for (TextBox* t : {&txtLNUM, &txtLCNT}) {
        t->setLocked(true);
        t->setTabStop(false);
        t->setAlignment(vbRightJustify);
    }
    txtLNUM.Move(DesignWidth - 2450, 150, 550, 300);
    txtLCNT.Move(DesignWidth - 1850, 150, 550, 300);
    cmdRETURN.setCaption("Return");
    cmdRETURN.Move(DesignWidth - 1200, 150, 855, 300);
    cmdRETURN.setCancel(true);

    txtNOTES.Move(60, 600, DesignWidth - 400, DesignHeight - 1300);
    txtNOTES.setMultiLine(true);
    txtNOTES.setScrollBars(2);
    txtNOTES.setFontName(BoxFont);
    txtNOTES.setFontSize(8.25);
    txtNOTES.setBorderStyle(1);
    txtNOTES.setBackColor(vbWindowBackground);
    txtNOTES.setTabIndex(0);
    cmdSAVE.setTabIndex(1);
    cmdRETURN.setTabIndex(2);

    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    onQueryUnload = [this](int& c, int m) { Form_QueryUnload(c, m); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cmdSAVE.onClick = [this] { cmdSAVE_Click(); };
    cmdRETURN.onClick = [this] { cmdRETURN_Click(); };
    txtNOTES.onChange = [this] { txtNOTES_Change(); };
    txtNOTES.onKeyUp = [this](int& k, int s) { txtNOTES_KeyUp(k, s); };
    txtNOTES.onMouseDown = [this](int b, int s, int x, int y) { txtNOTES_MouseDown(b, s, x, y); };
}

// ---- life cycle ----

void frmQRKWNote::Form_Load() {
    setFormBit("frmQRKWNote", true);
    int top = 1440, left = 1440, height = DesignHeight, width = DesignWidth;
    if (GetSettingInt(App, Section, "TOP", 0) == 0) {
        if (const Form* u = kv::frmQRKWUPDT.get()) {
            top = u->Top() + 4485;
            if (u->Top() + 2655 > Screen.Height()) top = u->Top() + 450;
            left = static_cast<int>(roundHalfEven(u->Left() - (DesignWidth - u->Width()) / 2.0));
            if (left < 0) {
                left = u->Left();
                width = u->Width();
            }
        }
    } else {
        top = static_cast<int>(GetSettingInt(App, Section, "Top", top));
        left = static_cast<int>(GetSettingInt(App, Section, "Left", left));
        height = static_cast<int>(GetSettingInt(App, Section, "Height", height));
        width = static_cast<int>(GetSettingInt(App, Section, "Width", width));
    }
    Move(left, top, width, height);
    Form_Resize();
}

void frmQRKWNote::Form_Resize() {
    if (WindowState() == vbMinimized) return;
    if (Height() < 1300) setHeight(1375);
    if (Width() < 3500) setWidth(3500);
    const int w = Width(), h = Height();
    NoteMNUFrame.setWidth(w - 300);
    txtNOTES.setHeight(h - 1300);
    txtNOTES.setWidth(w - 400);
    cmdRETURN.setLeft(w - 1200);
    txtLCNT.setLeft(w - 1850);
    txtLNUM.setLeft(w - 2450);
}

void frmQRKWNote::Form_QueryUnload(int& Cancel, int UnloadMode) {
    if (mayDropChanges()) {
        RetCode = -1;
    } else {
        RetCode = 0;
        Cancel = 1;
    }
}

void frmQRKWNote::Form_Unload(int& Cancel) {
    setFormBit("frmQRKWNote", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    SaveSetting(App, Section, "Height", numText(Height()));
    SaveSetting(App, Section, "Width", numText(Width()));
    if (Form* back = opener()) {
        back->setEnabled(true);
        if (back->Visible()) back->SetFocus();
    }
}

Form* frmQRKWNote::opener() const {
    return ownerKind_ == 0 ? nullptr : loadedForm(openerName(ownerKind_));
}

bool frmQRKWNote::unchanged() const {
    return loadedText_ == rtrim(txtNOTES.Text());
}

bool frmQRKWNote::mayDropChanges() {
    if (unchanged()) return true;
    ShowMsg(UnsavedQuestion);
    return LastReply == answerKey(1);
}

// ---- entry ----

void frmQRKWNote::ViewCOMMENTS(int& X, int& Y, int& z) {
    // Another owner's comments replace the text shown only when its changes may go.
    if (Visible() && (Y != ownerKind_ || z != ownerId_) && !mayDropChanges()) {
        RetCode = 0;
        return;
    }
    if (Form* back = opener(); back && Y != ownerKind_) back->setEnabled(true);
    head_ = X;
    ownerKind_ = Y;
    ownerId_ = z;
    if (Form* u = kv::frmQRKWUPDT.get()) u->setEnabled(false);
    if (Form* back = opener(); back && ownerKind_ != 2 && ownerKind_ < 7) back->setEnabled(false);
    LoadComments();
    // A chain that cannot be shown leaves no hidden form behind that keeps its opener waiting.
    if (RetCode != -1) {
        loadedText_ = rtrim(txtNOTES.Text());
        kv::frmQRKWNote.Unload();
        RetCode = 0;
    }
}

void frmQRKWNote::LoadComments() {
    RetCode = -1;
    if (!SysState.FamilyOpen) {
        OpenFamilyFile("WRITE");
        if (RetCode != -1) return;
    }
    txtNOTES.setText("");
    records_.assign(1, 0);
    loaded_ = 0;
    std::string raw;
    std::vector<int> chain;
    walkCommentChain(head_, chain, [&raw](int) { raw += padTo(CommentBuf.Text, CommentPieceLen); });
    if (RetCode != -1) return;
    records_.insert(records_.end(), chain.begin(), chain.end());
    loaded_ = static_cast<int>(chain.size());
    txtNOTES.setText(commentTypedText(raw));
    loadedText_ = rtrim(txtNOTES.Text());
    Show();
    ShowLineCounts();
    RetCode = -1;
}

void frmQRKWNote::SaveComments() {
    if (!SysState.FamilyOpen) {
        OpenFamilyFile("WRITE");
        if (RetCode != -1) return;
    }
    if (ownerId_ == 0) return;
    const std::string stored = commentStoredText(txtNOTES.Text());
    const int pieces = linesOf(static_cast<int>(stored.size()));

    // The old chain is reused in its order, the records it lacks are taken, and the owner
    // names the new head: all in one change, so that a failure leaves the old comment whole.
    records_.resize(static_cast<size_t>(std::max(pieces, loaded_) + 2), 0);
    const std::vector<int> before = records_;
    beginFamilyChange();
    bool ok = true;
    for (int k = loaded_ + 1; ok && k <= pieces; ++k) {
        MiscRecId.Kind = chr(KindComment);
        MiscRecId.Id = 0;
        GetMiscRec(0);
        ok = RetCode == -1;
        records_[static_cast<size_t>(k)] = MiscRecId.Id;
    }
    for (int k = 1; ok && k <= pieces; ++k) {
        GetMiscRec(records_[static_cast<size_t>(k)]);
        ok = RetCode == -1;
        if (!ok) break;
        MiscRecId.Kind = chr(KindComment);
        CommentBuf.OwnerKind = chr(ownerKind_);
        CommentBuf.Owner = ownerId_;
        CommentBuf.Prev = records_[static_cast<size_t>(k - 1)];
        CommentBuf.Next = k < pieces ? records_[static_cast<size_t>(k + 1)] : 0;
        CommentBuf.LineCount = k == 1 ? pieces : k;
        CommentBuf.Text =
            padTo(stored.substr(static_cast<size_t>((k - 1) * CommentPieceLen), CommentPieceLen),
                  CommentPieceLen);
        ok = PutMiscRec();
    }
    // The old records beyond the new end are freed.
    for (int k = pieces + 1; ok && k <= loaded_; ++k)
        ok = FreeMiscRec(records_[static_cast<size_t>(k)]);
    const int newHead = pieces > 0 ? records_[1] : 0;
    if (ok) ok = storeHead(newHead);
    endFamilyChange(ok);
    if (RetCode != -1) {
        // Nothing was written: the text stays as typed and unsaved.
        records_ = before;
        ShowMsg(NotSavedMsg);
        RetCode = 0;
        return;
    }
    written_ = pieces;
    for (int k = pieces + 1; k <= loaded_; ++k)
        records_[static_cast<size_t>(k)] = 0;
    head_ = newHead;
    LoadComments();
    CloseFamilyFile();
}

bool frmQRKWNote::storeHead(int head) {
    switch (ownerKind_) {
    case 1:
        GetNameRec(ownerId_);
        if (RetCode != -1) return false;
        PersonBuf.FirstComment = head;
        return PutNameRec();
    case 2:
        GetAddressRec(ownerId_);
        if (RetCode != -1) return false;
        AddrBuf.FirstComment = head;
        return PutAddressRec();
    default:
        GetMiscRec(ownerId_);
        if (RetCode != -1) return false;
        switch (asc(MiscRecId.Kind)) {
        case KindFamily:
            FamilyBuf.FirstComment = head;
            break;
        case KindEvent:
        case KindEventOld:
            EventBuf.FirstComment = head;
            break;
        default:
            MiscItemBuf.FirstComment = head;
            break;
        }
        return PutMiscRec();
    }
}

void frmQRKWNote::ShowLineCounts() {
    txtLNUM.setText(numText(linesOf(txtNOTES.SelStart())));
    txtLCNT.setText(numText(linesOf(static_cast<int>(txtNOTES.Text().size()))));
}

// ---- events ----

void frmQRKWNote::cmdSAVE_Click() {
    SaveComments();
}

void frmQRKWNote::cmdRETURN_Click() {
    kv::frmQRKWNote.Unload();
}

void frmQRKWNote::txtNOTES_Change() {
    ShowLineCounts();
}

void frmQRKWNote::txtNOTES_KeyUp(int& KeyCode, int Shift) {
    ShowLineCounts();
}

void frmQRKWNote::txtNOTES_MouseDown(int Button, int Shift, int X, int Y) {
    ShowLineCounts();
}

} // namespace forms
} // namespace kv
