// The masked-field editor applied to a text box: the data-entry forms call it from the
// key-down event of every field whose edit kind is above free text, and wire their fields'
// clicks and focus changes through it.
#pragma once

#include "platform/forms/forms.h"

#include <functional>

namespace kv {

// Edits the box's text, caret and selection by the key as MaskKey does, and writes them back;
// a box with a MaxLength keeps at most that many characters (what is typed into a full
// one-character box replaces its character).
void maskedKeyDown(TextBox& t, int& KeyCode, int Shift, int editKind);

// A click put the caret where the mouse was: in a masked field it goes to the nearest
// position a character can be typed at.
void maskedClick(TextBox& t, int editKind);

// True when the box holds a date or time that no calendar has: the message has been shown
// and the focus given back to the box, and the caller does not go on with it.
bool refuseImpossible(TextBox& t, int editKind);

// Wires both to an array of fields: the click at MouseUp, and the refusal when the focus
// moves on to another control of the form. kindOf gives a field's edit kind by its index.
void wireMaskedFields(ControlArray<TextBox>& fields, std::function<int(int)> kindOf);

} // namespace kv
