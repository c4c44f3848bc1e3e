// The get-data dialog's design, its ways of closing and its seven procedures. After Esc the
// base-id question answers 0, so that a caller that goes on when the id is not 0 stops; the
// other procedures read their boxes back as they are, and the callers decide by ReplyKey.
#include "dialogs/frmQRKWMsgD.h"

#include "base/formbits.h"
#include "base/state.h"
#include "dialogs/frmQRKWList.h"
#include "dialogs/frmQRKWMsg.h"
#include "platform/forms/runtime.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/stampclock.h"
#include "store/texthelp.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWMsgD> frmQRKWMsgD;

namespace {

// Every procedure starts from the design state of the form.
forms::frmQRKWMsgD& freshDialog() {
    if (frmQRKWMsgD.Loaded()) frmQRKWMsgD.Unload();
    return *frmQRKWMsgD;
}

} // namespace

void GetSETUP(std::string& xname) {
    freshDialog().GetSETUP(xname);
}
void GetBRID(int& X) {
    freshDialog().GetBRID(X);
}
void GetIDRange(int& ID1, int& ID2) {
    freshDialog().GetIDRange(ID1, ID2);
}
void GetDECADES(std::string& bgndecd, std::string& numdecd) {
    freshDialog().GetDECADES(bgndecd, numdecd);
}
void GetTLYears(int& byr, int& eyr) {
    freshDialog().GetTLYears(byr, eyr);
}
void GetTTHdrInfo(std::vector<std::string>& HLIT, const std::string& OPT) {
    freshDialog().GetTTHdrInfo(HLIT, OPT);
}
void GetGCHdrInfo(std::vector<std::string>& HLIT, const std::string& OPT) {
    freshDialog().GetGCHdrInfo(HLIT, OPT);
}

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmMSGD";
constexpr long LightCyan = 0x00FFFFC0;
constexpr int TTFields = 10, GCFields = 8;

// The whole-number value of a box: 0 when it is not a number or does not fit 16 bits.
int boxNumber(const std::string& text) {
    const double v = val(text);
    if (v < -32768.5 || v > 32767.5) return 0;
    return static_cast<int>(roundHalfEven(v));
}

void place(Control& c, Frame& frame, int left, int top, int width, int height) {
    c.setContainer(&frame);
    c.Move(left, top, width, height);
}

} // namespace

