// Qt keys to Windows virtual-key codes.
#include "platform/qt/qtkeys.h"

#include "platform/forms/keys.h"
#include "platform/text.h"

#include <QKeyEvent>

namespace kv::qtkeys {

int virtualKey(int k, Qt::KeyboardModifiers mods) {
    const bool keypad = mods & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return vbKeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return (keypad ? vbKeyNumpad0 : vbKey0) + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return vbKeyMenu;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return vbKeyLWin;
    case Qt::Key_Menu:
        return vbKeyApps;
    case Qt::Key_CapsLock:
        return vbKeyCapital;
    case Qt::Key_NumLock:
        return vbKeyNumlock;
    case Qt::Key_ScrollLock:
        return vbKeyScrollLock;
    case Qt::Key_Pause:
        return vbKeyPause;
    case Qt::Key_Print:
        return vbKeyPrint;
    case Qt::Key_Clear:
        return vbKeyClear;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Asterisk:
        return keypad ? vbKeyMultiply : vbKey0 + 8;
    case Qt::Key_Plus:
        return keypad ? vbKeyAdd : vbKeyOemPlus;
    case Qt::Key_Minus:
        return keypad ? vbKeySubtract : vbKeyOemMinus;
    case Qt::Key_Period:
        return keypad ? vbKeyDecimal : vbKeyOemPeriod;
    case Qt::Key_Comma:
        return keypad ? vbKeyDecimal : vbKeyOemComma;
    case Qt::Key_Slash:
        return keypad ? vbKeyDivide : vbKeyOemSlash;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return vbKeyOemSemicolon;
    case Qt::Key_Equal:
        return vbKeyOemPlus;
    case Qt::Key_Less:
        return vbKeyOemComma;
    case Qt::Key_Underscore:
        return vbKeyOemMinus;
    case Qt::Key_Greater:
        return vbKeyOemPeriod;
    case Qt::Key_Question:
        return vbKeyOemSlash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return vbKeyOemTilde;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return vbKeyOemOpenBracket;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return vbKeyOemBackslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return vbKeyOemCloseBracket;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return vbKeyOemQuote;
    // The shifted digits of a US keyboard.
    case Qt::Key_ParenRight:
        return vbKey0;
    case Qt::Key_Exclam:
        return vbKey0 + 1;
    case Qt::Key_At:
        return vbKey0 + 2;
    case Qt::Key_NumberSign:
        return vbKey0 + 3;
    case Qt::Key_Dollar:
        return vbKey0 + 4;
    case Qt::Key_Percent:
        return vbKey0 + 5;
    case Qt::Key_AsciiCircum:
        return vbKey0 + 6;
    case Qt::Key_Ampersand:
        return vbKey0 + 7;
    case Qt::Key_ParenLeft:
        return vbKey0 + 9;
    default:
        return 0;
    }
}

int shiftState(Qt::KeyboardModifiers mods) {
    int s = 0;
    if (mods & Qt::ShiftModifier) s |= vbShiftMask;
    if (mods & Qt::ControlModifier) s |= vbCtrlMask;
    if (mods & Qt::AltModifier) s |= vbAltMask;
    return s;
}

int typedChar(const QKeyEvent& e) {
    const auto mods = e.modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) return -1;
    const QString t = e.text();
    if (t.isEmpty()) return -1;
    const char16_t u = t.at(0).unicode();
    if (u == 127) return -1;
    if (u < 128) return u;
    std::string b = utf8ToCp1252(QString(t.at(0)).toStdString());
    if (b.size() != 1 || b == "?") return -1;
    return static_cast<unsigned char>(b[0]);
}

} // namespace kv::qtkeys
