// The masked-field keystroke editor: edits an input field's text one key at a time by the
// field's edit kind. It works on plain values, so a form calls it from its key-down handler
// and writes the text, caret and selection back to its text box.
#pragma once

#include <string>

namespace kv {

// Edit kinds of input fields; any other value acts as free text.
enum EditKind {
    EditFreeText = 1,
    EditNumber = 2,
    EditDate = 3, // typed over DateMask
    EditTime = 4, // typed over "99:99"
    EditCapitals = 5,
    EditPhone = 6, // typed over "(999) 999-9999"
};

// key: the key value; on return 0 when the key was consumed, else the value the control may
// still process. shift: bit 0 set while Shift is held. caret: characters before the caret.
// selLength: length of the selection starting at the caret. text: the field's text; the
// masked kinds expect it formatted to the mask.
// Key values are virtual-key codes (8 Backspace, 37-40 arrows, 46 Delete, 48-57 digits,
// 65-90 letters, numpad digits 96-105); a caller that passes typed characters instead (the
// event grid's key-press) sets typedChar, so that codes 96-135 are taken as characters and
// the characters % & ' ( and . are typed, not taken for the arrow and Delete keys.
void MaskKey(int& key, int shift, int kind, int& caret, int& selLength, std::string& text,
             bool typedChar = false);

// The caret position nearest to pos at which a masked kind takes a character (a click past
// the mask's end or on a separator lands on a digit position); pos for the other kinds.
int NearestTypingPosition(int kind, int pos);
// A date typed over DateMask that no calendar has: a month over 12, or a day past its month's
// end (29 February only in a leap year or one not known). Day and month 0 stand for a part
// not known; a day of the year (format 3) is checked against 366.
bool ImpossibleDate(const std::string& text);
// A time typed over "99:99" past 23:59.
bool ImpossibleTime(const std::string& text);

} // namespace kv
