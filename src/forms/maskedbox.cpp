// The masked-field editor on a text box.
#include "forms/maskedbox.h"

#include "base/maskkey.h"

#include <algorithm>
#include <string>

namespace kv {

void maskedKeyDown(TextBox& t, int& KeyCode, int Shift, int editKind) {
    int caret = t.SelStart(), sel = t.SelLength();
    std::string text = t.Text();
    // A one-character box holds the character typed last, wherever its caret stands.
    if (t.MaxLength() == 1) caret = 0, sel = static_cast<int>(text.size());
    MaskKey(KeyCode, Shift, editKind, caret, sel, text);
    if (t.MaxLength() > 0 && static_cast<int>(text.size()) > t.MaxLength()) {
        text.resize(static_cast<size_t>(t.MaxLength()));
        caret = std::min(caret, t.MaxLength());
    }
    t.setText(text);
    t.setSelStart(caret);
    t.setSelLength(sel);
}

} // namespace kv
