// ShowMsg through the message window form.
#include "dialogs/formmessagehost.h"

#include "dialogs/frmQRKWMsg.h"

namespace kv {

bool FormMessageHost::isOpen() {
    return frmQRKWMsg.Loaded();
}

void FormMessageHost::open() {
    frmQRKWMsg.Load();
}

void FormMessageHost::close() {
    frmQRKWMsg.Unload();
}

void FormMessageHost::hideRepaint() {
    if (!frmQRKWMsg.Loaded()) return;
    frmQRKWMsg->Hide();
    frmQRKWMsg->Refresh();
}

void FormMessageHost::show(const std::string& text, bool wantReply) {
    frmQRKWMsg->ShowText(text);
    if (wantReply && frmQRKWMsg->Visible()) frmQRKWMsg->Hide();
    frmQRKWMsg->Show(wantReply ? 1 : 0);
}

void FormMessageHost::plainBox(const std::string& text) {
    MsgBox(text);
}

void FormMessageHost::refreshForms() {
    for (Form* f : Forms())
        f->Refresh();
}

void useMessageWindow() {
    static FormMessageHost host;
    setMessageHost(&host);
}

} // namespace kv