frmQRKWMsgD::frmQRKWMsgD() : Form("frmQRKWMsgD") {
    setCaption("QRKWMSGD - Get Data");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setBackColor(LightCyan);
    setKeyPreview(true);
    setClientSize(6100, 3950);

    Frame* frames[] = {&frameGetSETUP, &frameGetBRID, &FrameGetRANGE, &frameGetDECADE,
                       &frameGetYEARS, &TTHdrFrame,   &GEDCOMHeader};
    for (Frame* f : frames) {
        f->setVisible(false);
        f->setBackColor(LightCyan);
    }
    Label.forEach([](kv::Label& l) { l.setBackStyle(0); });

    frameGetSETUP.Move(0, 0, 4200, 700);
    Label[3].setCaption("Enter Setup Name:");
    place(Label[3], frameGetSETUP, 120, 240, 1700, 255);
    place(txtSETUP, frameGetSETUP, 1900, 200, 2150, 315);
    txtSETUP.setMaxLength(15);
    txtSETUP.setFontName("MS LineDraw");

    frameGetBRID.Move(0, 0, 4800, 700);
    Label[0].setCaption("Enter Base Record Id for the Chart:");
    place(Label[0], frameGetBRID, 120, 240, 3000, 255);
    place(txtBRID, frameGetBRID, 3200, 200, 800, 315);
    txtBRID.setMaxLength(5);
    cmdLIST.setCaption("<");
    place(cmdLIST, frameGetBRID, 4150, 200, 450, 315);

    FrameGetRANGE.Move(0, 0, 5400, 700);
    Label[5].setCaption("Enter Range of ID's:");
    place(Label[5], FrameGetRANGE, 120, 240, 1800, 255);
    Label[6].setCaption("First =");
    place(Label[6], FrameGetRANGE, 2000, 240, 700, 255);
    place(txtID1, FrameGetRANGE, 2700, 200, 700, 315);
    txtID1.setMaxLength(4);
    Label[7].setCaption("Last =");
    place(Label[7], FrameGetRANGE, 3550, 240, 650, 255);
    place(txtID2, FrameGetRANGE, 4200, 200, 700, 315);
    txtID2.setMaxLength(4);

    frameGetDECADE.Move(0, 0, 4900, 700);
    Label[4].setCaption("Enter first Year and # of Decades:");
    place(Label[4], frameGetDECADE, 120, 240, 3000, 255);
    place(txtDECADE[0], frameGetDECADE, 3200, 200, 700, 315);
    place(txtDECADE[1], frameGetDECADE, 4000, 200, 700, 315);
    txtDECADE[0].setText("1900");
    txtDECADE[1].setText("100");
    txtDECADE.forEach([](TextBox& t) { t.setMaxLength(5); });

    frameGetYEARS.Move(0, 0, 5600, 700);
    Label[1].setCaption("Enter Beginning and Ending Years for Time Line:");
    place(Label[1], frameGetYEARS, 120, 240, 3700, 255);
    place(txtYEAR1, frameGetYEARS, 3900, 200, 700, 315);
    txtYEAR1.setMaxLength(4);
    Label[2].setCaption("-");
    place(Label[2], frameGetYEARS, 4650, 240, 150, 255);
    place(txtYEAR2, frameGetYEARS, 4850, 200, 700, 315);
    txtYEAR2.setMaxLength(4);

    // Header rows: the label of each field and the first box of its row.
    TTHdrFrame.setCaption("TTAFEL Header");
    TTHdrFrame.Move(0, 0, 6000, 3900);
    const char* const ttLabels[] = {"Name:", "Address:", "Phone:", "Service:", "BBS:", "Remarks:"};
    const int ttFirst[] = {0, 1, 4, 5, 6, 7};
    for (int i = 0; i < 6; ++i) {
        TTHdrLbl[i].setCaption(ttLabels[i]);
        place(TTHdrLbl[i], TTHdrFrame, 120, 270 + 315 * ttFirst[i], 1000, 255);
    }
    for (int i = 0; i < TTFields; ++i)
        place(TTHdrTxt[i], TTHdrFrame, 1200, 240 + 315 * i, 4650, 285);
    cmdOK[1].setCaption("OK");
    place(cmdOK[1], TTHdrFrame, 2500, 3420, 1000, 375);
    cmdOK[1].setDefault(true);

    GEDCOMHeader.setCaption("GEDCOM Header");
    GEDCOMHeader.Move(0, 0, 6000, 3300);
    const char* const gcLabels[] = {
        "Submitted by:", "Address:", "Phone:", "Source:", "Destination:", "Comments:"};
    const int gcFirst[] = {0, 1, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) {
        GCHLbl[i].setCaption(gcLabels[i]);
        place(GCHLbl[i], GEDCOMHeader, 120, 270 + 315 * gcFirst[i], 1250, 255);
    }
    for (int i = 0; i < GCFields; ++i) {
        place(GCHText[i], GEDCOMHeader, 1400, 240 + 315 * i, 4450, 285);
        GCHText[i].setFontName("MS LineDraw");
    }
    cmdOK[0].setCaption("OK");
    place(cmdOK[0], GEDCOMHeader, 2500, 2820, 1000, 375);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    onKeyDown = [this](int& k, int s) { Form_KeyDown(k, s); };
    onDblClick = [this] { Form_DblClick(); };
    Label.onClick = [this](int i) { Label_Click(i); };
    frameGetBRID.onMouseDown = [this](int b, int s, int x, int y) {
        frameGetBRID_MouseDown(b, s, x, y);
    };
    frameGetDECADE.onDblClick = [this] { frameGetDECADE_DblClick(); };
    cmdLIST.onClick = [this] { cmdLIST_Click(); };
    cmdOK.onClick = [this](int i) { cmdOK_Click(i); };
    txtSETUP.onKeyPress = [](int& k) {
        if (k > 0 && k < 256) k = static_cast<unsigned char>(ucaseChar(static_cast<char>(k)));
    };
    txtSETUP.onGotFocus = [this] { selectAll(txtSETUP); };
    txtBRID.onGotFocus = [this] { selectAll(txtBRID); };
    txtYEAR1.onGotFocus = [this] { selectAll(txtYEAR1); };
    txtYEAR2.onGotFocus = [this] { selectAll(txtYEAR2); };
    txtDECADE.onGotFocus = [this](int i) {
        txtDECADE[i].setSelStart(0);
        txtDECADE[i].setSelLength(static_cast<int>(rtrim(txtDECADE[i].Text()).size()));
    };
}

