// The masked-field editor applied to a text box: the data-entry forms call it from the
// key-down event of every field whose edit kind is above free text.
#pragma once

#include "platform/forms/forms.h"

namespace kv {

// Edits the box's text, caret and selection by the key as MaskKey does, and writes them back;
// a box with a MaxLength keeps at most that many characters (what is typed into a full
// one-character box replaces its character).
void maskedKeyDown(TextBox& t, int& KeyCode, int Shift, int editKind);

} // namespace kv
