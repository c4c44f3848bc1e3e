// The index form's design, the index file fields, the option editing with its renumbering of
// the sort positions, and the build and print buttons.
#include "forms/frmQRKWINDX.h"

#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/msg.h"
#include "base/nametext.h"
#include "base/programentry.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWFile.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "relations/indexbuild.h"
#include "relations/indexsort.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/indexfile.h"
#include "store/texthelp.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWINDX> frmQRKWINDX;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmINDX";
constexpr int FieldCount = 9, IdField = 9;
const char* const FieldNames[FieldCount] = {"Surname",       "Given Name", "Birth Date",
                                            "Marriage Date", "Death Date", "Birth Place",
                                            "Death Place",   "Sex Code",   "ID Number"};
constexpr int DefaultLengths[FieldCount] = {10, 15, 4, 4, 4, 12, 12, 1, 2};
constexpr int MaxKeyLength = 35;

bool lengthEditable(int field) {
    return field == 1 || field == 2 || field == 6 || field == 7;
}

// The order letters of SINGLKEY entries 14 and 15.
std::string ascendingKey() {
    return AnswerKeys.size() > 14 && !AnswerKeys[14].empty() ? AnswerKeys[14] : "A";
}
std::string descendingKey() {
    return AnswerKeys.size() > 15 && !AnswerKeys[15].empty() ? AnswerKeys[15] : "D";
}

int positionOf(const CheckBox& box) {
    return static_cast<int>(val(box.Caption()));
}

} // namespace

frmQRKWINDX::frmQRKWINDX() : Form("frmQRKWINDX") {
    setCaption("QRKWINDX - Index File Creation");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setClientSize(7440, 5340);

    const int rowH = 300;
    IndexFileFrame.setCaption("Index File");
    IndexFileFrame.Move(120, 60, 7200, 720);
    lblIFName.setContainer(&IndexFileFrame);
    lblIFName.setCaption("Index Name:");
    lblIFName.Move(120, 330, 1080, 255);
    IFName.setContainer(&IndexFileFrame);
    IFName.Move(1200, 300, 1320, rowH);
    IFName.setMaxLength(8);
    CMDBrowse.setContainer(&IndexFileFrame);
    CMDBrowse.setCaption("<");
    CMDBrowse.Move(2580, 300, 375, rowH);
    lblIFDate.setContainer(&IndexFileFrame);
    lblIFDate.setCaption("Created:");
    lblIFDate.Move(3300, 330, 840, 255);
    IFDate.setContainer(&IndexFileFrame);
    IFDate.Move(4140, 300, 1320, rowH);
    IFFlag.setContainer(&IndexFileFrame);
    IFFlag.Move(5520, 300, 375, rowH);
    for (TextBox* t : {&IFDate, &IFFlag}) {
        t->setLocked(true);
        t->setTabStop(false);
    }

    SFLDFrame.setCaption("Sort Fields");
    SFLDFrame.Move(120, 840, 3600, 3780);
    for (int i = 0; i < FieldCount; ++i) {
        const int top = 300 + i * 375;
        lblSF[i].setContainer(&SFLDFrame);
        lblSF[i].setCaption(FieldNames[i]);
        lblSF[i].Move(120, top + 30, 1440, 255);
        SFSeq[i].setContainer(&SFLDFrame);
        SFSeq[i].Move(1620, top, 600, rowH);
        SFOrd[i].setContainer(&SFLDFrame);
        SFOrd[i].Move(2280, top, 420, rowH);
        SFOrd[i].setMaxLength(1);
        SFOrd[i].setAlignment(vbCenter);
        SFLth[i].setContainer(&SFLDFrame);
        SFLth[i].Move(2760, top, 540, rowH);
        SFLth[i].setMaxLength(2);
        SFLth[i].setAlignment(vbRightJustify);
        if (!lengthEditable(i + 1)) {
            SFLth[i].setLocked(true);
            SFLth[i].setTabStop(false);
        }
    }
    // The person number is always the last key, ascending.
    for (Control* c : std::initializer_list<Control*>{&SFSeq[IdField - 1], &SFOrd[IdField - 1],
                                                      &lblSF[IdField - 1]})
        c->setEnabled(false);

    NameOptsFrame.setCaption("Text:");
    NameOptsFrame.Move(3840, 840, 3480, 900);
    const char* const nameForms[] = {"Unchanged", "Caps", "SNDX", "SNDX+Text"};
    for (int i = 0; i < 4; ++i) {
        NameOButton[i].setContainer(&NameOptsFrame);
        NameOButton[i].setCaption(nameForms[i]);
        NameOButton[i].Move(120 + (i % 2) * 1680, 270 + (i / 2) * 300, 1560, 270);
    }

    DateOptsFrame.setCaption("Dates:");
    DateOptsFrame.Move(3840, 1800, 3480, 900);
    const char* const dateForms[] = {"YMD", "MDY", "DMY", "YM", "MD", "Y", "M", "D"};
    for (int i = 0; i < 8; ++i) {
        DateOButton[i].setContainer(&DateOptsFrame);
        DateOButton[i].setCaption(dateForms[i]);
        DateOButton[i].Move(120 + (i % 4) * 840, 270 + (i / 4) * 300, 780, 270);
    }

    auto question = [&](Frame& f, ControlArray<OptionButton>& b, const char* caption, int top) {
        f.setCaption(caption);
        f.Move(3840, top, 3480, 600);
        b[0].setContainer(&f);
        b[0].setCaption("Yes");
        b[0].Move(240, 270, 840, 270);
        b[1].setContainer(&f);
        b[1].setCaption("No");
        b[1].Move(1320, 270, 840, 270);
    };
    question(Q1Frame, Q1OptButton, "Use Husband's Surname?", 2760);
    question(Q2Frame, Q2OptButton, "Use SORTSEQ Table?", 3420);

    SortProgressFrame.setCaption("Sort Progress Report");
    SortProgressFrame.Move(3840, 840, 3480, 3780);
    for (int i = 0; i < 12; ++i) {
        lblSP[i].setContainer(&SortProgressFrame);
        lblSP[i].Move(120, 270 + i * 285, 3240, 255);
    }
    SortProgressFrame.setVisible(false);

    const char* const captions[] = {"Set Options", "Create", "Print", "Return"};
    for (int i = 0; i < 4; ++i) {
        CMDButton[i].setCaption(captions[i]);
        CMDButton[i].Move(120 + i * 1500, 4740, 1380, 420);
    }
    CMDButton[3].setCancel(true);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    CMDButton.onClick = [this](int i) { CMDButton_Click(i); };
    CMDBrowse.onClick = [this] { CMDBrowse_Click(); };
    IFName.onChange = [this] { IFName_Change(); };
    SFSeq.onClick = [this](int i) { SFSeq_Click(i); };
    SFOrd.onGotFocus = [this](int i) { SFOrd_GotFocus(i); };
    SFOrd.onChange = [this](int i) { SFOrd_Change(i); };
}