void frmQRKWMsgD::Form_Load() {
    setFormBit("frmQRKWMsgD", true);
    int defaultTop = 0, defaultCentre = 0;
    long savedTop = GetSettingInt(App, Section, "TOP", 0);
    if (savedTop == 0) {
        defaultTop = static_cast<int>(roundHalfEven(0.75 * Screen.Height()));
        defaultCentre = static_cast<int>(roundHalfEven(0.5 * Screen.Width()));
    } else {
        defaultTop = static_cast<int>(savedTop);
    }
    setTop(static_cast<int>(GetSettingInt(App, Section, "Top", defaultTop)));
    DialogCentre = static_cast<int>(GetSettingInt(App, Section, "Center", defaultCentre));
    setLeft(DialogCentre - Width() / 2);
    ReplyKey = 27;
    RetCode = 0;
}

void frmQRKWMsgD::Form_Unload(int& Cancel) {
    SaveSetting(App, Section, "Top", numText(Top()));
    DialogCentre = Left() + Width() / 2;
    SaveSetting(App, Section, "Center", numText(DialogCentre));
    setFormBit("frmQRKWMsgD", false);
}

void frmQRKWMsgD::selectAll(TextBox& t) {
    t.setSelStart(0);
    t.setSelLength(static_cast<int>(t.Text().size()));
}

bool frmQRKWMsgD::unloaded() const {
    return kv::frmQRKWMsgD.get() != this || !Loaded();
}

void frmQRKWMsgD::close(int replyKey, int retCode) {
    ReplyKey = replyKey;
    RetCode = retCode;
    Hide();
}

void frmQRKWMsgD::Form_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        close(13, -1);
    } else if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        escaped_ = true;
        close(27, 0);
    }
}

void frmQRKWMsgD::Form_DblClick() {
    close(13, -1);
}

void frmQRKWMsgD::frameGetDECADE_DblClick() {
    close(27, -1);
}

void frmQRKWMsgD::Label_Click(int Index) {
    switch (Index) {
    case 0:
        if (boxNumber(txtBRID.Text()) > 0) {
            ReplyKey = 13;
            Hide();
        }
        break;
    case 1:
        ReplyKey = 13;
        Hide();
        break;
    case 3:
        if (!trim(txtSETUP.Text()).empty()) {
            ReplyKey = 13;
            Hide();
        }
        break;
    default:
        break;
    }
}

void frmQRKWMsgD::frameGetBRID_MouseDown(int Button, int Shift, int X, int Y) {
    if (boxNumber(txtBRID.Text()) > 0) Hide();
}

void frmQRKWMsgD::cmdLIST_Click() {
    int id = boxNumber(txtBRID.Text());
    SelectName(id);
    if (ReplyKey == 27) return; // cancelled in the name list: the question stays open
    txtBRID.setText(RecNoText(id, 5));
    ReplyKey = 13;
    Hide();
}

void frmQRKWMsgD::cmdOK_Click(int Index) {
    close(13, -1);
}

bool frmQRKWMsgD::ask(Frame& frame) {
    frame.Move(0, 0);
    setHeight(frame.Height() + 450);
    setWidth(frame.Width() + 100);
    setLeft(DialogCentre - Width() / 2);
    frame.setVisible(true);
    escaped_ = false;
    Show(1);
    return !unloaded();
}

void frmQRKWMsgD::GetSETUP(std::string& xname) {
    formsys::DispatchScope scope;
    txtSETUP.setText("");
    xname = ask(frameGetSETUP) ? txtSETUP.Text() : "";
    if (!unloaded()) Unload();
}

