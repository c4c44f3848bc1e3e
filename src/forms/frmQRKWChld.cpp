// The children form's design and handlers.
//
// A moved child is never left out of a parent's chain: when the child it now follows cannot
// be found in that parent's chain (a damaged family file), it goes first in that chain and
// XXXXM093 reports the damage.
#include "forms/frmQRKWChld.h"

#include "base/formbits.h"
#include "base/msg.h"
#include "base/state.h"
#include "forms/frmQRKWPare.h"
#include "forms/frmQRKWSpse.h"
#include "forms/frmQRKWUPDT.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/chains.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/texthelp.h"

#include <algorithm>
#include <functional>

namespace kv {

FormRef<forms::frmQRKWChld> frmQRKWChld;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmCHLD";
constexpr int LineLen = 85;
constexpr int DesignWidth = 8650, DesignHeight = 3400;
const char* const BoxFont = "MS LineDraw";

// Writes text into the line at 1-based column col.
void put(std::string& line, int col, const std::string& text) {
    for (size_t i = 0; i < text.size() && col - 1 + i < line.size(); ++i)
        line[static_cast<size_t>(col - 1) + i] = text[i];
}

std::string rightIn(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

int& childLink(NameREC& child, int parent) {
    return child.Father == parent ? child.NextFatherChild : child.NextMotherChild;
}

} // namespace

frmQRKWChld::frmQRKWChld() : Form("frmQRKWChld") {
    setCaption("QRKWCHLD -  Children");
    setBorderStyle(vbSizable);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setKeyPreview(true);
    setWidth(9450);
    setHeight(3405);

    INFOFrame.Move(60, 0, 9135, 2415);
    INFOLbl.setContainer(&INFOFrame);
    INFOLbl.setCaption("#    ID     Parents  Sex    Birth       Death    Age     Given Name");
    INFOLbl.Move(120, 180, 8775, 255);
    lstBOX.setContainer(&INFOFrame);
    lstBOX.Move(120, 480, 8895, 1815);
    for (Control* c : std::initializer_list<Control*>{&INFOLbl, &lstBOX}) {
        c->setFontName(BoxFont);
        c->setFontSize(8.25);
    }

    CMDFrame.Move(60, 2400, 9135, 480);
    const char* captions[] = {"Select Child", "Move Child", "Return"};
    const int lefts[] = {120, 3840, 7680};
    for (int i = 0; i <= 2; ++i) {
        CommandButton& b = CMDButton[i];
        b.setContainer(&CMDFrame);
        b.Move(lefts[i], 90, 1335, 330);
        b.setCaption(captions[i]);
    }
    CMDButton[2].setDefault(true);
    CMDButton[2].setCancel(true);
    MsgLine.setContainer(&CMDFrame);
    MsgLine.Move(1560, 120, 0, 285);
    MsgLine.setBorderStyle(0);
    MsgLine.setAlignment(vbCenter);
    MsgLine.setEnabled(false);
    MsgLine.setForeColor(0x00FF0000L);
    MsgLine.setBackColor(0x00C0C0C0L);
    MsgLine.setVisible(false);

    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    onKeyDown = [this](int& k, int s) { Form_KeyDown(k, s); };
    CMDButton.onClick = [this](int i) { CMDButton_Click(i); };
    lstBOX.onDblClick = [this] { lstBOX_DblClick(); };
}

// ---- life cycle ----

void frmQRKWChld::Form_Load() {
    if (Form* sp = kv::frmQRKWSpse.get())
        sp->setEnabled(false);
    else if (Form* p = kv::frmQRKWPare.get())
        p->setEnabled(false);
    else if (Form* u = kv::frmQRKWUPDT.get())
        u->setEnabled(false);

    Form* u = kv::frmQRKWUPDT.get();
    if (GetSettingInt(App, Section, "TOP", 0) == 0) {
        int top = 0, left = 0, width = DesignWidth;
        if (u) {
            top = u->Top() + 2715;
            if (top + DesignHeight > Screen.Height()) top = u->Top() + 450;
            left = static_cast<int>(roundHalfEven(u->Left() - (DesignWidth - u->Width()) / 2.0));
            if (left < 0) {
                left = u->Left();
                width = u->Width();
            }
        }
        Move(left, top, width, DesignHeight);
    } else {
        Move(static_cast<int>(GetSettingInt(App, Section, "Left", 1)),
             static_cast<int>(GetSettingInt(App, Section, "Top", 0)),
             static_cast<int>(GetSettingInt(App, Section, "Width", DesignWidth)),
             static_cast<int>(GetSettingInt(App, Section, "Height", DesignHeight)));
    }
    setFormBit("frmQRKWChld", true);
    MsgLine.setWidth(std::max(0, CMDButton[2].Left() - MsgLine.Left() - 50));
}

void frmQRKWChld::Form_Resize() {
    if (WindowState() == vbMinimized) return;
    if (Width() < 6600) setWidth(6600);
    if (Height() < 2000) setHeight(2000);
    const int dW = Width() - 9450, dH = Height() - 3405;
    INFOLbl.setWidth(std::max(0, 8775 + dW));
    INFOFrame.setWidth(std::max(0, 9135 + dW));
    INFOFrame.setHeight(std::max(0, 2415 + dH));
    lstBOX.setWidth(std::max(0, 8895 + dW));
    lstBOX.setHeight(std::max(0, 1815 + dH));
    CMDFrame.setTop(2400 + dH);
    CMDFrame.setWidth(INFOFrame.Width());
    CMDButton[1].setLeft(3840 + dW / 2);
    CMDButton[2].setLeft(7680 + dW);
    MsgLine.setWidth(std::max(0, CMDButton[2].Left() - MsgLine.Left() - 50));
}

void frmQRKWChld::Form_Unload(int& Cancel) {
    setFormBit("frmQRKWChld", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    SaveSetting(App, Section, "Width", numText(Width()));
    SaveSetting(App, Section, "Height", numText(Height()));
    Form* back = kv::frmQRKWPare.get();
    if (!back) back = kv::frmQRKWSpse.get();
    if (!back) back = kv::frmQRKWUPDT.get();
    if (back) {
        back->setEnabled(true);
        if (back->Visible()) back->SetFocus();
    }
}

// ---- the list ----

void frmQRKWChld::ShowCHILDREN(int& PID1, int& PID2, int& xGL) {
    childLevel_ = xGL + 1;
    if (lineCount_ > 0) {
        Show();
        return;
    }
    Show();
    Refresh();
    BuildChildLIST(PID1, PID2);
}

std::string frmQRKWChld::childLine(int lineNo) const {
    const NameREC& c = PersonBuf;
    std::string line(LineLen, ' ');
    put(line, 1, RecNoText(lineNo, 2));
    put(line, 4, rightIn(numText(c.Id), 5));
    put(line, 10, rightIn(numText(c.Father), 5));
    put(line, 15, QualifierMark("FID"));
    put(line, 16, rightIn(numText(c.Mother), 5));
    put(line, 21, QualifierMark("MID"));
    put(line, 24, left(c.Sex, 1));
    put(line, 27, DateFieldText(c.BirthMD, c.BirthYear));
    put(line, 37, QualifierMark("BD"));
    put(line, 39, DateFieldText(c.DeathMD, c.DeathYear));
    put(line, 49, QualifierMark("DD"));
    if (c.DeathYear == 9999 || c.BirthYear == 0) {
        put(line, 50, "  ??");
    } else {
        long long age = roundHalfEven(val(AgeText(c.BirthMD, c.BirthYear, c.DeathMD, c.DeathYear)));
        put(line, 50, rightIn(numText(age), 4));
    }
    put(line, 56, left(c.Given, 29));
    return line;
}

int frmQRKWChld::lineId(const std::string& line) {
    return static_cast<int>(roundHalfEven(val(mid(line, 4, 5))));
}

void frmQRKWChld::BuildChildLIST(int& PID1, int& PID2) {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    lstBOX.setMousePointer(vbHourglass);
    if (capacity_ == 0) capacity_ = 10;
    lines_.assign(static_cast<size_t>(capacity_) + 1, std::string());
    links_.assign(static_cast<size_t>(capacity_) + 1, ListLinkRec{});
    InitFreeList(links_, 1, capacity_);
    hdr_.Free = 1;
    hdr_.Head = hdr_.Tail = hdr_.Count = hdr_.Current = 0;
    hdr_.EntryLen = LineLen;
    lineCount_ = 0;

    mainParent_ = PID1 >= 1 ? PID1 : PID2;
    otherParent_ = PID1 >= 1 ? PID2 : PID1;
    int child = 0;
    GetNameRec(mainParent_);
    if (RetCode == -1) child = PersonBuf.FirstChild;
    for (int steps = 0; child > 0 && steps <= NameHeader.Highest; ++steps) {
        GetNameRec(child);
        if (RetCode != -1) break;
        const NameREC& c = PersonBuf;
        const bool listed = otherParent_ == 0 || (c.Father == PID1 && c.Mother == PID2) ||
                            (c.Father == PID2 && c.Mother == PID1);
        if (listed) {
            ++lineCount_;
            if (hdr_.Free == 0) {
                const int first = capacity_ + 1;
                capacity_ += 5;
                lines_.resize(static_cast<size_t>(capacity_) + 1);
                links_.resize(static_cast<size_t>(capacity_) + 1);
                InitFreeList(links_, first, capacity_);
                hdr_.Free = first;
            }
            const int slot = hdr_.Free;
            hdr_.Free = links_[static_cast<size_t>(slot)].Next;
            lines_[static_cast<size_t>(slot)] = childLine(lineCount_);
            links_[static_cast<size_t>(slot)].Prev = hdr_.Tail;
            if (hdr_.Tail != 0) links_[static_cast<size_t>(hdr_.Tail)].Next = slot;
            hdr_.Tail = slot;
        }
        child = c.Father == mainParent_ ? c.NextFatherChild : c.NextMotherChild;
    }
    if (hdr_.Tail != 0) links_[static_cast<size_t>(hdr_.Tail)].Next = 0;
    lines_.resize(static_cast<size_t>(hdr_.Tail) + 1);
    links_.resize(static_cast<size_t>(hdr_.Tail) + 1);
    hdr_.Head = hdr_.Tail > 0 ? 1 : 0;
    hdr_.Count = hdr_.Tail;
    ShowChildLIST();
    lstBOX.setMousePointer(vbDefault);
    if (lineCount_ == 0) ShowMsg("UPDTM018");
}

void frmQRKWChld::ShowChildLIST() {
    lstBOX.Clear();
    for (int s = hdr_.Head, n = 0; s != 0 && n < hdr_.Count;
         s = links_[static_cast<size_t>(s)].Next, ++n) {
        const std::string& line = lines_[static_cast<size_t>(s)];
        lstBOX.AddItem(rtrim(line));
        lstBOX.setItemData(lstBOX.NewIndex(), lineId(line));
    }
    lstBOX.Refresh();
}

// ---- commands ----

void frmQRKWChld::chooseChild() {
    if (lstBOX.ListIndex() < 0) {
        ShowMsg("First Click on Child to Select...");
        return;
    }
    int id = static_cast<int>(lstBOX.ItemData(lstBOX.ListIndex()));
    if (id == 0) return;
    kv::frmQRKWPare.Unload();
    kv::frmQRKWSpse.Unload();
    int gl = childLevel_;
    kv::frmQRKWUPDT->NRDisplay(id, gl);
    kv::frmQRKWChld.Unload();
}

void frmQRKWChld::startMove() {
    const int i = lstBOX.ListIndex();
    if (i < 0) {
        ShowMsg("First Click on Child to be Moved...");
        return;
    }
    moving_ = true;
    startIndex_ = i;
    const int id = static_cast<int>(lstBOX.ItemData(i));
    Found = 0;
    hdr_.Current = 0;
    for (int s = hdr_.Head, n = 0; s != 0 && n < hdr_.Count;
         s = links_[static_cast<size_t>(s)].Next, ++n) {
        if (lineId(lines_[static_cast<size_t>(s)]) == id) {
            hdr_.Current = s;
            Found = -1;
            break;
        }
    }
    CMDButton[0].setCaption("Save Move");
    CMDButton[1].setVisible(false);
    MsgLine.setText("Use Up and Down Cursor Keys to Move Child");
    MsgLine.setVisible(true);
    CMDButton[2].setCaption("Cancel");
    if (lstBOX.focusable()) lstBOX.SetFocus();
}

void frmQRKWChld::endMove() {
    MsgLine.setVisible(false);
    CMDButton[0].setCaption("Select Child");
    CMDButton[1].setVisible(true);
    CMDButton[2].setCaption("Return");
    moving_ = false;
}

void frmQRKWChld::CMDButton_Click(int Index) {
    if (moving_) {
        if (Index == 0) { // "Save Move"
            MoveCHILD();
            startIndex_ = lstBOX.ListIndex();
            int a = mainParent_, b = otherParent_;
            BuildChildLIST(a, b);
            endMove();
            if (startIndex_ >= 0 && startIndex_ < lstBOX.ListCount())
                lstBOX.setListIndex(startIndex_);
        } else if (Index == 2) { // "Cancel"
            int a = mainParent_, b = otherParent_;
            MsgLine.setVisible(false);
            BuildChildLIST(a, b);
            endMove();
            if (startIndex_ >= 0 && startIndex_ < lstBOX.ListCount())
                lstBOX.setListIndex(startIndex_);
        }
        return;
    }
    switch (Index) {
    case 0:
        chooseChild();
        break;
    case 1:
        startMove();
        break;
    case 2:
        if (lstBOX.ListIndex() >= 0)
            chooseChild();
        else
            kv::frmQRKWChld.Unload();
        break;
    default:
        break;
    }
}

void frmQRKWChld::lstBOX_DblClick() {
    if (!moving_) chooseChild();
}

void frmQRKWChld::swapWithPrevious(int s) {
    auto& L = links_;
    const int p = L[static_cast<size_t>(s)].Prev;
    if (p == 0) return;
    const int pp = L[static_cast<size_t>(p)].Prev, n = L[static_cast<size_t>(s)].Next;
    if (pp != 0)
        L[static_cast<size_t>(pp)].Next = s;
    else
        hdr_.Head = s;
    L[static_cast<size_t>(s)].Prev = pp;
    L[static_cast<size_t>(s)].Next = p;
    L[static_cast<size_t>(p)].Prev = s;
    L[static_cast<size_t>(p)].Next = n;
    if (n != 0)
        L[static_cast<size_t>(n)].Prev = p;
    else
        hdr_.Tail = p;
}

void frmQRKWChld::Form_KeyDown(int& KeyCode, int Shift) {
    if (!moving_ || hdr_.Current == 0) return;
    const int i = lstBOX.ListIndex();
    if (KeyCode == vbKeyUp && i > 0) {
        swapWithPrevious(hdr_.Current);
    } else if (KeyCode == vbKeyDown && i >= 0 && i < lineCount_ - 1) {
        const int next = links_[static_cast<size_t>(hdr_.Current)].Next;
        if (next == 0) return;
        swapWithPrevious(next);
    } else {
        return;
    }
    // The list then moves its selection onto the moved child itself.
    ShowChildLIST();
    lstBOX.setListIndex(i);
}

// ---- storing a move ----

void frmQRKWChld::placeAfter(int parent, int after, int moved) {
    GetNameRec(parent);
    if (RetCode != -1) return;
    if (after != 0) {
        int cur = PersonBuf.FirstChild;
        for (int steps = 0; cur > 0 && steps <= NameHeader.Highest; ++steps) {
            GetNameRec(cur);
            if (RetCode != -1) break;
            if (cur == after) {
                int& link = childLink(PersonBuf, parent);
                childLink(PersonSave, parent) = link;
                link = moved;
                (void)PutNameRec(); // RetCode tells the move
                return;
            }
            cur = childLink(PersonBuf, parent);
        }
        // The child it follows is not in this parent's chain: keep it reachable.
        GetNameRec(parent);
        if (RetCode != -1) return;
        MsgValues.Mvar = fixed("child", 50);
        MsgValues.Nvar1 = parent;
        MsgValues.Nvar2 = moved;
        childLink(PersonSave, parent) = PersonBuf.FirstChild;
        PersonBuf.FirstChild = moved;
        if (!PutNameRec()) return;
        ShowMsg("XXXXM093");
        RetCode = -1;
        return;
    }
    childLink(PersonSave, parent) = PersonBuf.FirstChild;
    PersonBuf.FirstChild = moved;
    (void)PutNameRec(); // RetCode tells the move
}

void frmQRKWChld::MoveCHILD() {
    if (lstBOX.ListIndex() == startIndex_ || hdr_.Current == 0) return;
    const int prevSlot = links_[static_cast<size_t>(hdr_.Current)].Prev;
    const int preceding = prevSlot != 0 ? lineId(lines_[static_cast<size_t>(prevSlot)]) : 0;
    const int moved = lineId(lines_[static_cast<size_t>(hdr_.Current)]);
    GetNameRec(moved);
    if (RetCode != -1) return;
    PersonSave = PersonBuf;
    auto listed = [this](int parent) {
        return parent != 0 && (parent == mainParent_ || parent == otherParent_) ? parent : 0;
    };
    const int F = listed(PersonBuf.Father), M = listed(PersonBuf.Mother);
    // Every write of the move lands together or not at all.
    beginFamilyChange();
    bool ok = true;
    auto step = [&ok](const std::function<void()>& op) {
        if (!ok) return;
        op();
        ok = RetCode == -1;
    };
    if (F > 0) step([F] { ChainChild("REM", F); });
    if (M > 0) step([M] { ChainChild("REM", M); });
    if (F > 0) step([&] { placeAfter(F, preceding, moved); });
    if (M > 0) step([&] { placeAfter(M, preceding, moved); });
    step([] {
        PersonBuf = PersonSave;
        (void)PutNameRec(); // RetCode tells the step
    });
    endFamilyChange(ok);
}

} // namespace forms
} // namespace kv
