// Constants of the classic forms runtime: virtual-key codes, shift and mouse-button masks,
// message box buttons and answers, mouse pointers, unload modes and colours.
#pragma once

namespace kv {

// Virtual-key codes as KeyDown and KeyUp receive them.
enum : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyClear = 12,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18, // Alt
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyPrint = 44,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48, // vbKey0 + n for the digit n
    vbKeyA = 65, // vbKeyA + n for the letters
    vbKeyLWin = 91,
    vbKeyApps = 93,
    vbKeyNumpad0 = 96, // vbKeyNumpad0 + n for the numpad digit n
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySeparator = 108,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112, // vbKeyF1 + n - 1 for Fn, up to F24
    vbKeyNumlock = 144,
    vbKeyScrollLock = 145,
    vbKeyOemSemicolon = 186,
    vbKeyOemPlus = 187,
    vbKeyOemComma = 188,
    vbKeyOemMinus = 189,
    vbKeyOemPeriod = 190,
    vbKeyOemSlash = 191,
    vbKeyOemTilde = 192,
    vbKeyOemOpenBracket = 219,
    vbKeyOemBackslash = 220,
    vbKeyOemCloseBracket = 221,
    vbKeyOemQuote = 222,
};

// Shift state of key and mouse events.
enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
// Mouse buttons.
enum : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// Message box buttons (add an icon value) and answers.
enum : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Mouse pointers.
enum : int { vbDefault = 0, vbArrow = 1, vbCrosshair = 2, vbIbeam = 3, vbHourglass = 11 };

// Why a form unloads, as QueryUnload receives it.
enum : int {
    vbFormControlMenu = 0, // the close box
    vbFormCode = 1,
    vbAppWindows = 2,
    vbAppTaskManager = 3,
    vbFormMDIForm = 4,
    vbFormOwner = 5,
};

// Window states.
enum : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// Form border styles.
enum : int {
    vbBSNone = 0,
    vbFixedSingle = 1,
    vbSizable = 2,
    vbFixedDialog = 3,
    vbFixedToolWindow = 4,
    vbSizableToolWindow = 5,
};

// Text alignment of labels and text boxes.
enum : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

// Check box values.
enum : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// Combo box styles.
enum : int { vbComboDropDown = 0, vbComboSimple = 1, vbComboDropDownList = 2 };

// Colours are 0x00BBGGRR; values with the top bit set name a system colour by its index.
constexpr long vbSystemColor = 0x80000000L;
constexpr long vbButtonFace = vbSystemColor | 15;
constexpr long vbWindowBackground = vbSystemColor | 5;
constexpr long vbWindowText = vbSystemColor | 8;
constexpr long vbButtonText = vbSystemColor | 18;
constexpr bool isSystemColor(long c) {
    return (c & vbSystemColor) != 0;
}

// 15 twips to a pixel on every screen this layer draws on.
constexpr int TwipsPerPixel = 15;

} // namespace kv
