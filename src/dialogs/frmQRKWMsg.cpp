// The message window's design and handlers. A reply is a key that types a character (the
// character, letters upper case), Enter or Esc; keys that type nothing (Shift, Ctrl, Alt
// alone, function keys) leave the question open. With the mouse, a click on the text gives
// the default reply and dragging over one character picks that character.
#include "dialogs/frmQRKWMsg.h"

#include "base/formbits.h"
#include "base/msg.h"
#include "base/state.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace kv {

FormRef<forms::frmQRKWMsg> frmQRKWMsg;

namespace forms {

namespace {
constexpr int CharUnit = 120; // twips across one character of the window's scale
constexpr long MsgBackColor = 0x00FFFFC0;
const char* const App = "QRKWIN";
const char* const Section = "frmMSG";
} // namespace

frmQRKWMsg::frmQRKWMsg() : Form("frmQRKWMsg") {
    setCaption("QRKWMSG -  Message");
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setBackColor(MsgBackColor);
    setKeyPreview(true);
    setClientSize(6255, 600);

    QRKWMsg.Move(0, 120, 6255, 375);
    QRKWMsg.setBorderStyle(0);
    QRKWMsg.setMultiLine(true);
    QRKWMsg.setAlignment(vbCenter);
    QRKWMsg.setBackColor(MsgBackColor);
    QRKWMsg.setEnabled(false);
    QRKWMsg.setFontName("MS LineDraw");
    QRKWMsg.setFontSize(8.25);
    QRKWMsg.setFontBold(true);

    onLoad = [this] { Form_Load(); };
    onKeyDown = [this](int& k, int s) { Form_KeyDown(k, s); };
    onKeyPress = [this](int& k) { Form_KeyPress(k); };
    onMouseDown = [this](int b, int s, int x, int y) { Form_MouseDown(b, s, x, y); };
    onMouseMove = [this](int b, int s, int x, int y) { Form_MouseMove(b, s, x, y); };
    onMouseUp = [this](int b, int s, int x, int y) { Form_MouseUp(b, s, x, y); };
    onUnload = [this](int& c) { Form_Unload(c); };
    QRKWMsg.onChange = [this] { QRKWMsg_Change(); };
}

void frmQRKWMsg::ShowText(const std::string& text) {
    if (QRKWMsg.Text() == text)
        QRKWMsg_Change();
    else
        QRKWMsg.setText(text);
}

namespace {
// Where the window opens: its remembered top, or three quarters down the screen.
int openingTop() {
    const int defaultTop = GetSettingInt(App, Section, "TOP", 0) == 0
                               ? static_cast<int>(roundHalfEven(0.75 * Screen.Height()))
                               : 0;
    return static_cast<int>(GetSettingInt(App, Section, "Top", defaultTop));
}
} // namespace

void frmQRKWMsg::Form_Load() {
    setFormBit("frmQRKWMsg", true);
    int defaultCenter = 0;
    if (GetSettingInt(App, Section, "TOP", 0) == 0)
        defaultCenter = static_cast<int>(roundHalfEven(0.5 * Screen.Width()));
    setTop(openingTop());
    Center = static_cast<int>(GetSettingInt(App, Section, "Center", defaultCenter));
    LastReply.clear();
}

void frmQRKWMsg::QRKWMsg_Change() {
    // Closing the window any other way than by a reply counts as Esc.
    ReplyKey = 27;
    LastReply = chr(27);
    QRKWMsg.setWidth(static_cast<int>(rtrim(QRKWMsg.Text()).size()) * CharUnit);
    setWidth(QRKWMsg.Width() + 1200);
    QRKWMsg.setLeft(600);
    setLeft(Center - Width() / 2);
}

void frmQRKWMsg::Form_KeyDown(int& KeyCode, int Shift) {
    // Enter and Esc answer here; every other key answers by the character it types, so that
    // a numpad digit answers as its digit and a key that types nothing answers nothing.
    if (KeyCode != vbKeyReturn && KeyCode != vbKeyEscape) return;
    ReplyKey = KeyCode;
    LastReply = chr(KeyCode);
    KeyCode = 0;
    closeWindow();
}

void frmQRKWMsg::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii < 32 || KeyAscii == 127 || KeyAscii > 255) return;
    char c = ucaseChar(static_cast<char>(KeyAscii));
    ReplyKey = static_cast<unsigned char>(c);
    LastReply = std::string(1, c);
    KeyAscii = 0;
    closeWindow();
}

int frmQRKWMsg::charAt(int x) const {
    return static_cast<int>(roundHalfEven(static_cast<double>(x - QRKWMsg.Left()) / CharUnit));
}

void frmQRKWMsg::Form_MouseDown(int Button, int Shift, int X, int Y) {
    if (X <= QRKWMsg.Left()) return;
    QRKWMsg.setEnabled(true);
    QRKWMsg.setSelStart(charAt(X));
}

void frmQRKWMsg::Form_MouseMove(int Button, int Shift, int X, int Y) {
    const int p = charAt(X), s = QRKWMsg.SelStart(), l = QRKWMsg.SelLength();
    if (0 < p && p < s) {
        QRKWMsg.setSelStart(p);
        QRKWMsg.setSelLength(s + l - p);
    } else if (p > s) {
        QRKWMsg.setSelLength(p - s);
    }
}

void frmQRKWMsg::Form_MouseUp(int Button, int Shift, int X, int Y) {
    const int l = QRKWMsg.SelLength();
    if (l == 1) {
        LastReply = QRKWMsg.SelText();
        ReplyKey = static_cast<unsigned char>(LastReply[0]);
    } else if (l == 0) {
        ReplyKey = 13;
        LastReply = chr(13);
    }
    QRKWMsg.setEnabled(false);
    if (l < 2) closeWindow();
}

void frmQRKWMsg::Form_Unload(int& Cancel) {
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Center", numText(roundHalfEven(Left() + Width() / 2.0)));
    setFormBit("frmQRKWMsg", false);
}

void frmQRKWMsg::closeWindow() {
    ClearMsg();
    // ClearMsg closes it through the message host; a window shown without that host closes
    // here.
    if (kv::frmQRKWMsg.get() == this) kv::frmQRKWMsg.Unload();
}

} // namespace forms

int messageWindowTop() {
    return frmQRKWMsg.Loaded() ? frmQRKWMsg->Top() : forms::openingTop();
}
} // namespace kv
