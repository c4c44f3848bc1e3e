// The relationship calculator's design, its search and its handlers. ID #1's ancestors are
// collected breadth first, the first path to each ancestor winning; the search from ID #2
// climbs its ancestors generation by generation and stops at each person of that set. A
// common ancestor reached again along another line is not counted twice, and every id met
// along the parent links is used only when it names a person of the family file.
#include "forms/frmQRKWRCLC.h"

#include "base/formbits.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWList.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "relations/relwords.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/texthelp.h"

#include <algorithm>
#include <cmath>

namespace kv {

FormRef<forms::frmQRKWRCLC> frmQRKWRCLC;

void RelCALC(int X) {
    frmQRKWRCLC->RelCALC(X);
}

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmRCLC";
const char* const FormName = "frmQRKWRCLC";
constexpr int TypeMatrilineal = 1, TypePatrilineal = 2;

// Boxes of txtValue.
enum Box : int {
    BoxName1 = 0,
    BoxName2 = 1,
    BoxHitNo = 2,
    BoxWords = 3,
    BoxRGL = 4,
    BoxAncestorId = 5,
    BoxAncestorName = 6,
    BoxBorn = 7,
    BoxDied = 8,
    BoxAGL1 = 9,
    BoxLineage1 = 10,
    BoxAGL2 = 11,
    BoxLineage2 = 12,
};

// The spouse form when it is open, else the person update form, else nullptr.
Form* entryForm() {
    if (Form* f = loadedForm("frmQRKWSpse")) return f;
    return loadedForm("frmQRKWUPDT");
}

std::string ahnText(double ahn) {
    return numText(static_cast<long long>(std::llround(ahn)));
}

std::string dateWithMark(int md, int year, const std::string& item) {
    if (year == 0 && md == 0) return "";
    return rtrim(DateMonthText(md, year, 0) + " " + QualifierMark(item));
}

} // namespace

frmQRKWRCLC::frmQRKWRCLC() : Form(FormName) {
    setCaption("QRKWRCLC - Relationship Calculator");
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    layOut();

    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    txtRID.onChange = [this](int i) { txtRID_Change(i); };
    txtRID.onKeyPress = [this](int i, int& k) { txtRID_KeyPress(i, k); };
    txtRID.onGotFocus = [this](int i) {
        txtRID[i].setSelStart(0);
        txtRID[i].setSelLength(static_cast<int>(txtRID[i].Text().size()));
    };
    cmdLIST.onClick = [this](int i) { cmdLIST_Click(i); };
    cboRULE.onClick = [this] { cboRULE_Click(); };
    cboTYPE.onClick = [this] { cboTYPE_Click(); };
    cmdSEARCH.onClick = [this] { CalcREL("FIRST"); };
    cmdFIRST.onClick = [this] { CalcREL("FIRST"); };
    cmdPREV.onClick = [this] { CalcREL("PREV"); };
    cmdNEXT.onClick = [this] { CalcREL("NEXT"); };
    cmdLAST.onClick = [this] { CalcREL("LAST"); };
    cmdRETURN.onClick = [] { kv::frmQRKWRCLC.Unload(); };
}

