// The event form's design and handlers, the event line and the operations that keep the
// event chain on disk equal to the rows of the grid.
//
// A chain that runs back into itself, or names a record that is not an event, is read up to
// the damage and reported. Every operation reads the records it will change before it
// writes any, and stops at the first failure with its message: a failed read never leads to
// a write of whatever the shared buffers held. The long place record is written only over a
// long place record. Move Down writes the moved event first and the link to its neighbour
// last, so that a failed write never leaves a loop in the chain. A typed control character
// changes no cell (Tab and Enter in the IMP and ST columns keep their marks).
#include "forms/frmQRKWEvnt.h"

#include "base/dates.h"
#include "base/formbits.h"
#include "base/maskkey.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "forms/frmQRKWNote.h"
#include "forms/maskedbox.h"
#include "forms/frmQRKWUPDT.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/texthelp.h"

#include <algorithm>
#include <set>

namespace kv {

FormRef<forms::frmQRKWEvnt> frmQRKWEvnt;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmEVNT";
const char* const NotInTable = "Event is Not in Table";
const char* const DamagedChainMsg = "UPDTM060";
constexpr int LineLen = 100;
constexpr int FormWidth = 12000;
constexpr int GridRowsShown = 7;

// The stretch of the event line that each grid column shows, and how it is typed into
// (0: not at all).
struct Column {
    int start, width, kind;
};
constexpr Column Cols[8] = {{0, 0, 0},   {1, 8, 1},  {9, 3, 2},   {12, 1, 0},
                            {13, 10, 3}, {23, 1, 1}, {24, 41, 1}, {65, 36, 0}};
const char* const Headings[8] = {
    "", "  Event", "IMP", "COM", "  Date  ", " ST", "               Place", "  Event Description"};
constexpr int ColWidths[7] = {400, 1000, 400, 400, 1100, 400, 4400};

std::string part(const std::string& line, int col) {
    return mid(line, Cols[col].start, Cols[col].width);
}

void putPart(std::string& line, int start, int width, const std::string& v) {
    line.replace(static_cast<size_t>(start - 1), static_cast<size_t>(width), padTo(v, width));
}

void putPart(std::string& line, int col, const std::string& v) {
    putPart(line, Cols[col].start, Cols[col].width, v);
}

// A cell as LineToGridRow writes it: the trimmed text followed by a column width of blanks.
std::string cellText(const std::string& line, int col) {
    return trim(part(line, col)) + space(Cols[col].width);
}

int kindOf(const MiscIdREC& id) {
    return asc(id.Kind);
}

bool isEvent(int kind) {
    return kind == KindEvent || kind == KindEventOld;
}

int listWidth(const Grid& g) {
    return g.ColWidth(1) + g.ColWidth(2);
}

bool yes() {
    return LastReply == answerKey(1);
}

// A record read into the shared buffers, kept apart so that other reads cannot change it
// before it is written.
struct HeldEvent {
    MiscIdREC id;
    EventREC rec;
};

bool readEvent(int n, HeldEvent& out) {
    GetMiscRec(n);
    if (RetCode != -1) return false;
    out.id = MiscRecId;
    out.rec = EventBuf;
    return true;
}

bool writeEvent(const HeldEvent& e) {
    MiscRecId = e.id;
    EventBuf = e.rec;
    return PutMiscRec();
}

// What names the event of a row: the owner's chain head for row 1, else the next field of
// the event above it.
struct RowLink {
    bool head = false;
    NameREC owner;
    HeldEvent above;
};

// Reads the link of a row from the owner's record or from the event above, numbered above.
bool readLink(int row, int owner, int above, RowLink& l) {
    l.head = row <= 1;
    if (!l.head) return readEvent(above, l.above);
    GetNameRec(owner);
    l.owner = PersonBuf;
    return RetCode == -1;
}

bool writeLink(RowLink& l, int target) {
    if (!l.head) {
        l.above.rec.Next = target;
        return writeEvent(l.above);
    }
    PersonBuf = l.owner;
    PersonBuf.FirstEvent = target;
    return PutNameRec();
}

} // namespace