void frmQRKWINDX::Form_Load() {
    setFormBit("frmQRKWINDX", true);
    placeBelowMain(*this, Section, 1075);
    indexProgress() = [this] { showProgress(); };
    DefaultSortOptions();
    ShowSortOptions();
    showIndexName();
}

void frmQRKWINDX::Form_Unload(int& Cancel) {
    (void)Cancel;
    indexProgress() = nullptr;
    setFormBit("frmQRKWINDX", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    mainChangeEnable();
    if (Form* m = mainWindow())
        if (m->Visible() && m->Enabled()) m->SetFocus();
}

// ---- options ----

void frmQRKWINDX::DefaultSortOptions() {
    FillGuard f(filling_);
    const int positions[FieldCount] = {1, 2, 3, 0, 0, 0, 0, 0, 4};
    for (int i = 0; i < FieldCount; ++i) {
        SFSeq[i].setValue(positions[i] ? vbChecked : vbUnchecked);
        SFSeq[i].setCaption(positions[i] ? numText(positions[i]) : "");
        SFOrd[i].setText(ascendingKey());
        SFLth[i].setText(numText(DefaultLengths[i]));
    }
    NameOButton[0].setValue(true);
    DateOButton[0].setValue(true);
    Q1OptButton[1].setValue(true);
    Q2OptButton[1].setValue(true);
    KeyCount = 4;
    ReadSortOptions();
}

void frmQRKWINDX::ReadSortOptions() {
    SortSpec.assign(10, 0);
    int keys = 0;
    for (int i = 0; i < FieldCount; ++i) {
        const int field = i + 1;
        const int position = SFSeq[i].Value() == vbChecked ? positionOf(SFSeq[i]) : 0;
        int length =
            lengthEditable(field) ? static_cast<int>(val(SFLth[i].Text())) : DefaultLengths[i];
        length = std::clamp(length, 0, MaxKeyLength);
        const bool descending =
            field != IdField && TranslateName(SFOrd[i].Text()) == descendingKey();
        SortSpec[static_cast<size_t>(field)] = position * 256 + (descending ? 128 : 0) + length;
        if (position > 0) ++keys;
    }
    KeyCount = keys;
    int nameForm = 0, dateForm = 0;
    for (int i = 0; i < 4; ++i)
        if (NameOButton[i].Value()) nameForm = i;
    for (int i = 0; i < 8; ++i)
        if (DateOButton[i].Value()) dateForm = i;
    const bool husband = Q1OptButton[0].Value(), sortSeq = Q2OptButton[0].Value();
    SysState.HusbandSurname = husband ? -1 : 0;
    SysState.IndexOptions = nameForm + 4 * dateForm + (husband ? 32 : 0) + (sortSeq ? 64 : 0);
    setOptionFrames(false);
}

void frmQRKWINDX::ShowSortOptions() {
    FillGuard f(filling_);
    if (SortSpec.size() < 10) SortSpec.resize(10, 0);
    int keys = 0;
    for (int i = 0; i < FieldCount; ++i) {
        const int spec = SortSpec[static_cast<size_t>(i + 1)];
        const int position = spec / 256;
        SFSeq[i].setValue(position > 0 ? vbChecked : vbUnchecked);
        SFSeq[i].setCaption(position > 0 ? numText(position) : "");
        SFOrd[i].setText((spec & 128) ? descendingKey() : ascendingKey());
        const int length = spec & 127;
        SFLth[i].setText(numText(length > 0 ? length : DefaultLengths[i]));
        if (position > 0) ++keys;
    }
    KeyCount = keys;
    const int options = SysState.IndexOptions;
    NameOButton[options & 3].setValue(true);
    DateOButton[(options >> 2) & 7].setValue(true);
    Q1OptButton[(options & 32) ? 0 : 1].setValue(true);
    Q2OptButton[(options & 64) ? 0 : 1].setValue(true);
    editing_ = false;
    setButtons();
    setOptionFrames(false);
    IndexFileFrame.setEnabled(true);
}

void frmQRKWINDX::setButtons() {
    CMDButton[1].setCaption(editing_ ? "End" : "Create");
    CMDButton[2].setCaption(editing_ ? "Cancel" : "Print");
    CMDButton[0].setVisible(!editing_);
    CMDButton[3].setVisible(!editing_);
}

void frmQRKWINDX::setOptionFrames(bool on) {
    for (Frame* f : {&SFLDFrame, &NameOptsFrame, &DateOptsFrame, &Q1Frame, &Q2Frame})
        f->setEnabled(on);
}

// ---- the index file ----

void frmQRKWINDX::showIndexName() {
    std::string name = rtrim(FileNames[4]);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    {
        FillGuard f(filling_);
        IFName.setText(name);
    }
    IFName_Change();
}

void frmQRKWINDX::IFName_Change() {
    if (filling_) return;
    FileNames[4] = padTo(trim(IFName.Text()) + ".NDX", 12);
    IFDate.setText("");
    IFFlag.setText("");
    // The check compares with the NAME header the main window read for the setup.
    OpenIndexFile("CHECKQ");
    if (RetCode != -1) return;
    IFDate.setText(DateFieldText(IndexHeader.BuiltMonthDay, IndexHeader.BuiltYear));
    const int highest = std::max(NameHeader.Highest, 0);
    IFFlag.setText(IndexHeader.Entries < highest ? "<" : IndexHeader.Entries > highest ? ">" : "=");
    UnpackIndexKeys();
    ShowSortOptions();
}

void frmQRKWINDX::CMDBrowse_Click() {
    const std::string before = FileNames[4];
    LOCATE("INDEX", "FILE");
    if (FileNames[4] != before) showIndexName();
}

// ---- editing ----

void frmQRKWINDX::SFSeq_Click(int Index) {
    if (filling_ || Index == IdField - 1) return;
    FillGuard f(filling_);
    CheckBox& box = SFSeq[Index];
    CheckBox& id = SFSeq[IdField - 1];
    if (box.Value() == vbChecked) {
        // The new key takes the id's place; the id stays last.
        box.setCaption(numText(KeyCount));
        ++KeyCount;
        id.setCaption(numText(KeyCount));
        return;
    }
    const int gone = positionOf(box);
    box.setCaption("");
    --KeyCount;
    for (int i = 0; i < FieldCount; ++i) {
        if (i == Index || SFSeq[i].Value() != vbChecked) continue;
        const int p = positionOf(SFSeq[i]);
        if (p >= gone) SFSeq[i].setCaption(numText(p - 1));
    }
}

void frmQRKWINDX::SFOrd_GotFocus(int Index) {
    ordBefore_[static_cast<size_t>(Index)] = SFOrd[Index].Text();
}

void frmQRKWINDX::SFOrd_Change(int Index) {
    if (filling_) return;
    FillGuard f(filling_);
    const std::string t = TranslateName(SFOrd[Index].Text());
    if (t == ascendingKey() || t == descendingKey()) {
        SFOrd[Index].setText(t);
        ordBefore_[static_cast<size_t>(Index)] = t;
    } else {
        SFOrd[Index].setText(ordBefore_[static_cast<size_t>(Index)]);
    }
}

// ---- buttons ----

void frmQRKWINDX::BuildIndex() {
    kv::BuildIndex();
    showIndexName();
}

void frmQRKWINDX::showProgress() {
    if (!SortProgressFrame.Visible()) return;
    const SortEngine& e = Sorter;
    const int n = e.SortCount, s = e.SegmentSize, k = e.KeyLength;
    const auto t = [](int i) {
        return numText(static_cast<long long>(SortTimes[static_cast<size_t>(i)]));
    };
    const auto sec = [](int i) {
        return numText(static_cast<long long>(SortTimes[static_cast<size_t>(i)] * 100) / 100.0);
    };
    lblSP[0].setCaption("#ID's=" + numText(n) +
                        "  Data (Bytes)=" + numText(static_cast<long long>(n) * k));
    lblSP[1].setCaption("in Memory=" + numText(static_cast<long long>(s) * k) +
                        "  on Disk=" + numText(static_cast<long long>(std::max(n - s, 0)) * k));
    lblSP[2].setCaption("#SS=" + numText(s > 0 ? n / s : 0) + "  SSCT=" + numText(s) +
                        "  XSCT=" + numText(s > 0 ? n % s : 0));
    lblSP[3].setCaption("Segment=" + numText(e.SortSegments));
    lblSP[4].setCaption("I/O:  IN " + t(6) + "  Work " + t(7) + "/" + t(9) + "  Out " + t(10));
    lblSP[5].setCaption("Time: IN " + sec(1) + "  Sort " + sec(2) + "  Work " + sec(3));
    lblSP[6].setCaption("      Merge " + sec(4) + "  OUT " + sec(5));
    DoEvents();
}

void frmQRKWINDX::CMDButton_Click(int Index) {
    switch (Index) {
    case 0: // Set Options
        savedSpec_ = SortSpec;
        savedOptions_ = SysState.IndexOptions;
        savedHusband_ = SysState.HusbandSurname;
        savedKeys_ = KeyCount;
        editing_ = true;
        IndexFileFrame.setEnabled(false);
        setButtons();
        setOptionFrames(true);
        SFSeq[0].SetFocus();
        break;
    case 1: // Create, or End while editing
        if (editing_) {
            ReadSortOptions();
            ShowSortOptions();
            break;
        }
        if (SysState.SortStats != 0) {
            SortProgressFrame.setVisible(true);
            for (Frame* f : {&NameOptsFrame, &DateOptsFrame, &Q1Frame, &Q2Frame})
                f->setVisible(false);
        }
        BuildIndex();
        SortProgressFrame.setVisible(false);
        for (Frame* f : {&NameOptsFrame, &DateOptsFrame, &Q1Frame, &Q2Frame})
            f->setVisible(true);
        break;
    case 2: // Print, or Cancel while editing
        if (editing_) {
            SortSpec = savedSpec_;
            SysState.IndexOptions = savedOptions_;
            SysState.HusbandSurname = savedHusband_;
            KeyCount = savedKeys_;
            ShowSortOptions();
            break;
        }
        setEnabled(false);
        ProgramCode = "LIST";
        ReportCode = "INDX";
        if (!callProgramEntry("LIST", "INIT")) setEnabled(true);
        break;
    case 3:
        kv::frmQRKWINDX.Unload();
        break;
    default:
        break;
    }
}

} // namespace forms
} // namespace kv
