// The masked-field editor on a text box, and the clicks and focus changes of masked fields.
#include "forms/maskedbox.h"

#include "base/maskkey.h"
#include "base/msg.h"
#include "base/state.h"

#include <algorithm>
#include <string>

namespace kv {

void maskedKeyDown(TextBox& t, int& KeyCode, int Shift, int editKind) {
    // Home and End move the caret as Left and Right do (their codes are those of "$" and "#").
    if (KeyCode == vbKeyHome || KeyCode == vbKeyEnd) return;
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

void maskedClick(TextBox& t, int editKind) {
    if (t.SelLength() > 0) return; // a selection dragged with the mouse stays
    const int at = NearestTypingPosition(editKind, t.SelStart());
    if (at != t.SelStart()) t.setSelStart(std::min(at, static_cast<int>(t.Text().size())));
}

bool refuseImpossible(TextBox& t, int editKind) {
    const bool date = editKind == EditDate && ImpossibleDate(t.Text());
    const bool time = editKind == EditTime && ImpossibleTime(t.Text());
    if (!date && !time) return false;
    // The message takes the activation and gives it back: that is no move to another field.
    static bool refusing = false;
    if (refusing) return true;
    refusing = true;
    MsgValues.Mvar = t.Text();
    ShowMsg(date ? "XXXXM048" : "XXXXM049");
    refusing = false;
    if (t.form().Loaded() && t.focusable()) {
        t.SetFocus();
        t.setSelStart(0);
        t.setSelLength(0);
    }
    return true;
}

void wireMaskedFields(ControlArray<TextBox>& fields, std::function<int(int)> kindOf) {
    fields.onMouseUp = [&fields, kindOf](int i, int button, int, int, int) {
        if (button == vbLeftButton) maskedClick(fields[i], kindOf(i));
    };
    fields.onLostFocus = [&fields, kindOf](int i) {
        TextBox& t = fields[i];
        // Only a move to another control of the active form: not the form's deactivation.
        if (Screen.ActiveForm() != &t.form() || t.form().ActiveControl() == &t) return;
        refuseImpossible(t, kindOf(i));
    };
}

} // namespace kv