void frmQRKWMsgD::GetBRID(int& X) {
    formsys::DispatchScope scope;
    txtBRID.setText(RecNoText(X, 5));
    const bool open = ask(frameGetBRID);
    // Esc answers "no person", as the close box does.
    X = open && !escaped_ ? boxNumber(txtBRID.Text()) : 0;
    if (!unloaded()) Unload();
}

void frmQRKWMsgD::GetIDRange(int& ID1, int& ID2) {
    formsys::DispatchScope scope;
    txtID1.setText("");
    txtID2.setText("");
    ReplyKey = 27;
    RetCode = 0;
    if (ask(FrameGetRANGE)) {
        ID1 = boxNumber(txtID1.Text());
        ID2 = boxNumber(txtID2.Text());
        Unload();
    } else {
        ID1 = ID2 = 0;
    }
}

void frmQRKWMsgD::GetDECADES(std::string& bgndecd, std::string& numdecd) {
    formsys::DispatchScope scope;
    txtDECADE[0].setText(bgndecd);
    txtDECADE[1].setText(numdecd);
    if (ask(frameGetDECADE)) {
        bgndecd = txtDECADE[0].Text();
        numdecd = txtDECADE[1].Text();
        Unload();
    } else {
        bgndecd = "1900";
        numdecd = "100";
    }
}

void frmQRKWMsgD::GetTLYears(int& byr, int& eyr) {
    formsys::DispatchScope scope;
    if (eyr == 0) eyr = stampNow().Year;
    if (byr == 0 && eyr > 200) byr = eyr - 200;
    txtYEAR1.setText(RecNoZeroText(byr, 4));
    txtYEAR2.setText(RecNoZeroText(eyr, 4));
    ReplyKey = 27;
    RetCode = 0;
    if (ask(frameGetYEARS)) {
        byr = boxNumber(txtYEAR1.Text());
        eyr = boxNumber(txtYEAR2.Text());
        Unload();
    } else {
        byr = eyr = 0;
    }
}

void frmQRKWMsgD::editHeader(Frame& frame, ControlArray<TextBox>& boxes, int fields, int addHeight,
                             int addWidth, std::vector<std::string>& HLIT, const std::string& OPT) {
    formsys::DispatchScope scope;
    if (HLIT.size() < static_cast<size_t>(fields) + 1) HLIT.resize(static_cast<size_t>(fields) + 1);
    for (int i = 0; i < fields; ++i)
        boxes[i].setText(HLIT[static_cast<size_t>(i + 1)]);
    frame.Move(0, 0);
    setHeight(frame.Height() + addHeight);
    setWidth(frame.Width() + addWidth);
    setLeft(DialogCentre - frame.Width() / 2);
    // A header frame is tall: the dialog goes up as far as it must to stay on the screen.
    if (Top() + Height() > Screen.Height()) setTop(std::max(0, Screen.Height() - Height()));
    frame.setVisible(true);
    if (rtrim(ucase(OPT)) == "SHOW") {
        // A question about the header follows in the message window: the header ends above it.
        const int question = messageWindowTop();
        if (Top() < question + 600 && Top() + Height() > question)
            setTop(std::max(0, question - Height()));
        Show();
        return;
    }
    ReplyKey = 27;
    LastReply = chr(27);
    RetCode = 0;
    Show(1);
    if (unloaded()) return;
    for (int i = 0; i < fields; ++i)
        HLIT[static_cast<size_t>(i + 1)] = boxes[i].Text();
    Unload();
}

void frmQRKWMsgD::GetTTHdrInfo(std::vector<std::string>& HLIT, const std::string& OPT) {
    editHeader(TTHdrFrame, TTHdrTxt, TTFields, 370, 0, HLIT, OPT);
}

void frmQRKWMsgD::GetGCHdrInfo(std::vector<std::string>& HLIT, const std::string& OPT) {
    editHeader(GEDCOMHeader, GCHText, GCFields, 400, 100, HLIT, OPT);
}

} // namespace forms
} // namespace kv