frmQRKWEvnt::frmQRKWEvnt() : Form("frmQRKWEvnt") {
    setCaption("QRKWEVNT - Event Information");
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    layOut();

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onGotFocus = [this] { Form_GotFocus(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cmdButton.onClick = [this](int i) { cmdButton_Click(i); };
    HB.onClick = [this] { HB_Click(); };
    grdEventLIST.onKeyDown = [this](int& k, int s) { grdEventLIST_KeyDown(k, s); };
    grdEventLIST.onKeyPress = [this](int& k) { grdEventLIST_KeyPress(k); };
    grdEventLIST.onMouseDown = [this](int b, int s, int x, int y) {
        grdEventLIST_MouseDown(b, s, x, y);
    };
    grdEventLIST.onMouseMove = [this](int b, int s, int x, int y) {
        grdEventLIST_MouseMove(b, s, x, y);
    };
    grdEventLIST.onMouseUp = [this](int b, int s, int x, int y) {
        grdEventLIST_MouseUp(b, s, x, y);
    };
    grdEventLIST.onSelChange = [this] { grdEventLIST_SelChange(); };
    EventLIST.onClick = [this] { EventLIST_Click(); };
    EventLIST.onKeyDown = [this](int& k, int s) { EventLIST_KeyDown(k, s); };
    EventLIST.onKeyPress = [](int& k) { k = 0; }; // the key-down has picked the code
    EventLIST.onLostFocus = [this] { EventLIST_LostFocus(); };
}

void frmQRKWEvnt::layOut() {
    const int rowHeight = Grid::DefaultRowHeight;
    const int gridHeight = (GridRowsShown + 1) * rowHeight + 60;
    const int buttonsTop = 240 + gridHeight + 120;
    const int frameHeight = buttonsTop + 375 + 150;
    setWidth(FormWidth);
    setClientSize(FormWidth - frameWidth(), frameHeight + 120);

    frameEventLIST.Move(120, 60, FormWidth - 300, frameHeight);
    for (Control* c : std::initializer_list<Control*>{&grdEventLIST, &EventLIST, &NumEvnts, &Label1,
                                                      &HB, &EventROW})
        c->setContainer(&frameEventLIST);

    Grid& g = grdEventLIST;
    g.setTabIndex(0);
    g.Move(120, 240, FormWidth - 540, gridHeight);
    g.setCols(8);
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int c = 0; c <= 6; ++c)
        g.setColWidth(c, ColWidths[c]);
    g.setColWidth(7, g.Width() - 8400);
    for (int c = 2; c <= 5; ++c) {
        g.setColAlignment(c, vbCenter);
        g.setFixedAlignment(c, vbCenter);
    }

    EventLIST.setStyle(vbComboDropDownList);
    EventLIST.setSorted(true);
    EventLIST.setTabStop(false);
    EventLIST.setVisible(false);
    // The list is wider than its column, so that the longest code shows beside the arrow.
    EventLIST.Move(g.Left() + g.ColPos(1), g.Top(), listWidth(g), rowHeight);

    NumEvnts.setBorderStyle(0);
    NumEvnts.setAlignment(vbRightJustify);
    NumEvnts.setLocked(true);
    NumEvnts.setTabStop(false);
    NumEvnts.setBackColor(vbButtonFace);
    NumEvnts.Move(240, buttonsTop + 45, 500, 285);
    Label1.setCaption("Events");
    Label1.Move(800, buttonsTop + 60, 700, 255);

    const char* captions[] = {"Change", "Add", "Delete", "Move", "Comments", "Return"};
    for (int i = 0; i <= 5; ++i) {
        CommandButton& b = cmdButton[i];
        b.setContainer(&frameEventLIST);
        b.setCaption(captions[i]);
        b.setTabIndex(2 + i); // after the grid: the form is worked by keyboard too
        b.Move((FormWidth - 7140) / 2 + 1125 * i, buttonsTop, 1100, 375);
    }

    HB.setVisible(false);
    HB.setTabStop(false);
    EventROW.setVisible(false);
    EventROW.Move(g.Left(), g.Top(), g.Width(), rowHeight);
    int left = ColWidths[0];
    for (int i = 1; i <= 7; ++i) {
        TextBox& t = EFld[i];
        t.setContainer(&EventROW);
        t.setTabStop(false);
        const int w = i < 7 ? ColWidths[i] : g.ColWidth(7);
        t.Move(left, 0, w, rowHeight);
        left += w;
    }
}

// ---- life cycle ----

void frmQRKWEvnt::Form_Load() {
    int top = 1440, left = 1440;
    if (Form* u = kv::frmQRKWUPDT.get()) {
        u->setEnabled(false);
        top = u->Top() + 2700;
        if (Height() + top > Screen.Height()) top = u->Top() + 450;
        left = u->Left() - (FormWidth - u->Width()) / 2;
        if (left < 0) left = u->Left();
    }
    setTop(static_cast<int>(GetSettingInt(App, Section, "Top", top)));
    setLeft(static_cast<int>(GetSettingInt(App, Section, "Left", left)));
    setFormBit("frmQRKWEvnt", true);

    grdEventLIST.setVisible(false);
    EventLIST.setVisible(false);
    cmdButton.forEach([](CommandButton& b) { b.setVisible(false); });
    Show();
    grdEventLIST.setRows(2);
    grdEventLIST.setRow(0);
    NumEvnts.setText("0");
    for (int c = 0; c <= 7; ++c)
        grdEventLIST.setTextMatrix(0, c, Headings[c]);
}

void frmQRKWEvnt::Form_Activate() {
    if (SysState.FamilyOpen != -1) {
        OpenFamilyFile("WRITE");
        if (RetCode != -1) return;
    }
    if (!comments_) return;
    comments_ = operation_ = keepCol_ = false;
    GetMiscRec(curRec_);
    if (RetCode != -1 || !isEvent(kindOf(MiscRecId))) return;
    const int head = EventBuf.FirstComment;
    if (curRow_ >= 1 && curRow_ < grdEventLIST.Rows())
        grdEventLIST.setTextMatrix(curRow_, 3, head != 0 ? "Y" : "N");
    if (curRow_ >= 1 && curRow_ <= count_) comHead_[static_cast<size_t>(curRow_)] = head;
}

void frmQRKWEvnt::Form_GotFocus() {}

void frmQRKWEvnt::Form_Unload(int& Cancel) {
    setFormBit("frmQRKWEvnt", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    SaveSetting(App, Section, "Width", numText(Width()));
    SaveSetting(App, Section, "Height", numText(Height()));
    if (Form* u = kv::frmQRKWUPDT.get()) {
        u->setEnabled(true);
        if (u->Visible()) u->SetFocus();
    }
}

// ---- reading the chain ----

void frmQRKWEvnt::ViewEVENTS(int& EVNTBGN, int& SRTYPE, int& SRNO) {
    ownerKind_ = SRTYPE;
    ownerNo_ = SRNO;
    editing_ = false;
    SelectDateFormat(configDateFormat());

    eventsTable_ = findTable("EVENTS");
    eventEntries_.clear();
    EventLIST.Clear();
    if (eventsTable_ != 0) {
        eventEntries_ = tableEntries(eventsTable_);
        for (const std::string& e : eventEntries_)
            EventLIST.AddItem(left(e, 8));
    }

    caret_.assign(8, 0);
    work_ = saved_ = blank_ = space(LineLen);
    putPart(blank_, 1, 8, "UNKNOWN");
    LookupEventDesc(blank_);
    putPart(blank_, 9, 3, " 0 ");
    putPart(blank_, 12, 1, "N");
    putPart(blank_, 13, 10, DateFieldText(0, 0));
    putPart(blank_, 23, 1, " ");
    addRow_ = "   \t";
    for (int c = 1; c <= 7; ++c)
        addRow_ += part(blank_, c) + "\t";

    capacity_ = 10;
    recNo_.assign(11, 0);
    comHead_.assign(11, 0);
    edited_.assign(11, 0);
    longPlace_.assign(11, 0);
    selRow0_ = selRow1_ = 1;
    selCol0_ = 1;
    selCol1_ = 7;
    comments_ = operation_ = adding_ = keepCol_ = false;

    Grid& g = grdEventLIST;
    if (EVNTBGN != 0) {
        g.setVisible(true);
        int rows = 0;
        std::set<int> seen;
        const int32_t limit = RecNoToLong(MiscHeader.Highest);
        for (int i = EVNTBGN; i != 0;) {
            // Each record of the dataset can stand in the chain once.
            if (seen.count(i) || static_cast<int32_t>(seen.size()) >= limit) {
                damagedChain(i);
                break;
            }
            seen.insert(i);
            const int r = rows + 1;
            rowIdx_ = curRow_ = r;
            GrowEventRows(r);
            GetMiscRec(i);
            if (RetCode != -1) {
                ReportEventError();
                break;
            }
            if (!isEvent(kindOf(MiscRecId))) {
                damagedChain(i);
                break;
            }
            rows = r;
            recNo_[static_cast<size_t>(r)] = MiscRecId.Id;
            comHead_[static_cast<size_t>(r)] = EventBuf.FirstComment;
            edited_[static_cast<size_t>(r)] = EventBuf.Kept;
            longPlace_[static_cast<size_t>(r)] = EventBuf.LongPlace;
            i = EventBuf.Next;
            g.setRows(r + 1);
            g.setRow(r);
            EventRecToLine(work_);
            LineToGridRow(work_, 0);
        }
        count_ = rows;
        if (count_ == 0) {
            // Not one event could be read: there is nothing to show.
            kv::frmQRKWEvnt.Unload();
            return;
        }
        g.setRows(count_ + 1);
        curRow_ = 1;
        EndEventEdit();
    } else {
        adding_ = true;
        curRec_ = 0;
        work_ = blank_;
        g.setRows(2);
        g.setRow(1);
        g.setCol(1);
        curRow_ = curCol_ = 1;
        rowIdx_ = 1;
        LineToGridRow(work_, 1);
        count_ = 1;
        BeginEventEdit();
    }

    g.setHighLight(false);
    curRow_ = curCol_ = 1;
    g.setTopRow(1);
    rowIdx_ = 1;
    g.setRow(1);
    g.setCol(1);
    NumEvnts.setText(numText(count_));
    g.setVisible(true);
    g.setEnabled(true);
    Show();
    if (g.focusable()) g.SetFocus();
}

void frmQRKWEvnt::damagedChain(int rec) {
    MsgValues.Nvar1 = ownerNo_;
    MsgValues.Nvar2 = RecNoToLong(rec);
    ShowMsg(DamagedChainMsg);
}

void frmQRKWEvnt::GrowEventRows(int n) {
    if (n < capacity_) return;
    capacity_ += 10;
    for (auto* v : {&recNo_, &comHead_, &edited_, &longPlace_})
        v->resize(static_cast<size_t>(capacity_) + 1, 0);
}

int frmQRKWEvnt::rowEntry(const std::vector<int>& v, int row) {
    return row >= 0 && row < static_cast<int>(v.size()) ? v[static_cast<size_t>(row)] : 0;
}

// ---- the event line ----

void frmQRKWEvnt::EventRecToLine(std::string& line) {
    putPart(line, 1, 8, EventBuf.Code);
    LookupEventDesc(line);
    putPart(line, 9, 3, RecNoText(asc(EventBuf.Importance), 3));
    const size_t r = static_cast<size_t>(rowIdx_);
    recNo_[r] = MiscRecId.Id;
    edited_[r] = EventBuf.Kept;
    comHead_[r] = EventBuf.FirstComment;
    longPlace_[r] = EventBuf.LongPlace;
    putPart(line, 12, 1, answerKey(comHead_[r] != 0 ? 1 : 2));
    putPart(line, 13, 10, DateFieldText(EventBuf.MD, EventBuf.Year));
    putPart(line, 23, 1, EventBuf.DateMark);
    std::string place = EventBuf.Place;
    if (longPlace_[r] != 0) {
        GetMiscRec(longPlace_[r]);
        if (RetCode == -1 && kindOf(MiscRecId) == KindLongPlace) place = LongPlaceBuf.Place;
        GetMiscRec(recNo_[r]);
    }
    putPart(line, 24, 41, place);
}

void frmQRKWEvnt::LookupEventDesc(std::string& line) {
    Found = 0;
    putPart(line, 65, 36, NotInTable);
    const std::string code = trim(mid(line, 1, 8));
    for (const std::string& e : eventEntries_) {
        if (trim(left(e, 8)) == code) {
            Found = -1;
            putPart(line, 65, 36, mid(e, 13));
            return;
        }
    }
}

void frmQRKWEvnt::LineToGridRow(std::string& line, int firstCol) {
    Grid& g = grdEventLIST;
    const int r = g.Row();
    for (int c = std::max(0, firstCol); c <= 7; ++c) {
        if (c == 0)
            g.setTextMatrix(r, 0, rowIdx_ == 0 ? "   " : " " + numText(rowIdx_));
        else
            g.setTextMatrix(r, c, cellText(line, c));
    }
    if (g.Col() != curCol_) g.setCol(curCol_);
}

void frmQRKWEvnt::GridRowToLine(std::string& line) {
    Grid& g = grdEventLIST;
    const int r = g.Row();
    for (int c = 1; c <= 7; ++c) {
        const std::string& cell = g.TextMatrix(r, c);
        putPart(line, c, c <= 5 ? left(cell, Cols[c].width) : trim(cell));
    }
}

void frmQRKWEvnt::RestoreGridRow(std::string& line) {
    Grid& g = grdEventLIST;
    const int r = g.Row();
    for (int c = 1; c <= 7; ++c)
        g.setTextMatrix(
            r, c, c >= 2 && c <= 5 ? padTo(trim(part(line, c)), Cols[c].width) : part(line, c));
}

// ---- modes ----

void frmQRKWEvnt::selectCells(int row0, int col0, int row1, int col1) {
    Grid& g = grdEventLIST;
    g.setSelStartRow(row0);
    g.setSelEndRow(row1);
    g.setSelStartRow(row0);
    g.setSelStartCol(col0);
    g.setSelEndCol(col1);
    g.setSelStartCol(col0);
}

void frmQRKWEvnt::listToFront(bool front) {
    EventLIST.ZOrder(front ? 0 : 1);
    if (front) {
        EventLIST.setEnabled(true);
        EventLIST.setVisible(true);
    }
}

void frmQRKWEvnt::keepRowShown(int row) {
    Grid& g = grdEventLIST;
    if (row < 1 || row >= g.Rows()) return;
    if (row < g.TopRow()) g.setTopRow(row);
    while (g.TopRow() < row && !g.RowIsVisible(row))
        g.setTopRow(g.TopRow() + 1);
}

void frmQRKWEvnt::HighlightEventRow() {
    Grid& g = grdEventLIST;
    g.setHighLight(false);
    if (!keepCol_ && g.Col() != curCol_) g.setCol(curCol_);
    if (curRow_ >= 1 && curRow_ < g.Rows()) selectCells(curRow_, 1, curRow_, 7);
    g.setHighLight(true);
}

void frmQRKWEvnt::BeginEventEdit() {
    Grid& g = grdEventLIST;
    curRow_ = g.Row() == 0 ? 1 : g.Row();
    curCol_ = g.Col();
    if (curCol_ <= 0) curCol_ = 1;
    if (curCol_ == 3) curCol_ = 4;
    if (curCol_ == 7) curCol_ = 6;
    rowIdx_ = curRow_;
    if (curRow_ < g.TopRow()) g.setTopRow(curRow_);

    cmdButton[0].setVisible(false);
    cmdButton[1].setVisible(false);
    cmdButton[2].setCaption("Save");
    cmdButton[3].setCaption("Cancel");
    cmdButton[2].setVisible(true);
    cmdButton[3].setVisible(true);
    cmdButton[4].setVisible(false);
    cmdButton[5].setVisible(false);
    // Editing: Tab moves between the cells, Enter is Save and Esc is Cancel.
    cmdButton[0].setDefault(false);
    cmdButton[5].setCancel(false);
    cmdButton[2].setDefault(true);
    cmdButton[3].setCancel(true);
    g.setTabBehavior(1);
    typedCode_.clear();

    LookupEventDesc(work_);
    EventLIST.Move(g.Left() + g.ColPos(1), g.Top() + g.RowPos(curRow_), listWidth(g),
                   g.RowHeight(curRow_));
    const std::string code = trim(mid(work_, 1, 8));
    for (int i = 0; i < EventLIST.ListCount(); ++i) {
        EventLIST.setListIndex(i);
        if (trim(EventLIST.List(i)) == code) break;
    }
    listToFront(curCol_ == 1);

    g.setEnabled(true);
    editing_ = operation_ = true;
    HighlightEventRow();
}

void frmQRKWEvnt::EndEventEdit() {
    for (int i = 0; i <= 5; ++i)
        cmdButton[i].setVisible(true);
    cmdButton[2].setCaption("Delete");
    cmdButton[3].setCaption("Move");
    cmdButton[4].setCaption("Comments");
    // Browse mode: Tab goes on to the buttons, Enter is Change and Esc is Return.
    cmdButton[2].setDefault(false);
    cmdButton[3].setCancel(false);
    cmdButton[0].setDefault(true);
    cmdButton[5].setCancel(true);
    EventLIST.ZOrder(1);
    EventLIST.setVisible(false);
    Grid& g = grdEventLIST;
    g.setTabBehavior(0);
    g.setEnabled(true);
    editing_ = operation_ = keepCol_ = false;
    g.setHighLight(false);
    if (curRow_ >= 1 && curRow_ < g.Rows()) {
        if (g.Row() != curRow_) g.setRow(curRow_);
        selectCells(curRow_, curCol_, curRow_, curCol_);
    }
    g.setHighLight(operation_);
}

void frmQRKWEvnt::CancelEventEdit() {
    if (adding_) {
        if (count_ == 1) {
            count_ = 0;
            kv::frmQRKWEvnt.Unload();
            return;
        }
        RemoveEventRow();
        adding_ = false;
        if (curRow_ > count_) curRow_ = count_;
        grdEventLIST.setRow(curRow_);
    } else {
        RestoreGridRow(saved_);
    }
    EndEventEdit();
}

void frmQRKWEvnt::ShowEventComments() {
    curRow_ = rowIdx_ = grdEventLIST.Row();
    curRec_ = recordOf(rowIdx_);
    comments_ = operation_ = true;
    HighlightEventRow();
    int head = rowEntry(comHead_, rowIdx_), kind = KindEvent, owner = curRec_;
    kv::frmQRKWNote->ViewCOMMENTS(head, kind, owner);
}

void frmQRKWEvnt::ReportEventError() {
    if (RetCode != 0) return;
    ErrText = SysState.FamilyOpen == -1 ? "Bad Return Code" : "Family File not Open";
    // The message also carries a run-time error number and step, which this failure has not.
    MsgValues.Nvar1 = MsgValues.Nvar2 = 0;
    ShowMsg("XXXXM098");
}

// ---- buttons ----

void frmQRKWEvnt::cmdButton_Click(int Index) {
    const std::string caption = cmdButton[Index].Caption();
    if (caption == "Change") {
        operation_ = true;
        GridRowToLine(work_);
        saved_ = work_;
        BeginEventEdit();
        grdEventLIST.setCol(curCol_);
    } else if (caption == "Add") {
        operation_ = true;
        AddEventRow();
    } else if (caption == "Save") {
        SaveEvent();
    } else if (caption == "Cancel") {
        CancelEventEdit();
    } else if (caption == "Delete") {
        keepCol_ = operation_ = true;
        DeleteEvent();
    } else if (caption == "Move") {
        keepCol_ = operation_ = true;
        cmdButton[0].setVisible(false);
        cmdButton[1].setVisible(false);
        cmdButton[2].setCaption("Move Up");
        cmdButton[3].setCaption("End");
        cmdButton[4].setCaption("Move Down");
        cmdButton[5].setVisible(false);
        cmdButton[0].setDefault(false);
        cmdButton[5].setCancel(false);
        cmdButton[3].setCancel(true); // Esc is End
        grdEventLIST.setTabBehavior(1);
        curRow_ = grdEventLIST.Row();
        HighlightEventRow();
    } else if (caption == "Move Up") {
        MoveEventUp();
    } else if (caption == "Move Down") {
        MoveEventDown();
    } else if (caption == "End") {
        EndEventEdit();
    } else if (caption == "Comments") {
        keepCol_ = operation_ = true;
        ShowEventComments();
    } else if (caption == "Return") {
        kv::frmQRKWEvnt.Unload();
        return;
    }
    if (!Loaded()) return;
    if (count_ == 0) {
        kv::frmQRKWEvnt.Unload();
        return;
    }
    if (!operation_) grdEventLIST.setCol(curCol_);
    // The keys of every mode go to the grid, also while an operation keeps its column.
    if (grdEventLIST.focusable()) grdEventLIST.SetFocus();
}

void frmQRKWEvnt::HB_Click() {
    grdEventLIST.setHighLight(!grdEventLIST.HighLight());
}

// ---- keys and mouse in the grid ----

void frmQRKWEvnt::grdEventLIST_KeyDown(int& KeyCode, int Shift) {
    if (operation_) {
        int shift = Shift;
        KeyDown(KeyCode, shift);
    } else {
        KeyCode = 0;
    }
}

void frmQRKWEvnt::KeyDown(int& KeyCode, int& Shift) {
    ReplyKey = KeyCode;
    const int key = KeyCode;
    KeyCode = 0;
    if (!operation_) return;
    if (key == vbKeyEscape) {
        if (cmdButton[3].Visible()) cmdButton_Click(3);
        return;
    }
    Grid& g = grdEventLIST;
    const int c = g.Col();
    if (editing_ && c == 1 &&
        (key == vbKeyF1 + 3 || ((Shift & vbAltMask) && (key == vbKeyDown || key == vbKeyUp)))) {
        openCodeList();
        return;
    }
    int next = c;
    if (key == vbKeyTab || key == vbKeyRight)
        next = c == 2 ? 4 : c == 6 ? 6 : c + 1;
    else if (key == vbKeyLeft)
        next = c == 4 ? 2 : c == 1 ? 1 : c - 1;
    next = std::clamp(next, 1, 6);
    if (editing_ && c == 4 && next != 4 && refuseRowDate()) return;
    if (next != c) typedCode_.clear();
    if (next == 1)
        listToFront(true);
    else
        EventLIST.ZOrder(1);
    curCol_ = next;
    if (g.Row() != curRow_) g.setRow(curRow_);
    g.setCol(curCol_);
    HighlightEventRow();
}

void frmQRKWEvnt::grdEventLIST_KeyPress(int& KeyAscii) {
    const int ch = KeyAscii;
    KeyAscii = 0;
    if (!editing_) return;
    LastReply = chr(ch);
    Grid& g = grdEventLIST;
    const int c = g.Col();
    if (c < 1 || c > 7 || Cols[c].kind == 0) return;
    if (ch < 32 && ch != 8) return;
    const int width = Cols[c].width;
    const std::string cell = g.Text();
    std::string buffer = space(static_cast<size_t>(width));
    int& caretPos = caret_[static_cast<size_t>(c)];
    switch (c) {
    case 2:
        if ((ch >= '0' && ch <= '9') || ch == ' ') buffer[0] = static_cast<char>(ch);
        break;
    case 4: {
        buffer = padTo(cell, width);
        int key = ch, sel = width;
        MaskKey(key, 0, EditDate, caretPos, sel, buffer, true);
        break;
    }
    case 5:
        if (ch == '?' || ch == '*' || ch == '!' || ch == ' ') buffer[0] = static_cast<char>(ch);
        break;
    case 6: {
        buffer = padTo(cell, width);
        int key = ch, sel = width;
        MaskKey(key, ch >= 'A' && ch <= 'Z' ? 1 : 0, EditFreeText, caretPos, sel, buffer, true);
        if (ch == 8 && caretPos < static_cast<int>(buffer.size()))
            buffer[static_cast<size_t>(caretPos)] = ' ';
        // The place holds its column's width: a character past it is not taken.
        buffer = padTo(buffer, width);
        caretPos = std::min(caretPos, width);
        break;
    }
    default: // the event code is chosen from the list: typed letters pick one
        pickCodeByLetter(ch);
        return;
    }
    if (rtrim(buffer) != rtrim(cell)) {
        if (rowIdx_ >= 1 && rowIdx_ <= count_) edited_[static_cast<size_t>(rowIdx_)] = -1;
        g.setText(buffer);
    }
}

void frmQRKWEvnt::grdEventLIST_MouseDown(int Button, int Shift, int X, int Y) {
    Grid& g = grdEventLIST;
    g.setHighLight(false);
    int clickedCol = g.Col();
    typedCode_.clear();
    if (editing_ && curCol_ == 4 && clickedCol != 4 && clickedCol != 3 && refuseRowDate())
        clickedCol = 4;
    if (operation_) {
        selCol0_ = 1;
        selCol1_ = 7;
        if (g.Row() != curRow_ && curRow_ >= 1 && curRow_ < g.Rows()) g.setRow(curRow_);
        if (clickedCol <= 1) {
            listToFront(true);
        } else {
            EventLIST.ZOrder(1);
            EventLIST.setVisible(false);
        }
    } else if (g.Row() == 0 && curRow_ >= 1 && curRow_ < g.Rows()) {
        // The heading row holds no event.
        g.setRow(curRow_);
    }
    curRow_ = g.Row() == 0 ? 1 : g.Row();
    selRow0_ = selRow1_ = curRow_;
    int col = clickedCol;
    if (col <= 0) col = 1;
    if (col == 3) col = 4;
    if (col == 7) col = 6;
    curCol_ = col;
    if (!operation_) selCol0_ = selCol1_ = curCol_;
    if (g.Col() != curCol_) g.setCol(curCol_);
    selectCells(selRow0_, selCol0_, selRow1_, selCol1_);
    caret_[static_cast<size_t>(curCol_)] = 0;
    HighlightEventRow();
}

void frmQRKWEvnt::grdEventLIST_MouseMove(int Button, int Shift, int X, int Y) {
    // Dragging never widens the selection.
    if (!(Button & vbLeftButton)) return;
    Grid& g = grdEventLIST;
    if (selRow0_ >= 1 && selRow1_ < g.Rows()) selectCells(selRow0_, selCol0_, selRow1_, selCol1_);
}

void frmQRKWEvnt::grdEventLIST_MouseUp(int Button, int Shift, int X, int Y) {
    if (curRow_ < 1 || curRow_ >= grdEventLIST.Rows()) return;
    if (operation_)
        selectCells(curRow_, 1, curRow_, 7);
    else
        selectCells(curRow_, curCol_, curRow_, curCol_);
}

void frmQRKWEvnt::grdEventLIST_SelChange() {
    if (selRow0_ == 0) return;
    selRow0_ = selRow1_ = curRow_;
    if (operation_) {
        selCol0_ = 1;
        selCol1_ = 7;
    } else {
        selCol0_ = selCol1_ = curCol_;
    }
}

// ---- the event code list ----

void frmQRKWEvnt::EventLIST_Click() {
    if (!editing_) return;
    Grid& g = grdEventLIST;
    if (EventLIST.Text() != g.Text()) {
        putPart(work_, 1, 8, EventLIST.Text());
        LookupEventDesc(work_);
        g.setTextMatrix(curRow_, 1, cellText(work_, 1));
        g.setTextMatrix(curRow_, 7, cellText(work_, 7));
        if (recordOf(rowIdx_) != 0) edited_[static_cast<size_t>(rowIdx_)] = -1;
        listToFront(true);
        curCol_ = 1;
        g.setCol(1);
        HighlightEventRow();
    }
    editing_ = true;
}

void frmQRKWEvnt::EventLIST_KeyDown(int& KeyCode, int Shift) {
    const int key = KeyCode;
    KeyCode = 0;
    if (!editing_) return;
    if (key >= vbKeyA && key <= vbKeyA + 25) {
        pickCodeByLetter(key);
    } else if (key == vbKeyDown || key == vbKeyUp) {
        if (Shift & vbAltMask) return openCodeList();
        const int i = std::clamp(EventLIST.ListIndex() + (key == vbKeyDown ? 1 : -1), 0,
                                 EventLIST.ListCount() - 1);
        if (i >= 0 && i != EventLIST.ListIndex()) EventLIST.setListIndex(i);
    } else if (key == vbKeyF1 + 3) {
        openCodeList();
    }
}

bool frmQRKWEvnt::pickCodeByLetter(int ch) {
    if (!editing_ || ch < 32 || ch > 255) return false;
    const char typed = ucaseChar(static_cast<char>(ch));
    // A letter picks the next code that starts with it; the letters typed after it go on
    // while a code starts with them all, else the letter starts again.
    auto find = [&](const std::string& prefix, int from) {
        const int n = EventLIST.ListCount();
        for (int k = 0; k < n; ++k) {
            const int i = (from + k) % n;
            if (ucase(EventLIST.List(i)).compare(0, prefix.size(), prefix) == 0) return i;
        }
        return -1;
    };
    const int at = std::max(0, EventLIST.ListIndex());
    std::string prefix = typedCode_ + typed;
    int i = typedCode_.empty() ? -1 : find(prefix, at);
    if (i < 0 || (typedCode_.size() == 1 && typedCode_[0] == typed)) {
        prefix = std::string(1, typed);
        i = find(prefix, at + 1); // as a list box: the next code with that letter
    }
    if (i < 0) return false;
    typedCode_ = prefix;
    if (i != EventLIST.ListIndex())
        EventLIST.setListIndex(i);
    else
        EventLIST_Click();
    return true;
}

void frmQRKWEvnt::openCodeList() {
    listToFront(true);
    if (EventLIST.focusable()) EventLIST.SetFocus();
    EventLIST.dropDown();
}

bool frmQRKWEvnt::refuseRowDate() {
    Grid& g = grdEventLIST;
    if (curRow_ < 1 || curRow_ >= g.Rows()) return false;
    const std::string date = padTo(g.TextMatrix(curRow_, 4), 10);
    if (!ImpossibleDate(date)) return false;
    MsgValues.Mvar = date;
    ShowMsg("XXXXM048");
    curCol_ = 4;
    if (g.Row() != curRow_) g.setRow(curRow_);
    g.setCol(4);
    caret_[4] = 0;
    EventLIST.ZOrder(1);
    HighlightEventRow();
    if (g.focusable()) g.SetFocus();
    return true;
}

void frmQRKWEvnt::EventLIST_LostFocus() {
    if (!Loaded()) return;
    EventLIST.ZOrder(1);
    if (grdEventLIST.Col() != 1) grdEventLIST.setCol(1);
}

// ---- storage ----

bool frmQRKWEvnt::EventLineToRec(std::string& line, int row) {
    MiscRecId.Kind = chr(KindEvent);
    MiscRecId.Id = recordOf(row);
    EventREC& e = EventBuf;
    e.Code = mid(line, 1, 8);
    e.Next = row < count_ ? recordOf(row + 1) : 0;
    e.OwnerKind = chr(ownerKind_);
    e.Owner = ownerNo_;
    e.Kept = rowEntry(edited_, row);
    const double imp = val(trim(mid(line, 9, 3)));
    e.Importance = chr(imp > 255 ? 255 : imp < 0 ? 0 : static_cast<int>(imp));
    e.MD = DateMonthDay(mid(line, 13, 10), CurDateFormat);
    e.Year = DateYear(mid(line, 13, 10), CurDateFormat);
    e.DateMark = mid(line, 23, 1);

    const int oldPlace = e.LongPlace;
    e.Place = mid(line, 24, 22);
    if (SysState.LongPlaces != -1) {
        putPart(line, 46, 19, "");
        e.LongPlace = 0;
    }
    const size_t n = rtrim(mid(line, 24, 41)).size();
    if (n <= 22 && oldPlace != 0) e.LongPlace = 0;
    const HeldEvent event{MiscRecId, EventBuf};
    if (!writeEvent(event)) {
        ReportEventError();
        return false;
    }
    int placeRec = event.rec.LongPlace;

    if (n > 22) {
        // The old long place is reused only when it really is one.
        int reuse = 0;
        if (oldPlace != 0) {
            GetMiscRec(oldPlace);
            if (RetCode == -1 && kindOf(MiscRecId) == KindLongPlace) reuse = oldPlace;
        }
        if (reuse == 0) {
            MiscRecId.Kind = chr(KindLongPlace);
            GetMiscRec(0);
        }
        bool ok = RetCode == -1;
        if (ok) {
            LongPlaceBuf.OwnerKind = chr(KindEvent);
            LongPlaceBuf.Owner = curRec_;
            LongPlaceBuf.Place = mid(line, 24, 41);
            ok = PutMiscRec();
        }
        if (ok && reuse == 0) {
            HeldEvent linked = event;
            linked.rec.LongPlace = MiscRecId.Id;
            ok = writeEvent(linked);
            if (ok) placeRec = linked.rec.LongPlace;
        }
        if (!ok) {
            // The event keeps what was written for it: the first 22 characters of the place.
            ReportEventError();
            putPart(line, 46, 19, "");
            longPlace_[static_cast<size_t>(row)] = placeRec;
            EventBuf = event.rec;
            MiscRecId = event.id;
            return true;
        }
    } else if (oldPlace != 0) {
        GetMiscRec(oldPlace);
        if (RetCode == -1 && kindOf(MiscRecId) == KindLongPlace && !FreeMiscRec(oldPlace)) {
            ReportEventError();
            return false;
        }
        placeRec = 0;
    }
    longPlace_[static_cast<size_t>(row)] = placeRec;
    return true;
}

void frmQRKWEvnt::SaveEvent() {
    GridRowToLine(work_);
    // An event is kept by its code: one without a code is not stored.
    if (trim(mid(work_, 1, 8)).empty()) {
        ShowMsg("XXXXM057");
        curCol_ = 1;
        grdEventLIST.setCol(1);
        listToFront(true);
        HighlightEventRow();
        return;
    }
    if (refuseRowDate()) return;
    curRec_ = recordOf(rowIdx_);
    // The event, a new record for it, its place and the link to it land together.
    const size_t r = static_cast<size_t>(rowIdx_);
    const int wasRec = curRec_;
    const int keptRow[] = {recNo_[r], comHead_[r], longPlace_[r], edited_[r]};
    auto failed = [&] {
        endFamilyChange(false);
        recNo_[r] = keptRow[0];
        comHead_[r] = keptRow[1];
        longPlace_[r] = keptRow[2];
        edited_[r] = keptRow[3];
        curRec_ = wasRec;
        RetCode = 0;
    };
    beginFamilyChange();
    MiscRecId.Kind = chr(KindEvent);
    GetMiscRec(curRec_);
    ReportEventError();
    if (RetCode != -1) return failed();
    if (curRec_ == 0) {
        curRec_ = MiscRecId.Id;
        EventBuf.OwnerKind = chr(ownerKind_);
        EventBuf.Owner = ownerNo_;
        EventBuf.Next = rowIdx_ < count_ ? recordOf(rowIdx_ + 1) : 0;
        EventBuf.Kept = 0;
        EventBuf.FirstComment = 0;
        EventBuf.LongPlace = 0;
        recNo_[r] = curRec_;
        comHead_[r] = longPlace_[r] = edited_[r] = 0;
    }
    if (!EventLineToRec(work_, rowIdx_)) return failed();
    RowLink link;
    if (!readLink(rowIdx_, ownerNo_, recordOf(rowIdx_ - 1), link) || !writeLink(link, curRec_)) {
        ReportEventError();
        return failed();
    }
    endFamilyChange(true);
    if (RetCode != -1) return failed();
    // The place as stored (long places off cut it to 22 characters).
    grdEventLIST.setTextMatrix(rowIdx_, 6, cellText(work_, 6));

    if (adding_) {
        numberRows(curRow_);
        adding_ = false;
    }
    rowIdx_ = curRow_;
    grdEventLIST.setRow(curRow_);
    EndEventEdit();
}

// A move or delete that could not read or write a record: the row stays as it was.
void frmQRKWEvnt::operationFailed() {
    RetCode = 0;
    ReportEventError();
    if (curRow_ >= 1 && curRow_ < grdEventLIST.Rows()) grdEventLIST.setRow(curRow_);
}

void frmQRKWEvnt::numberRows(int from) {
    for (int r = std::max(1, from); r <= count_ && r < grdEventLIST.Rows(); ++r)
        grdEventLIST.setTextMatrix(r, 0, " " + numText(r));
}

void frmQRKWEvnt::AddEventRow() {
    adding_ = true;
    GridRowToLine(saved_);
    Grid& g = grdEventLIST;
    g.AddItem(addRow_, curRow_);
    keepRowShown(curRow_);
    work_ = blank_;
    g.setTextMatrix(curRow_, 0, "   ");

    rowIdx_ = curRow_;
    count_ += 1;
    GrowEventRows(count_);
    for (auto* v : {&recNo_, &comHead_, &edited_, &longPlace_}) {
        for (int i = count_; i > rowIdx_; --i)
            (*v)[static_cast<size_t>(i)] = (*v)[static_cast<size_t>(i - 1)];
        (*v)[static_cast<size_t>(rowIdx_)] = 0;
    }

    curCol_ = 1;
    g.setCol(1);
    curRow_ = g.Row();
    NumEvnts.setText(numText(count_));
    rowIdx_ = curRow_;
    BeginEventEdit();
}

void frmQRKWEvnt::RemoveEventRow() {
    Grid& g = grdEventLIST;
    const int p = rowIdx_;
    if (g.Rows() < 3) {
        g.setRows(g.Rows() - 1);
    } else {
        g.RemoveItem(p);
        if (g.TopRow() > 1) g.setTopRow(g.TopRow() - 1);
    }
    for (auto* v : {&recNo_, &comHead_, &edited_, &longPlace_}) {
        for (int i = p; i < count_; ++i)
            (*v)[static_cast<size_t>(i)] = (*v)[static_cast<size_t>(i + 1)];
        (*v)[static_cast<size_t>(count_)] = 0;
    }
    count_ -= 1;
    NumEvnts.setText(numText(count_));
}

void frmQRKWEvnt::DeleteEvent() {
    HighlightEventRow();
    ShowMsg("UPDTM007");
    if (!yes()) {
        EndEventEdit();
        return;
    }
    Grid& g = grdEventLIST;
    curRow_ = rowIdx_ = g.Row();
    curRec_ = recordOf(rowIdx_);
    HeldEvent event;
    if (!readEvent(curRec_, event)) {
        ReportEventError();
        EndEventEdit();
        return;
    }
    if (event.rec.FirstComment != 0) {
        ShowMsg("UPDTM009");
        if (!yes()) {
            EndEventEdit();
            return;
        }
    }

    // The event leaves the chain and is freed with its comments and long place, in one change.
    beginFamilyChange();
    const int below = rowIdx_ < count_ ? recordOf(rowIdx_ + 1) : 0;
    RowLink link;
    bool ok = readLink(rowIdx_, ownerNo_, recordOf(rowIdx_ - 1), link) && writeLink(link, below);
    const int headWritten = link.head ? below : -1;

    // Then its comments, its long place and the event itself; the first failure ends it.
    int comment = event.rec.FirstComment;
    for (int32_t steps = 0, limit = RecNoToLong(MiscHeader.Highest);
         ok && comment != 0 && steps < limit; ++steps) {
        GetMiscRec(comment);
        ok = RetCode == -1 && kindOf(MiscRecId) == KindComment;
        if (!ok) break;
        const int next = CommentBuf.Next;
        ok = FreeMiscRec(comment);
        comment = next;
    }
    if (ok && event.rec.LongPlace != 0) {
        ok = FreeMiscRec(event.rec.LongPlace);
    }
    if (ok) {
        event.rec.Next = event.rec.FirstComment = event.rec.LongPlace = 0;
        ok = writeEvent(event);
    }
    if (ok) {
        ok = FreeMiscRec(curRec_);
    }
    endFamilyChange(ok);
    if (RetCode != -1) {
        operationFailed();
        EndEventEdit();
        return;
    }

    const bool wasLast = rowIdx_ == count_;
    curRow_ = g.Row() - (wasLast ? 1 : 0);
    RemoveEventRow();
    if (count_ == 0) {
        kv::frmQRKWEvnt.Unload();
        return;
    }
    numberRows(curRow_);
    rowIdx_ = curRow_;
    curRec_ = recordOf(curRow_);
    if (g.Row() != curRow_) g.setRow(curRow_);
    if (rowIdx_ == 1 && recordOf(1) != headWritten && readLink(1, ownerNo_, 0, link)) {
        ScopedFamilyChange change;
        if (!writeLink(link, recordOf(1))) {
            change.end(false);
            ReportEventError();
        }
    }
    EndEventEdit();
}

void frmQRKWEvnt::swapRows(int a, int b) {
    Grid& g = grdEventLIST;
    g.setRow(a);
    GridRowToLine(work_);
    g.setRow(b);
    GridRowToLine(saved_);
    RestoreGridRow(work_);
    g.setRow(a);
    RestoreGridRow(saved_);
    for (auto* v : {&recNo_, &comHead_, &edited_, &longPlace_})
        std::swap((*v)[static_cast<size_t>(a)], (*v)[static_cast<size_t>(b)]);
}

void frmQRKWEvnt::MoveEventUp() {
    Grid& g = grdEventLIST;
    const int r = g.Row();
    if (r <= 1) {
        MsgPause(0);
        return;
    }
    g.setHighLight(false);
    curRow_ = r;
    const int p = recordOf(r - 1), c = recordOf(r), n = r < count_ ? recordOf(r + 1) : 0;

    // Everything is read before anything is written.
    HeldEvent prev, cur;
    RowLink link;
    bool ok =
        readEvent(p, prev) && readEvent(c, cur) && readLink(r - 1, ownerNo_, recordOf(r - 2), link);
    if (ok) {
        prev.rec.Next = n;
        cur.rec.Next = p;
        beginFamilyChange();
        ok = writeEvent(prev) && writeEvent(cur) && writeLink(link, c);
        endFamilyChange(ok);
        ok = RetCode == -1;
    }
    if (!ok) {
        operationFailed();
        HighlightEventRow();
        return;
    }

    swapRows(r, r - 1);
    rowIdx_ = r - 1;
    curRec_ = c;
    curRow_ = r - 1;
    g.setRow(curRow_);
    g.setCol(curCol_);
    keepRowShown(curRow_);
    HighlightEventRow();
}

void frmQRKWEvnt::MoveEventDown() {
    Grid& g = grdEventLIST;
    const int r = g.Row();
    if (r >= count_) {
        MsgPause(0);
        return;
    }
    curRow_ = r;
    const int c = recordOf(r), n = recordOf(r + 1);
    GridRowToLine(work_);

    RowLink link;
    HeldEvent cur, below;
    bool ok =
        readLink(r, ownerNo_, recordOf(r - 1), link) && readEvent(n, below) && readEvent(c, cur);
    if (ok) {
        // The moved event first, the link to its new place last: no step leaves a loop.
        cur.rec.Next = below.rec.Next;
        below.rec.Next = c;
        beginFamilyChange();
        ok = writeEvent(cur) && writeEvent(below) && writeLink(link, n);
        endFamilyChange(ok);
        ok = RetCode == -1;
    }
    if (!ok) {
        operationFailed();
        HighlightEventRow();
        return;
    }

    swapRows(r, r + 1);
    curRow_ = rowIdx_ = r + 1;
    g.setRow(curRow_);
    keepRowShown(curRow_);
    HighlightEventRow();
}

} // namespace forms
} // namespace kv