void frmQRKWRCLC::layOut() {
    setClientSize(7440, 4260);
    const int labelLeft = 120, labelW = 1620, field = 1800, rowH = 315, step = 420;
    auto label = [&](int i, const char* caption, int left, int top, int width) {
        lblRCLC[i].setCaption(caption);
        lblRCLC[i].Move(left, top + 45, width, 255);
    };
    auto shown = [](TextBox& t) {
        t.setLocked(true);
        t.setTabStop(false);
    };
    for (int i : {0, 1}) {
        const int top = 120 + i * step;
        label(i, i == 0 ? "ID #1:" : "ID #2:", labelLeft, top, labelW);
        txtRID[i].Move(field, top, 720, rowH);
        txtRID[i].setMaxLength(5);
        cmdLIST[i].setCaption("<");
        cmdLIST[i].Move(field + 780, top, 375, rowH);
        txtValue[i].Move(field + 1215, top, 4305, rowH);
    }
    const int ruleTop = 120 + 2 * step;
    label(2, "Relationship Rule:", labelLeft, ruleTop, labelW);
    cboRULE.Move(field, ruleTop, 1500, rowH);
    cboRULE.setStyle(vbComboDropDownList);
    label(3, "Type:", 3480, ruleTop, 600);
    cboTYPE.Move(4140, ruleTop, 1800, rowH);
    cboTYPE.setStyle(vbComboDropDownList);

    const int relTop = 120 + 3 * step + 120;
    label(4, "Relationship:", labelLeft, relTop, labelW);
    txtValue[BoxHitNo].Move(field, relTop, 480, rowH);
    txtValue[BoxWords].Move(field + 540, relTop, 3720, rowH);
    label(5, "RGL=", 6120, relTop, 480);
    txtValue[BoxRGL].Move(6660, relTop, 660, rowH);

    const int ancTop = relTop + step;
    label(6, "Common Ancestor:", labelLeft, ancTop, labelW);
    txtValue[BoxAncestorId].Move(field, ancTop, 720, rowH);
    txtValue[BoxAncestorName].Move(field + 780, ancTop, 4740, rowH);

    const int lifeTop = ancTop + step;
    label(7, "Born: ", labelLeft, lifeTop, labelW);
    txtValue[BoxBorn].Move(field, lifeTop, 1920, rowH);
    label(8, "Died:", 3900, lifeTop, 600);
    txtValue[BoxDied].Move(4560, lifeTop, 1920, rowH);

    for (int side : {0, 1}) {
        const int top = lifeTop + (side + 1) * step;
        label(9 + 2 * side, side == 0 ? "AGL1:" : "AGL2:", labelLeft, top, labelW);
        txtValue[BoxAGL1 + 2 * side].Move(field, top, 720, rowH);
        label(10 + 2 * side, "Lineage:", 2700, top, 900);
        txtValue[BoxLineage1 + 2 * side].Move(3660, top, 2820, rowH);
    }
    for (int i = 0; i <= BoxLineage2; ++i)
        shown(txtValue[i]);
    for (int i : {BoxHitNo, BoxRGL, BoxAncestorId, BoxAGL1, BoxAGL2})
        txtValue[i].setAlignment(vbRightJustify);

    const int buttonTop = lifeTop + 3 * step + 120;
    const struct {
        CommandButton* b;
        const char* caption;
        int left, width;
    } buttons[] = {{&cmdSEARCH, "Search", 120, 1200}, {&cmdFIRST, "<<", 1440, 600},
                   {&cmdPREV, "<", 2100, 600},        {&cmdNEXT, ">", 2760, 600},
                   {&cmdLAST, ">>", 3420, 600},       {&cmdRETURN, "Return", 6120, 1200}};
    for (const auto& b : buttons) {
        b.b->setCaption(b.caption);
        b.b->Move(b.left, buttonTop, b.width, 420);
    }
    cmdSEARCH.setDefault(true);
    cmdRETURN.setCancel(true);

    int tab = 0;
    for (Control* c : std::initializer_list<Control*>{
             &txtRID[0], &cmdLIST[0], &txtRID[1], &cmdLIST[1], &cboRULE, &cboTYPE, &cmdSEARCH,
             &cmdFIRST, &cmdPREV, &cmdNEXT, &cmdLAST, &cmdRETURN})
        c->setTabIndex(tab++);
}

void frmQRKWRCLC::Form_Load() {
    designHeight_ = Height();
    designWidth_ = Width();
    {
        FillGuard f(filling_);
        for (const char* t : {"Common", "Civil", "Latin"})
            cboRULE.AddItem(t);
        for (const char* t : {"All Lines", "Matrilineal", "Patrilineal"})
            cboTYPE.AddItem(t);
    }
    if (Form* caller = entryForm()) caller->setEnabled(false);
    setFormBit(FormName, true);
    placeBelowMain(*this, Section, 1435);
}

void frmQRKWRCLC::Form_Resize() {
    if (WindowState() != vbNormal || designHeight_ == 0) return;
    if (Height() != designHeight_) setHeight(designHeight_);
    if (Width() != designWidth_) setWidth(designWidth_);
}

