// The message host that shows ShowMsg's messages in the message window: modal while a
// reply is wanted, modeless otherwise; the plain box before any form is a message box.
#pragma once

#include "base/msghost.h"

namespace kv {

class FormMessageHost : public MessageHost {
  public:
    bool isOpen() override;
    void open() override;
    void close() override;
    void hideRepaint() override;
    void show(const std::string& text, bool wantReply) override;
    void plainBox(const std::string& text) override;
    void refreshForms() override;
};

// Puts the message window behind ShowMsg.
void useMessageWindow();

} // namespace kv