void frmQRKWRCLC::Form_Unload(int& Cancel) {
    (void)Cancel;
    setFormBit(FormName, false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    if (Form* caller = entryForm()) {
        caller->setEnabled(true);
        if (caller->Visible()) caller->SetFocus();
        return;
    }
    CloseFamilyFile();
    if (Form* m = mainWindow())
        if (m->Visible() && m->Enabled()) m->SetFocus();
}

void frmQRKWRCLC::RelCALC(int X) {
    {
        FillGuard f(filling_);
        const int bits = SysState.RelStyleBits;
        cboRULE.setListIndex(std::clamp(bits & 3, 0, 2));
        type_ = std::clamp((bits >> 2) & 3, 0, 2);
        cboTYPE.setListIndex(type_);
        txtRID[1].setText("");
        txtValue[BoxName2].setText("");
    }
    id_[1] = 0;
    hits_.clear();
    shown_ = 0;
    complete_ = started_ = false;
    setValid_ = false;
    familyOpen();
    if (X > 0) {
        txtRID[0].setText(numText(X));
    } else {
        FillGuard f(filling_);
        txtRID[0].setText("");
        txtValue[BoxName1].setText("");
        id_[0] = 0;
    }
    clearResults();
    Show();
}

bool frmQRKWRCLC::familyOpen() {
    if (!SysState.FamilyOpen) OpenFamilyFile("READ");
    return SysState.FamilyOpen != 0;
}

void frmQRKWRCLC::clearResults() {
    FillGuard f(filling_);
    for (int i = BoxHitNo; i <= BoxLineage2; ++i)
        txtValue[i].setText("");
}

// ---- the search ----

bool frmQRKWRCLC::followed(bool father) const {
    return father ? type_ != TypeMatrilineal : type_ != TypePatrilineal;
}

void frmQRKWRCLC::buildAncestorSet() {
    const int highest = std::max(0, NameHeader.Highest);
    set_.clear();
    marks_.assign(static_cast<size_t>(highest) + 1, 0);
    hits_.clear();
    shown_ = 0;
    complete_ = started_ = false;
    setValid_ = true;
    if (id_[0] < 1 || id_[0] > highest) return;
    set_.push_back({id_[0], 0, 1.0});
    marks_[static_cast<size_t>(id_[0])] = 1;
    for (size_t from = 0, to = 1; from < to; from = to, to = set_.size()) {
        for (size_t i = from; i < to; ++i) {
            const Ancestor child = set_[i];
            GetNameRec(child.id);
            if (RetCode != -1) continue;
            const int parents[2] = {PersonBuf.Father, PersonBuf.Mother};
            for (int side : {0, 1}) {
                const int p = parents[side];
                if (!followed(side == 0) || p < 1 || p > highest) continue;
                int& mark = marks_[static_cast<size_t>(p)];
                if (mark != 0) continue;
                set_.push_back({p, child.gen + 1, 2 * child.ahn + side});
                mark = static_cast<int>(set_.size());
            }
        }
    }
}

void frmQRKWRCLC::startSearch() {
    for (int& m : marks_)
        if (m < 0) m = 0;
    queue_.clear();
    head_ = 0;
    side_ = 0;
    generation_ = 1;
    generationEnd_ = 0;
    started_ = true;
    const int id = id_[1];
    if (id < 1 || id >= static_cast<int>(marks_.size())) {
        complete_ = true;
        return;
    }
    if (marks_[static_cast<size_t>(id)] > 0) {
        // ID #2 is ID #1 or one of its ancestors: itself the only common ancestor.
        hits_.push_back({id, 1.0, 0});
        complete_ = true;
        return;
    }
    marks_[static_cast<size_t>(id)] = -1;
    queue_.push_back({id, 1.0});
    generationEnd_ = 1;
}

bool frmQRKWRCLC::searchNext() {
    const int highest = static_cast<int>(marks_.size()) - 1;
    while (!complete_) {
        if (head_ >= generationEnd_) {
            if (queue_.size() == generationEnd_) {
                complete_ = true;
                return false;
            }
            generationEnd_ = queue_.size();
            ++generation_;
            continue;
        }
        const Queued q = queue_[head_];
        const int side = side_;
        if (side_ == 0) {
            side_ = 1;
        } else {
            side_ = 0;
            ++head_;
        }
        if (!followed(side == 0)) continue;
        GetNameRec(q.id);
        if (RetCode != -1) continue;
        const int p = side == 0 ? PersonBuf.Father : PersonBuf.Mother;
        if (p < 1 || p > highest) continue;
        int& mark = marks_[static_cast<size_t>(p)];
        if (mark < 0) continue;
        const double ahn = 2 * q.ahn + side;
        if (mark > 0) {
            const bool known =
                std::any_of(hits_.begin(), hits_.end(), [p](const Hit& h) { return h.id == p; });
            if (known) continue;
            hits_.push_back({p, ahn, generation_});
            return true;
        }
        mark = -1;
        queue_.push_back({p, ahn});
    }
    return false;
}

void frmQRKWRCLC::CalcREL(const std::string& OPT) {
    if (id_[0] <= 0 || id_[1] <= 0) return;
    if (!familyOpen()) return;
    if (!setValid_) buildAncestorSet();
    if (hits_.empty() && !complete_) startSearch();
    const int found = hitCount();
    if (OPT == "FIRST") {
        if (found == 0 && !complete_) searchNext();
        shown_ = hitCount() > 0 ? 1 : 0;
    } else if (OPT == "PREV") {
        if (shown_ > 1) --shown_;
    } else if (OPT == "NEXT") {
        if (shown_ == found && !complete_) searchNext();
        if (shown_ < hitCount()) ++shown_;
    } else if (OPT == "LAST") {
        while (!complete_)
            searchNext();
        shown_ = hitCount();
    } else {
        return;
    }
    showHit(shown_);
}

void frmQRKWRCLC::showHit(int h) {
    clearResults();
    FillGuard f(filling_);
    if (h < 1 || h > hitCount()) {
        txtValue[BoxWords].setText(rtrim(RelationshipText("L", sex2_, 0, -1, RelCodeTable)));
        return;
    }
    const Hit& hit = hits_[static_cast<size_t>(h - 1)];
    const Ancestor& a = set_[static_cast<size_t>(marks_[static_cast<size_t>(hit.id)] - 1)];
    const int g1 = a.gen, g2 = hit.gen;
    txtValue[BoxHitNo].setText(numText(h));
    txtValue[BoxWords].setText(rtrim(RelationshipText("L", sex2_, -g1, g2 - g1, RelCodeTable)));
    txtValue[BoxRGL].setText(numText(g2 - g1));
    txtValue[BoxAncestorId].setText(numText(hit.id));
    GetNameRec(hit.id);
    if (RetCode == -1) {
        txtValue[BoxAncestorName].setText(rtrim(FormatName(1)));
        txtValue[BoxBorn].setText(dateWithMark(PersonBuf.BirthMD, PersonBuf.BirthYear, "BD"));
        txtValue[BoxDied].setText(dateWithMark(PersonBuf.DeathMD, PersonBuf.DeathYear, "DD"));
    }
    txtValue[BoxAGL1].setText(numText(-g1));
    txtValue[BoxLineage1].setText(ahnText(a.ahn));
    txtValue[BoxAGL2].setText(numText(-g2));
    txtValue[BoxLineage2].setText(ahnText(hit.ahn));
}

// ---- the fields ----

void frmQRKWRCLC::txtRID_Change(int Index) {
    if (filling_) return;
    familyOpen();
    const double v = val(txtRID[Index].Text());
    const int highest = std::max(0, NameHeader.Highest);
    const int id = v >= 1 && v <= highest ? static_cast<int>(v) : 0;
    if (Index == 0) {
        setValid_ = false;
    } else {
        hits_.clear();
        shown_ = 0;
        complete_ = started_ = false;
    }
    id_[Index] = id;
    FillGuard f(filling_);
    if (id == 0) {
        // What was shown for the person before is no result for no person.
        txtValue[Index].setText("");
        clearResults();
        return;
    }
    if (txtRID[Index].Text() != numText(id)) txtRID[Index].setText(numText(id));
    GetNameRec(id);
    txtValue[Index].setText(RetCode == -1 ? rtrim(FormatName(1)) : "");
    if (Index == 1 && RetCode == -1) sex2_ = padTo(PersonBuf.Sex, 1);
    clearResults();
}

void frmQRKWRCLC::txtRID_KeyPress(int Index, int& KeyAscii) {
    (void)Index;
    if (KeyAscii >= 32 && (KeyAscii < '0' || KeyAscii > '9')) KeyAscii = 0;
}

void frmQRKWRCLC::cmdLIST_Click(int Index) {
    int id = id_[Index];
    SelectName(id);
    if (ReplyKey == 27) return;
    txtRID[Index].setText(numText(id));
}

void frmQRKWRCLC::cboRULE_Click() {
    if (filling_) return;
    const int rule = std::max(0, cboRULE.ListIndex());
    SysState.RelStyleBits = (SysState.RelStyleBits & ~3) | rule;
    if (shown_ > 0) showHit(shown_);
}

void frmQRKWRCLC::cboTYPE_Click() {
    if (filling_) return;
    type_ = std::max(0, cboTYPE.ListIndex());
    SysState.RelStyleBits = (SysState.RelStyleBits & ~12) | (type_ << 2);
    setValid_ = false;
    CalcREL("FIRST");
}

} // namespace forms
} // namespace kv
